/*
 * Turns runtime type information into readable class names for log lines and for naming objects. A
 * name that cannot be demangled is returned raw.
 */
#include "game/framework/SingletonMono.h"

#include <cxxabi.h>

#include <cstdlib>

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates this buffer with malloc; free accepts null after a failure.
    std::free(demangled);
    return name;
}

std::string DescribeSingleton(const eng::Component& component, const std::type_info& type) {
    const eng::GameObject* g = component.gameObject();
    return (g ? g->name() : std::string("?")) + " (" + FullTypeName(type) + ")";
}

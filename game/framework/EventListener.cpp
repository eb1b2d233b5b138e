/*
 * Holds the single table behind the bus and the helpers that need no template parameters. The
 * header's typed templates do the subscribing and dispatching and call in here to drop emptied
 * names or word an error.
 */
#include "game/framework/EventListener.h"

#include <cxxabi.h>

#include <cstdlib>

std::map<std::string, EventListener::Chain> EventListener::m_EventTable;

void EventListener::OnListenRemove(const std::string& eventType) {
    auto it = m_EventTable.find(eventType);
    if (it != m_EventTable.end() && it->second.count == 0) m_EventTable.erase(it);
}

void EventListener::RemoveAll() {
    m_EventTable.clear();
}

size_t EventListener::ListenerCount(const std::string& eventType) {
    auto it = m_EventTable.find(eventType);
    return it == m_EventTable.end() ? 0 : it->second.count;
}

std::string EventListener::ArgName(const std::type_info& t) {
    // Common types are named by hand because demangling std::string would give its long template
    // name.
    if (t == typeid(int)) return "int";
    if (t == typeid(float)) return "float";
    if (t == typeid(double)) return "double";
    if (t == typeid(bool)) return "bool";
    if (t == typeid(std::string)) return "string";
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : t.name();
    std::free(demangled);
    return name;
}

// A fresh data folder for a command-line test (removed, with any test faults, at the end), and
// the exact line of a first start's save.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Files.h"

namespace testing_support {

inline const std::string kNewSave =
    R"({"money":1000,"day":1,"day2":1,"level":1,"levelPrg":0,"unlockCharacter":[true,false,false,false,true,false,false],"characterChip":[0,0,0,0,0],"bloodBag":0,"speedShoes":0,"perspectivePowder":0,"flashCamera":0,"ITill":0,"invisibleClothes":0})";

struct DataFolder {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("hs-e2e-data-" + std::to_string(::getpid()) + "-" + std::to_string(n++)))
                           .string();
    DataFolder() { std::filesystem::remove_all(path); }
    ~DataFolder() {
        eng::files::SetReadFaultForTests("", 0);
        eng::files::SetWriteFaultForTests(-1);
        std::filesystem::remove_all(path);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string Read(const std::string& name) const {
        std::string s;
        eng::files::ReadAll(*this / name, s);
        return s;
    }
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(path);
        eng::files::WriteAtomic(*this / name, text);
    }
    // Every entry of the folder: a file by its text, a link as "-> target", a folder or FIFO
    // by its kind.
    std::map<std::string, std::string> Listing() const {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> out;
        std::error_code ec;
        if (!fs::exists(path, ec)) return out;
        for (const auto& e : fs::directory_iterator(path)) {
            const std::string name = e.path().filename().string();
            if (e.is_symlink()) {
                out[name] = "-> " + fs::read_symlink(e.path()).string();
            } else if (e.is_directory()) {
                out[name] = "(folder)";
            } else if (e.is_fifo()) {
                out[name] = "(fifo)";
            } else {
                out[name] = Read(name);
            }
        }
        return out;
    }
    static inline int n = 0;
};

}  // namespace testing_support

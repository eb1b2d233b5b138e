// The preference store: small values by key (ints, floats, strings) in one file of the data
// folder, written at every change. A key holds one kind of value; reading it as another kind
// gives the default.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace eng {

class Preferences {
public:
    // Binds the store to a file and loads it. A file that cannot be parsed is kept aside
    // (".broken"), logged once as a warning, and the store starts empty. "" keeps the store
    // in memory only.
    void Open(const std::string& path);
    const std::string& Path() const { return path_; }

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file now (every Set does this already). False when the write failed.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value> values_;
    std::string path_;
};

}  // namespace eng

// The preference store: small values by key (ints, floats, strings) in one file of the data
// folder, written at every change. A key holds one kind of value; reading it as another kind
// gives the default. Only finite floats are stored (JSON cannot hold the others); a number in
// the file that an int or a float cannot hold is ignored with a warning, the other keys load.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace eng {

class Preferences {
  public:
    // Binds the store to a file and loads it. A file that cannot be parsed is kept aside
    // (".broken"), logged once as a warning, and the store starts empty. A file that is there
    // but cannot be read (permission, a directory, a FIFO) is left untouched: the store starts
    // empty, loadError() says why and nothing is written over the file. "" keeps the store
    // in memory only.
    void Open(const std::string& path);
    const std::string& Path() const { return path_; }
    // Why the file could not be read at Open; "" when it could (or was missing).
    const std::string& loadError() const { return loadError_; }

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
    std::string loadError_;
    bool keepFile_ = false;  // the file found at Open must not be written over
};

}  // namespace eng

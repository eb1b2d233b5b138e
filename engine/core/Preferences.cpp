#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {

using json = nlohmann::ordered_json;

void Preferences::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    if (path.empty() || !files::Exists(path)) return;
    std::string text;
    bool ok = files::ReadAll(path, text);
    std::map<std::string, Value> loaded;
    if (ok) {
        try {
            json j = json::parse(text);
            if (!j.is_object()) throw std::runtime_error("not an object");
            for (auto& [k, v] : j.items()) {
                if (v.is_number_integer()) loaded[k] = v.get<int>();
                else if (v.is_number_float()) loaded[k] = v.get<float>();
                else if (v.is_string()) loaded[k] = v.get<std::string>();
                else throw std::runtime_error("unsupported value for key " + k);
            }
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok) {
        std::string kept = files::KeepBroken(path);
        LOG_WARN("preferences file {} is unreadable; kept as {} and starting with empty preferences",
                 path, kept.empty() ? "(could not move it)" : kept);
        return;
    }
    values_ = std::move(loaded);
}

int Preferences::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

float Preferences::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

void Preferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}
void Preferences::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Save();
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}
bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }
void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Save();
}
void Preferences::DeleteAll() {
    values_.clear();
    Save();
}

bool Preferences::Save() {
    if (path_.empty()) return true;
    json j = json::object();
    for (const auto& [k, v] : values_) {
        std::visit([&](const auto& x) { j[k] = x; }, v);
    }
    std::string error;
    if (!files::WriteAtomic(path_, j.dump(), &error)) {
        LOG_ERROR("preferences not saved: {}", error);
        return false;
    }
    return true;
}

}  // namespace eng

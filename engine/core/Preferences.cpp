#include "engine/core/Preferences.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {

using json = nlohmann::ordered_json;

namespace {

// A value of the file as the store keeps it; false (with the reason) for a value the store
// cannot hold: an integer beyond int, a number that is not a finite float, a null, a bool, an
// array or an object.
bool ToValue(const json& v, std::variant<int, float, std::string>& out, std::string& why) {
    auto refuse = [&why](const char* reason) {
        why = reason;
        return false;
    };
    if (v.is_number_integer()) {
        const bool fits = v.is_number_unsigned()
                              ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                              : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (!fits) return refuse("an integer beyond the int range");
        out = static_cast<int>(v.get<int64_t>());
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            return refuse("a number beyond the float range");
        }
        out = static_cast<float>(d);
        return true;
    }
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    return refuse("neither a number nor a string");
}

}  // namespace

void Preferences::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    loadError_.clear();
    keepFile_ = false;
    if (path.empty()) return;
    std::string text, why;
    const files::ReadStatus status = files::Read(path, text, &why);
    if (status == files::ReadStatus::Missing) return;
    if (status != files::ReadStatus::Ok) {
        // There but unreadable now: left as it is and never written over in this run.
        loadError_ = "the preferences file " + path + " " + why;
        keepFile_ = true;
        LOG_ERROR("{}; it is left as it is and preferences are not saved", loadError_);
        return;
    }
    std::map<std::string, Value> loaded;
    bool ok = true;
    std::string refused;  // keys whose values the store cannot hold, dropped one by one
    json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        ok = false;
        why = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    } else {
        for (auto& [k, v] : j.items()) {
            Value value;
            std::string valueWhy;
            if (ToValue(v, value, valueWhy)) {
                loaded[k] = std::move(value);
            } else if (v.is_number()) {
                // One unusable number does not cost every other preference.
                LOG_WARN("preferences file {}: \"{}\" holds {} and is ignored", path, k, valueWhy);
            } else {
                ok = false;
                why = "\"" + k + "\" holds " + valueWhy;
                break;
            }
        }
    }
    if (!ok) {
        std::string kept = files::KeepBroken(path);
        LOG_WARN(
            "preferences file {} is unusable ({}); kept as {} and starting with empty "
            "preferences",
            path, why, kept.empty() ? "(could not move it)" : kept);
        if (kept.empty()) keepFile_ = true;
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
    if (!std::isfinite(value)) {
        // JSON has no infinity or NaN: written, it would come back as null and break the file.
        LOG_WARN("preference \"{}\" not set: {} is not a finite number", key, value);
        return;
    }
    values_[key] = value;
    Save();
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}
bool Preferences::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}
void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Save();
}
void Preferences::DeleteAll() {
    values_.clear();
    Save();
}

bool Preferences::Save() {
    if (path_.empty()) return true;
    if (keepFile_) {
        LOG_ERROR("preferences not saved: {} is left as it was found at the start", path_);
        files::CountFailedWrite();
        return false;
    }
    json j = json::object();
    for (const auto& entry : values_) {
        std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
    }
    std::string error;
    if (!files::WriteAtomic(path_, j.dump(), &error)) {
        LOG_ERROR("preferences not saved: {}", error);
        return false;
    }
    return true;
}

}  // namespace eng

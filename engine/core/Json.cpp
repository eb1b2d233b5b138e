/*
 * Converts between JSON text and a tree of Json values, with nlohmann's ordered_json doing the
 * parsing and printing. Parse checks the nesting depth, lets the library build its own tree, then
 * copies that through FromNl; Dump takes the reverse path through ToNl. An object keeps keys and
 * items in two parallel lists, so index i in one belongs to index i in the other and insertion
 * order survives both ways.
 */
#include "engine/core/Json.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

using nl = nlohmann::ordered_json;

// One shared instance, so at() can return a reference that stays valid after a miss.
const Json& NullValue() {
    static const Json null;
    return null;
}

// Deepest nesting of arrays and objects outside strings; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    // Brackets inside strings do not count: ["[["] has depth 1. The escaped flag keeps a
    // backslashed quote from ending the string early.
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // With limit 2, the third bracket of [[[ returns 3 at once, which is enough for the
            // caller to refuse the text.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Json FromNl(const nl& j) {
    switch (j.type()) {
        case nl::value_t::boolean:
            return Json(j.get<bool>());
        case nl::value_t::number_integer:
            return Json(j.get<int64_t>());
        // The parser stores non-negative integers as unsigned, so a plain 5 arrives here and
        // becomes an Int. 9223372036854775807 still fits; from 9223372036854775808 on the value
        // becomes a Double, which may round it.
        case nl::value_t::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                return Json(static_cast<int64_t>(u));
            }
            return Json(static_cast<double>(u));
        }
        case nl::value_t::number_float:
            return Json(j.get<double>());
        case nl::value_t::string:
            return Json(j.get<std::string>());
        case nl::value_t::array: {
            Json a = Json::MakeArray();
            for (const auto& e : j) a.push_back(FromNl(e));
            return a;
        }
        case nl::value_t::object: {
            Json o = Json::MakeObject();
            for (const auto& [k, v] : j.items()) o.Set(k, FromNl(v));
            return o;
        }
        // JSON null lands here too and becomes a Null value.
        default:
            return Json();
    }
}

nl ToNl(const Json& j) {
    switch (j.type()) {
        case Json::Type::Null:
            return nullptr;
        case Json::Type::Bool:
            return j.AsBool();
        case Json::Type::Int:
            return j.AsInt();
        case Json::Type::Double:
            // The library prints NaN and infinities as null, so they do not survive a round trip
            // through text.
            return j.AsDouble();
        case Json::Type::String:
            return j.AsString();
        case Json::Type::Array: {
            nl a = nl::array();
            for (size_t i = 0; i < j.size(); ++i) a.push_back(ToNl(j.at(i)));
            return a;
        }
        case Json::Type::Object: {
            nl o = nl::object();
            for (size_t i = 0; i < j.size(); ++i) o[j.keys()[i]] = ToNl(j.value(i));
            return o;
        }
    }
    return nullptr;
}

}  // namespace

Json Json::MakeArray() {
    Json j;
    j.type_ = Type::Array;
    return j;
}

Json Json::MakeObject() {
    Json j;
    j.type_ = Type::Object;
    return j;
}

double Json::AsDouble(double def) const {
    if (type_ == Type::Double) return double_;
    if (type_ == Type::Int) return static_cast<double>(int_);
    return def;
}

const std::string& Json::AsString() const {
    static const std::string empty;
    return type_ == Type::String ? string_ : empty;
}

size_t Json::size() const {
    return type_ == Type::Array || type_ == Type::Object ? items_.size() : 0;
}

const Json& Json::at(size_t index) const {
    // Objects can be indexed as well, which gives the value at that insertion position.
    if ((type_ != Type::Array && type_ != Type::Object) || index >= items_.size()) {
        return NullValue();
    }
    return items_[index];
}

void Json::push_back(Json value) {
    // A Null value turns into an array on its first push; any other non-array silently drops the
    // value.
    if (type_ == Type::Null) type_ = Type::Array;
    if (type_ != Type::Array) return;
    items_.push_back(std::move(value));
}

const Json* Json::Find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return &items_[i];
    }
    return nullptr;
}

void Json::Set(std::string_view key, Json value) {
    if (type_ == Type::Null) type_ = Type::Object;
    if (type_ != Type::Object) return;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            // An existing key keeps its position and only its value changes.
            items_[i] = std::move(value);
            return;
        }
    }
    // Both lists must grow together, or later lookups would pair keys with the wrong items.
    keys_.emplace_back(key);
    items_.push_back(std::move(value));
}

bool Json::operator==(const Json& o) const {
    // No numeric conversion: Int 1 and Double 1.0 are unequal.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == o.bool_;
        case Type::Int:
            return int_ == o.int_;
        case Type::Double:
            return double_ == o.double_;
        case Type::String:
            return string_ == o.string_;
        case Type::Array:
            return items_ == o.items_;
        case Type::Object:
            // Order counts: the same pairs inserted in another order compare unequal.
            return keys_ == o.keys_ && items_ == o.items_;
    }
    return false;
}

// The output is compact, on one line (indent -1), with non-ASCII text written as UTF-8 instead of
// being escaped.
std::string Json::Dump() const {
    // Invalid UTF-8 in a string is replaced rather than thrown through.
    return ToNl(*this).dump(-1, ' ', false, nl::error_handler_t::replace);
}

bool Json::Parse(std::string_view text, Json& out, std::string* error) {
    // Must run before the conversion: FromNl calls itself once per level, so unbounded nesting
    // could exhaust the stack.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth);
        return false;
    }
    nl parsed = nl::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error shows up as a discarded value. As with the depth check,
    // out is left unchanged on failure.
    if (parsed.is_discarded()) {
        if (error) *error = text.empty() ? "empty text" : "not valid JSON";
        return false;
    }
    out = FromNl(parsed);
    return true;
}

}  // namespace eng

// A small JSON value for the game's files (the save file above all): null, bools, integers,
// doubles, strings, arrays and objects whose keys keep the order they were added or read in.
//
// Parse never throws: it answers false with a reason for text that is not one JSON value
// (empty, truncated, invalid UTF-8, nested deeper than kMaxDepth). Dump writes the compact form
// (no spaces, no line breaks), keys in their order, so a value read and dumped again gives the
// same bytes.
// Costs: lookups by key are linear in the keys of an object (the save file has thirteen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Json {
  public:
    enum class Type { Null, Bool, Int, Double, String, Array, Object };

    // Nesting that Parse accepts; deeper text is refused instead of exhausting the stack.
    static constexpr int kMaxDepth = 128;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : type_(Type::Bool), bool_(b) {}
    Json(int i) : type_(Type::Int), int_(i) {}
    Json(int64_t i) : type_(Type::Int), int_(i) {}
    Json(double d) : type_(Type::Double), double_(d) {}
    Json(const char* s) : type_(Type::String), string_(s ? s : "") {}
    Json(std::string s) : type_(Type::String), string_(std::move(s)) {}
    static Json MakeArray();
    static Json MakeObject();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInt() const { return type_ == Type::Int; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Double; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    // The value, or `def` when it is of another type (an int reads as a double too).
    bool AsBool(bool def = false) const { return isBool() ? bool_ : def; }
    int64_t AsInt(int64_t def = 0) const { return isInt() ? int_ : def; }
    double AsDouble(double def = 0.0) const;
    const std::string& AsString() const;  // "" for a non-string

    // Elements of an array or members of an object; 0 for anything else.
    size_t size() const;
    // Array element; a null value when out of range or not an array.
    const Json& at(size_t index) const;
    // Appends to an array (a null value becomes an empty array first).
    void push_back(Json value);

    // Object member; nullptr when absent or not an object.
    const Json* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Sets a member, keeping its place if present, else adding it last (a null value becomes an
    // empty object first).
    void Set(std::string_view key, Json value);
    // Keys of an object in their order.
    const std::vector<std::string>& keys() const { return keys_; }
    const Json& value(size_t index) const { return at(index); }

    bool operator==(const Json& other) const;

    // The compact one-line text.
    std::string Dump() const;
    // Reads one JSON value; false (and `out` untouched) when the text is not one.
    static bool Parse(std::string_view text, Json& out, std::string* error = nullptr);

  private:
    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double double_ = 0.0;
    std::string string_;
    std::vector<std::string> keys_;  // object keys, parallel to items_
    std::vector<Json> items_;        // array elements or object values
};

}  // namespace eng

// Value objects as the plist reader produces them: strings, numbers and booleans
// (each readable as text, like the engine's string objects), arrays, and
// dictionaries that keep their keys in the order they were read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Value;
using ValueArray = std::vector<Value>;

// Insertion-ordered string-keyed map.
class ValueDict {
public:
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    const Value* find(const std::string& key) const;
    Value* find(const std::string& key);
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    // Replaces the value of an existing key in place, keeping its position.
    void set(const std::string& key, Value value);
    bool erase(const std::string& key);
    void clear();

    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    std::vector<std::string> keys() const;

    // Typed look-ups that answer the fallback when the key is missing.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    const ValueDict* getDict(const std::string& key) const;
    const ValueArray* getArray(const std::string& key) const;

    bool operator==(const ValueDict& o) const;

private:
    std::vector<std::pair<std::string, Value>> entries_;
    std::map<std::string, size_t> index_;
};

class Value {
public:
    enum class Type { Null, String, Integer, Real, Bool, Data, Array, Dict };

    Value() = default;
    Value(const char* s) : type_(Type::String), text_(s ? s : "") {}
    Value(std::string s) : type_(Type::String), text_(std::move(s)) {}
    Value(int v) : Value(static_cast<int64_t>(v)) {}
    Value(int64_t v);
    Value(double v);
    Value(float v) : Value(static_cast<double>(v)) {}
    Value(bool v) : type_(Type::Bool), text_(v ? "true" : "false") {}
    Value(ValueArray a);
    Value(ValueDict d);
    static Value data(std::vector<uint8_t> bytes);

    Value(const Value& o);
    Value(Value&& o) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept = default;
    ~Value() = default;

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isData() const { return type_ == Type::Data; }

    // Text of a scalar: the string itself, a number in its plist form, "true"/"false".
    const std::string& asString() const { return text_; }
    // Numeric readings of the text, as the engine's string objects read them
    // (leading number, 0 when there is none). Booleans read as 1/0.
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // "true", "yes" or a non-zero number read as true.
    bool asBool() const;

    const ValueArray& asArray() const;  // empty array for any other type
    ValueArray& asArray();              // turns a null value into an empty array
    const ValueDict& asDict() const;    // empty dictionary for any other type
    ValueDict& asDict();                // turns a null value into an empty dictionary
    const std::vector<uint8_t>& asData() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Type type_ = Type::Null;
    std::string text_;
    std::unique_ptr<ValueArray> array_;
    std::unique_ptr<ValueDict> dict_;
    std::unique_ptr<std::vector<uint8_t>> data_;
};

}  // namespace platform

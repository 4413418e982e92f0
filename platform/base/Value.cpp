/*
 * Scalars live as text in text_ and are parsed again on each numeric read, while arrays,
 * dictionaries and raw bytes sit behind owning pointers that stay null for other types. type_
 * decides how the text is read and which payload equality compares. A dictionary pairs a vector,
 * which holds the entries in order, with a map from key to vector position; set, erase and clear
 * must change both together.
 */
#include "platform/base/Value.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <strings.h>

namespace platform {

namespace {
// The const readers return references, so what they answer for a missing payload must be a static
// that outlives the call.
const ValueArray& emptyArray() {
    static const ValueArray empty;
    return empty;
}
const ValueDict& emptyDict() {
    static const ValueDict empty;
    return empty;
}
const std::vector<uint8_t>& emptyData() {
    static const std::vector<uint8_t> empty;
    return empty;
}
}  // namespace

// ---- ValueDict

const Value* ValueDict::find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// The pointer aims into entries_, so a later set of a new key or an erase may leave it dangling.
Value* ValueDict::find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void ValueDict::set(const std::string& key, Value value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the slot the new entry will take: with two entries stored, the
    // third is indexed as 2.
    index_[key] = entries_.size();
    entries_.emplace_back(key, std::move(value));
}

bool ValueDict::erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t position = it->second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    index_.erase(it);
    // Entries behind the gap moved down one slot, so their indices must follow. Erasing a from
    // a=0, b=1, c=2 leaves b=0, c=1.
    for (auto& entry : index_)
        if (entry.second > position) --entry.second;
    return true;
}

void ValueDict::clear() {
    entries_.clear();
    index_.clear();
}

// Order counts: the same pairs set in a different order compare unequal. index_ follows from
// entries_ and needs no check.
bool ValueDict::operator==(const ValueDict& o) const { return entries_ == o.entries_; }

std::vector<std::string> ValueDict::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
}

std::string ValueDict::getString(const std::string& key, const std::string& fallback) const {
    const Value* v = find(key);
    return v ? v->asString() : fallback;
}

// The fallback covers a missing key only; a present value that holds no number, such as "abc",
// reads as 0.
int ValueDict::getInt(const std::string& key, int fallback) const {
    const Value* v = find(key);
    return v ? v->asInt() : fallback;
}

float ValueDict::getFloat(const std::string& key, float fallback) const {
    const Value* v = find(key);
    return v ? v->asFloat() : fallback;
}

bool ValueDict::getBool(const std::string& key, bool fallback) const {
    const Value* v = find(key);
    return v ? v->asBool() : fallback;
}

const ValueDict* ValueDict::getDict(const std::string& key) const {
    const Value* v = find(key);
    return v && v->isDict() ? &v->asDict() : nullptr;
}

const ValueArray* ValueDict::getArray(const std::string& key) const {
    const Value* v = find(key);
    return v && v->isArray() ? &v->asArray() : nullptr;
}

// ---- Value

Value::Value(int64_t v) : type_(Type::Integer) { text_ = std::to_string(v); }

Value::Value(double v) : type_(Type::Real) {
    char buffer[64];
    // Seventeen significant digits are enough to restore any finite double, so this text is used
    // when no shorter try matches. NaN ends up here too, because it never equals itself.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Prefer the shortest text that reads back as the same double.
    for (int precision = 6; precision < 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        // 0.1 stops at the first try as "0.1"; 1.0/3 needs sixteen digits.
        if (std::strtod(shorter, nullptr) == v) {
            text_ = shorter;
            return;
        }
    }
    text_ = buffer;
}

Value::Value(ValueArray a) : type_(Type::Array), array_(new ValueArray(std::move(a))) {}
Value::Value(ValueDict d) : type_(Type::Dict), dict_(new ValueDict(std::move(d))) {}

Value Value::data(std::vector<uint8_t> bytes) {
    Value v;
    v.type_ = Type::Data;
    v.data_.reset(new std::vector<uint8_t>(std::move(bytes)));
    return v;
}

Value::Value(const Value& o) : type_(o.type_), text_(o.text_) {
    if (o.array_) array_.reset(new ValueArray(*o.array_));
    if (o.dict_) dict_.reset(new ValueDict(*o.dict_));
    if (o.data_) data_.reset(new std::vector<uint8_t>(*o.data_));
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The full copy comes first, so a failed allocation leaves this value as it was, and o may
        // even be an element inside this value's own array.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

namespace {
// A double as an integer, truncated toward zero; NaN reads as 0 and values past the
// range stop at its ends (a plain cast is undefined there).
template <class Int>
Int truncated(double v) {
    if (!(v == v)) return 0;
    // For int64_t the maximum rounds up to 2^63 as a double, so equality must be caught too;
    // casting 2^63 would overflow.
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}
}  // namespace

int Value::asInt() const {
    // A real may be stored with an exponent: 1e20 is kept as "1e+20", which integer parsing would
    // read as 1.
    if (type_ == Type::Real) return truncated<int>(std::strtod(text_.c_str(), nullptr));
    int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t Value::asInt64() const {
    if (type_ == Type::Bool) return text_ == "true" ? 1 : 0;
    if (type_ == Type::Real) return truncated<int64_t>(std::strtod(text_.c_str(), nullptr));
    return std::strtoll(text_.c_str(), nullptr, 10);  // saturates on overflow
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    if (type_ == Type::Bool) return text_ == "true" ? 1.0 : 0.0;
    return std::strtod(text_.c_str(), nullptr);
}

bool Value::asBool() const {
    if (type_ == Type::Bool) return text_ == "true";
    const char* s = text_.c_str();
    if (strcasecmp(s, "true") == 0 || strcasecmp(s, "yes") == 0) return true;
    return std::strtod(s, nullptr) != 0.0;
}

const ValueArray& Value::asArray() const { return array_ ? *array_ : emptyArray(); }

ValueArray& Value::asArray() {
    if (!array_) {
        // Only null takes the new type; a string, say, keeps its own, so isArray() stays false for
        // it.
        if (type_ == Type::Null) type_ = Type::Array;
        array_.reset(new ValueArray());
    }
    return *array_;
}

const ValueDict& Value::asDict() const { return dict_ ? *dict_ : emptyDict(); }

ValueDict& Value::asDict() {
    if (!dict_) {
        if (type_ == Type::Null) type_ = Type::Dict;
        dict_.reset(new ValueDict());
    }
    return *dict_;
}

const std::vector<uint8_t>& Value::asData() const { return data_ ? *data_ : emptyData(); }

bool Value::operator==(const Value& o) const {
    // Types must match first, so integer 1 and real 1 differ though both hold the text "1".
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Array: return asArray() == o.asArray();
        case Type::Dict: return asDict() == o.asDict();
        case Type::Data: return asData() == o.asData();
        default: return text_ == o.text_;
    }
}

}  // namespace platform

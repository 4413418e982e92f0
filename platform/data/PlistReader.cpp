/*
 * Turns property list bytes into a Value tree by way of libplist. The public calls take bytes from
 * the caller or load them through FileUtils, then hand them to parse, which applies the size limit
 * and the prechecks, lets libplist build its node tree and has toValue copy that tree into Values.
 * A null Value stands for failure, with the reason in a string beside it; report then stores that
 * reason for the caller or logs it. The code here keeps no state between calls.
 */
#include "platform/data/PlistReader.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistPrecheck.h"
#include "platform/data/PlistText.h"
#include "platform/data/PlistTree.h"

namespace platform {

namespace {

using PlistPtr = std::unique_ptr<void, PlistTreeFree>;

// Seconds since 2001-01-01 (the plist epoch) as UTC text.
std::string dateText(int32_t sec, int32_t usec) {
    // The 64-bit type keeps the sum from overflowing: the largest `sec`, 2147483647, gives
    // 3125790847, which is past the signed 32-bit range. The division keeps whole seconds only, so
    // a `usec` of 1500000 adds 1 and 999999 adds nothing.
    const int64_t kPlistEpoch = 978307200;  // 2001-01-01T00:00:00Z in Unix time
    time_t unixTime = static_cast<time_t>(kPlistEpoch + sec + usec / 1000000);
    struct tm parts;
    if (!gmtime_r(&unixTime, &parts)) return "";
    char text[64];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(text, n);
}

// Copies a node and, by recursion, what lies under it. Text and bytes are copied out of the tree,
// so `out` stays valid once the tree is freed. One node that fails ends the whole conversion, with
// the reason in `error`.
bool toValue(plist_t node, int depth, Value& out, std::string& error) {
    // The root is at depth 0, so a container at depth 256 still passes, but a value inside it
    // would be at 257 and is refused.
    if (depth > PlistReader::kMaxDepth) {
        error = "nesting deeper than " + std::to_string(PlistReader::kMaxDepth);
        return false;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            out = Value(b != 0);
            return true;
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Plist integers are signed 64-bit; negative numbers arrive in two's complement.
            out = Value(static_cast<int64_t>(u));
            return true;
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            // A UID becomes a plain integer, so nothing in the Value tells the two apart
            // afterwards.
            out = Value(static_cast<int64_t>(u));
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            out = Value(d);
            return true;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            // Text ends at its first NUL, as a key does: no file the writer makes holds one,
            // and a value with one could never be written back (a settings store that
            // read it could then never save again).
            std::string text = s ? std::string(s, static_cast<size_t>(length)) : std::string();
            // Without a NUL, find gives npos, the largest size_t, and min keeps the whole text.
            // For the four bytes "ab", NUL, "c" it gives 2 and leaves "ab".
            text.resize(std::min(text.size(), text.find('\0')));
            out = Value(wellFormedUtf8(text));
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            out = Value(dateText(sec, usec));
            return true;
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            std::vector<uint8_t> data;
            // Empty data is not an error: the vector stays empty and the result is still of the
            // data type.
            if (bytes && length) data.assign(bytes, bytes + length);
            out = Value::data(std::move(data));
            return true;
        }
        case PLIST_ARRAY: {
            ValueArray array;
            uint32_t count = plist_array_get_size(node);
            array.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                Value item;
                // Returning here drops the items gathered so far and leaves `out` untouched.
                if (!toValue(plist_array_get_item(node, i), depth + 1, item, error)) return false;
                array.push_back(std::move(item));
            }
            out = Value(std::move(array));
            return true;
        }
        case PLIST_DICT: {
            ValueDict dict;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            if (!iter) {
                out = Value(std::move(dict));
                return true;
            }
            bool ok = true;
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                // A null item marks the end of the dictionary. The key is an allocated copy that
                // belongs to this loop, so each way out of an iteration has to free it.
                plist_dict_next_item(node, iter, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                Value value;
                if (!toValue(item, depth + 1, value, error)) {
                    std::free(key);
                    // Leaves through the flag instead of returning, because the iterator must
                    // still be freed below the loop.
                    ok = false;
                    break;
                }
                dict.set(key ? wellFormedUtf8(key) : std::string(), std::move(value));
                std::free(key);
            }
            std::free(iter);
            if (!ok) return false;
            out = Value(std::move(dict));
            return true;
        }
        // A node type without a case above makes the whole read fail instead of being dropped
        // silently.
        default:
            error = "unsupported node type";
            return false;
    }
}

// The caller's `error` gets the bare reason, and only the log line names the function and the
// input. It returns false so that a failing check can return its result directly. Success never
// comes through here, so `error` then keeps its old content: test the result, not the string.
bool report(const char* function, const std::string& what, const std::string& reason, std::string* error) {
    if (error)
        *error = reason;
    else
        PLATFORM_LOG_ERROR("%s: %s: %s", function, what.c_str(), reason.c_str());
    return false;
}

// Answers a null Value with the reason in `error` when any step fails. toValue never succeeds with
// a null Value, so callers can take null as the sign of failure.
Value parse(const uint8_t* data, size_t size, std::string& error) {
    if (!data || size == 0) {
        error = "empty input";
        return Value();
    }
    // Has to come before the calls into libplist: it also guarantees that the size fits the
    // uint32_t they take.
    if (size > PlistReader::kMaxBytes) {
        error = "larger than " + std::to_string(PlistReader::kMaxBytes >> 20) + " MiB";
        return Value();
    }
    plist_t root = nullptr;
    static const char kBinaryMagic[] = "bplist00";
    // The length test comes first so that memcmp never reads past a shorter input. Whatever lacks
    // the binary mark is treated as XML.
    if (size >= 8 && std::memcmp(data, kBinaryMagic, 8) == 0) {
        if (!precheckBinaryPlist(data, size, PlistReader::kMaxDepth, error)) return Value();
        plist_from_bin(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &root);
    } else {
        // Our own copy ends with a NUL, whatever the parser assumes about its input.
        std::string text(reinterpret_cast<const char*>(data), size);
        if (!precheckXmlPlist(text, PlistReader::kMaxDepth, error)) return Value();
        plist_from_xml(text.c_str(), static_cast<uint32_t>(text.size()), &root);
    }
    // Takes ownership before the checks below, so the tree is freed on each return from here on. A
    // null root is harmless, as unique_ptr does not call its deleter for it.
    PlistPtr owned(root);
    if (!root) {
        error = "malformed or truncated plist";
        return Value();
    }
    Value value;
    if (!toValue(root, 0, value, error)) return Value();
    return value;
}

// Finds the file through the search paths and reads it whole. A failure is already reported on
// return, so the caller must not report it again.
bool loadFile(const char* function, const std::string& name, std::vector<uint8_t>& bytes,
              std::string* error) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    if (path.empty() || !fu->isFileExist(path)) return report(function, name, "file not found", error);
    if (!fu->getFileData(path, bytes)) return report(function, name, "cannot read the file", error);
    return true;
}

}  // namespace

Value PlistReader::readBytes(const uint8_t* data, size_t size, std::string* error) {
    std::string reason;
    Value value = parse(data, size, reason);
    if (value.isNull()) report("PlistReader::readBytes", "plist bytes", reason, error);
    return value;
}

Value PlistReader::readFile(const std::string& name, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!loadFile("PlistReader::readFile", name, bytes, error)) return Value();
    std::string reason;
    // An empty file loads without complaint and is refused here, as "empty input".
    Value value = parse(bytes.data(), bytes.size(), reason);
    if (value.isNull()) report("PlistReader::readFile", name, reason, error);
    return value;
}

namespace {
// Checks a parse result against the container type the caller needs, and reports the failure
// itself. `reason` matters only when `value` is null.
bool takeRoot(const char* function, const std::string& what, const Value& value, const std::string& reason,
              Value::Type wanted, std::string* error) {
    // Must precede the type test: a null Value would fail that too, and the parser's own reason
    // would be lost behind "root is not a dictionary".
    if (value.isNull()) return report(function, what, reason, error);
    if (value.type() != wanted)
        return report(function, what,
                      wanted == Value::Type::Dict ? "root is not a dictionary" : "root is not an array",
                      error);
    return true;
}
}  // namespace

bool PlistReader::readDictionaryFromBytes(const uint8_t* data, size_t size, ValueDict& out,
                                          std::string* error) {
    // Cleared before anything can fail, so a caller never finds entries of an earlier read in
    // `out` after a false result.
    out.clear();
    std::string reason;
    Value value = parse(data, size, reason);
    if (!takeRoot("PlistReader::readDictionary", "plist bytes", value, reason, Value::Type::Dict, error))
        return false;
    // takeRoot has confirmed the type, so asDict fits here, and the contents can be moved because
    // `value` is a local about to go away.
    out = std::move(value.asDict());
    return true;
}

bool PlistReader::readArrayFromBytes(const uint8_t* data, size_t size, ValueArray& out, std::string* error) {
    out.clear();
    std::string reason;
    Value value = parse(data, size, reason);
    if (!takeRoot("PlistReader::readArray", "plist bytes", value, reason, Value::Type::Array, error))
        return false;
    out = std::move(value.asArray());
    return true;
}

bool PlistReader::readDictionary(const std::string& name, ValueDict& out, std::string* error) {
    out.clear();
    std::vector<uint8_t> bytes;
    // loadFile has reported its own failure, so only the result is passed on.
    if (!loadFile("PlistReader::readDictionary", name, bytes, error)) return false;
    std::string reason;
    Value value = parse(bytes.data(), bytes.size(), reason);
    if (!takeRoot("PlistReader::readDictionary", name, value, reason, Value::Type::Dict, error)) return false;
    out = std::move(value.asDict());
    return true;
}

bool PlistReader::readArray(const std::string& name, ValueArray& out, std::string* error) {
    out.clear();
    std::vector<uint8_t> bytes;
    if (!loadFile("PlistReader::readArray", name, bytes, error)) return false;
    std::string reason;
    Value value = parse(bytes.data(), bytes.size(), reason);
    if (!takeRoot("PlistReader::readArray", name, value, reason, Value::Type::Array, error)) return false;
    out = std::move(value.asArray());
    return true;
}

}  // namespace platform

/*
 * Turns a Value tree into property list bytes, binary or XML, and can store them in a file. Both
 * public calls go through encode, which has toNode build a libplist tree, serializes it and copies
 * the result into a vector. One value that cannot be written fails the whole call, so no partial
 * plist comes out. The public calls log the encoding errors.
 */
#include "platform/data/PlistWriter.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistText.h"
#include "platform/data/PlistTree.h"

namespace platform {

namespace {

using PlistPtr = std::unique_ptr<void, PlistTreeFree>;

bool hasNul(const std::string& s) {
    return s.find('\0') != std::string::npos;
}

// Why `text` cannot go into a plist, or null when it can.
const char* textProblem(const std::string& text) {
    // Needs its own test, because a NUL byte counts as well-formed UTF-8. The text is later passed
    // on as a C string, so "ab", NUL, "c" would be cut to "ab" without notice.
    if (hasNul(text)) return "text with a NUL byte cannot be written";
    if (!isWellFormedUtf8(text)) return "text that is not UTF-8 cannot be written";
    return nullptr;
}

// Builds the libplist tree; null with the reason in `error` when a value cannot be written.
plist_t toNode(const Value& value, int depth, std::string& error) {
    // Bounds the recursion, with the root at depth 0. The caller owns the node returned.
    if (depth > 1024) {
        error = "nesting too deep";
        return nullptr;
    }
    switch (value.type()) {
        case Value::Type::Null:
            error = "a null value cannot be written";
            return nullptr;
        case Value::Type::String:
            if (const char* problem = textProblem(value.asString())) {
                error = problem;
                return nullptr;
            }
            return plist_new_string(value.asString().c_str());
        case Value::Type::Integer:
            return plist_new_uint(static_cast<uint64_t>(value.asInt64()));
        case Value::Type::Real:
            return plist_new_real(value.asDouble());
        case Value::Type::Bool:
            return plist_new_bool(value.asBool() ? 1 : 0);
        case Value::Type::Data: {
            const auto& bytes = value.asData();
            static const char kNothing = 0;
            // data() of an empty vector may be null, so a pointer to a real byte goes in its
            // place, with a length of 0.
            return plist_new_data(bytes.empty() ? &kNothing : reinterpret_cast<const char*>(bytes.data()),
                                  bytes.size());
        }
        case Value::Type::Array: {
            // The smart pointer owns the unfinished array, so a failing item frees it along with
            // the children already added.
            PlistPtr array(plist_new_array());
            for (const Value& item : value.asArray()) {
                plist_t child = toNode(item, depth + 1, error);
                if (!child) return nullptr;
                // The array takes over the child, which must not be freed separately afterwards.
                plist_array_append_item(array.get(), child);
            }
            // Gives up ownership only once every item is in.
            return array.release();
        }
        case Value::Type::Dict: {
            PlistPtr dict(plist_new_dict());
            for (const auto& entry : value.asDict().entries()) {
                if (const char* problem = textProblem(entry.first)) {
                    // The prefix shows that the key is at fault, not the value stored under it.
                    error = std::string("key: ") + problem;
                    return nullptr;
                }
                plist_t child = toNode(entry.second, depth + 1, error);
                if (!child) return nullptr;
                plist_dict_set_item(dict.get(), entry.first.c_str(), child);
            }
            return dict.release();
        }
    }
    // Reached only by a type without a case above. With no default label, compilers can warn when
    // a new Value type is not handled.
    error = "unknown value type";
    return nullptr;
}

// On failure `out` is empty and `error` holds the reason.
bool encode(const Value& root, PlistWriter::Format format, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    PlistPtr node(toNode(root, 0, error));
    if (!node) return false;
    char* bytes = nullptr;
    uint32_t length = 0;
    const bool binary = format == PlistWriter::Format::Binary;
    if (binary)
        plist_to_bin(node.get(), &bytes, &length);
    else
        plist_to_xml(node.get(), &bytes, &length);
    // Copied before the library's buffer is released below, with the free function that matches
    // the format.
    if (bytes && length) out.assign(bytes, bytes + length);
    if (bytes) {
        if (binary)
            plist_to_bin_free(bytes);
        else
            plist_to_xml_free(bytes);
    }
    // Catches a failed conversion by its missing output; the library's return code is not
    // consulted.
    if (out.empty()) {
        error = "the plist could not be encoded";
        return false;
    }
    return true;
}

}  // namespace

bool PlistWriter::writeToBytes(const Value& root, Format format, std::vector<uint8_t>& out) {
    std::string error;
    if (encode(root, format, out, error)) return true;
    PLATFORM_LOG_ERROR("PlistWriter::writeToBytes: %s", error.c_str());
    return false;
}

bool PlistWriter::writeToFile(const Value& root, const std::string& path, Format format) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Encoding is finished in memory before the path is touched, so a value that cannot be written
    // leaves an existing file as it was.
    if (!encode(root, format, bytes, error)) {
        PLATFORM_LOG_ERROR("PlistWriter::writeToFile: nothing written to %s: %s", path.c_str(),
                           error.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeFileAtomically(path, bytes);
}

}  // namespace platform

#include "layout/ZRJson.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/data/FileUtils.h"
#include "toolkit/QZUtils.h"

namespace zr {

namespace {

#ifdef __EMSCRIPTEN__
// The browser build's C++ library has no floating-point from_chars. Its C library
// knows no locale but "C", so strtod reads numbers exactly as from_chars does here.
struct DoubleRead {
    const char* ptr;
    std::errc ec;
};
DoubleRead readDouble(const char* start, const char* end, double& value) {
    const std::string text(start, end);
    char* stop = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &stop);
    DoubleRead result{start + (stop - text.c_str()), std::errc()};
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        result.ec = std::errc::result_out_of_range;
    else
        value = read;
    return result;
}
#else
std::from_chars_result readDouble(const char* start, const char* end, double& value) {
    return std::from_chars(start, end, value);
}
#endif

void* (*s_malloc)(size_t) = std::malloc;
void (*s_free)(void*) = std::free;

// The preloader parses on its worker thread while layers parse on the rendering
// thread, so each thread keeps its own error position.
thread_local const char* t_error = nullptr;

struct Block {  // a block of an arena; its bytes follow the header
    Block* next;
};
constexpr size_t kBlockHeader = (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);

// Every node and text of one document comes from its own arena: a chain of
// blocks taken through the reader's allocator, freed together by Json_dispose.
// Allocation is a pointer bump, so the allocator is no longer most of the cost.
class Arena {
public:
    explicit Arena(size_t firstBlock) : nextSize_(firstBlock) {}
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* allocate(size_t size) {
        size = (size + kAlign - 1) & ~(kAlign - 1);
        if (static_cast<size_t>(end_ - top_) < size && !grow(size)) return nullptr;
        void* out = top_;
        top_ += size;
        return out;
    }

    // Hands the chain over (to the document head) so the arena's end frees nothing.
    Block* release() {
        Block* chain = blocks_;
        blocks_ = nullptr;
        top_ = end_ = nullptr;
        return chain;
    }
    static void freeChain(Block* chain);

    ~Arena() { freeChain(blocks_); }

private:
    static constexpr size_t kAlign = alignof(Json);  // nodes hold pointers; texts need no more
    static constexpr size_t kMaxBlock = 8u << 20;

    bool grow(size_t size);

    Block* blocks_ = nullptr;
    char* top_ = nullptr;
    char* end_ = nullptr;
    size_t nextSize_;
};

bool Arena::grow(size_t size) {
    size_t bytes = nextSize_ > size ? nextSize_ : size;
    if (bytes > SIZE_MAX - kBlockHeader) return false;
    auto* block = static_cast<Block*>(_malloc(kBlockHeader + bytes));
    if (!block) return false;
    block->next = blocks_;
    blocks_ = block;
    top_ = reinterpret_cast<char*>(block) + kBlockHeader;
    end_ = top_ + bytes;
    if (nextSize_ < kMaxBlock) nextSize_ *= 2;
    return true;
}

void Arena::freeChain(Block* chain) {
    while (chain) {
        Block* next = chain->next;
        _free(chain);
        chain = next;
    }
}

// The root node of every document sits in a head that owns the arena's blocks;
// the mark tells a root from any other node handed to Json_dispose.
constexpr unsigned kDocumentMark = 0x5A524A44u;
struct DocumentHead {
    unsigned mark;
    Block* blocks;
    Json root;
};

DocumentHead* headOf(Json* root) {
    return reinterpret_cast<DocumentHead*>(reinterpret_cast<char*>(root) - offsetof(DocumentHead, root));
}

// Writes the UTF-8 form of `code` at `out`; answers the byte after it. A "\\u"
// escape (6 bytes, 12 for a pair) never decodes longer than it is written.
char* putUtf8(char* out, unsigned code) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

char* copyText(const char* begin, size_t length) {
    char* out = static_cast<char*>(_malloc(length + 1));
    if (!out) return nullptr;
    if (length) std::memcpy(out, begin, length);
    out[length] = '\0';
    return out;
}

bool isDigit(char c) {
    return static_cast<unsigned>(c - '0') < 10u;
}

// Bytes that end the plain run of a string: the quote, the backslash and raw
// control characters.
struct StringStops {
    bool stop[256];
    constexpr StringStops() : stop() {
        for (int c = 0; c < 0x20; ++c)
            stop[c] = true;
        stop[static_cast<unsigned char>('"')] = true;
        stop[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr StringStops kStringStops;

// A strict recursive-descent reader over [p, end). Nesting is bounded by
// kJsonMaxDepth, so the stack stays small whatever the input.
class Reader {
public:
    Reader(const char* begin, const char* end, Arena& arena) : p_(begin), end_(end), arena_(arena) {}

    // The root inside its document head, or null (the arena still owns everything).
    DocumentHead* readDocument() {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // a UTF-8 byte-order mark
        skipSpace();
        void* memory = arena_.allocate(sizeof(DocumentHead));
        if (!memory) return failHead(p_);
        auto* head = new (memory) DocumentHead{kDocumentMark, nullptr, Json()};
        if (!readValue(&head->root, 0)) return nullptr;
        skipSpace();
        if (p_ != end_) return failHead(p_);  // text after the value
        return head;
    }

    const char* errorAt() const { return error_; }

private:
    DocumentHead* failHead(const char* at) {
        fail(at);
        return nullptr;
    }
    void fail(const char* at) {
        if (!error_) error_ = at;
    }
    bool failed(const char* at) {
        fail(at);
        return false;
    }
    char* failText(const char* at) {
        fail(at);
        return nullptr;
    }

    Json* newNode() {
        void* memory = arena_.allocate(sizeof(Json));
        return memory ? new (memory) Json() : nullptr;
    }

    void skipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    bool literal(const char* word, size_t n) {
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return failed(p_);
        p_ += n;
        return true;
    }

    bool readValue(Json* node, int depth) {
        if (p_ >= end_) return failed(p_);
        switch (*p_) {
            case 'n':
                node->type = Json_NULL;
                return literal("null", 4);
            case 't':
                node->type = Json_True;
                node->valueInt = 1;
                node->valueFloat = 1;
                return literal("true", 4);
            case 'f':
                node->type = Json_False;
                return literal("false", 5);
            case '"': {
                node->type = Json_String;
                char* text = readString();
                node->valueString = text;
                return text != nullptr;
            }
            case '[':
                return readContainer(node, depth, Json_Array, ']');
            case '{':
                return readContainer(node, depth, Json_Object, '}');
            default:
                return readNumber(node);
        }
    }

    bool readContainer(Json* node, int depth, int type, char close) {
        node->type = type;
        if (depth >= kJsonMaxDepth) return failed(p_);
        ++p_;  // the opening bracket
        skipSpace();
        if (p_ < end_ && *p_ == close) {
            ++p_;
            return true;
        }
        Json* last = nullptr;
        for (;;) {
            Json* child = newNode();
            if (!child) return failed(p_);
            if (last) {
                last->next = child;
                child->prev = last;
            } else {
                node->child = child;
            }
            last = child;
            if (node->size == INT_MAX) return failed(p_);
            ++node->size;
            skipSpace();
            if (type == Json_Object) {
                if (p_ >= end_ || *p_ != '"') return failed(p_);
                child->name = readString();
                if (!child->name) return false;
                skipSpace();
                if (p_ >= end_ || *p_ != ':') return failed(p_);
                ++p_;
                skipSpace();
            }
            if (!readValue(child, depth + 1)) return false;
            skipSpace();
            if (p_ >= end_) return failed(p_);
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == close) {
                ++p_;
                return true;
            }
            return failed(p_);
        }
    }

    int hex4(const char* at) {
        if (end_ - at < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = at[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    const char* plainRunEnd(const char* q) const {
        while (q < end_ && !kStringStops.stop[static_cast<unsigned char>(*q)])
            ++q;
        return q;
    }

    // At the opening quote; answers an arena copy with escapes resolved.
    char* readString() {
        ++p_;
        const char* start = p_;
        // The common case: no escapes, copied in one piece.
        p_ = plainRunEnd(p_);
        if (p_ < end_ && *p_ == '"') {
            const size_t length = static_cast<size_t>(p_ - start);
            char* out = static_cast<char*>(arena_.allocate(length + 1));
            if (!out) return failText(start);
            std::memcpy(out, start, length);
            out[length] = '\0';
            ++p_;
            return out;
        }
        // Escapes never decode longer than they are written, so the rest of the
        // input bounds the decoded text; find the closing quote first.
        const char* close = p_;
        while (close < end_ && *close != '"') {
            if (*close == '\\' && close + 1 < end_) ++close;
            ++close;
        }
        char* out = static_cast<char*>(arena_.allocate(static_cast<size_t>(close - start) + 1));
        if (!out) return failText(start);
        const size_t plain = static_cast<size_t>(p_ - start);
        std::memcpy(out, start, plain);
        char* w = out + plain;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                ++p_;
                *w = '\0';
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) break;  // raw control characters are not allowed
            if (c != '\\') {
                const char* run = plainRunEnd(p_);
                std::memcpy(w, p_, static_cast<size_t>(run - p_));
                w += run - p_;
                p_ = run;
                continue;
            }
            if (end_ - p_ < 2) break;
            const char e = p_[1];
            p_ += 2;
            switch (e) {
                case '"':
                    *w++ = '"';
                    break;
                case '\\':
                    *w++ = '\\';
                    break;
                case '/':
                    *w++ = '/';
                    break;
                case 'b':
                    *w++ = '\b';
                    break;
                case 'f':
                    *w++ = '\f';
                    break;
                case 'n':
                    *w++ = '\n';
                    break;
                case 'r':
                    *w++ = '\r';
                    break;
                case 't':
                    *w++ = '\t';
                    break;
                case 'u': {
                    int code = hex4(p_);
                    if (code < 0) return failText(p_ - 2);
                    p_ += 4;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // A high surrogate must be followed by its low half.
                        if (end_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u') {
                            return failText(p_ - 6);
                        }
                        const int low = hex4(p_ + 2);
                        if (low < 0xDC00 || low > 0xDFFF) return failText(p_);
                        p_ += 6;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return failText(p_ - 6);
                    }
                    if (code == 0) return failText(p_ - 6);  // would cut the C string short
                    w = putUtf8(w, static_cast<unsigned>(code));
                    break;
                }
                default:
                    return failText(p_ - 2);
            }
        }
        return failText(p_);
    }

    // Sign, digits, optional fraction, optional exponent — the JSON grammar exactly.
    bool readNumber(Json* node) {
        const char* start = p_;
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        if (q >= end_ || !isDigit(*q)) return failed(start);
        // Plain integers of up to nine digits (most numbers of a layout) need no
        // floating-point conversion.
        long long whole = 0;
        const char* digits = q;
        if (*q == '0') {
            ++q;
        } else {
            while (q < end_ && isDigit(*q)) {
                if (q - digits < 18) whole = whole * 10 + (*q - '0');
                ++q;
            }
        }
        bool plainInteger = q - digits <= 9;
        if (q < end_ && *q == '.') {
            plainInteger = false;
            ++q;
            if (q >= end_ || !isDigit(*q)) return failed(q);
            while (q < end_ && isDigit(*q))
                ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            plainInteger = false;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q >= end_ || !isDigit(*q)) return failed(q);
            while (q < end_ && isDigit(*q))
                ++q;
        }
        p_ = q;
        node->type = Json_Number;
        if (plainInteger) {
            const long long value = negative ? -whole : whole;
            node->valueFloat = negative && whole == 0 ? -0.0f : static_cast<float>(static_cast<double>(value));
            node->valueInt = static_cast<int>(value);
            return true;
        }
        double value = 0;
        // from_chars ignores the locale, unlike strtod.
        const auto result = readDouble(start, q, value);
        if (result.ec == std::errc::result_out_of_range) {
            // Too large runs to infinity, too small to zero, keeping the sign.
            const char* e = start;
            while (e < q && *e != 'e' && *e != 'E')
                ++e;
            const bool tiny = e < q && e + 1 < q && e[1] == '-';
            value = tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
        } else if (result.ec != std::errc() || result.ptr != q) {
            return failed(start);
        }
        node->valueFloat = static_cast<float>(value);
        // Truncated toward zero; numbers past the int range stop at its ends.
        if (value >= static_cast<double>(INT_MAX))
            node->valueInt = INT_MAX;
        else if (value <= static_cast<double>(INT_MIN))
            node->valueInt = INT_MIN;
        else
            node->valueInt = static_cast<int>(value);
        return true;
    }

    const char* p_;
    const char* end_;
    Arena& arena_;
    const char* error_ = nullptr;
};

bool namesEqualIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

}  // namespace

Json* Json_create(const char* text) {
    if (!text) {
        t_error = nullptr;
        qzLog("Json_create", "no text");
        return nullptr;
    }
    return Json_create(text, std::strlen(text));
}

Json* Json_create(const char* text, size_t length) {
    t_error = nullptr;
    if (!text) {
        qzLog("Json_create", "no text");
        return nullptr;
    }
    const char* nul = static_cast<const char*>(std::memchr(text, '\0', length));
    Json* root = nullptr;
    if (nul) {
        t_error = nul;  // text files hold no NUL bytes
    } else {
        // A layout's tree takes a few times its text; start near that and double.
        Arena arena(length < 1024 ? 4096 : (length < (4u << 20) ? length * 2 : (8u << 20)));
        Reader reader(text, text + length, arena);
        if (DocumentHead* head = reader.readDocument()) {
            head->blocks = arena.release();
            root = &head->root;
        } else {
            t_error = reader.errorAt() ? reader.errorAt() : text;
        }
    }
    if (!root) {
        const size_t offset = static_cast<size_t>(t_error - text);
        qzLog("Json_create", "malformed JSON at byte", offset > INT_MAX ? INT_MAX : static_cast<int>(offset));
    }
    return root;
}

void Json_dispose(Json* tree) {
    // The whole document goes at once with its arena; nothing is walked, so no
    // tree shape can exhaust the stack or take long.
    if (!tree) return;
    DocumentHead* head = headOf(tree);
    if (head->mark != kDocumentMark) {
        qzLog("Json_dispose", "not the root of a document; left alone");
        return;
    }
    head->mark = 0;
    Arena::freeChain(head->blocks);
}

const char* Json_getError() {
    return t_error;
}

Json* Json_getItem(Json* object, const char* name) {
    if (!object || !name) return nullptr;
    for (Json* c = object->child; c; c = c->next) {
        if (c->name && namesEqualIgnoringCase(c->name, name)) return c;
    }
    return nullptr;
}

int Json_getSize(Json* node) {
    return node ? node->size : 0;
}

Json* Json_getItemAt(Json* node, int index) {
    if (!node || index < 0) return nullptr;
    Json* c = node->child;
    while (c && index > 0) {
        c = c->next;
        --index;
    }
    return c;
}

const char* Json_getString(Json* object, const char* name, const char* defaultValue) {
    Json* item = Json_getItem(object, name);
    return item && item->type == Json_String ? item->valueString : defaultValue;
}

float Json_getFloat(Json* object, const char* name, float defaultValue) {
    Json* item = Json_getItem(object, name);
    return item && item->type == Json_Number ? item->valueFloat : defaultValue;
}

int Json_getInt(Json* object, const char* name, int defaultValue) {
    Json* item = Json_getItem(object, name);
    return item && item->type == Json_Number ? item->valueInt : defaultValue;
}

bool Json_getBool(Json* object, const char* name, bool defaultValue) {
    Json* item = Json_getItem(object, name);
    return item ? item->type == Json_True : defaultValue;
}

char* _Util_readFile(const char* path, int* length) {
    if (length) *length = 0;
    if (!path || !*path) {
        qzLog("_Util_readFile", "no file name");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!platform::FileUtils::getInstance()->getFileData(path, bytes)) {
        qzLog("_Util_readFile", (std::string("cannot read ") + path).c_str());
        return nullptr;
    }
    if (bytes.size() > kMaxJsonFileBytes) {
        qzLog("_Util_readFile", (std::string("file too large: ") + path).c_str());
        return nullptr;
    }
    char* out = copyText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!out) {
        qzLog("_Util_readFile", (std::string("out of memory for ") + path).c_str());
        return nullptr;
    }
    if (length) *length = static_cast<int>(bytes.size());
    return out;
}

void* _malloc(size_t size) {
    return s_malloc(size ? size : 1);
}

void* _calloc(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    const size_t total = count * size;
    void* memory = _malloc(total);
    if (memory) std::memset(memory, 0, total);
    return memory;
}

void _free(void* pointer) {
    if (pointer) s_free(pointer);
}

void _setMalloc(void* (*malloc)(size_t size)) {
    s_malloc = malloc ? malloc : std::malloc;
}
void _setFree(void (*free)(void* pointer)) {
    s_free = free ? free : std::free;
}

}  // namespace zr

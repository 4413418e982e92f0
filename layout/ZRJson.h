// The small JSON reader the JSON UI layouts are parsed with: text becomes a tree
// of linked nodes (siblings, first child, the key in the parent object), read
// strictly and with bounded nesting, so a malformed or hostile file is answered
// with null and a log line instead of a crash. Keys are looked up without regard
// to letter case. The allocator can be replaced for the whole reader.
#pragma once

#include <cstddef>

namespace zr {

enum JsonType {
    Json_False = 0,
    Json_True = 1,
    Json_NULL = 2,
    Json_Number = 3,
    Json_String = 4,
    Json_Array = 5,
    Json_Object = 6,
};

struct Json {
    Json* next = nullptr;
    Json* prev = nullptr;
    Json* child = nullptr;
    int type = Json_NULL;
    int size = 0;  // the number of children
    const char* valueString = nullptr;
    int valueInt = 0;  // the number truncated, held to the int range
    float valueFloat = 0;
    const char* name = nullptr;  // the key in the parent object, else null
};

// Arrays and objects nested deeper than this are rejected.
constexpr int kJsonMaxDepth = 128;

// The tree of `text` (NUL-terminated), or null with Json_getError() pointing into
// the text where reading failed. Free the tree with Json_dispose.
Json* Json_create(const char* text);
// The same for `length` bytes; a NUL byte among them is malformed input.
Json* Json_create(const char* text, size_t length);
void Json_dispose(Json* tree);
// Where the last failed Json_create on this thread stopped; null after a success.
const char* Json_getError();

Json* Json_getItem(Json* object, const char* name);  // first child named so, any letter case
int Json_getSize(Json* node);
Json* Json_getItemAt(Json* node, int index);  // null out of range
const char* Json_getString(Json* object, const char* name, const char* defaultValue);
float Json_getFloat(Json* object, const char* name, float defaultValue);
int Json_getInt(Json* object, const char* name, int defaultValue);
bool Json_getBool(Json* object, const char* name, bool defaultValue);  // true only for the literal

// The whole file found through the resource search paths, NUL-terminated, from
// _malloc (free it with _free); null with a log line when it is missing, empty
// of data it cannot read, or larger than kMaxJsonFileBytes.
constexpr size_t kMaxJsonFileBytes = 64u << 20;
char* _Util_readFile(const char* path, int* length);

void* _malloc(size_t size);
void* _calloc(size_t count, size_t size);
void _free(void* pointer);
// Null restores the standard allocator. The hooks are program-wide: set them
// before any thread reads, and free each tree with the allocator that made it.
void _setMalloc(void* (*malloc)(size_t size));
void _setFree(void (*free)(void* pointer));

}  // namespace zr

// The JSON reader on arbitrary bytes: whatever reads must be a well-linked tree
// (sizes match the children, previous links mirror next links, only containers
// have children, only object members have keys); everything else answers null
// with an error position inside the text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/ZRJson.h"
#include "platform/base/Log.h"

namespace {

void check(zr::Json* root) {
    std::vector<zr::Json*> stack{root};
    while (!stack.empty()) {
        zr::Json* node = stack.back();
        stack.pop_back();
        if (node->type < zr::Json_False || node->type > zr::Json_Object) __builtin_trap();
        if (node->type == zr::Json_String && !node->valueString) __builtin_trap();
        int count = 0;
        zr::Json* previous = nullptr;
        for (zr::Json* c = node->child; c; c = c->next) {
            if (c->prev != previous) __builtin_trap();
            if ((node->type == zr::Json_Object) != (c->name != nullptr)) __builtin_trap();
            if (c->name) zr::Json_getItem(node, c->name);  // the case-blind lookup on real keys
            previous = c;
            ++count;
            stack.push_back(c);
        }
        if (count != node->size || count != zr::Json_getSize(node)) __builtin_trap();
        if (count && node->type != zr::Json_Array && node->type != zr::Json_Object) __builtin_trap();
        if (zr::Json_getItemAt(node, count) != nullptr) __builtin_trap();
        zr::Json_getFloat(node, "x", 0);
        zr::Json_getBool(node, "visible", true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    const char* text = reinterpret_cast<const char*>(data);
    zr::Json* root = zr::Json_create(text, size);
    if (root) {
        if (zr::Json_getError() != nullptr) __builtin_trap();
        check(root);
    } else {
        const char* at = zr::Json_getError();
        if (!at || at < text || at > text + size) __builtin_trap();
    }
    zr::Json_dispose(root);
    return 0;
}

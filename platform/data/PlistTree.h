// Freeing a libplist tree without recursion: the library's own free descends
// once per nesting level, which a deep enough tree turns into a stack overflow.
#pragma once

namespace platform {

// Frees `root` (a plist_t) and everything under it with a loop and a heap stack.
void freePlistTree(void* root);

// For std::unique_ptr<void, PlistTreeFree>.
struct PlistTreeFree {
    void operator()(void* root) const { freePlistTree(root); }
};

}  // namespace platform

#include "platform/data/PlistTree.h"

#include <plist/plist.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

bool isContainer(plist_t node) {
    plist_type type = plist_get_node_type(node);
    return type == PLIST_ARRAY || type == PLIST_DICT;
}

bool isNonEmptyContainer(plist_t node) {
    plist_type type = plist_get_node_type(node);
    if (type == PLIST_ARRAY) return plist_array_get_size(node) > 0;
    if (type == PLIST_DICT) return plist_dict_get_size(node) > 0;
    return false;
}

// Takes one child off `container`: a child with children of its own is handed
// back to be emptied first; any other child is freed on the spot (the library
// frees a scalar or an empty container without descending). Null when empty.
plist_t takeOneChild(plist_t container) {
    if (plist_get_node_type(container) == PLIST_ARRAY) {
        uint32_t size = plist_array_get_size(container);
        if (size == 0) return nullptr;
        plist_t last = plist_array_get_item(container, size - 1);
        if (isNonEmptyContainer(last)) return last;
        plist_array_remove_item(container, size - 1);
        return container;
    }
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(container, &iter);
    if (!iter) return nullptr;
    char* key = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(container, iter, &key, &item);
    std::free(iter);
    plist_t next = nullptr;
    if (item && isNonEmptyContainer(item)) {
        next = item;
    } else if (item) {
        plist_dict_remove_item(container, key);
        next = container;
    }
    std::free(key);
    return next;
}

}  // namespace

void freePlistTree(void* root) {
    plist_t top = static_cast<plist_t>(root);
    if (!top) return;
    if (!isContainer(top)) {
        plist_free(top);
        return;
    }
    std::vector<plist_t> path{top};
    while (!path.empty()) {
        plist_t next = takeOneChild(path.back());
        if (!next) {
            path.pop_back();  // emptied: its parent frees it at the next step
        } else if (next != path.back()) {
            path.push_back(next);
        }
    }
    plist_free(top);
}

}  // namespace platform

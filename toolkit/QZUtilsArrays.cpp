// Point lists and colour arrays: separately allocated elements, owned by the container's owner.
#include "toolkit/QZUtils.h"

// Deep-copies and frees containers whose elements are separate heap objects, so a clone shares no
// element with its source and the caller must release it with the matching function here.
QZPointList* QZUtils::cloneCcpArray(const QZPointList* list) {
    if (!list) return nullptr;
    auto* copy = new QZPointList();
    copy->reserve(list->size());
    // A null entry becomes a default point, so indices still match the source.
    for (const platform::Point* p : *list)
        copy->push_back(new platform::Point(p ? *p : platform::Point()));
    return copy;
}

void QZUtils::clearCcpArray(QZPointList* list) {
    if (!list) return;
    for (platform::Point* p : *list)
        delete p;
    list->clear();
}

void QZUtils::releaseCcpArray(QZPointList* list) {
    if (!list) return;
    clearCcpArray(list);
    delete list;
}

platform::Color3B** QZUtils::cloneColorArray(const platform::Color3B* colours, int n) {
    if (!colours || n <= 0) return nullptr;
    auto** array = new platform::Color3B*[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i)
        array[i] = new platform::Color3B(colours[i]);
    return array;
}

// n must be the cloned count: fewer leaks elements, more reads past the end.
void QZUtils::deleteColorArray(platform::Color3B** array, int n) {
    if (!array) return;
    for (int i = 0; i < n; ++i)
        delete array[i];
    delete[] array;
}

/*
 * Makes and takes apart the pair of skeleton data and atlas as one counted object. The
 * autoreleased path is built on the retained one, so the refusal of null data sits in one place.
 */
#include "skeleton/QZSkeletonData.h"

#include <utility>

#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonData.h"
#include "toolkit/QZUtils.h"

using platform::Atlas;
using platform::SkeletonData;

QZSkeletonData* QZSkeletonData::create(std::unique_ptr<SkeletonData> data, std::unique_ptr<Atlas> atlas) {
    QZSkeletonData* holder = newRetained(std::move(data), std::move(atlas));
    if (holder) holder->autorelease();
    return holder;
}

QZSkeletonData* QZSkeletonData::newRetained(std::unique_ptr<SkeletonData> data,
                                            std::unique_ptr<Atlas> atlas) {
    // Both arguments arrive by value, so an atlas passed along with null data is destroyed on this
    // return.
    if (!data) {
        qzLog("QZSkeletonData::create", "no skeleton data");
        return nullptr;
    }
    return new QZSkeletonData(std::move(data), std::move(atlas));
}

QZSkeletonData::QZSkeletonData(std::unique_ptr<SkeletonData> data, std::unique_ptr<Atlas> atlas)
    : data_(std::move(data)), atlas_(std::move(atlas)) {}

// Left to themselves the members would go in reverse order of declaration, atlas before data, so
// the order is forced here.
QZSkeletonData::~QZSkeletonData() {
    // The data's attachments point into the atlas's regions: data first.
    data_.reset();
    atlas_.reset();
}

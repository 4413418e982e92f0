// A shared, reference-counted holder of one skeleton's data and the atlas it was
// read with. Skeleton nodes made from a holder retain it, the data cache keeps one
// reference to each holder it stores; when the last reference goes, the skeleton
// data is disposed first, then the atlas its attachments were cut from.
#pragma once

#include <memory>

#include "platform/base/Ref.h"

namespace platform {
class Atlas;
class SkeletonData;
}  // namespace platform

class QZSkeletonData : public platform::Ref {
public:
    // An autoreleased holder, or null (with a log line) when there is no data.
    // The atlas may be null for data whose attachments came from elsewhere.
    static QZSkeletonData* create(std::unique_ptr<platform::SkeletonData> data,
                                  std::unique_ptr<platform::Atlas> atlas);
    // The same with one reference already owned by the caller and nothing put in
    // an autorelease pool, for code running off the rendering thread.
    static QZSkeletonData* newRetained(std::unique_ptr<platform::SkeletonData> data,
                                       std::unique_ptr<platform::Atlas> atlas);

    platform::SkeletonData* getSkeletonData() const { return data_.get(); }
    platform::Atlas* getAtlas() const { return atlas_.get(); }

protected:
    QZSkeletonData(std::unique_ptr<platform::SkeletonData> data, std::unique_ptr<platform::Atlas> atlas);
    ~QZSkeletonData() override;

private:
    std::unique_ptr<platform::SkeletonData> data_;
    std::unique_ptr<platform::Atlas> atlas_;
};

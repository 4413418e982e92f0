// Loads ahead of need what a JSON UI layout or a skeleton will ask for. The worker
// thread reads the files, finds the pictures and skeletons they name and parses each
// skeleton's atlas and JSON into the runtime's plain data; the rendering thread loads
// the pictures through the texture cache, binds the atlas pages to them, stores the
// data in the skeleton data cache and calls the requester back, in the order the
// requests came — a skeleton that failed too (the requester then finds no data in
// the cache). Reference counts and GL never leave the rendering thread: the worker
// only reads and parses and hands its results over a queue.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/base/Ref.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonData.h"

using PreloadCallback = std::function<void(const std::string& jsonFile, void* userData)>;

// One request.
struct PreloadInfo {
    std::string jsonFile;   // the layout or the skeleton JSON file
    std::string atlasFile;  // the skeleton's atlas; empty for a layout
    void* userData = nullptr;
    PreloadCallback callback;  // may be empty
};

// One skeleton as the worker made it for the rendering thread: the atlas without
// textures and, when the atlas names its page sizes, the skeleton data read against
// it; otherwise the JSON text, read once the textures give the sizes.
struct PreloadSkeleton {
    std::unique_ptr<platform::Atlas> atlas;
    std::unique_ptr<platform::SkeletonData> data;
    std::string jsonText;  // only while the data waits for the textures
};

// What a request needs.
struct PreloadJsonResourceInfo {
    std::unique_ptr<PreloadInfo> info;
    std::set<std::string> images;                   // picture files to load
    std::map<std::string, std::string> skeletons;   // skeleton JSON file -> atlas file
    std::map<std::string, PreloadSkeleton> parsed;  // skeleton JSON file -> what the worker made of it

    // Ignores null names, names of one character or less, absolute paths ("/...")
    // and names with a drive letter ("c:...").
    void addImage(const char* name);
};

class QZLayerJsonPreload : public platform::Ref {
public:
    // The shared instance, made on first use with its worker thread; it also becomes
    // the skeleton data cache's asynchronous loader. Rendering thread.
    static QZLayerJsonPreload* getInstance();
    // Stops and joins the worker and drops every request not yet called back (no
    // callbacks run); for tests and shutdown.
    static void destroyInstance();

    void asyncPreload(const std::string& jsonFile, void* userData, PreloadCallback callback);
    void asyncPreloadSpine(const std::string& jsonFile, const std::string& atlasFile, void* userData,
                           PreloadCallback callback);
    void asyncPreload(std::unique_ptr<PreloadInfo> info);  // both of the above end here

    int getPendingCount() const { return pendingCount_; }
    bool isLoadingImages() const { return loadingImages_; }

    // ---- the readers the worker runs; pure, safe on any thread.
    // Layout text: sprite-sheet images (prefixed with the layout's folder), the
    // pictures of image views, bitmap-font labels and buttons when there are no
    // sheets, and the skeletons of skeleton views with their atlas pages. False
    // with a log line when the text is not a layout.
    static bool parseJsonText(const char* text, size_t length, const std::string& layoutFile,
                              PreloadJsonResourceInfo& resourceInfo);
    // Atlas text: every non-empty line after an empty line, and a non-empty first
    // line, is a page image, prefixed with the atlas's folder.
    static void parseAtlasText(const std::string& text, const std::string& atlasFile,
                               PreloadJsonResourceInfo& resourceInfo);
    // The listed skeletons into `parsed`: each atlas without textures and, when it
    // names its page sizes, the skeleton data read against it. A skeleton whose
    // files cannot be read is left out (logged).
    static void parseSkeletons(PreloadJsonResourceInfo& resourceInfo);

private:
    QZLayerJsonPreload();
    ~QZLayerJsonPreload() override;

    void shutdown();
    void parseJsonThreadRun();  // the worker
    static void parseJson(PreloadJsonResourceInfo& resourceInfo);
    static void parseSpineJson(PreloadJsonResourceInfo& resourceInfo);
    static void parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo& resourceInfo);
    static bool buildSkeletons(PreloadJsonResourceInfo& resourceInfo);  // rendering thread

    void onCheckPreloadTimer(float dt);
    void onAsyncLoadImageCallback(platform::Ref* texture);
    void onAsyncLoadImageAllCompleted(float dt);
    void doCallback(std::unique_ptr<PreloadJsonResourceInfo> resourceInfo);

    // Shared with the worker, each under its own lock (never held together).
    std::mutex requestMutex_;
    std::condition_variable requestReady_;
    std::deque<std::unique_ptr<PreloadInfo>> requests_;
    bool stopping_ = false;  // under requestMutex_
    std::mutex resultMutex_;
    std::deque<std::unique_ptr<PreloadJsonResourceInfo>> results_;
    std::thread worker_;

    // Rendering thread only.
    int pendingCount_ = 0;  // requests not yet taken from the result queue
    bool loadingImages_ = false;
    size_t loadedImageCount_ = 0;
    std::unique_ptr<PreloadJsonResourceInfo> currentInfo_;  // the result whose images load
    bool stopped_ = false;
};

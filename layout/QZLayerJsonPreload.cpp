/*
 * Gathers the pictures and skeletons that a layout or skeleton file names on a worker thread, then
 * finishes the work on the rendering thread. A request goes through requests_ to
 * parseJsonThreadRun, which posts a filled PreloadJsonResourceInfo to results_.
 * onCheckPreloadTimer takes one result at a time and starts its image loads; the last image
 * callback schedules onAsyncLoadImageAllCompleted, which builds the skeletons and calls the
 * requester. Both threads touch the two queues and stopping_ under locks, while the counters,
 * currentInfo_ and stopped_ belong to the rendering thread. Shutdown must join the worker before
 * it clears the queues.
 */
#include "layout/QZLayerJsonPreload.h"

#include <cassert>
#include <utility>
#include <vector>

#include "layout/QZLayerJson.h"
#include "layout/ZRJson.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletalFiles.h"
#include "platform/skeletal/SkeletonJson.h"
#include "skeleton/QZSkeletonDataCache.h"
#include "toolkit/QZUtils.h"

using zr::Json;

namespace {

QZLayerJsonPreload* s_instance = nullptr;  // rendering thread only

void logLine(const char* function, const std::string& message) {
    qzLog(function, message.c_str());
}

platform::Scheduler* scheduler() {
    return platform::Director::getInstance()->getScheduler();
}

// A parsed tree that is freed however the reader leaves.
struct JsonTree {
    // Null when the text did not parse; the destructor then has nothing to dispose.
    Json* root = nullptr;
    ~JsonTree() {
        if (root) zr::Json_dispose(root);
    }
};

void parseJsonNode(Json* node, PreloadJsonResourceInfo& resourceInfo, bool usesSheets);

// A null or empty path needs no test here, since addImage drops both.
void addOptionsPath(Json* options, const char* key, PreloadJsonResourceInfo& resourceInfo) {
    resourceInfo.addImage(QZLayerJson::getJsonOptionsPath(options, key));
}

// The file names sit in a JSON text stored as a string inside the layout's JSON, so customProperty
// gets a parse of its own. The JSON and atlas pair is noted for parseSkeletons, and the atlas's
// pages join the images to load.
void parseSkeletonView(Json* options, PreloadJsonResourceInfo& resourceInfo) {
    const char* property = zr::Json_getString(options, "customProperty", nullptr);
    if (!property || !*property) return;
    JsonTree custom;
    custom.root = zr::Json_create(property);
    if (!custom.root) {
        logLine("QZLayerJsonPreload::parseJsonNode", "a skeleton view's customProperty is not JSON");
        return;
    }
    const char* jsonFile = zr::Json_getString(custom.root, "JsonFile", nullptr);
    const char* atlasFile = zr::Json_getString(custom.root, "AtlasFile", nullptr);
    if (!jsonFile || !atlasFile || !*jsonFile || !*atlasFile) return;
    if (resourceInfo.skeletons.count(jsonFile)) return;  // one file, one load
    std::string atlasText;
    if (platform::readSkeletalFile(atlasFile, &atlasText, "QZLayerJsonPreload"))
        QZLayerJsonPreload::parseAtlasText(atlasText, atlasFile, resourceInfo);
    // Noted even when the atlas could not be read, so that buildSkeletons reports the skeleton,
    // unless it is cached, instead of passing over it in silence.
    resourceInfo.skeletons[jsonFile] = atlasFile;
}

// Walks the widget tree depth first. usesSheets goes down unchanged: with sprite sheets the
// widgets' picture paths are frame names rather than files, so they are not collected.
void parseJsonNode(Json* node, PreloadJsonResourceInfo& resourceInfo, bool usesSheets) {
    if (!node || node->type != zr::Json_Object) return;
    Json* options = zr::Json_getItem(node, "options");
    if (options && options->type == zr::Json_Object) {
        const int type = QZLayerJson::getJsonNodeType(options);
        if (!usesSheets) {
            if (type == JsonNodeTypeImageView) {
                addOptionsPath(options, "fileNameData", resourceInfo);
            } else if (type == JsonNodeTypeLabelBMFont) {
                // The font's page picture sits beside it under the same name.
                const char* font = QZLayerJson::getJsonOptionsPath(options, "fileNameData");
                std::string name = font ? font : "";
                const std::string suffix = ".fnt";
                // "fonts/num.fnt" is 13 characters long, so its last 4 are replaced and
                // "fonts/num.png" is added. A bare ".fnt" has no name in front and is passed over,
                // as is a font with another suffix.
                if (name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    name.replace(name.size() - suffix.size(), suffix.size(), ".png");
                    resourceInfo.addImage(name.c_str());
                }
            } else if (type == JsonNodeTypeButton) {
                addOptionsPath(options, "normalData", resourceInfo);
                addOptionsPath(options, "pressedData", resourceInfo);
                addOptionsPath(options, "disabledData", resourceInfo);
            }
        }
        // Stands outside the sheet test because a skeleton brings its own atlas pages whether or
        // not the layout uses sheets.
        if (type == JsonNodeTypeSpineView) parseSkeletonView(options, resourceInfo);
    }
    // Reached even when the node has no options, so its children are still searched.
    Json* children = zr::Json_getItem(node, "children");
    if (!children || children->type != zr::Json_Array) return;
    for (Json* child = children->child; child; child = child->next)
        parseJsonNode(child, resourceInfo, usesSheets);
}

}  // namespace

// ---------------------------------------------------------------- requests

void PreloadJsonResourceInfo::addImage(const char* name) {
    // The order of the tests matters: name[1] is read only once name[0] is known not to be the
    // terminator.
    if (!name || name[0] == '\0' || name[1] == '\0') return;
    if (name[0] == '/' || name[1] == ':') return;
    // A set, so a picture named by five widgets is loaded once and counted once;
    // onAsyncLoadImageCallback compares its count with this size.
    images.insert(name);
}

// ---------------------------------------------------------------- instance

QZLayerJsonPreload* QZLayerJsonPreload::getInstance() {
    if (!s_instance) {
        s_instance = new QZLayerJsonPreload();  // the one reference is the instance's own
        // The loader looks the instance up when it is called and captures no pointer, so it cannot
        // hold on to a destroyed preloader.
        QZSkeletonDataCache::setAsyncLoader([](const std::string& jsonFile, const std::string& atlasFile,
                                               void* userData, PreloadCallback done) {
            QZLayerJsonPreload::getInstance()->asyncPreloadSpine(jsonFile, atlasFile, userData,
                                                                 std::move(done));
        });
    }
    return s_instance;
}

void QZLayerJsonPreload::destroyInstance() {
    QZLayerJsonPreload* instance = s_instance;
    if (!instance) return;
    // Cleared before the stop, so that getInstance no longer hands out an object that is shutting
    // down.
    s_instance = nullptr;
    // Removed as well, because the loader goes through getInstance and would otherwise start a new
    // preloader and worker.
    QZSkeletonDataCache::setAsyncLoader(nullptr);
    instance->shutdown();
    // Image loads still under way keep the object alive until they report; they
    // then find it stopped and do nothing.
    instance->release();
}

QZLayerJsonPreload::QZLayerJsonPreload() {
    // Started in the body, when the locks, queues and flags that the worker uses are already
    // constructed.
    worker_ = std::thread(&QZLayerJsonPreload::parseJsonThreadRun, this);
}

QZLayerJsonPreload::~QZLayerJsonPreload() {
    // Usually a second pass after destroyInstance: the worker is no longer joinable and stopped_
    // is set, so the scheduler is left alone.
    shutdown();
}

// May run more than once. It blocks until the worker has finished the request in hand, since
// stopping_ is looked at only between requests.
void QZLayerJsonPreload::shutdown() {
    {
        // Set under the lock the worker waits with; otherwise the change could fall between its
        // test and its sleep, and the wake-up would be lost.
        std::lock_guard<std::mutex> lock(requestMutex_);
        stopping_ = true;
    }
    requestReady_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (!stopped_) {
        scheduler()->unscheduleSelector(schedule_selector(QZLayerJsonPreload::onCheckPreloadTimer), this);
        scheduler()->unscheduleSelector(schedule_selector(QZLayerJsonPreload::onAsyncLoadImageAllCompleted),
                                        this);
    }
    stopped_ = true;
    // The worker is gone: nothing else touches the queues now.
    requests_.clear();
    results_.clear();
    currentInfo_.reset();
    loadingImages_ = false;
    pendingCount_ = 0;
}

void QZLayerJsonPreload::asyncPreload(const std::string& jsonFile, void* userData, PreloadCallback callback) {
    // atlasFile stays empty, which is what marks the request as a layout from here on.
    std::unique_ptr<PreloadInfo> info(new PreloadInfo());
    info->jsonFile = jsonFile;
    info->userData = userData;
    info->callback = std::move(callback);
    asyncPreload(std::move(info));
}

void QZLayerJsonPreload::asyncPreloadSpine(const std::string& jsonFile, const std::string& atlasFile,
                                           void* userData, PreloadCallback callback) {
    std::unique_ptr<PreloadInfo> info(new PreloadInfo());
    info->jsonFile = jsonFile;
    // A non-empty name sends the worker to parseSpineJson; an empty one would have jsonFile read
    // as a layout.
    info->atlasFile = atlasFile;
    info->userData = userData;
    info->callback = std::move(callback);
    asyncPreload(std::move(info));
}

void QZLayerJsonPreload::asyncPreload(std::unique_ptr<PreloadInfo> info) {
    assert(info && "a preload request is needed");
    if (!info) return;
    // A dropped request gets no callback.
    if (stopped_) {
        logLine("QZLayerJsonPreload::asyncPreload", "the preloader has stopped; dropped " + info->jsonFile);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(requestMutex_);
        requests_.push_back(std::move(info));
    }
    requestReady_.notify_one();
    // The count goes down only on this thread, so a worker that finishes early cannot push it
    // below zero. Three requests in a row take it from 0 to 3 and schedule the timer once, at the
    // first.
    if (pendingCount_++ == 0)
        scheduler()->scheduleSelector(schedule_selector(QZLayerJsonPreload::onCheckPreloadTimer), this, 0,
                                      false);
}

// ---------------------------------------------------------------- worker

void QZLayerJsonPreload::parseJsonThreadRun() {
    // Posts one result for each request it parses, even when the files could not be read, so that
    // pendingCount_ returns to 0 and the requester gets an answer. A single worker between two
    // first-in, first-out queues keeps the order of the requests.
    for (;;) {
        std::unique_ptr<PreloadInfo> request;
        {
            std::unique_lock<std::mutex> lock(requestMutex_);
            // The predicate covers spurious wake-ups and a notify sent before the wait began.
            requestReady_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            // Stopping comes before waiting requests; shutdown clears those after the join.
            if (stopping_) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // From here to the push no lock is held, so asyncPreload does not wait for file reading.
        std::unique_ptr<PreloadJsonResourceInfo> result(new PreloadJsonResourceInfo());
        result->info = std::move(request);
        if (!result->info->atlasFile.empty())
            parseSpineJson(*result);
        else
            parseJson(*result);
        // The skeletons are parsed here too; only binding their pages to textures
        // waits for the rendering thread, once the pictures are in.
        parseSkeletons(*result);
        std::lock_guard<std::mutex> lock(resultMutex_);
        results_.push_back(std::move(result));
    }
}

bool QZLayerJsonPreload::parseJsonText(const char* text, size_t length, const std::string& layoutFile,
                                       PreloadJsonResourceInfo& resourceInfo) {
    // Adds to resourceInfo without clearing it. A JSON object without a widgetTree still returns
    // true, because parseJsonNode ignores a missing node.
    if (!text) {
        logLine("QZLayerJsonPreload::parseJson", "no text for " + layoutFile);
        return false;
    }
    JsonTree tree;
    tree.root = zr::Json_create(text, length);
    if (!tree.root || tree.root->type != zr::Json_Object) {
        logLine("QZLayerJsonPreload::parseJson", "not a JSON layout: " + layoutFile);
        return false;
    }
    bool usesSheets = false;
    Json* textures = zr::Json_getItem(tree.root, "textures");
    Json* texturesPng = zr::Json_getItem(tree.root, "texturesPng");
    // Two plists with one picture fail this test, and the widgets' own paths are collected
    // instead. QZLayerJson::initFromJsonFile decides the same way; if the two differed, the wrong
    // pictures would be loaded ahead.
    if (textures && texturesPng && textures->type == zr::Json_Array && texturesPng->type == zr::Json_Array &&
        zr::Json_getSize(textures) > 0 && zr::Json_getSize(textures) == zr::Json_getSize(texturesPng)) {
        usesSheets = true;
        const std::string folder = QZUtils::getFilePath(layoutFile.c_str());
        for (Json* png = texturesPng->child; png; png = png->next) {
            if (png->type == zr::Json_String && png->valueString)
                resourceInfo.addImage((folder + png->valueString).c_str());
        }
    }
    parseJsonNode(zr::Json_getItem(tree.root, "widgetTree"), resourceInfo, usesSheets);
    return true;
}

void QZLayerJsonPreload::parseAtlasText(const std::string& text, const std::string& atlasFile,
                                        PreloadJsonResourceInfo& resourceInfo) {
    // For "a.png\nsize: 64,64\n\nb.png\n" the lines a.png and b.png are added with the folder in
    // front, and the size line is skipped.
    const std::string folder = QZUtils::getFilePath(atlasFile.c_str());
    // Pages start after an empty line, and the file may open with one. Text after
    // the last line feed ends no line and is not looked at.
    bool afterEmptyLine = true;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        size_t stop = end;
        // Without this, a line holding just a carriage return would not count as empty. The stop >
        // start test keeps the index inside the current line.
        if (stop > start && text[stop - 1] == '\r') --stop;
        if (stop == start) {
            afterEmptyLine = true;
        } else {
            if (afterEmptyLine) resourceInfo.addImage((folder + text.substr(start, stop - start)).c_str());
            afterEmptyLine = false;
        }
        start = end + 1;
    }
}

void QZLayerJsonPreload::parseJson(PreloadJsonResourceInfo& resourceInfo) {
    const std::string& file = resourceInfo.info->jsonFile;
    int length = 0;
    char* text = zr::_Util_readFile(file.c_str(), &length);  // logs a failure itself
    // After a failed read the lists stay empty, and the request still travels on to its callback.
    if (text) parseJsonText(text, static_cast<size_t>(length), file, resourceInfo);
    // Freed after parseJsonText has disposed the tree made from it.
    zr::_free(text);
}

void QZLayerJsonPreload::parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo& resourceInfo) {
    std::string text;
    if (platform::readSkeletalFile(atlasFile, &text, "QZLayerJsonPreload"))
        parseAtlasText(text, atlasFile, resourceInfo);
}

void QZLayerJsonPreload::parseSpineJson(PreloadJsonResourceInfo& resourceInfo) {
    parseAtlasFile(resourceInfo.info->atlasFile, resourceInfo);
    // With the pair in the same map a layout fills, the later steps treat both kinds of request
    // alike.
    resourceInfo.skeletons[resourceInfo.info->jsonFile] = resourceInfo.info->atlasFile;
}

void QZLayerJsonPreload::parseSkeletons(PreloadJsonResourceInfo& resourceInfo) {
    for (const auto& skeleton : resourceInfo.skeletons) {
        // Parsed even when cached now: the entry may be dropped before the result is taken.
        std::string atlasText;
        PreloadSkeleton parsed;
        if (!platform::readSkeletalFile(skeleton.second, &atlasText, "QZLayerJsonPreload") ||
            !platform::readSkeletalFile(skeleton.first, &parsed.jsonText, "QZLayerJsonPreload"))
            continue;  // logged; the rendering thread reports the skeleton as missing
        parsed.atlas = platform::Atlas::readFromText(atlasText, platform::folderOf(skeleton.second));
        // When the sizes are unknown, data stays null and jsonText stays filled; buildSkeletons
        // takes that pair as the sign to read the data later.
        if (parsed.atlas && parsed.atlas->pageSizesKnown()) {
            platform::SkeletonJson reader(*parsed.atlas);
            reader.setScale(1);
            parsed.data = reader.readSkeletonData(parsed.jsonText);
            // Emptied after a failed read too, so that buildSkeletons reports the failure instead
            // of reading the same text again.
            parsed.jsonText.clear();  // a failure was logged by the reader
        }
        resourceInfo.parsed[skeleton.first] = std::move(parsed);
    }
}

// ---------------------------------------------------------------- rendering thread

bool QZLayerJsonPreload::buildSkeletons(PreloadJsonResourceInfo& resourceInfo) {
    QZSkeletonDataCache* cache = QZSkeletonDataCache::getInstance();
    // One failure makes the result false, but the remaining skeletons are still built.
    bool all = true;
    for (const auto& skeleton : resourceInfo.skeletons) {
        const std::string& jsonFile = skeleton.first;
        if (cache->getSkeletonData(jsonFile)) continue;
        auto parsed = resourceInfo.parsed.find(jsonFile);
        if (parsed == resourceInfo.parsed.end()) {
            logLine("QZLayerJsonPreload", "cannot read skeleton " + jsonFile);
            all = false;
            continue;
        }
        PreloadSkeleton& made = parsed->second;
        // Data present means only the pages need binding; text without data means bind, then read;
        // neither means the worker's read failed, so binding is skipped and the error is logged
        // below.
        const bool dataWaits = !made.data && !made.jsonText.empty();
        // The pictures are in the texture cache now: the pages take their references here.
        if (!made.atlas || ((made.data || dataWaits) && !made.atlas->bindTextures())) {
            logLine("QZLayerJsonPreload", "cannot load atlas " + skeleton.second);
            all = false;
            continue;
        }
        if (dataWaits) {  // the page sizes came with the textures
            platform::SkeletonJson reader(*made.atlas);
            reader.setScale(1);
            made.data = reader.readSkeletonData(made.jsonText);
        }
        if (!made.data) {
            logLine("QZLayerJsonPreload", "cannot read skeleton " + jsonFile);
            all = false;
            continue;
        }
        // False only when the name got cached meanwhile; ours then goes with the unique_ptrs.
        cache->addSkeletonData(jsonFile, std::move(made.data), std::move(made.atlas));
    }
    // Frees what was not handed to the cache: skeletons that failed or were cached already.
    resourceInfo.parsed.clear();
    return all;
}

void QZLayerJsonPreload::onCheckPreloadTimer(float) {
    // One result at a time, because currentInfo_ and loadedImageCount_ describe a single one, and
    // callbacks must keep the request order.
    if (stopped_ || loadingImages_) return;
    std::unique_ptr<PreloadJsonResourceInfo> result;
    {
        std::lock_guard<std::mutex> lock(resultMutex_);
        if (results_.empty()) return;
        result = std::move(results_.front());
        results_.pop_front();
    }
    // The timer may end while images still load; the next request raises the count from 0 and
    // schedules it again.
    if (--pendingCount_ == 0)
        scheduler()->unscheduleSelector(schedule_selector(QZLayerJsonPreload::onCheckPreloadTimer), this);
    // All three are set before the first load starts, so a callback that comes during the loop
    // finds them ready.
    loadingImages_ = true;
    loadedImageCount_ = 0;
    currentInfo_ = std::move(result);
    if (currentInfo_->images.empty()) {
        // With no images nothing would ever report, so the report is made by hand: the count
        // becomes 1, which is at least 0, and completion is scheduled.
        onAsyncLoadImageCallback(nullptr);
        return;
    }
    // Copied: the names stay put, but the set is not walked while callbacks may run.
    const std::vector<std::string> names(currentInfo_->images.begin(), currentInfo_->images.end());
    for (const std::string& name : names) {
        platform::TextureCache::getInstance()->addImageAsync(
            name, this, callfuncO_selector(QZLayerJsonPreload::onAsyncLoadImageCallback));
    }
}

void QZLayerJsonPreload::onAsyncLoadImageCallback(platform::Ref*) {
    // A missing picture counts as done: it was logged, and the layout shows a placeholder.
    if (stopped_ || !currentInfo_) return;
    ++loadedImageCount_;
    // With three images, the first two reports only count and the third schedules completion.
    // Scheduling, rather than calling, keeps currentInfo_ in place for the caller that may still
    // be handing out names.
    if (loadedImageCount_ >= currentInfo_->images.size())
        scheduler()->scheduleSelector(schedule_selector(QZLayerJsonPreload::onAsyncLoadImageAllCompleted),
                                      this, 0, 0, 0, false);
}

void QZLayerJsonPreload::onAsyncLoadImageAllCompleted(float) {
    if (stopped_ || !currentInfo_) return;
    // Taken out and the flags reset before the callback runs, so that the preloader is free for
    // the next result and a stray image report returns early.
    std::unique_ptr<PreloadJsonResourceInfo> info = std::move(currentInfo_);
    loadingImages_ = false;
    loadedImageCount_ = 0;
    // Its result is not used: failures are logged there, and doCallback looks the requested
    // skeleton up in the cache.
    buildSkeletons(*info);
    doCallback(std::move(info));
}

void QZLayerJsonPreload::doCallback(std::unique_ptr<PreloadJsonResourceInfo> resourceInfo) {
    PreloadInfo& info = *resourceInfo->info;
    // A skeleton that did not load still answers, so nobody waits for ever; the
    // requester finds no data in the cache.
    if (!info.atlasFile.empty() && !QZSkeletonDataCache::getInstance()->getSkeletonData(info.jsonFile))
        logLine("QZLayerJsonPreload::doCallback", "skeleton not loaded: " + info.jsonFile);
    if (!info.callback) return;
    // Copied out, since info refers into resourceInfo, which is freed before the call.
    const std::string jsonFile = info.jsonFile;
    void* userData = info.userData;
    PreloadCallback callback = std::move(info.callback);
    // Freed before the call: the callback may queue new requests or stop the preloader.
    resourceInfo.reset();
    // If the callback calls destroyInstance, the instance's own reference goes; this one keeps the
    // object alive until the call has returned.
    Ref* keep = this;
    keep->retain();
    callback(jsonFile, userData);
    keep->release();
}

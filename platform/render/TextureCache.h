// Textures by key (the full path of their file, or a name given with the image):
// synchronous loads, asynchronous loads that decode on a worker thread and upload
// and call back on the rendering thread in a later frame, images added under a
// key (a key already present answers the texture it holds), and removal by key,
// by texture, of everything, or of what no node uses any more. Every call
// belongs on the rendering thread; only the decoding runs on the worker.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Selectors.h"

namespace platform {

class Image;
class ImagePrefetch;
class Scheduler;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();  // waits for the worker, releases every texture

    // Null with a log line when the file is missing or not a picture.
    Texture2D* addImage(const std::string& path);
    // Pictures a scene is about to open with: those not cached yet are decoded side by
    // side on worker threads, then uploaded here, as addImage would one by one.
    // Answers how many of them are in the cache afterwards.
    size_t addImages(const std::vector<std::string>& paths);
    // Pictures wanted soon, asked for before there is GL (start-up): decoded from now
    // on worker threads, so that addImage and addImages only upload them. The one
    // call that may come before the rendering thread has its context.
    void prefetchImages(const std::vector<std::string>& paths);
    // The callback gets the texture (null when the load failed), on the rendering
    // thread, from processAsyncResults() — which the director's scheduler runs
    // every frame while loads are pending.
    using AsyncCallback = std::function<void(Texture2D*)>;
    void addImageAsync(const std::string& path, AsyncCallback callback);
    // The target is retained until its selector has been called with the texture.
    void addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector);
    // A key already present answers the texture it holds; the image is not used then.
    Texture2D* addUIImage(Image* image, const std::string& key);

    Texture2D* textureForKey(const std::string& key) const;  // the path as given or resolved
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();  // those only the cache holds
    void removeAllTextures();
    size_t getTextureCount() const;
    // After the GL context was lost: every texture loaded from a file is decoded and
    // uploaded again under a new GL name (the same Texture2D objects, so whoever holds
    // them keeps working). Textures made from images in memory have no file to come
    // back from and keep a dead name; they are logged. Answers how many came back.
    size_t reloadAllTextures();
    std::string getCachedTextureInfo() const;  // one line a texture (logs, tests)

    // Delivers finished asynchronous loads: uploads, stores and calls back.
    // Answers how many loads it finished.
    size_t processAsyncResults();
    size_t pendingAsyncCount() const;  // requests not delivered yet
    // The scheduler that polls for results; default: the director's.
    void setScheduler(Scheduler* scheduler);
    // Blocks until every request has been decoded (tests, shutdown); delivery still waits for
    // processAsyncResults.
    void waitForAsyncDecoding();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& path) const;
    void ensurePolling();
    Scheduler* pollingScheduler() const;

    struct Async;
    std::unique_ptr<Async> async_;
    std::unique_ptr<ImagePrefetch> prefetch_;
    std::map<std::string, Texture2D*> textures_;  // retained
};

}  // namespace platform

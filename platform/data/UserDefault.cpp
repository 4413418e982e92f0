/*
 * Holds the settings in memory and reads the file lazily, at the first access that needs its
 * content. Getters and setters take mutex_ and go through loadLocked(); a setter then changes
 * values_ and raises dirty_. A flush encodes the whole store under the lock and queues the bytes
 * for the writer. Functions ending in Locked expect the caller to hold mutex_, which is not
 * recursive, so they must not call the public methods. While the file exists but cannot be read,
 * changes gather in memory and are laid over its content once a read succeeds.
 */
#include "platform/data/UserDefault.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/data/PlistWriter.h"

namespace platform {

namespace {

const char kFileName[] = "UserDefault.plist";

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// "/a/b.plist" gives "/a", "/b.plist" gives "/" and a bare "b.plist" gives ".", so the result can
// always be passed to stat.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A free name beside the settings file for keeping a corrupt copy.
std::string freeCorruptName(const std::string& path) {
    std::string candidate = UserDefault::corruptPathFor(path);
    // Tries "s.plist.corrupt", then "s.plist.corrupt.1" and so on, so earlier corrupt copies are
    // kept. The search stops at ".999", which is returned without another check.
    for (int n = 1; exists(candidate) && n < 1000; ++n)
        candidate = UserDefault::corruptPathFor(path) + "." + std::to_string(n);
    return candidate;
}

// A float stored as the shortest decimal that reads back as the same float, so
// the file says 0.3 rather than 0.30000001192092896.
double floatAsDouble(float value) {
    char text[32];
    // Nine significant digits identify any finite float, so the loop finds a match for each of
    // them. For 0.3f the first pass prints "0.3", which reads back as the same float, and 0.3 is
    // returned as a double.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
    }
    // Reached by NaN, which compares unequal to itself at every precision.
    return static_cast<double>(value);
}

// Leftovers of a flush that never reached its rename: the settings file itself
// was never touched, so they only take space.
// Temporaries a killed writer left behind. One written in the last minute may be
// another process's save under way (two copies of the game, or of its tests, on
// one settings folder): a write takes milliseconds, so only older ones are stale.
constexpr time_t kStaleTemporarySeconds = 60;

void removeStaleTemporaries(const std::string& path) {
    std::string folder = folderOf(path);
    std::string prefix = baseOf(FileUtils::tempPrefixFor(path));
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const time_t now = ::time(nullptr);
    for (const std::string& name : FileUtils::getInstance()->listDirectory(folder)) {
        // A name shorter than the prefix also compares unequal, so it is skipped without a length
        // check.
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string full = folder + "/" + name;
        // An age of exactly 60 seconds still keeps the file; 61 removes it.
        if (::stat(full.c_str(), &st) == 0 && now - st.st_mtime > kStaleTemporarySeconds) ::unlink(full.c_str());
    }
}

// Built on the first call, which getInstance() makes after touching the file layer. Statics are
// destroyed in reverse order of construction, so the store goes before statics finished earlier.
std::unique_ptr<UserDefault>& slot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static std::mutex creation;
    // Held over both the check and the creation, so two threads cannot each make a store.
    std::lock_guard<std::mutex> lock(creation);
    // The file layer is made first so that it outlives the store's last write at exit.
    FileUtils::getInstance();
    auto& instance = slot();
    if (!instance) instance.reset(new UserDefault());
    return instance.get();
}

UserDefault::~UserDefault() = default;  // the writer finishes what was flushed

void UserDefault::resetForTests() {
    UserDefault* ud = getInstance();
    // Writes already queued finish before the state is dropped. The wait comes before locking, so
    // other threads are not held up by the disk; changes never flushed are lost.
    ud->writer_.waitForAll();
    std::lock_guard<std::mutex> lock(ud->mutex_);
    ud->filePath_.clear();
    ud->load_ = Load::NotRead;
    ud->values_.clear();
    ud->deletedWhileUnreadable_.clear();
    ud->dirty_ = false;
}

// An empty path selects the default file again. Setting load_ to NotRead is what makes the next
// access read the new file.
void UserDefault::setFilePathForTests(const std::string& path) {
    writer_.waitForAll();
    std::lock_guard<std::mutex> lock(mutex_);
    filePath_ = path;
    load_ = Load::NotRead;
    values_.clear();
    deletedWhileUnreadable_.clear();
    dirty_ = false;
}

std::string UserDefault::getFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pathLocked();
}

// Worked out anew at each call, so a relative name follows the working folder of that moment:
// "s.plist" in "/home/app" becomes "/home/app/s.plist". If getcwd fails the name stays relative.
std::string UserDefault::pathLocked() const {
    std::string path =
        filePath_.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : filePath_;
    if (!path.empty() && path[0] != '/') {
        // A relative name means the working folder, never the resource search paths.
        std::vector<char> cwd(4096);
        if (::getcwd(cwd.data(), cwd.size())) path = std::string(cwd.data()) + "/" + path;
    }
    return path;
}

bool UserDefault::loadLocked(bool now) {
    // After one successful read the file is not looked at again, so later changes made to it by
    // others stay unseen until the state is reset.
    if (load_ == Load::Read) return true;
    const auto clockNow = std::chrono::steady_clock::now();
    // Keeps frequent getters from hitting the disk each time. After a failed try at 10.0 s, an
    // access at 10.4 s answers false at once and one at 11.0 s tries again.
    if (load_ == Load::Unreadable && !now && clockNow - lastTry_ < std::chrono::seconds(1)) return false;
    lastTry_ = clockNow;
    const std::string path = pathLocked();
    // Runs on the first try after a start or reset, not on the retries.
    if (load_ == Load::NotRead) removeStaleTemporaries(path);
    if (readFileLocked(path)) {
        load_ = Load::Read;
        deletedWhileUnreadable_.clear();
        return true;
    }
    // Logged only on the change to Unreadable, so retries do not repeat this message.
    if (load_ != Load::Unreadable)
        PLATFORM_LOG_ERROR("UserDefault: settings file %s could not be read; it is not written over "
                           "until it can be",
                           path.c_str());
    load_ = Load::Unreadable;
    return false;
}

// Takes what the file holds, then what was set or deleted while it could not be read.
bool UserDefault::readFileLocked(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // A missing file counts as read. Skipping the merge below is fine here: values_ already
        // holds whatever was set so far, and there is nothing stored to delete.
        if (errno == ENOENT || errno == ENOTDIR) return true;  // the first run: nothing stored yet
        PLATFORM_LOG_ERROR("UserDefault: cannot look at %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) return false;  // logged by the reader

    ValueDict stored;
    std::string reason;
    if (!PlistReader::readDictionaryFromBytes(bytes.data(), bytes.size(), stored, &reason)) {
        // Nothing of a partly parsed file may reach the store.
        stored.clear();
        std::string aside = freeCorruptName(path);
        if (::rename(path.c_str(), aside.c_str()) == 0)
            PLATFORM_LOG_ERROR(
                "UserDefault: settings file %s is unreadable (%s); kept as %s, starting empty",
                path.c_str(), reason.c_str(), aside.c_str());
        else
            PLATFORM_LOG_ERROR(
                "UserDefault: settings file %s is unreadable (%s) and could not be kept aside (%s); "
                "starting empty",
                path.c_str(), reason.c_str(), std::strerror(errno));
    }
    // Deletions come first, then the values set in memory, which win over the file. With a=1 and
    // b=2 stored, b deleted and c=3 set meanwhile, the result is a=1 and c=3. On a normal first
    // read both collections are empty and the file's content is taken unchanged.
    for (const std::string& key : deletedWhileUnreadable_)
        stored.erase(key);
    for (auto& entry : values_.entries())
        stored.set(entry.first, entry.second);
    values_ = std::move(stored);
    return true;
}

// The load result is ignored on purpose: while the file is unreadable, only keys set since are
// found and the others get the caller's default. The pointer leads into values_, so it must be
// used before mutex_ is released.
const Value* UserDefault::findLocked(const std::string& key) {
    loadLocked();
    return values_.find(key);
}

void UserDefault::setLocked(const std::string& key, Value value) {
    // Loading comes before the change because a successful read replaces values_. A set also
    // cancels an earlier deletion of the same key, which would otherwise stay on record.
    if (!loadLocked()) deletedWhileUnreadable_.erase(key);
    values_.set(key, std::move(value));
    dirty_ = true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    // Arrays, dictionaries and data answer the default; other stored types are converted to text.
    return v && !v->isArray() && !v->isDict() && !v->isData() ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(floatAsDouble(value)));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    setLocked(key, Value(value));
}

// While the file is unreadable, a key that exists only there answers false.
bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The key may still be in the unread file, so the deletion is remembered and applied when a
    // read succeeds. The erase below drops any value set meanwhile.
    if (!loadLocked()) deletedWhileUnreadable_.insert(key);
    values_.erase(key);
    dirty_ = true;
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    return flushLocked();
}

bool UserDefault::flushLocked() {
    const std::string path = pathLocked();
    // Passing true skips the one-second pause between retries, so each flush really tries the
    // file.
    if (!loadLocked(true)) {  // never write over a file that was not read first
        PLATFORM_LOG_ERROR("UserDefault::flush: %s could not be read; the settings stay in memory",
                           path.c_str());
        return false;
    }
    // The bytes are a snapshot taken under the lock; settings changed afterwards do not alter a
    // queued write.
    std::vector<uint8_t> bytes;
    if (!PlistWriter::writeToBytes(Value(values_), PlistWriter::Format::Xml, bytes)) {
        PLATFORM_LOG_ERROR("UserDefault::flush: settings not saved to %s", path.c_str());
        return false;
    }
    // Cleared when the write is queued, not when it is done. The early returns above leave dirty_
    // raised, so the next flushAndWait() tries again.
    dirty_ = false;
    writer_.write(path, std::move(bytes));
    return true;
}

bool UserDefault::flushAndWait() {
    bool queued = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An unreadable file is tried again even with no changes, so the result reports that
        // state.
        if (dirty_ || load_ == Load::Unreadable) queued = flushLocked();
    }
    // Waits even if nothing was queued just now, since an earlier flush() may still be writing.
    // The lock is already released, so other threads can use the settings meanwhile.
    bool written = writer_.waitForAll();
    return queued && written;
}

}  // namespace platform

#include "platform/data/UserDefault.h"

#include <sys/stat.h>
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
    for (int n = 1; exists(candidate) && n < 1000; ++n)
        candidate = UserDefault::corruptPathFor(path) + "." + std::to_string(n);
    return candidate;
}

// A float stored as the shortest decimal that reads back as the same float, so
// the file says 0.3 rather than 0.30000001192092896.
double floatAsDouble(float value) {
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
    }
    return static_cast<double>(value);
}

// Leftovers of a flush that never reached its rename: the settings file itself
// was never touched, so they only take space.
void removeStaleTemporaries(const std::string& path) {
    std::string folder = folderOf(path);
    std::string prefix = baseOf(FileUtils::tempPrefixFor(path));
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    for (const std::string& name : FileUtils::getInstance()->listDirectory(folder))
        if (name.compare(0, prefix.size(), prefix) == 0) ::unlink((folder + "/" + name).c_str());
}

std::unique_ptr<UserDefault>& slot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static std::mutex creation;
    std::lock_guard<std::mutex> lock(creation);
    auto& instance = slot();
    if (!instance) instance.reset(new UserDefault());
    return instance.get();
}

void UserDefault::resetForTests() {
    UserDefault* ud = getInstance();
    std::lock_guard<std::mutex> lock(ud->mutex_);
    ud->filePath_.clear();
    ud->loaded_ = false;
    ud->values_.clear();
}

void UserDefault::setFilePathForTests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    filePath_ = path;
    loaded_ = false;
    values_.clear();
}

std::string UserDefault::getFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pathLocked();
}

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

void UserDefault::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    const std::string path = pathLocked();
    removeStaleTemporaries(path);
    if (!exists(path)) return;  // the first run: nothing stored yet

    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) return;  // logged by the reader
    std::string reason;
    if (PlistReader::readDictionaryFromBytes(bytes.data(), bytes.size(), values_, &reason)) return;

    values_.clear();
    std::string aside = freeCorruptName(path);
    if (::rename(path.c_str(), aside.c_str()) == 0)
        PLATFORM_LOG_ERROR("UserDefault: settings file %s is unreadable (%s); kept as %s, starting empty",
                           path.c_str(), reason.c_str(), aside.c_str());
    else
        PLATFORM_LOG_ERROR(
            "UserDefault: settings file %s is unreadable (%s) and could not be kept aside (%s); "
            "starting empty",
            path.c_str(), reason.c_str(), std::strerror(errno));
}

const Value* UserDefault::findLocked(const std::string& key) {
    loadLocked();
    return values_.find(key);
}

void UserDefault::setLocked(const std::string& key, Value value) {
    loadLocked();
    values_.set(key, std::move(value));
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

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_.erase(key);
}

bool UserDefault::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();  // never write over a file that was not read first
    const std::string path = pathLocked();
    if (!PlistWriter::writeToFile(Value(values_), path, PlistWriter::Format::Xml)) {
        PLATFORM_LOG_ERROR("UserDefault::flush: settings not saved to %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace platform

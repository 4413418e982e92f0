// The stored settings: a key/value store kept in "UserDefault.plist" in the
// writable folder. Setters change memory; flush() hands the whole store to a
// writer thread that replaces the file atomically (temporary file, fsync,
// rename), so the caller never waits for the disk and a crash at any moment
// leaves a whole file: the previous one or the new one. flushAndWait() is for
// going to the background and quitting. A corrupt file is reported once, kept
// aside as "<name>.corrupt" and the store starts empty; a file that exists but
// cannot be read is never written over. Thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <set>
#include <string>

#include "platform/base/Value.h"
#include "platform/data/AsyncFileWriter.h"

namespace platform {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets everything in memory and goes back to the default file.
    static void resetForTests();
    // Uses `path` as the settings file from now on (read at the next access).
    void setFilePathForTests(const std::string& path);
    std::string getFilePath() const;

    // Missing keys answer the default. Stored values of another type are read as
    // text would be ("1" reads as true and 1; true reads as 1).
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Queues every setting for writing to the file and returns at once. False (with
    // a log line) when nothing was queued: the values cannot be written, or the
    // file exists but could not be read (it is read again first at every flush, and
    // what was set meanwhile is kept and added to what the file holds).
    bool flush();
    // Flushes what changed since the last flush and waits until the file holds it;
    // false when a write since the last wait failed (the file then still holds what
    // the last successful write put there). Call when the app goes to the
    // background or quits.
    bool flushAndWait();

    // The name a corrupt settings file is moved to (tests).
    static std::string corruptPathFor(const std::string& path) { return path + ".corrupt"; }

    ~UserDefault();

private:
    enum class Load { NotRead, Read, Unreadable };

    UserDefault() = default;
    // True once the file was read (or found missing, or found corrupt and moved
    // aside). While it cannot be read, a retry comes at most once a second unless
    // `now` asks for one.
    bool loadLocked(bool now = false);
    bool readFileLocked(const std::string& path);
    bool flushLocked();
    const Value* findLocked(const std::string& key);
    void setLocked(const std::string& key, Value value);
    std::string pathLocked() const;

    mutable std::mutex mutex_;
    std::string filePath_;  // "" = the writable folder's "UserDefault.plist"
    Load load_ = Load::NotRead;
    std::chrono::steady_clock::time_point lastTry_{};
    ValueDict values_;           // while Unreadable: only what was set since
    std::set<std::string> deletedWhileUnreadable_;
    bool dirty_ = false;         // changed since the last flush
    AsyncFileWriter writer_;
};

}  // namespace platform

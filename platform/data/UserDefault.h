// The stored settings: a key/value store kept in "UserDefault.plist" in the
// writable folder. Setters change memory; flush() writes the whole store
// atomically, so a crash during a flush leaves the previous file as it was.
// A corrupt file is reported once, kept aside as "<name>.corrupt" and the store
// starts empty. Thread-safe.
#pragma once

#include <mutex>
#include <string>

#include "platform/base/Value.h"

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

    // Writes every setting to the file; false (with a log line) when it could not,
    // in which case the file still holds what the last successful flush wrote.
    bool flush();

    // The name a corrupt settings file is moved to (tests).
    static std::string corruptPathFor(const std::string& path) { return path + ".corrupt"; }

private:
    UserDefault() = default;
    void loadLocked();
    const Value* findLocked(const std::string& key);
    void setLocked(const std::string& key, Value value);
    std::string pathLocked() const;

    mutable std::mutex mutex_;
    std::string filePath_;  // "" = the writable folder's "UserDefault.plist"
    bool loaded_ = false;
    ValueDict values_;
};

}  // namespace platform

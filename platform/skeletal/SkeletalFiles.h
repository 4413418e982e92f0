// File access for the skeletal runtime's readers: whole-file reads and folder
// names. Kept in one place so the readers share the same lookup and limits.
#pragma once

#include <string>

namespace platform {

// Reads the whole file, found through the engine's search paths; false with a
// log line when it is missing or unreadable.
bool readSkeletalFile(const std::string& path, std::string* contents, const char* who);

// The folder part of a path ("a/b/c.atlas" → "a/b"), empty when there is none.
std::string folderOf(const std::string& path);

}  // namespace platform

// Reads a layout file's root dictionary through the platform's plist reader
// (XML or binary), with one log line naming the file when it cannot.
#pragma once

namespace platform {
class ValueDict;
}

namespace qzlayout {

bool readLayoutFile(const char* function, const char* fileName, platform::ValueDict& out);

}  // namespace qzlayout

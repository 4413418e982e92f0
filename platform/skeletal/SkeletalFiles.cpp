#include "platform/skeletal/SkeletalFiles.h"

#include <cstdint>
#include <vector>

#include "platform/data/FileUtils.h"

namespace platform {

bool readSkeletalFile(const std::string& path, std::string* contents, const char* who) {
    (void)who;  // the file layer logs the failure itself, naming the file
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) return false;
    contents->assign(bytes.begin(), bytes.end());
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace platform

// Files and folders. The app's private storage is read here; any other folder
// (an album, shared storage) is listed by the host, which may see what we cannot.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/data/FileUtils.h"
#include "toolkit/QZUtilsSafeNames.h"
#include "toolkit/QZUtils.h"

namespace {

std::string& privateFolderPrefix() {
    static std::string prefix = "/data/data/";
    return prefix;
}

bool nameHasSuffix(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The host's answer: names, each followed by "|"; text after the last "|" is ignored.
// A name that is not one file name (empty, "..", holding a '/') would lead out of
// the folder: it is left out with a log line.
void appendHostListing(const std::string& folder, const std::string& answer, std::vector<std::string>& out) {
    size_t start = 0;
    for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', start)) {
        std::string name = answer.substr(start, bar - start);
        if (qzIsOnePathComponent(name))
            out.push_back(folder + "/" + name);
        else
            qzLog("getFolderFiles", ("the host named no file name: '" + name + "'").c_str());
        start = bar + 1;
    }
}

// False when the folder cannot be read; out is then untouched.
bool appendFolderListing(const std::string& folder, const std::string& suffix,
                         std::vector<std::string>& out) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return false;
    std::vector<std::string> found;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::string path = folder + "/" + name;
        std::error_code kindError;
        if (fs::is_directory(path, kindError)) continue;
        if (nameHasSuffix(name, suffix)) found.push_back(path);
    }
    out.insert(out.end(), found.begin(), found.end());
    return true;
}

}  // namespace

bool QZUtils::fileExists(const char* path) {
    return path && *path && platform::FileUtils::getInstance()->isFileExist(path);
}

std::string QZUtils::getWritableFolderPath(const char* sub) {
    platform::FileUtils* files = platform::FileUtils::getInstance();
    std::string path = files->getWritablePath();
    if (!sub) return path;
    path += sub;
    if (!files->isDirectoryExist(path) && !files->createDirectories(path, 0755))
        qzLog("getWritableFolderPath", "cannot create the folder");
    return path;
}

std::string QZUtils::getCachesFolderPath(const char* sub) {
    return getWritableFolderPath(sub);
}

std::string QZUtils::getTemporaryFolderPath() {
    return callaction_retstr(40, "");
}

bool QZUtils::deleteFile(const char* path) {
    if (!path || !*path) return false;
    return platform::FileUtils::getInstance()->removeFile(path);
}

bool QZUtils::copyFile(const char* from, const char* to) {
    if (!from || !to) return false;
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        qzLog("copyFile", "cannot read the source");
        return false;
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) {
        qzLog("copyFile", "cannot write the target");
        return false;
    }
    out << in.rdbuf();
    out.flush();
    if (!out) {
        qzLog("copyFile", "writing failed");
        return false;
    }
    return true;
}

void QZUtils::getFolderFiles(const char* folder, std::vector<std::string>& out, const char* suffix,
                             int sortMode) {
    if (!folder) {
        qzLog("getFolderFiles", "no folder");
        return;
    }
    std::string dir(folder), ending(suffix ? suffix : "");
    const std::string& prefix = privateFolderPrefix();
    if (dir.compare(0, prefix.size(), prefix) != 0) {
        appendHostListing(dir, callaction_retstr(28, (dir + "|" + ending).c_str()), out);
    } else if (!appendFolderListing(dir, ending, out)) {
        return;  // unreadable: out stays as it was, unsorted
    }
    if (sortMode == 1)
        std::sort(out.begin(), out.end());
    else if (sortMode == 2)
        std::reverse(out.begin(), out.end());
}

void QZUtils::setPrivateFolderPrefix(const char* prefix) {
    privateFolderPrefix() = prefix ? prefix : "";
}

const std::string& QZUtils::getPrivateFolderPrefix() {
    return privateFolderPrefix();
}

/*
 * Names are resolved against search paths and a resource root, then read whole, while writes go to
 * a sibling temporary file that is synced and renamed over the target. Settings and test hooks
 * belong to the singleton and are guarded by one mutex. Methods copy what they need under it and
 * do disk work after releasing it, so slow I/O does not hold up other callers and hooks may call
 * back in.
 */
#include "platform/data/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/Log.h"

namespace platform {

namespace {

enum Kind { kAny = 0, kFile = 1, kDirectory = 2 };

bool makeFolders(const std::string& path, unsigned mode);  // mkdir -p

bool statKind(const std::string& path, int wanted) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    if (wanted == kFile) return S_ISREG(st.st_mode);
    if (wanted == kDirectory) return S_ISDIR(st.st_mode);
    return true;
}

// An empty string stays empty instead of turning into "/", which would make the working folder or
// the resource root into the file system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Home of the current user without trusting a fixed-size buffer.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"))
        if (*home) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system sets no limit, so a size is picked here.
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd pw;
    struct passwd* found = nullptr;
    // getpwuid_r returns 0 with found left null when the user has no entry, so both need checking.
    // The strings in pw point into buffer, which is why the result leaves as a std::string copy.
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

std::string defaultWritableFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"))
        if (*xdg == '/') base = xdg;
    if (base.empty()) {
        std::string home = homeFolder();
        if (!home.empty()) base = home + "/.local/share";
    }
    // With no home at all, the user id in the name keeps users apart in the shared folder.
    if (base.empty()) base = "/tmp/velmora-" + std::to_string(::getuid());
    return withSlash(base) + "velmora/";
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped: of 10
        // bytes with 4 taken, 6 remain. A size of 0 skips the loop and succeeds.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable: the folder's entry is synced too.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already happened, so the caller still reports success.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils::FileUtils() = default;

namespace {
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

void FileUtils::resetForTests() {
    // The object is emptied rather than replaced, so pointers handed out by getInstance stay
    // valid. getInstance has released its own lock before mutex_ is taken.
    FileUtils* fu = getInstance();
    std::lock_guard<std::mutex> lock(fu->mutex_);
    fu->searchPaths_.clear();
    fu->resourceRoot_.clear();
    fu->writablePath_.clear();
    fu->beforeRename_ = nullptr;
    fu->openHook_ = nullptr;
}

// ---- search paths

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // The slash is added before the comparison, so "hd" and "hd/" count as one entry. A path
    // already present keeps its place, even when front is asked for.
    std::string entry = withSlash(path);
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), entry) != searchPaths_.end()) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), entry);
    else
        searchPaths_.push_back(entry);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> entries;
    for (const auto& p : paths) {
        std::string entry = withSlash(p);
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = std::move(entries);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::setResourceRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = withSlash(root);
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

std::string FileUtils::resolve(const std::string& name, int wantedKind) const {
    if (name.empty()) return "";
    // An absolute name is returned unchecked, so callers that need it to exist must test it
    // themselves, as isFileExist does.
    if (isAbsolutePath(name)) return name;
    std::vector<std::string> paths;
    std::string root;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paths = searchPaths_;
        root = resourceRoot_;
    }
    // An empty entry makes the loop try the root itself, so root "res/" and name "a.png" give
    // "res/a.png"; with search path "hd/" it would be "res/hd/a.png".
    if (paths.empty()) paths.push_back("");
    for (const auto& searchPath : paths) {
        std::string candidate = isAbsolutePath(searchPath) ? searchPath + name : root + searchPath + name;
        if (statKind(candidate, wantedKind)) return candidate;
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return resolve(name, kAny);
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string path = resolve(name, kFile);
    return !path.empty() && statKind(path, kFile);
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    std::string path = resolve(name, kDirectory);
    return !path.empty() && statKind(path, kDirectory);
}

// ---- reading

bool FileUtils::getFileData(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    std::string path = resolve(name, kFile);
    if (path.empty()) {
        PLATFORM_LOG_ERROR("FileUtils::getFileData: file not found: %s", name.c_str());
        return false;
    }
    OpenHook hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = openHook_;
    }
    int injected = hook ? hook(path) : 0;
    // errno is set by hand so the shared failure branch below logs the injected error.
    if (injected != 0) errno = injected;
    int fd = injected != 0 ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        PLATFORM_LOG_ERROR("FileUtils::getFileData: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st;
    // Opening a folder for reading succeeds, and an absolute name has not been checked by resolve,
    // so the kind is tested on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        PLATFORM_LOG_ERROR("FileUtils::getFileData: not a regular file: %s", path.c_str());
        ::close(fd);
        return false;
    }
    // The size is only a hint: read until the end, however long the file turned out.
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            PLATFORM_LOG_ERROR("FileUtils::getFileData: read error in %s: %s", path.c_str(),
                               std::strerror(errno));
            ::close(fd);
            // Part of the file may already be in out; callers must see nothing of it.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> bytes;
    if (!getFileData(name, bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

// ---- writing

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& text) {
    return writeFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty() || path.back() == '/') {
        PLATFORM_LOG_ERROR("FileUtils::writeFileAtomically: not a file path: '%s'", path.c_str());
        return false;
    }
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkstemp replaces the six X's in place, so it needs a writable, null-terminated buffer.
    std::string pattern = tempPrefixFor(path) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        PLATFORM_LOG_ERROR("FileUtils::writeFileAtomically: cannot create a file in %s: %s",
                           folderOf(path).c_str(), std::strerror(errno));
        return false;
    }
    std::string tempPath(name.data());
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    // A replaced file keeps its permissions; a new one gets the usual 0644.
    struct stat old;
    // mkstemp creates the file with mode 0600, so the mode is set explicitly; the mask drops the
    // file-type bits that st_mode also carries.
    mode_t mode = (::stat(path.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    auto fail = [&](const char* what) {
        // close and unlink may overwrite errno, so it is saved for the log line first.
        int err = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        PLATFORM_LOG_ERROR("FileUtils::writeFileAtomically: %s %s: %s", what, path.c_str(),
                           std::strerror(err));
        return false;
    };
    if (!writeAll(fd, bytes.data(), bytes.size())) return fail("cannot write");
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail("cannot sync");
    // A failed close is handled apart from fail, which would close the descriptor a second time
    // and might hit one another thread has just opened.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tempPath.c_str());
        PLATFORM_LOG_ERROR("FileUtils::writeFileAtomically: cannot close %s: %s", path.c_str(),
                           std::strerror(err));
        return false;
    }

    BeforeRenameHook hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = beforeRename_;
    }
    if (hook && !hook(tempPath)) {
        PLATFORM_LOG_ERROR("FileUtils::writeFileAtomically: stopped before renaming %s", path.c_str());
        return false;  // as a crash would: the temporary file stays, the old file is untouched
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tempPath.c_str());
        PLATFORM_LOG_ERROR("FileUtils::writeFileAtomically: cannot rename onto %s: %s", path.c_str(),
                           std::strerror(err));
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

void FileUtils::setBeforeRenameHookForTests(BeforeRenameHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeRename_ = std::move(hook);
}

void FileUtils::setOpenHookForTests(OpenHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    openHook_ = std::move(hook);
}

// ---- folders

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_;
    }
    // The default is worked out on each call and not stored, so a changed environment takes
    // effect. The folder is also created again if it has vanished.
    if (path.empty()) path = defaultWritableFolder();
    if (!statKind(path, kDirectory)) makeFolders(path, 0755);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = withSlash(path);
}

namespace {
bool makeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    std::string partial;
    size_t start = 0;
    // Each round makes one more level: "/a/b" skips the empty part before the first slash, then
    // makes "/a" and "/a/b". A trailing slash only repeats the last folder, which EEXIST lets
    // pass.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        start = slash + 1;
        if (partial.empty()) continue;  // the root
        if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            PLATFORM_LOG_ERROR("FileUtils::createDirectories: cannot create %s: %s", partial.c_str(),
                               std::strerror(errno));
            return false;
        }
    }
    // EEXIST is also what mkdir reports when a plain file has that name, so the end result is
    // checked.
    if (!statKind(path, kDirectory)) {
        PLATFORM_LOG_ERROR("FileUtils::createDirectories: not a folder: %s", path.c_str());
        return false;
    }
    return true;
}
}  // namespace

bool FileUtils::createDirectories(const std::string& path, unsigned mode) {
    return makeFolders(path, mode);
}

bool FileUtils::removeFile(const std::string& path) {
    struct stat st;
    // lstat looks at a link itself, so a link to a folder is unlinked as a link and not refused as
    // a folder.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        PLATFORM_LOG_ERROR("FileUtils::removeFile: no such file: %s", path.c_str());
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        PLATFORM_LOG_ERROR("FileUtils::removeFile: is a folder: %s", path.c_str());
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        PLATFORM_LOG_ERROR("FileUtils::removeFile: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::vector<std::string> FileUtils::listDirectory(const std::string& path) const {
    std::vector<std::string> names;
    DIR* dir = path.empty() ? nullptr : ::opendir(path.c_str());
    if (!dir) {
        PLATFORM_LOG_ERROR("FileUtils::listDirectory: cannot read %s: %s", path.c_str(),
                           std::strerror(errno));
        return names;
    }
    while (struct dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // readdir gives names in no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform

// File lookup and file access for the engine: resource search paths under a
// resource root, full-path resolution, whole-file reads, the per-user writable
// folder and atomic writes (temporary file, fsync, rename) so a crash mid-write
// never leaves a half-written file. Paths are plain paths: nothing here goes
// through a shell. Safe to call from worker threads (async texture loading).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Back to a fresh state: no search paths but the root itself, the default
    // resource root and writable folder, no test hooks.
    static void resetForTests();

    // Relative search paths are taken under the resource root; absolute ones as
    // they are. Every search path is kept with a trailing "/". An empty list means
    // the resource root itself.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void setResourceRoot(const std::string& root);  // "" = the working folder
    std::string getResourceRoot() const;

    // Absolute names as they are; else the first search path where the name
    // exists; else "" (no error: callers probe for optional files).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;       // a regular file, found through the search paths
    bool isDirectoryExist(const std::string& name) const;  // likewise for a folder
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // The whole file found through the search paths. False with a log line when
    // it is missing or unreadable; `out` is then empty.
    bool getFileData(const std::string& name, std::vector<uint8_t>& out) const;
    std::string getStringFromFile(const std::string& name) const;  // "" on failure

    // Writes `bytes` to `path` (taken as it is) through a temporary file in the same
    // folder, fsync and rename. On failure: false, a log line, the old file intact
    // and no temporary file left behind.
    bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
    bool writeFileAtomically(const std::string& path, const std::string& text);

    // The per-user folder for saved data, created on first use; ends with "/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);  // tests and hosts; "" = the default

    bool createDirectories(const std::string& path, unsigned mode = 0755);  // like mkdir -p
    bool removeFile(const std::string& path);                               // regular files only
    // Names in a folder (no "." or ".."), sorted; empty with a log line when it cannot be read.
    std::vector<std::string> listDirectory(const std::string& path) const;

    // Test hook run by writeFileAtomically after the temporary file is written and
    // synced, just before the rename. Answering false stops there as a crash would:
    // the temporary file stays, the rename never happens, the write reports false.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
    void setBeforeRenameHookForTests(BeforeRenameHook hook);
    // Test hook run by getFileData before it opens a file: answering an errno makes
    // the open fail with it (a full descriptor table, an I/O error); 0 opens as usual.
    using OpenHook = std::function<int(const std::string& path)>;
    void setOpenHookForTests(OpenHook hook);

    // The temporary-file prefix writeFileAtomically uses for `path`: "<path>.tmp-".
    static std::string tempPrefixFor(const std::string& path) { return path + ".tmp-"; }

private:
    FileUtils();
    std::string resolve(const std::string& name, int wantedKind) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    std::string writablePath_;
    BeforeRenameHook beforeRename_;
    OpenHook openHook_;
};

}  // namespace platform

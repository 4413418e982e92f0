// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::testing {

// Owns one folder on disk for as long as the object lives, so copying is off: the first copy
// destroyed would remove the folder while the other still used it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-data-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer that ends in a
        // zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) path_ = name.data();
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken rights away from the folder; the owner gets them back first, or
        // its entries could not be removed. Errors go into the code instead of being thrown out of
        // a destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file (making its folders), returns its full path.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string full = *this / name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The stream is a temporary, flushed and closed at the end of this statement, so the bytes
        // can be read as soon as the path is returned.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    static std::string read(const std::string& full) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names in the folder that start with `prefix`.
    std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            std::string name = e.path().filename().string();
            if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
        }
        return found;
    }

private:
    std::string path_;
};

}  // namespace platform::testing

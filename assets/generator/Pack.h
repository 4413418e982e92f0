// The list of files the generator makes, and the runner that writes them.
// Each resource family adds its files with a maker that fills a byte buffer; the
// runner makes them on a few threads, writes each one atomically, removes files a
// former run made that are no longer part of the pack, and writes the manifest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assets {

using Bytes = std::vector<std::uint8_t>;
using Maker = std::function<bool(Bytes& out)>;

class Pack {
public:
    // path is relative to the pack's root, with "/" separators.
    void add(std::string path, Maker maker);

    // Makes every file under root; false when any maker or write failed.
    bool run(const std::string& root, unsigned threads) const;

    std::vector<std::string> paths() const;  // sorted

private:
    struct Entry {
        std::string path;
        Maker maker;
    };
    std::vector<Entry> entries_;
};

// Writes bytes to path through a temporary file and a rename; creates parent folders.
bool writeFileAtomically(const std::string& path, const Bytes& bytes);

}  // namespace assets

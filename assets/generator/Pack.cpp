/*
 * Collects pairs of path and maker, then produces all the files in one run. The run first refuses
 * duplicate paths, then lets worker threads claim entries until none are left. Only when each file
 * has been made does it compare the old manifest with the new list, delete what dropped out, and
 * replace the manifest last.
 */
#include "assets/generator/Pack.h"

#include "assets/generator/Manifest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace assets {

namespace {

const char* const kManifestName = "manifest.txt";

std::vector<std::string> readManifest(const fs::path& file) {
    // A missing manifest, as on a first run, reads as empty text and gives no paths, so nothing is
    // cleaned up.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return parseManifest(text.str());
}

}  // namespace

void Pack::add(std::string path, Maker maker) {
    entries_.push_back({std::move(path), std::move(maker)});
}

std::vector<std::string> Pack::paths() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e.path);
    std::sort(out.begin(), out.end());
    return out;
}

bool writeFileAtomically(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "velmora_assets: cannot create folder for %s: %s\n", path.c_str(),
                     ec.message().c_str());
        return false;
    }
    // The temporary file sits beside its target, so the rename stays within one folder and needn't
    // cross file systems.
    const std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "velmora_assets: cannot write %s\n", temp.c_str());
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::fprintf(stderr, "velmora_assets: cannot rename %s: %s\n", temp.c_str(), ec.message().c_str());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool Pack::run(const std::string& root, unsigned threads) const {
    const std::vector<std::string> sorted = paths();
    // Sorting has put equal paths next to each other, so comparing neighbours finds them. Two
    // workers on one path would also share its ".tmp" file.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i] == sorted[i - 1]) {
            std::fprintf(stderr, "velmora_assets: %s is made twice\n", sorted[i].c_str());
            return false;
        }
    }

    // Shared by the workers: each fetch of next hands out a different index, so no entry is made
    // twice. A failure clears ok but doesn't stop the others, so one run reports all failing
    // files.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logMutex;
    auto worker = [&] {
        for (std::size_t i = next++; i < entries_.size(); i = next++) {
            const Entry& e = entries_[i];
            Bytes bytes;
            // An empty buffer counts as a failure even when the maker returns true. Makers run at
            // the same time on different threads, so they must not change shared state without a
            // lock.
            bool made = e.maker(bytes) && !bytes.empty();
            if (made) made = writeFileAtomically(root + "/" + e.path, bytes);
            if (!made) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "velmora_assets: failed to make %s\n", e.path.c_str());
                ok = false;
            }
        }
    };
    threads = std::max(1u, threads);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads means 3 in the pool, and 0 was
    // raised to 1, which means none. The workers hold references to locals here, so they must be
    // joined before returning.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& t : pool)
        t.join();
    // Leaving here keeps the old manifest and the files it lists, so a later successful run can
    // still clean up from it.
    if (!ok) return false;

    // Files of a former run that this pack no longer makes would otherwise linger.
    const fs::path manifest = fs::path(root) / kManifestName;
    const std::set<std::string> current(sorted.begin(), sorted.end());
    // The old manifest must be read before the write below replaces it.
    for (const std::string& old : readManifest(manifest)) {
        if (current.count(old)) continue;
        std::error_code ec;
        fs::remove(fs::path(root) / old, ec);
    }

    std::string text;
    for (const auto& p : sorted)
        text += p + "\n";
    return writeFileAtomically(manifest.string(), Bytes(text.begin(), text.end()));
}

}  // namespace assets

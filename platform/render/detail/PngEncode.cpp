// The PNG writer: rows filtered here, deflated by zlib in bands of rows that are
// compressed side by side on worker threads, and laid out as a standard PNG stream
// (signature, IHDR, IDAT, IEND). The bands are fixed in size, so the same picture
// gives the same bytes on every machine, whatever its number of cores.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "platform/render/detail/ImageCodecs.h"

namespace platform {
namespace detail {
namespace {

constexpr int kBandRows = 128;
constexpr size_t kMaxIdatBytes = 1u << 20;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), out.data() + start, static_cast<uInt>(size + 4))));
}

// One band of rows: filtered (each row by its upper neighbour, the "up" filter,
// which suits drawn pictures and costs one subtraction a byte), then deflated as
// raw data ending on a byte boundary, so bands can simply follow one another.
struct Band {
    int firstRow = 0;
    int rows = 0;
    bool last = false;
    uLong adler = 1;
    uLong rawSize = 0;
    std::vector<uint8_t> deflated;
    bool ok = false;
};

void encodeBand(Band& band, const uint8_t* rgba, int width, bool withAlpha, int level) {
    const size_t channels = withAlpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> raw;
    std::vector<uint8_t> row(rowBytes), above(rowBytes);
    try {
        raw.resize(static_cast<size_t>(band.rows) * (rowBytes + 1));
    } catch (const std::bad_alloc&) {
        return;
    }
    auto pixelsOf = [&](int y, std::vector<uint8_t>& into) {
        const uint8_t* src = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        if (withAlpha) {
            std::memcpy(into.data(), src, rowBytes);
            return;
        }
        for (int x = 0; x < width; ++x) std::memcpy(&into[static_cast<size_t>(x) * 3], src + x * 4, 3);
    };
    if (band.firstRow > 0)
        pixelsOf(band.firstRow - 1, above);
    else
        std::fill(above.begin(), above.end(), 0);
    uint8_t* out = raw.data();
    for (int r = 0; r < band.rows; ++r) {
        pixelsOf(band.firstRow + r, row);
        *out++ = 2;  // up
        for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
        out += rowBytes;
        row.swap(above);
    }
    band.rawSize = static_cast<uLong>(raw.size());
    band.adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));

    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    try {
        band.deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    } catch (const std::bad_alloc&) {
        deflateEnd(&z);
        return;
    }
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = band.deflated.data();
    z.avail_out = static_cast<uInt>(band.deflated.size());
    const int result = deflate(&z, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = band.last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0);
    band.deflated.resize(z.total_out);
    deflateEnd(&z);
}

}  // namespace

bool encodePNG(const uint8_t* rgba, int width, int height, int level, bool withAlpha,
               std::vector<uint8_t>& out, std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "empty image";
        return false;
    }
    // Rows of more than 2³¹ bytes cannot be handed to zlib in one piece.
    if (static_cast<uint64_t>(width) * 4 + 1 > (1u << 30) / kBandRows) {
        error = "image too wide";
        return false;
    }
    // Screenshots and photos are saved while the player waits: the fast end of
    // deflate, unless a caller asks for more.
    if (level < 0 || level > 9) level = 1;

    std::vector<Band> bands((static_cast<size_t>(height) + kBandRows - 1) / kBandRows);
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i].firstRow = static_cast<int>(i) * kBandRows;
        bands[i].rows = std::min(kBandRows, height - bands[i].firstRow);
        bands[i].last = i + 1 == bands.size();
    }
    // Bands are handed out one at a time to this thread and up to seven helpers.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < bands.size(); i = next++) encodeBand(bands[i], rgba, width, withAlpha, level);
    };
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    try {
        for (size_t w = 1; w < std::min<size_t>(cores, bands.size()); ++w) helpers.emplace_back(work);
    } catch (...) {
        // No more threads to be had: fewer hands do the same work.
    }
    work();
    for (std::thread& t : helpers) t.join();

    // The zlib stream: header, the bands one after another, the checksum of all rows.
    std::vector<uint8_t> stream{0x78, 0x01};
    uLong adler = 1;
    for (const Band& band : bands) {
        if (!band.ok) {
            error = "deflate failed";
            return false;
        }
        stream.insert(stream.end(), band.deflated.begin(), band.deflated.end());
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawSize));
    }
    put32(stream, static_cast<uint32_t>(adler));

    out.clear();
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    const uint8_t rest[5] = {8, static_cast<uint8_t>(withAlpha ? 6 : 2), 0, 0, 0};  // 8-bit RGB(A), no interlace
    header.insert(header.end(), rest, rest + 5);
    putChunk(out, "IHDR", header.data(), header.size());
    for (size_t at = 0; at < stream.size(); at += kMaxIdatBytes)
        putChunk(out, "IDAT", stream.data() + at, std::min(kMaxIdatBytes, stream.size() - at));
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace detail
}  // namespace platform

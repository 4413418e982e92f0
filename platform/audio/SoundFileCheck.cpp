/*
 * Walks the chunks of a WAV or the frames of an MP3 by the lengths their headers state, decoding
 * no audio, to learn whether the bytes end too early. soundFileLooksWhole picks the walker from
 * the first bytes and passes other formats unexamined. A walker moves an offset from header to
 * header and writes `why` only when it returns false, so on success the caller's text stays as it
 * was.
 */
#include "platform/audio/SoundFileCheck.h"

#include <cstring>

namespace platform {

namespace {

uint32_t little32(const uint8_t* p) {
    // The top byte is widened before its shift, as a value of 128 or more shifted by 24 would not
    // fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool startsWith(const std::vector<uint8_t>& bytes, size_t at, const char* text) {
    size_t n = std::strlen(text);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, text, n) == 0;
}

bool wavWhole(const std::vector<uint8_t>& bytes, std::string& why) {
    // The first chunk follows the 12 bytes of RIFF, size and WAVE. Fewer than 8 bytes left over
    // hold no chunk header and are let pass.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint64_t size = little32(bytes.data() + at + 4);
        // 64 bits keep a size near 4 GiB from wrapping round where size_t has 32.
        uint64_t end = at + 8 + size;
        if (end > bytes.size()) {
            why = "cut short: a chunk wants " + std::to_string(end - bytes.size()) + " more bytes";
            return false;
        }
        // A 5-byte chunk at 12 ends at 25 and the next starts at 26. A missing final pad byte
        // still passes, as the loop just ends.
        at = static_cast<size_t>(end + (size & 1));  // chunks are padded to an even size
    }
    return true;
}

// The length of the MPEG audio frame whose header is at `p`, 0 when it is no
// header, -1 for a free-format frame (its length is not in the header).
long mpegFrameLength(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    if (bitrateIndex == 0) return -1;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    const bool mpeg1 = version == 3;
    const int layerRow = 3 - layer;  // 0: I, 1: II, 2: III
    const long bitrate = kBitrates[mpeg1 ? 0 : 1][layerRow][bitrateIndex] * 1000L;
    const long rate = kRates[mpeg1 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
    if (layerRow == 0) return (12 * bitrate / rate + padding) * 4;
    if (layerRow == 2 && !mpeg1) return 72 * bitrate / rate + padding;
    return 144 * bitrate / rate + padding;
}

bool mp3Whole(const std::vector<uint8_t>& bytes, std::string& why) {
    size_t at = 0;
    if (startsWith(bytes, 0, "ID3")) {
        if (bytes.size() < 10) {
            why = "cut short inside its ID3 tag";
            return false;
        }
        // The size bytes carry 7 bits each: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so audio starts at
        // 267, or at 277 when the flag announces a 10-byte footer.
        size_t tag = ((bytes[6] & 0x7F) << 21) | ((bytes[7] & 0x7F) << 14) | ((bytes[8] & 0x7F) << 7) |
                     (bytes[9] & 0x7F);
        at = 10 + tag + ((bytes[5] & 0x10) ? 10 : 0);
        if (at > bytes.size()) {
            why = "cut short inside its ID3 tag";
            return false;
        }
    }
    size_t frames = 0;
    while (at + 4 <= bytes.size()) {
        if (startsWith(bytes, at, "TAG") && bytes.size() - at == 128) break;  // ID3v1 at the end
        if (startsWith(bytes, at, "APETAGEX") || startsWith(bytes, at, "LYRICSBEGIN")) break;
        long length = mpegFrameLength(bytes.data() + at);
        if (length < 0) return true;  // free format: nothing to measure by
        if (length == 0) {
            why = frames ? "damaged after " + std::to_string(frames) + " audio frames (byte " +
                               std::to_string(at) + ")"
                         : "no MPEG audio frames";
            return false;
        }
        if (at + static_cast<size_t>(length) > bytes.size()) {
            why = "cut short in audio frame " + std::to_string(frames + 1);
            return false;
        }
        at += static_cast<size_t>(length);
        ++frames;
    }
    if (frames == 0) {
        why = "no MPEG audio frames";
        return false;
    }
    // A break above leaves at least 4 bytes, so this concerns only a tail of 1 to 3 bytes.
    if (at < bytes.size() && at + 4 > bytes.size() && !startsWith(bytes, at, "TAG")) {
        why = "cut short after audio frame " + std::to_string(frames);
        return false;
    }
    return true;
}

bool looksLikeMp3(const std::vector<uint8_t>& bytes) {
    return startsWith(bytes, 0, "ID3") || (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0);
}

}  // namespace

bool soundFileLooksWhole(const std::vector<uint8_t>& bytes, std::string& why) {
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) return wavWhole(bytes, why);
    if (looksLikeMp3(bytes)) return mp3Whole(bytes, why);
    return true;
}

}  // namespace platform

/*
 * Encodes a mono float signal into bytes, as MP3 through lame or as a WAV written field by field.
 * Both encoders clear the output, refuse an empty signal and clamp samples to −1..1. MP3 steps
 * have a fixed order: set-up, chunks, flush, then the info frame. A failed encodeMp3 can leave
 * partial bytes in the output, so callers must check the result.
 */
#include "assets/generator/AudioFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace assets {

namespace {

// lame_init_params fills tables shared by every encoder the first time it runs.
std::mutex& lameSetupMutex() {
    static std::mutex m;
    return m;
}

// Closes the encoder on each return path, including a failure halfway through.
struct LameHandle {
    lame_global_flags* gf = nullptr;
    ~LameHandle() {
        if (gf) lame_close(gf);
    }
};

// Lowest byte first: 0xAC44 in 2 bytes is written as 44 AC.
void putLE(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void putTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool encodeMp3(const Signal& signal, int kbps, Bytes& out) {
    out.clear();
    if (signal.empty()) return false;
    LameHandle lame;
    {
        // The lock covers set-up only; encoding uses this call's own handle, so several sounds can
        // be encoded at once.
        std::lock_guard<std::mutex> lock(lameSetupMutex());
        lame.gf = lame_init();
        if (!lame.gf) return false;
        lame_set_in_samplerate(lame.gf, kSampleRate);
        lame_set_out_samplerate(lame.gf, kSampleRate);
        lame_set_num_channels(lame.gf, 1);
        lame_set_mode(lame.gf, MONO);
        lame_set_VBR(lame.gf, vbr_off);
        lame_set_brate(lame.gf, kbps);
        lame_set_quality(lame.gf, 5);
        lame_set_write_id3tag_automatic(lame.gf, 0);
        lame_set_bWriteVbrTag(lame.gf, 1);
        if (lame_init_params(lame.gf) < 0) {
            std::fprintf(stderr, "velmora_assets: lame rejected its settings\n");
            return false;
        }
    }

    Signal clipped(signal);
    for (float& x : clipped)
        x = std::clamp(x, -1.0f, 1.0f);

    // Worst case from lame.h: 1.25 × samples + 7200.
    Bytes buffer(clipped.size() * 5 / 4 + 7200);
    // 20000 samples go in as 8192, 8192 and 3616. The buffer is sized for the whole signal, so it
    // has room for each chunk.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t at = 0; at < clipped.size(); at += kChunk) {
        const int count = static_cast<int>(std::min(kChunk, clipped.size() - at));
        const int written = lame_encode_buffer_ieee_float(lame.gf, clipped.data() + at, nullptr, count,
                                                          buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) return false;
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // The encoder holds samples back between calls; without the flush the end of the sound would
    // be lost.
    const int tail = lame_encode_flush(lame.gf, buffer.data(), static_cast<int>(buffer.size()));
    if (tail < 0) return false;
    out.insert(out.end(), buffer.begin(), buffer.begin() + tail);

    // The first frame was reserved for the info frame; fill it in now that the
    // length is known.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(lame.gf, tag, sizeof(tag));
    // Overwriting from byte 0 works because no ID3 tag was written ahead of the reserved frame.
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
    return !out.empty();
}

bool encodeWav(const Signal& signal, Bytes& out) {
    out.clear();
    if (signal.empty()) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(signal.size() * 2);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 100 samples make 200 data bytes, 236 here
    // and a 244-byte file.
    putLE(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, 1, 2);  // mono
    putLE(out, kSampleRate, 4);
    putLE(out, kSampleRate * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    putTag(out, "data");
    putLE(out, dataBytes, 4);
    for (float x : signal) {
        // Scaling by 32767 keeps both ends in 16 bits: 1.0 gives 32767, −1.0 gives −32767, which
        // is stored as 01 80.
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        putLE(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
    }
    return true;
}

}  // namespace assets

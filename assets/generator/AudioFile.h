// Turns synthesised signals into the pack's sound files: MP3 through libmp3lame
// (constant bit rate, mono, no ID3 tag, with the encoder's info frame so players
// know the exact length) and plain 16-bit PCM WAV.
#pragma once

#include "assets/generator/Pack.h"
#include "assets/generator/Synth.h"

namespace assets {

bool encodeMp3(const Signal& signal, int kbps, Bytes& out);
bool encodeWav(const Signal& signal, Bytes& out);

}  // namespace assets

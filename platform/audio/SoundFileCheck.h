// A look at a sound file's container before it is decoded: the decoders play a
// WAV or MP3 that stops early as far as it goes, without a word, so a file cut
// short (a broken download, a half-copied pack) is told apart here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// False with the reason when a RIFF/WAVE chunk or an MPEG audio frame runs past
// the end of the file, or an MP3 holds something other than frames and tags.
// Other formats are left to their decoders (true).
bool soundFileLooksWhole(const std::vector<uint8_t>& bytes, std::string& why);

}  // namespace platform

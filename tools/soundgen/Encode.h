// Writing rendered audio: MP3 through LAME (with the gapless Info/LAME header,
// so decoders drop the encoder delay and padding) and 16-bit WAV for inspection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace pf::soundgen {

// VBR quality 0 (best) .. 9. Empty result and *error set on failure.
// A loop is encoded with its own end before it and its start after it, and the
// header's delay and padding grown by those lengths: a gapless decoder drops
// them, and the seam is coded in the middle of the music rather than at a
// cold start, so looping playback has no tick.
std::vector<uint8_t> EncodeMp3(const Audio& audio, int quality, bool loop, std::string* error);

// Encoder delay and padding recorded in an MP3's LAME header; false when absent.
bool ReadGaplessInfo(const std::vector<uint8_t>& mp3, int* delay, int* padding);

std::vector<uint8_t> EncodeWav(const Audio& audio);

}  // namespace pf::soundgen

/*
 * Turns rendered stereo samples into MP3 or WAV bytes in memory. The MP3 path feeds LAME chunk by
 * chunk, flushes it, then overwrites the placeholder first frame with the finished header. A loop
 * is wrapped around itself beforehand, and the header's delay and padding are raised afterwards by
 * the same lengths, so the two steps must stay in agreement.
 */
#include "tools/soundgen/Encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace pf::soundgen {
namespace {

// Whole MPEG-1 Layer III frames of 1152 samples: two before the loop, one after. Both are added to
// 12-bit header fields, so the sums must stay at or below 4095.
constexpr size_t kPreRoll = 2304;
constexpr size_t kPostRoll = 1152;

// CRC-16 as used by the LAME header (polynomial 0x8005, reflected, initial 0).
uint16_t Crc16(const uint8_t* data, size_t n) {
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // 0xA001 is 0x8005 with its bits reversed, which suits shifting right from the lowest bit.
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

// Offset of the LAME extension inside the first frame, or npos.
size_t FindLameExtension(const uint8_t* frame, size_t n) {
  // Requiring 36 bytes from the match lets callers read the delay bytes at +21 and the checksum at
  // +34 without another bounds check.
  for (size_t i = 0; i + 36 <= n; ++i) {
    if (std::memcmp(frame + i, "LAME", 4) == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

// Only the first 2048 bytes are searched; on false, both outputs are left untouched.
bool ReadGaplessInfo(const std::vector<uint8_t>& mp3, int* delay, int* padding) {
  size_t n = std::min<size_t>(mp3.size(), 2048);
  size_t at = FindLameExtension(mp3.data(), n);
  if (at == std::string::npos) return false;
  // Three bytes hold two 12-bit numbers: 24 03 E8 in hex gives delay 0x240 = 576 and padding 0x3E8
  // = 1000.
  const uint8_t* d = mp3.data() + at + 21;
  *delay = (d[0] << 4) | (d[1] >> 4);
  *padding = ((d[1] & 0x0F) << 8) | d[2];
  return true;
}

std::vector<uint8_t> EncodeMp3(const Audio& audio, int quality, bool loop, std::string* error) {
  if (audio.frames() == 0) {
    *error = "nothing to encode";
    return {};
  }
  // Pre- and post-roll: the loop's own end and start, wrapped around.
  const size_t pre = loop ? kPreRoll : 0, post = loop ? kPostRoll : 0;
  const size_t n = audio.frames();
  std::vector<float> left(pre + n + post), right(pre + n + post);
  for (size_t i = 0; i < left.size(); ++i) {
    // Adding n * 4 leaves the remainder unchanged and keeps the unsigned subtraction from wrapping
    // for 576 frames or more. With n = 10000 and pre = 2304, i = 0 reads frame 7696 and i = 2304
    // reads frame 0.
    const size_t src = (i + n * 4 - pre) % n;
    left[i] = audio.left[src];
    right[i] = audio.right[src];
  }

  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> gf(lame_init(), lame_close);
  if (!gf) {
    *error = "lame_init failed";
    return {};
  }
  lame_set_in_samplerate(gf.get(), audio.sampleRate);
  // Equal input and output rates mean no resampling, so the roll lengths can be added to the
  // header's sample counts as they are.
  lame_set_out_samplerate(gf.get(), audio.sampleRate);
  lame_set_num_channels(gf.get(), 2);
  lame_set_mode(gf.get(), JOINT_STEREO);
  lame_set_VBR(gf.get(), vbr_default);
  lame_set_VBR_quality(gf.get(), static_cast<float>(quality));
  lame_set_quality(gf.get(), 2);
  lame_set_bWriteVbrTag(gf.get(), 1);  // Info/LAME frame: encoder delay and padding
  // An ID3 tag in front would displace the header frame, which is later copied to the very start
  // of the output.
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) {
    *error = "lame_init_params rejected the settings";
    return {};
  }

  std::vector<uint8_t> out;
  const size_t chunk = 8192;
  // LAME's documented worst case for one call: 1.25 bytes per sample plus 7200.
  std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
  for (size_t pos = 0; pos < left.size(); pos += chunk) {
    const int count = static_cast<int>(std::min(chunk, left.size() - pos));
    int bytes = lame_encode_buffer_ieee_float(gf.get(), left.data() + pos, right.data() + pos, count,
                                              buf.data(), static_cast<int>(buf.size()));
    if (bytes < 0) {
      *error = "lame_encode_buffer failed (" + std::to_string(bytes) + ")";
      return {};
    }
    out.insert(out.end(), buf.begin(), buf.begin() + bytes);
  }
  // The encoder still holds samples here; the header frame is complete only after they are flushed
  // out.
  int bytes = lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size()));
  if (bytes < 0) {
    *error = "lame_encode_flush failed";
    return {};
  }
  out.insert(out.end(), buf.begin(), buf.begin() + bytes);

  // The first frame of the stream is a placeholder for the header; fill it in now
  // that the frame count, delay and padding are known.
  size_t tag = lame_get_lametag_frame(gf.get(), buf.data(), buf.size());
  if (tag == 0 || tag > out.size()) {
    *error = "LAME produced no gapless header";
    return {};
  }
  if (pre + post > 0) {
    size_t at = FindLameExtension(buf.data(), tag);
    if (at == std::string::npos || at + 36 > tag) {
      *error = "LAME header has no extension";
      return {};
    }
    // A matching checksum shows that the extension lies where this code assumes, before any byte
    // of it is changed.
    if (Crc16(buf.data(), at + 34) != ((buf[at + 34] << 8) | buf[at + 35])) {
      *error = "LAME header checksum not understood";
      return {};
    }
    uint8_t* d = buf.data() + at + 21;
    const size_t delay = ((d[0] << 4) | (d[1] >> 4)) + pre;
    const size_t padding = (((d[1] & 0x0F) << 8) | d[2]) + post;
    if (delay > 0xFFF || padding > 0xFFF) {
      *error = "encoder delay or padding too large for the header";
      return {};
    }
    // Delay 576 + 2304 = 2880 = 0xB40 and padding 1000 + 1152 = 2152 = 0x868 are stored as B4 08
    // 68.
    d[0] = static_cast<uint8_t>(delay >> 4);
    d[1] = static_cast<uint8_t>(((delay & 0x0F) << 4) | (padding >> 8));
    d[2] = static_cast<uint8_t>(padding & 0xFF);
    // The checksum covers the bytes just changed, so it is recomputed last and stored high byte
    // first.
    const uint16_t crc = Crc16(buf.data(), at + 34);
    buf[at + 34] = static_cast<uint8_t>(crc >> 8);
    buf[at + 35] = static_cast<uint8_t>(crc & 0xFF);
  }
  std::memcpy(out.data(), buf.data(), tag);
  return out;
}

std::vector<uint8_t> EncodeWav(const Audio& audio) {
  std::vector<uint8_t> out;
  // Byte by byte: gcc 12 warns falsely about inserting an initializer list at the end.
  auto tag = [&](const char* text) {
    for (; *text != '\0'; ++text) out.push_back(static_cast<uint8_t>(*text));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(audio.frames() * 4);
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte chunk header: 4 bytes of "WAVE", 24 of format chunk
  // and 8 of data header make 36.
  u32(36 + dataBytes);
  tag("WAVEfmt ");
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<uint32_t>(audio.sampleRate));
  u32(static_cast<uint32_t>(audio.sampleRate) * 4);
  u16(4);
  u16(16);
  tag("data");
  u32(dataBytes);
  auto q = [](float s) {
    // Clamping first keeps the result within 16 bits; 1.0 becomes 32767 and -1.0 becomes -32767.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    return static_cast<uint16_t>(static_cast<int16_t>(v));
  };
  for (size_t i = 0; i < audio.frames(); ++i) {
    u16(q(audio.left[i]));
    u16(q(audio.right[i]));
  }
  return out;
}

}  // namespace pf::soundgen

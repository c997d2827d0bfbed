/*
 * Turns a whole MP3 file into one float vector: libmpg123 is limited to float output at three
 * sample rates, then read in 64 KiB blocks until it reports the end. A failure comes back as error
 * text with ok left false, and each path after the handle's creation deletes it.
 */
#include "tests/content/Mp3Decode.h"

#include <mpg123.h>

namespace contenttest {

Decoded DecodeMp3(const std::string& path) {
  Decoded d;
  static const bool initialised = mpg123_init() == MPG123_OK;
  if (!initialised) {
    d.error = "mpg123_init failed";
    return d;
  }
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) {
    d.error = "mpg123_new failed";
    return d;
  }
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  mpg123_format_none(h);
  for (long rate : {44100L, 48000L, 22050L})
    mpg123_format(h, rate, MPG123_STEREO | MPG123_MONO, MPG123_ENC_FLOAT_32);
  if (mpg123_open(h, path.c_str()) != MPG123_OK) {
    d.error = "cannot open " + path;
    mpg123_delete(h);
    return d;
  }
  int encoding = 0;
  mpg123_getformat(h, &d.rate, &d.channels, &encoding);
  std::vector<unsigned char> buf(1 << 16);
  for (;;) {
    size_t done = 0;
    int r = mpg123_read(h, buf.data(), buf.size(), &done);
    const float* f = reinterpret_cast<const float*>(buf.data());
    // A read that ends the stream can still deliver bytes, so the samples are stored before r is
    // examined; done counts bytes, not floats.
    d.samples.insert(d.samples.end(), f, f + done / sizeof(float));
    if (r == MPG123_NEW_FORMAT) {
      mpg123_getformat(h, &d.rate, &d.channels, &encoding);
      continue;
    }
    if (r == MPG123_DONE) break;
    if (r != MPG123_OK) {
      d.error = std::string("decode error: ") + mpg123_strerror(h);
      mpg123_close(h);
      mpg123_delete(h);
      return d;
    }
  }
  mpg123_close(h);
  mpg123_delete(h);
  d.ok = d.channels > 0;
  if (!d.ok) d.error = "no audio in " + path;
  return d;
}

}  // namespace contenttest

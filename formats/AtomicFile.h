#pragma once

// Whole-file output for the content tools. The bytes go to a temporary file in the
// target's folder, which is renamed over the target only once it is complete, so an
// interrupted or failed write never leaves a truncated file that a build would take
// for up to date.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf::formats {

// Writes `bytes` to `path`, creating missing parent folders. False (with `error` set
// when given) when the file cannot be written completely; the target is then left as
// it was and no temporary file remains.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error = nullptr);

}  // namespace pf::formats

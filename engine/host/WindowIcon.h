#pragma once

#include <string>

struct SDL_Window;

namespace eng {

// In the data folder's root; the desktop host uses it when it is there.
inline constexpr const char* kWindowIconFile = "window-icon.png";

// The picture a desktop shows for the running window (task bar, window switcher). The installed
// menu entry has its own icon; this one also covers a game started from its build folder. A missing
// or unreadable file leaves the window without one: false, with a log line for a damaged file.
bool setWindowIconFromPng(SDL_Window* window, const std::string& path);

}  // namespace eng

#pragma once
// Whether an X11 display named as DISPLAY names it answers, without any
// toolkit: Qt ends a program with a long text and an abort when it cannot
// open its display, so the program asks first and says so in one line.

#include <string>

namespace outrig::platform {

enum class DisplayAnswer {
  Answers,  // an X server accepts connections there
  Silent,   // a local display no X server listens on
  Unknown,  // not a local display (another host, a launchd path): not asked
};

// `display` as DISPLAY holds it (":0", ":1.0", "unix:2"); the server's
// socket is tried in the abstract namespace and in /tmp/.X11-unix.
DisplayAnswer AskDisplay(const std::string& display);

}  // namespace outrig::platform

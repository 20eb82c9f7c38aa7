#ifndef SIRVELA_PLATFORM_UI_BACKENDS_H_
#define SIRVELA_PLATFORM_UI_BACKENDS_H_

#include <memory>
#include <string>

#include "platform/ui/application.h"

namespace sirvela::platform::ui {

std::unique_ptr<Backend> MakeHeadlessBackend();
// Writes one message line to standard error, as the headless backend shows
// every message: control bytes (a carriage return in a path, binary junk)
// are written as escapes, so each message stays one readable line, and the
// suite's letters in UTF-8 as the screen shows them ("n\xFA" "mero" as
// "número").
void WriteMessageLine(const std::string& text);
// The escaped form WriteMessageLine writes: "\r", "\n", "\t", and "\xNN"
// for the other bytes below 0x20, 0x7F and 0x80 to 0x9F. Backslashes and the
// suite's Latin-1 letters stay as they are.
std::string EscapeControlBytes(const std::string& text);
// Null when no display can be opened. Defined in the window module only.
std::unique_ptr<Backend> MakeFltkBackend();

// What the window module exports as "sirvela_fltk_backend".
using BackendFactory = std::unique_ptr<Backend> (*)();
// Loads the window module and opens the display through it. Null, without
// loading anything, when DISPLAY is not set; null too when the module or the
// display cannot be opened.
std::unique_ptr<Backend> LoadWindowBackend();

}  // namespace sirvela::platform::ui

#endif  // SIRVELA_PLATFORM_UI_BACKENDS_H_

#ifndef SIRVELA_PLATFORM_UI_BACKENDS_H_
#define SIRVELA_PLATFORM_UI_BACKENDS_H_

#include <memory>

#include "platform/ui/application.h"

namespace sirvela::platform::ui {

std::unique_ptr<Backend> MakeHeadlessBackend();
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

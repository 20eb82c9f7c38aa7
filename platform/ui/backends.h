#ifndef SIRVELA_PLATFORM_UI_BACKENDS_H_
#define SIRVELA_PLATFORM_UI_BACKENDS_H_

#include <memory>

#include "platform/ui/application.h"

namespace sirvela::platform::ui {

std::unique_ptr<Backend> MakeHeadlessBackend();
// Null when no display can be opened.
std::unique_ptr<Backend> MakeFltkBackend();

}  // namespace sirvela::platform::ui

#endif  // SIRVELA_PLATFORM_UI_BACKENDS_H_

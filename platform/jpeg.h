#ifndef SIRVELA_PLATFORM_JPEG_H_
#define SIRVELA_PLATFORM_JPEG_H_

#include <string>

#include "platform/ui/ui.h"

namespace sirvela::platform {

// Decodes a JPEG file (Windows path) through libjpeg into 8-bit RGB. Returns
// false, leaving *picture empty, when the file is missing or damaged.
bool LoadJpeg(const std::string& path, ui::Picture* picture);

// The bytes of a baseline JPEG file of an 8-bit RGB picture.
std::string EncodeJpeg(const ui::Picture& picture, int quality = 95);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_JPEG_H_

#ifndef SIRVELA_PLATFORM_JPEG_H_
#define SIRVELA_PLATFORM_JPEG_H_

#include <string>

#include "platform/picture.h"

namespace sirvela::platform {

// The pictures the suite shows fill a window at most. 40 million pixels is
// more than an 8K screen (33 million) or a usual camera photo (12 to 24
// million) and keeps the decoded picture under 120 MB; a header that claims
// more is refused before decoding starts.
inline constexpr unsigned long long kMaxJpegPixels = 40'000'000;
// libjpeg's own buffers: a progressive picture of the largest size keeps its
// coefficients whole (2 bytes a pixel and component, 240 MB for three);
// more components than that are refused instead of swapped to disk.
inline constexpr long kMaxJpegMemory = 320L << 20;
// Scans of one progressive file: encoders write about ten.
inline constexpr int kMaxJpegScans = 100;
// A file of the largest picture holds well under 3 bytes a pixel.
inline constexpr long long kMaxJpegBytes = 128LL << 20;

// Decodes JPEG bytes through libjpeg into 8-bit RGB. Returns false, leaving
// *picture empty, when they are damaged or exceed the limits above; a crafted
// file is refused in milliseconds, never after gigabytes of decoding.
bool DecodeJpeg(const std::string& bytes, Picture* picture);
// The same for a file (Windows path); false also when it cannot be read (a
// named pipe or a device is never read).
bool LoadJpeg(const std::string& path, Picture* picture);

// The bytes of a JPEG file of an 8-bit RGB picture, baseline or progressive.
std::string EncodeJpeg(const Picture& picture, int quality = 95,
                       bool progressive = false);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_JPEG_H_

// The JPEG loader on any bytes: it decodes them or refuses them, never
// crashes, and a picture it accepts stays within its limits, whole. A crafted
// header (the kept 65500 x 65500 one) is refused at once: a decode that takes
// seconds means the limits are gone.

#include "platform/jpeg.h"

#include <chrono>
#include <string>

#include "fuzz/fuzz_target.h"

namespace sirvela::fuzz {

void JpegTarget(const std::uint8_t* data, std::size_t size) {
  platform::Picture picture;
  auto start = std::chrono::steady_clock::now();
  bool decoded = platform::DecodeJpeg(
      std::string(reinterpret_cast<const char*>(data), size), &picture);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (took.count() > 10) Fail("a picture took more than 10 s to decode");
  if (!decoded) {
    if (!picture.empty()) Fail("a refused picture left pixels behind");
    return;
  }
  unsigned long long pixels =
      static_cast<unsigned long long>(picture.width) * picture.height;
  if (picture.width <= 0 || picture.height <= 0 ||
      pixels > platform::kMaxJpegPixels)
    Fail("a picture outside the limits was accepted");
  if (picture.rgb.size() != pixels * 3) Fail("a picture is not whole");
}

SIRVELA_FUZZ_TARGET(jpeg, JpegTarget)

}  // namespace sirvela::fuzz

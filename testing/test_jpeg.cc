/*
 * Builds plain two-colour RGB pictures in memory for tests and passes pictures to the platform
 * encoder to get JPEG bytes.
 */
#include "testing/test_jpeg.h"

#include "platform/jpeg.h"

namespace sirvela::testing {

std::string EncodeJpeg(const platform::Picture& picture, int quality) {
  return platform::EncodeJpeg(picture, quality);
}

platform::Picture TwoColourPicture(int width, int height, unsigned left,
                                   unsigned right) {
  platform::Picture p;
  p.width = width;
  p.height = height;
  p.rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division gives the middle column of an odd width to the right: width 5 makes 2
      // left columns and 3 right ones.
      unsigned c = x < width / 2 ? left : right;
      p.rgb.push_back(static_cast<unsigned char>(c >> 16));
      p.rgb.push_back(static_cast<unsigned char>(c >> 8));
      p.rgb.push_back(static_cast<unsigned char>(c));
    }
  }
  return p;
}

}  // namespace sirvela::testing

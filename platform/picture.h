#ifndef SIRVELA_PLATFORM_PICTURE_H_
#define SIRVELA_PLATFORM_PICTURE_H_

#include <vector>

namespace sirvela::platform {

// A decoded picture: 8-bit RGB rows.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_PICTURE_H_

#ifndef SIRVELA_TESTING_TEST_JPEG_H_
#define SIRVELA_TESTING_TEST_JPEG_H_

#include <string>

#include "platform/picture.h"

namespace sirvela::testing {

// The bytes of a baseline JPEG file of an 8-bit RGB picture.
std::string EncodeJpeg(const platform::Picture& picture, int quality = 95);

// A picture whose left half is one colour and right half another (0xRRGGBB).
platform::Picture TwoColourPicture(int width, int height, unsigned left,
                                   unsigned right);

}  // namespace sirvela::testing

#endif  // SIRVELA_TESTING_TEST_JPEG_H_

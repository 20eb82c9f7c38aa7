// Fuzz target for the JPEG loader: any bytes are decoded or refused, never a
// crash, and a picture that is accepted stays within the loader's limits.
// FuzzJpeg is a plain function, replayed over fuzz/corpus/jpeg/ by an ordinary
// test; the libFuzzer entry is only built for the fuzzing build.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/jpeg.h"

namespace sirvela::fuzz {

void FuzzJpeg(const uint8_t* data, size_t size) {
  platform::ui::Picture picture;
  bool decoded = platform::DecodeJpeg(
      std::string(reinterpret_cast<const char*>(data), size), &picture);
  if (!decoded) {
    if (!picture.empty()) std::abort();  // a refusal leaves nothing behind
    return;
  }
  unsigned long long pixels =
      static_cast<unsigned long long>(picture.width) * picture.height;
  if (picture.width <= 0 || picture.height <= 0 ||
      pixels > platform::kMaxJpegPixels || picture.rgb.size() != pixels * 3)
    std::abort();
}

}  // namespace sirvela::fuzz

#ifdef SIRVELA_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sirvela::fuzz::FuzzJpeg(data, size);
  return 0;
}
#endif

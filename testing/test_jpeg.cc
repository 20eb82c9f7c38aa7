#include "testing/test_jpeg.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

namespace sirvela::testing {

std::string EncodeJpeg(const platform::ui::Picture& picture, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width);
  cinfo.image_height = static_cast<JDIMENSION>(picture.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  size_t stride = static_cast<size_t>(picture.width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(picture.rgb.data()) +
                   stride * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

platform::ui::Picture TwoColourPicture(int width, int height, unsigned left,
                                       unsigned right) {
  platform::ui::Picture p;
  p.width = width;
  p.height = height;
  p.rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned c = x < width / 2 ? left : right;
      p.rgb.push_back(static_cast<unsigned char>(c >> 16));
      p.rgb.push_back(static_cast<unsigned char>(c >> 8));
      p.rgb.push_back(static_cast<unsigned char>(c));
    }
  }
  return p;
}

}  // namespace sirvela::testing

// The pictures of the sample installation, drawn from simple shapes and
// encoded with libjpeg.
#include <cmath>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "stationdb/core/text.h"
#include "tools/sample_pages.h"

namespace sirvela::tools {

std::string EncodeJpeg(int width, int height, const std::string& rgb,
                       int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(const_cast<char*>(rgb.data()) +
                                   size_t(cinfo.next_scanline) * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

namespace {

unsigned char Byte(double v) {
  return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5));
}

// A pale paper tile for the pages' background.
std::string Background(int size) {
  std::string rgb(size_t(size) * size * 3, '\0');
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double grain = 4 * std::sin(x * 0.37 + y * 0.11) * std::cos(y * 0.29);
      size_t i = (size_t(y) * size + x) * 3;
      rgb[i] = Byte(246 + grain);
      rgb[i + 1] = Byte(244 + grain);
      rgb[i + 2] = Byte(232 + grain);
    }
  return rgb;
}

// A landscape: sky, sun, two mountain ranges and furrowed fields.
std::string Landscape(int w, int h) {
  std::string rgb(size_t(w) * h * 3, '\0');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double fy = double(y) / h, fx = double(x) / w;
      double r = 90 + 120 * fy, g = 150 + 80 * fy, b = 235;  // sky
      double sun = std::hypot(fx - 0.78, fy - 0.22);
      if (sun < 0.07) r = 255, g = 220, b = 90;
      double far = 0.45 + 0.06 * std::sin(fx * 9) + 0.03 * std::sin(fx * 23);
      double near =
          0.58 + 0.05 * std::sin(fx * 5 + 1) + 0.02 * std::sin(fx * 31);
      if (fy > far) r = 120, g = 130, b = 150;
      if (fy > near) r = 95, g = 110, b = 70;
      if (fy > 0.7) {
        double furrow = std::sin((fx - 0.5) / (fy - 0.6) * 6);
        r = 70 + 25 * furrow, g = 140 + 30 * fy + 20 * furrow, b = 50;
      }
      size_t i = (size_t(y) * w + x) * 3;
      rgb[i] = Byte(r);
      rgb[i + 1] = Byte(g);
      rgb[i + 2] = Byte(b);
    }
  return rgb;
}

}  // namespace

void WriteSamplePictures() {
  stationdb::ReplaceFileBytes("c:\\vnd\\sirv24\\fondo1.jpg",
                              EncodeJpeg(128, 128, Background(128), 85));
  stationdb::ReplaceFileBytes("c:\\vnd\\sirv24\\portada.jpg",
                              EncodeJpeg(480, 320, Landscape(480, 320), 88));
}

}  // namespace sirvela::tools

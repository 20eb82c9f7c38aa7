// The pictures of the sample installation, drawn from simple shapes.
#include <cmath>

#include "platform/jpeg.h"
#include "stationdb/core/text.h"
#include "tools/sample_pages.h"

namespace sirvela::tools {

namespace {

using platform::Picture;

unsigned char Byte(double v) {
  return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5));
}

// Fills a picture from a function of the position (x, y in 0..1) giving RGB.
template <class F>
Picture Draw(int width, int height, F colour) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.reserve(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double r, g, b;
      colour(double(x) / width, double(y) / height, x, y, &r, &g, &b);
      p.rgb.push_back(Byte(r));
      p.rgb.push_back(Byte(g));
      p.rgb.push_back(Byte(b));
    }
  return p;
}

// A pale paper tile for the pages' background.
Picture Background() {
  return Draw(
      128, 128,
      [](double, double, int x, int y, double* r, double* g, double* b) {
        double grain = 4 * std::sin(x * 0.37 + y * 0.11) * std::cos(y * 0.29);
        *r = 246 + grain, *g = 244 + grain, *b = 232 + grain;
      });
}

// A landscape: sky, sun, two mountain ranges and furrowed fields.
Picture Landscape() {
  return Draw(
      480, 320,
      [](double fx, double fy, int, int, double* r, double* g, double* b) {
        *r = 90 + 120 * fy, *g = 150 + 80 * fy, *b = 235;  // sky
        if (std::hypot(fx - 0.78, fy - 0.22) < 0.07)
          *r = 255, *g = 220, *b = 90;
        double far = 0.45 + 0.06 * std::sin(fx * 9) + 0.03 * std::sin(fx * 23);
        double near =
            0.58 + 0.05 * std::sin(fx * 5 + 1) + 0.02 * std::sin(fx * 31);
        if (fy > far) *r = 120, *g = 130, *b = 150;
        if (fy > near) *r = 95, *g = 110, *b = 70;
        if (fy > 0.7) {
          double furrow = std::sin((fx - 0.5) / (fy - 0.6) * 6);
          *r = 70 + 25 * furrow, *g = 140 + 30 * fy + 20 * furrow, *b = 50;
        }
      });
}

}  // namespace

void WriteSamplePictures() {
  stationdb::ReplaceFileBytes("c:\\vnd\\sirv24\\fondo1.jpg",
                              platform::EncodeJpeg(Background(), 85));
  stationdb::ReplaceFileBytes("c:\\vnd\\sirv24\\portada.jpg",
                              platform::EncodeJpeg(Landscape(), 88));
}

}  // namespace sirvela::tools

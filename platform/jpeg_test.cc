#include "platform/jpeg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/test_drive.h"

namespace sirvela::platform {
namespace {

ui::Picture Grey(int width, int height) {
  ui::Picture p;
  p.width = width;
  p.height = height;
  p.rgb.assign(static_cast<size_t>(width) * height * 3, 0x80);
  return p;
}

// A progressive file whose frame header claims width x height pixels: the
// size follows the SOF2 marker, its length and its precision byte.
std::string ClaimSize(std::string jpeg, unsigned width, unsigned height) {
  size_t sof = jpeg.find("\xFF\xC2");
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// The file with its last scan (SOS segment and data, up to EOI) repeated.
std::string RepeatLastScan(const std::string& jpeg, int times) {
  size_t sos = jpeg.rfind("\xFF\xDA");
  size_t eoi = jpeg.rfind("\xFF\xD9");
  std::string scan = jpeg.substr(sos, eoi - sos);
  std::string out = jpeg.substr(0, eoi);
  for (int i = 0; i < times; ++i) out += scan;
  return out + "\xFF\xD9";
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

TEST(Jpeg, GoodPicturesDecode) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive);
    ui::Picture p;
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(Grey(40, 24), 90, progressive), &p));
    EXPECT_EQ(p.width, 40);
    EXPECT_EQ(p.height, 24);
    EXPECT_NEAR(p.rgb[0], 0x80, 2);
  }
}

TEST(Jpeg, CraftedFilesAreRefusedQuickly) {
  std::string small = EncodeJpeg(Grey(16, 16), 90, /*progressive=*/true);
  int scans = 0;
  for (size_t at = 0; (at = small.find("\xFF\xDA", at)) != std::string::npos;
       ++at)
    ++scans;
  ASSERT_LT(scans, 20);
  struct Case {
    const char* what;
    std::string bytes;
    bool decodes;
  } cases[] = {
      // A few hundred bytes that claim 65500 x 65500 pixels: refused from the
      // header, before libjpeg reserves gigabytes for the coefficients.
      {"huge header", ClaimSize(small, 65500, 65500), false},
      {"just over the pixel limit", ClaimSize(small, 8000, 5001), false},
      {"scans up to the limit", RepeatLastScan(small, kMaxJpegScans - scans),
       true},
      {"one scan too many", RepeatLastScan(small, kMaxJpegScans - scans + 1),
       false},
      {"cut short", small.substr(0, small.size() / 2), true},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty() && std::string(c.what) != "empty");
    auto start = std::chrono::steady_clock::now();
    ui::Picture p;
    EXPECT_EQ(DecodeJpeg(c.bytes, &p), c.decodes);
    EXPECT_EQ(p.empty(), !c.decodes);
    EXPECT_LT(Seconds(start), 1.0);
  }
}

TEST(Jpeg, NamedPipeIsNotRead) {
  testing::TempDrive drive;
  ASSERT_EQ(::mkfifo((drive.root() + "/portada.jpg").c_str(), 0600), 0);
  ui::Picture p;
  // Returns at once, no writer needed.
  EXPECT_FALSE(LoadJpeg("c:\\portada.jpg", &p));
  ::unlink((drive.root() + "/portada.jpg").c_str());
}

}  // namespace
}  // namespace sirvela::platform

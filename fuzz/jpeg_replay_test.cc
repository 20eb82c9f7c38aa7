// Replays the JPEG corpus (inputs that once stalled or crashed the loader) on
// every build: each is decoded or refused within a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sirvela::fuzz {
void FuzzJpeg(const uint8_t* data, size_t size);
namespace {

TEST(FuzzCorpus, Jpeg) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (const auto& entry :
       fs::directory_iterator(fs::path(SIRVELA_FUZZ_CORPUS) / "jpeg"))
    inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)),
                      std::istreambuf_iterator<char>());
    auto start = std::chrono::steady_clock::now();
    FuzzJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::chrono::duration<double> took =
        std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 1.0);
  }
}

}  // namespace
}  // namespace sirvela::fuzz

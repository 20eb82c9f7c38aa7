// Every kept fuzz input, replayed through its target on every build: an input
// that once broke a reader or a writer stays fixed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fuzz/fuzz_target.h"

namespace sirvela::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(SIRVELA_SOURCE_DIR) / "fuzz" / "corpus";

TEST(FuzzCorpus, EveryKeptInputReplaysCleanly) {
  std::set<std::string> names;
  for (const auto& [name, target] : Targets()) {
    names.insert(name);
    const fs::path folder = kCorpus / name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), {}};
      target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no kept input for " << name;
  }
  // A corpus folder without its target would never be replayed.
  for (const auto& entry : fs::directory_iterator(kCorpus))
    EXPECT_TRUE(names.count(entry.path().filename().string()))
        << entry.path() << " has no target";
}

}  // namespace
}  // namespace sirvela::fuzz

// The run configuration readers on any bytes, and the writer's promise: what
// it writes for a configuration read reads back to the same text.

#include "stationdb/core/run_config.h"

#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/io_error.h"

namespace sirvela::fuzz {

namespace sd = stationdb;

void RunConfigTarget(const std::uint8_t* data, std::size_t size) {
  WriteDriveFile(sd::kRunConfigPath,
                 {reinterpret_cast<const char*>(data), size});
  // The per-program readers: an input error is the only refusal allowed.
  try {
    sd::ReadFrameConfig(size % 2 == 0);
  } catch (const platform::IoError&) {
  }
  try {
    std::string marker;
    int first = 0, last = 0;
    sd::VariableFlags flags{};
    sd::ReadExportConfig(&marker, &first, &last, &flags);
  } catch (const platform::IoError&) {
  }
  try {
    std::string marker;
    std::array<int, 9> flags{};
    sd::ReadAridityConfig(&marker, &flags);
    sd::ReadOpenResultsFlag();
  } catch (const platform::IoError&) {
  }

  sd::RunConfiguration config;
  try {
    config = sd::ReadRunConfiguration();
  } catch (const platform::IoError&) {
    return;
  }
  const std::string text = sd::RunConfigurationText(config);
  WriteDriveFile(sd::kRunConfigPath, text);
  try {
    if (sd::RunConfigurationText(sd::ReadRunConfiguration()) != text)
      Fail("written run configuration reads back different");
  } catch (const platform::IoError& e) {
    Fail(std::string("written run configuration does not read back: ") +
         e.what());
  }
}

SIRVELA_FUZZ_TARGET(run_config, RunConfigTarget)

}  // namespace sirvela::fuzz

#include "testing/test_drive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace sirvela::testing {
namespace {

// A program a test starts sees the test's drive once, never the caller's:
// programs take the first SIRVELA_DRIVE_C of their environment.
TEST(StartProgram, TheTestsEnvironmentReplacesTheCallers) {
  ASSERT_EQ(::setenv("SIRVELA_DRIVE_C", "/caller/drive", 1), 0);
  ASSERT_EQ(::setenv("SIRVELA_KEPT", "kept", 1), 0);
  ProcessResult r =
      RunProgram({"env"}, {"SIRVELA_DRIVE_C=/test/drive", "SIRVELA_NEW=1"});
  ::unsetenv("SIRVELA_KEPT");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string all = "\n" + r.output;
  EXPECT_EQ(all.find("\nSIRVELA_DRIVE_C=/caller"), std::string::npos);
  const size_t at = all.find("\nSIRVELA_DRIVE_C=/test/drive\n");
  ASSERT_NE(at, std::string::npos) << r.output;
  EXPECT_EQ(all.find("\nSIRVELA_DRIVE_C=", at + 1), std::string::npos);
  EXPECT_NE(all.find("\nSIRVELA_KEPT=kept\n"), std::string::npos);
  EXPECT_NE(all.find("\nSIRVELA_NEW=1\n"), std::string::npos);
}

}  // namespace
}  // namespace sirvela::testing

// make-sample-install DRIVE_FOLDER [--seed N] [--states 1,15,...]
//                     [--max-per-state N] [--all-variables] [--scale N]
// Writes the sample installation under DRIVE_FOLDER/vnd/sirv24.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/io_error.h"
#include "platform/winpath.h"
#include "tools/sample_install.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make-sample-install DRIVE_FOLDER [--seed N] "
               "[--states K,K,...] [--max-per-state N] [--all-variables] "
               "[--scale N]\n");
  return 2;
}

bool ParseNumber(const char* text, unsigned long long* value) {
  char* end = nullptr;
  *value = std::strtoull(text, &end, 10);
  return *text != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  namespace tools = sirvela::tools;
  if (argc < 2 || argv[1][0] == '-') return Usage();
  std::string drive = argv[1];
  tools::SampleOptions options;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    unsigned long long n = 0;
    if (arg == "--all-variables") {
      options.all_variables = true;
    } else if (i + 1 < argc && arg == "--seed" &&
               ParseNumber(argv[i + 1], &n)) {
      options.seed = n;
      ++i;
    } else if (i + 1 < argc && arg == "--max-per-state" &&
               ParseNumber(argv[i + 1], &n)) {
      options.max_per_state = static_cast<int>(n);
      ++i;
    } else if (i + 1 < argc && arg == "--scale" &&
               ParseNumber(argv[i + 1], &n) && n >= 1 && n <= 100) {
      options.scale = static_cast<int>(n);
      ++i;
    } else if (i + 1 < argc && arg == "--states" &&
               tools::ParseStateList(argv[i + 1], &options.states)) {
      ++i;
    } else {
      return Usage();
    }
  }
  if (drive[0] != '/') {
    char* cwd = realpath(".", nullptr);
    if (cwd != nullptr) drive = std::string(cwd) + "/" + drive, std::free(cwd);
  }
  setenv("SIRVELA_DRIVE_C", drive.c_str(), 1);
  sirvela::platform::Drive drive_c;
  try {
    tools::SampleSummary s = tools::GenerateSampleInstall(options);
    std::printf("%s/vnd/sirv24: %d lists, %d station files\n", drive.c_str(),
                s.lists, s.stations);
  } catch (const sirvela::platform::IoError& e) {
    std::fprintf(stderr, "make-sample-install: %s\n", e.what());
    return 1;
  }
  return 0;
}

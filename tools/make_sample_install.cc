// make-sample-install DRIVE_FOLDER [--seed N] [--states 1,15,...]
//                     [--max-per-state N] [--all-variables] [--scale N]
// Writes the sample installation under DRIVE_FOLDER/vnd/sirv24.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/io_error.h"
#include "platform/winpath.h"
#include "tools/sample_install.h"

namespace {

namespace tools = sirvela::tools;

constexpr char kUsage[] =
    "usage: make-sample-install DRIVE_FOLDER [--seed N] [--states K,K,...] "
    "[--max-per-state N] [--all-variables] [--scale N]\n";

// strtoull alone would skip blanks and accept a sign, turning "-1" into the largest value; the
// first test stops that and refuses an empty text. `value` may be written even when the result is
// false.
bool ParseNumber(const char* text, unsigned long long max,
                 unsigned long long* value) {
  if (*text < '0' || *text > '9') return false;  // no sign, no blank
  char* end = nullptr;
  errno = 0;
  *value = std::strtoull(text, &end, 10);
  // "12x" fails on *end. A number beyond 64 bits shows only in errno, since strtoull then returns
  // ULLONG_MAX, which passes a limit of the same size.
  return *end == '\0' && errno == 0 && *value <= max;
}

// Why a --states value is refused.
std::string StatesProblem(const std::string& text) {
  // Finds the first entry that is a number outside 1 to 33, to name it: "1,40" blames 40, while
  // "1,x" gets the general message.
  size_t i = 0;
  while (i <= text.size()) {
    size_t j = std::min(text.find(',', i), text.size());
    const std::string part = text.substr(i, j - i);
    unsigned long long k = 0;
    if (ParseNumber(part.c_str(), ULLONG_MAX, &k) && (k < 1 || k > 33))
      return "el estado " + part + " no existe; los estados van del 1 al 33";
    i = j + 1;
  }
  return "se espera una lista de estados del 1 al 33 separados por comas, "
         "como 1,15";
}

// Reads the arguments into `drive` and `options`; returns what is wrong with
// them, the argument first, or an empty text.
std::string ParseArguments(int argc, char** argv, std::string* drive,
                           tools::SampleOptions* options) {
  // Goes left to right and stops at the first problem. A repeated --seed, --max-per-state or
  // --scale keeps its last value.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--all-variables") {
      options->all_variables = true;
      continue;
    }
    if (arg.empty() || arg[0] != '-') {
      if (!drive->empty())
        return arg + ": sobra; la carpeta del disco ya es " + *drive;
      *drive = arg;
      continue;
    }
    // Tested before the value is looked for, so an unknown option at the end is reported as
    // unknown and not as lacking a value.
    if (arg != "--seed" && arg != "--max-per-state" && arg != "--scale" &&
        arg != "--states")
      return arg + ": argumento desconocido";
    if (i + 1 >= argc) return arg + ": le falta su valor";
    // The next argument is the value even when it starts with a dash: "--seed --scale" is refused
    // as a bad seed.
    const std::string value = argv[++i];
    const std::string named = arg + " " + value + ": ";
    unsigned long long n = 0;
    if (arg == "--seed") {
      if (!ParseNumber(value.c_str(), ULLONG_MAX, &n))
        return named + "se espera un entero de 0 a 18446744073709551615";
      options->seed = n;
    } else if (arg == "--max-per-state") {
      if (!ParseNumber(value.c_str(), INT_MAX, &n))
        return named +
               "se espera un entero de 0 a 2147483647 (0: todas las "
               "estaciones)";
      // The limit of INT_MAX above keeps this cast in range.
      options->max_per_state = static_cast<int>(n);
    } else if (arg == "--scale") {
      if (!ParseNumber(value.c_str(), 100, &n) || n < 1)
        return named + "se espera un entero de 1 a 100";
      options->scale = static_cast<int>(n);
    } else if (!tools::ParseStateList(value, &options->states)) {
      return named + StatesProblem(value);
    }
  }
  if (drive->empty()) return "falta la carpeta del disco (DRIVE_FOLDER)";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for before parsing, so it wins over wrong arguments beside it.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 ||
        std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  std::string drive;
  tools::SampleOptions options;
  const std::string problem = ParseArguments(argc, argv, &drive, &options);
  if (!problem.empty()) {
    std::fprintf(stderr, "make-sample-install: %s\n%s", problem.c_str(),
                 kUsage);
    return 2;
  }
  // ParseArguments has refused an empty folder, so there is a first character. If the working
  // folder can't be resolved, the path stays relative.
  if (drive[0] != '/') {
    char* cwd = realpath(".", nullptr);
    if (cwd != nullptr) drive = std::string(cwd) + "/" + drive, std::free(cwd);
  }
  // Nothing else here hands the folder on, so this must stay ahead of the Drive object and the
  // generator.
  setenv("SIRVELA_DRIVE_C", drive.c_str(), 1);
  sirvela::platform::Drive drive_c;
  // Status 1 stands for an I/O failure while generating, 2 for wrong arguments.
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

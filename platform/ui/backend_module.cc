// The window backend lives in a module of its own (sirvela_fltk.so), so that
// a run without a display never loads FLTK, X11 or the font libraries.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system_text.h"
#include "platform/ui/backends.h"

namespace sirvela::platform::ui {
namespace {

constexpr char kModuleName[] = "sirvela_fltk.so";

// The folder of the running program, through /proc/self/exe.
std::string ProgramFolder() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::unique_ptr<Backend> LoadWindowBackend() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return nullptr;
  // Next to the program (the build's bin folder, or the installation, where
  // tools/install.sh puts it), else the build's bin folder.
  std::string errors;
  void* module = nullptr;
  for (const std::string& folder :
       {ProgramFolder(), std::string(SIRVELA_MODULE_DIR)}) {
    if (folder.empty()) continue;
    std::string path = folder + "/" + kModuleName;
    if (::access(path.c_str(), F_OK) != 0) continue;
    module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept loaded
    if (module != nullptr) break;
    errors += std::string("; ") + ::dlerror();
  }
  if (module == nullptr) {
    WriteMessageLine(
        "sirvela: no se puede cargar el m\xF3"
        "dulo de ventanas " +
        std::string(kModuleName) + FromSystemText(errors) +
        "; sigue sin ventanas");
    return nullptr;
  }
  auto* factory = reinterpret_cast<const BackendFactory*>(
      ::dlsym(module, "sirvela_fltk_backend"));
  if (factory == nullptr || *factory == nullptr) {
    WriteMessageLine("sirvela: " + std::string(kModuleName) +
                     " no tiene el motor de ventanas");
    return nullptr;
  }
  return (*factory)();
}

}  // namespace sirvela::platform::ui

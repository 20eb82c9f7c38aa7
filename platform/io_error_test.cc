#include "platform/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace sirvela::platform {
namespace {

// The failures a user meets read in Spanish; any other keeps the system's
// own text.
TEST(SystemErrorText, SpanishForTheErrorsUsersMeet) {
  struct Case {
    int err;
    std::string want;
  } cases[] = {
      {ENOSPC, "no queda espacio en el disco"},
      {EDQUOT, "se excedi\xF3 la cuota de disco"},
      {EACCES, "acceso denegado"},
      {EPERM,
       "operaci\xF3"
       "n no permitida"},
      {EROFS, "el disco es de solo lectura"},
      {ENOENT, "no existe el archivo o la carpeta"},
      {ENOTDIR, "una parte de la ruta no es una carpeta"},
      {EFBIG,
       "el archivo excede el tama\xF1"
       "o m\xE1"
       "ximo permitido"},
      {E2BIG, "la lista de argumentos es demasiado larga"},
      {ENAMETOOLONG, "el nombre es demasiado largo"},
      {EISDIR, "es una carpeta, no un archivo"},
      {ELOOP, std::strerror(ELOOP)},
      {EIO, std::strerror(EIO)},
      {12345, std::strerror(12345)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(SystemErrorText(c.err), c.want);
  }
}

}  // namespace
}  // namespace sirvela::platform

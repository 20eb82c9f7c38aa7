/*
 * Turns a failed system call into the message a user reads: an error number is looked up in a
 * short Spanish table, and a path joined with a reason is thrown as IoError.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <cstring>

namespace sirvela::platform {

void ThrowIoError(const std::string& path, const std::string& what) {
  throw IoError(path + ": " + what);
}

namespace {

struct ErrorText {
  int err;
  const char* text;
};

// Accented letters are single bytes (\xF3 is ó), so these texts are not UTF-8.
constexpr ErrorText kErrorTexts[] = {
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "se excedi\xF3 la cuota de disco"},
    {EACCES, "acceso denegado"},
    {EPERM,
     "operaci\xF3"
     "n no permitida"},
    {EROFS, "el disco es de solo lectura"},
    {ENOENT, "no existe el archivo o la carpeta"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    // Also a write past the process's file-size limit (SIGXFSZ is ignored).
    {EFBIG,
     "el archivo excede el tama\xF1"
     "o m\xE1"
     "ximo permitido"},
    {E2BIG, "la lista de argumentos es demasiado larga"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
    {EISDIR, "es una carpeta, no un archivo"},
};

}  // namespace

const char* SystemErrorText(int err) {
  for (const ErrorText& e : kErrorTexts)
    if (e.err == err) return e.text;
  // This text may be overwritten by a later strerror call, unlike the table's constants.
  return std::strerror(err);
}

}  // namespace sirvela::platform

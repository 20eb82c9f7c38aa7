#include "platform/io_error.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/replace_file.h"
#include "platform/ui/ui.h"
#include "testing/file_limit.h"
#include "testing/test_drive.h"

namespace sirvela::platform {
namespace {

// The suite's two ways of writing a file: an output written in place (a
// memo's SaveToFile, locked as every output) and a user's file replaced
// whole.
enum class Writer { kSave, kReplace };

// Who can make the failure happen: root writes into a folder without write
// permission, and only root may mount the read-only file system.
enum class Who { kAnyone, kNotRoot, kRoot };

// Real writes that fail, each with the Spanish reason the user reads after
// the file's name; an error without a Spanish text keeps the system's own.
TEST(SystemErrorText, FailedWritesSayWhyInSpanish) {
  testing::TempDrive drive;
  const std::string root = drive.root();
  ASSERT_EQ(::symlink("/dev/full", (root + "/lleno.txt").c_str()), 0);
  drive.Write("c:\\fijo.txt", "fijo\r\n");
  ASSERT_EQ(::chmod((root + "/fijo.txt").c_str(), 0444), 0);
  drive.Write("c:\\texto.txt", "texto\r\n");
  ASSERT_EQ(::mkdir((root + "/carpeta").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((root + "/cerrada").c_str(), 0555), 0);
  ASSERT_EQ(::symlink("bucle", (root + "/bucle").c_str()), 0);
  const bool is_root = ::geteuid() == 0;
  const std::string read_only = root + "/solo";
  ASSERT_EQ(::mkdir(read_only.c_str(), 0755), 0);
  if (is_root) {
    // The mount is this test process's own.
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    ASSERT_EQ(
        ::mount("tmpfs", read_only.c_str(), "tmpfs", MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
  }

  const std::string too_long = "c:\\" + std::string(300, 'a') + ".txt";
  struct Case {
    std::string path;
    Writer writer;
    std::string want;  // after "<path>: "
    Who who = Who::kAnyone;
    long long size_limit = -1;
  } cases[] = {
      {"c:\\lleno.txt", Writer::kSave,
       "error al escribir: no queda espacio en el disco"},
      {"c:\\grande.txt", Writer::kSave,
       "error al escribir: el archivo excede el tama\361o m\341ximo "
       "permitido",
       Who::kAnyone, 1000},
      {"c:\\grande.txt", Writer::kReplace,
       "error al escribir: el archivo excede el tama\361o m\341ximo "
       "permitido",
       Who::kAnyone, 1000},
      // Read-only as Windows marks it: refused to root too.
      {"c:\\fijo.txt", Writer::kReplace,
       "acceso denegado: el archivo es de solo lectura"},
      {"c:\\cerrada\\nuevo.txt", Writer::kSave,
       "no se puede crear el archivo: acceso denegado", Who::kNotRoot},
      {"c:\\cerrada\\nuevo.txt", Writer::kReplace,
       "no se puede escribir: acceso denegado", Who::kNotRoot},
      {"c:\\solo\\nuevo.txt", Writer::kSave,
       "no se puede crear el archivo: el disco es de solo lectura", Who::kRoot},
      {"c:\\solo\\nuevo.txt", Writer::kReplace,
       "no se puede escribir: el disco es de solo lectura", Who::kRoot},
      {"c:\\carpeta", Writer::kSave,
       "no se puede crear el archivo: es una carpeta, no un archivo"},
      {"c:\\falta\\nuevo.txt", Writer::kSave,
       "no se puede crear el archivo: no existe el archivo o la carpeta"},
      {"c:\\texto.txt\\nuevo.txt", Writer::kSave,
       "no se puede crear el archivo: una parte de la ruta no es una carpeta"},
      {too_long, Writer::kSave,
       "no se puede crear el archivo: el nombre es demasiado largo"},
      {"c:\\bucle", Writer::kSave,
       std::string("no se puede crear el archivo: ") + std::strerror(ELOOP)},
  };
  ui::Lines lines;
  for (int i = 0; i < 100; ++i) lines.Add(std::string(40, 'x'));
  const std::string bytes = lines.Text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 40));
    if ((c.who == Who::kRoot && !is_root) ||
        (c.who == Who::kNotRoot && is_root))
      continue;
    std::string what = "(no error)";
    auto write = [&] {
      try {
        if (c.writer == Writer::kSave) {
          lines.SaveToFile(c.path);
        } else {
          ReplaceFile(c.path, bytes);
        }
      } catch (const IoError& e) {
        what = e.what();
      }
    };
    if (c.size_limit >= 0) {
      testing::WithFileSizeLimit(c.size_limit, write);
    } else {
      write();
    }
    EXPECT_EQ(what, c.path + ": " + c.want);
  }
  if (is_root) ::umount2(read_only.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace sirvela::platform

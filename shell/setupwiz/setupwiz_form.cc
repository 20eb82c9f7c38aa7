#include "shell/setupwiz/setupwiz_form.h"

#include <unistd.h>

#include <filesystem>

#include "platform/build_stamp.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/process.h"
#include "platform/system_text.h"
#include "platform/winpath.h"
#include "shell/common/build_texts.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/text.h"

namespace sirvela::shell::setupwiz {
namespace {

constexpr char kLogFile[] = "err1.txt";

}  // namespace

std::string SetupWizCaption() {
  return std::string(":.:  (F:.") + kBuildStamp +
         "), Instalaci\xF3"
         "n de ";
}

std::string OwnProgramPath(const std::string& argv0) {
  if (argv0.find('\\') != std::string::npos ||
      (argv0.size() >= 2 && argv0[1] == ':'))
    return argv0;  // already a Windows path
  std::filesystem::path host;
  if (argv0.find('/') == std::string::npos) {
    // Found through PATH: ask the system where the program file is.
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    host = n > 0 ? platform::FromSystemText(
                       std::string_view(buf, static_cast<size_t>(n)))
                 : argv0;
  } else {
    host = argv0;
    if (host.is_relative())
      host = std::filesystem::path(platform::GetCurrentDir()) / host;
  }
  // Compared with the drive in the same canonical form: the folders on the
  // way resolved, the program's own name kept as it was started.
  host = host.lexically_normal();
  std::error_code ec;
  std::filesystem::path folder =
      std::filesystem::weakly_canonical(host.parent_path(), ec);
  std::string text = (ec ? host : folder / host.filename()).string();
  std::string drive =
      platform::FromSystemText(platform::DriveFolder('c')) + "/";
  if (text.compare(0, drive.size(), drive) != 0) return text;
  std::string windows = "C:\\" + text.substr(drive.size());
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

OwnFolder FindOwnFolder(const std::string& own_path) {
  std::string upper = stationdb::UpperCaseCopy(own_path);
  size_t name = upper.find("SETUPWIZ");
  // A program renamed without "SETUPWIZ" in its name: the folder of its file.
  if (name == std::string::npos) name = upper.size();
  size_t separator =
      name == 0 ? std::string::npos : upper.find_last_of("\\/", name - 1);
  std::string kept =
      separator == std::string::npos ? "" : own_path.substr(0, separator);
  char end = own_path.find('\\') == std::string::npos &&
                     own_path.find('/') != std::string::npos
                 ? '/'
                 : '\\';
  if (kept.empty() || kept.back() != end) kept += end;
  return OwnFolder{stationdb::UpperCaseCopy(kept), kept};
}

TForm1::TForm1() {
  Border = ui::BorderStyle::kDialog;  // a close box and nothing else
  Position = ui::FormPosition::kScreenCenter;
  BackColor = ui::clMoneyGreen;
  Width = 520;
  Height = 330;
  LTitulo.SetBounds(12, 10, 496, 24);
  LTitulo.FontBold = true;
  LCorreo.SetBounds(12, 38, 496, 22);
  Memo1.SetBounds(12, 66, 496, 252);
  Memo1.ReadOnly = true;
  Memo1.ScrollBars = true;
  Memo1.WordWrap = false;
  Timer1.SetEnabled(true);
  Timer2.SetEnabled(true);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  OnCreate = [this] { FormCreate(); };
  OnClose = [this] { FormClose(); };
  OnDestroy = [this] { FormDestroy(); };
}

void TForm1::FormCreate() {
  auto& app = ui::Application::Instance();
  Timer1.SetInterval(600);
  Timer2.SetInterval(400);
  if (app.ParamCount() < 3) {
    // The box waits for its OK: the end timer must not close it first.
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    app.MessageBox("ERROR 01: El programa debe cerrar.", app.Title, ui::kMbOk);
    app.Halt(1);  // nothing was logged, so nothing is saved
  }
  Label = app.ParamStr(1);
  Folder = app.ParamStr(2);
  Program = app.ParamStr(3);
  app.Title = kCreditText + Label;
  Caption = app.Title;
  LTitulo.Caption =
      ":.: Programa de Instalaci\xF3"
      "n de " +
      Label;
  Memo1.Lines.Clear();
  Memo1.Lines.Add(kCreditLine);
  Memo1.Lines.Add(
      "Mensajes importantes de la Instalaci\xF3"
      "n");
  Memo1.Lines.Add(
      ":.: Programa de Instalaci\xF3"
      "n de " +
      Label);
  Memo1.Lines.Add("Parametros " + Folder + "*" + Program);
  LCorreo.Caption = kSupportContact;
  HelpFile = "c:\\" + Folder + "\\inst1.hlp";
  // dd/mm/yyyy and the time as hh:mm:ss.
  Memo1.Lines.Add("Fecha y Hora " + stationdb::FooterDate() + " " +
                  stationdb::FooterTime());
  Timer2.SetEnabled(false);
}

void TForm1::Timer1Timer() {
  Timer1.SetEnabled(false);
  OwnFolder own =
      FindOwnFolder(OwnProgramPath(ui::Application::Instance().ParamStr(0)));
  Memo1.Lines.Add(own.logged);
  // A program kept off the drive has a host path for its folder (a rooted
  // path the suite reads is on the drive "c:\" instead).
  const bool changed =
      own.folder.starts_with('/')
          ? ::chdir(platform::ToSystemText(own.folder).c_str()) == 0
          : platform::SetCurrentDir(own.folder);
  if (!changed) platform::ThrowIoError(own.logged, "no se puede cambiar a la carpeta");
  const std::string install = "C:\\" + Folder;
  if (!platform::DirectoryExists(install) && !platform::CreateDir(install))
    platform::ThrowIoError(install, "no se puede crear la carpeta");
  if (!platform::SetCurrentDir(install))
    platform::ThrowIoError(install, "no se puede cambiar a la carpeta");
  Memo1.Lines.Add("PROCESO DE INSTALACION TERMINADO");
  Memo1.Lines.Add("PUEDE INICIAR EL PROGRAMA " + Label);
  // The parts are joined as given; the start is not checked.
  platform::CurrentLauncher().WinExec(install + Program,
                                      platform::ShowMode::kNormal);
  Timer2.SetInterval(15000);
  Timer2.SetEnabled(true);
}

// The application's end destroys the window, which saves the log.
void TForm1::Timer2Timer() {
  Timer2.SetEnabled(false);
  ui::Application::Instance().Terminate();
}

void TForm1::FormClose() { Memo1.Lines.SaveToFile(kLogFile); }

void TForm1::FormDestroy() { Memo1.Lines.SaveToFile(kLogFile); }

}  // namespace sirvela::shell::setupwiz

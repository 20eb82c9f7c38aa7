#include "shell/suitemenu/suitemenu_form.h"

#include <climits>
#include <string>
#include <vector>

#include "platform/build_stamp.h"
#include "platform/files.h"
#include "platform/process.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/text.h"

namespace sirvela::shell::suitemenu {
namespace {

using platform::ShowMode;

enum class Action { kStart, kOpen, kOpenLink };

// One menu item's action and the files whose existence enables it at start
// (an item without a file is always enabled).
struct MenuCommand {
  ui::MenuItem TForm1::*item;
  Action action;
  const char*
      target;  // command line or document; for kOpenLink the link number
  const char* target2;  // a second command line started right after the first
  ShowMode mode;
  const char* needs;
  const char* needs2;
};

constexpr ShowMode kShown = ShowMode::kNormal;
constexpr ShowMode kHidden = ShowMode::kHidden;

// The order of enabling follows the menu: the help items before the program
// items; the end state is the same whatever the order.
constexpr MenuCommand kCommands[] = {
    {&TForm1::Configurar1, Action::kStart, "c:\\vnd\\sirv24\\conf01.bat",
     nullptr, kHidden, "c:\\vnd\\sirv24\\runprefs.EXE",
     "c:\\vnd\\sirv24\\cropsoilsel.EXE"},
    {&TForm1::NuevoCultivo1, Action::kStart,
     "c:\\vnd\\sirv24\\cropedit.exe NUEVO", nullptr, kShown, nullptr, nullptr},
    {&TForm1::NuevoSuelo1, Action::kStart,
     "c:\\vnd\\sirv24\\soiledit.exe NUEVO", nullptr, kShown, nullptr, nullptr},
    {&TForm1::EditaCultivo1, Action::kStart, "c:\\vnd\\sirv24\\cropedit.exe",
     nullptr, kShown, nullptr, nullptr},
    {&TForm1::EditaSuelo1, Action::kStart, "c:\\vnd\\sirv24\\soiledit.exe",
     nullptr, kShown, nullptr, nullptr},
    {&TForm1::ExportaAnual1, Action::kStart, "c:\\vnd\\sirv24\\YEARDATA.EXE",
     nullptr, kShown, "c:\\vnd\\sirv24\\YEARDATA.EXE", nullptr},
    {&TForm1::ExportMensualesHil1, Action::kStart,
     "c:\\vnd\\sirv24\\MONTHROWS.EXE", nullptr, kShown,
     "c:\\vnd\\sirv24\\MONTHROWS.EXE", nullptr},
    {&TForm1::ExportaPromMens1, Action::kStart,
     "c:\\vnd\\sirv24\\MONTHMEANS.EXE", nullptr, kShown,
     "c:\\vnd\\sirv24\\MONTHMEANS.EXE", nullptr},
    {&TForm1::ExportaMensualesCol1, Action::kStart,
     "c:\\vnd\\sirv24\\MONTHCOLS.EXE", nullptr, kShown,
     "c:\\vnd\\sirv24\\MONTHCOLS.EXE", nullptr},
    {&TForm1::Reporte1, Action::kStart, "c:\\vnd\\sirv24\\STATIONSHEET.EXE",
     nullptr, kHidden, "c:\\vnd\\sirv24\\STATIONSHEET.EXE", nullptr},
    {&TForm1::Vandro1, Action::kStart, "c:\\vnd\\sirv24\\CROPFEED.EXE", nullptr,
     kShown, "c:\\vnd\\sirv24\\CROPFEED.EXE", nullptr},
    {&TForm1::CalendariodeRiego1, Action::kStart,
     "c:\\vnd\\sirv24\\irrigcal.exe", nullptr, kShown,
     "c:\\vnd\\sirv24\\irrigcal.exe", nullptr},
    {&TForm1::ISNHdecultivos1, Action::kStart, "c:\\vnd\\sirv24\\waterneed.exe",
     nullptr, kShown, "c:\\vnd\\sirv24\\waterneed.exe", nullptr},
    {&TForm1::IndicedeAridez1, Action::kStart, "c:\\vnd\\sirv24\\aridez.exe",
     nullptr, kShown, "c:\\vnd\\sirv24\\aridez.exe", nullptr},
    {&TForm1::Rendimientodecultivos1, Action::kStart,
     "c:\\vnd\\sirv24\\yieldcalc.exe", nullptr, kShown,
     "c:\\vnd\\sirv24\\yieldcalc.exe", nullptr},
    {&TForm1::PeriododeCrecimiento1, Action::kStart,
     "c:\\vnd\\sirv24\\growperiod.exe", nullptr, kShown,
     "c:\\vnd\\sirv24\\GROWPERIOD.exe", nullptr},
    // chillhours is started too but not looked for: thermeff alone enables the
    // item.
    {&TForm1::EficienciaTermica1, Action::kStart,
     "c:\\vnd\\sirv24\\thermeff.exe", "c:\\vnd\\sirv24\\chillhours.exe", kShown,
     "c:\\vnd\\sirv24\\thermeff.exe", nullptr},
    {&TForm1::Papadakis1, Action::kStart, "c:\\vnd\\sirv24\\ZONECLASS.EXE",
     nullptr, kShown, "c:\\vnd\\sirv24\\ZONECLASS.EXE", nullptr},
    {&TForm1::todos1, Action::kStart, "c:\\vnd\\sirv24\\to2.bat", nullptr,
     kHidden, "c:\\vnd\\sirv24\\to2.bat", nullptr},
    {&TForm1::Datosoriginales1, Action::kStart,
     "c:\\vnd\\sirv24\\restoredata.exe", nullptr, kShown,
     "c:\\vnd\\sirv24\\restoredata.exe", nullptr},
    {&TForm1::CambioClimatico1, Action::kStart,
     "c:\\vnd\\sirv24\\climshift.exe", nullptr, kShown,
     "c:\\vnd\\sirv24\\climshift.exe", nullptr},
    {&TForm1::EstimaVariables1, Action::kStart,
     "c:\\vnd\\sirv24\\derivecols.exe", nullptr, kShown,
     "c:\\vnd\\sirv24\\derivecols.exe", nullptr},
    {&TForm1::PoreEtados1, Action::kOpen, "c:\\vnd\\sirv24\\SIRV2A.htm",
     nullptr, kShown, nullptr, nullptr},
    {&TForm1::PorEstacion1, Action::kOpen, "c:\\vnd\\sirv24\\SIRV2B.htm",
     nullptr, kShown, nullptr, nullptr},
    {&TForm1::Ultimaversion1, Action::kOpenLink, "1", nullptr, kShown, nullptr,
     nullptr},
    {&TForm1::OtrosProgramas1, Action::kOpenLink, "2", nullptr, kShown, nullptr,
     nullptr},
    {&TForm1::PaginaWeb1, Action::kOpenLink, "3", nullptr, kShown, nullptr,
     nullptr},
    {&TForm1::Sugerencias1, Action::kStart,
     "c:\\vnd\\sirv24\\dailytip.exe vnd\\sirv24", nullptr, kShown,
     "c:\\vnd\\sirv24\\DAILYTIP.EXE", nullptr},
    {&TForm1::ComoInstalar1, Action::kOpen, "c:\\vnd\\sirv24\\instal.htm",
     nullptr, kShown, "c:\\vnd\\sirv24\\instal.htm", nullptr},
    {&TForm1::AyudaenHtm1, Action::kOpen, "c:\\vnd\\sirv24\\index.htm", nullptr,
     kShown, "c:\\vnd\\sirv24\\index.htm", nullptr},
    {&TForm1::AyudaenChm1, Action::kOpen, "c:\\vnd\\sirv24\\index64.chm",
     nullptr, kShown, "c:\\vnd\\sirv24\\index64.chm", nullptr},
};

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// How often the openers of pages are looked at while they run.
constexpr int kOpenerPollMs = 250;

}  // namespace

TForm1::TForm1() {
  Border = ui::BorderStyle::kToolWindow;
  NeedsDisplay = true;
  Position = ui::FormPosition::kScreenCenter;
  Width = 380;
  Height = 85;
  Menu = &MainMenu1;
  Lconta1.Caption = "Sirvela 2.4.0.3";
  Lconta1.SetBounds(10, 8, 360, 20);
  Lmensa2.SetBounds(10, 30, 360, 20);

  MainMenu1.Add(Archivo1).Add(Sirvela1).Add(Resultados1).Add(Ayuda1);
  Archivo1.Add(Configurar1)
      .Add(NuevoCultivo1)
      .Add(NuevoSuelo1)
      .Add(EditaCultivo1);
  Archivo1.Add(EditaSuelo1).Add(Salir1);
  for (ui::MenuItem* item :
       {&ExportaAnual1, &ExportMensualesHil1, &ExportaPromMens1,
        &ExportaMensualesCol1, &Reporte1, &Vandro1, &CalendariodeRiego1,
        &ISNHdecultivos1, &IndicedeAridez1, &Rendimientodecultivos1,
        &PeriododeCrecimiento1, &EficienciaTermica1, &Papadakis1, &todos1,
        &Datosoriginales1, &CambioClimatico1, &EstimaVariables1})
    Sirvela1.Add(*item);
  Resultados1.Add(PoreEtados1).Add(PorEstacion1);
  Ayuda1.Add(Ultimaversion1)
      .Add(OtrosProgramas1)
      .Add(PaginaWeb1)
      .Add(Sugerencias1);
  Ayuda1.Add(ComoInstalar1).Add(AyudaenHtm1).Add(AyudaenChm1);

  for (const MenuCommand& command : kCommands) {
    const MenuCommand* c = &command;
    (this->*(c->item)).OnClick = [this, c] {
      auto& launcher = platform::CurrentLauncher();
      switch (c->action) {
        case Action::kStart:
          // Neither start is waited for nor checked.
          launcher.WinExec(c->target, c->mode);
          if (c->target2 != nullptr) launcher.WinExec(c->target2, c->mode);
          break;
        case Action::kOpen:
          OpenPage(c->target);
          break;
        case Action::kOpenLink: {
          const std::string& link =
              Links[static_cast<size_t>(c->target[0] - '1')];
          if (!link.empty()) OpenPage(link);  // an empty link opens nothing
          break;
        }
      }
    };
  }
  Salir1.OnClick = [this] { Salir1Click(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer1.SetEnabled(true);
  OpenerTimer.SetInterval(kOpenerPollMs);
  OpenerTimer.OnTimer = [this] { OpenerTimerTimer(); };
  OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
  auto& app = ui::Application::Instance();
  Caption = std::string(":.: Sirvela 2.4.0.3 (F:.") + kBuildStamp + " )";
  Lmensa2.Caption = ":.:";
  for (int i = 1; i <= app.ParamCount(); ++i) {
    std::string word = AsciiLower(app.ParamStr(i));
    if (word == "beep") platform::CurrentLauncher().MessageBeep();
    if (word == "exit") app.Terminate();
  }
  ReadLinks();
  ReadPollInterval();
  EnableItems();
}

void TForm1::ReadLinks() {
  if (!platform::FileExists(kSitesFile)) {
    for (size_t i = 0; i < Links.size(); ++i) Links[i] = kDefaultLinks[i];
    return;
  }
  stationdb::TextFile f;
  f.Reset(kSitesFile);
  for (std::string& link : Links) link = f.Eof() ? std::string() : f.ReadLn();
  f.Close();
}

// Only line 12 is read, after skipping lines 1 to 11; the header is not
// compared.
void TForm1::ReadPollInterval() {
  if (!platform::FileExists(stationdb::kRunConfigPath)) {
    Timer1.SetInterval(kDefaultPollMs);
    return;
  }
  stationdb::TextFile f;
  f.Reset(stationdb::kRunConfigPath);
  for (int line = 1; line <= 11; ++line) f.SkipLn();
  long long seconds = f.ReadInt64();  // a line that is not a number throws
  f.Close();
  // 0 never polls. A pause the timer cannot hold (negative, or longer than its
  // milliseconds reach) polls at the default interval, as a missing file does,
  // so the stop file is always seen; seconds x 1000 is never formed beyond it.
  if (seconds < 0 || seconds > INT_MAX / 1000) {
    Timer1.SetInterval(kDefaultPollMs);
    return;
  }
  Timer1.SetInterval(static_cast<int>(seconds * 1000));
}

void TForm1::EnableItems() {
  for (const MenuCommand& c : kCommands) {
    if (c.needs == nullptr) continue;
    bool enabled = platform::FileExists(c.needs);
    if (c.needs2 != nullptr)
      enabled = enabled && platform::FileExists(c.needs2);
    (this->*(c.item)).Enabled = enabled;
  }
}

void TForm1::Timer1Timer() {
  if (!platform::FileExists(kStopFile)) return;
  Lmensa2.Caption = "El programa debe cerrarse";
  ui::Application::Instance().Terminate();
}

void TForm1::Salir1Click() { ui::Application::Instance().Halt(0); }

// A page or link that did not open gets one box naming it, as the desktop
// shell gives for a document it cannot open (with no display, the box is
// one line on standard error). The opener is not waited for: the menu stays
// in the user's hands while it starts the page's program, and a failure it
// ends with later is shown then. (The batch programs' results pages stay
// silent, as their runs end right after.)
void TForm1::OpenPage(const std::string& page) {
  auto& launcher = platform::CurrentLauncher();
  std::string failure = launcher.ShellOpen(page);
  if (launcher.OpenersRunning()) OpenerTimer.SetEnabled(true);
  if (!failure.empty()) ui::Application::Instance().ShowMessage(failure);
}

void TForm1::OpenerTimerTimer() {
  auto& launcher = platform::CurrentLauncher();
  std::vector<std::string> failures = launcher.OpenFailures();
  if (!launcher.OpenersRunning()) OpenerTimer.SetEnabled(false);
  // Each box waits for its OK; the timer runs on meanwhile and has already
  // taken these failures, so none is shown twice.
  for (const std::string& failure : failures)
    ui::Application::Instance().ShowMessage(failure);
}

}  // namespace sirvela::shell::suitemenu

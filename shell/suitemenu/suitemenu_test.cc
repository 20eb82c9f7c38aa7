/*
 * Checks the main menu form headless: a test puts files on a temporary drive, creates the form
 * through Start, then runs click handlers or moves the application's simulated clock. A recording
 * launcher stands in for the real one during each test, and its records are turned into short
 * texts to compare. Files have to be on the drive before Start, because enabling files, links and
 * the poll interval take effect when the form is created, while the stop file is looked for at
 * timer ticks. The table kEnabling drives two tests, one on which file enables which item and one
 * that compares the menu with the suite's program list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/process.h"
#include "shell/suitemenu/suitemenu_form.h"
#include "stationdb/core/run_config.h"
#include "testing/test_drive.h"
#include "tools/program_list.h"

namespace sirvela::shell::suitemenu {
namespace {

// Changes only a to z, whatever the locale, so that file names can be compared without regard to
// case: "to2.bat" becomes "TO2.BAT".
std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Searches depth first, testing an item before its submenu; nullptr when neither the items nor
// anything below them has the name.
ui::MenuItem* FindItem(const std::vector<ui::MenuItem*>& items,
                       const std::string& name) {
  for (ui::MenuItem* item : items) {
    if (item->Name == name) return item;
    // Only a hit ends the search here. An item without children gives nullptr, and the loop goes
    // on to its next sibling.
    if (ui::MenuItem* found = FindItem(item->Items, name)) return found;
  }
  return nullptr;
}

// The blank after the kind of call stays even when the argument is empty, so a beep reads "beep "
// in the expected texts.
std::string Describe(const platform::RecordingLauncher::Call& call) {
  return call.what + " " + call.argument +
         (call.mode == platform::ShowMode::kHidden ? " (hidden)" : "");
}

// The editor's default run configuration with `pause` as line 12.
std::string RunConfig(const std::string& pause) {
  std::string text =
      stationdb::RunConfigurationText(stationdb::RunConfiguration{});
  size_t line12 = text.rfind("\r\n", text.size() - 3) + 2;
  // Fails here if the pause stops being the last line or its default changes; otherwise the tests
  // would go on with the wrong line replaced.
  EXPECT_EQ(text.substr(line12), "65\r\n");
  return text.substr(0, line12) + pause + "\r\n";
}

class SuiteMenu : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetLauncherForTest(&launcher_); }
  // Takes the pointer back before launcher_ is destroyed with the fixture, so that nothing
  // launches through a dead object afterwards.
  void TearDown() override { platform::SetLauncherForTest(nullptr); }

  // Resets the application each time, so one test can start the menu repeatedly and see how
  // changed files act. The first argument is the program name, not a command word.
  TForm1* Start(std::vector<std::string> args = {"suitemenu"}) {
    auto& app = ui::Application::ResetForTest(std::move(args));
    return app.CreateForm<TForm1>();
  }
  ui::MenuItem& Item(TForm1* form, const std::string& name) {
    ui::MenuItem* item = FindItem(form->MainMenu1.Items, name);
    EXPECT_NE(item, nullptr) << name;
    return *item;
  }
  // Empties the record as it returns it, so each call gives just what was launched since the one
  // before. The click loop depends on this to compare one item at a time.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& call : launcher_.calls) out.push_back(Describe(call));
    launcher_.calls.clear();
    return out;
  }

  // Lives for the whole test: files written stay in place across several calls of Start until they
  // are removed.
  sirvela::testing::TempDrive drive_;
  platform::RecordingLauncher launcher_;
};

// Items enabled by files, with the file names as the installer may spell them
// (lookup ignores case).
struct Enabling {
  // The component's Name, which FindItem compares, not its caption.
  const char* item;
  // All of these must exist for the item to be enabled. The paths are relative to the root of the
  // temporary drive.
  std::vector<const char*> files;
};
// No file appears in two rows. EachFileEnablesOnlyItsItem needs that, since the files of one row
// must leave the items of all other rows disabled.
const Enabling kEnabling[] = {
    {"Configurar1",
     {"vnd\\sirv24\\runprefs.exe", "vnd\\sirv24\\cropsoilsel.exe"}},
    {"ExportaAnual1", {"vnd\\sirv24\\yeardata.exe"}},
    {"ExportMensualesHil1", {"vnd\\sirv24\\monthrows.exe"}},
    {"ExportaPromMens1", {"vnd\\sirv24\\monthmeans.exe"}},
    {"ExportaMensualesCol1", {"vnd\\sirv24\\monthcols.exe"}},
    {"Reporte1", {"vnd\\sirv24\\stationsheet.exe"}},
    {"Vandro1", {"vnd\\sirv24\\cropfeed.exe"}},
    {"CalendariodeRiego1", {"vnd\\sirv24\\irrigcal.exe"}},
    {"ISNHdecultivos1", {"vnd\\sirv24\\waterneed.exe"}},
    {"IndicedeAridez1", {"vnd\\sirv24\\aridez.exe"}},
    {"Rendimientodecultivos1", {"vnd\\sirv24\\yieldcalc.exe"}},
    {"PeriododeCrecimiento1", {"vnd\\sirv24\\growperiod.exe"}},
    {"EficienciaTermica1", {"vnd\\sirv24\\thermeff.exe"}},
    {"Papadakis1", {"vnd\\sirv24\\zoneclass.exe"}},
    {"todos1", {"vnd\\sirv24\\to2.bat"}},
    {"Datosoriginales1", {"vnd\\sirv24\\restoredata.exe"}},
    {"CambioClimatico1", {"vnd\\sirv24\\climshift.exe"}},
    {"EstimaVariables1", {"vnd\\sirv24\\derivecols.exe"}},
    {"Sugerencias1", {"vnd\\sirv24\\dailytip.exe"}},
    {"ComoInstalar1", {"vnd\\sirv24\\instal.htm"}},
    {"AyudaenHtm1", {"vnd\\sirv24\\index.htm"}},
    {"AyudaenChm1", {"vnd\\sirv24\\index64.chm"}},
};
// Items that need no file. Together with the rows of kEnabling they cover every menu item the form
// declares, so a new item belongs in one of the two tables.
const char* const kAlwaysEnabled[] = {
    "Archivo1",        "NuevoCultivo1", "NuevoSuelo1", "EditaCultivo1",
    "EditaSuelo1",     "Salir1",        "Sirvela1",    "Resultados1",
    "PoreEtados1",     "PorEstacion1",  "Ayuda1",      "Ultimaversion1",
    "OtrosProgramas1", "PaginaWeb1",
};

TEST_F(SuiteMenu, EachFileEnablesOnlyItsItem) {
  for (const Enabling& row : kEnabling) {
    SCOPED_TRACE(row.item);
    // A fresh drive for each row, gone at the end of the pass, so that files of earlier rows
    // cannot enable anything in this one.
    sirvela::testing::TempDrive drive;
    for (const char* file : row.files) drive.Write(file, "x");
    TForm1* form = Start();
    // Both loops run over the same array, so the addresses are equal for exactly one row, the one
    // whose files were written.
    for (const Enabling& other : kEnabling)
      EXPECT_EQ(Item(form, other.item).Enabled, &other == &row) << other.item;
    for (const char* name : kAlwaysEnabled)
      EXPECT_TRUE(Item(form, name).Enabled) << name;
  }
}

// The suite's list of programs installs each program under a name the menu
// finds: with the listed programs installed, every item that needs only
// listed programs is enabled, and every listed program is one the menu needs.
TEST_F(SuiteMenu, ListedProgramsEnableTheirItems) {
  auto listed = [](std::string file) {
    // Leaves the bare file name: "vnd\sirv24\to2.bat" gives "to2.bat". Without a backslash, npos +
    // 1 is 0 and the whole name stays.
    file = file.substr(file.rfind('\\') + 1);
    for (const tools::SuiteProgram& p : tools::kSuitePrograms)
      if (p.kind != tools::ProgramKind::kSetup &&
          AsciiUpper(p.installed) == AsciiUpper(file))
        return true;
    return false;
  };
  for (const tools::SuiteProgram& p : tools::kSuitePrograms)
    if (p.kind != tools::ProgramKind::kSetup)
      drive_.Write(std::string("vnd\\sirv24\\") + p.installed, "x");
  TForm1* form = Start();
  std::vector<std::string> needed;
  for (const Enabling& row : kEnabling) {
    bool all_listed = true;
    for (const char* file : row.files) {
      all_listed = all_listed && listed(file);
      needed.push_back(AsciiUpper(file));
    }
    // A row with a file that the list does not name is passed over, not expected to be disabled.
    if (all_listed) EXPECT_TRUE(Item(form, row.item).Enabled) << row.item;
  }
  for (const tools::SuiteProgram& p : tools::kSuitePrograms) {
    // chillhours runs after thermeff from thermeff's item, which needs only it.
    if (std::string(p.built) == "chillhours") continue;
    // The reverse check covers just the batch and data kinds, so a program of another kind needs
    // no row in kEnabling. The folder is put in front because needed holds whole paths in upper
    // case.
    if (p.kind == tools::ProgramKind::kBatch ||
        p.kind == tools::ProgramKind::kData)
      EXPECT_NE(std::find(needed.begin(), needed.end(),
                          "VND\\SIRV24\\" + AsciiUpper(p.installed)),
                needed.end())
          << p.installed;
  }
}

TEST_F(SuiteMenu, ConfigurationItemNeedsBothEditors) {
  drive_.Write("vnd\\sirv24\\RUNPREFS.EXE", "x");
  EXPECT_FALSE(Start()->Configurar1.Enabled);
  // Removed before the other editor is written, so that each is tried alone; the row in kEnabling
  // covers the two together.
  drive_.Remove("vnd\\sirv24\\RUNPREFS.EXE");
  drive_.Write("vnd\\sirv24\\CROPSOILSEL.EXE", "x");
  EXPECT_FALSE(Start()->Configurar1.Enabled);
}

TEST_F(SuiteMenu, FilesInstalledLaterTakeEffectAtTheNextStart) {
  TForm1* form = Start();
  drive_.Write("vnd\\sirv24\\YEARDATA.EXE", "x");
  // Without a run configuration the poll interval is 10 s, so a minute takes in six ticks, and
  // none of them may enable the item.
  ui::Application::Instance().AdvanceClock(60000);
  EXPECT_FALSE(form->ExportaAnual1.Enabled);
  EXPECT_TRUE(Start()->ExportaAnual1.Enabled);
}

TEST_F(SuiteMenu, EachItemStartsOrOpensItsTarget) {
  drive_.Write("vnd\\sirv24\\sites.txt",
               sirvela::testing::CrLf(
                   {"http://uno.example/v", "http://dos.example/p",
                    "http://tres.example/w", "http://cuatro.example/d"}));
  // Only the link file is on the drive, so many of the items below are disabled. That does not
  // matter here: the test calls OnClick directly, which runs the handler whatever Enabled says.
  TForm1* form = Start();
  struct Click {
    const char* item;
    // In the order they are made; EficienciaTermica1 is the one row with two. Salir1 has no row
    // because its handler ends by an exception, which SalirEndsAtOnce tests.
    std::vector<std::string> calls;
  } clicks[] = {
      {"Configurar1", {"exec c:\\vnd\\sirv24\\conf01.bat (hidden)"}},
      {"NuevoCultivo1", {"exec c:\\vnd\\sirv24\\cropedit.exe NUEVO"}},
      {"NuevoSuelo1", {"exec c:\\vnd\\sirv24\\soiledit.exe NUEVO"}},
      {"EditaCultivo1", {"exec c:\\vnd\\sirv24\\cropedit.exe"}},
      {"EditaSuelo1", {"exec c:\\vnd\\sirv24\\soiledit.exe"}},
      {"ExportaAnual1", {"exec c:\\vnd\\sirv24\\YEARDATA.EXE"}},
      {"ExportMensualesHil1", {"exec c:\\vnd\\sirv24\\MONTHROWS.EXE"}},
      {"ExportaPromMens1", {"exec c:\\vnd\\sirv24\\MONTHMEANS.EXE"}},
      {"ExportaMensualesCol1", {"exec c:\\vnd\\sirv24\\MONTHCOLS.EXE"}},
      {"Reporte1", {"exec c:\\vnd\\sirv24\\STATIONSHEET.EXE (hidden)"}},
      {"Vandro1", {"exec c:\\vnd\\sirv24\\CROPFEED.EXE"}},
      {"CalendariodeRiego1", {"exec c:\\vnd\\sirv24\\irrigcal.exe"}},
      {"ISNHdecultivos1", {"exec c:\\vnd\\sirv24\\waterneed.exe"}},
      {"IndicedeAridez1", {"exec c:\\vnd\\sirv24\\aridez.exe"}},
      {"Rendimientodecultivos1", {"exec c:\\vnd\\sirv24\\yieldcalc.exe"}},
      {"PeriododeCrecimiento1", {"exec c:\\vnd\\sirv24\\growperiod.exe"}},
      {"EficienciaTermica1",
       {"exec c:\\vnd\\sirv24\\thermeff.exe",
        "exec c:\\vnd\\sirv24\\chillhours.exe"}},
      {"Papadakis1", {"exec c:\\vnd\\sirv24\\ZONECLASS.EXE"}},
      {"todos1", {"exec c:\\vnd\\sirv24\\to2.bat (hidden)"}},
      {"Datosoriginales1", {"exec c:\\vnd\\sirv24\\restoredata.exe"}},
      {"CambioClimatico1", {"exec c:\\vnd\\sirv24\\climshift.exe"}},
      {"EstimaVariables1", {"exec c:\\vnd\\sirv24\\derivecols.exe"}},
      {"PoreEtados1", {"open c:\\vnd\\sirv24\\SIRV2A.htm"}},
      {"PorEstacion1", {"open c:\\vnd\\sirv24\\SIRV2B.htm"}},
      {"Ultimaversion1", {"open http://uno.example/v"}},
      {"OtrosProgramas1", {"open http://dos.example/p"}},
      {"PaginaWeb1", {"open http://tres.example/w"}},
      {"Sugerencias1", {"exec c:\\vnd\\sirv24\\dailytip.exe vnd\\sirv24"}},
      {"ComoInstalar1", {"open c:\\vnd\\sirv24\\instal.htm"}},
      {"AyudaenHtm1", {"open c:\\vnd\\sirv24\\index.htm"}},
      {"AyudaenChm1", {"open c:\\vnd\\sirv24\\index64.chm"}},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.item);
    ui::MenuItem& item = Item(form, click.item);
    // Stops the test at an item without a handler, before the next line would call it.
    ASSERT_TRUE(item.OnClick);
    item.OnClick();
    EXPECT_EQ(Calls(), click.calls);
  }
  // No item clicked above opens the fourth link, so its reading is checked on the form itself.
  EXPECT_EQ(form->Links[3], "http://cuatro.example/d");
}

TEST_F(SuiteMenu, ShortLinkFileGivesEmptyLinksThatOpenNothing) {
  // The second line is present but empty and the last two are lacking. Both cases give empty
  // links; the defaults are for a missing file only.
  drive_.Write("vnd\\sirv24\\sites.txt", "http://uno.example/v\r\n\r\n");
  TForm1* form = Start();
  EXPECT_EQ(form->Links,
            (std::array<std::string, 4>{"http://uno.example/v", "", "", ""}));
  form->OtrosProgramas1.OnClick();
  form->PaginaWeb1.OnClick();
  EXPECT_TRUE(Calls().empty());
  form->Ultimaversion1.OnClick();
  EXPECT_EQ(Calls(), std::vector<std::string>{"open http://uno.example/v"});
}

// Headless, the box for a page that did not open is one line.
TEST_F(SuiteMenu, APageThatDidNotOpenIsNamedOnStandardError) {
  TForm1* form = Start();
  launcher_.open_failure = "No se puede abrir c:\\vnd\\sirv24\\SIRV2A.htm: x";
  ::testing::internal::CaptureStderr();
  form->PoreEtados1.OnClick();
  std::string err = ::testing::internal::GetCapturedStderr();
  const std::string line = launcher_.open_failure + "\n";
  // Keeps the subtraction below from wrapping round when less was written than expected. Only the
  // end is compared, so a prefix is allowed, but the count of line ends holds the whole to one
  // line.
  ASSERT_GE(err.size(), line.size()) << err;
  EXPECT_EQ(err.substr(err.size() - line.size()), line);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// An opener that fails after the click, however late, gets the same box
// then; the menu stops looking once no opener runs.
TEST_F(SuiteMenu, APageWhoseOpenerFailsLaterIsNamedThen) {
  TForm1* form = Start();
  const std::string failure =
      "No se puede abrir c:\\vnd\\sirv24\\SIRV2A.htm: no hay un programa "
      "para abrirlo";
  // Unlike open_failure, this one is not reported by the click, so standard error stays empty
  // until the clock moves.
  launcher_.late_failures = {failure};
  ::testing::internal::CaptureStderr();
  form->PoreEtados1.OnClick();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(form->OpenerTimer.Enabled());
  ::testing::internal::CaptureStderr();
  // One second must be enough for OpenerTimer to find the failure, report it once and switch
  // itself off.
  ui::Application::Instance().AdvanceClock(1000);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(failure + "\n"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(form->OpenerTimer.Enabled());
}

TEST_F(SuiteMenu, MissingLinkFileGivesTheDefaults) {
  TForm1* form = Start();
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(form->Links[i], kDefaultLinks[i]);
  form->PaginaWeb1.OnClick();
  EXPECT_EQ(Calls(),
            std::vector<std::string>{"open c:\\vnd\\sirv24\\index.htm"});
}

TEST_F(SuiteMenu, PollIntervalFromLine12) {
  struct Case {
    const char* line12;
    int interval;
  } cases[] = {{"65", 65000}, {"0", 0}, {"1", 1000}, {"  7 ", 7000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line12);
    drive_.Write("vnd\\sirv24\\conf01.txt", RunConfig(c.line12));
    EXPECT_EQ(Start()->Timer1.Interval(), c.interval);
  }
  drive_.Remove("vnd\\sirv24\\conf01.txt");
  EXPECT_EQ(Start()->Timer1.Interval(), 10000);
}

TEST_F(SuiteMenu, Line12NotANumberIsAnErrorAtStartUp) {
  drive_.Write("vnd\\sirv24\\conf01.txt", RunConfig("sesenta"));
  ::testing::internal::CaptureStderr();
  try {
    Start();
    // Reached only if Start returns; the expected path leaves it through HaltRequested with code
    // 1.
    ADD_FAILURE() << "no error";
  } catch (const ui::HaltRequested& halt) {
    EXPECT_EQ(halt.code, 1);
  }
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("error"),
            std::string::npos);
}

TEST_F(SuiteMenu, StopFileClosesTheWindowAtTheNextTick) {
  drive_.Write("vnd\\sirv24\\salir.txt", "");
  TForm1* form = Start();
  auto& app = ui::Application::Instance();
  app.RunTimersUntilIdle();
  EXPECT_TRUE(app.terminated());
  // The file was there before the start, yet the menu closes at the first tick of the default
  // interval and not during start-up.
  EXPECT_EQ(app.NowMs(), 10000);
  EXPECT_EQ(form->Lmensa2.Caption, "El programa debe cerrarse");
}

TEST_F(SuiteMenu, StopFileAppearingLaterIsSeenAtTheFollowingTick) {
  drive_.Write("vnd\\sirv24\\conf01.txt", RunConfig("65"));
  TForm1* form = Start();
  auto& app = ui::Application::Instance();
  app.AdvanceClock(65000);
  EXPECT_FALSE(app.terminated());
  EXPECT_EQ(form->Lmensa2.Caption, ":.:");
  drive_.Write("vnd\\sirv24\\SALIR.TXT", "");
  // The ticks fall at 65000 and 130000. This stops at 129999, so the next millisecond must bring
  // the closing.
  app.AdvanceClock(64999);
  EXPECT_FALSE(app.terminated());
  app.AdvanceClock(1);
  EXPECT_TRUE(app.terminated());
}

TEST_F(SuiteMenu, PauseZeroNeverPollsTheStopFile) {
  drive_.Write("vnd\\sirv24\\conf01.txt", RunConfig("0"));
  drive_.Write("vnd\\sirv24\\salir.txt", "");
  TForm1* form = Start();
  auto& app = ui::Application::Instance();
  // At the default interval a day would hold 8640 ticks, so a timer still running would have seen
  // the file.
  app.AdvanceClock(24LL * 3600 * 1000);
  EXPECT_FALSE(app.terminated());
  EXPECT_EQ(form->Lmensa2.Caption, ":.:");
}

// A pause whose milliseconds no timer holds (9223372036854776 x 1000 passes
// 64 bits) is never multiplied out: the menu polls at the default 10 s, so the
// stop file is still seen.
TEST_F(SuiteMenu, PauseTooLongForTheTimerPollsAtTheDefault) {
  // 2147484 s would be 2147484000 ms, more than the 2147483647 a 32-bit int holds; a negative
  // pause is treated alike.
  for (const char* pause : {"9223372036854776", "2147484", "-5"}) {
    SCOPED_TRACE(pause);
    drive_.Write("vnd\\sirv24\\conf01.txt", RunConfig(pause));
    drive_.Write("vnd\\sirv24\\salir.txt", "");
    TForm1* form = Start();
    EXPECT_EQ(form->Timer1.Interval(), 10000);
    auto& app = ui::Application::Instance();
    app.AdvanceClock(10000);
    EXPECT_TRUE(app.terminated());
    EXPECT_EQ(form->Lmensa2.Caption, "El programa debe cerrarse");
    drive_.Remove("vnd\\sirv24\\salir.txt");
  }
  // The longest pause still taken as written: 2147483000 ms fits.
  drive_.Write("vnd\\sirv24\\conf01.txt", RunConfig("2147483"));
  EXPECT_EQ(Start()->Timer1.Interval(), 2147483000);
}

TEST_F(SuiteMenu, CommandLineWordsInAnyCase) {
  struct Case {
    std::vector<std::string> args;
    int beeps;
    // Expected straight after Start, with no timer tick. A word counts only as a whole, so
    // "exitnow" does not close the menu, and an unknown word such as "bip" is ignored.
    bool terminated;
  } cases[] = {
      {{"suitemenu", "EXIT"}, 0, true},
      {{"suitemenu", "beep", "exit"}, 1, true},
      {{"suitemenu", "Beep", "BEEP"}, 2, false},
      {{"suitemenu", "exitnow", "bip"}, 0, false},
      {{"suitemenu"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TForm1* form = Start(c.args);
    auto& app = ui::Application::Instance();
    EXPECT_EQ(app.terminated(), c.terminated);
    EXPECT_EQ(Calls(),
              std::vector<std::string>(static_cast<size_t>(c.beeps), "beep "));
    // Start-up is complete even when the window is to close.
    EXPECT_EQ(form->Links[0], kDefaultLinks[0]);
    if (c.terminated) {
      // Run only where the window is already to close; in the other cases nothing here would end
      // the loop.
      EXPECT_EQ(app.Run(), 0);
    }
  }
}

TEST_F(SuiteMenu, SalirEndsAtOnce) {
  TForm1* form = Start();
  try {
    // Ends by HaltRequested from within the handler, unlike the command word "exit", which lets
    // start-up finish and marks the application as terminated.
    form->Salir1.OnClick();
    ADD_FAILURE() << "did not end";
  } catch (const ui::HaltRequested& halt) {
    EXPECT_EQ(halt.code, 0);
  }
}

TEST_F(SuiteMenu, CaptionAndMenuCaptions) {
  TForm1* form = Start();
  // With start position 0, rfind can match only at the beginning, so this tests a prefix. The text
  // between it and the closing " )" is left unchecked.
  EXPECT_EQ(form->Caption.rfind(":.: Sirvela 2.4.0.3 (F:.", 0), 0u);
  EXPECT_EQ(form->Caption.substr(form->Caption.size() - 2), " )");
  EXPECT_EQ(form->Lmensa2.Caption, ":.:");
  std::vector<std::string> top;
  for (ui::MenuItem* item : form->MainMenu1.Items) top.push_back(item->Caption);
  EXPECT_EQ(top, (std::vector<std::string>{"&Archivo", "&Sirvela",
                                           "&Resultados", "A&yuda"}));
  // Counts the direct children of the menu, so adding or dropping an item there means changing
  // this number.
  EXPECT_EQ(form->Sirvela1.Items.size(), 17u);
  EXPECT_EQ(form->Archivo1.Items.back()->Caption, "&Salir");
}

}  // namespace
}  // namespace sirvela::shell::suitemenu

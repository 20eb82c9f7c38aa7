#include <gtest/gtest.h>

#include <functional>

#include "platform/system_text.h"
#include "shell/common/dialog_kit.h"
#include "shell/runprefs/runprefs_form.h"
#include "testing/test_drive.h"

namespace sirvela::shell::runprefs {
namespace {

using platform::ui::Application;
using platform::ui::HaltRequested;
constexpr char kConf[] = "c:\\vnd\\sirv24\\conf01.txt";

// A flag line as the file holds it: each flag in three characters.
std::string Flags(int count, const std::function<bool(int)>& set) {
  std::string line;
  for (int k = 1; k <= count; ++k) line += set(k) ? "  1" : "  0";
  return line;
}
std::string Flags(int count, std::vector<int> set) {
  return Flags(count, [&set](int k) {
    return std::find(set.begin(), set.end(), k) != set.end();
  });
}

std::string ConfFile(const std::string& states, const std::string& pause,
                     const std::string& months = "   2   8") {
  return testing::CrLf({"CONF01_SIRV2", "*", "9", months,
                        Flags(49, {1, 12, 49}), Flags(23, {23}), Flags(14, {1}),
                        Flags(12, {2, 3}), Flags(8, {1, 8}), " 1", states,
                        pause});
}

class RunPrefsTest : public ::testing::Test {
 protected:
  RunPrefsTest() { drive_.Write("c:\\vnd\\sirv24\\index.htm", ""); }
  TForm1* Open() {
    Application::ResetForTest({"runprefs"});
    return Application::Instance().CreateForm<TForm1>();
  }
  // Runs a handler and returns the messages it showed, one per line.
  // The boxes' texts in the suite's bytes (standard error has them in UTF-8).
  static std::string Messages(const std::function<void()>& handler) {
    ::testing::internal::CaptureStderr();
    try {
      handler();
    } catch (...) {
      ::testing::internal::GetCapturedStderr();
      throw;
    }
    return platform::FromSystemText(::testing::internal::GetCapturedStderr());
  }
  testing::TempDrive drive_;
};

TEST_F(RunPrefsTest, DefaultsWithRandomTicksAndAnExitWritesTheFile) {
  // 139 list draws in list order (above 75 checks the item), then the colour.
  std::vector<int> draws;
  for (int g = 0; g < 139; ++g) draws.push_back(g % 4 == 0 ? 76 : 75);
  draws.push_back(95);
  SetRandomDrawsForTest(draws);
  TForm1* f = Open();
  EXPECT_EQ(f->EMesi.Text, "2");
  EXPECT_EQ(f->EMesf.Text, "8");
  EXPECT_EQ(f->EPaus.Text, "65");
  EXPECT_EQ(f->Ecfal.Text, "*");
  EXPECT_EQ(f->Ecsep.Text, "9");
  EXPECT_TRUE(f->CBEditar.Checked());
  EXPECT_EQ(f->BackColor, platform::ui::clSkyBlue);
  EXPECT_EQ(f->CLBEstados.Items[21], "22 QUERETARO");
  EXPECT_EQ(f->CLBVar1.Items[0],
            "01 = Estaci\xA2"
            "n");
  EXPECT_EQ(f->CLBVar1.Items[48], "49 = PRECIPITACION EFECTIVA");
  EXPECT_FALSE(drive_.Exists(kConf));

  EXPECT_EQ(Messages([f] { f->EPaus.OnExit(); }), "");
  // Global item g (0-based, over the six lists in order) is checked when
  // g % 4 == 0: CLBVar1 starts at 0, CLBRendi at 49, CLBIsnh at 72, CLBRiego
  // at 86, CLBAridez at 98, CLBEstados at 106.
  auto from = [](int start) {
    return [start](int k) { return (start + k - 1) % 4 == 0; };
  };
  EXPECT_EQ(drive_.Read(kConf),
            testing::CrLf(
                {"CONF01_SIRV2", "*", "9", "   2   8", Flags(49, from(0)),
                 Flags(23, from(49)), Flags(14, from(72)), Flags(12, from(86)),
                 Flags(8, from(98)), " 1", Flags(33, from(106)), "65"}));
}

// "Del Mes Inicial              al   Mes Final": each month's box stands
// after its own words, so the first and the last month can be told apart.
TEST_F(RunPrefsTest, EachMonthBoxStandsAfterItsOwnWords) {
  TForm1* f = Open();
  EXPECT_EQ(f->LMeses.Caption, "Del Mes Inicial");
  EXPECT_EQ(f->LMesFinal.Caption, "al   Mes Final");
  EXPECT_LE(f->LMeses.Left + f->LMeses.Width, f->EMesi.Left);
  EXPECT_LE(f->EMesi.Left + f->EMesi.Width, f->LMesFinal.Left);
  EXPECT_LE(f->LMesFinal.Left + f->LMesFinal.Width, f->EMesf.Left);
}

TEST_F(RunPrefsTest, LoadsTheFileAndWritesItBackUnchanged) {
  std::string conf = ConfFile(Flags(33, {1, 33}), "50000");
  drive_.Write(kConf, conf);
  TForm1* f = Open();
  EXPECT_EQ(f->EPaus.Text, "50000");
  EXPECT_TRUE(f->CLBVar1.IsChecked(11));
  EXPECT_FALSE(f->CLBVar1.IsChecked(10));
  drive_.Remove(kConf);
  EXPECT_EQ(Messages([f] { f->EMesi.OnExit(); }), "");
  EXPECT_EQ(drive_.Read(kConf), conf);
}

TEST_F(RunPrefsTest, NineAndThreeShowTheirMessagesInOrderAndWriteNothing) {
  std::string conf = ConfFile(Flags(33, {1}), "65");
  drive_.Write(kConf, conf);
  TForm1* f = Open();
  f->EMesi.Text = "9";
  f->EMesf.Text = "3";
  EXPECT_EQ(Messages([f] { f->EMesf.OnExit(); }),
            "Error2. Valor fuera de rango\n"
            "Error3. Mes Inicial debe ser menor que Mes-Final\n"
            "Algun error\n");
  EXPECT_EQ(f->EMesi.Text, "1");
  EXPECT_EQ(f->EMesf.Text, "12");
  EXPECT_EQ(drive_.Read(kConf), conf);
  // The reset values take effect at the next exit.
  EXPECT_EQ(Messages([f] { f->EMesf.OnExit(); }), "");
  EXPECT_EQ(drive_.Read(kConf), ConfFile(Flags(33, {1}), "65", "   1  12"));
}

TEST_F(RunPrefsTest, FieldErrors) {
  struct Case {
    const char *first, *last, *pause;
    const char* messages;
    const char *shown_first, *shown_last, *shown_pause;
  } cases[] = {
      {"2", "13", "65", "Error2. Valor fuera de rango\nAlgun error\n", "2",
       "13", "65"},
      {"2", "8", "4",
       "Error4. En el rango de pausa (5 a 10000 segundos)\nAlgun error\n", "2",
       "8", "63"},
      {"2", "8", "100001",
       "Error4. En el rango de pausa (5 a 10000 segundos)\nAlgun error\n", "2",
       "8", "63"},
      {"x", "8", "65",
       "Error1. N\xFA"
       "mero no v\xE1"
       "lido. Favor de introducir un valor correcto\n"
       "Error2. Valor fuera de rango\nAlgun error\n",
       "1", "12", "65"},  // Error2 also resets a last month below 12
      {"0", "", "65",
       "Error1. N\xFA"
       "mero no v\xE1"
       "lido. Favor de introducir un valor correcto\n"
       "Error2. Valor fuera de rango\nAlgun error\n",
       "1", "12", "65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.last + " " + c.pause);
    drive_.Remove(kConf);
    SetRandomDrawsForTest(std::vector<int>(139, 99));
    TForm1* f = Open();
    f->EMesi.Text = c.first;
    f->EMesf.Text = c.last;
    f->EPaus.Text = c.pause;
    EXPECT_EQ(Messages([f] { f->EMesi.OnExit(); }), c.messages);
    EXPECT_EQ(f->EMesi.Text, c.shown_first);
    EXPECT_EQ(f->EMesf.Text, c.shown_last);
    EXPECT_EQ(f->EPaus.Text, c.shown_pause);
    EXPECT_FALSE(drive_.Exists(kConf));
  }
}

TEST_F(RunPrefsTest, NoStateCheckedSavesColimaAndMichoacanAndEnds) {
  drive_.Write(kConf, ConfFile(Flags(33, {2, 3}), "65"));
  TForm1* f = Open();
  f->BInvEstados.OnClick();
  f->BInvEstados.OnClick();
  f->CLBEstados.SetChecked(1, false);
  f->CLBEstados.SetChecked(2, false);
  f->Ecfal.Text = "#";  // typed characters are saved
  f->Ecsep.Text = "";
  std::string messages;
  EXPECT_THROW(messages = Messages([f] { f->BTerminar.OnClick(); }),
               HaltRequested);
  EXPECT_TRUE(f->CLBEstados.IsChecked(5));
  EXPECT_TRUE(f->CLBEstados.IsChecked(15));
  EXPECT_EQ(drive_.Read(kConf),
            testing::CrLf({"CONF01_SIRV2", "#", " ", "   2   8",
                           Flags(49, {1, 12, 49}), Flags(23, {23}),
                           Flags(14, {1}), Flags(12, {2, 3}), Flags(8, {1, 8}),
                           " 1", Flags(33, {6, 16}), "65"}));
}

// A configuration that cannot be read opens an empty form after the error;
// the first write asks before replacing the file with the window's values,
// and only Yes does.
TEST_F(RunPrefsTest, AConfigurationThatCouldNotBeReadIsReplacedOnlyAfterYes) {
  const std::string question =
      std::string(kConf) +
      ": no se pudo leer al abrir la ventana, que no muestra sus datos. "
      "\xBFReemplazarlo con los datos de la ventana? Con No queda como "
      "est\xE1.\n";
  std::string with_nul = ConfFile(Flags(33, {1}), "65");
  with_nul[with_nul.find("   2   8") + 5] = '\0';
  for (const std::string& conf :
       {ConfFile(Flags(33, {1}), "65", "   2   x"), with_nul}) {
    drive_.Write(kConf, conf);
    Application& app = Application::ResetForTest({"runprefs"});
    SetRandomDrawsForTest({99});
    EXPECT_THROW(Messages([&app] { app.CreateForm<TForm1>(); }), HaltRequested);
    auto* f = static_cast<TForm1*>(app.MainForm());
    f->EMesi.Text = "1";
    f->EMesf.Text = "12";
    f->EPaus.Text = "65";
    f->Ecfal.Text = "*";
    f->Ecsep.Text = "9";
    // Headless nobody answers: No, at every exit that would write.
    for (int exit = 0; exit < 2; ++exit)
      EXPECT_TRUE(Messages([f] { f->EMesf.OnExit(); }).ends_with(question));
    EXPECT_EQ(drive_.Read(kConf), conf);
    EXPECT_THROW(Messages([f] { f->BTerminar.OnClick(); }), HaltRequested);
    EXPECT_EQ(drive_.Read(kConf), conf);
    app.SetYesNoAnswerForTest(platform::ui::kIdYes);
    EXPECT_EQ(Messages([f] { f->EMesi.OnExit(); }), question);
    // The empty lists got their two fixed items from the list checks.
    EXPECT_EQ(drive_.Read(kConf),
              testing::CrLf(
                  {"CONF01_SIRV2", "*", "9", "   1  12", Flags(49, {6, 11}),
                   Flags(23, {6, 11}), Flags(14, {6, 11}), Flags(12, {6, 11}),
                   Flags(8, {6, 8}), " 0", Flags(33, {6, 16}), "65"}));
    // Asked once: the next exit writes at once.
    drive_.Remove(kConf);
    EXPECT_EQ(Messages([f] { f->EMesi.OnExit(); }), "");
    EXPECT_TRUE(drive_.Exists(kConf));
  }
}

TEST_F(RunPrefsTest, ListButtonsAndTheEmptyListCheck) {
  drive_.Write(kConf, ConfFile(Flags(33, {2, 3}), "65"));
  TForm1* f = Open();
  f->BTo2To2.OnClick();
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(f->CLBAridez.IsChecked(k));
  f->BInvAridez.OnClick();
  EXPECT_EQ(Messages([f] { f->CLBAridez.OnExit(); }),
            "ERROR:DEBERA SELECCIONAR AL MENOS UNA VARIABLE\n");
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(f->CLBAridez.IsChecked(k), k == 5 || k == 7) << k;
  f->BInvRiego.OnClick();
  f->BInvRiego.OnClick();
  f->BTo2Riego.OnClick();
  EXPECT_TRUE(f->CLBRiego.IsChecked(0));
  EXPECT_EQ(Messages([f] { f->CLBRiego.OnExit(); }), "");
}

}  // namespace
}  // namespace sirvela::shell::runprefs

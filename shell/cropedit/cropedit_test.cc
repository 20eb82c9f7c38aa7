#include <gtest/gtest.h>

#include <sstream>

#include "platform/io_error.h"
#include "platform/system_text.h"
#include "shell/common/dialog_kit.h"
#include "shell/cropedit/cropedit_form.h"
#include "testing/test_drive.h"

namespace sirvela::shell::cropedit {
namespace {

namespace cc = cropclim;
using platform::ui::Application;
constexpr char kChoice[] = "c:\\vnd\\sirv24\\conf1b.txt";
constexpr char kCrop[] = "c:\\vnd\\sirv24\\trigo.cul";

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class CropEditTest : public ::testing::Test {
 protected:
  CropEditTest() {
    drive_.Write(kChoice,
                 std::string(kCrop) + "\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  }
  TForm1* Open(std::vector<std::string> args = {"cropedit"}) {
    Application::ResetForTest(std::move(args));
    SetRandomDrawsForTest({99});
    return Application::Instance().CreateForm<TForm1>();
  }
  // Opens the editor on a record with these values, saves it and returns the
  // saved lines.
  std::vector<std::string> SaveAfter(const cc::CropRecord& record,
                                     const std::function<void(TForm1*)>& edit) {
    cc::WriteCropRecord(kCrop, record);
    TForm1* f = Open();
    edit(f);
    f->BGuardar.OnClick();
    return Lines(drive_.Read(kCrop));
  }
  testing::TempDrive drive_;
};

// The grid's heading: one word over each column, GDD included.
TEST_F(CropEditTest, EachHeadingStandsOverItsOwnColumn) {
  TForm1* f = Open();
  struct Case {
    const char* head;
    const EditColumn* column;
  } cases[] = {{"Kc", &f->EKc},       {"P", &f->EP},         {"IAF", &f->Eiaf},
               {"CTMAX", &f->Ectmax}, {"CTMIN", &f->Ectmin}, {"GDD", &f->Egdd}};
  ASSERT_EQ(f->column_heads.size(), 7u);
  EXPECT_EQ(f->column_heads[0]->Caption, "% de Des.");
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(cases[k].head);
    const platform::ui::Label& head = *f->column_heads[k + 1];
    const platform::ui::Edit& box = *cases[k].column->front();
    EXPECT_EQ(head.Caption, cases[k].head);
    EXPECT_EQ(head.Left, box.Left);
    EXPECT_EQ(head.Width, box.Width);
    EXPECT_LT(head.Top + head.Height, box.Top + 1);
  }
  // The row labels stand under "% de Des.", left of the first column.
  for (const auto& row : f->row_labels) {
    EXPECT_EQ(row->Left, f->column_heads[0]->Left);
    EXPECT_LE(row->Left + row->Width, f->EKc.front()->Left);
  }
}

// The window with its frame (about 10 by 32 pixels more) fits a 1024x768
// screen, and every control lies within the window.
TEST_F(CropEditTest, FitsA1024x768Screen) {
  TForm1* f = Open();
  EXPECT_LE(f->Width + 10, 1024);
  EXPECT_LE(f->Height + 32, 768);
  for (const platform::ui::Control* c : f->controls()) {
    SCOPED_TRACE(c->name());
    EXPECT_GE(c->Left, 0);
    EXPECT_GE(c->Top, 0);
    EXPECT_LE(c->Left + c->Width, f->Width);
    EXPECT_LE(c->Top + c->Height, f->Height);
  }
}

TEST_F(CropEditTest, NewRecordSavedAtOnceHasGrassiKcAndTheResetValues) {
  TForm1* f = Open({"cropedit", "NUEVO"});
  EXPECT_EQ(f->record_path, "c:\\vnd\\sirv24\\cu0001.cul");
  EXPECT_TRUE(f->CBEstimarKc.Checked());
  EXPECT_EQ(f->RGKc2.ItemIndex(), 2);
  EXPECT_EQ(f->RGKc1.ItemIndex(), 3);
  EXPECT_FALSE(f->RGKc1.Enabled);
  // The new record's own Kc values are shown until the first save.
  EXPECT_EQ(f->EKc[0]->Text, "0.21");
  EXPECT_EQ(f->EMes.Text, " 3");
  EXPECT_EQ(f->EDia.Text, "21");
  EXPECT_EQ(f->EHi.Text, "0.3");
  f->BGuardar.OnClick();
  EXPECT_EQ(f->EKc[0]->Text, "0.04");
  EXPECT_EQ(drive_.Read("c:\\vnd\\sirv24\\cu0001.cul"),
            testing::CrLf({
                "VAND_SIRV1_CUL",
                "MAIZ",
                "    80   150    1.50    30     3     0    0.30",
                "    0.0    0.0   30.0    6.0     7.5  1202.0   850.0   503.0",
                "    0.04    0.85    0.50",
                "    0.33    0.82    1.00",
                "    0.56    0.80    1.50",
                "    0.75    0.71    2.00",
                "    0.90    0.65    2.50",
                "    0.99    0.55    2.80",
                "    1.04    0.45    2.90",
                "    1.04    0.43    3.00",
                "    0.99    0.45    3.00",
                "    0.90    0.65    3.00",
                "    0.76    0.70    3.00",
                "   18.00   -2.00  100.00",
                "   21.00   12.00  200.00",
                "   24.00   15.00  450.00",
                "   27.00   16.00  700.00",
                "   29.00   17.00  850.00",
                "   32.00   19.00 1000.00",
                "   34.00   20.00 1300.00",
                "   34.00   21.00 1450.00",
                "   36.00   21.00 1600.00",
                "   38.00   22.00 1800.00",
                "     1     2     3",
            }));
}

TEST_F(CropEditTest, MissingRecordSavedAtOnceTakesTheResetValues) {
  TForm1* f = Open();
  EXPECT_EQ(f->ECultivo.Text,
            "Ma\xED"
            "z");
  EXPECT_EQ(f->RGKc2.ItemIndex(), -1);
  f->BGuardar.OnClick();
  EXPECT_EQ(drive_.Read(kCrop),
            testing::CrLf({
                "VAND_SIRV1_CUL",
                "Ma\xED"
                "z",
                "     1    60    0.55    20     1     0    0.25",
                "    0.0    0.0    0.0    0.0     7.5  1202.0   700.0   503.0",
                "    0.21    0.85    0.50",
                "    0.27    0.82    1.00",
                "    0.50    0.80    1.50",
                "    0.70    0.71    2.00",
                "    0.86    0.65    2.50",
                "    0.95    0.55    2.80",
                "    0.99    0.45    2.90",
                "    0.96    0.43    3.00",
                "    0.84    0.45    3.00",
                "    0.67    0.65    3.00",
                "    0.46    0.70    3.00",
                "    0.00    0.00  100.00",
                "    0.00    0.00  200.00",
                "    0.00    0.00  450.00",
                "    0.00    0.00  700.00",
                "    0.00    0.00  850.00",
                "    0.00    0.00 1000.00",
                "    0.00    0.00 1300.00",
                "    0.00    0.00 1450.00",
                "    0.00    0.00 1600.00",
                "    0.00    0.00 1800.00",
                "     0    -1    -1",
            }));
}

TEST_F(CropEditTest, KcCurvesOfTheStoredMethod) {
  cc::CropRecord r = cc::NewCropRecord();
  r.kc.fill(1.2);
  struct Case {
    int flag, method, single;
    const char *shown_0, *saved_0, *saved_100;
  } cases[] = {
      {1, 0, 3, "0.00", "    0.21", "    0.07"},    // 0 % reset to 0.215
      {1, 5, 3, "0.48", "    0.48", "    0.46"},    // 100 % reset to 0.461
      {1, 6, 6, "0.21", "    0.21", "    0.17"},    // Hansen, FRIJOL
      {1, -1, -1, "0.21", "    0.21", "    0.17"},  // -1 selects item 6
      {0, 2, 3, "1.20", "    1.20", "    1.20"},    // flag 0 keeps the values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    r.kc_estimated = c.flag;
    r.kc_method = c.method;
    r.single_curve_crop = c.single;
    std::string shown;
    auto lines = SaveAfter(r, [&shown](TForm1* f) { shown = f->EKc[0]->Text; });
    EXPECT_EQ(shown, c.shown_0);
    EXPECT_EQ(lines[4].substr(0, 8), c.saved_0);
    EXPECT_EQ(lines[14].substr(0, 8), c.saved_100);
  }
}

TEST_F(CropEditTest, GeneralFieldChecks) {
  cc::CropRecord r = cc::NewCropRecord();
  r.kc_estimated = 0;
  r.optimum_tmax = 30;
  r.optimum_tmin = 10;
  r.base_temperature = 10;
  r.required_degree_days = 1500;
  r.required_precipitation = 600;
  // Line 3: sowing day [0,6) cycle [6,12) depth [12,20) days to depth [20,26)
  // group [26,32) legume [32,38) harvest index [38,46). Line 4: optimum max
  // [0,7) min [7,14) upper [14,21) lower [21,28) base [28,36) degree days
  // [36,44) chill [44,52) precipitation [52,60).
  struct Case {
    const char* field;
    const char* text;
    int line, from, to;
    const char* saved;
  } cases[] = {
      {"EMes", "13", 2, 0, 6, "    21"},  // month 1, day 21
      {"EMes", "x", 2, 0, 6, "    21"},
      {"EDia", "0", 2, 0, 6, "    60"},  // 1 March
      {"ECiclo", "366", 2, 6, 12, "    60"},
      {"EProfRaiz", "x", 2, 12, 20, "    0.55"},
      {"EProfRaiz", "6", 2, 12, 20, "    0.55"},
      {"EDiasProf", "4", 2, 20, 26, "    20"},
      {"EDiasProf", "151", 2, 20, 26, "    20"},
      {"EgRUPO", "5", 2, 26, 32, "     1"},
      {"EHi", "1.01", 2, 38, 46, "    0.25"},
      {"EHi", "x", 2, 38, 46, "    0.25"},
      {"Etopmax", "9", 3, 0, 7, "   21.0"},  // below the held minimum 10
      {"Etopmin", "31", 3, 7, 14, "    7.0"},
      {"Etopmin", "-11", 3, 7, 14, "    7.0"},
      {"EUmbrMax", "5", 3, 14, 21, "   21.0"},  // below the held lower 6
      {"EUmbrMin", "31", 3, 21, 28, "    7.0"},
      {"ETb", "0", 3, 28, 36, "     7.5"},
      {"ETb", "1,5", 3, 28, 36, "     7.4"},
      {"Egddr", "x", 3, 36, 44, "  1201.0"},
      {"Egddr", "5001", 3, 36, 44, "  1202.0"},
      {"EUF", "99", 3, 44, 52, "   700.0"},
      {"EUF", "", 3, 44, 52, "   700.0"},
      {"Epptr", "", 3, 52, 60, "   502.0"},
      {"Epptr", "0", 3, 52, 60, "   503.0"},
      {"Epptr", "5000", 3, 52, 60, "  5000.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    auto lines = SaveAfter(r, [&c](TForm1* f) {
      auto* edit = static_cast<platform::ui::Edit*>(f->FindControl(c.field));
      edit->Text = c.text;
      edit->OnExit();
    });
    EXPECT_EQ(lines[c.line].substr(c.from, c.to - c.from), c.saved);
  }
}

TEST_F(CropEditTest, ColumnChecks) {
  cc::CropRecord r = cc::NewCropRecord();
  r.kc_estimated = 0;
  auto lines = SaveAfter(r, [](TForm1* f) {
    f->Egdd[2]->Text = "150";  // 100, 200, 150: below the row above
    f->Egdd[1]->OnExit();
    EXPECT_EQ(f->Egdd[2]->Text, "450");
    f->EP[10]->Text = "1.6";
    f->Eiaf[0]->Text = "x";
    f->EKc[5]->Text = "0.005";
    f->Ectmax[0]->Text = "19.5";  // typed thresholds are saved
    f->Ectmin[9]->Text = "x";     // not a number: the held value comes back
    f->Ectmin[9]->OnExit();
    EXPECT_EQ(f->Ectmin[9]->Text, "22.00");
  });
  EXPECT_EQ(lines[4], "    0.21    0.85    0.50");   // IAF reset 0.500
  EXPECT_EQ(lines[9], "    0.95    0.55    2.80");   // Kc reset 0.955
  EXPECT_EQ(lines[14], "    0.46    0.70    3.00");  // P reset 0.700
  EXPECT_EQ(lines[15], "   19.50   -2.00  100.00");
  EXPECT_EQ(lines[17], "   24.00   15.00  450.00");
  EXPECT_EQ(lines[24], "   38.00   22.00 1800.00");
}

// Runs a handler and returns what its boxes said, one line each, in the
// suite's bytes.
std::string Boxes(const std::function<void()>& handler) {
  ::testing::internal::CaptureStderr();
  handler();
  return platform::FromSystemText(::testing::internal::GetCapturedStderr());
}

// A threshold the record's field cannot hold (no blank left before it) is
// refused with a box naming the cell and the range, the held value comes
// back, and the save stops there: the record stays as it was.
TEST_F(CropEditTest, ThresholdsThatDoNotFitTheRecordAreRefused) {
  cc::CropRecord r = cc::NewCropRecord();
  r.kc_estimated = 0;
  const std::string range =
      ": el valor no cabe en su campo del registro de cultivo; se admiten "
      "valores de -999.99 a 9999.99.\n";
  struct Case {
    const char* column;
    int row;
    const char* typed;
    const char* refused;  // the cell named, or nullptr: saved as typed
    const char* saved;
  } cases[] = {
      {"Ectmin", 2, "123456", "CTMIN al 30 %", nullptr},
      {"Ectmax", 0, "1e100", "CTMAX al 10 %", nullptr},
      {"Ectmin", 9, "-1000", "CTMIN al 100 %", nullptr},
      {"Ectmax", 5, "9999.996", "CTMAX al 60 %", nullptr},  // 10000.00
      {"Ectmax", 5, "9999.99", nullptr, " 9999.99"},
      {"Ectmin", 0, "-999.99", nullptr, " -999.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + c.typed);
    cc::WriteCropRecord(kCrop, r);
    const std::string before = drive_.Read(kCrop);
    TForm1* f = Open();
    EditColumn& column =
        std::string(c.column) == "Ectmax" ? f->Ectmax : f->Ectmin;
    const std::string held = column[c.row]->Text;
    column[c.row]->Text = c.typed;
    std::string boxes = Boxes([&] { column[c.row]->OnExit(); });
    if (c.refused == nullptr) {
      EXPECT_EQ(boxes, "");
      f->BGuardar.OnClick();
      const int at = std::string(c.column) == "Ectmax" ? 0 : 8;
      EXPECT_EQ(Lines(drive_.Read(kCrop))[15 + c.row].substr(at, 8), c.saved);
      continue;
    }
    EXPECT_EQ(boxes, c.refused + range);
    EXPECT_EQ(column[c.row]->Text, held);
    // Typed again and saved at once: the same box, nothing written.
    column[c.row]->Text = c.typed;
    EXPECT_EQ(Boxes([f] { f->BGuardar.OnClick(); }), c.refused + range);
    EXPECT_EQ(drive_.Read(kCrop), before);
  }

  // A record edited by other means may hold a GDD of any size below a row,
  // so a value in the row's range can still be too wide: refused, the row's
  // reset value shown.
  std::string text = cc::CropRecordText(r);
  text.replace(text.find("   38.00   22.00 1800.00"), 24,
               "   38.00   22.00 1000000.00");
  drive_.Write(kCrop, text);
  TForm1* f = Open();
  f->Egdd[8]->Text = "123456";
  EXPECT_EQ(Boxes([f] { f->Egdd[8]->OnExit(); }), "GDD al 90 %" + range);
  EXPECT_EQ(f->Egdd[8]->Text, "1600");
}

// A record that cannot be read opens an empty form after the error; the
// first save asks before replacing the file with it, and only Yes does.
TEST_F(CropEditTest, ARecordThatCouldNotBeReadIsReplacedOnlyAfterYes) {
  std::string damaged = cc::CropRecordText(cc::NewCropRecord());
  damaged.replace(damaged.find("    1.50"), 8, "    1,50");
  for (const std::string& record :
       {damaged, std::string("VAND_SIRV1_CUL\r\nMA\0IZ\r\n", 22)}) {
    drive_.Write(kCrop, record);
    Application& app = Application::ResetForTest({"cropedit"});
    SetRandomDrawsForTest({99});
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(app.CreateForm<TForm1>(), platform::ui::HaltRequested);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(kCrop),
              std::string::npos);
    auto* f = static_cast<TForm1*>(app.MainForm());
    const std::string question =
        std::string(kCrop) +
        ": no se pudo leer al abrir la ventana, que no muestra sus datos. "
        "\xBFReemplazarlo con los datos de la ventana? Con No queda como "
        "est\xE1.\n";
    // Headless nobody answers: No.
    EXPECT_EQ(Boxes([f] { f->BGuardar.OnClick(); }), question);
    EXPECT_EQ(drive_.Read(kCrop), record);
    app.SetYesNoAnswerForTest(platform::ui::kIdNo);
    EXPECT_EQ(Boxes([f] { f->BGuardar.OnClick(); }), question);
    EXPECT_EQ(drive_.Read(kCrop), record);
    app.SetYesNoAnswerForTest(platform::ui::kIdYes);
    EXPECT_EQ(Boxes([f] { f->BGuardar.OnClick(); }), question);
    EXPECT_EQ(Lines(drive_.Read(kCrop))[1], "");  // the empty form's name
    // Asked once: the next save writes at once.
    drive_.Write(kCrop, record);
    EXPECT_EQ(Boxes([f] { f->BGuardar.OnClick(); }), "");
    EXPECT_NE(drive_.Read(kCrop), record);
  }

  // A choice file that cannot be read names no record: a save is an error
  // naming it.
  drive_.Write(kCrop, damaged);
  drive_.Write(kChoice, std::string("c:\\vnd\0\r\n", 10));
  Application& app = Application::ResetForTest({"cropedit"});
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(app.CreateForm<TForm1>(), platform::ui::HaltRequested);
  ::testing::internal::GetCapturedStderr();
  auto* f = static_cast<TForm1*>(app.MainForm());
  try {
    f->BGuardar.OnClick();
    ADD_FAILURE() << "saved";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(std::string(kChoice) + ": ", 0), 0u);
  }
  EXPECT_EQ(drive_.Read(kCrop), damaged);
}

TEST_F(CropEditTest, MonthDayCycleAndDepthResets) {
  cc::CropRecord r = cc::NewCropRecord();
  r.kc_estimated = 0;
  // Month 2 and day 30: day 1, sowing day 32. A cycle of 20 becomes 60, and
  // then 70 days to maximum root depth become 20.
  auto lines = SaveAfter(r, [](TForm1* f) {
    f->EMes.Text = "2";
    f->EDia.Text = "30";
    f->ECiclo.Text = "20";
    f->EDiasProf.Text = "70";
    f->EDia.OnExit();
    EXPECT_EQ(f->EDia.Text, "1");
    EXPECT_EQ(f->ECiclo.Text, "60");
    EXPECT_EQ(f->EDiasProf.Text, "20");
  });
  EXPECT_EQ(lines[2], "    32    60    1.50    20     3     0    0.30");

  r.sowing_day = 0;  // shown as month 0 and day 0, saved as 1 and 1
  lines = SaveAfter(r, [](TForm1* f) {
    EXPECT_EQ(f->EMes.Text, " 0");
    EXPECT_EQ(f->EDia.Text, " 0");
  });
  EXPECT_EQ(lines[2].substr(0, 6), "     1");
}

}  // namespace
}  // namespace sirvela::shell::cropedit

#include "shell/cropedit/cropedit_form.h"

#include <array>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "cropclim/common/calendar.h"
#include "cropclim/common/choice_file.h"
#include "platform/convert.h"
#include "platform/files.h"
#include "shell/common/dialog_kit.h"
#include "stationdb/climate/calendar.h"
#include "stationdb/core/text.h"

namespace sirvela::shell::cropedit {
namespace {

namespace cc = cropclim;
using stationdb::IntText;
using stationdb::RealText;
using Curve = std::array<double, 11>;

// Kc at 0, 10, ..., 100 % of development for methods 0 to 5.
constexpr Curve kMethodCurves[6] = {
    {0, 0.3564, 0.6457, 0.8546, 0.9831, 1.0312, 0.9989, 0.8861, 0.693, 0.4195,
     0.0656},
    {0.1303, 0.2402, 0.3477, 0.4471, 0.5325, 0.5983, 0.6386, 0.6477, 0.6199,
     0.5493, 0.4303},
    {0.0405, 0.3257, 0.5635, 0.7539, 0.8969, 0.9925, 1.0407, 1.0415, 0.9949,
     0.9009, 0.7595},
    {0.3469, 0.3516, 0.4109, 0.5037, 0.6085, 0.7042, 0.7693, 0.7827, 0.7229,
     0.5688, 0.2989},
    {0.25, 0.29, 0.40, 0.55, 0.71, 0.85, 0.94, 0.96, 0.86, 0.64, 0.25},
    {0.479, 0.5383, 0.6872, 0.8825, 1.0809, 1.2391, 1.3139, 1.262, 1.04, 0.6048,
     0}};
// Method 6, "Hansen (Curva unica)": one curve per single-curve crop.
constexpr Curve kSingleCurves[7] = {
    {0.215, 0.253, 0.424, 0.617, 0.769, 0.895, 0.9652, 0.992, 0.971, 0.885,
     0.752},
    {0.215, 0.263, 0.467, 0.659, 0.816, 0.928, 0.985, 0.986, 0.917, 0.786,
     0.61},
    {0.215, 0.27, 0.496, 0.696, 0.857, 0.955, 0.992, 0.964, 0.845, 0.668,
     0.461},
    {0.215, 0.268, 0.482, 0.682, 0.842, 0.946, 0.99, 0.975, 0.877, 0.718, 0.52},
    {0.215, 0.277, 0.515, 0.717, 0.88, 0.969, 0.99, 0.937, 0.793, 0.595, 0.358},
    {0.215, 0.286, 0.536, 0.742, 0.902, 0.981, 0.985, 0.896, 0.724, 0.503,
     0.222},
    {0.215, 0.289, 0.542, 0.751, 0.91, 0.984, 0.983, 0.882, 0.696, 0.469,
     0.17}};

// Reset texts (also the reset values) of the curve columns.
constexpr const char* kKcReset[11] = {"0.215", "0.270", "0.496", "0.696",
                                      "0.857", "0.955", "0.992", "0.964",
                                      "0.845", "0.668", "0.461"};
constexpr const char* kPReset[11] = {"0.850", "0.820", "0.800", "0.710",
                                     "0.650", "0.550", "0.450", "0.430",
                                     "0.450", "0.650", "0.700"};
constexpr const char* kIafReset[11] = {"0.500", "1.000", "1.500", "2.000",
                                       "2.500", "2.800", "2.900", "3.000",
                                       "3.000", "3.000", "3.000"};
constexpr const char* kGddReset[10] = {"100",  "200",  "450",  "700",  "850",
                                       "1000", "1300", "1450", "1600", "1800"};

constexpr char kMissingRecordName[] =
    "Ma\xED"
    "z";

// A real field: a text that is not a number gets `not_number`, then a value
// outside low..high gets `out_of_range`; each reset puts its text in the
// field. A valid field keeps the text as typed.
double CheckReal(ui::Edit& edit, double low, double high,
                 const char* not_number, const char* out_of_range) {
  double value = 0;
  if (!platform::TryStrToFloat(edit.Text, &value)) {
    edit.Text = not_number;
    value = platform::StrToFloat(not_number);
  }
  if (value < low || value > high) {
    edit.Text = out_of_range;
    value = platform::StrToFloat(out_of_range);
  }
  return value;
}

int CheckInt(ui::Edit& edit, int low, int high, const char* reset) {
  int value = 0;
  if (!platform::TryStrToInt(edit.Text, &value)) {
    edit.Text = reset;
    value = platform::StrToInt(reset);
  }
  if (value < low || value > high) {
    edit.Text = reset;
    value = platform::StrToInt(reset);
  }
  return value;
}

// The month and the day are held in 8 bits.
std::uint8_t CheckByte(ui::Edit& edit, int low, int high, const char* reset) {
  int value = 0;
  if (!platform::TryStrToInt(edit.Text, &value)) {
    edit.Text = reset;
    value = platform::StrToInt(reset);
  }
  auto held = static_cast<std::uint8_t>(value);
  if (held < low || held > high) {
    edit.Text = reset;
    held = static_cast<std::uint8_t>(platform::StrToInt(reset));
  }
  return held;
}

template <size_t N>
void CheckColumn(EditColumn& column, std::array<double, N>& values, double low,
                 double high, const char* const (&reset)[N]) {
  for (size_t i = 0; i < N; ++i)
    values[i] = CheckReal(*column[i], low, high, reset[i], reset[i]);
}

template <size_t N>
void ShowColumn(EditColumn& column, const std::array<double, N>& values) {
  for (size_t i = 0; i < N; ++i) column[i]->Text = RealText(values[i], 4, 2);
}

// The threshold table's values are written :8:2 with nothing between them but
// their leading blanks: a value as wide as the field would run into the one
// before it.
constexpr char kThresholdRange[] = "de -999.99 a 9999.99";
bool FitsThresholdField(double value) {
  return RealText(value, 0, 2).size() < 8;
}

// Says which threshold cells were refused for not fitting the record.
void ShowRefused(const std::vector<std::string>& cells) {
  std::string names;
  for (const std::string& cell : cells)
    names += (names.empty() ? "" : ", ") + cell;
  ui::Application::Instance().ShowMessage(
      names +
      ": el valor no cabe en su campo del registro de cultivo; "
      "se admiten valores " +
      kThresholdRange + ".");
}

// "CTMAX al 10 %", the name of a cell of the threshold table in messages.
std::string CellName(const char* column, size_t row) {
  return std::string(column) + " al " + std::to_string((row + 1) * 10) + " %";
}

// The stored index held in 8 bits; above 6 (which includes -1) selects 6.
int StoredItem(int index) {
  auto held = static_cast<std::uint8_t>(index);
  return held > 6 ? 6 : held;
}

}  // namespace

std::string CropEditTitle() {
  return "Datos del Cultivo (Sirvela 2.4.0.3, " + DialogBuildStamp();
}

TForm1::TForm1() {
  // Within a 1024x768 screen with the window's frame: the general fields one
  // under the other on the left, the development grid and the Kc choices on
  // the right.
  Width = 955;
  Height = 668;
  Border = ui::BorderStyle::kToolWindow;
  NeedsDisplay = true;
  BackColor = ui::clSkyBlue;
  Label1.SetBounds(10, 8, 405, 22);
  // The general fields: the label, the box, then the word after the box
  // (a unit, or the label of a second box on the same line) and that box.
  constexpr int kBoxLeft = 285, kAfterLeft = 355;
  struct Field {
    ui::Label* label;
    const char* caption;
    ui::Edit* edit;
    int max_length;
    ui::Label* after = nullptr;
    const char* after_caption = nullptr;
    ui::Edit* second = nullptr;
  } fields[] = {
      {&LCultivo, "Cultivo               :    ", &ECultivo, 30},
      {&LSiembra, "Fecha de Siembra    MEs:", &EMes, 3, &LDia, "DIA", &EDia},
      {&LCiclo, "Duracion del Ciclo", &ECiclo, 3, &LCicloDias, "Dias"},
      {&LProfRaiz,
       "Profundidad M\xE1"
       "xima de Raices",
       &EProfRaiz, 4, &LProfRaizMetros, "metros"},
      {&LDiasProf,
       "Dias a Prof. M\xE1"
       "xima",
       &EDiasProf, 3, &LDiasProfDias,
       "D\xED"
       "as"},
      {&LgRUPO, "Grupo de Adaptabilidad (1,2,3,4,) :   ", &EgRUPO, 1},
      {nullptr, nullptr, nullptr, 0},  // the legume box
      {&LHi, "Indice de Cosecha    :", &EHi, 4},
      {&Lgddr, "Grados Dias Desarrollo Requeridas  :", &Egddr, 5},
      {&Lpptr, "Precipitacion en el ciclo Requerida  :", &Epptr, 5},
      {&LUF,
       "Unidades Fr\xED"
       "o Requeridas  :",
       &EUF, 5},
      {&LUmbr, "Umbral Max.", &EUmbrMax, 4},
      {&LUmbrMin, "Umbral Min.", &EUmbrMin, 4},
      {&Ltop, "Temp. Optima  Max.", &Etopmax, 4},
      {&LtopMin, "Temp. Optima Min.", &Etopmin, 4},
      {&LTb, "Temp. Base", &ETb, 4},
  };
  int y = 36;
  for (Field& f : fields) {
    if (f.label == nullptr) {
      CBLegum.Caption = "Leguminosa";
      CBLegum.SetBounds(10, y, 150, 26);
      y += 30;
      continue;
    }
    f.label->Caption = f.caption;
    f.edit->MaxLength = f.max_length;
    if (f.edit == &ECultivo) {  // the name takes the whole line
      f.label->SetBounds(10, y + 2, 140, 22);
      f.edit->SetBounds(155, y, 260, 26);
    } else if (f.second != nullptr) {  // month and day
      f.label->SetBounds(10, y + 2, 270, 22);
      f.edit->SetBounds(kBoxLeft, y, 50, 26);
      f.after->Caption = f.after_caption;
      f.after->SetBounds(338, y + 2, 32, 22);
      f.second->SetBounds(372, y, 43, 26);
      f.second->MaxLength = 2;
    } else {
      f.label->SetBounds(10, y + 2, 270, 22);
      f.edit->SetBounds(kBoxLeft, y, 64, 26);
      if (f.after != nullptr) {
        f.after->Caption = f.after_caption;
        f.after->SetBounds(kAfterLeft, y + 2, 60, 22);
      }
    }
    y += 30;
  }

  // The development grid. Each box holds the widest value a record writes
  // with 2 decimals ("1800.00", "-10.00").
  constexpr int kGridLeft = 425, kColumnLeft = 505, kColumnStep = 74;
  constexpr int kBoxWidth = 70, kHeadTop = 36, kRowTop = 60;
  LDesarrollo.Caption = "Los siguientes datos se expresan en % de Des.";
  LDesarrollo.SetBounds(kGridLeft, 8, 510, 22);
  constexpr const char* kHeads[] = {"% de Des.", "Kc",    "P",  "IAF",
                                    "CTMAX",     "CTMIN", "GDD"};
  for (int k = 0; k < 7; ++k) {
    auto head = std::make_unique<ui::Label>(this, "LHead" + std::to_string(k));
    head->Caption = kHeads[k];
    if (k == 0) {
      head->SetBounds(kGridLeft, kHeadTop, kColumnLeft - kGridLeft - 4, 22);
    } else {
      head->SetBounds(kColumnLeft + (k - 1) * kColumnStep, kHeadTop, kBoxWidth,
                      22);
    }
    column_heads.push_back(std::move(head));
  }
  auto add_column = [this](EditColumn& column, const std::string& prefix,
                           bool from_ten, int k) {
    for (int i = from_ten ? 1 : 0; i <= 10; ++i) {
      std::string suffix = from_ten ? std::to_string(i)
                           : i == 0 ? "00"
                                    : std::to_string(i * 10);
      auto edit = std::make_unique<ui::Edit>(this, prefix + suffix);
      edit->SetBounds(kColumnLeft + k * kColumnStep, kRowTop + i * 30,
                      kBoxWidth, 26);
      edit->MaxLength = 6;
      column.push_back(std::move(edit));
    }
  };
  for (int i = 0; i <= 10; ++i) {
    auto label =
        std::make_unique<ui::Label>(this, "LDes" + std::to_string(i * 10));
    label->Caption = std::to_string(i * 10);
    label->SetBounds(kGridLeft, kRowTop + 2 + i * 30, 60, 22);
    row_labels.push_back(std::move(label));
  }
  add_column(EKc, "EKc", false, 0);
  add_column(EP, "EP", false, 1);
  add_column(Eiaf, "Eiaf", false, 2);
  add_column(Ectmax, "Ectmax", true, 3);
  add_column(Ectmin, "Ectmin", true, 4);
  add_column(Egdd, "Egdd", true, 5);

  CBEstimarKc.Caption = "Estimar Valores de Kc";
  CBEstimarKc.SetBounds(kGridLeft, 396, 200, 26);
  RGKc2.Caption = "Metodos para estimar Kc";
  for (const char* name : cc::kKcMethodNames) RGKc2.Items.push_back(name);
  RGKc2.SetBounds(kGridLeft, 426, 250, 190);
  RGKc1.Caption = "Opciones de la Curva Unica";
  for (const char* name : cc::kSingleCurveCropNames)
    RGKc1.Items.push_back(name);
  RGKc1.SetBounds(kGridLeft + 260, 426, 250, 190);
  BGuardar.Caption = "&Guardar";
  BGuardar.SetBounds(Width - 130, Height - 42, 120, 30);
  // The keyboard goes through the window as it is laid out: the general
  // fields, the grid, the Kc choices under it, and the save button last, so
  // that the window opens with the focus on the crop's name, not on a save.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &CBEstimarKc, &RGKc2, &RGKc1, &BGuardar})
    MoveToTabEnd(*c);

  for (ui::Edit* e :
       {&EMes, &EDia, &ECiclo, &EProfRaiz, &EDiasProf, &EgRUPO, &EHi, &Egddr,
        &Epptr, &EUF, &EUmbrMax, &EUmbrMin, &Etopmax, &Etopmin, &ETb})
    e->OnExit = [this] { EMesExit(); };
  for (auto& e : EKc) e->OnExit = [this] { EKc00Exit(); };
  for (auto& e : EP) e->OnExit = [this] { EP00Exit(); };
  for (auto& e : Eiaf) e->OnExit = [this] { Eiaf00Exit(); };
  for (auto& e : Egdd) e->OnExit = [this] { Egdd10Exit(); };
  for (auto* column : {&Ectmax, &Ectmin})
    for (auto& e : *column) e->OnExit = [this] { CtExit(); };
  CBEstimarKc.OnClick = [this] { CBEstimarKcEnter(); };
  CBEstimarKc.OnExit = [this] { CBEstimarKcEnter(); };
  RGKc2.OnClick = [this] { CBEstimarKcEnter(); };
  RGKc1.OnClick = [this] { CBEstimarKcEnter(); };
  BGuardar.OnClick = [this] { BGuardarClick(); };
  OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
  auto& app = ui::Application::Instance();
  if (app.ParamStr(1) == "NUEVO") {
    record_path = cc::NewCropRecordPath();
    crop.kc_estimated = 1;
    crop.kc_method = 2;
    crop.single_curve_crop = 3;
    ApplyKcOptions();
    crop = cc::NewCropRecord();  // overwrites the Kc values loaded above
  } else {
    // An error below skips the rest of the start-up: the form stays empty.
    record_unread_ = true;
    cc::CropSoilChoice choice{cc::kDefaultCropRecordPath, ""};
    cc::ReadChoiceFile(&choice, /*needs_soil_path=*/false);
    record_path = choice.crop_path;
    if (platform::FileExists(record_path)) {
      crop = cc::ReadCropRecord(record_path);
      ApplyKcOptions();
    } else {
      crop = cc::CropRecord();
      crop.name = kMissingRecordName;
    }
    record_unread_ = false;
  }
  Label1.Caption = "Archivo de cultivo = " + record_path;
  ShowRecord();

  Randomize();
  int r = Random(100);
  if (r < 10) {
    BackColor = ui::clCream;
  } else if (r < 20) {
    BackColor = ui::clMedGray;
  } else if (r < 30 || (r >= 40 && r < 50)) {
    BackColor = ui::clSkyBlue;
  } else if (r < 40) {
    BackColor = ui::clSilver;
  } else if (r < 60) {
    BackColor = ui::clMoneyGreen;
  }
}

// Each change runs the Kc handler, as a user's change would: with the flag set
// the Kc values become the stored method's curve.
void TForm1::ApplyKcOptions() {
  CBEstimarKc.SetChecked(static_cast<std::uint8_t>(crop.kc_estimated) == 1);
  RGKc2.SetItemIndex(StoredItem(crop.kc_method));
  RGKc1.SetItemIndex(StoredItem(crop.single_curve_crop));
}

void TForm1::ShowRecord() {
  ECultivo.Text = crop.name;
  cc::DayOfYearToMonthDay(crop.sowing_day, month, day);
  EMes.Text = IntText(month, 2);
  EDia.Text = IntText(day, 2);
  ECiclo.Text = IntText(crop.cycle_length, 3);
  EProfRaiz.Text = RealText(crop.max_root_depth, 3, 1);
  EDiasProf.Text = IntText(crop.days_to_max_root_depth, 3);
  EgRUPO.Text = IntText(crop.adaptability_group, 1);
  CBLegum.SetChecked(crop.legume == 1);
  EHi.Text = RealText(crop.harvest_index, 3, 1);
  Egddr.Text = RealText(crop.required_degree_days, 3, 1);
  Epptr.Text = RealText(crop.required_precipitation, 3, 1);
  EUF.Text = RealText(crop.required_chill_units, 3, 1);
  EUmbrMax.Text = RealText(crop.upper_threshold, 3, 1);
  EUmbrMin.Text = RealText(crop.lower_threshold, 3, 1);
  Etopmax.Text = RealText(crop.optimum_tmax, 3, 1);
  Etopmin.Text = RealText(crop.optimum_tmin, 3, 1);
  ETb.Text = RealText(crop.base_temperature, 3, 1);
  ShowColumn(EKc, crop.kc);
  ShowColumn(EP, crop.p);
  ShowColumn(Eiaf, crop.iaf);
  ShowColumn(Ectmax, crop.ctmax);
  ShowColumn(Ectmin, crop.ctmin);
  ShowColumn(Egdd, crop.gdd);
}

void TForm1::CBEstimarKcEnter() {
  RGKc2.Enabled = CBEstimarKc.Checked();
  RGKc1.Enabled = RGKc2.Enabled && RGKc2.ItemIndex() == 6;
  if (CBEstimarKc.Checked()) LoadKcCurve(RGKc2.ItemIndex());
}

void TForm1::LoadKcCurve(int method) {
  if (method >= 0 && method <= 5) {
    crop.kc = kMethodCurves[method];
  } else if (method == 6) {
    int single = RGKc1.ItemIndex();
    if (single >= 0 && single <= 6) crop.kc = kSingleCurves[single];
  }
  ShowColumn(EKc, crop.kc);
}

void TForm1::EMesExit() {
  month = CheckByte(EMes, 1, 12, "1");
  day = CheckByte(EDia, 1, stationdb::kDaysInMonth[month - 1], "1");
  crop.cycle_length = CheckInt(ECiclo, 30, 365, "60");
  crop.max_root_depth = CheckReal(EProfRaiz, 0.1, 5, "0.55", "0.55");
  crop.days_to_max_root_depth = CheckInt(EDiasProf, 5, crop.cycle_length, "20");
  crop.adaptability_group = CheckInt(EgRUPO, 1, 4, "1");
  crop.harvest_index = CheckReal(EHi, 0.01, 1, "0.25", "0.25");
  crop.required_degree_days = CheckReal(Egddr, 0.01, 5000, "1201", "1202");
  crop.required_precipitation = CheckReal(Epptr, 0.01, 5000, "502", "503");
  crop.base_temperature = CheckReal(ETb, 0.01, 50, "7.4", "7.5");
  crop.required_chill_units = CheckReal(EUF, 100, 1500, "700", "700");
  crop.upper_threshold =
      CheckReal(EUmbrMax, crop.lower_threshold, 60, "21", "21");
  crop.lower_threshold =
      CheckReal(EUmbrMin, -10, crop.upper_threshold, "7", "7");
  crop.optimum_tmax = CheckReal(Etopmax, crop.optimum_tmin, 60, "21", "21");
  crop.optimum_tmin = CheckReal(Etopmin, -10, crop.optimum_tmax, "7", "7");
}

void TForm1::EKc00Exit() { CheckColumn(EKc, crop.kc, 0.01, 1.5, kKcReset); }
void TForm1::EP00Exit() { CheckColumn(EP, crop.p, 0.01, 1.5, kPReset); }
void TForm1::Eiaf00Exit() { CheckColumn(Eiaf, crop.iaf, 0.01, 3, kIafReset); }

// A row's range runs to the held GDD of the row below, which a record written
// by other means may hold at any size: a value in range that does not fit
// its field is refused too, and the row's reset value takes its place.
bool TForm1::Egdd10Exit() {
  std::vector<std::string> refused;
  for (size_t i = 0; i < 10; ++i) {
    double low = i == 0 ? 100 : crop.gdd[i - 1];
    double high = i == 9 ? 1800 : crop.gdd[i + 1];
    crop.gdd[i] = CheckReal(*Egdd[i], low, high, kGddReset[i], kGddReset[i]);
    if (!FitsThresholdField(crop.gdd[i])) {
      refused.push_back(CellName("GDD", i));
      Egdd[i]->Text = kGddReset[i];
      crop.gdd[i] = platform::StrToFloat(kGddReset[i]);
    }
  }
  if (!refused.empty()) ShowRefused(refused);
  return refused.empty();
}

// CTMAX and CTMIN have no range but their fields: a typed number that fits is
// kept and saved, as users expect; one that does not is refused with a box
// and, like a text that is not a number, gets the held value back.
bool TForm1::CtExit() {
  std::vector<std::string> refused;
  for (auto [name, column, values] :
       {std::tuple{"CTMAX", &Ectmax, &crop.ctmax},
        std::tuple{"CTMIN", &Ectmin, &crop.ctmin}}) {
    for (size_t i = 0; i < 10; ++i) {
      double value = 0;
      const bool number = platform::TryStrToFloat((*column)[i]->Text, &value);
      if (number && FitsThresholdField(value)) {
        (*values)[i] = value;
        continue;
      }
      if (number) refused.push_back(CellName(name, i));
      (*column)[i]->Text = RealText((*values)[i], 4, 2);
    }
  }
  if (!refused.empty()) ShowRefused(refused);
  const bool gdd_fits = Egdd10Exit();
  return refused.empty() && gdd_fits;
}

void TForm1::BGuardarClick() {
  if (!MaySaveOverRecord(&record_unread_, record_path, cc::kChoiceFilePath))
    return;
  crop.name = ECultivo.Text;
  CBEstimarKcEnter();
  EMesExit();
  EKc00Exit();
  EP00Exit();
  Eiaf00Exit();
  // Also runs the GDD column check. A refused value was put back and its box
  // shown: the user sees the window's values before anything is saved.
  if (!CtExit()) return;
  crop.legume = CBLegum.Checked() ? 1 : 0;
  crop.sowing_day = cc::MonthDayToDayOfYear(month, day);
  crop.kc_estimated = CBEstimarKc.Checked() ? 1 : 0;
  crop.kc_method = RGKc2.ItemIndex();
  crop.single_curve_crop = RGKc1.ItemIndex();
  cc::WriteCropRecord(record_path, crop);
}

}  // namespace sirvela::shell::cropedit

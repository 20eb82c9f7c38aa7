/*
 * Edits one soil record in a window. FormCreate fills `soil` from a new record, the chosen file or
 * defaults. After that two methods keep fields and record in step: EditDAExit checks the texts
 * into `soil`, and AvailableWater recomputes the derived value and writes the numbers back as
 * text. A texture choice with the box ticked overwrites DA, CC and PMP in `soil`. Saving runs the
 * field checks first, so the file gets the rounded numbers that the window shows.
 */
#include "shell/soiledit/soiledit_form.h"

#include "cropclim/common/choice_file.h"
#include "platform/convert.h"
#include "platform/files.h"
#include "shell/common/dialog_kit.h"
#include "stationdb/core/text.h"

namespace sirvela::shell::soiledit {
namespace {

namespace cc = cropclim;

// DA (g/cm3), CC and PMP (%) of each texture code; code 1 "Ninguna" has none.
struct Texture {
  double da, cc, pmp;
};
// Indexed by the texture code itself, so entry 0 is filler; EstimateSoilFromTexture reads from
// code 2 up.
constexpr Texture kTextures[8] = {
    {0, 0, 0},        {0, 0, 0},          {1.58, 10, 5.5}, {1.30, 22.5, 12.5},
    {1.25, 50, 28.5}, {1.43, 22.5, 12.5}, {1.50, 15, 9.0}, {1.35, 30, 16.5}};

constexpr char kMissingChoiceSoil[] = "c:\\vnd\\sirv24\\arcilla.sue";

// A field's text as a real: `not_number` when it is not one, then
// `out_of_range` when it lies outside low..high. The field shows the value.
double CheckField(ui::Edit& edit, double not_number, double low, double high,
                  double out_of_range) {
  double value = 0;
  if (!platform::TryStrToFloat(edit.Text, &value)) value = not_number;
  // The substitute is range-checked too: an empty PMP with CC at 10 becomes 16.5, which is above
  // 10, and ends as 16.4. That last value is not checked again.
  if (value < low || value > high) value = out_of_range;
  edit.Text = stationdb::RealText(value, 4, 1);
  return value;
}

}  // namespace

std::string SoilEditTitle() {
  return "Datos del Suelo (Sirvela 2.4.0.3, " + DialogBuildStamp();
}

TForm1::TForm1() {
  Width = 620;
  Height = 420;
  Border = ui::BorderStyle::kToolWindow;
  NeedsDisplay = true;
  BackColor = ui::clAqua;
  HelpFile = "c:\\vnda29\\index.hlp";  // help context 10
  struct Row {
    ui::Label* label;
    const char* caption;
    ui::Edit* edit;
  } rows[] = {
      {&LDA, "Densidad Aparente                                gr/cm3",
       &EditDA},
      {&LCC,
       "Contenido de Humedad a 0.3 Atmosferas de tensi\xF3"
       "n          %",
       &EditCC},
      {&LPMP,
       "Contenido de Humedad a 15 Atmosferas  de tensi\xF3"
       "n          %",
       &EditPMP},
      {&LHumIni, "Humedad Inicial                                  % de HA",
       &EditHumIni},
      {&LProf, "Profundidad del Suelo                            metros",
       &EditProf},
      {&LHumAprov, "Humedad Aprovechable                             mm/m",
       &EditHumAprov}};
  int y = 70;
  for (Row& r : rows) {
    r.label->Caption = r.caption;
    r.label->SetBounds(10, y + 2, 430, 22);
    r.edit->SetBounds(450, y, 70, 26);
    r.edit->MaxLength = 5;
    y += 32;
  }
  EditHumAprov.Enabled = false;
  // Leaving one field checks the five together, since the upper limit of PMP depends on CC.
  // EditHumAprov is left out because it is computed.
  for (ui::Edit* e : {&EditDA, &EditCC, &EditPMP, &EditHumIni, &EditProf})
    e->OnExit = [this] { EditDAExit(); };
  RGTextura.Caption = "Textura";
  for (int code = 1; code <= 7; ++code)
    RGTextura.Items.push_back(cc::kTextureNames[code]);
  RGTextura.Columns = 2;
  RGTextura.SetBounds(10, 268, 370, 110);
  RGTextura.OnClick = [this] { RGTexturaClick(); };
  RGTextura.OnExit = [this] { RGTexturaClick(); };
  CBEstimarPF.Caption = "Estimar Propiedades fisicas";
  CBEstimarPF.SetBounds(390, 280, 225, 26);
  CBEstimarPF.OnClick = [this] { RGTexturaClick(); };
  Label1.SetBounds(10, 10, 600, 22);
  BGuardar.Caption = "&Guardar";
  BGuardar.SetBounds(390, 350, 120, 28);
  BGuardar.OnClick = [this] { BGuardarClick(); };
  OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
  Caption = "Datos del Suelo (Sirvela 2.4.0.3, " + DialogBuildStamp() + ")";
  auto& app = ui::Application::Instance();
  if (app.ParamStr(1) == "NUEVO") {
    soil_path = cc::NewSoilRecordPath();
    soil = cc::NewSoilRecord(5);
  } else {
    // An error below skips the rest of the start-up: the form stays empty.
    record_unread_ = true;
    cc::CropSoilChoice choice{"", kMissingChoiceSoil};
    cc::ReadChoiceFile(&choice);
    soil_path = choice.soil_path;
    // A chosen file that does not exist is no error: a default record with texture 0 is edited,
    // and no button is selected.
    soil = platform::FileExists(soil_path) ? cc::ReadSoilRecord(soil_path)
                                           : cc::NewSoilRecord(0);
    // Not reached when the read throws; the flag then stays set and BGuardarClick asks before
    // saving.
    record_unread_ = false;
  }
  if (soil.texture >= 1 && soil.texture <= 7)
    RGTextura.SetItemIndex(soil.texture - 1);
  // Ticked after the texture, so that the texture's values apply at once.
  CBEstimarPF.SetChecked(soil.estimate_properties == 1);
  Label1.Caption = "Archivo de suelo = " + soil_path;
  ClearCanvas();
  TextOut(20, 50, Label1.Caption);
  AvailableWater();

  Randomize();
  int r = Random(100);
  struct Step {
    int below;
    ui::Color colour;
  };
  static constexpr Step kSteps[] = {{60, ui::clMoneyGreen}, {50, ui::clSkyBlue},
                                    {40, ui::clSilver},     {30, ui::clSkyBlue},
                                    {20, ui::clMedGray},    {10, ui::clCream}};
  // The last matching step wins: 35 is below 60, 50 and 40, so it ends at clSilver, while 60 and
  // above keep the constructor's clAqua.
  for (const Step& step : kSteps)
    if (r < step.below) BackColor = step.colour;
}

void TForm1::EditDAExit() {
  soil.bulk_density = CheckField(EditDA, 1.2, 0.1, 2.0, 1.3);
  soil.field_capacity = CheckField(EditCC, 30.2, 1, 100, 30.3);
  // CC has to be checked before this line, as its new value is the upper limit of PMP.
  soil.wilting_point = CheckField(EditPMP, 16.5, 1, soil.field_capacity, 16.4);
  soil.initial_moisture = CheckField(EditHumIni, 45.5, 0, 100, 45.6);
  soil.depth = CheckField(EditProf, 2.2, 0.1, 5, 2.3);
  AvailableWater();
}

// Computes with the numbers as held but shows one decimal, and the next EditDAExit reads the
// rounded texts back. A DA of 1.43 from the table gives 143.0 here, is shown as 1.4, and gives
// 140.0 once the fields are checked.
void TForm1::AvailableWater() {
  soil.available_water = cc::AvailableWater(
      soil.field_capacity, soil.wilting_point, soil.bulk_density);
  EditDA.Text = stationdb::RealText(soil.bulk_density, 4, 1);
  EditCC.Text = stationdb::RealText(soil.field_capacity, 4, 1);
  EditPMP.Text = stationdb::RealText(soil.wilting_point, 4, 1);
  EditHumIni.Text = stationdb::RealText(soil.initial_moisture, 4, 1);
  EditProf.Text = stationdb::RealText(soil.depth, 4, 1);
  EditHumAprov.Text = stationdb::RealText(soil.available_water, 4, 1);
}

void TForm1::RGTexturaClick() {
  if (RGTextura.ItemIndex() == 0) return;  // "Ninguna"
  // With no button selected the index is -1: the estimate then gets code 0 and just refreshes the
  // fields.
  if (CBEstimarPF.Checked()) EstimateSoilFromTexture();
}

void TForm1::EstimateSoilFromTexture() {
  int code = RGTextura.ItemIndex() + 1;
  if (code >= 1) {
    soil.texture = code;
    if (code >= 2) {
      soil.bulk_density = kTextures[code].da;
      soil.field_capacity = kTextures[code].cc;
      soil.wilting_point = kTextures[code].pmp;
    }
  }
  AvailableWater();
}

// A texture picked while the box is clear is not yet in `soil`, so it is fetched here before a
// save; with nothing selected the stored code stays.
void TForm1::TextureCodeFromButtons() {
  if (RGTextura.ItemIndex() >= 0) soil.texture = RGTextura.ItemIndex() + 1;
}

void TForm1::WriteSoilRecord() {
  // Takes in text whose field has not been left yet and recomputes the available water from it.
  EditDAExit();
  TextureCodeFromButtons();
  soil.estimate_properties = CBEstimarPF.Checked() ? 1 : 0;
  cc::WriteSoilRecord(soil_path, soil);
}

void TForm1::BGuardarClick() {
  if (!MaySaveOverRecord(&record_unread_, soil_path, cc::kChoiceFilePath))
    return;
  WriteSoilRecord();
}

}  // namespace sirvela::shell::soiledit

/*
 * Lets the user pick a crop record and a soil record and writes both paths to the choice file. The
 * mode, crop or soil, is set by two buttons together with the file mask and decides which path and
 * validity flag the list works on. A click tests the header of the file and sets that flag, a
 * double click takes the path if the flag is set, and saving writes both paths and ends the
 * program. FormCreate loads the stored choice first, so either path can be left as it was.
 */
#include "shell/cropsoilsel/cropsoilsel_form.h"

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "platform/files.h"
#include "shell/common/dialog_kit.h"
#include "stationdb/core/text.h"

namespace sirvela::shell::cropsoilsel {
namespace {

namespace cc = cropclim;
constexpr char kCropMode[] = "CULTIVO";
constexpr char kSoilMode[] = "SUELO";

}  // namespace

std::string CropSoilSelTitle() {
  return ":.: Configurar Sirvela 2.4.0.3 (" + DialogBuildStamp() + "  )";
}

TForm1::TForm1() {
  Width = 520;
  Height = 400;
  Border = ui::BorderStyle::kToolWindow;
  NeedsDisplay = true;
  BackColor = ui::clGradientInactiveCaption;
  HelpFile = "c:\\sirv24\\index.hlp";  // help context 10
  Label1.SetBounds(10, 10, 500, 22);
  Label2.SetBounds(10, 36, 500, 22);
  Lcultivo.SetBounds(10, 62, 500, 22);
  Lsuelo.SetBounds(10, 88, 500, 22);
  FileListBox1.SetBounds(10, 118, 300, 270);
  BSuelo.Caption = "&Suelo";
  BSuelo.SetBounds(330, 118, 180, 28);
  Bcultivo.Caption = "C&ultivo";
  Bcultivo.SetBounds(330, 154, 180, 28);
  Bguardar.Caption = "&Guardar y Terminar";
  Bguardar.SetBounds(330, 360, 180, 28);

  FileListBox1.OnClick = [this] { FileListBox1Click(); };
  FileListBox1.OnDblClick = [this] { FileListBox1DblClick(); };
  BSuelo.OnClick = [this] { BSueloClick(); };
  Bcultivo.OnClick = [this] { BcultivoClick(); };
  Bguardar.OnClick = [this] { BguardarClick(); };
  OnClick = [this] { FormClick(); };
  OnCreate = [this] { FormCreate(); };
  // Runs from the start; user activity does not restart it.
  Timer1.SetInterval(60000);
  // The timer runs the same handler as the button, so an unattended window also writes the choice
  // and closes.
  Timer1.OnTimer = [this] { BguardarClick(); };
  Timer1.SetEnabled(true);
}

void TForm1::FormCreate() {
  Caption = ":.: Configurar Sirvela 2.4.0.3 (" + DialogBuildStamp() + " )";
  FileListBox1.Mask = "*.cul";
  mode = kCropMode;
  FileListBox1.Directory = "c:\\vnd\\sirv24";
  FileListBox1.Update();
  LoadCropSoilChoice();
  PickFormColour(*this);
}

void TForm1::FormClick() { PickFormColour(*this); }

void TForm1::LoadCropSoilChoice() {
  cc::CropSoilChoice choice{cc::kDefaultCropRecordPath,
                            cc::kDefaultSoilRecordPath};
  // The defaults go in before the read, so a path that the read leaves untouched keeps its
  // default.
  cc::ReadChoiceFile(&choice);
  crop_path = choice.crop_path;
  soil_path = choice.soil_path;
  // At load a path counts as valid if its file exists; the header is compared only when a file is
  // clicked.
  crop_valid = platform::FileExists(crop_path);
  soil_valid = platform::FileExists(soil_path);
  Lcultivo.Caption = crop_path;
  Lsuelo.Caption = soil_path;
}

void TForm1::FileListBox1Click() {
  std::string path = FileListBox1.FileName();
  Label1.Caption = path;
  stationdb::TextFile f;
  f.Reset(path);
  std::string first_line = f.ReadLn();
  f.Close();
  bool crop = mode == kCropMode;
  bool valid =
      first_line == (crop ? cc::kCropRecordHeader : cc::kSoilRecordHeader);
  (crop ? crop_valid : soil_valid) = valid;
  std::string kind = crop ? "Cultivo" : "Suelo";
  Label2.Caption = "Archivo De " + kind + (valid ? " Valido" : " NO Valido");
  Label2.FontColor = valid ? ui::clBlack : ui::clRed;
}

void TForm1::FileListBox1DblClick() {
  // Depends on the flag of the current mode: in CULTIVO with crop_valid false, neither the path
  // nor its label changes.
  if (mode == kCropMode && crop_valid) {
    Lcultivo.Caption = FileListBox1.FileName();
    crop_path = Lcultivo.Caption;
  } else if (mode == kSoilMode && soil_valid) {
    Lsuelo.Caption = FileListBox1.FileName();
    soil_path = Lsuelo.Caption;
  }
}

void TForm1::BSueloClick() {
  FileListBox1.Mask = "*.sue";
  FileListBox1.Update();
  mode = kSoilMode;
}

void TForm1::BcultivoClick() {
  FileListBox1.Mask = "*.cul";
  FileListBox1.Update();
  mode = kCropMode;
}

void TForm1::BguardarClick() {
  cc::CropSoilChoice choice;
  // A path whose flag is false gives way to the default: with crop_valid true and soil_valid
  // false, the shown crop and the default soil are written.
  choice.crop_path =
      crop_valid ? Lcultivo.Caption : std::string(cc::kDefaultCropRecordPath);
  choice.soil_path =
      soil_valid ? Lsuelo.Caption : std::string(cc::kDefaultSoilRecordPath);
  cc::WriteChoiceFile(choice);
  ui::Application::Instance().Halt(0);
}

}  // namespace sirvela::shell::cropsoilsel

#ifndef SIRVELA_SHELL_CROPSOILSEL_CROPSOILSEL_FORM_H_
#define SIRVELA_SHELL_CROPSOILSEL_CROPSOILSEL_FORM_H_

// The crop and soil chooser: lists the crop (or soil) records of the install
// folder, accepts a clicked file by its first line, takes a file on double
// click and writes the choice file on "&Guardar y Terminar" or by itself one
// minute after it opened.

#include <string>

#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace sirvela::shell::cropsoilsel {

namespace ui = platform::ui;

std::string CropSoilSelTitle();

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};
  ui::Label Lcultivo{this, "Lcultivo"};
  ui::Label Lsuelo{this, "Lsuelo"};
  // Fixed on drive C and the install folder; the drive and folder boxes of
  // the original window are hidden and disabled, so they are not drawn here.
  ui::FileListBox FileListBox1{this, "FileListBox1"};
  ui::Button BSuelo{this, "BSuelo"};
  ui::Button Bcultivo{this, "Bcultivo"};
  ui::Button Bguardar{this, "Bguardar"};
  ui::Timer Timer1;

  void FormCreate();
  void FormClick();
  void FileListBox1Click();
  void FileListBox1DblClick();
  void BSueloClick();
  void BcultivoClick();
  void BguardarClick();
  void LoadCropSoilChoice();

  std::string mode;  // "CULTIVO" or "SUELO"
  std::string crop_path, soil_path;
  bool crop_valid = false, soil_valid = false;
};

}  // namespace sirvela::shell::cropsoilsel

#endif  // SIRVELA_SHELL_CROPSOILSEL_CROPSOILSEL_FORM_H_

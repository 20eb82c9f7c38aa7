#ifndef SIRVELA_SHELL_SOILEDIT_SOILEDIT_FORM_H_
#define SIRVELA_SHELL_SOILEDIT_SOILEDIT_FORM_H_

// The soil record editor: DA, CC, PMP, initial moisture and depth with the
// available water computed from them, a texture choice that can fill DA, CC
// and PMP from a table, and "&Guardar" that rewrites the record.

#include <string>

#include "cropclim/common/soil_record.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace sirvela::shell::soiledit {

namespace ui = platform::ui;

std::string SoilEditTitle();

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label LDA{this, "LDA"};
  ui::Edit EditDA{this, "EditDA"};
  ui::Label LCC{this, "LCC"};
  ui::Edit EditCC{this, "EditCC"};
  ui::Label LPMP{this, "LPMP"};
  ui::Edit EditPMP{this, "EditPMP"};
  ui::Label LHumIni{this, "LHumIni"};
  ui::Edit EditHumIni{this, "EditHumIni"};
  ui::Label LProf{this, "LProf"};
  ui::Edit EditProf{this, "EditProf"};
  ui::Label LHumAprov{this, "LHumAprov"};
  ui::Edit EditHumAprov{this, "EditHumAprov"};
  // The texture buttons RBNinguna, RBArena, RBLimo, RBArcilla, RBFranco,
  // RBFrancoarenosa and RBFrancoarcillosa are its items 0 to 6 (codes 1-7).
  ui::RadioGroup RGTextura{this, "RGTextura"};
  ui::CheckBox CBEstimarPF{this, "CBEstimarPF"};
  ui::Label Label1{this, "Label1"};
  ui::Button BGuardar{this, "BGuardar"};

  void FormCreate();
  // The five field checks, then AvailableWater.
  void EditDAExit();
  void RGTexturaClick();
  void BGuardarClick();
  void AvailableWater();
  void EstimateSoilFromTexture();
  void TextureCodeFromButtons();
  void WriteSoilRecord();

  std::string soil_path;
  cropclim::SoilRecord soil;

 private:
  // Set while the record named for editing has not been read whole: the form
  // then holds none of its values, so a save asks before replacing it.
  bool record_unread_ = false;
};

}  // namespace sirvela::shell::soiledit

#endif  // SIRVELA_SHELL_SOILEDIT_SOILEDIT_FORM_H_

#ifndef SIRVELA_SHELL_CROPEDIT_CROPEDIT_FORM_H_
#define SIRVELA_SHELL_CROPEDIT_CROPEDIT_FORM_H_

// The crop record editor: every value of a crop record in one window, silent
// corrections when a field is left, the Kc curve of an estimation method, and
// "&Guardar" that rewrites the whole record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cropclim/common/crop_record.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace sirvela::shell::cropedit {

namespace ui = platform::ui;

std::string CropEditTitle();

// Edits of one column of the development grid, named prefix + suffix
// ("EKc00" ... "EKc100", "Ectmax1" ... "Ectmax10").
using EditColumn = std::vector<std::unique_ptr<ui::Edit>>;

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label Label1{this, "Label1"};
  ui::Button BGuardar{this, "BGuardar"};
  ui::Label LCultivo{this, "LCultivo"};
  ui::Edit ECultivo{this, "ECultivo"};
  // A label whose words name two boxes, or a quantity and its unit, stands in
  // two parts: the second after the first box.
  ui::Label LSiembra{this, "LSiembra"};
  ui::Edit EMes{this, "EMes"};
  ui::Label LDia{this, "LDia"};
  ui::Edit EDia{this, "EDia"};
  ui::Label LCiclo{this, "LCiclo"};
  ui::Edit ECiclo{this, "ECiclo"};
  ui::Label LCicloDias{this, "LCicloDias"};
  ui::Label LProfRaiz{this, "LProfRaiz"};
  ui::Edit EProfRaiz{this, "EProfRaiz"};
  ui::Label LProfRaizMetros{this, "LProfRaizMetros"};
  ui::Label LDiasProf{this, "LDiasProf"};
  ui::Edit EDiasProf{this, "EDiasProf"};
  ui::Label LDiasProfDias{this, "LDiasProfDias"};
  ui::Label LgRUPO{this, "LgRUPO"};
  ui::Edit EgRUPO{this, "EgRUPO"};
  ui::CheckBox CBLegum{this, "CBLegum"};
  ui::Label LHi{this, "LHi"};
  ui::Edit EHi{this, "EHi"};
  ui::Label Lgddr{this, "Lgddr"};
  ui::Edit Egddr{this, "Egddr"};
  ui::Label Lpptr{this, "Lpptr"};
  ui::Edit Epptr{this, "Epptr"};
  ui::Label LUF{this, "LUF"};
  ui::Edit EUF{this, "EUF"};
  ui::Label LUmbr{this, "LUmbr"};
  ui::Edit EUmbrMax{this, "EUmbrMax"};
  ui::Label LUmbrMin{this, "LUmbrMin"};
  ui::Edit EUmbrMin{this, "EUmbrMin"};
  ui::Label Ltop{this, "Ltop"};
  ui::Edit Etopmax{this, "Etopmax"};
  ui::Label LtopMin{this, "LtopMin"};
  ui::Edit Etopmin{this, "Etopmin"};
  ui::Label LTb{this, "LTb"};
  ui::Edit ETb{this, "ETb"};
  ui::Label LDesarrollo{this, "LDesarrollo"};
  // The grid's heading, one word over each column: "% de Des." over the row
  // labels, then "Kc", "P", "IAF", "CTMAX", "CTMIN", "GDD".
  std::vector<std::unique_ptr<ui::Label>> column_heads;
  std::vector<std::unique_ptr<ui::Label>> row_labels;
  EditColumn EKc, EP, Eiaf;   // 0 % ... 100 %
  EditColumn Ectmax, Ectmin;  // 10 % ... 100 %
  EditColumn Egdd;            // 10 % ... 100 %
  ui::CheckBox CBEstimarKc{this, "CBEstimarKc"};
  ui::RadioGroup RGKc2{this, "RGKc2"};
  ui::RadioGroup RGKc1{this, "RGKc1"};

  void FormCreate();
  // The Kc handler: enables the method groups and loads the chosen curve.
  void CBEstimarKcEnter();
  void LoadKcCurve(int method);
  // The general field check of the 15 fields.
  void EMesExit();
  void EKc00Exit();
  void EP00Exit();
  void Eiaf00Exit();
  // The GDD and the CTMAX and CTMIN column checks; false when a value that
  // does not fit its field of the record was refused, with a box.
  bool Egdd10Exit();
  bool CtExit();
  void BGuardarClick();

  std::string record_path;
  cropclim::CropRecord crop;
  std::uint8_t month = 0, day = 0;

 private:
  void ApplyKcOptions();
  void ShowRecord();

  // Set while the record named for editing has not been read whole: the form
  // then holds none of its values, so a save asks before replacing it.
  bool record_unread_ = false;
};

}  // namespace sirvela::shell::cropedit

#endif  // SIRVELA_SHELL_CROPEDIT_CROPEDIT_FORM_H_

#ifndef SIRVELA_SHELL_RUNPREFS_RUNPREFS_FORM_H_
#define SIRVELA_SHELL_RUNPREFS_RUNPREFS_FORM_H_

// The run configuration editor: loads "conf01.txt" (or defaults), checks the
// fields when they are left and writes the whole file when no check failed.

#include <cstdint>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "stationdb/core/run_config.h"

namespace sirvela::shell::runprefs {

namespace ui = platform::ui;

// The application title and window caption.
std::string RunPrefsTitle();

class TForm1 : public ui::Form {
 public:
  TForm1();

  // The month window's label stands in two parts, each before its box.
  ui::Label LMeses{this, "LMeses"};
  ui::Edit EMesi{this, "EMesi"};
  ui::Label LMesFinal{this, "LMesFinal"};
  ui::Edit EMesf{this, "EMesf"};
  ui::Label Lcfal{this, "Lcfal"};
  ui::Edit Ecfal{this, "Ecfal"};
  ui::Label Lcsep{this, "Lcsep"};
  ui::Edit Ecsep{this, "Ecsep"};
  ui::Label LPaus{this, "LPaus"};
  ui::Edit EPaus{this, "EPaus"};
  ui::CheckBox CBEditar{this, "CBEditar"};
  // The row's buttons come before the lists below them: the keyboard goes
  // through the window in the order it is laid out.
  ui::Button BTo2To2{this, "BTo2To2"};
  ui::Button BTerminar{this, "BTerminar"};

  ui::Label LVar1{this, "LVar1"};
  ui::CheckListBox CLBVar1{this, "CLBVar1"};
  ui::Button BTo2Var1{this, "BTo2Var1"};
  ui::Button BInvVar1{this, "BInvVar1"};
  ui::Label LRendi{this, "LRendi"};
  ui::CheckListBox CLBRendi{this, "CLBRendi"};
  ui::Button BTo2Rendi{this, "BTo2Rendi"};
  ui::Button BInvRendi{this, "BInvRendi"};
  ui::Label LIsnh{this, "LIsnh"};
  ui::CheckListBox CLBIsnh{this, "CLBIsnh"};
  ui::Button BTo2Isnh{this, "BTo2Isnh"};
  ui::Button BInvIsnh{this, "BInvIsnh"};
  ui::Label LRiego{this, "LRiego"};
  ui::CheckListBox CLBRiego{this, "CLBRiego"};
  ui::Button BTo2Riego{this, "BTo2Riego"};
  ui::Button BInvRiego{this, "BInvRiego"};
  ui::Label LAridez{this, "LAridez"};
  ui::CheckListBox CLBAridez{this, "CLBAridez"};
  ui::Button BTo2Aridez{this, "BTo2Aridez"};
  ui::Button BInvAridez{this, "BInvAridez"};
  ui::Label LEstados{this, "LEstados"};
  ui::CheckListBox CLBEstados{this, "CLBEstados"};
  ui::Button BTo2Estados{this, "BTo2Estados"};
  ui::Button BInvEstados{this, "BInvEstados"};

  void FormCreate();
  void FormClick();
  // The checks of every field; writes the file when none failed.
  void EMesiExit();
  void BTerminarClick();
  // Checks two fixed items of an empty list (items are numbered from 1).
  void CheckList(ui::CheckListBox& list, int first_item, int second_item);

  // Held values (what is written).
  std::string missing_char, separator_char;
  std::uint8_t first_month = 0, last_month = 0;
  int pause_seconds = 0;

 private:
  struct ListCheck {
    ui::CheckListBox* list;
    int first_item, second_item;
  };
  ListCheck list_checks_[6];
  // Set while the configuration file has not been read whole: the form then
  // holds none of its values, so a write asks before replacing it.
  bool config_unread_ = false;
};

}  // namespace sirvela::shell::runprefs

#endif  // SIRVELA_SHELL_RUNPREFS_RUNPREFS_FORM_H_

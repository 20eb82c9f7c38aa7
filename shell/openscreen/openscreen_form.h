#ifndef SIRVELA_SHELL_OPENSCREEN_OPENSCREEN_FORM_H_
#define SIRVELA_SHELL_OPENSCREEN_OPENSCREEN_FORM_H_

// The start-up screen: the product picture for a few seconds, then the main
// menu (or, right after an installation, the installation's batch file).

#include "platform/ui/application.h"

namespace sirvela::shell::openscreen {

namespace ui = platform::ui;

// Its presence means an installation has just been made.
inline constexpr char kInstallerMarker[] = "c:\\vnd\\sirv24\\SETUPWIZ.exe";
// Both command lines end with one blank.
inline constexpr char kInstallerBatch[] = "c:\\vnd\\sirv24\\ins1.bat ";
inline constexpr char kMainMenu[] = "c:\\vnd\\sirv24\\suitemenu.exe ";

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Image Image1{this, "Image1"};
  ui::Label Label1{this, "Label1"};
  ui::Label Lmensa2{this, "Lmensa2"};
  ui::Timer Timer1;

  void FormCreate();
  void Timer1Timer();
};

}  // namespace sirvela::shell::openscreen

#endif  // SIRVELA_SHELL_OPENSCREEN_OPENSCREEN_FORM_H_

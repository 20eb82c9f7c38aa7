#ifndef SIRVELA_SHELL_SETUPWIZ_SETUPWIZ_FORM_H_
#define SIRVELA_SHELL_SETUPWIZ_SETUPWIZ_FORM_H_

// The last step of an installation: logs the end of the installation, creates
// the install folder when missing, starts the installed program and ends 15
// seconds later, leaving its log in "err1.txt" of the install folder.

#include <string>

#include "platform/ui/application.h"

namespace sirvela::shell::setupwiz {

namespace ui = platform::ui;

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label LTitulo{this, "LTitulo"};
  ui::Label LCorreo{this, "LCorreo"};
  ui::Memo Memo1{this, "Memo1"};
  ui::Timer Timer1;  // the start, 600 ms
  ui::Timer Timer2;  // the end

  std::string Label;    // argument 1: the program label
  std::string Folder;   // argument 2: the install folder below "C:\"
  std::string Program;  // argument 3: the program's path below the folder

  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();
  void FormClose();
  void FormDestroy();
};

// The program's own path as the suite names files: a host path below the
// drive folder becomes "C:\...", a relative one is made absolute first; a
// Windows path is kept, and so is the host path of a program off the drive.
std::string OwnProgramPath(const std::string& argv0);

// The folder that holds the program: the text before the separator that
// precedes "SETUPWIZ" (any case), ended by a separator. `logged` is that text
// upper-cased; `folder` keeps the original case, since on this platform the
// case of a folder's name matters.
struct OwnFolder {
  std::string logged;
  std::string folder;
};
OwnFolder FindOwnFolder(const std::string& own_path);

// The window caption and the application title before the window exists.
std::string SetupWizCaption();

}  // namespace sirvela::shell::setupwiz

#endif  // SIRVELA_SHELL_SETUPWIZ_SETUPWIZ_FORM_H_

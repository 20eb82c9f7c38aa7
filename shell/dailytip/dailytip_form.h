#ifndef SIRVELA_SHELL_DAILYTIP_DAILYTIP_FORM_H_
#define SIRVELA_SHELL_DAILYTIP_DAILYTIP_FORM_H_

// The tip of the day: a line drawn at random from "c:\<folder>\tips1.txt",
// another every minute or on demand.

#include <random>
#include <string>

#include "platform/ui/application.h"

namespace sirvela::shell::dailytip {

namespace ui = platform::ui;

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label Label1{this, "Label1"};
  ui::Button Bsuger{this, "Bsuger"};
  ui::Button BSalir{this, "BSalir"};
  ui::RichEdit RichEdit1{this, "RichEdit1"};
  ui::Timer Timer1;  // a new tip every 60000 ms
  ui::Timer Timer2;  // the start, 300 ms after the window
  ui::Timer Timer3;  // the end, 4000 ms after an error

  // The folder of the tip file below "c:\" (the first argument).
  std::string TipFolder;
  // Draws the tip; reseeded from the clock before every draw unless a test
  // seeded it and cleared ReseedFromClock.
  std::mt19937 Random;
  bool ReseedFromClock = true;

  void FormCreate();
  void Timer2Timer();
  void BsugerClick();
  void BSalirClick();
  void Timer3Timer();

  std::string TipFile() const { return "c:\\" + TipFolder + "\\tips1.txt"; }

 private:
  void ShowMissingFile();
  void Disable();
};

// The window caption and application title.
std::string DailyTipCaption();

}  // namespace sirvela::shell::dailytip

#endif  // SIRVELA_SHELL_DAILYTIP_DAILYTIP_FORM_H_

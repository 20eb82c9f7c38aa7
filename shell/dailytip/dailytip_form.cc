#include "shell/dailytip/dailytip_form.h"

#include <chrono>

#include "platform/build_stamp.h"
#include "platform/files.h"
#include "shell/common/build_texts.h"
#include "stationdb/core/text.h"

namespace sirvela::shell::dailytip {

std::string DailyTipCaption() {
  return std::string(
             "Sugerencia del D\xED"
             "a (") +
         kSupportContact + " F:." + kBuildStamp + " )";
}

TForm1::TForm1() {
  Border = ui::BorderStyle::kDialog;  // a close box and nothing else
  NeedsDisplay = true;                // its timers only bring a new view
  Position = ui::FormPosition::kScreenCenter;
  Width = 460;
  Height = 250;
  Label1.Caption =
      "Sab\xED"
      "a Ud.? Que...!!";
  Label1.FontBold = true;
  Label1.SetBounds(12, 10, 436, 24);
  RichEdit1.SetBounds(12, 40, 436, 150);
  RichEdit1.ReadOnly = true;
  RichEdit1.TabStop = false;
  RichEdit1.Enabled = false;
  Bsuger.Caption = "S&iguiente sugerencia";
  Bsuger.SetBounds(12, 205, 200, 30);
  Bsuger.Enabled = false;
  BSalir.Caption = "&Salir";
  BSalir.SetBounds(348, 205, 100, 30);
  Timer1.SetInterval(60000);
  Timer2.SetInterval(300);
  Timer2.SetEnabled(true);
  Timer3.SetInterval(4000);
  Timer3.SetEnabled(true);
  Timer1.OnTimer = [this] { BsugerClick(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  Timer3.OnTimer = [this] { Timer3Timer(); };
  Bsuger.OnClick = [this] { BsugerClick(); };
  BSalir.OnClick = [this] { BSalirClick(); };
  OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
  Caption = DailyTipCaption();
  RichEdit1.Lines.Clear();
  Timer3.SetEnabled(false);
}

void TForm1::Disable() {
  Bsuger.Enabled = false;
  Timer1.SetEnabled(false);
  RichEdit1.Enabled = false;
  Repaint();
  Timer3.SetEnabled(true);
}

void TForm1::ShowMissingFile() {
  RichEdit1.Lines.Clear();
  RichEdit1.Lines.Add("ERROR:Falta el archivo " + TipFile());
  RichEdit1.Lines.Add(std::string("Favor de ponerse en contacto con ") +
                      kSupportContact);
  ui::Application::Instance().ReportError(RichEdit1.Lines[0]);
}

void TForm1::Timer2Timer() {
  auto& app = ui::Application::Instance();
  Bsuger.Enabled = true;
  Timer1.SetEnabled(true);
  RichEdit1.Enabled = true;
  Repaint();
  if (app.ParamCount() >= 1) {
    TipFolder = app.ParamStr(1);
    if (platform::FileExists(TipFile())) {
      Timer3.SetEnabled(false);
      BsugerClick();
    } else {
      ShowMissingFile();
      Disable();
    }
  } else {
    // With an empty folder the file looked for is "c:\\tips1.txt".
    BsugerClick();
    Repaint();
    Label1.Caption = "ERROR 01: El programa debe cerrar.";
    app.ReportError(Label1.Caption);
    Disable();
  }
  Timer2.SetEnabled(false);
}

void TForm1::BsugerClick() {
  const std::string path = TipFile();
  if (!platform::FileExists(path)) {
    ShowMissingFile();
    return;
  }
  RichEdit1.Lines.Clear();
  // Count the lines; at least one is read, so an empty file counts one.
  stationdb::TextFile f;
  f.Reset(path);
  std::string line;
  int count = 0;
  do {
    line = f.ReadLn();
    ++count;
  } while (!f.Eof());
  f.Close();
  // Every line has the same chance: r from 1 to count - 1 is line r, and r = 0
  // the last line, still held from the count. The count is not limited to 255
  // lines, so a long file keeps every tip in the draw.
  if (ReseedFromClock)
    Random.seed(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
  int r = std::uniform_int_distribution<int>(0, count - 1)(Random);
  if (r > 0) {
    f.Reset(path);
    for (int i = 0; i < r; ++i) line = f.ReadLn();
    f.Close();
  }
  RichEdit1.Lines.Add(line);
}

void TForm1::BSalirClick() { ui::Application::Instance().Halt(0); }

// Ending after an error message says so in the exit status.
void TForm1::Timer3Timer() { ui::Application::Instance().Halt(1); }

}  // namespace sirvela::shell::dailytip

#include "shell/openscreen/openscreen_form.h"

#include <string>

#include "platform/build_stamp.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/process.h"
#include "shell/common/build_texts.h"

namespace sirvela::shell::openscreen {

TForm1::TForm1() {
  Border = ui::BorderStyle::kNone;
  NeedsDisplay = true;
  Position = ui::FormPosition::kScreenCenter;
  BackColor = ui::clWhite;
  HelpFile = "c:\\vnd\\quorvel6\\index.hlp";
  Width = 480;
  Height = 330;
  Image1.SetBounds(0, 0, 480, 270);
  Image1.Stretch = true;
  Label1.SetBounds(12, 276, 456, 22);
  Lmensa2.SetBounds(12, 300, 456, 22);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
  Caption = std::string("Sirvela 2.4.0.3 F:.") + kBuildStamp + "  ";
  Label1.Caption = std::string("Sirvela 2.4.0.3  F:.") + kBuildStamp + "  ";
  Lmensa2.Caption = kCreditLine;
  // A missing or damaged picture leaves the image empty; the start goes on.
  platform::LoadJpeg(kProductPicture, &Image1.Picture);
  Timer1.SetInterval(platform::FileExists(kInstallerMarker) ? 11000 : 5000);
  Timer1.SetEnabled(true);
}

void TForm1::Timer1Timer() {
  Timer1.SetEnabled(false);
  // The start is not checked: a program that cannot start gives no message.
  platform::CurrentLauncher().WinExec(
      platform::FileExists(kInstallerMarker) ? kInstallerBatch : kMainMenu,
      platform::ShowMode::kNormal);
  ui::Application::Instance().Halt(0);
}

}  // namespace sirvela::shell::openscreen

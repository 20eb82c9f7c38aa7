#ifndef SIRVELA_SHELL_STATIONCFG_STATIONCFG_FORM_H_
#define SIRVELA_SHELL_STATIONCFG_STATIONCFG_FORM_H_

// The estimation settings editor: the Pe, Rg and ETo methods, the Reddy
// location, the pan factor and the coefficients A and B, with a monthly
// preview of their effect on a fixed sample station, saved to "conf05a.txt".

#include <array>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace sirvela::shell::stationcfg {

namespace ui = platform::ui;

inline constexpr char kSampleStationPath[] =
    "C:\\vnd\\sirv24\\MEXICO\\MERIVANO.CLI";

std::string StationCfgTitle();

struct DegreesMinutesSeconds {
  int degrees = 0, minutes = 0, seconds = 0;
};
// Brings x into 0..m: whole turns above m are taken off, a negative x is
// counted back from m; exactly m stays m.
double NormalizeAngle(double x, double m);
void CarryMinutesSeconds(DegreesMinutesSeconds* dms);
DegreesMinutesSeconds DegreesToDMS(double x);

// The preview's columns, one value per month (index 0 is January), each
// preset with its missing code.
struct PreviewColumns {
  using Column = std::array<double, 12>;
  Column tmax, tmed, tmin, wind, ndlla, ndd, ndmn, ndn, hrm, ev, ppt, hbs, rg,
      pe, eto;
};

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::RadioGroup RGMetPe{this, "RGMetPe"};
  ui::RadioGroup RGMetRg{this, "RGMetRg"};
  ui::RadioGroup RGmeto2{this, "RGmeto2"};
  ui::RadioGroup RGReddy{this, "RGReddy"};
  ui::Label LCoef{this, "LCoef"};
  ui::Edit ECoef{this, "ECoef"};
  ui::Label LCoefA{this, "LCoefA"};
  ui::Edit ECoefAPres{this, "ECoefAPres"};
  ui::Label LCoefB{this, "LCoefB"};
  ui::Edit ECoefBPres{this, "ECoefBPres"};
  ui::Edit EEstacion{this, "EEstacion"};
  ui::Edit ELatg{this, "ELatg"};
  ui::Edit ELatm{this, "ELatm"};
  ui::Edit ELats{this, "ELats"};
  ui::Edit ELong{this, "ELong"};
  ui::Edit ELonm{this, "ELonm"};
  ui::Edit ELons{this, "ELons"};
  ui::Edit EAltitud{this, "EAltitud"};
  ui::Edit EPeriodo{this, "EPeriodo"};
  ui::Label Label1{this, "Label1"};
  ui::Button BGuardar{this, "BGuardar"};
  ui::Button Bactualiza{this, "Bactualiza"};
  ui::Memo Memo1{this, "Memo1"};
  ui::Timer Timer1;

  void FormCreate();
  void FormClick();
  void BGuardarClick();
  void BactualizaClick();
  void RGmeto2Click();
  void RGMetPeClick();
  void RGMetRgClick();

  PreviewColumns columns;
  int month_count = 0;
  std::string station_name;
  double latitude = 0, longitude = 0;
  int altitude = 0;
  double pan_factor = 0, coef_a = 0, coef_b = 0;

 private:
  void CheckPanFactor();
  void CheckCoefficients();

  // Set while the settings file has not been read whole: the form then holds
  // none of its values, so a save asks before replacing it.
  bool settings_unread_ = false;
};

}  // namespace sirvela::shell::stationcfg

#endif  // SIRVELA_SHELL_STATIONCFG_STATIONCFG_FORM_H_

/*
 * Lets the user choose the formulas for Pe, Rg and Eto, previews them on a sample station and
 * saves the choice. FormCreate loads the settings and fills `columns`, where a month without data
 * holds 99, 999 or 9999. The three method handlers read and write those shared columns, and
 * BactualizaClick prints them without computing anything. One estimate can feed another: Turc
 * reads Rg and two Pe methods read Eto, so the order in which methods are chosen changes the
 * numbers. Saving stores the choices and coefficients, not the columns.
 */
#include "shell/stationcfg/stationcfg_form.h"

#include <cmath>

#include "platform/convert.h"
#include "platform/files.h"
#include "shell/common/dialog_kit.h"
#include "stationdb/climate/calendar.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/climate/formulas.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::shell::stationcfg {
namespace {

namespace sd = stationdb;
using sd::IntText;
using sd::kDaysInMonth;
using sd::kFixedMidMonthDay;
using sd::RealText;

// An estimate reaches the preview only when the formula gave a number.
void Store(double value, double* cell) {
  // A NaN or an infinity leaves the cell as it was, be it an earlier estimate or the missing mark.
  if (std::isfinite(value)) *cell = value;
}

// A coefficient field: a text that is not a number, or a value outside
// low..high, becomes the replacement, which the field then shows.
double CheckCoefficient(ui::Edit& edit, double low, double high,
                        double replacement, const char* replacement_text) {
  double value = 0;
  // The conversion is tried first, so the limits are compared just when `value` holds a number. A
  // text that passes stays as typed; a rejected one is replaced both in the field and in the
  // result.
  if (!platform::TryStrToFloat(edit.Text, &value) || value < low ||
      value > high) {
    value = replacement;
    edit.Text = replacement_text;
  }
  return value;
}

template <size_t N>
std::vector<std::string> EditorItems(const sd::MethodNames (&methods)[N]) {
  // Items keep the order of the method table, so an item's index is also its position there.
  std::vector<std::string> items;
  for (const auto& m : methods) items.push_back(m.editor_item);
  return items;
}

}  // namespace

std::string StationCfgTitle() {
  return "Metodos para estimar Pe, Rg, y Eto (Sirvela 2.4.0.3, " +
         DialogBuildStamp() + "  )";
}

// Brings an angle into 0..m, with m itself left as it is. With m = 360, 725 loses two turns and
// gives 5; -400 is cut to -40 and then gives 320.
double NormalizeAngle(double x, double m) {
  if (x > m) x -= std::trunc(x / m) * m;
  if (x < 0) x = m + (x - std::trunc(x / m) * m);
  return x;
}

// Seconds are carried first, so that a minute gained there can still become a degree: 20 59 60
// turns into 20 60 0 and then 21 0 0.
void CarryMinutesSeconds(DegreesMinutesSeconds* dms) {
  dms->minutes += dms->seconds / 60;
  dms->seconds %= 60;
  dms->degrees += dms->minutes / 60;
  dms->minutes %= 60;
}

DegreesMinutesSeconds DegreesToDMS(double x) {
  x = NormalizeAngle(x, 360);
  DegreesMinutesSeconds dms;
  dms.degrees = static_cast<int>(std::trunc(x));
  double t = 60 * (x - std::trunc(x));
  // Rounding can give 60 seconds: for 20.99999, t is 59.9994, which leaves 59 minutes and 59.96
  // seconds.
  dms.seconds = static_cast<int>(std::nearbyint(60 * (t - std::trunc(t))));
  dms.minutes = static_cast<int>(std::trunc(t));
  if (dms.minutes >= 60) {
    ++dms.degrees;
    dms.minutes -= 60;
  }
  if (dms.seconds >= 60) {
    ++dms.minutes;
    dms.seconds -= 60;
  }
  // The step above may have raised the minutes to 60 after their own check, as with 20.99999; the
  // carry makes that 21 0 0.
  CarryMinutesSeconds(&dms);
  return dms;
}

TForm1::TForm1() {
  Width = 900;
  Height = 640;
  Border = ui::BorderStyle::kToolWindow;
  NeedsDisplay = true;  // its timers only bring a new view
  BackColor = ui::clSkyBlue;
  HelpFile = "c:\\vnda29\\index.hlp";  // help context 10
  RGMetPe.Caption = "Met. Prec. Efectiva";
  RGMetPe.Items = EditorItems(sd::kPeMethods);
  RGMetPe.SetBounds(10, 10, 210, 170);
  RGMetRg.Caption = "Estimar Rg";
  RGMetRg.Items = EditorItems(sd::kRgMethods);
  RGMetRg.SetBounds(230, 10, 160, 170);
  RGmeto2.Caption = "Metodos para estimar Eto";
  RGmeto2.Items = EditorItems(sd::kEtoMethods);
  RGmeto2.SetBounds(400, 10, 200, 130);
  RGReddy.Caption = "Estacion Ubicada en:";
  RGReddy.Items = {"Continental", "Costa"};
  RGReddy.SetBounds(610, 10, 170, 80);
  struct Coef {
    ui::Label* label;
    const char* caption;
    ui::Edit* edit;
    int y;
  } coefs[] = {{&LCoef, "Factor de Tina : ", &ECoef, 150},
               {&LCoefA, "Coeficiente A =", &ECoefAPres, 185},
               {&LCoefB, "Coeficiente B =", &ECoefBPres, 215}};
  for (Coef& c : coefs) {
    c.label->Caption = c.caption;
    c.label->SetBounds(400, c.y + 2, 130, 22);
    c.edit->SetBounds(535, c.y, 70, 26);
    c.edit->MaxLength = 6;
  }
  EEstacion.MaxLength = 30;
  EEstacion.SetBounds(10, 280, 300, 26);
  int x = 320;
  for (ui::Edit* e :
       {&ELatg, &ELatm, &ELats, &ELong, &ELonm, &ELons, &EAltitud, &EPeriodo}) {
    e->SetBounds(x, 280, 55, 26);
    x += 60;
  }
  for (ui::Edit* e : {&EEstacion, &ELatg, &ELatm, &ELats, &ELong, &ELonm,
                      &ELons, &EAltitud, &EPeriodo})
    e->ReadOnly = true;
  // Below the coefficients: the sample path is longer than the room beside
  // them.
  Label1.SetBounds(10, 252, 600, 22);
  BGuardar.Caption = "&Guardar Seleccion";
  BGuardar.SetBounds(620, 150, 170, 28);
  Bactualiza.Caption = "Actualizar Vista";
  Bactualiza.SetBounds(620, 185, 170, 28);
  Memo1.ReadOnly = true;
  Memo1.ScrollBars = true;
  // Fixed pitch, so that each value stands under its heading.
  Memo1.FontName = "Courier New";
  Memo1.FontSize = 13;
  Memo1.SetBounds(10, 315, 880, 315);

  RGmeto2.OnClick = [this] { RGmeto2Click(); };
  RGMetPe.OnClick = [this] { RGMetPeClick(); };
  RGMetRg.OnClick = [this] { RGMetRgClick(); };
  BGuardar.OnClick = [this] { BGuardarClick(); };
  Bactualiza.OnClick = [this] { BactualizaClick(); };
  OnClick = [this] { FormClick(); };
  OnCreate = [this] { FormCreate(); };
  Timer1.SetInterval(60000);
  Timer1.OnTimer = [this] { BactualizaClick(); };
  Timer1.SetEnabled(true);
}

void TForm1::FormCreate() {
  Caption = "Metodos para estimar Pe, Rg y Eto  (Vandro2.9.0.3, " +
            DialogBuildStamp() + "  )";
  sd::EstimationSettings s;
  // A read error skips the rest of the start-up: the form stays empty.
  settings_unread_ = true;
  sd::ReadEstimationSettings(sd::kEstimationSettingsPath, &s);
  // The flag stays set when the read throws, so that BGuardarClick asks before it replaces
  // settings the form did not show.
  settings_unread_ = false;
  ECoef.Text = RealText(s.pan_factor, 2, 2);
  ECoefAPres.Text = RealText(s.coef_a, 2, 2);
  ECoefBPres.Text = RealText(s.coef_b, 2, 2);
  RGReddy.SetItemIndex(s.reddy_location);
  RGMetPe.SetItemIndex(s.pe_method);
  RGMetRg.SetItemIndex(s.rg_method);
  RGmeto2.SetItemIndex(s.eto_method == 0 ? 1 : s.eto_method);

  // Marks for a month without data. They have to agree with the constants given to IsMissing and
  // with the `missing` values in BactualizaClick, or a mark would be taken for a measurement.
  for (auto* c : {&columns.tmax, &columns.tmin, &columns.tmed, &columns.wind,
                  &columns.ndlla, &columns.ndd, &columns.ndmn, &columns.ndn})
    c->fill(99);
  columns.hrm.fill(999);
  for (auto* c : {&columns.ev, &columns.ppt, &columns.hbs, &columns.rg,
                  &columns.pe, &columns.eto})
    c->fill(9999);
  int lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0;
  if (platform::FileExists(kSampleStationPath)) {
    sd::StationRecord r;
    sd::PresetStationRecord(&r);
    sd::ReadStationClimateFile(kSampleStationPath, &r);
    station_name = r.name;
    lat_deg = r.lat_deg, lat_min = r.lat_min;
    lon_deg = r.lon_deg, lon_min = r.lon_min;
    altitude = static_cast<int>(r.altitude);
    // Wind has no entry here, so its column keeps the mark 99 and prints blank.
    struct Field {
      PreviewColumns::Column* column;
      int series;
    } fields[] = {{&columns.tmax, sd::kTmax}, {&columns.tmed, sd::kTmed},
                  {&columns.tmin, sd::kTmin}, {&columns.hbs, sd::kHbs},
                  {&columns.hrm, sd::kHrm},   {&columns.ev, sd::kEv},
                  {&columns.ppt, sd::kPpt},   {&columns.ndlla, sd::kNdlla},
                  {&columns.ndd, sd::kNdd},   {&columns.ndmn, sd::kNdmn},
                  {&columns.ndn, sd::kNdn},   {&columns.rg, sd::kRg},
                  {&columns.eto, sd::kEto},   {&columns.pe, sd::kPe}};
    for (Field& f : fields)
      for (int m = 0; m < 12; ++m) (*f.column)[m] = r.real[f.series][m + 1];
    month_count = 12;
    EPeriodo.Text = "12";
  } else {
    station_name = "JARAL DE BERRIO, SAN FELIPE, GTO.";
  }
  // Decimal degrees without the 999 rule: the sample is a known station.
  latitude = lat_deg + lat_min / 60.0;
  // 60.0 keeps the division real: 30 minutes add 0.5 degrees, where integer division would add 0.
  longitude = lon_deg + lon_min / 60.0;
  Label1.Caption = std::string("Archivo de Clima = ") + kSampleStationPath;

  EEstacion.Text = station_name;
  DegreesMinutesSeconds lat = DegreesToDMS(latitude);
  DegreesMinutesSeconds lon = DegreesToDMS(longitude);
  ELatg.Text = IntText(lat.degrees);
  ELatm.Text = IntText(lat.minutes);
  ELats.Text = IntText(lat.seconds);
  ELong.Text = IntText(lon.degrees);
  ELonm.Text = IntText(lon.minutes);
  ELons.Text = IntText(lon.seconds);
  EAltitud.Text = IntText(altitude);
  // ECoef is disabled here first; RGmeto2Click below enables it again when the pan method is
  // selected, so it has to run after this loop.
  for (ui::Edit* e : {&EPeriodo, &ELatg, &ELatm, &ELats, &ELong, &ELonm, &ELons,
                      &EEstacion, &EAltitud, &ECoef})
    e->Enabled = false;
  RGmeto2Click();
  PickFormColour(*this);
}

void TForm1::FormClick() { PickFormColour(*this); }

void TForm1::CheckPanFactor() {
  pan_factor = CheckCoefficient(ECoef, sd::kMinPanFactor, sd::kMaxPanFactor,
                                sd::kReplacementPanFactor, "0.8");
}

void TForm1::CheckCoefficients() {
  coef_a = CheckCoefficient(ECoefAPres, sd::kMinCoef, sd::kMaxCoef,
                            sd::kReplacementCoefA, "0.22");
  coef_b = CheckCoefficient(ECoefBPres, sd::kMinCoef, sd::kMaxCoef,
                            sd::kReplacementCoefB, "0.54");
}

void TForm1::BactualizaClick() {
  Memo1.Lines.Clear();
  Memo1.Lines.Add(
      "OBS*LP*TMED*HR*VV*EV***PPT**HBS NDD NDMN NDN **RG****PE****ETO");
  struct Shown {
    const PreviewColumns::Column* column;
    double missing;
  } shown[] = {{&columns.tmed, 99}, {&columns.hrm, 999},  {&columns.wind, 99},
               {&columns.ev, 9999}, {&columns.ppt, 9999}, {&columns.hbs, 9999},
               {&columns.ndd, 99},  {&columns.ndmn, 99},  {&columns.ndn, 99},
               {&columns.rg, 9999}, {&columns.pe, 9999},  {&columns.eto, 9999}};
  for (int i = 1; i <= month_count; ++i) {
    std::string line;
    if (i <= 9) line += "  ";
    if (i < 100) line += " ";
    line += IntText(i) + "  " + IntText(kDaysInMonth[i - 1]);
    for (const Shown& s : shown) {
      double v = (*s.column)[i - 1];
      line += "  ";
      line += v == s.missing ? std::string(7, ' ') : RealText(v, 5, 1);
    }
    Memo1.Lines.Add(line);
  }
}

// Recomputes the Eto column for the chosen method, then prints. A month whose inputs are missing
// keeps the Eto it had, from the station file or from an earlier method.
void TForm1::RGmeto2Click() {
  int method = RGmeto2.ItemIndex();
  ECoef.Enabled = method == 3;
  CheckPanFactor();
  auto& c = columns;
  switch (method) {
    case 0: {  // Thornthwaite: every month or none
      bool complete = true;
      for (int m = 0; m < month_count; ++m)
        complete = complete && !sd::IsMissing(c.tmed[m], sd::kMissing99);
      if (!complete) break;
      // The index sums the whole period, so one missing month would spoil the others. At 20
      // degrees a month adds (20 / 5)^1.514, about 8.16, and twelve such months give about 97.9.
      double heat_index = 0;
      for (int m = 0; m < month_count; ++m)
        heat_index += sd::Power(c.tmed[m] / 5, 1.514);
      for (int m = 0; m < month_count; ++m) {
        double length = kDaysInMonth[m] *
                        sd::DayLength(kFixedMidMonthDay[m], latitude) / 357;
        Store(sd::EtoThornthwaite(c.tmed[m], length, heat_index), &c.eto[m]);
      }
      break;
    }
    case 1:  // Turc, on the Rg column as it stands
      for (int m = 0; m < month_count; ++m)
        if (!sd::IsMissing(c.tmed[m], sd::kMissing99) &&
            !sd::IsMissing(c.hrm[m], sd::kMissing999) &&
            !sd::IsMissing(c.rg[m], sd::kMissing9999))
          Store(sd::EtoTurc(kDaysInMonth[m], c.tmed[m], c.hrm[m], c.rg[m]),
                &c.eto[m]);
      break;
    case 2:  // Hargreaves, with Ra at the mid-month day as derivecols takes it
      for (int m = 0; m < month_count; ++m) {
        if (sd::IsMissing(c.tmed[m], sd::kMissing99) ||
            sd::IsMissing(c.hrm[m], sd::kMissing999))
          continue;
        double ra =
            sd::ExtraterrestrialRadiation(kFixedMidMonthDay[m], latitude);
        // The formula's result counts for one day, hence the product with the month's days.
        Store(kDaysInMonth[m] *
                  sd::EtoHargreaves(ra, c.tmed[m], c.hrm[m], altitude),
              &c.eto[m]);
      }
      break;
    case 3:  // class A pan
      for (int m = 0; m < month_count; ++m)
        if (!sd::IsMissing(c.ev[m], sd::kMissing9999))
          c.eto[m] = pan_factor * c.ev[m];
      break;
    default:
      break;
  }
  BactualizaClick();
}

// Recomputes Pe month by month, then prints. The five methods need rain; items 2 and 4 also read
// the Eto column as it stands, so a later change of Eto does not reach Pe until this runs again.
void TForm1::RGMetPeClick() {
  auto& c = columns;
  for (int m = 0; m < month_count; ++m) {
    if (sd::IsMissing(c.ppt[m], sd::kMissing9999)) continue;
    switch (RGMetPe.ItemIndex()) {
      case 0:
        Store(sd::PeBlaneyCriddle(c.ppt[m]), &c.pe[m]);
        break;
      case 1:
        Store(sd::PeZieroldPalacios(c.ppt[m]), &c.pe[m]);
        break;
      case 2:
        if (!sd::IsMissing(c.eto[m], sd::kMissing9999))
          Store(sd::PeOgroskyMockus(c.eto[m], c.ppt[m]), &c.pe[m]);
        break;
      case 3:
        if (!sd::IsMissing(c.ev[m], sd::kMissing9999))
          Store(sd::PePrescottAnderson(c.ev[m], c.ppt[m]), &c.pe[m]);
        break;
      case 4:  // the CP value, as derivecols stores it
        if (!sd::IsMissing(c.eto[m], sd::kMissing9999) &&
            !sd::IsMissing(c.ndlla[m], sd::kMissing99))
          Store(sd::PeCP(c.eto[m], c.ndlla[m], c.ppt[m]), &c.pe[m]);
        break;
      default:
        break;
    }
  }
  BactualizaClick();
}

void TForm1::RGMetRgClick() {
  int method = RGMetRg.ItemIndex();
  // Items 0 and 4 are the two formulas that use A and B. The coefficients are checked here just
  // for them, while BGuardarClick checks them in either case.
  bool uses_coefficients = method == 0 || method == 4;
  ECoefAPres.Enabled = ECoefBPres.Enabled = uses_coefficients;
  if (uses_coefficients) CheckCoefficients();
  RGReddy.Enabled = method == 2;
  auto& c = columns;
  // Unlike derivecols, only Glover skips months (those without sunshine);
  // the other methods compute every month with whatever the columns hold.
  for (int m = 0; m < month_count; ++m) {
    double d = kDaysInMonth[m];
    int day = kFixedMidMonthDay[m];
    double sun = c.hbs[m] / d;                         // n, hours a day
    double day_length = sd::DayLength(day, latitude);  // N, hours
    double ra = sd::ExtraterrestrialRadiation(day, latitude);
    // A method that assigns nothing leaves NAN, which Store discards, so the month keeps its old
    // Rg.
    double rg = NAN;
    switch (method) {
      // With A 0.22 and B 0.54, 9 hours of sun in a 12-hour day give 0.22 + 0.54 x 0.75, or 0.625
      // of Ra.
      case 0:  // Prescott
        rg = ra * (coef_a + coef_b * sun / day_length);
        break;
      case 1:  // Glover
        if (!sd::IsMissing(c.hbs[m], sd::kMissing9999))
          rg = ra * (0.29 * sd::CosDeg(latitude) + 0.52 * sun / day_length);
        break;
      case 2: {  // Reddy
        // Months are passed counting from 1, hence m + 1. The last divisor below is the root of HR
        // as a fraction: 64 gives 0.8, and dividing by it raises Rg by a quarter.
        double k = sd::ReddyCoefficient(RGReddy.ItemIndex(), m + 1);
        rg = (1 - 0.2 * c.ndlla[m] / d) * (1 + 0.8 * sun / day_length) * 100 *
             (0.2 * day_length / (1 + 0.1 * latitude) +
              k * sd::CosDeg(latitude)) /
             sd::Power(c.hrm[m] / 100, 0.5);
        break;
      }
      case 3: {  // Black
        // A weighted share of the month's days: 10 of each kind in a 30-day month give (1 + 5 +
        // 8.5) / 30, about 0.48, and a factor of about 0.53 on Ra.
        double cloud = (0.1 * c.ndd[m] + 0.5 * c.ndmn[m] + 0.85 * c.ndn[m]) / d;
        rg = ra * (0.803 - 0.34 * cloud - 0.45 * sd::Power(cloud, 2));
        break;
      }
      case 4: {  // Freere
        double sky = (c.ndd[m] + 3 * c.ndmn[m] + 7 * c.ndn[m]) / d;
        rg = ra * (coef_a + coef_b * sky);
        break;
      }
      case 5: {  // Norero, on the whole metres of the altitude
        // Blended below with the sunshine ratio: when the sun shines the full day length the last
        // bracket is 1, without sun it is this share alone.
        double cloud =
            (0.79 * c.ndd[m] + 0.45 * c.ndmn[m] + 0.25 * c.ndn[m]) / d;
        // At 360 the power expression gives about 1.002, so it joins the constant 1 almost without
        // a step; at 2000 it is about 1.17.
        double f = altitude > 360 ? 0.59 * sd::Power(altitude, 0.09) : 1;
        rg = ra * (0.5 + 0.3 * sd::CosDeg(latitude)) * f *
             (cloud + (1 - cloud) * sun / day_length);
        break;
      }
      default:
        break;
    }
    Store(rg, &c.rg[m]);
  }
}

void TForm1::BGuardarClick() {
  if (!MaySaveOverRecord(&settings_unread_, sd::kEstimationSettingsPath))
    return;
  // Both checks run whatever methods are chosen, because the members, not the texts, are saved: a
  // coefficient typed but not yet used is taken in here.
  CheckPanFactor();
  CheckCoefficients();
  sd::EstimationSettings s;
  s.pe_method = RGMetPe.ItemIndex();
  s.rg_method = RGMetRg.ItemIndex();
  s.eto_method = RGmeto2.ItemIndex();
  s.reddy_location = RGReddy.ItemIndex();
  s.pan_factor = pan_factor;
  s.coef_a = coef_a;
  s.coef_b = coef_b;
  sd::WriteEstimationSettings(sd::kEstimationSettingsPath, s);
}

}  // namespace sirvela::shell::stationcfg

#include <string>
#include <string_view>

#include "cropclim/zoneclass/papadakis.h"

namespace sirvela::cropclim::zoneclass {

namespace {

// True when `letter` is one of the letters of `set`; an empty letter is in no
// set.
bool OneOf(const std::string& letter, std::string_view set) {
  return letter.size() == 1 && set.find(letter[0]) != std::string_view::npos;
}

constexpr std::string_view kPtoZ = "PQRSTUVWXYZ";
constexpr std::string_view kPtoY = "PQRSTUVWXY";

const char* GroupName(int group) {
  switch (group) {
    case 1:
      return "TROPICAL";
    case 2:
      return "TIERRA FRIA";
    case 3:
      return "DESERTICO";
    case 4:
      return "SUBTROPICAL";
    case 6:
      return "MEDITERRANEO";
    default:
      return "";
  }
}

}  // namespace

void ClassifyPapadakis(PapadakisRecord& r) {
  // 1. Month counts.
  int m50 = 0, d50 = 0, m75 = 0, m100 = 0, mp = 0, mh = 0, h29 = 0, h33 = 0;
  for (int m = 0; m < 12; ++m) {
    const double rr = r.moisture_ratio[m], q = r.rain_ratio[m];
    if (rr > 50)
      ++m50;
    else
      ++d50;
    if (rr > 50 && rr <= 75) ++m75;
    if (rr > 75 && rr <= 100) ++m100;
    if (rr > 100 && q < 100) ++mp;
    if (q >= 100 && rr < 200) ++mh;
    if (r.tmax[m] <= 29 && r.tmin[m] > 20) ++h29;
    if (r.tmax[m] > 29 && r.tmax[m] <= 33.5 && r.tmin[m] > 20) ++h33;
  }

  // 2. Seasonal and annual sums (mm) and ratios.
  double etp_ann = 0;
  for (double e : r.etp) etp_ann += e;
  r.etp_annual = etp_ann;
  const double e25 = 0.25 * etp_ann, e22 = 0.22 * etp_ann, e44 = 0.44 * etp_ann;
  auto season = [](const MonthlySeries& s, int a, int b, int c) {
    return s[a] + s[b] + s[c];
  };
  const double pw = season(r.ppt, 11, 0, 1), ps = season(r.ppt, 2, 3, 4),
               pj = season(r.ppt, 5, 6, 7);
  const double ew = season(r.etp, 11, 0, 1), es = season(r.etp, 2, 3, 4),
               ej = season(r.etp, 5, 6, 7);
  const double rj = SafeRatio(pj, ej), rw = SafeRatio(pw, ew),
               rs = SafeRatio(ps, es);
  const double hes = 0.5 * es;
  const double ra = SafeRatio(r.annual_ppt, etp_ann);
  const double pann = r.annual_ppt, awi = r.available_water;

  // 3. Humidity regime word: the last test that holds.
  std::string& word = r.regime_word;
  word.clear();
  if (rj > rs) word = "Monzon";
  if (rj > rw) word = "Monzon";
  if (pann > etp_ann && awi > e25) word = "Humed";
  if (pann < e22) word = "Desert";
  if (rw / 2 > ps) word = "Semiar";
  if (pw > pj && rs > rj) word = "Medit";

  // 4. Humidity regime code.
  std::string& code = r.regime_code;
  code.clear();
  if (word == "Semiar") {
    code = "si";
  } else if (word == "Humed") {
    code = m50 == 12 ? "HU" : "Hu";
  } else if (word == "Medit") {
    if (awi > e25) {
      code = "ME";
    } else if (awi < e25) {
      code = "Me";
    } else if (OneOf(r.humidity_letter[3], "as")) {
      code = "me";
    }
  } else if (word == "Monzon") {
    if (awi > e25) {
      code = "MO";
    } else if (awi < e25 && pann > e44) {
      code = "Mo";
    } else if (pann < e44) {
      code = "mo";
    }
  } else if (word == "Desert") {
    // The absolute desert: an annual humidity index of 0.09 or less.
    if (ra <= 0.09) {
      code = "da";
    } else if (pw > pj) {
      code = "de";
    } else if (rj > rs && rj > rw) {
      code = "do";
    } else {
      code = "di";
    }
  }

  // 5. Driest and wettest months by the moisture ratio.
  double unused = 0;
  MinOfMonths(r.moisture_ratio, unused, r.driest_month);
  if (r.driest_month == 0) MinOfMonths(r.ppt, unused, r.driest_month);
  MaxOfMonths(r.moisture_ratio, unused, r.wettest_month);
  if (r.wettest_month == 0) MaxOfMonths(r.ppt, unused, r.wettest_month);
  r.dry_letter = r.driest_month ? r.humidity_letter[r.driest_month - 1] : "";
  r.wet_letter = r.wettest_month ? r.humidity_letter[r.wettest_month - 1] : "";
  const std::string& dl = r.dry_letter;
  const std::string& wl = r.wet_letter;
  const std::string n50 = std::to_string(m50), n50d = std::to_string(d50),
                    n75 = std::to_string(m75), n100 = std::to_string(m100),
                    np = std::to_string(mp), nh = std::to_string(mh);
  auto code_is = [&](std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes) {
      if (code == c) return true;
    }
    return false;
  };

  // 6. Humidity formula: the last rule that holds.
  std::string& hf = r.humidity_formula;
  hf.clear();
  if (code_is({"MO", "ME", "HU", "Hu", "Mo", "Me"})) {
    double wet_tmax = r.wettest_month ? r.tmax[r.wettest_month - 1] : 0;
    double dry_tmax = r.driest_month ? r.tmax[r.driest_month - 1] : 0;
    hf = wet_tmax > dry_tmax ? dl + n50 + wl : wl + n50 + dl;
  }
  if (code == "si") hf = n50 + dl + wl;
  if (code_is({"Mo", "Me"}) && wl == "w") hf = dl + n50 + "v";
  if (code_is({"mo", "me", "si"}) && dl == "a") hf = wl + n50 + "d";
  if (code_is({"mo", "me", "si"}) && dl == "s") hf = wl + n50 + "t";
  if (m50 > 9 && mh > 0) hf = wl + dl + nh;
  if (m50 > 9 && mp > 0) hf = wl + dl + np;
  if (m50 > 9 && m100 > 0) hf = wl + dl + n100;
  if (m50 > 9 && m75 > 0) hf = wl + dl + n75;
  if (m50 > 9 && d50 > 0) hf = wl + dl + n50d;
  if (d50 >= 9 && d50 <= 11) {
    if (code_is({"de", "di", "da"})) hf = wl + n50 + "d";
    if (code == "do") hf = wl + n50 + "s";
  }
  if (d50 == 12) {
    if (code_is({"Me", "me", "de"})) hf = "sdd";
    if (code == "do") hf = "dds";
    if (code == "di") hf = "ddd";
    if (code == "da") hf = "dd";
  }

  // 7, 8. Thermal and climatic formulas.
  const std::string& tn = r.thermal_number;
  const std::string lc =
      r.coldest_month ? r.thermal_letter[r.coldest_month - 1] : "";
  const std::string lw =
      r.warmest_month ? r.thermal_letter[r.warmest_month - 1] : "";
  r.thermal_formula = r.warmest_month >= 1 && r.warmest_month <= 6
                          ? tn + lc + lw
                          : lc + tn + lw;
  r.climatic_formula = r.thermal_formula + hf;

  // 9. Climate group: the last rule that holds; 0 when none does.
  const double tw = r.warmest_tmax;
  const double ac = r.coldest_month ? r.abs_min[r.coldest_month - 1] : 0;
  int group = 0;
  if (tn == "9") group = 1;
  if ((tn == "8" || tn == "7") && tw > 29) group = 1;
  if (ac < 7) group = 2;
  if (tn == "8" && ac > -2.5 && ac < 7) group = 4;
  if (tn == "8" && OneOf(lc, "GHIJKLMNOmno")) group = 4;
  if (tn == "8" && OneOf(lc, "fF") && OneOf(lw, "WZ")) group = 4;
  if (word == "Desert" && pann <= e22) group = 3;
  if (pw > pj && rs > rj) group = 6;
  r.climate_group = group;
  r.group_name = GroupName(group);

  // 10. Subclimate code in tenths, by group; the last rule that holds wins.
  int sub = 0;
  const bool humed = word == "Humed";
  switch (group) {
    case 1:
      if (tn == "9" && m50 >= 9 && (humed || code_is({"ME", "MO", "Mo"}))) {
        sub = 11;
      }
      if (tn == "8" && m50 >= 9 && (humed || code_is({"ME", "MO"}))) sub = 12;
      if (code_is({"ME", "MO", "Mo"}) && d50 >= 3 && pann >= e44 &&
          (h29 >= 1 || h33 >= 1)) {
        sub = 13;
      }
      if (code_is({"ME", "MO", "Mo", "mo"}) && d50 >= 3 && pann >= e44 &&
          tw >= 33.5) {
        sub = 14;
      }
      if (pann <= e44) sub = 15;
      if (lc == "P" || (lc == "Q" && tn == "7") || tn == "6" || tn == "5") {
        sub = 16;
      }
      if (awi > e25 && tw < 33.5) sub = 17;
      if (awi < e25 && tw < 33.5 && h29 == 0 && h33 == 0) sub = 18;
      if (OneOf(lc, "RT") && tw > 33.5) sub = 19;
      break;
    case 2:
      if (tn == "6" || tn == "7") sub = 23;
      if (tn == "4" || tn == "5" || r.lowest_tmine <= -10) sub = 24;
      if (lc == "m" && tn == "8") sub = 21;
      if (lc == "L" && tn == "8") sub = 22;
      break;
    case 3:
      if (tw >= 33.5 && OneOf(lc, kPtoZ)) sub = 31;
      if (tw >= 33.5 && OneOf(lc, "fFGHIJKLmnoMNO")) sub = 32;
      if (tw < 33.5 && OneOf(lc, kPtoY)) sub = 33;
      if (tw < 33.5 && OneOf(lc, "fFGHIJKLmno")) sub = 34;
      if (tw < 33.5 && OneOf(lc, "eEfGHIJKLmnoMNO")) sub = 35;
      if (lc == "F" || (tw < 15 && tn == "8") || lc == "e" ||
          (tw < 5 && tn == "6") || tn == "7" || lc == "A" ||
          (lc == "B" && tn == "4")) {
        sub = 37;
      }
      if (lc == "f" ||
          (lc == "F" && (tn == "6" || tn == "7") && r.warmest6 > 25)) {
        sub = 38;
      }
      if (OneOf(lc, "DeEf") || (lc == "F" && tn == "3") || tn == "4") {
        sub = 39;
      }
      break;
    case 4:
      // The maritime subtropical climate: a humid regime (the regime word
      // "Humed" comes with the codes HU and Hu only) with mild summers.
      if (tw < 29 && OneOf(lc, "GHIJKL") && humed && m50 >= 10) sub = 47;
      if (OneOf(lc, "mnoMN") || (lc == "O" && code == "Mo")) sub = 46;
      if (OneOf(lc, "fFGHIJK") || (lc == "L" && code == "Mo")) sub = 45;
      if (OneOf(lc, "mnoMN")) sub = 44;
      if (OneOf(lc, "mnoMN") ||
          (lc == "O" && word == "Monzon" && ps <= hes && m50 <= 9)) {
        sub = 43;
      }
      if (m50 <= 9 && OneOf(lc, "fFGHIJKL") && word == "Monzon" && ps <= hes) {
        sub = 42;
      }
      if (code == "MO") sub = 41;
      if (m50 >= 10 && OneOf(lc, "JKL") && OneOf(lw, "UVWXYZ") &&
          code == "HU") {
        sub = 41;
      }
      break;
    case 6:
      if (OneOf(lc, "GHIJK") || (lc == "L" && tn == "8")) sub = 61;
      if (lc == "f" || (lc == "F" && lw == "W") || (lw == "Z" && tn == "8")) {
        sub = 61;
      }
      if (OneOf(lc, "GHIJK") || (lc == "L" && tn == "6") || tn == "7") {
        sub = 62;
      }
      if (lc == "E" || (lc == "f" && tn == "5")) sub = 63;
      if (OneOf(lc, kPtoY)) sub = 64;
      if (lc == "E" || (lc == "f" && tn == "6") || tn == "7") sub = 65;
      if (OneOf(lc, "BCDe") || (lc == "E" && tn == "3") || tn == "4") {
        sub = 66;
      }
      if (OneOf(lc, "Ef") || (lc == "F" && tn == "8")) sub = 67;
      if ((lc == "e" && tn == "6") || tn == "7") sub = 67;
      if (OneOf(lc, "GHIJK")) sub = 68;
      if (lc == "f" || (lc == "F" && lw == "W") || lw == "Z") sub = 68;
      if (OneOf(lc, "Ef")) sub = 69;
      if (lc == "e" && tn == "6") sub = 69;
      break;
    default:
      break;
  }
  r.subclimate_code = sub / 10.0;
  r.subclimate_name = sub ? SubclimateName(r.subclimate_code) : "";
}

}  // namespace sirvela::cropclim::zoneclass

/*
 * Turns a station's monthly quantities into its annual class: humidity regime, formulas, climate
 * group and subclimate. ClassifyPapadakis drives the rest: it counts months and sums seasons,
 * derives the regime word and from it the code, builds the formulas, then packs the results into
 * ClassInputs for the group and subclimate rules. In the word, formula, group and subclimate rules
 * a later match overwrites an earlier one, so moving an if changes results. An empty string or 0
 * stands for "no rule held" and travels on into the later steps as ordinary input.
 */
#include <initializer_list>
#include <string>
#include <string_view>

#include "cropclim/zoneclass/papadakis.h"

namespace sirvela::cropclim::zoneclass {

namespace {

// True when `letter` is one of the letters of `set`; an empty letter is in no
// set.
bool OneOf(const std::string& letter, std::string_view set) {
  // The size test also keeps a longer string from matching by its first letter alone.
  return letter.size() == 1 && set.find(letter[0]) != std::string_view::npos;
}

// The comparison is case-sensitive, which the rules depend on: "MO", "Mo" and "mo" are three
// different regimes.
bool CodeIs(const std::string& code,
            std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes) {
    if (code == c) return true;
  }
  return false;
}

// The two sets differ in Z alone, so swapping them changes which rule a coldest month with letter
// Z meets.
constexpr std::string_view kPtoZ = "PQRSTUVWXYZ";
constexpr std::string_view kPtoY = "PQRSTUVWXY";

// There is no group 5; it and 0 get an empty name.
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

// The subclimate rules of each group, in tenths of the code; 0 when none
// holds. Within a group the last rule that holds wins.

int TropicalTenths(const ClassInputs& in) {
  // Example: tn 9, ten months with R above 50, regime Humed and tw 31 first give 11. Humed implies
  // awi above e25, so the rule for tw below 33.5 then replaces it with 17, code 1.7.
  const MonthCounts& n = in.counts;
  const std::string &tn = in.tn, &lc = in.lc, &code = in.code;
  const bool humed = in.word == "Humed";
  const double e25 = in.sums.e25, e44 = in.sums.e44;
  int sub = 0;
  if (tn == "9" && n.m50 >= 9 && (humed || CodeIs(code, {"ME", "MO", "Mo"}))) {
    sub = 11;
  }
  if (tn == "8" && n.m50 >= 9 && (humed || CodeIs(code, {"ME", "MO"}))) {
    sub = 12;
  }
  if (CodeIs(code, {"ME", "MO", "Mo"}) && n.d50 >= 3 && in.pann >= e44 &&
      (n.h29 >= 1 || n.h33 >= 1)) {
    sub = 13;
  }
  if (CodeIs(code, {"ME", "MO", "Mo", "mo"}) && n.d50 >= 3 && in.pann >= e44 &&
      in.tw >= 33.5) {
    sub = 14;
  }
  if (in.pann <= e44) sub = 15;
  if (lc == "P" || (lc == "Q" && tn == "7") || tn == "6" || tn == "5") {
    sub = 16;
  }
  // The last three rules use strict limits: a tw of exactly 33.5 meets none of them, and an awi
  // equal to e25 meets neither of the first two, so the earlier result stands.
  if (in.awi > e25 && in.tw < 33.5) sub = 17;
  if (in.awi < e25 && in.tw < 33.5 && n.h29 == 0 && n.h33 == 0) sub = 18;
  if (OneOf(lc, "RT") && in.tw > 33.5) sub = 19;
  return sub;
}

int TierraFriaTenths(const ClassInputs& in) {
  const std::string &tn = in.tn, &lc = in.lc;
  int sub = 0;
  if (tn == "6" || tn == "7") sub = 23;
  // Hard frost outranks the thermal number here: tn 6 gives 23, but with a lowest tmine of -12 the
  // result becomes 24.
  if (tn == "4" || tn == "5" || in.lowest_tmine <= -10) sub = 24;
  if (lc == "m" && tn == "8") sub = 21;
  if (lc == "L" && tn == "8") sub = 22;
  return sub;
}

int DesertTenths(const ClassInputs& in) {
  const std::string &tn = in.tn, &lc = in.lc;
  const double tw = in.tw;
  int sub = 0;
  // The first five rules split on tw at 33.5 with no gap between the halves. The later ones lean
  // on lc and tn and can replace either half: tw 30, lc G and tn 7 pass through 34 and 35 and end
  // at 37, code 3.7.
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
  if (lc == "f" || (lc == "F" && (tn == "6" || tn == "7") && in.t6 > 25)) {
    sub = 38;
  }
  if (OneOf(lc, "DeEf") || (lc == "F" && tn == "3") || tn == "4") sub = 39;
  return sub;
}

int SubtropicalTenths(const ClassInputs& in) {
  const std::string &lc = in.lc, &lw = in.lw, &word = in.word, &code = in.code;
  const int m50 = in.counts.m50;
  // The spring is dry when its rain is at most half of its ETP, as hes is 0.5 times the spring
  // ETP.
  const bool monsoon_dry_spring = word == "Monzon" && in.sums.ps <= in.sums.hes;
  int sub = 0;
  // The maritime subtropical climate: a humid regime (the regime word
  // "Humed" comes with the codes HU and Hu only) with mild summers.
  if (in.tw < 29 && OneOf(lc, "GHIJKL") && word == "Humed" && m50 >= 10) {
    sub = 47;
  }
  if (OneOf(lc, "mnoMN") || (lc == "O" && code == "Mo")) sub = 46;
  if (OneOf(lc, "fFGHIJK") || (lc == "L" && code == "Mo")) sub = 45;
  if (OneOf(lc, "mnoMN")) sub = 44;
  if (OneOf(lc, "mnoMN") || (lc == "O" && monsoon_dry_spring && m50 <= 9)) {
    sub = 43;
  }
  // Example: lc K in a Monzon regime with 40 mm of spring rain against 200 mm of ETP and six
  // months above R 50 goes from 45 to 42. If the code is MO, the next rule makes it 41.
  if (m50 <= 9 && OneOf(lc, "fFGHIJKL") && monsoon_dry_spring) sub = 42;
  if (code == "MO") sub = 41;
  if (m50 >= 10 && OneOf(lc, "JKL") && OneOf(lw, "UVWXYZ") && code == "HU") {
    sub = 41;
  }
  return sub;
}

// The same letter can meet several rules in turn, so trace a station through the whole chain
// before changing one: lc E passes 63, 65 and 67 and leaves with 69.
int MediterraneanTenths(const ClassInputs& in) {
  const std::string &tn = in.tn, &lc = in.lc, &lw = in.lw;
  int sub = 0;
  if (OneOf(lc, "GHIJK") || (lc == "L" && tn == "8")) sub = 61;
  if (lc == "f" || (lc == "F" && lw == "W") || (lw == "Z" && tn == "8")) {
    sub = 61;
  }
  if (OneOf(lc, "GHIJK") || (lc == "L" && tn == "6") || tn == "7") sub = 62;
  if (lc == "E" || (lc == "f" && tn == "5")) sub = 63;
  if (OneOf(lc, kPtoY)) sub = 64;
  if (lc == "E" || (lc == "f" && tn == "6") || tn == "7") sub = 65;
  if (OneOf(lc, "BCDe") || (lc == "E" && tn == "3") || tn == "4") sub = 66;
  if (OneOf(lc, "Ef") || (lc == "F" && tn == "8")) sub = 67;
  if ((lc == "e" && tn == "6") || tn == "7") sub = 67;
  if (OneOf(lc, "GHIJK")) sub = 68;
  if (lc == "f" || (lc == "F" && lw == "W") || lw == "Z") sub = 68;
  if (OneOf(lc, "Ef")) sub = 69;
  if (lc == "e" && tn == "6") sub = 69;
  return sub;
}

}  // namespace

MonthCounts CountMonths(const PapadakisRecord& r) {
  MonthCounts n;
  for (int m = 0; m < 12; ++m) {
    const double rr = r.moisture_ratio[m], q = r.rain_ratio[m];
    // R of exactly 50 counts as dry, and each month lands in one of the two counts, so m50 + d50
    // is 12. HumidityFormula relies on this when it treats m50 above 9 and d50 of 9 or more as
    // separate cases.
    if (rr > 50)
      ++n.m50;
    else
      ++n.d50;
    if (rr > 50 && rr <= 75) ++n.m75;
    if (rr > 75 && rr <= 100) ++n.m100;
    if (rr > 100 && q < 100) ++n.mp;
    // MH depends on Q and may overlap the R bands: R 60 with Q 110 counts in M50, M75 and MH. R of
    // 200 or more with Q at least 100 counts in M50 alone.
    if (q >= 100 && rr < 200) ++n.mh;
    if (r.tmax[m] <= 29 && r.tmin[m] > 20) ++n.h29;
    if (r.tmax[m] > 29 && r.tmax[m] <= 33.5 && r.tmin[m] > 20) ++n.h33;
  }
  return n;
}

SeasonSums SumSeasons(const MonthlySeries& ppt, const MonthlySeries& etp,
                      double annual_ppt) {
  SeasonSums s;
  for (double e : etp) s.etp_annual += e;
  s.e25 = 0.25 * s.etp_annual;
  s.e22 = 0.22 * s.etp_annual;
  s.e44 = 0.44 * s.etp_annual;
  // Winter is December, January and February.
  auto season = [](const MonthlySeries& v, int a, int b, int c) {
    return v[a] + v[b] + v[c];
  };
  // Indices are January = 0, so winter joins the December and the January of the same set of
  // normals. September to November enter the annual sums but no season.
  s.pw = season(ppt, 11, 0, 1);
  s.ps = season(ppt, 2, 3, 4);
  s.pj = season(ppt, 5, 6, 7);
  s.ew = season(etp, 11, 0, 1);
  s.es = season(etp, 2, 3, 4);
  s.ej = season(etp, 5, 6, 7);
  // SafeRatio keeps a season without ETP usable: rain over zero ETP compares as greater than an
  // ordinary ratio.
  s.rj = SafeRatio(s.pj, s.ej);
  s.rw = SafeRatio(s.pw, s.ew);
  s.rs = SafeRatio(s.ps, s.es);
  s.hes = 0.5 * s.es;
  s.ra = SafeRatio(annual_ppt, s.etp_annual);
  return s;
}

std::string HumidityRegimeWord(const SeasonSums& s, double pann, double awi) {
  std::string word;
  // Either comparison is enough for Monzon. Example for the next rules with an annual ETP of 1000:
  // 1200 mm of rain and an awi of 300 turn it into Humed, while 200 mm, below e22 = 220, makes it
  // Desert.
  if (s.rj > s.rs) word = "Monzon";
  if (s.rj > s.rw) word = "Monzon";
  if (pann > s.etp_annual && awi > s.e25) word = "Humed";
  if (pann < s.e22) word = "Desert";
  // Half the winter ratio against the spring rain in mm, as the rule stands.
  if (s.rw / 2 > s.ps) word = "Semiar";
  // Being last, this overrides every other word, Desert and Humed included.
  if (s.pw > s.pj && s.rs > s.rj) word = "Medit";
  return word;
}

std::string HumidityRegimeCode(const std::string& word, const MonthCounts& n,
                               const SeasonSums& s, double pann, double awi,
                               const std::string& april_letter) {
  if (word == "Semiar") return "si";
  if (word == "Humed") return n.m50 == 12 ? "HU" : "Hu";
  if (word == "Medit") {
    // An awi equal to e25 falls through both tests, and just then April's letter decides.
    if (awi > s.e25) return "ME";
    if (awi < s.e25) return "Me";
    return OneOf(april_letter, "as") ? "me" : "";
  }
  if (word == "Monzon") {
    // With an annual ETP of 1000 the limits are e25 = 250 and e44 = 440: awi 300 gives MO, awi 200
    // with 600 mm of rain Mo, and with 400 mm mo. Rain of exactly 440 with awi 200 gives no code.
    if (awi > s.e25) return "MO";
    if (awi < s.e25 && pann > s.e44) return "Mo";
    return pann < s.e44 ? "mo" : "";
  }
  if (word == "Desert") {
    // The absolute desert: an annual humidity index of 0.09 or less.
    if (s.ra <= 0.09) return "da";
    if (s.pw > s.pj) return "de";
    if (s.rj > s.rs && s.rj > s.rw) return "do";
    return "di";
  }
  return "";
}

void DriestAndWettestMonths(PapadakisRecord& r) {
  double unused = 0;
  // Month 0 means that no ratio was in the range searched, and the rain then picks the month. It
  // can stay 0, so the letter lookups below test it before subtracting 1.
  MinOfMonths(r.moisture_ratio, unused, r.driest_month);
  if (r.driest_month == 0) MinOfMonths(r.ppt, unused, r.driest_month);
  MaxOfMonths(r.moisture_ratio, unused, r.wettest_month);
  if (r.wettest_month == 0) MaxOfMonths(r.ppt, unused, r.wettest_month);
  r.dry_letter = r.driest_month ? r.humidity_letter[r.driest_month - 1] : "";
  r.wet_letter = r.wettest_month ? r.humidity_letter[r.wettest_month - 1] : "";
}

std::string HumidityFormula(const std::string& code, const MonthCounts& n,
                            const std::string& dl, const std::string& wl,
                            bool wettest_is_warmer) {
  const std::string n50 = std::to_string(n.m50);
  std::string hf;
  if (CodeIs(code, {"MO", "ME", "HU", "Hu", "Mo", "Me"})) {
    // The letter of the cooler of the two months comes first: dl s, wl w and m50 7 give "s7w" when
    // the wettest month is warmer, else "w7s".
    hf = wettest_is_warmer ? dl + n50 + wl : wl + n50 + dl;
  }
  if (code == "si") hf = n50 + dl + wl;
  if (CodeIs(code, {"Mo", "Me"}) && wl == "w") hf = dl + n50 + "v";
  if (CodeIs(code, {"mo", "me", "si"}) && dl == "a") hf = wl + n50 + "d";
  if (CodeIs(code, {"mo", "me", "si"}) && dl == "s") hf = wl + n50 + "t";
  // For stations with at least ten months above R 50 these rules run from the wettest count to the
  // driest, so the number shown is that of the driest class present. With m50 10, m75 3 and d50 2
  // the formula ends in 2.
  if (n.m50 > 9 && n.mh > 0) hf = wl + dl + std::to_string(n.mh);
  if (n.m50 > 9 && n.mp > 0) hf = wl + dl + std::to_string(n.mp);
  if (n.m50 > 9 && n.m100 > 0) hf = wl + dl + std::to_string(n.m100);
  if (n.m50 > 9 && n.m75 > 0) hf = wl + dl + std::to_string(n.m75);
  if (n.m50 > 9 && n.d50 > 0) hf = wl + dl + std::to_string(n.d50);
  if (n.d50 >= 9 && n.d50 <= 11) {
    if (CodeIs(code, {"de", "di", "da"})) hf = wl + n50 + "d";
    if (code == "do") hf = wl + n50 + "s";
  }
  // With no month above R 50 these codes get a fixed text; other codes keep what was built above.
  if (n.d50 == 12) {
    if (CodeIs(code, {"Me", "me", "de"})) hf = "sdd";
    if (code == "do") hf = "dds";
    if (code == "di") hf = "ddd";
    if (code == "da") hf = "dd";
  }
  return hf;
}

std::string ThermalFormula(const std::string& tn, const std::string& lc,
                           const std::string& lw, int warmest_month) {
  // A warmest month of 0 takes the second form. Example: tn 8, lc G and lw W give "8GW" for May
  // and "G8W" for July.
  return warmest_month >= 1 && warmest_month <= 6 ? tn + lc + lw : lc + tn + lw;
}

int ClimateGroup(const ClassInputs& in) {
  const std::string &tn = in.tn, &lc = in.lc, &lw = in.lw;
  const double ac = in.ac;
  int group = 0;
  // Example: tn 8, tw 31 and ac 3 match group 1, then 2, then 4, and 4 stands unless the Desert or
  // the winter rain rule below replaces it.
  if (tn == "9") group = 1;
  if ((tn == "8" || tn == "7") && in.tw > 29) group = 1;
  if (ac < 7) group = 2;
  if (tn == "8" && ac > -2.5 && ac < 7) group = 4;
  if (tn == "8" && OneOf(lc, "GHIJKLMNOmno")) group = 4;
  if (tn == "8" && OneOf(lc, "fF") && OneOf(lw, "WZ")) group = 4;
  if (in.word == "Desert" && in.pann <= in.sums.e22) group = 3;
  // This is the test that sets the word Medit, and it comes last in both places, so group 6 and
  // that word go together. Change both or neither.
  if (in.sums.pw > in.sums.pj && in.sums.rs > in.sums.rj) group = 6;
  return group;
}

double SubclimateCode(int group, const ClassInputs& in) {
  int tenths = 0;
  switch (group) {
    case 1:
      tenths = TropicalTenths(in);
      break;
    case 2:
      tenths = TierraFriaTenths(in);
      break;
    case 3:
      tenths = DesertTenths(in);
      break;
    case 4:
      tenths = SubtropicalTenths(in);
      break;
    case 6:
      tenths = MediterraneanTenths(in);
      break;
    default:
      break;
  }
  // The rules work in whole tenths and divide once here, so 47 becomes 4.7. Each group's rules
  // yield codes that begin with its own number.
  return tenths / 10.0;
}

// Needs the monthly quantities, the thermal number and the coldest and warmest months already in
// the record.
void ClassifyPapadakis(PapadakisRecord& r) {
  const MonthCounts counts = CountMonths(r);
  const SeasonSums sums = SumSeasons(r.ppt, r.etp, r.annual_ppt);
  r.etp_annual = sums.etp_annual;
  const double pann = r.annual_ppt, awi = r.available_water;
  r.regime_word = HumidityRegimeWord(sums, pann, awi);
  r.regime_code = HumidityRegimeCode(r.regime_word, counts, sums, pann, awi,
                                     r.humidity_letter[3]);
  DriestAndWettestMonths(r);
  // Equal temperatures count as not warmer, which puts the wettest month's letter first in the
  // formula.
  const double wet_tmax = r.wettest_month ? r.tmax[r.wettest_month - 1] : 0;
  const double dry_tmax = r.driest_month ? r.tmax[r.driest_month - 1] : 0;
  r.humidity_formula = HumidityFormula(r.regime_code, counts, r.dry_letter,
                                       r.wet_letter, wet_tmax > dry_tmax);

  ClassInputs in;
  in.tn = r.thermal_number;
  in.lc = r.coldest_month ? r.thermal_letter[r.coldest_month - 1] : "";
  in.lw = r.warmest_month ? r.thermal_letter[r.warmest_month - 1] : "";
  in.tw = r.warmest_tmax;
  in.ac = r.coldest_month ? r.abs_min[r.coldest_month - 1] : 0;
  in.word = r.regime_word;
  in.code = r.regime_code;
  in.counts = counts;
  in.sums = sums;
  in.pann = pann;
  in.awi = awi;
  in.lowest_tmine = r.lowest_tmine;
  in.t6 = r.warmest6;

  r.thermal_formula = ThermalFormula(in.tn, in.lc, in.lw, r.warmest_month);
  r.climatic_formula = r.thermal_formula + r.humidity_formula;
  // The group must be known first, since it selects which subclimate rules run; group 0 leaves the
  // code at 0 and the name empty.
  r.climate_group = ClimateGroup(in);
  r.group_name = GroupName(r.climate_group);
  r.subclimate_code = SubclimateCode(r.climate_group, in);
  r.subclimate_name =
      r.subclimate_code != 0 ? SubclimateName(r.subclimate_code) : "";
}

}  // namespace sirvela::cropclim::zoneclass

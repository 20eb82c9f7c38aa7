// Saves the files that the setup dialogs keep (run configuration, choice
// file, estimation settings, crop and soil records) through the dialogs' own
// save functions, for testing/mutation_run.py.
//
// Usage (SIRVELA_DRIVE_C names the drive):
//   save-driver           each file is read and saved once, then "saved" is
//                         printed and the saves repeat until the process is
//                         killed or signalled;
//   save-driver once      each file is read and saved once;
//   save-driver set KIND FIELD INDEX VALUE
//                         reads one file (KIND crop, soil, settings, config or
//                         choice), puts VALUE into FIELD (INDEX for the
//                         tables, else 0), saves it and reads it back.
// Exit status 0 when every save was made and read back, 1 with
// "save-driver: error: ..." on standard error when a save or a read was
// refused, 3 when a saved file reads back as another record than the one
// saved.

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "platform/io_error.h"
#include "platform/system_text.h"
#include "platform/winpath.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/core/run_config.h"

namespace {

namespace sd = sirvela::stationdb;
namespace cc = sirvela::cropclim;

using Ref = std::variant<double*, int*, std::string*>;

// Field name -> the value it stands for in a record (index for tables).
template <typename Record>
Ref FieldOf(Record& r, const std::string& name, int k);

// Picks the field by name and returns a pointer into the caller's record, so the record must
// outlive the Ref. Only the six tables from kc to gdd use k, and at() throws std::out_of_range
// past their last entry; SetAndReadBack relies on that to find where a table ends.
template <>
Ref FieldOf(cc::CropRecord& r, const std::string& n, int k) {
  if (n == "name") return &r.name;
  if (n == "sowing_day") return &r.sowing_day;
  if (n == "cycle_length") return &r.cycle_length;
  if (n == "max_root_depth") return &r.max_root_depth;
  if (n == "days_to_max_root_depth") return &r.days_to_max_root_depth;
  if (n == "adaptability_group") return &r.adaptability_group;
  if (n == "legume") return &r.legume;
  if (n == "harvest_index") return &r.harvest_index;
  if (n == "optimum_tmax") return &r.optimum_tmax;
  if (n == "optimum_tmin") return &r.optimum_tmin;
  if (n == "upper_threshold") return &r.upper_threshold;
  if (n == "lower_threshold") return &r.lower_threshold;
  if (n == "base_temperature") return &r.base_temperature;
  if (n == "required_degree_days") return &r.required_degree_days;
  if (n == "required_chill_units") return &r.required_chill_units;
  if (n == "required_precipitation") return &r.required_precipitation;
  if (n == "kc") return &r.kc.at(k);
  if (n == "p") return &r.p.at(k);
  if (n == "iaf") return &r.iaf.at(k);
  if (n == "ctmax") return &r.ctmax.at(k);
  if (n == "ctmin") return &r.ctmin.at(k);
  if (n == "gdd") return &r.gdd.at(k);
  if (n == "kc_estimated") return &r.kc_estimated;
  if (n == "kc_method") return &r.kc_method;
  if (n == "single_curve_crop") return &r.single_curve_crop;
  // An empty Ref holds its first alternative, a null double*. SetAndReadBack tests for exactly
  // that to detect an unknown name, so double* must stay first in Ref.
  return {};
}

// No soil field is a table, so the index is ignored and a given name yields the same pointer for
// every index.
template <>
Ref FieldOf(cc::SoilRecord& r, const std::string& n, int) {
  if (n == "available_water") return &r.available_water;
  if (n == "initial_moisture") return &r.initial_moisture;
  if (n == "depth") return &r.depth;
  if (n == "texture") return &r.texture;
  if (n == "bulk_density") return &r.bulk_density;
  if (n == "field_capacity") return &r.field_capacity;
  if (n == "wilting_point") return &r.wilting_point;
  if (n == "estimate_properties") return &r.estimate_properties;
  return {};
}

template <>
Ref FieldOf(sd::EstimationSettings& r, const std::string& n, int) {
  if (n == "pe_method") return &r.pe_method;
  if (n == "rg_method") return &r.rg_method;
  if (n == "eto_method") return &r.eto_method;
  if (n == "reddy_location") return &r.reddy_location;
  if (n == "pan_factor") return &r.pan_factor;
  if (n == "coef_a") return &r.coef_a;
  if (n == "coef_b") return &r.coef_b;
  return {};
}

// Here variables, water_flags and states take the index and are bounds checked by at(); the other
// names ignore it.
template <>
Ref FieldOf(sd::RunConfiguration& r, const std::string& n, int k) {
  if (n == "missing_char") return &r.missing_char;
  if (n == "separator_char") return &r.separator_char;
  if (n == "first_month") return &r.first_month;
  if (n == "last_month") return &r.last_month;
  if (n == "variables") return &r.variables.at(k);
  if (n == "water_flags") return &r.water_flags.at(k);
  if (n == "open_results") return &r.open_results;
  if (n == "states") return &r.states.at(k);
  if (n == "pause_seconds") return &r.pause_seconds;
  return {};
}

template <>
Ref FieldOf(cc::CropSoilChoice& r, const std::string& n, int) {
  if (n == "crop_path") return &r.crop_path;
  if (n == "soil_path") return &r.soil_path;
  return {};
}

// Every field of each file, in file order; the tables name all their entries.
constexpr const char* kCropFields[] = {"name",
                                       "sowing_day",
                                       "cycle_length",
                                       "max_root_depth",
                                       "days_to_max_root_depth",
                                       "adaptability_group",
                                       "legume",
                                       "harvest_index",
                                       "optimum_tmax",
                                       "optimum_tmin",
                                       "upper_threshold",
                                       "lower_threshold",
                                       "base_temperature",
                                       "required_degree_days",
                                       "required_chill_units",
                                       "required_precipitation",
                                       "kc",
                                       "p",
                                       "iaf",
                                       "ctmax",
                                       "ctmin",
                                       "gdd",
                                       "kc_estimated",
                                       "kc_method",
                                       "single_curve_crop"};
// Each name in these lists must also be known to the matching FieldOf. The comparison loop passes
// its pointers straight to Same, which dereferences them without a null test.
constexpr const char* kSoilFields[] = {
    "available_water", "initial_moisture",   "depth",
    "texture",         "bulk_density",       "field_capacity",
    "wilting_point",   "estimate_properties"};
constexpr const char* kSettingsFields[] = {
    "pe_method",  "rg_method", "eto_method", "reddy_location",
    "pan_factor", "coef_a",    "coef_b"};
constexpr const char* kConfigFields[] = {
    "missing_char", "separator_char", "first_month",
    "last_month",   "variables",      "water_flags",
    "open_results", "states",         "pause_seconds"};
constexpr const char* kChoiceFields[] = {"crop_path", "soil_path"};
// Holds the tables of the crop and the configuration records together, without their kind, so a
// name listed here is treated as a table in whichever record has it. A new table must be added
// here too, or only its entry 0 is compared after a save.
constexpr const char* kTableFields[] = {"kc",        "p",           "iaf",
                                        "ctmax",     "ctmin",       "gdd",
                                        "variables", "water_flags", "states"};

// Converts the text by the type the Ref points to, so the caller needs no knowledge of the field's
// type. The pointer must not be null. Number parsing stops at the first character that does not
// fit: "3.7" puts 3.7 into a double field but 3 into an int field.
bool Set(Ref ref, const std::string& value) {
  if (auto* d = std::get_if<double*>(&ref)) {
    **d = std::strtod(value.c_str(), nullptr);
  } else if (auto* i = std::get_if<int*>(&ref)) {
    **i = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
  } else {
    *std::get<std::string*>(ref) = value;
  }
  return true;
}

// Whether two values read the same at the widest precision any of the
// suite's formats keeps (two decimals).
bool Same(Ref a, Ref b) {
  // The type held by a decides the comparison, and b must hold the same one, or std::get throws.
  // That is so here because both come from FieldOf with the same name and record type.
  if (auto* d = std::get_if<double*>(&a)) {
    double x = **d, y = *std::get<double*>(b);
    // Rounding to two decimals moves a value by at most 0.005, and the rest of the margin absorbs
    // binary rounding, with a relative part for large values. So 1.234 read back as 1.23 passes
    // (0.004 apart), while 1.25 read back as 1.3 does not (0.05 apart).
    return std::fabs(x - y) <= 0.0051 + 1e-12 * std::fabs(x);
  }
  if (auto* i = std::get_if<int*>(&a)) return **i == *std::get<int*>(b);
  return *std::get<std::string*>(a) == *std::get<std::string*>(b);
}

// Sets one field, saves through `write` and reads the file back through
// `read`: the record read must hold every field as saved.
template <typename Record>
int SetAndReadBack(Record record, const std::string& field, int index,
                   const std::string& value,
                   const std::function<void(const Record&)>& write,
                   const std::function<Record()>& read,
                   std::span<const char* const> fields) {
  // The record is this function's own copy, so the pointer stays valid throughout and the caller's
  // record is left unchanged.
  Ref ref = FieldOf(record, field, index);
  if (std::holds_alternative<double*>(ref) && !std::get<double*>(ref)) {
    std::fprintf(stderr, "save-driver: unknown field %s\n", field.c_str());
    return 2;
  }
  Set(ref, value);
  // Outside the try block on purpose of status: an IoError from the save travels up to main and
  // ends in status 1, whereas one from the read below gives 3, since by then a file was written.
  write(record);
  Record back;
  try {
    back = read();
  } catch (const sirvela::platform::IoError& e) {
    std::printf("read back fails: %s\n", e.what());
    return 3;
  }
  // Compares all listed fields and not just the one set, so a value that shifts or spoils its
  // neighbours in the file is found too. The first difference ends the check.
  for (const std::string name : fields) {
    const bool table =
        std::find(std::begin(kTableFields), std::end(kTableFields), name) !=
        std::end(kTableFields);
    // Table sizes are not known here: the loop counts up until at() throws, and 50 is the upper
    // limit on the entries compared.
    for (int k = 0; k < 50; ++k) {
      Ref want, got;
      try {
        want = FieldOf(record, name, k);
        got = FieldOf(back, name, k);
      } catch (const std::out_of_range&) {
        // Running off the end of a table is the normal way out of this inner loop, and the next
        // field follows.
        break;
      }
      if (!Same(want, got)) {
        std::printf("read back differs: %s[%d]\n", name.c_str(), k);
        return 3;
      }
      // A single value ignores k, so one comparison is enough; going on would compare the same
      // pair again.
      if (!table) break;
    }
  }
  std::puts("saved and read back");
  return 0;
}

// Pairs each kind with its reader, writer and field list, and leaves the work to SetAndReadBack.
// The record is read from the existing file first, so the fields not named keep their stored
// values through the save.
int SetField(const std::string& kind, const std::string& field, int index,
             const std::string& value) {
  if (kind == "crop" || kind == "soil" || kind == "choice") {
    cc::CropSoilChoice choice;
    // The crop and soil files have no fixed path here; the choice file names the ones in use, so
    // it is read before either.
    cc::ReadChoiceFile(&choice);
    if (kind == "crop") {
      const std::string path = choice.crop_path;
      // The record type is written out because it cannot be deduced from lambdas passed as
      // std::function. The lambdas hold path by reference, which is sound as they are called only
      // before SetAndReadBack returns.
      return SetAndReadBack<cc::CropRecord>(
          cc::ReadCropRecord(path), field, index, value,
          [&](const cc::CropRecord& r) { cc::WriteCropRecord(path, r); },
          [&] { return cc::ReadCropRecord(path); }, kCropFields);
    }
    if (kind == "soil") {
      const std::string path = choice.soil_path;
      return SetAndReadBack<cc::SoilRecord>(
          cc::ReadSoilRecord(path), field, index, value,
          [&](const cc::SoilRecord& r) { cc::WriteSoilRecord(path, r); },
          [&] { return cc::ReadSoilRecord(path); }, kSoilFields);
    }
    // For this kind the choice file is itself the record under test: the paths are saved and
    // compared as text, and the crop or soil file they name is not opened here.
    return SetAndReadBack<cc::CropSoilChoice>(
        choice, field, index, value,
        [](const cc::CropSoilChoice& c) { cc::WriteChoiceFile(c); },
        [] {
          cc::CropSoilChoice c;
          cc::ReadChoiceFile(&c);
          return c;
        },
        kChoiceFields);
  }
  if (kind == "settings") {
    sd::EstimationSettings settings;
    sd::ReadEstimationSettings(sd::kEstimationSettingsPath, &settings);
    return SetAndReadBack<sd::EstimationSettings>(
        settings, field, index, value,
        [](const sd::EstimationSettings& s) {
          sd::WriteEstimationSettings(sd::kEstimationSettingsPath, s);
        },
        [] {
          // Reads into a new object, so no value of the saved record can pass for one that came
          // from the file.
          sd::EstimationSettings s;
          sd::ReadEstimationSettings(sd::kEstimationSettingsPath, &s);
          return s;
        },
        kSettingsFields);
  }
  if (kind == "config") {
    return SetAndReadBack<sd::RunConfiguration>(
        sd::ReadRunConfiguration(), field, index, value,
        [](const sd::RunConfiguration& c) { sd::WriteRunConfiguration(c); },
        [] { return sd::ReadRunConfiguration(); }, kConfigFields);
  }
  std::fprintf(stderr, "save-driver: unknown kind %s\n", kind.c_str());
  return 2;
}

// Reads everything before the first save, so a refused read ends the run before any of these saves
// starts. Each pass then writes the same unchanged records, which means that repeated passes ask
// for the same contents in every file.
int SaveAll(bool loop) {
  const sd::RunConfiguration config = sd::ReadRunConfiguration();
  sd::EstimationSettings settings;
  sd::ReadEstimationSettings(sd::kEstimationSettingsPath, &settings);
  cc::CropSoilChoice choice;
  // Must come before the two reads below, which take their paths from it.
  cc::ReadChoiceFile(&choice);
  const cc::CropRecord crop = cc::ReadCropRecord(choice.crop_path);
  const cc::SoilRecord soil = cc::ReadSoilRecord(choice.soil_path);
  auto save = [&] {
    sd::WriteRunConfiguration(config);
    sd::WriteEstimationSettings(sd::kEstimationSettingsPath, settings);
    cc::WriteChoiceFile(choice);
    cc::WriteCropRecord(choice.crop_path, crop);
    cc::WriteSoilRecord(choice.soil_path, soil);
  };
  // One full pass is finished before "saved" is printed, so whoever waits for that word knows that
  // each of the five files was saved at least once.
  save();
  std::puts("saved");
  // Output to a pipe or a file is buffered, and the loop below does not end by itself. Without the
  // flush a waiting parent process would not see the word.
  std::fflush(stdout);
  while (loop) save();
  return 0;
}

}  // namespace

// Chooses between one field change and the plain saves, and turns an IoError from either into a
// message and status 1. Other statuses come unchanged from SetField and SaveAll.
int main(int argc, char** argv) {
  // As in the dialogs: a file-size limit fails the write, which names the file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Made before the first file access and outside the try block, so it still exists while the
  // handler below runs.
  sirvela::platform::Drive drive;
  try {
    // Six counts the program name, "set" and its four operands, so INDEX has to be given even for
    // a field that is no table.
    if (argc == 6 && std::strcmp(argv[1], "set") == 0)
      return SetField(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    return SaveAll(!(argc == 2 && std::strcmp(argv[1], "once") == 0));
  } catch (const sirvela::platform::IoError& e) {
    std::fprintf(stderr, "save-driver: error: %s\n",
                 sirvela::platform::ToSystemText(e.what()).c_str());
    return 1;
  }
}

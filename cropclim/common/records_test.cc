/*
 * Checks the exact text of crop records, soil records and the crop and soil choice file, what each
 * kind of reader takes from them, and how saves behave when they fail. The tests write known bytes
 * to a temporary drive, call a reader or writer, and compare fields or whole files. WideRecord and
 * kWideRecordText are the same crop record as values and as text, so they have to change together.
 * The last two tests put the run configuration and the estimation settings through the same saving
 * rules: a save either replaces the whole file or leaves the old one as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "platform/io_error.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/core/run_config.h"
#include "testing/file_limit.h"
#include "testing/test_drive.h"

namespace sirvela::cropclim {
namespace {

using testing::CrLf;
using testing::TempDrive;

// A record with the widest values the editor keeps.
CropRecord WideRecord() {
  // iaf, ctmax, ctmin and gdd are not set here and keep the values of a new record. They supply
  // the third column of the curve lines and the whole threshold table in kWideRecordText, so a
  // change to them in NewCropRecord changes that text too.
  CropRecord r = NewCropRecord();
  r.name = "MAIZ, TARDIO";
  r.sowing_day = 365;
  r.cycle_length = 365;
  r.max_root_depth = 5;
  r.days_to_max_root_depth = 365;
  r.adaptability_group = 4;
  r.legume = 1;
  r.harvest_index = 1;
  r.optimum_tmax = 60;
  r.optimum_tmin = -10;
  r.upper_threshold = 60;
  r.lower_threshold = -10;
  r.base_temperature = 50;
  r.required_degree_days = 5000;
  r.required_chill_units = 1500;
  r.required_precipitation = 5000;
  // These have two decimals at most, because that is what the text keeps; the new record's kc[0]
  // of 0.215 would not come back unchanged.
  r.kc = {0.22, 0.27, 0.5, 0.7, 0.86, 0.96, 0.99, 0.96, 0.85, 0.67, 1.5};
  r.p = {0.85, 0.82, 0.8, 0.71, 0.65, 0.55, 0.45, 0.43, 0.45, 0.65, 0.7};
  r.kc_estimated = 0;
  r.kc_method = -1;
  r.single_curve_crop = -1;
  return r;
}

const std::string kWideRecordText = CrLf({
    "VAND_SIRV1_CUL",
    "MAIZ, TARDIO",
    "   365   365    5.00   365     4     1    1.00",
    "   60.0  -10.0   60.0  -10.0    50.0  5000.0  1500.0  5000.0",
    "    0.22    0.85    0.50",
    "    0.27    0.82    1.00",
    "    0.50    0.80    1.50",
    "    0.70    0.71    2.00",
    "    0.86    0.65    2.50",
    "    0.96    0.55    2.80",
    "    0.99    0.45    2.90",
    "    0.96    0.43    3.00",
    "    0.85    0.45    3.00",
    "    0.67    0.65    3.00",
    "    1.50    0.70    3.00",
    "   18.00   -2.00  100.00",
    "   21.00   12.00  200.00",
    "   24.00   15.00  450.00",
    "   27.00   16.00  700.00",
    "   29.00   17.00  850.00",
    "   32.00   19.00 1000.00",
    "   34.00   20.00 1300.00",
    "   34.00   21.00 1450.00",
    "   36.00   21.00 1600.00",
    "   38.00   22.00 1800.00",
    "     0    -1    -1",
});

TEST(CropRecord, WidestValuesFitTheirFields) {
  // A value wider than its column would push the rest of its line along and fail this comparison.
  EXPECT_EQ(CropRecordText(WideRecord()), kWideRecordText);
}

TEST(CropRecord, EditorReadsBackWhatWasWritten) {
  TempDrive drive;
  // Puts the folder in place before the record is saved into it.
  drive.Write("c:\\vnd\\sirv24\\other.txt", "");
  WriteCropRecord("c:\\vnd\\sirv24\\cu0001.cul", WideRecord());
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\cu0001.cul"), kWideRecordText);
  CropRecord back = ReadCropRecord("c:\\vnd\\sirv24\\cu0001.cul");
  // Comparing the text of the record read back covers its stored fields at once, at the precision
  // the file keeps.
  EXPECT_EQ(CropRecordText(back), kWideRecordText);
}

// What each crop tool reads of a crop record, as the tools give it.
constexpr CropFields kThermeffFields{.cycle_values = 0,
                                     .temperature_values = 5,
                                     .curve_values = 0,
                                     .threshold_values = 2,
                                     .options_line = false};
// The fifth value of the temperature line is base_temperature, the sixth required_degree_days and
// the seventh required_chill_units, so 7 stops just before required_precipitation.
constexpr CropFields kChillHoursFields{.cycle_values = 0,
                                       .temperature_values = 7,
                                       .curve_values = 0,
                                       .threshold_values = 2,
                                       .options_line = false};
// The first two cycle values are sowing_day and cycle_length. Two threshold values take ctmax and
// ctmin and leave out gdd.
constexpr CropFields kGrowPeriodFields{.cycle_values = 2,
                                       .temperature_values = 8,
                                       .curve_values = 0,
                                       .threshold_values = 2,
                                       .options_line = false};
// Four cycle values reach days_to_max_root_depth and stop before adaptability_group. Two curve
// values take kc and p but not iaf.
constexpr CropFields kIrrigCalFields{.balance_name = true,
                                     .cycle_values = 4,
                                     .temperature_values = 0,
                                     .curve_values = 2,
                                     .threshold_values = 0};
// Three cycle values end at max_root_depth, and one curve value takes kc alone.
constexpr CropFields kWaterNeedFields{.balance_name = true,
                                      .cycle_values = 3,
                                      .temperature_values = 0,
                                      .curve_values = 1,
                                      .threshold_values = 0};

TEST(CropRecord, EachToolTakesItsOwnValues) {
  TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\maiz.cul", kWideRecordText);
  const std::string path = "c:\\vnd\\sirv24\\maiz.cul";

  // A field the tool does not ask for stays 0 even when the file holds a value, as sowing_day does
  // here with 365 in the file. A tool that starts to use such a field needs its counts raised
  // first.
  CropRecord t = ReadCropRecord(path, kThermeffFields);
  EXPECT_EQ(t.name, "MAIZ, TARDIO");
  EXPECT_EQ(t.sowing_day, 0);
  EXPECT_EQ(t.base_temperature, 50);
  EXPECT_EQ(t.required_chill_units, 0);
  EXPECT_EQ(t.ctmax[0], 18);
  EXPECT_EQ(t.ctmin[9], 22);
  EXPECT_EQ(t.gdd[9], 0);

  CropRecord c = ReadCropRecord(path, kChillHoursFields);
  EXPECT_EQ(c.required_chill_units, 1500);
  EXPECT_EQ(c.required_precipitation, 0);

  CropRecord g = ReadCropRecord(path, kGrowPeriodFields);
  EXPECT_EQ(g.sowing_day, 365);
  EXPECT_EQ(g.cycle_length, 365);
  EXPECT_EQ(g.max_root_depth, 0);
  EXPECT_EQ(g.lower_threshold, -10);
  EXPECT_EQ(g.required_degree_days, 5000);
  EXPECT_EQ(g.required_precipitation, 5000);
  EXPECT_EQ(g.ctmin[0], -2);
  EXPECT_EQ(g.kc[0], 0);

  CropRecord i = ReadCropRecord(path, kIrrigCalFields);
  // balance_name gives another form of the name: the comma becomes a blank and the text is padded
  // to 20 characters, here 12 and 8 blanks. thermeff gets the name as stored.
  EXPECT_EQ(i.name, "MAIZ  TARDIO        ");
  EXPECT_EQ(i.days_to_max_root_depth, 365);
  EXPECT_EQ(i.adaptability_group, 0);
  EXPECT_EQ(i.base_temperature, 0);
  EXPECT_EQ(i.kc[10], 1.5);
  EXPECT_EQ(i.p[10], 0.7);
  EXPECT_EQ(i.iaf[10], 0);
  EXPECT_EQ(i.ctmax[0], 0);

  CropRecord w = ReadCropRecord(path, kWaterNeedFields);
  EXPECT_EQ(w.max_root_depth, 5);
  EXPECT_EQ(w.days_to_max_root_depth, 0);
  EXPECT_EQ(w.kc[4], 0.86);
  EXPECT_EQ(w.p[4], 0);
}

TEST(CropRecord, ToolsDoNotReadLinesTheyDoNotNeed) {
  TempDrive drive;
  // Text in line 26 stops the editor but no crop tool; text in the Kc curve
  // stops only the water-balance tools and the editor.
  std::string text = kWideRecordText;
  text.replace(text.rfind("     0    -1    -1"), 18, "bad");
  drive.Write("c:\\vnd\\sirv24\\a.cul", text);
  EXPECT_THROW(ReadCropRecord("c:\\vnd\\sirv24\\a.cul"), platform::IoError);
  EXPECT_NO_THROW(ReadCropRecord("c:\\vnd\\sirv24\\a.cul", kGrowPeriodFields));
  EXPECT_NO_THROW(ReadCropRecord("c:\\vnd\\sirv24\\a.cul", kWaterNeedFields));

  text = kWideRecordText;
  // The replacement keeps the width of eight, so the first kc value becomes unreadable while the
  // columns after it stay in place.
  text.replace(text.find("    0.22    0.85"), 8, "  x     ");
  drive.Write("c:\\vnd\\sirv24\\b.cul", text);
  EXPECT_THROW(ReadCropRecord("c:\\vnd\\sirv24\\b.cul", kIrrigCalFields),
               platform::IoError);
  EXPECT_NO_THROW(ReadCropRecord("c:\\vnd\\sirv24\\b.cul", kThermeffFields));

  // A missing record is an error even for a partial read, unlike a missing choice file, whose
  // reader returns false.
  EXPECT_THROW(ReadCropRecord("c:\\vnd\\sirv24\\none.cul", kThermeffFields),
               platform::IoError);
}

TEST(CropRecord, NewRecordValues) {
  // The crop tool tests start from this record and rely on its values, such as the 850 chill units
  // in the expected chillhours row.
  CropRecord r = NewCropRecord();
  EXPECT_EQ(r.name, "MAIZ");
  EXPECT_EQ(r.sowing_day, 80);
  EXPECT_EQ(r.cycle_length, 150);
  EXPECT_EQ(r.upper_threshold, 30);
  EXPECT_EQ(r.lower_threshold, 6);
  EXPECT_EQ(r.required_chill_units, 850);
  EXPECT_EQ(r.base_temperature, 0);
  EXPECT_EQ(r.kc[0], 0.215);
  EXPECT_EQ(r.iaf[10], 3.0);
  EXPECT_EQ(r.gdd[9], 1800);
  EXPECT_EQ(r.kc_estimated, 1);
  EXPECT_EQ(r.kc_method, 2);
  EXPECT_EQ(r.single_curve_crop, 3);
}

TEST(RecordNames, FirstFreeNumber) {
  TempDrive drive;
  // With nothing stored yet, the numbering starts at 1, not 0.
  EXPECT_EQ(NewCropRecordPath(), "c:\\vnd\\sirv24\\cu0001.cul");
  // Empty files are enough, because the names alone decide which number is free.
  for (int n = 1; n <= 8; ++n) {
    drive.Write("c:\\vnd\\sirv24\\cu000" + std::to_string(n) + ".cul", "");
    drive.Write("c:\\vnd\\sirv24\\su000" + std::to_string(n) + ".sue", "");
  }
  EXPECT_EQ(NewCropRecordPath(), "c:\\vnd\\sirv24\\cu0009.cul");
  EXPECT_EQ(NewSoilRecordPath(), "c:\\vnd\\sirv24\\su0009.sue");
  // 9 gets three zeros and gives 0009, while 10 to 99 get two, so the names stay four digits wide.
  // With these taken, the next number must carry into a third digit and give 0100.
  for (int n = 9; n <= 99; ++n) {
    std::string digits = (n < 10 ? "000" : "00") + std::to_string(n);
    drive.Write("c:\\vnd\\sirv24\\cu" + digits + ".cul", "");
    drive.Write("c:\\vnd\\sirv24\\su" + digits + ".sue", "");
  }
  EXPECT_EQ(NewCropRecordPath(), "c:\\vnd\\sirv24\\cu0100.cul");
  EXPECT_EQ(NewSoilRecordPath(), "c:\\vnd\\sirv24\\su0100.sue");
  // Case does not matter to the lookup.
  drive.Write("c:\\vnd\\sirv24\\CU0100.CUL", "");
  EXPECT_EQ(NewCropRecordPath(), "c:\\vnd\\sirv24\\cu0101.cul");
}

TEST(RecordNames, AllTakenGivesTheLastNumber) {
  TempDrive drive;
  // std::ofstream creates files but no folders, so this write has to come first to make the
  // folder.
  drive.Write("c:\\vnd\\sirv24\\x", "");
  for (int n = 1; n <= 9999; ++n) {
    std::string digits = std::to_string(n);
    // The unnamed stream closes at the end of the statement, so the files are made without being
    // held open together.
    std::ofstream(drive.root() + "/vnd/sirv24/cu" +
                  std::string(4 - digits.size(), '0') + digits + ".cul");
  }
  // With 1 to 9999 all in use, the search neither throws nor goes on to a fifth digit; it returns
  // a name that exists.
  EXPECT_EQ(NewCropRecordPath(), "c:\\vnd\\sirv24\\cu9999.cul");
}

TEST(SoilRecord, WriterRoundsAndNeverCuts) {
  // Widths are minimums: 1000.0 takes six characters in a field of four and is written whole.
  // Decimals are rounded, 2.12 to 2.1 and 1.58 to 1.6, so a saved record does not give back the
  // exact numbers.
  SoilRecord r;
  r.available_water = 1000;
  r.initial_moisture = 45;
  r.depth = 2.12;
  r.texture = 2;
  r.bulk_density = 1.58;
  r.field_capacity = 10;
  r.wilting_point = 5.5;
  r.estimate_properties = 1;
  EXPECT_EQ(SoilRecordText(r),
            CrLf({"VAND_SIRV1_SUE", "1000.0", "   45.00", " 2.1", "   2",
                  " 1.6", "10.0", " 5.5", " 1"}));
}

TEST(SoilRecord, NewRecordValues) {
  SoilRecord r = NewSoilRecord();
  EXPECT_EQ(r.texture, 5);
  EXPECT_DOUBLE_EQ(r.available_water, 182.25);  // (30 - 16.5) x 10 x 1.35
  EXPECT_EQ(r.bulk_density, 1.35);
  EXPECT_EQ(r.initial_moisture, 45);
  EXPECT_EQ(r.depth, 2.12);
  EXPECT_EQ(r.estimate_properties, 1);
  // The texture passed in is just stored and does not change the other values; a call without one
  // gives 5.
  EXPECT_EQ(NewSoilRecord(0).texture, 0);
  EXPECT_DOUBLE_EQ(AvailableWater(22.5, 12.5, 1.4), 140.0);
}

TEST(SoilRecord, ReadersTakeTheirLines) {
  TempDrive drive;
  // The first line can be any text: the reader skips it, and the writer puts the fixed header in
  // its place.
  drive.Write("c:\\vnd\\sirv24\\s.sue",
              CrLf({"anything", "140.0", "   45.00", " 2.1", "   5", " 1.4",
                    "22.5", "12.5", " 1"}));
  SoilRecord e = ReadSoilRecord("c:\\vnd\\sirv24\\s.sue");
  EXPECT_EQ(SoilRecordText(e),
            CrLf({"VAND_SIRV1_SUE", "140.0", "   45.00", " 2.1", "   5", " 1.4",
                  "22.5", "12.5", " 1"}));
  // With 2 the result holds the water and moisture values alone, and with 3 the depth as well; the
  // fields past that stay 0.
  SoilRecord i =
      ReadSoilRecord("c:\\vnd\\sirv24\\s.sue", SoilFields{.values = 2});
  EXPECT_EQ(i.available_water, 140);
  EXPECT_EQ(i.initial_moisture, 45);
  EXPECT_EQ(i.depth, 0);
  SoilRecord w =
      ReadSoilRecord("c:\\vnd\\sirv24\\s.sue", SoilFields{.values = 3});
  EXPECT_EQ(w.depth, 2.1);
  EXPECT_EQ(w.texture, 0);
}

TEST(ChoiceFile, ReadWriteAndMissingLines) {
  TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\other.txt", "");
  // "keep" marks both paths, so the test can see whether a read touched them. A missing file gives
  // false and leaves them alone.
  CropSoilChoice choice{"keep", "keep"};
  EXPECT_FALSE(ReadChoiceFile(&choice));
  EXPECT_EQ(choice.crop_path, "keep");

  WriteChoiceFile({kDefaultCropRecordPath, kDefaultSoilRecordPath});
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\conf1b.txt"),
            "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  ASSERT_TRUE(ReadChoiceFile(&choice));
  EXPECT_EQ(choice.crop_path, "c:\\vnd\\sirv24\\maiz.cul");
  EXPECT_EQ(choice.soil_path, "c:\\vnd\\sirv24\\franarc.sue");

  // One line is enough for a reader of the crop record alone; a reader of the
  // soil record, or of anything from an empty file, gets the error naming it.
  drive.Write("c:\\vnd\\sirv24\\conf1b.txt", "c:\\vnd\\sirv24\\frijol.cul\n");
  // A plain line feed is accepted as a line end too, and soil_path is emptied rather than left
  // with the path from the earlier read.
  ASSERT_TRUE(ReadChoiceFile(&choice, /*needs_soil_path=*/false));
  EXPECT_EQ(choice.crop_path, "c:\\vnd\\sirv24\\frijol.cul");
  EXPECT_EQ(choice.soil_path, "");
  choice = {"keep", "keep"};
  // The cases are a missing second line, an empty file, and a file that starts with 0x1A, the DOS
  // end-of-file mark, which counts as the end.
  for (const char* bytes : {"c:\\vnd\\sirv24\\frijol.cul\n", "", "\x1a"}) {
    SCOPED_TRACE(bytes);
    drive.Write("c:\\vnd\\sirv24\\conf1b.txt", bytes);
    try {
      // The comparison is true for the first case alone, where the crop line exists and the soil
      // line has to be asked for to get the error. For the empty string it reads the terminating
      // zero.
      ReadChoiceFile(&choice, /*needs_soil_path=*/*bytes == 'c');
      ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
      EXPECT_STREQ(e.what(),
                   "c:\\vnd\\sirv24\\conf1b.txt: fin de archivo inesperado");
    }
    // In the first case the crop line is readable, yet the caller's choice must stay as it was
    // when the soil line fails.
    EXPECT_EQ(choice.crop_path, "keep");
  }
}

// A save whose text would not read back as written (a number that runs into
// the next, a token longer than a read takes, a line end inside a text, a
// value that is not a number) leaves the old file byte for byte and says so.
TEST(UserFileSaves, ATextThatWouldNotReadBackIsNotWritten) {
  namespace sd = stationdb;
  // Builds a save that changes one thing in a wide record. `change` is captured by value, because
  // the returned function runs after this call has ended.
  auto crop = [](const std::function<void(CropRecord&)>& change) {
    return [change] {
      CropRecord r = WideRecord();
      change(r);
      WriteCropRecord(kDefaultCropRecordPath, r);
    };
  };
  // Each case spoils one value. With ctmin[2] at 123456, the text 123456.00 is nine characters in
  // a column of eight, so it joins the 24.00 before it and the two can no longer be read apart.
  struct Case {
    const char* what;
    const char* path;
    std::function<void()> save;
  } cases[] = {
      {"CTMIN of 123456", kDefaultCropRecordPath,
       crop([](CropRecord& r) { r.ctmin[2] = 123456; })},
      {"CTMAX of 1e100", kDefaultCropRecordPath,
       crop([](CropRecord& r) { r.ctmax[0] = 1e100; })},
      {"a line end in the name", kDefaultCropRecordPath,
       crop([](CropRecord& r) { r.name = "MAIZ\r\nTARDIO"; })},
      {"HA not a number", kDefaultSoilRecordPath,
       [] {
         SoilRecord r = NewSoilRecord();
         r.available_water = NAN;
         WriteSoilRecord(kDefaultSoilRecordPath, r);
       }},
      {"a line end in the missing-data character", sd::kRunConfigPath,
       [] {
         sd::RunConfiguration c;
         c.missing_char = "*\n";
         sd::WriteRunConfiguration(c);
       }},
      {"a pan factor that is not a number", sd::kEstimationSettingsPath,
       [] {
         sd::EstimationSettings s;
         s.pan_factor = NAN;
         sd::WriteEstimationSettings(sd::kEstimationSettingsPath, s);
       }},
      {"a line end in a path", kChoiceFilePath,
       [] {
         WriteChoiceFile({"c:\\vnd\\sirv24\\a\nb.cul", "x.sue"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDrive drive;
    // This is no valid file of any of these kinds, so finding it again shows that the save left
    // the old bytes alone.
    const std::string old = CrLf({"the user's file", "as it was saved"});
    drive.Write(c.path, old);
    try {
      c.save();
      ADD_FAILURE() << "saved";
    } catch (const platform::IoError& e) {
      // rfind at position 0 is a prefix test: the path and the first words of the message are
      // fixed, while the reason after them may differ from case to case.
      EXPECT_EQ(std::string(e.what()).rfind(
                    std::string(c.path) + ": no se guard\xF3: ", 0),
                0u)
          << e.what();
    }
    EXPECT_EQ(drive.Read(c.path), old);
  }
}

// Every save of a file the editors keep is all or nothing: one cut off by a
// full disk (here a file-size limit) leaves the old file byte for byte, with
// no temporary beside it, and the error names the file.
TEST(UserFileSaves, ACutOffSaveLeavesTheOldFile) {
  namespace sd = stationdb;
  struct Case {
    const char* path;
    std::function<void()> save;
  } cases[] = {
      {sd::kRunConfigPath,
       [] { sd::WriteRunConfiguration(sd::RunConfiguration{}); }},
      {kChoiceFilePath,
       [] {
         WriteChoiceFile({kDefaultCropRecordPath, kDefaultSoilRecordPath});
       }},
      {sd::kEstimationSettingsPath,
       [] {
         sd::WriteEstimationSettings(sd::kEstimationSettingsPath,
                                     sd::EstimationSettings{});
       }},
      {kDefaultCropRecordPath,
       [] { WriteCropRecord(kDefaultCropRecordPath, WideRecord()); }},
      {kDefaultSoilRecordPath,
       [] { WriteSoilRecord(kDefaultSoilRecordPath, NewSoilRecord()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TempDrive drive;
    const std::string old = CrLf({"the user's file", "as it was saved"});
    drive.Write(c.path, old);
    // With 0 not even the first byte can be written; with 8 the save is cut off part of the way.
    // The second limit works on the file that survived the first.
    for (long long limit : {0, 8}) {
      std::string error;
      testing::WithFileSizeLimit(limit, [&] {
        // The exception is caught inside the limited call, so it does not pass through
        // WithFileSizeLimit. If nothing is thrown, `error` stays empty and the comparison below
        // fails.
        try {
          c.save();
        } catch (const platform::IoError& e) {
          error = e.what();
        }
      });
      EXPECT_EQ(error, std::string(c.path) +
                           ": error al escribir: el archivo excede el tama\xF1"
                           "o m\xE1"
                           "ximo permitido");
      EXPECT_EQ(drive.Read(c.path), old);
      // A default-constructed iterator is the end, so the distance is the number of entries in the
      // folder; 1 means the old file alone.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(
                                  drive.Host("c:\\vnd\\sirv24")),
                              {}),
                1);
    }
  }
}

}  // namespace
}  // namespace sirvela::cropclim

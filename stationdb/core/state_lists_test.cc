/*
 * Checks the state-list and restore-list walkers against files written to a temporary drive, along
 * with the path, name and percentage helpers around them. The walkers hand one string per line to
 * a callback that appends to a vector, so content and order are compared together, and the vector
 * is cleared between walks that share it.
 */
#include "stationdb/core/state_lists.h"

#include <gtest/gtest.h>

#include "platform/io_error.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb {
namespace {

TEST(StateLists, NamesAndBatchOrder) {
  EXPECT_EQ(StateNameFromListPath("c:\\vnd\\sirv24\\Aguascal.li2"), "Aguascal");
  EXPECT_EQ(StateNameFromListPath("c:\\vnd\\sirv24\\SLP.li2"), "SLP");
  EXPECT_STREQ(kBatchOrder[21].list_path, "c:\\vnd\\sirv24\\QROO.li2");
  EXPECT_STREQ(kBatchOrder[21].editor_caption, "22 QUERETARO");
  EXPECT_STREQ(kBatchOrder[24].list_path, "c:\\vnd\\sirv24\\SLP.li2");
  EXPECT_STREQ(kBatchOrder[24].sheet_display, "SAN LUIS POTOSI");
  EXPECT_STREQ(kBatchOrder[32].sheet_display, "(OBSERVATORIOS)");
  // The path is the text before the first comma, upper-cased; the second comma plays no part.
  EXPECT_EQ(
      StationPathFromListLine("c:\\vnd\\sirv24\\ags\\x01.cli,Nombre, otro"),
      "C:\\VND\\SIRV24\\AGS\\X01.CLI");
  EXPECT_EQ(StationPathFromListLine("c:\\vnd\\sirv24\\ags\\x01.cli"), "");
}

TEST(StateLists, WalkingAList) {
  testing::TempDrive drive;
  std::vector<std::string> seen;
  auto step = [&](const std::string& p) { seen.push_back(p); };
  bool opened = false;
  auto on_open = [&] { opened = true; };

  // A list that does not exist gives a status, not an exception, and the open callback has not
  // run.
  EXPECT_EQ(WalkStateList("c:\\vnd\\sirv24\\NONE.li2", true, on_open, step),
            ListStatus::kMissing);
  EXPECT_FALSE(opened);

  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\LOW.li2", {"a,b"},
                          "lista_vand_sirv1");
  EXPECT_EQ(WalkStateList("c:\\vnd\\sirv24\\LOW.li2", true, on_open, step),
            ListStatus::kWrongMagic);
  EXPECT_FALSE(opened);
  // Tools that do not check the magic walk it anyway.
  EXPECT_EQ(WalkStateList("c:\\vnd\\sirv24\\LOW.li2", false, on_open, step),
            ListStatus::kOk);
  EXPECT_EQ(seen, std::vector<std::string>{"A"});

  // Only the two header lines: the step still runs once, with an empty path.
  seen.clear();
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\EMPTY.li2", {});
  EXPECT_EQ(WalkStateList("c:\\vnd\\sirv24\\EMPTY.li2", true, on_open, step),
            ListStatus::kOk);
  EXPECT_EQ(seen, std::vector<std::string>{""});

  seen.clear();
  // A line without a comma still takes a step, with an empty path, and the open callback may be
  // null.
  testing::WriteStateList(
      drive, "c:\\vnd\\sirv24\\TWO.li2",
      {"c:\\vnd\\x1.cli,UNO", "sin coma", "c:\\vnd\\x2.cli,DOS"});
  WalkStateList("c:\\vnd\\sirv24\\TWO.li2", true, nullptr, step);
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\VND\\X1.CLI", "",
                                            "C:\\VND\\X2.CLI"}));
}

TEST(StateLists, RestoreList) {
  testing::TempDrive drive;
  EXPECT_THROW(WalkRestoreList([](const std::string&, int) {}),
               platform::IoError);
  // The name starts after 18 characters. The second line has only ten, so it arrives empty but
  // still uses number 2.
  drive.Write(kRestoreListPath,
              "123456789012345678MEXICO\\X01.CLI\r\n"
              "short line\r\n"
              "123456789012345678MEXICO\\X02.CLI");
  std::vector<std::string> seen;
  WalkRestoreList([&](const std::string& r, int n) {
    seen.push_back(std::to_string(n) + ":" + r);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"1:MEXICO\\X01.CLI",
                                            "2:", "3:MEXICO\\X02.CLI"}));
  // The percentage is cut, not rounded (2 of 3 gives 66), and is not capped at 100.
  EXPECT_EQ(ProgressPercent(1051, kRestoreListTotal), 49);
  EXPECT_EQ(ProgressPercent(2200, kRestoreListTotal), 104);
  EXPECT_EQ(ProgressPercent(2, 3), 66);
}

}  // namespace
}  // namespace sirvela::stationdb

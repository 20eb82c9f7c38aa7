#include "stationdb/climate/calendar.h"

#include <gtest/gtest.h>

namespace sirvela::stationdb {
namespace {

TEST(Calendar, MidMonthTables) {
  EXPECT_EQ(kFixedMidMonthDay,
            (std::array<int, 12>{15, 44, 75, 105, 136, 166, 197, 228, 258, 289,
                                 319, 350}));
  // Halves go to the even day: January 15.5 -> 16, July 196.5 -> 196.
  EXPECT_EQ(kComputedMidMonthDay,
            (std::array<int, 12>{16, 45, 74, 105, 136, 166, 196, 228, 258, 288,
                                 319, 350}));
}

}  // namespace
}  // namespace sirvela::stationdb

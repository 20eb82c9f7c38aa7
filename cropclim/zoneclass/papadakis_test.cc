#include "cropclim/zoneclass/papadakis.h"

#include <gtest/gtest.h>

namespace sirvela::cropclim {
namespace {
TEST(Papadakis, Placeholder) {}
}  // namespace
}  // namespace sirvela::cropclim

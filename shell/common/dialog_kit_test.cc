/*
 * Queues one draw per case and checks the resulting colour at and around the band limits,
 * independent of the clock.
 */
#include "shell/common/dialog_kit.h"

#include <gtest/gtest.h>

namespace sirvela::shell {
namespace {

namespace ui = platform::ui;

TEST(PickFormColour, TheLastTestThatHoldsDecides) {
  struct Case {
    int draw;
    ui::Color colour;
  } cases[] = {{99, ui::clBlack},   {90, ui::clBlack},   {89, ui::clGreen},
               {80, ui::clGreen},   {79, ui::clOlive},   {70, ui::clOlive},
               {69, ui::clTeal},    {59, ui::clGray},    {49, ui::clSilver},
               {39, ui::clAqua},    {29, ui::clSkyBlue}, {19, ui::clMedGray},
               {10, ui::clMedGray}, {9, ui::clCream},    {0, ui::clCream}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    ui::Form form;
    // Black is none of the nine colours, so draws 90 and 99 prove that the form is left untouched.
    form.BackColor = ui::clBlack;
    // Each call of PickFormColour uses up one draw, so the queue is filled again for every case.
    SetRandomDrawsForTest({c.draw});
    PickFormColour(form);
    EXPECT_EQ(form.BackColor, c.colour);
  }
}

}  // namespace
}  // namespace sirvela::shell

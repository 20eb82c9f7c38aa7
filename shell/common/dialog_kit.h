#ifndef SIRVELA_SHELL_COMMON_DIALOG_KIT_H_
#define SIRVELA_SHELL_COMMON_DIALOG_KIT_H_

// Small pieces the setup dialogs share: the runtime's random generator and the
// random window colour.

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace sirvela::shell {

// Seeds the generator from the clock.
void Randomize();
// A draw from 0 to range - 1 (0 when range <= 0).
int Random(int range);
// Tests: the next draws are these values, in order, then the generator again.
void SetRandomDrawsForTest(std::vector<int> draws);

// One draw r = Random(100) after seeding from the clock; the colour is that of
// the last of the nine tests r < 90 green, r < 80 olive, r < 70 teal, r < 60
// gray, r < 50 silver, r < 40 aqua, r < 30 sky blue, r < 20 medium gray,
// r < 10 cream that holds; 90 to 99 keep the window's colour.
void PickFormColour(platform::ui::Form& form);

// "F:." followed by the build date and time.
std::string DialogBuildStamp();

// Before the first save of an editor whose record could not be read when the
// window opened (the form then shows no values of that record): asks whether
// the window's values are to replace the file at `path`. True only for Yes;
// with nobody to ask (headless) the answer is No.
bool MayReplaceUnreadRecord(const std::string& path);

}  // namespace sirvela::shell

#endif  // SIRVELA_SHELL_COMMON_DIALOG_KIT_H_

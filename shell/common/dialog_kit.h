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

// Before a save of an editor: while its record is unread (*unread: it could
// not be read when the window opened, so the form shows none of its values)
// asks whether the window's values are to replace the file at `path`, and
// only Yes clears *unread and lets the save go on; with nobody to ask
// (headless) the answer is No. An empty `path` (the file that names the
// record, `named_in`, could not be read either) throws platform::IoError
// naming that file; a record at a fixed path has no such file. True when the
// save may go on.
bool MaySaveOverRecord(bool* unread, const std::string& path,
                       const std::string& named_in = "");

}  // namespace sirvela::shell

#endif  // SIRVELA_SHELL_COMMON_DIALOG_KIT_H_

/*
 * Supplies the dialogs' random draws, window colour and build stamp, and decides whether a save
 * may replace a record that could not be read. One generator and one queue of preset draws serve
 * the whole process. Random takes from the queue first and turns to the generator when it is
 * empty, so PickFormColour can be steered although it reseeds on each call.
 */
#include "shell/common/dialog_kit.h"

#include <chrono>
#include <deque>
#include <random>

#include "platform/build_stamp.h"
#include "platform/io_error.h"
#include "platform/ui/application.h"

namespace sirvela::shell {
namespace ui = platform::ui;
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(5489u);
  return generator;
}

std::deque<int>& TestDraws() {
  static std::deque<int> draws;
  return draws;
}

}  // namespace

void Randomize() {
  auto now = std::chrono::system_clock::now().time_since_epoch().count();
  Generator().seed(static_cast<std::mt19937::result_type>(now));
}

// A range of 0 or less returns before the queue is touched, so it uses up no preset draw. Preset
// values come back as given, without a check against range.
int Random(int range) {
  if (range <= 0) return 0;
  auto& draws = TestDraws();
  if (!draws.empty()) {
    int r = draws.front();
    draws.pop_front();
    return r;
  }
  return std::uniform_int_distribution<int>(0, range - 1)(Generator());
}

void SetRandomDrawsForTest(std::vector<int> draws) {
  TestDraws().assign(draws.begin(), draws.end());
}

void PickFormColour(ui::Form& form) {
  Randomize();
  int r = Random(100);
  struct Step {
    int below;
    ui::Color colour;
  };
  static constexpr Step kSteps[] = {
      {90, ui::clGreen},   {80, ui::clOlive},   {70, ui::clTeal},
      {60, ui::clGray},    {50, ui::clSilver},  {40, ui::clAqua},
      {30, ui::clSkyBlue}, {20, ui::clMedGray}, {10, ui::clCream}};
  // No break at the first match: the limits fall from 90 to 10, so a later match overwrites an
  // earlier one. With r = 45 the colour passes through green, olive, teal and gray and stays
  // silver, since 45 < 40 fails.
  for (const Step& step : kSteps)
    if (r < step.below) form.BackColor = step.colour;
}

std::string DialogBuildStamp() { return std::string("F:.") + kBuildStamp; }

bool MaySaveOverRecord(bool* unread, const std::string& path,
                       const std::string& named_in) {
  if (!*unread) return true;
  if (path.empty())
    platform::ThrowIoError(named_in,
                           "no se pudo leer al abrir la ventana; no hay "
                           "registro que guardar");
  auto& app = ui::Application::Instance();
  // Any answer but Yes leaves *unread set, so the next save asks again; after Yes, later saves go
  // straight through.
  if (app.MessageBox(path + ": no se pudo leer al abrir la ventana, que no "
                            "muestra sus datos. \xBFReemplazarlo con los datos "
                            "de la ventana? Con No queda como est\xE1.",
                     app.Title, ui::kMbYesNo) != ui::kIdYes)
    return false;
  *unread = false;
  return true;
}

}  // namespace sirvela::shell

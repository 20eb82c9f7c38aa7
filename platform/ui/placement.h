#ifndef SIRVELA_PLATFORM_UI_PLACEMENT_H_
#define SIRVELA_PLATFORM_UI_PLACEMENT_H_

// Where a new window of the suite opens on the screen, among the suite's
// windows already there. Plain geometry, without the display.

#include <vector>

namespace sirvela::platform::ui {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

// What a window manager adds around a window's inside; the top holds the
// title bar.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// A window on the screen: its inside, in screen coordinates, and its frame.
struct ScreenWindow {
  Box inside;
  FrameExtents frame;
};

// The smallest step between two windows of a cascade.
constexpr int kCascadeStep = 24;

// Where the inside of a new window of this size goes, with a frame like
// `frame`, in the work area (the screen less panels), among `others`:
// centred, then down a cascade, then in new columns to the right; never
// where its frame would cover the title bar of another window (unless no
// other place is left, a smaller window it hides whole), and always with its
// own title bar inside the work area. Where no place inside the work area is
// free, the cascade goes on below its edge, title bars still inside.
Box PlaceWindow(int width, int height, const FrameExtents& frame,
                const Box& work_area, const std::vector<ScreenWindow>& others);

}  // namespace sirvela::platform::ui

#endif  // SIRVELA_PLATFORM_UI_PLACEMENT_H_

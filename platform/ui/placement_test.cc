#include "platform/ui/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace sirvela::platform::ui {
namespace {

// Frames as the two window managers of the tests draw them.
constexpr FrameExtents kThinFrame{1, 1, 20, 1};  // openbox
constexpr FrameExtents kTallTitle{0, 0, 37, 0};  // metacity

Box FrameBox(const Box& inside, const FrameExtents& f) {
  return {inside.x - f.left, inside.y - f.top, inside.w + f.left + f.right,
          inside.h + f.top + f.bottom};
}

bool Intersect(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

// Opens `count` windows of one size one after another, each placed among
// the ones before, and checks that none covers a title bar of an earlier
// one and that every title bar lies inside the work area.
std::vector<Box> OpenSeveral(int count, int w, int h, const FrameExtents& f,
                             const Box& area) {
  std::vector<ScreenWindow> open;
  std::vector<Box> places;
  for (int i = 0; i < count; ++i) {
    Box inside = PlaceWindow(w, h, f, area, open);
    Box frame = FrameBox(inside, f);
    EXPECT_GE(frame.x, area.x);
    EXPECT_GE(frame.y, area.y);
    EXPECT_LE(frame.y + f.top, area.y + area.h);
    if (frame.w <= area.w) {
      EXPECT_LE(frame.x + frame.w, area.x + area.w);
    }
    for (const ScreenWindow& o : open) {
      Box bar = FrameBox(o.inside, f);
      bar.h = f.top;
      EXPECT_FALSE(Intersect(frame, bar))
          << "window " << i << " at " << inside.x << "," << inside.y
          << " covers the title bar of the one at " << o.inside.x << ","
          << o.inside.y;
    }
    open.push_back({inside, f});
    places.push_back(inside);
  }
  return places;
}

TEST(Placement, CascadesWithoutCoveringATitleBar) {
  struct Case {
    const char* what;
    int count, w, h;
    FrameExtents frame;
    Box area;
  } cases[] = {
      {"three large editors, thin frames",
       3,
       955,
       668,
       kThinFrame,
       {0, 0, 1024, 768}},
      {"three large editors, tall title bars",
       3,
       955,
       668,
       kTallTitle,
       {0, 0, 1024, 768}},
      {"a panel at the top", 3, 955, 668, kTallTitle, {0, 30, 1024, 738}},
      {"larger than the screen", 3, 955, 668, kTallTitle, {0, 0, 800, 600}},
      {"larger than the screen, thin",
       3,
       960,
       590,
       kThinFrame,
       {0, 0, 800, 600}},
      {"many small windows", 12, 460, 250, kTallTitle, {0, 0, 1024, 768}},
      {"as many as fit", 19, 900, 640, kTallTitle, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSeveral(c.count, c.w, c.h, c.frame, c.area);
  }
}

// The first window stands in the middle; the second one step down and to
// the right; past the work area's edge the next one starts a new column to
// the right rather than going back over the first title bar.
TEST(Placement, CentreThenStepThenNewColumn) {
  Box area{0, 0, 1024, 768};
  std::vector<Box> places = OpenSeveral(10, 300, 200, kTallTitle, area);
  EXPECT_EQ(places[0], (Box{362, 302, 300, 200}));
  EXPECT_EQ(places[1], (Box{399, 339, 300, 200}));
  // From the middle down, the cascade holds eight frames of 237 pixels.
  for (size_t i = 1; i < 8; ++i) {
    EXPECT_EQ(places[i].x - places[i - 1].x, 37);
    EXPECT_EQ(places[i].y - places[i - 1].y, 37);
  }
  EXPECT_EQ(places[8], (Box{399, 37, 300, 200}));  // from the top of the area
}

// A window too large for the screen keeps its title bar in the top left
// corner of the work area, whatever the screen is.
TEST(Placement, LargerThanTheWorkAreaKeepsTheTitleBarInside) {
  Box inside = PlaceWindow(955, 668, kTallTitle, {0, 24, 800, 576}, {});
  EXPECT_EQ(inside, (Box{0, 24 + 37, 955, 668}));
}

// A smaller window that the new one hides whole (the menu under an editor)
// does not push the editor off the middle when no other place keeps the
// menu's title bar in view; where one does, the smaller window stays in
// view.
TEST(Placement, ASmallWindowIsHiddenWholeOnlyWhereNothingElseFits) {
  Box area{0, 0, 1024, 768};
  std::vector<ScreenWindow> open = {{{322, 341, 380, 85}, kTallTitle}};
  Box alone = PlaceWindow(955, 668, kTallTitle, area, {});
  EXPECT_EQ(PlaceWindow(955, 668, kTallTitle, area, open), alone);
  // One of its own size at the same place is an obstacle.
  open.push_back({alone, kTallTitle});
  EXPECT_NE(PlaceWindow(955, 668, kTallTitle, area, open), alone);

  // The tip of the day over the menu: one step down from the menu's frame.
  std::vector<ScreenWindow> menu = {{{322, 341, 380, 85}, kTallTitle}};
  EXPECT_EQ(PlaceWindow(460, 250, kTallTitle, area, menu),
            (Box{322 + 37, 341 + 37, 460, 250}));
}

}  // namespace
}  // namespace sirvela::platform::ui

#include "platform/ui/placement.h"

#include <algorithm>

namespace sirvela::platform::ui {
namespace {

bool Intersect(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

bool Contains(const Box& outer, const Box& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

Box FrameOf(const ScreenWindow& w) {
  return {w.inside.x - w.frame.left, w.inside.y - w.frame.top,
          w.inside.w + w.frame.left + w.frame.right,
          w.inside.h + w.frame.top + w.frame.bottom};
}

}  // namespace

Box PlaceWindow(int width, int height, const FrameExtents& frame,
                const Box& work_area, const std::vector<ScreenWindow>& others) {
  const Box& wa = work_area;
  const int fw = width + frame.left + frame.right;
  const int fh = height + frame.top + frame.bottom;
  // One step down clears the tallest title bar around.
  int step = std::max(kCascadeStep, frame.top);
  std::vector<Box> frames, bars;
  for (const ScreenWindow& o : others) {
    frames.push_back(FrameOf(o));
    bars.push_back({frames.back().x, frames.back().y, frames.back().w,
                    std::max(o.frame.top, 1)});
    step = std::max(step, o.frame.top);
  }
  // The window whose title bar a frame standing at (x, y) would cover; -1
  // for none. While `excuse_hidden`, a smaller window the frame would hide
  // whole is no obstacle.
  bool excuse_hidden = false;
  auto blocker = [&](int x, int y) {
    Box f{x, y, fw, fh};
    for (size_t i = 0; i < bars.size(); ++i) {
      if (!Intersect(f, bars[i])) continue;
      bool hidden_whole = Contains(f, frames[i]) && !(frames[i] == f);
      if (!(excuse_hidden && hidden_whole)) return static_cast<int>(i);
    }
    return -1;
  };
  auto inside = [&](int x, int y) { return Contains(wa, Box{x, y, fw, fh}); };
  // A frame wider than the work area keeps the left of its title bar (the
  // caption) in view; one taller keeps its title bar at the top.
  const int x_last = std::max(wa.x, wa.x + wa.w - fw);
  const int y_last = wa.y + wa.h - frame.top;  // the title bar's last place
  const int x0 = fw > wa.w ? wa.x : wa.x + (wa.w - fw) / 2;
  const int y0 = fh > wa.h ? wa.y : wa.y + (wa.h - fh) / 2;
  auto inside_of = [&](int x, int y) {
    return Box{x + frame.left, y + frame.top, width, height};
  };

  // Down the cascade from the centre while the frame stays in the area:
  // each step goes one step down and to the right of the window in the way.
  // Steps only go down, so a few dozen reach any edge. Then new columns to
  // the right, each from the top of the area down. First with every title
  // bar in view, then hiding smaller windows whole where nothing else fits
  // (an editor over the menu).
  for (bool excuse : {false, true}) {
    excuse_hidden = excuse;
    for (int x = x0, y = y0, n = 0; n < 256 && inside(x, y); ++n) {
      int b = blocker(x, y);
      if (b < 0) return inside_of(x, y);
      x = frames[b].x + step;
      y = frames[b].y + step;
    }
    for (int x = x0 + step; x + fw <= wa.x + wa.w; x += step)
      for (int y = wa.y; y + fh <= wa.y + wa.h; y += step)
        if (blocker(x, y) < 0) return inside_of(x, y);
  }
  // No free place inside: the cascade goes on past the area's bottom edge,
  // each title bar inside it.
  for (int x = x0, y = y0, n = 0; n < 256 && y <= y_last; ++n) {
    int b = blocker(x, y);
    if (b < 0) return inside_of(x, y);
    x = std::min(frames[b].x + step, x_last);
    y = frames[b].y + step;
  }
  return inside_of(x0, y0);
}

}  // namespace sirvela::platform::ui

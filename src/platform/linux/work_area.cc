/*
 * Computes the part of a monitor that docks and panels leave free, from the published work area,
 * the struts or both. Rectangles are turned into edges for the arithmetic and back at the end.
 * WorkAreaNeedsStruts tells a caller beforehand whether WorkAreaOf's answer can depend on the
 * struts at all.
 */
#include "platform/linux/work_area.h"

#include <algorithm>

namespace tarvelo {
namespace {

// A rectangle by its edges: the first column and row inside it, the first
// outside.
struct Edges {
  long left, top, right, bottom;
};

// Widened before adding, so that where long is wider than int a far edge cannot overflow.
Edges EdgesOf(const Rect& r) { return {r.x, r.y, long{r.x} + r.w, long{r.y} + r.h}; }

Rect RectOf(const Edges& e) {
  return {static_cast<int>(e.left), static_cast<int>(e.top), static_cast<int>(e.right - e.left),
          static_cast<int>(e.bottom - e.top)};
}

// Whether a strip spanning start to end (both included) shares a row or
// column with the span from begin to before end_excluded.
bool Overlaps(const Strut::Strip& s, long begin, long end_excluded) {
  // The strip's end is inclusive: one from 0 to 1919 does not touch a monitor that begins at 1920.
  return s.thickness > 0 && s.start <= s.end && s.start < end_excluded && s.end >= begin;
}

bool AnyStrip(std::span<const Strut> struts, Strut::Strip Strut::*strip) {
  return std::any_of(struts.begin(), struts.end(),
                     [strip](const Strut& s) { return (s.*strip).thickness > 0; });
}

}  // namespace

// The four thicknesses come first, as left, right, top, bottom, followed by a start and end pair
// for each in the same order.
Strut StrutFromCardinals(std::span<const unsigned long, 12> v) {
  const auto at = [&v](size_t i) { return static_cast<long>(v[i]); };
  return {
      {at(0), at(4), at(5)}, {at(1), at(6), at(7)}, {at(2), at(8), at(9)}, {at(3), at(10), at(11)}};
}

std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
  const Edges ea = EdgesOf(a), eb = EdgesOf(b);
  const Edges e{std::max(ea.left, eb.left), std::max(ea.top, eb.top), std::min(ea.right, eb.right),
                std::min(ea.bottom, eb.bottom)};
  // Rectangles that merely touch share no pixel and count as apart.
  if (e.left >= e.right || e.top >= e.bottom) return std::nullopt;
  return RectOf(e);
}

Rect AreaLeftByStruts(const Rect& monitor, int root_w, int root_h, std::span<const Strut> struts) {
  const Edges m = EdgesOf(monitor);
  Edges left = m;
  for (const Strut& s : struts) {
    Edges e = left;
    // Thickness is measured from the root's edge, not the monitor's: with root_w 3840, a right
    // strip of 40 gives 3800, which leaves a monitor ending at 1920 as it was.
    if (Overlaps(s.left, m.top, m.bottom)) e.left = std::max(e.left, s.left.thickness);
    if (Overlaps(s.right, m.top, m.bottom)) e.right = std::min(e.right, root_w - s.right.thickness);
    if (Overlaps(s.top, m.left, m.right)) e.top = std::max(e.top, s.top.thickness);
    if (Overlaps(s.bottom, m.left, m.right)) {
      e.bottom = std::min(e.bottom, root_h - s.bottom.thickness);
    }
    // A strut that would leave nothing is passed over whole, so a monitor with some area never
    // ends up empty.
    if (e.left < e.right && e.top < e.bottom) left = e;
  }
  return RectOf(left);
}

Rect WorkAreaOf(const Rect& monitor, const std::optional<Rect>& published, bool several, int root_w,
                int root_h, std::span<const Strut> struts) {
  if (!published) return AreaLeftByStruts(monitor, root_w, root_h, struts);
  // A published area that misses this monitor says nothing about it, so the whole monitor is
  // taken.
  const Rect cut = Intersection(monitor, *published).value_or(monitor);
  if (!several) return cut;
  const Edges m = EdgesOf(monitor),
              docks = EdgesOf(AreaLeftByStruts(monitor, root_w, root_h, struts));
  Edges e = EdgesOf(cut);
  // With several monitors the published area may be cut for a panel on another one. Say a bottom
  // panel of 40 spans columns 0 to 1919 of a root 1080 high: the published bottom is 1040, but a
  // monitor starting at 1920 gets 1080 back from the struts. A side for which no strut reserves
  // anything keeps its published edge.
  if (e.left > m.left && AnyStrip(struts, &Strut::left)) e.left = docks.left;
  if (e.right < m.right && AnyStrip(struts, &Strut::right)) e.right = docks.right;
  if (e.top > m.top && AnyStrip(struts, &Strut::top)) e.top = docks.top;
  if (e.bottom < m.bottom && AnyStrip(struts, &Strut::bottom)) e.bottom = docks.bottom;
  // Edges of the two kinds that leave nothing between them: the published one.
  return e.left < e.right && e.top < e.bottom ? RectOf(e) : cut;
}

// Must stay in step with WorkAreaOf: when the published area leaves the monitor uncut, none of the
// edge tests there can hold and the struts go unread.
bool WorkAreaNeedsStruts(const Rect& monitor, const std::optional<Rect>& published, bool several) {
  return !published || (several && Intersection(monitor, *published).value_or(monitor) != monitor);
}

}  // namespace tarvelo

// The part of the primary monitor that the desktop's panels and docks leave
// to windows, from what the window manager publishes and what the docks
// reserve. Pure rules: the X requests that read them are elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/linux/rect.h"

namespace tarvelo {

// What a dock keeps clear (_NET_WM_STRUT_PARTIAL): a strip along each edge of
// the root window, as thick as given from that edge, over the span from
// start to end (both included) along the edge.
struct Strut {
  struct Strip {
    long thickness = 0, start = 0, end = 0;
  };
  Strip left, right, top, bottom;
};

// The strut of the property's twelve values, in its order: the four
// thicknesses, then the start and end of the left, right, top and bottom
// strips.
Strut StrutFromCardinals(std::span<const unsigned long, 12> v);

// The common part of a and b; none when they do not overlap.
std::optional<Rect> Intersection(const Rect& a, const Rect& b);

// monitor less the strips of struts that reach into it, on a root window of
// root_w x root_h. A strip that would leave nothing of the monitor is passed
// over.
Rect AreaLeftByStruts(const Rect& monitor, int root_w, int root_h, std::span<const Strut> struts);

// The primary monitor's work area. published: the rectangle the window
// manager publishes for the current desktop, one over all monitors; none
// where it publishes none. several: whether the screen has more monitors
// than this one. struts: the docks' reservations on a root window of
// root_w x root_h.
// Without a published area, the monitor less the docks' struts that reach
// into it. With one, the part of it on the monitor (the monitor where they do
// not meet); with several monitors, though, an edge that it draws in may be
// another monitor's panel's: an edge along which docks keep strips clear is
// then drawn in only as far as the docks on this monitor ask, and one that
// no dock asks for (a panel that the window manager draws itself) as
// published.
Rect WorkAreaOf(const Rect& monitor, const std::optional<Rect>& published, bool several, int root_w,
                int root_h, std::span<const Strut> struts);

// Whether WorkAreaOf depends on the struts for these.
bool WorkAreaNeedsStruts(const Rect& monitor, const std::optional<Rect>& published, bool several);

}  // namespace tarvelo

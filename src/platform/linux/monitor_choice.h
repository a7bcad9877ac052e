// Which of the monitors the X server lists the launcher stands on. A pure
// rule, apart from the requests that read the list.
#pragma once

#include <span>

#include "platform/linux/rect.h"

namespace tarvelo {

// A monitor in root coordinates, as RandR lists it (primary marked) or as
// Xinerama lists its heads (none marked).
struct ListedMonitor {
  Rect rect;
  bool primary = false;
};

// The monitor marked primary, wherever the list puts it; without one the
// first listed (Xinerama's head 0), whatever the geometry or the pointer say.
// False, *chosen untouched, for an empty list.
bool ChooseMonitor(std::span<const ListedMonitor> listed, Rect* chosen);

}  // namespace tarvelo

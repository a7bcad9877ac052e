/*
 * Copies out the rectangle of the first monitor marked primary, else of the front entry, which the
 * empty check guarantees exists.
 */
#include "platform/linux/monitor_choice.h"

#include <algorithm>

namespace tarvelo {

bool ChooseMonitor(std::span<const ListedMonitor> listed, Rect* chosen) {
  if (listed.empty()) return false;
  const auto primary =
      std::find_if(listed.begin(), listed.end(), [](const ListedMonitor& m) { return m.primary; });
  *chosen = (primary != listed.end() ? *primary : listed.front()).rect;
  return true;
}

}  // namespace tarvelo

// The launcher's executable run as the opener's watcher.
#include <cstdlib>
#include <optional>

#include "platform/linux/opener_watch.h"
#include "platform/linux/x11_startup_notification.h"
#include "platform/platform.h"

namespace tarvelo {

void RunHelperProcess(int argc, char** argv) {
  const std::optional<OpenerWatch> watch = ReadOpenerWatch(argc, argv);
  if (!watch) return;
  WatchOpener(*watch, [](std::string_view id) { return FollowLaunch(id); });
  std::exit(0);
}

}  // namespace tarvelo

// The launcher's entry point.
#include "launch/path.h"
#include "platform/platform.h"
#include "ui/launcher.h"

int main() {
  using namespace tarvelo;
  InstallFaultHandler();
  System& system = DefaultSystem();
  // "command.ini" and relative targets refer to the program's own folder,
  // wherever it was started from.
  system.ChangeDirectory(
      ToNarrow(ProgramFolder(FromNarrow(system.ExecutablePath()), system.Style())));
  RunLauncher(system, DefaultToolkit());
}

// The launcher's entry point.
#include <memory>

#include "launch/path.h"
#include "platform/platform.h"
#include "ui/launcher.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  InstallFaultHandler();
  RunHelperProcess(argc, argv);
  Toolkit& toolkit = DefaultToolkit();
  // The window's toolkit tells the desktop of each launch the system makes.
  const std::unique_ptr<System> system = MakeSystem(toolkit.Announcer());
  // "command.ini" and relative targets refer to the program's own folder,
  // wherever it was started from.
  system->ChangeDirectory(
      ToNarrow(ProgramFolder(FromNarrow(system->ExecutablePath()), system->Style())));
  RunLauncher(*system, toolkit);
}

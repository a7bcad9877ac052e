// The launcher's entry point.
#include "platform/platform.h"
#include "ui/launcher.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  InstallFaultHandler();
  RunHelperProcess(argc, argv);
  System& system = DefaultSystem();
  // "command.ini" and relative targets refer to the program's own folder,
  // wherever it was started from.
  system.ChangeDirectory(ToNarrow(ProgramFolder(FromNarrow(system.ExecutablePath()))));
  RunLauncher(system, DefaultToolkit());
}

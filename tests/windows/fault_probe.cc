// Faults in the way its argument names, after installing the launcher's fault
// handler, so that the tests can watch what the process reports and returns;
// or, with "fail", ends as a refused open request does, with a line that
// holds letters beyond every ANSI code page.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
  tarvelo::InstallFaultHandler();
  const std::string how = argc > 1 ? argv[1] : "";
  if (how == "access") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else if (how == "throw") {
    throw std::runtime_error("nobody catches this");
  } else if (how == "abort") {
    std::abort();
  } else if (how == "fail") {
    tarvelo::DefaultSystem().EndProgramFailed(
        {"file:C:/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xE6\x96\x87", "refused"});
  }
  return 0;
}

// Faults in the way its argument names, after installing the launcher's fault
// handler, so that the tests can watch what the process reports and returns.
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
  }
  return 0;
}

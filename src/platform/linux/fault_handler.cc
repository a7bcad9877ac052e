// Any fault nothing handles ends the process with status 255 (-1) and one
// line on standard error.
#include <signal.h>
#include <unistd.h>

#include <exception>

#include "platform/platform.h"

namespace tarvelo {
namespace {

constexpr char kFaultMessage[] = "Unhandled Memory Exception Error\n";

[[noreturn]] void Fault() {
  // Only async-signal-safe calls: this also runs inside signal handlers.
  const ssize_t ignored = write(STDERR_FILENO, kFaultMessage, sizeof kFaultMessage - 1);
  (void)ignored;
  _exit(255);
}

void OnSignal(int) { Fault(); }

}  // namespace

void InstallFaultHandler() {
  std::set_terminate(Fault);
  // An alternate stack, so that a stack overflow can still be reported.
  static char alternate_stack[1 << 16];
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    sigaction(signal, &action, nullptr);
}

}  // namespace tarvelo

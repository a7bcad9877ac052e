// Any fault nothing handles ends the process with status -1 and one line on
// standard error, and never with a dialog: neither the system's crash box nor
// the C runtime's abort message.
#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <exception>

#include "platform/platform.h"

namespace tarvelo {
namespace {

constexpr char kFaultMessage[] = "Unhandled Memory Exception Error\n";

[[noreturn]] void Fault() {
  // Only kernel calls: the heap and the runtime may be what broke.
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kFaultMessage, sizeof kFaultMessage - 1, &written,
            nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
  _exit(-1);
}

LONG WINAPI OnException(EXCEPTION_POINTERS*) { Fault(); }

void OnAbort(int) { Fault(); }

}  // namespace

void InstallFaultHandler() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#if defined(_MSC_VER) || defined(_UCRT)
  // msvcrt.dll has no such switch; its abort raises SIGABRT before any
  // message, and the handler below ends the process there.
  _set_abort_behavior(0, _WRITE_ABORT_MSG | _CALL_REPORTFAULT);
#endif
  SetUnhandledExceptionFilter(OnException);
  std::set_terminate(Fault);
  std::signal(SIGABRT, OnAbort);
}

}  // namespace tarvelo

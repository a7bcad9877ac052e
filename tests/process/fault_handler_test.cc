// The fault handler: whatever ends the process unexpectedly, the process
// writes "Unhandled Memory Exception Error" and ends with status 255 (-1).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "catalogue/record.h"
#include "launch/run.h"
#include "platform/platform.h"

namespace tarvelo {
namespace {

// Lets an exception escape as it would escape main: nothing catches it.
void Unhandled(void (*f)()) noexcept { f(); }

void TouchUnmappedPage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
}

// A command whose path holds 65536 placeholders, run with a 32768-character
// argument: the target would pass 2^31 characters.
void RunTooLongTarget() {
  commands = Catalogue();
  ac& r = commands.Create();
  r.name = u"g";
  std::string path;
  for (int i = 0; i < 65536; ++i) path += "$$1";
  r.path = FromNarrow(path);
  r.param = 1;
  RunText(DefaultSystem(), FromNarrow("g " + std::string(32768, 'x')));
}

TEST(FaultHandler, ReportsAndEndsWithStatus255) {
  static const struct {
    const char* name;
    void (*fault)();
  } cases[] = {
      {"segmentation fault", [] { TouchUnmappedPage(); }},
      {"SIGSEGV", [] { raise(SIGSEGV); }},
      {"SIGBUS", [] { raise(SIGBUS); }},
      {"SIGFPE", [] { raise(SIGFPE); }},
      {"SIGILL", [] { raise(SIGILL); }},
      {"abort", [] { std::abort(); }},
      {"uncaught exception", [] { Unhandled([] { throw std::runtime_error("unexpected"); }); }},
      {"text past its length limit", [] { Unhandled(RunTooLongTarget); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EXIT(
        {
          InstallFaultHandler();
          row.fault();
        },
        ::testing::ExitedWithCode(255), ::testing::Eq("Unhandled Memory Exception Error\n"));
  }
}

}  // namespace
}  // namespace tarvelo

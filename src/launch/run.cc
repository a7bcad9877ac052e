#include "launch/run.h"

#include "catalogue/record.h"
#include "launch/opener.h"
#include "launch/substitute.h"

namespace tarvelo {

void ac::Run(System& system, const Text& text) {
  const Text args = Slice(text, name.Length() + 1, text.Length());
  path = Substitute(path, param, args);
  if (const std::optional<OpenFailure> failure = OpenTarget(system, path)) {
    system.EndProgramFailed(*failure);
  }
  system.EndProgram();
}

void RunText(System& system, const Text& text) {
  if (text.Empty()) return;
  if (ac* r = commands.FirstMatch(text)) r->Run(system, text);
  system.EndProgram();
}

}  // namespace tarvelo

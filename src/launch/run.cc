#include "launch/run.h"

#include "launch/opener.h"
#include "launch/substitute.h"

namespace tarvelo {

void Run(System& system, ac& r, const Text& text) {
  const Text args = Slice(text, r.name.Length() + 1, text.Length());
  r.path = Substitute(r.path, r.param, args);
  if (const std::optional<OpenFailure> failure = OpenTarget(system, r.path)) {
    system.EndProgramFailed(*failure);
  }
  system.EndProgram();
}

void RunText(System& system, const Text& text) {
  if (text.Empty()) return;
  if (ac* r = commands.FirstMatch(text)) Run(system, *r, text);
  system.EndProgram();
}

}  // namespace tarvelo

/*
 * Turns confirmed text into an opened target, passing the expanded path as a callable so that it
 * is computed on demand.
 */
#include "launch/run.h"

#include "launch/expansion.h"
#include "launch/opener.h"
#include "launch/substitute.h"

namespace tarvelo {

void Run(System& system, ac& r, const Text& text) {
  const Text args = Slice(text, r.name.Length() + 1, text.Length());
  // Kept before r.path is overwritten, because expanded must start from the path without the typed
  // words.
  const Text path = r.path;
  r.path = Substitute(path, r.param, args);
  // "~" and variables come from the command's own path, never from the words.
  const auto expanded = [&]() -> std::optional<Text> {
    const Expansion e = ExpandPath(system, path);
    if (!e.changed) return std::nullopt;
    return Substitute(e.path, r.param, args);
  };
  if (const std::optional<OpenFailure> failure = OpenTarget(system, r.path, expanded)) {
    system.EndProgramFailed(*failure);
  }
  system.EndProgram();
}

void RunText(System& system, const Text& text) {
  if (text.Empty()) return;
  // Run does not return, so the call below is reached only without a match.
  if (ac* r = commands.FirstMatch(text)) Run(system, *r, text);
  system.EndProgram();
}

}  // namespace tarvelo

// MakeAbsolute on fuzzed paths and working directories: the result is in
// normal form, is its own absolute form, and keeps the whole working
// directory in front of a relative path.
//
// Input: the working directory line, then the path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "launch/path.h"
#include "unit/fakes.h"

namespace tarvelo::fuzz {
namespace {

void CheckNormalForm(const Text& abs) {
  const std::string shown = Printable(abs);
  Check(Find(abs, u"\\", 0) < 0, "only \"/\" separates", shown);
  const int32_t root = RootLength(abs);
  Check(root > 0, "the result begins with a root", shown);
  if (abs.Length() == root) return;
  Check(abs[abs.Length() - 1] != '/', "no trailing \"/\" but at a bare root", shown);
  const Text rest = Slice(abs, root, abs.Length());
  for (int32_t from = 0; from <= rest.Length();) {
    int32_t to = Find(rest, u"/", from);
    if (to < 0) to = rest.Length();
    const Text segment = Slice(rest, from, to);
    Check(!segment.Empty() && !(segment == u".") && !(segment == u".."),
          "no empty, \".\" or \"..\" segment", shown);
    from = to + 1;
  }
}

// Over-approximates a ".." segment; "C:.." is one too, as "C:/..".
bool HasDotDot(const Text& p) { return Find(p, u"..", 0) >= 0; }

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  std::string_view rest = Bytes(data, size);
  testing::FakeSystem system;
  // Windows' rules: every "\" of the path and the working directory separates.
  system.style = PathStyle::kWindows;
  system.cwd = std::string(TakeLine(rest));
  // The system's working directory is always absolute.
  if (RootLength(Replace(FromNarrow(system.cwd), u"\\", u"/")) == 0) system.cwd.insert(0, "/");
  const Text path = FromNarrow(rest);

  const std::optional<Text> abs = MakeAbsolute(system, path);
  const std::optional<Text> cwd = MakeAbsolute(system, Text());
  if (!abs) {
    Check(HasDotDot(path) || HasDotDot(FromNarrow(system.cwd)),
          "only a \"..\" can make a path name nothing", Printable(path));
    return 0;
  }
  CheckNormalForm(*abs);
  // A ":" second reads as a drive letter's, also after a root "/" ("/:x" is
  // "/:/x"), so only other results are their own absolute form.
  if (abs->Length() < 2 || (*abs)[1] != ':' || (abs->Length() > 2 && (*abs)[2] == '/')) {
    const std::optional<Text> again = MakeAbsolute(system, *abs);
    Check(again && *again == *abs, "an absolute result is its own absolute form", Printable(*abs));
  }
  PathKind(system, *abs);

  const Text slashed = Replace(path, u"\\", u"/");
  const bool relative =
      !slashed.Empty() && slashed[0] != '/' && (slashed.Length() < 2 || slashed[1] != ':');
  if (relative && !HasDotDot(path) && cwd) {
    const Text& base = *cwd;
    Check(Slice(*abs, 0, base.Length()) == base,
          "a relative path keeps the whole working directory in front",
          Printable(*abs) + "\nbase\n" + Printable(base));
  }
  return 0;
}

// A command's Run on a fuzzed record and typed text, against a recording
// system: at most one target opened, the program always ended, and the target
// is the literal substitution of the typed words in the form the opener gives.
//
// Input: the param line, the name line, the path line, then the typed text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/record.h"
#include "fuzz_support.h"
#include "launch/run.h"
#include "support/literal_substitute.h"
#include "unit/fakes.h"

namespace {

// The literal loops cost one pass per parameter number.
constexpr int32_t kLiteralLimit = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  std::string_view rest = Bytes(data, size);
  const int32_t param = ToInt(FromNarrow(TakeLine(rest)));
  const Text name = FromNarrow(TakeLine(rest));
  const Text path = FromNarrow(TakeLine(rest));
  const Text typed = FromNarrow(rest);

  commands = Catalogue();
  ac& record = commands.Create();
  record.name = name;
  record.path = path;
  record.param = param;
  const bool invoked = record.Matches(typed);

  testing::FakeSystem system;
  system.entries[system.cwd] = EntryKind::kFolder;
  system.entries[system.cwd + "/readme.txt"] = EntryKind::kFile;
  try {
    RunText(system, typed);
  } catch (const testing::ProgramEnded&) {
  }
  if (typed.Empty()) {
    Check(system.ended == 0 && system.opened.empty(), "the empty text does nothing");
    return 0;
  }
  Check(system.ended == 1, "every other text ends the program");
  Check(system.opened.size() == (invoked ? 1u : 0u),
        "one target is opened when the text invokes the command, none otherwise");
  if (!invoked) return 0;

  if (param <= kLiteralLimit) {
    const Text args = Slice(typed, name.Length() + 1, typed.Length());
    const Text expected = testing::LiteralSubstitute(path, param, args);
    Check(record.path == expected, "Run substitutes as the literal loops do",
          Printable(record.path) + "\nexpected\n" + Printable(expected));
  }
  const std::string narrow = ToNarrow(record.path);
  const auto& [target, form, opened_anchor, scheme] = system.opened.front();
  switch (form) {
    case TargetForm::kUri:
      Check(target == narrow, "a target with a scheme is opened as it is", target);
      Check(scheme == LowerAscii(narrow.substr(0, narrow.find(':'))),
            "the scheme handed over is the target's own, in lower case", target);
      break;
    case TargetForm::kWebAddress:
      Check(target == "http:" + narrow, "a web address is the target after \"http:\"", target);
      break;
    case TargetForm::kLocalPath: {
      const size_t hash = narrow.find('#');
      const std::string anchor = hash == std::string::npos ? "" : narrow.substr(hash);
      Check(target.starts_with("file:/") && target.ends_with(anchor) && opened_anchor == anchor,
            "a local path is absolute and keeps its anchor apart", target);
      break;
    }
  }
  return 0;
}

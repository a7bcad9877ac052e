// The command file reader on arbitrary bytes, then the catalogue's queries on
// the texts that the file and its records suggest.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/reader.h"
#include "catalogue/record.h"
#include "fuzz_support.h"
#include "ui/completion.h"

namespace tarvelo::fuzz {
namespace {

bool IsLineBreak(int c) { return c == '\n' || c == '\r' || c == 0; }

// previous_number is 0 before the first line, so numbering has to start at 1, and a skipped or
// repeated number fails.
void CheckLine(const LineRead& line, int32_t previous_number) {
  Check(line.number == previous_number + 1, "lines are numbered 1, 2, ... in order");
  for (int32_t i = 0; i < line.raw.Length(); ++i) {
    Check(!IsLineBreak(line.raw[i]), "a line holds no line feed, carriage return or zero byte",
          Printable(line.raw));
  }
  const Text& c = line.content;
  // Above 32 rules out spaces and control characters at both ends; a line with nothing left is
  // allowed.
  Check(c.Empty() || (c[0] > 32 && c[c.Length() - 1] > 32), "a line's content is trimmed",
        Printable(c));
  Check(Find(c, u"/*", 0) < 0, "a line's content holds no comment", Printable(c));
}

// The first record in catalogue order for which pick holds, or nullptr.
template <typename Pick>
const ac* FirstWhere(const Catalogue& catalogue, Pick pick) {
  for (size_t i = 0; i < catalogue.size(); ++i) {
    if (pick(catalogue[i])) return &catalogue[i];
  }
  return nullptr;
}

bool BeginsWith(const Text& t, const Text& prefix) {
  return t.Length() >= prefix.Length() && Slice(t, 0, prefix.Length()) == prefix;
}

// Holds the catalogue's answers against a plain scan from the front. Pointers are compared, not
// names, so among duplicate names the earliest record has to be returned, and no match has to give
// nullptr.
void CheckQueries(const Catalogue& catalogue, const Text& text) {
  const ac* match = catalogue.FirstMatch(text);
  const ac* expected_match = FirstWhere(catalogue, [&](const ac& r) {
    // The name has to end where the text ends or at a space: "cmd" fits "cmd" and "cmd x" but not
    // "cmdx". Equal lengths are tested first, so the index stays inside the text.
    return BeginsWith(text, r.name) &&
           (text.Length() == r.name.Length() || text[r.name.Length()] == ' ');
  });
  Check(match == expected_match, "FirstMatch gives the first record that the text invokes",
        Printable(text));
  const ac* completion = catalogue.CompletionFor(text);
  const ac* expected_completion = FirstWhere(catalogue, [&](const ac& r) {
    // Strictly longer, so a name typed in full does not complete to itself; an empty text fits the
    // first record that has a name.
    return r.name.Length() > text.Length() && BeginsWith(r.name, text);
  });
  Check(completion == expected_completion,
        "CompletionFor gives the first longer name that begins with the text", Printable(text));
}

}  // namespace
}  // namespace tarvelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  using namespace tarvelo::fuzz;
  const std::string_view bytes = Bytes(data, size);
  Catalogue catalogue;
  int32_t last_number = 0;
  Text title;
  bool titled = false;
  ReadCommands(
      bytes, catalogue,
      [&](const Text& value) {
        title = value;
        titled = true;
      },
      [&](const LineRead& line) {
        CheckLine(line, last_number);
        last_number = line.number;
      });
  if (titled) {
    Check(WidgetText(title).size() <= 4095, "the window's title is cut after 4095 characters");
  }
  catalogue.Prune();
  // Two fixed edge cases and the input's first line, or the whole input when it holds no line
  // feed.
  std::vector<Text> texts = {Text(), u" ", FromNarrow(bytes.substr(0, bytes.find('\n')))};
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const ac& r = catalogue[i];
    Check(!r.name.Empty() && !r.path.Empty(), "pruned records have a name and a path");
    texts.push_back(r.name);
    texts.push_back(r.name + u" x");
    // Half the name, rounded up: five characters give three, and a single one gives the whole
    // name.
    texts.push_back(Slice(r.name, 0, (r.name.Length() + 1) / 2));
    // The end lies one past the name, to ask Slice for more than there is.
    texts.push_back(Slice(r.name, 0, r.name.Length() + 1));
  }
  for (const Text& text : texts) CheckQueries(catalogue, text);
  return 0;
}

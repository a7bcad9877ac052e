/*
 * Plays scripted edits on a fake text field and checks what TextChanged makes of them. Each step
 * edits the field, calls TextChanged once, and compares the text, the selected suggestion, the
 * caret and lastPrefix. The catalogue in commands and lastPrefix are globals that carry state from
 * step to step, so RunSteps sets them up before a script and clears them after it. Steps therefore
 * depend on those before them, while scripts do not depend on each other.
 */
#include "ui/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/record.h"
#include "fakes.h"

namespace tarvelo {
namespace {

using testing::FakeField;

// One user action on the field, and the state after the event loop has
// handled its action event.
struct Step {
  // Characters to type, "\b" for Backspace, "\x7f" for Delete, "" to clear.
  std::string action;
  // The text includes the suggestion, and selected is the suggested tail: after typing "g" they
  // are "google" and "oogle".
  std::string text, selected;
  // Counted in bytes of the narrow text, so the caret stands at 2 after a single "é" in UTF-8.
  int32_t caret;
  // The typed part that the standing suggestion extends. It becomes blank when a change to
  // non-empty text ends without a suggestion.
  std::string last_prefix;
};

void RunSteps(const std::vector<Text>& names, const std::vector<Step>& steps) {
  commands = Catalogue();
  for (const Text& n : names) {
    ac& r = commands.Create();
    r.name = n;
    r.path = Text(u"x");
  }
  lastPrefix = Text();
  FakeField field;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i + 1 << " '" << s.action << "'");
    if (s.action == "\b") {
      field.Backspace();
    } else if (s.action == "\x7f") {
      field.Delete();
    } else if (s.action.empty()) {
      field.text.clear();
      // Both ends of the selection have to return to 0 with the text, or the next Type would
      // insert past its end.
      field.anchor = field.caret = 0;
      // Otherwise a Backspace from an earlier step would still count as the latest edit.
      field.backspace = false;
    } else {
      field.Type(s.action);
    }
    // Called once per step however many characters the step typed, which is what makes a paste a
    // single change.
    TextChanged(field);
    EXPECT_EQ(field.text, s.text);
    EXPECT_EQ(field.Selected(), s.selected);
    EXPECT_EQ(field.caret, s.caret);
    EXPECT_EQ(ToNarrow(lastPrefix), s.last_prefix);
  }
  // These globals outlive the test, so names left here would reach whatever runs next in the same
  // process.
  commands = Catalogue();
  lastPrefix = Text();
}

// Typing "m" replaces the selected "oogle", giving "gm" and then "gmail". Backspace in the field
// removes only "ail"; the "gm" that remains equals lastPrefix, so TextChanged takes the "m" as
// well and completes "g" afresh.
TEST(CompletionTest, TypingAndBackspacingOverSuggestions) {
  RunSteps({u"google", u"gmail", u"g"}, {
                                            {"g", "google", "oogle", 1, "g"},
                                            {"m", "gmail", "ail", 2, "gm"},
                                            {"\b", "google", "oogle", 1, "g"},
                                            {"\b", "", "", 0, ""},
                                            {"x", "x", "", 1, ""},
                                        });
}

// At "google" no name is longer than the typed text, so nothing is selected and lastPrefix becomes
// blank.
TEST(CompletionTest, TypingTheWholeNameLeavesNothingToComplete) {
  RunSteps({u"google", u"gmail", u"g"}, {
                                            {"g", "google", "oogle", 1, "g"},
                                            {"o", "google", "ogle", 2, "go"},
                                            {"o", "google", "gle", 3, "goo"},
                                            {"g", "google", "le", 4, "goog"},
                                            {"l", "google", "e", 5, "googl"},
                                            {"e", "google", "", 6, ""},
                                        });
}

// "g" is a full name, yet typing it suggests "google". A space replaces the suggestion and leaves
// "g ", while Backspace takes the "g" along with it and leaves the field empty.
TEST(CompletionTest, ShorterNameCannotBeKeptByRemovingTheSuggestion) {
  RunSteps({u"g", u"google"}, {
                                  {"g", "google", "oogle", 1, "g"},
                                  {" ", "g ", "", 2, ""},
                              });
  RunSteps({u"g", u"google"}, {
                                  {"g", "google", "oogle", 1, "g"},
                                  {"\b", "", "", 0, ""},
                              });
}

// The letter taken with the suggestion is one to four bytes long, and cutting a single byte would
// leave a broken sequence behind. A byte that starts no UTF-8 letter counts as a letter of its
// own: of two \xE9 bytes, one Backspace removes one.
TEST(CompletionTest, RemovingTheSuggestionRemovesTheWholeLastCharacter) {
  // Letters of the narrow form, as the command file and the field give them.
  const std::string e2 = "\xC3\xA9";             // "é" in UTF-8
  const std::string euro = "\xE2\x82\xAC";       // three bytes
  const std::string pizza = "\xF0\x9F\x8D\x95";  // four bytes
  const std::string e1 = "\xE9";                 // "é" in Latin-1: starts no UTF-8 letter
  const std::string none;
  const struct {
    const char* name;
    std::string command;  // the one name in the catalogue
    std::vector<Step> steps;
  } cases[] = {
      {"one-byte letter",
       "google",
       {{"g", "google", "oogle", 1, "g"}, {"\b", none, none, 0, none}}},
      {"two-byte letter",
       e2 + "cole",
       {{e2, e2 + "cole", "cole", 2, e2}, {"\b", none, none, 0, none}}},
      {"three-byte letter",
       euro + "uro",
       {{euro, euro + "uro", "uro", 3, euro}, {"\b", none, none, 0, none}}},
      {"four-byte letter",
       pizza + "pizza",
       {{pizza, pizza + "pizza", "pizza", 4, pizza}, {"\b", none, none, 0, none}}},
      // "x" is completed again, to the whole name.
      {"letter after ascii",
       "x" + e2 + "a",
       {{"x" + e2, "x" + e2 + "a", "a", 3, "x" + e2}, {"\b", "x" + e2 + "a", e2 + "a", 1, "x"}}},
      {"ascii after ascii", "abc", {{"ab", "abc", "c", 2, "ab"}, {"\b", "abc", "bc", 1, "a"}}},
      {"byte that is not UTF-8",
       e1 + "cole",
       {{e1, e1 + "cole", "cole", 1, e1}, {"\b", none, none, 0, none}}},
      {"byte that is not UTF-8, after another",
       e1 + e1 + "t",
       {{e1 + e1, e1 + e1 + "t", "t", 2, e1 + e1}, {"\b", e1 + e1 + "t", e1 + "t", 1, e1}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The name goes through FromNarrow and must come back byte for byte, even where it is not
    // UTF-8, since the steps expect \xE9 unchanged in the field.
    RunSteps({FromNarrow(row.command)}, row.steps);
  }
}

TEST(CompletionTest, LetterCaseCounts) {
  RunSteps({u"google"}, {{"G", "G", "", 1, ""}});
}

// The second "g" equals the kept prefix, so it is left uncompleted and the prefix is cleared; the
// "o" after it is then completed normally.
TEST(CompletionTest, EmptyingTheFieldKeepsTheLastPrefix) {
  // Typing that prefix again is no Backspace: the letter stays, uncompleted.
  RunSteps({u"google"}, {
                            {"g", "google", "oogle", 1, "g"},
                            {"", "", "", 0, "g"},
                            {"g", "g", "", 1, ""},
                            {"o", "google", "ogle", 2, "go"},
                        });
}

// Backspace and Delete both remove the selected "ogle" and leave "go", so the text alone cannot
// tell them apart; LastEditWasBackspace does. In the last case Delete has already cleared the
// prefix, so Backspace removes just the "o" in the field and "g" is completed like typed text.
TEST(CompletionTest, OnlyBackspaceTakesTheLastTypedLetterWithTheSuggestion) {
  static const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"Backspace: g is completed again",
       {{"go", "google", "ogle", 2, "go"}, {"\b", "google", "oogle", 1, "g"}}},
      {"Delete: go stays as typed",
       {{"go", "google", "ogle", 2, "go"}, {"\x7f", "go", "", 2, ""}, {" ", "go ", "", 3, ""}}},
      {"Delete, then Backspace over a letter: completed as typing would",
       {{"go", "google", "ogle", 2, "go"},
        {"\x7f", "go", "", 2, ""},
        {"\b", "google", "oogle", 1, "g"}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    RunSteps({u"google", u"go"}, row.steps);
  }
}

TEST(CompletionTest, ControlCharactersAreReadAsSpaces) {
  static const struct {
    const char* what;
    std::string text, read;
  } cases[] = {
      {"line feed and tab", "a\nb\tc", "a b c"},
      {"every one below space, and DEL", std::string("\x00\x01\x1f\x7f", 4), "    "},
      {"letters of several bytes are left", "caf\xC3\xA9 \xC2\x85 \x80\x9F",
       "caf\xC3\xA9 \xC2\x85 \x80\x9F"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    FakeField field;
    field.text = row.text;
    // Each control byte becomes exactly one space, which keeps positions valid in the field's own
    // text. \xC2\x85 encodes a control character too, but both its bytes are above DEL and stay.
    EXPECT_EQ(FieldText(field), row.read);
  }
  // What is completed is the text so read, positions as the field counts them.
  RunSteps({u"a bc"}, {{"a\tb", "a bc", "c", 3, "a b"}});
}

// "goo" begins both names, and the earlier record wins although the other is shorter.
TEST(CompletionTest, PasteIsOneChange) {
  RunSteps({u"google maps", u"google"}, {{"goo", "google maps", "gle maps", 3, "goo"}});
}

TEST(CompletionTest, EmptyCatalogueCompletesNothing) {
  // With no prefix standing, Backspace takes one letter and no more: "ab" becomes "a".
  RunSteps({}, {{"a", "a", "", 1, ""}, {"b", "ab", "", 2, ""}, {"\b", "a", "", 1, ""}});
}

TEST(CompletionTest, SettingTextIsCutForTheWidget) {
  const Text long_name = Text(std::u16string(5000, u'a'));
  // The limit is 4095 bytes, so 5000 one-byte letters lose their tail, while a short text passes
  // unchanged.
  EXPECT_EQ(WidgetText(long_name).size(), 4095u);
  EXPECT_EQ(WidgetText(Text(u"abc")), "abc");
}

}  // namespace
}  // namespace tarvelo

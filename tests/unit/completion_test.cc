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
  const char* action;  // characters to type, or "\b" for Backspace, "" to clear
  std::string text, selected;
  int32_t caret;
  std::string last_prefix;
};

void RunSteps(std::initializer_list<std::u16string_view> names, const std::vector<Step>& steps) {
  commands = Catalogue();
  for (const auto n : names) {
    ac& r = commands.Create();
    r.name = Text(n);
    r.path = Text(u"x");
  }
  lastPrefix = Text();
  FakeField field;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i + 1 << " '" << s.action << "'");
    if (std::string(s.action) == "\b") {
      field.Backspace();
    } else if (std::string(s.action).empty()) {
      field.text.clear();
      field.anchor = field.caret = 0;
    } else {
      field.Type(s.action);
    }
    TextChanged(field);
    EXPECT_EQ(field.text, s.text);
    EXPECT_EQ(field.Selected(), s.selected);
    EXPECT_EQ(field.caret, s.caret);
    EXPECT_EQ(ToNarrow(lastPrefix), s.last_prefix);
  }
  commands = Catalogue();
  lastPrefix = Text();
}

TEST(CompletionTest, TypingAndBackspacingOverSuggestions) {
  RunSteps({u"google", u"gmail", u"g"}, {
                                            {"g", "google", "oogle", 1, "g"},
                                            {"m", "gmail", "ail", 2, "gm"},
                                            {"\b", "google", "oogle", 1, "g"},
                                            {"\b", "", "", 0, ""},
                                            {"x", "x", "", 1, ""},
                                        });
}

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

TEST(CompletionTest, RemovingTheSuggestionRemovesTheWholeLastCharacter) {
  using Chars = FakeField::Chars;
  // Letters of the narrow form, as the command file and the field give them.
  const std::string e2 = "\xC3\xA9";             // "é" in UTF-8
  const std::string euro = "\xE2\x82\xAC";       // three bytes
  const std::string pizza = "\xF0\x9F\x8D\x95";  // four bytes
  const std::string e1 = "\xE9";                 // "é" in a single-byte code page
  const struct {
    const char* name;
    std::string catalogue;  // its one name
    Chars chars;
    std::string typed;
    // The field after Backspace over the suggestion, and lastPrefix.
    std::string text, selected;
    int32_t caret;
    std::string last_prefix;
  } cases[] = {
      {"one-byte letter", "google", Chars::kUtf8, "g", "", "", 0, ""},
      {"two-byte letter", e2 + "cole", Chars::kUtf8, e2, "", "", 0, ""},
      {"three-byte letter", euro + "uro", Chars::kUtf8, euro, "", "", 0, ""},
      {"four-byte letter", pizza + "pizza", Chars::kUtf8, pizza, "", "", 0, ""},
      // "x" is completed again, to the whole name.
      {"letter after ascii", "x" + e2 + "a", Chars::kUtf8, "x" + e2, "x" + e2 + "a", e2 + "a", 1,
       "x"},
      {"ascii after ascii", "abc", Chars::kUtf8, "ab", "abc", "bc", 1, "a"},
      {"one-byte code page", e1 + "cole", Chars::kOneByte, e1, "", "", 0, ""},
      {"one-byte code page, after a letter", e1 + e1 + "t", Chars::kOneByte, e1 + e1, e1 + e1 + "t",
       e1 + "t", 1, e1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    commands = Catalogue();
    ac& r = commands.Create();
    r.name = FromNarrow(row.catalogue);
    r.path = Text(u"x");
    lastPrefix = Text();
    FakeField field;
    field.chars = row.chars;
    field.Type(row.typed);
    TextChanged(field);
    ASSERT_EQ(field.text, row.catalogue) << "the typed text is completed";
    field.Backspace();
    TextChanged(field);
    EXPECT_EQ(field.text, row.text);
    EXPECT_EQ(field.Selected(), row.selected);
    EXPECT_EQ(field.caret, row.caret);
    EXPECT_EQ(ToNarrow(lastPrefix), row.last_prefix);
  }
  commands = Catalogue();
  lastPrefix = Text();
}

TEST(CompletionTest, LetterCaseCounts) {
  RunSteps({u"google"}, {{"G", "G", "", 1, ""}});
}

TEST(CompletionTest, EmptyingTheFieldKeepsTheLastPrefix) {
  RunSteps({u"google"}, {
                            {"g", "google", "oogle", 1, "g"},
                            {"", "", "", 0, "g"},
                            {"g", "", "", 0, ""},
                            {"g", "google", "oogle", 1, "g"},
                        });
}

TEST(CompletionTest, PasteIsOneChange) {
  RunSteps({u"google maps", u"google"}, {{"goo", "google maps", "gle maps", 3, "goo"}});
}

TEST(CompletionTest, EmptyCatalogueCompletesNothing) {
  RunSteps({}, {{"a", "a", "", 1, ""}, {"b", "ab", "", 2, ""}, {"\b", "a", "", 1, ""}});
}

TEST(CompletionTest, SettingTextIsCutForTheWidget) {
  const Text long_name = Text(std::u16string(5000, u'a'));
  EXPECT_EQ(WidgetText(long_name).size(), 4095u);
  EXPECT_EQ(WidgetText(Text(u"abc")), "abc");
}

}  // namespace
}  // namespace tarvelo

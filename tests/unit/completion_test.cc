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

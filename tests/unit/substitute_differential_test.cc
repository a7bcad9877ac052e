// Substitute skips the passes that cannot change the path; the literal loops
// make every pass. On any path, argument text and count they must agree
// character for character, typed words encoded for web addresses included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "launch/substitute.h"
#include "support/literal_substitute.h"

namespace tarvelo {
namespace {

// Paths where a skipped pass would matter if the skipping were wrong.
TEST(SubstituteDifferential, TrickyPaths) {
  static const struct {
    const char* name;
    const char* path;
    int32_t param;
    const char* args;
  } cases[] = {
      {"a word completes a placeholder across the boundary", "$$$1", 3, "$2 b c"},
      {"a removal joins a new placeholder", "$$$$12", 3, ""},
      {"a word holds a later placeholder", "<$$1>", 3, "$$3 b c"},
      {"a word holds an earlier placeholder", "<$$2>", 3, "a $$1 c"},
      {"the rest holds placeholders", "$$1|$$2", 2, "a $$1 $$2"},
      {"prefixes of longer numbers", "$$1 $$10 $$11 $$100 $$2", 11, "a b c d e f g h i j k l"},
      {"numbers with leading zeros and zero", "$$01 $$0 $$00 $$1", 5, "a b"},
      {"digits run past the count", "$$123456789012345678901234567890", 12, "a b c"},
      {"dollars without digits", "$$ $$$ $ $$$$", 4, "$$1 $$2 $$3 $$4"},
      {"empty words from double spaces", "$$1/$$2/$$3/$$4", 4, "  a  b"},
      {"count far above the placeholders", "$$1$$7$$3000", 3001, "x y"},
      {"encoded words hold placeholders", "https://h/$$1?$$2", 3, "$$2# $$3& c+d"},
      {"an encoded word ends where a placeholder's digits follow", "HTTP:$$$1", 2, "$ 2%"},
      {"a word turns the path into a web address too late", "$$1:$$2", 2, "https a b"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Text path = FromNarrow(row.path);
    const Text args = FromNarrow(row.args);
    EXPECT_EQ(ToNarrow(Substitute(path, row.param, args)),
              ToNarrow(testing::LiteralSubstitute(path, row.param, args)));
  }
}

// Many generated paths and argument texts, made of the pieces that placeholders
// are made of. The seed is fixed so that a failure can be replayed.
TEST(SubstituteDifferential, GeneratedCases) {
  static const std::string_view kPathPieces[] = {"$$", "$$1", "$$2", "$$10", "$$12", "$",
                                                 "1",  "2",   "0",   "9",    "x",    "/"};
  // A path may begin with a scheme whose words are encoded.
  static const std::string_view kSchemes[] = {"", "", "https:", "HTTP:", "file:", "http"};
  static const std::string_view kArgPieces[] = {"$$1", "$$2", "$", "1", "a", " ",  "  ", "$$",
                                                "#",   "%",   "&", "+", "?", "%2", "\""};
  std::mt19937 random(7);
  const auto build = [&](const auto& pieces, size_t most) {
    std::string out;
    for (size_t n = random() % (most + 1); n > 0; --n) out += pieces[random() % std::size(pieces)];
    return out;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string path =
        std::string(kSchemes[random() % std::size(kSchemes)]) + build(kPathPieces, 12);
    const std::string args = build(kArgPieces, 10);
    const int32_t param = i % 200 == 0 ? static_cast<int32_t>(random() % 3000)
                                       : static_cast<int32_t>(random() % 17) - 1;
    const Text fast = Substitute(FromNarrow(path), param, FromNarrow(args));
    const Text literal = testing::LiteralSubstitute(FromNarrow(path), param, FromNarrow(args));
    if (!(fast == literal)) {
      ADD_FAILURE() << "case " << i << ": path \"" << path << "\", param " << param << ", args \""
                    << args << "\": Substitute gave \"" << ToNarrow(fast)
                    << "\", the literal loops \"" << ToNarrow(literal) << "\"";
      break;
    }
  }
}

}  // namespace
}  // namespace tarvelo

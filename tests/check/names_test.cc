// What each name meets among the others, against the catalogue's own answers.
#include "names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarvelo::check {
namespace {

std::string Names(const Catalogue& catalogue) {
  std::string out;
  for (size_t i = 0; i < catalogue.size(); ++i) {
    out += '[';
    out += ToNarrow(catalogue[i].name);
    out += ']';
  }
  return out;
}

// Random catalogues of short names over "a", "b" and a space, so that names
// begin one another, repeat, and hold spaces in every place.
TEST(NameFates, AgreeWithTheCatalogue) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    Catalogue catalogue;
    const int records = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < records; ++k) {
      std::u16string name;
      const int length = 1 + static_cast<int>(random() % 4);
      for (int c = 0; c < length; ++c) name += u"ab "[random() % 3];
      ac& r = catalogue.Create();
      r.name = Text(name);
      r.path = u"x";
    }
    SCOPED_TRACE(Names(catalogue));
    const std::vector<NameFate> fates = NameFates(catalogue);
    ASSERT_EQ(fates.size(), catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
      const Text& name = catalogue[i].name;
      EXPECT_EQ(&catalogue[fates[i].answered_by], catalogue.FirstMatch(name)) << i;
      const ac* completion = catalogue.CompletionFor(name);
      EXPECT_EQ(fates[i].completed_to ? &catalogue[*fates[i].completed_to] : nullptr, completion)
          << i;
    }
  }
}

}  // namespace
}  // namespace tarvelo::check

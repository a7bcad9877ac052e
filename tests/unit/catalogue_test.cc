/*
 * Checks how the catalogue finds, completes, creates and prunes records. The lookup tests build
 * catalogues through Named and turn the returned pointers into names with NameOf, so a table row
 * can state a miss as plain text. Where two records share a name, or where a record's place
 * matters, addresses are compared instead. The pruning tests fill records through the references
 * Create returns, call Prune, and compare both the survivors and the old indices it reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/record.h"

namespace tarvelo {
namespace {

// A catalogue of records with these names, each with a path.
Catalogue Named(std::initializer_list<std::u16string_view> names) {
  Catalogue c;
  for (const auto n : names) {
    // Create returns a reference into the catalogue, so these assignments fill the stored record;
    // a copy would leave it blank.
    ac& r = c.Create();
    r.name = Text(n);
    r.path = Text(u"p");
  }
  return c;
}

std::u16string NameOf(const ac* r) {
  // Null must be tested before the name is read. No record in the tables is called "(none)", so a
  // miss cannot pass for a hit.
  return r == nullptr ? u"(none)" : std::u16string(r->name.View());
}

// A name matches when the typed text is that name alone or continues with a space: "g" matches "g
// cats" but not "gx". A tab does not count as that space, letter case matters, and a leading space
// is part of the name on either side.
TEST(CatalogueTest, Matches) {
  static const struct {
    std::u16string_view name, typed;
    bool want;
  } cases[] = {
      {u"g", u"g", true},     {u"g", u"g cats", true},  {u"g", u"g  cats", true},
      {u"g", u"gx", false},   {u"g", u"G", false},      {u"g", u"g\tcats", false},
      {u"g", u" g", false},   {u"google", u"g", false}, {u"g", u"g ", true},
      {u" g", u" g x", true}, {u" g", u"g", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    ac r;
    r.name = Text(c.name);
    EXPECT_EQ(r.Matches(Text(c.typed)), c.want);
  }
}

// A completion has to be longer than the typed text, whereas a match may equal it. With google,
// gmail, g in that order, typing "g" matches only the third record, yet is completed to the first.
TEST(CatalogueTest, FirstMatchAndCompletionAnswerWithTheEarliestRecord) {
  const Catalogue gg = Named({u"g", u"google"});
  const Catalogue ggm = Named({u"google", u"gmail", u"g"});
  const Catalogue twice = Named({u"x", u"x"});
  static const struct {
    const Catalogue* catalogue;
    std::u16string_view typed;
    std::u16string_view first_match, completion;
  } cases[] = {
      {&gg, u"google news", u"google", u"(none)"},
      {&gg, u"g news", u"g", u"(none)"},
      {&gg, u"go", u"(none)", u"google"},
      {&gg, u"g", u"g", u"google"},
      {&ggm, u"g", u"g", u"google"},
      {&ggm, u"gm", u"(none)", u"gmail"},
      {&ggm, u"google", u"google", u"(none)"},
      {&ggm, u"G", u"(none)", u"(none)"},
      {&twice, u"x", u"x", u"(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    EXPECT_EQ(NameOf(c.catalogue->FirstMatch(Text(c.typed))), c.first_match);
    EXPECT_EQ(NameOf(c.catalogue->CompletionFor(Text(c.typed))), c.completion);
  }
  // Both records are named "x", so only the address shows that the earlier one was returned.
  EXPECT_EQ(twice.FirstMatch(Text(u"x")), &twice[0]);
  EXPECT_EQ(Catalogue().FirstMatch(Text(u"x")), nullptr);
  EXPECT_EQ(Catalogue().CompletionFor(Text(u"x")), nullptr);
}

TEST(CatalogueTest, PruneDropsIncompleteRecordsAndKeepsTheOrder) {
  Catalogue c;
  const struct {
    std::u16string_view name, path;
  } records[] = {{u"a", u"1"}, {u"", u"2"}, {u"", u""},  {u"b", u""},
                 {u"c", u"3"}, {u"", u"4"}, {u"d", u"5"}};
  for (const auto& r : records) {
    ac& added = c.Create();
    added.name = Text(r.name);
    added.path = Text(r.path);
  }
  std::vector<size_t> kept_at = {99};  // what was there before is replaced
  c.Prune(&kept_at);
  std::vector<std::u16string> kept;
  for (size_t i = 0; i < c.size(); ++i) kept.push_back(std::u16string(c[i].name.View()));
  EXPECT_EQ(kept, (std::vector<std::u16string>{u"a", u"c", u"d"}));
  // These are positions from before pruning: a, c and d stood at 0, 4 and 6. A blank name or a
  // blank path is enough to lose a record, as "b" does at 3.
  EXPECT_EQ(kept_at, (std::vector<size_t>{0, 4, 6}));

  Catalogue all_incomplete;
  all_incomplete.Create();
  all_incomplete.Create();
  all_incomplete.Prune();
  EXPECT_EQ(all_incomplete.size(), 0u);
}

// Enough records for the catalogue's storage to grow many times, with
// runs of incomplete ones on both sides of wherever it grows.
TEST(CatalogueTest, ManyRecordsKeepTheirPlaceThroughCreationAndPruning) {
  constexpr int kRecords = 3000;
  // Outside 501 to 899, each run of seven has four complete records and then three incomplete
  // ones, so 60 to 62 go (60 % 7 is 4) and 63 stays. Inside that range nothing is dropped.
  auto complete = [](int i) { return i % 7 < 4 || (i > 500 && i < 900); };
  Catalogue c;
  std::vector<const ac*> created;
  for (int i = 0; i < kRecords; ++i) {
    ac& r = c.Create();
    created.push_back(&r);
    r.name = Text(u"cmd") + i;
    if (complete(i)) r.path = Text(u"path") + i;
    r.param = i;
  }
  // The addresses were taken while the catalogue was still growing, so this fails if growth ever
  // moves a record that a caller holds a reference to.
  for (int i = 0; i < kRecords; ++i) ASSERT_EQ(&c[i], created[i]) << i;

  std::vector<size_t> reported;
  c.Prune(&reported);
  std::vector<int> kept;
  for (int i = 0; i < kRecords; ++i) {
    if (complete(i)) kept.push_back(i);
  }
  ASSERT_EQ(c.size(), kept.size());
  // With both end iterators given, std::equal also fails on a difference in length.
  EXPECT_TRUE(std::equal(reported.begin(), reported.end(), kept.begin(), kept.end()))
      << "the indices Prune reports are those of the records kept";
  for (size_t k = 0; k < kept.size(); ++k) {
    const int i = kept[k];
    ASSERT_EQ(c[k].name, Text(u"cmd") + i) << k;
    ASSERT_EQ(c[k].path, Text(u"path") + i) << k;
    ASSERT_EQ(c[k].param, i) << k;
  }
  // The number passed must be one of those kept; for a dropped one, find returns the end and the
  // index would be one past the last record.
  auto record = [&](int i) {  // where record i stands after pruning
    return &c[std::find(kept.begin(), kept.end(), i) - kept.begin()];
  };
  EXPECT_EQ(c.FirstMatch(Text(u"cmd2999 x")), record(2999));
  EXPECT_EQ(c.FirstMatch(Text(u"cmd6")), nullptr) << "record 6 was dropped";
  EXPECT_EQ(c.CompletionFor(Text(u"cmd6")), record(63)) << "60 to 62 were dropped";
  EXPECT_EQ(c.CompletionFor(Text(u"cmd299")), record(2990));
  // Record 70 is complete, but its name equals the typed text, so the completion passes over it to
  // cmd700.
  EXPECT_EQ(c.CompletionFor(Text(u"cmd70")), record(700));
}

TEST(CatalogueTest, CreateGivesDefaultsAndAppends) {
  Catalogue c;
  ac& first = c.Create();
  first.name = Text(u"a");
  // The first record's name is set before this call, so the checks below also show that a new
  // record takes nothing over from its neighbour.
  ac& second = c.Create();
  EXPECT_TRUE(second.name.Empty());
  EXPECT_TRUE(second.path.Empty());
  EXPECT_EQ(second.param, 0);
  EXPECT_EQ(&c[0], &first);
  EXPECT_EQ(&c[1], &second);
}

}  // namespace
}  // namespace tarvelo

// Appearance codes and the figures' model names, as tables of cases.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/QoMain.h"
#include "engine/render/TextLayout.h"
#include "game/pvp/ArenaLooks.h"
#include "game/pvp/PvpPanels.h"
#include "net/CsvTable.h"

namespace {

using game::pvp::ArenaAppearance;

// Each row pairs a code with the fields expected from it, listed as general, awakening, weapon
// grade, skin and variant. Read from the right, 312230513 splits into 13, 05, 1223 and 3. The 13
// is the second leader's skin 3, 05 the grade, 1223 general 1023 with awakening 2 in its hundreds
// digit, and 3 the variant. A skin number that does not belong to the leader clears the variant
// too: 210031017 ends with variant 0 although its first digit is 2.
TEST(ArenaLooksTest, PackedCodesDecodeIntoGeneralAwakeningGradeSkinAndVariant) {
  struct Case {
    int32_t code;
    ArenaAppearance look;
  };
  const Case cases[] = {
      {312230513, {1023, 2, 5, 3, 3}},   // the second leader with skin and variant
      {1001, {1001, 0, 0, 0, 0}},        // a plain general id
      {10000, {10000, 0, 0, 0, 0}},      // below the packed range
      {10011200, {1001, 0, 12, 0, 0}},   // another general: no skin, no variant
      {210031007, {1003, 0, 10, 7, 2}},  // the first leader's skins are 0 to 9
      {210031017, {1003, 0, 10, 0, 0}},  // ... 17 is none of them
  };
  for (const Case& c : cases) {
    const ArenaAppearance got = game::pvp::DecodeArenaAppearance(c.code);
    EXPECT_EQ(got, c.look) << c.code << " -> " << got.general << "/" << got.awakening << "/" << got.weaponGrade << "/"
                           << got.skin << "/" << got.variant;
  }
}

// The name starts from the table's base name, and the cases fix which look wins. The leader's skin
// and variant come before awakening (1023 has awakening 2 but gets no "sq"), and awakening comes
// before weapon grade (grade 10 gives "_5", with awakening 1 it gives "_sq"). Grade 255 takes
// ownGrade instead, so 12 gives "_7". A filled testModle is returned as it stands, without the
// ".P_relex" ending.
TEST(ArenaLooksTest, ModelNamesFollowTheWeaponAwakeningGradeAndTheLeadersLooks) {
  // The column keys must keep the spelling "modle", since the lookup compares the text exactly and
  // a corrected key would yield an empty name.
  const std::map<std::pair<int32_t, std::string>, std::string> text = {{{1023, "modle"}, "sunshangxiang_1.P"},
                                                                       {{1001, "modle"}, "guanyu_1.P"},
                                                                       {{1002, "modle"}, "zhangfei_1.P"},
                                                                       {{1002, "testModle"}, "zhangfei_test"}};
  const std::map<int32_t, int32_t> weapon = {{1023, 1}, {1001, 1}, {1002, 1}};
  game::protocol::CharColumns table;
  // Both lookups hold the maps by reference, so the maps must outlive the table. A missing entry
  // reads as an empty string here and as 0 for a number.
  table.text = [&](int32_t id, std::string_view column) {
    auto it = text.find({id, std::string(column)});
    return it == text.end() ? std::string() : it->second;
  };
  table.number = [&](int32_t id, std::string_view column) {
    auto it = weapon.find(id);
    return column == "weaponType" && it != weapon.end() ? it->second : 0;
  };
  struct Case {
    ArenaAppearance look;
    int32_t ownGrade;
    const char* name;
  };
  const Case cases[] = {
      {{1023, 2, 5, 3, 3}, 0, "sunshangxiang_4_c.P_relex"},
      {{1001, 0, 0, 0, 0}, 0, "guanyu_1_1.P_relex"},
      {{1001, 0, 10, 0, 0}, 0, "guanyu_1_5.P_relex"},
      {{1001, 1, 10, 0, 0}, 0, "guanyu_1_sq.P_relex"},
      {{1001, 7, 0, 0, 0}, 0, "guanyu_1_sq3.P_relex"},
      {{1001, 0, 255, 0, 0}, 12, "guanyu_1_7.P_relex"},  // the player's own general: its grade
      {{1002, 0, 0, 0, 0}, 0, "zhangfei_test"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::pvp::ArenaModelName(table, c.look, c.ownGrade), c.name) << c.name;
}

TEST(ArenaLooksTest, TheStripScrollsToTheOwnRankInsideItsRange) {
  struct Case {
    int32_t rank, rows;
    float value;
  };
  // Rank 0 and ranks beyond the rows, such as 31 of 16 or 10 of 6, give 1. Rank 3 still gives 0,
  // and 10 of 12 has already reached 1 before the last row.
  const Case cases[] = {{0, 16, 1}, {31, 16, 1}, {3, 16, 0}, {6, 16, 4.0f / 11}, {10, 12, 1}, {10, 6, 1}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(game::pvp::ScrollValueForRank(c.rank, c.rows), c.value) << c.rank << " of " << c.rows;
}

// A player's name in a tagged label reads as written, its tag openers included.
TEST(ArenaLooksTest, EscapedNamesReadAsWritten) {
  // The names cover a whole tag pair, a doubled opener, an opener at the very end and a name
  // without any. Only the round trip is checked, so the escaped form itself may change.
  for (const char* name : {"[ff0000]Li[-]", "[[a]", "[", "Plain"})
    EXPECT_EQ(engine::render::StripColorTags(game::pvp::EscapeTags(name)), name) << name;
}

TEST(ArenaLooksTest, TimeAgoTextsTakeTheTwoLargestUnitsInParentheses) {
  auto& global = app::QoMain::gGlobal();
  // The localization table is shared by the whole process, so it is kept here and put back at the
  // end. The ASSERT below may leave the test early, but it does so before the table is replaced.
  auto saved = global.gLocalization;
  auto table = net::CsvTable::FromText("ST_Localization",
                                       "MSG_KEY,MSG_CONTENT\nMSG_TIME_DAY,d\nMSG_TIME_HOUR,h\nMSG_TIME_MINUTE,m\n"
                                       "MSG_TIME_SECOND,s\nMSG_TIME_AGO, ago\n",
                                       "MSG_KEY");
  ASSERT_TRUE(table) << table.error();
  global.gLocalization = std::make_shared<net::CsvTable>(table.value());
  const std::pair<int64_t, const char*> cases[] =
      {
          {45, "(45s ago)"},    {125, "(2m5s ago)"},   {3599, "(59m59s ago)"},
          {3600, "(1h0m ago)"}, {86400, "(1d0h ago)"}, {90061, "(1d1h ago)"},
          {0, "(0s ago)"},      {-45, "(45s ago)"},  // a time in the future: its distance all the same
      };
  // EXPECT lets the loop go on after a mismatch, so the line that restores the table is still
  // reached. 90061 seconds are 1d 1h 1m 1s and keep the first two units. A second unit of zero is
  // still written, as in 1h0m.
  for (const auto& [seconds, text] : cases) EXPECT_EQ(game::pvp::TimeAgoText(seconds), text) << seconds;
  global.gLocalization = saved;
}

TEST(ArenaLooksTest, RankRewardRowsTakeTheBackgroundOfTheirBand) {
  // The last case shows that the bands are not plain ranges: 7 lies between 6 (band 4) and 10
  // (band 3), yet it gets 1.
  const std::pair<int32_t, int32_t> cases[] = {{1, 4},   {6, 4},   {10, 3},   {70, 3}, {100, 2},
                                               {600, 2}, {800, 1}, {3000, 1}, {7, 1}};
  for (const auto& [threshold, band] : cases) EXPECT_EQ(game::pvp::RankRewardBackground(threshold), band) << threshold;
}

}  // namespace

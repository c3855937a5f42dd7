// What the general cells and the menu's pop-ups draw by: frames and rarities, the recruit state, the head's star
// row, combined skill ids and partner lists, skill value texts, the reset refund and word, and the follower
// picker's order.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "app/Global.h"
#include "game/generals/GeneralPanels.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/ItemRules.h"
#include "ui/PanelInstance.h"

namespace {

using namespace game::generals;
namespace gk = game::rules::general;

// The rules read the tables and texts when they are loaded; these cases expect none, whatever ran before them in
// this process, so each runs with them put aside.
class GeneralCellRules : public ::testing::Test {
 protected:
  void SetUp() override {
    app::Global& store = ui::GlobalStore();
    savedTexts_ = std::exchange(store.gLocalization, std::make_shared<net::CsvTable>());
    savedTables_ = std::exchange(store.gCsvs, {});
  }
  void TearDown() override {
    app::Global& store = ui::GlobalStore();
    store.gLocalization = std::move(savedTexts_);
    store.gCsvs = std::move(savedTables_);
  }

 private:
  std::shared_ptr<net::CsvTable> savedTexts_;
  std::map<std::string, std::shared_ptr<net::CsvTable>, std::less<>> savedTables_;
};

TEST_F(GeneralCellRules, FramesRaritiesAndRecruitState) {
  const std::pair<int32_t, CardFrame> frames[] = {{12, {0, false}}, {14, {1, false}}, {16, {2, false}},
                                                  {18, {3, false}}, {20, {4, false}}, {22, {4, true}},
                                                  {13, {0, false}}};
  for (const auto& [aptitude, frame] : frames) {
    EXPECT_EQ(CardFrameOf(aptitude).index, frame.index) << aptitude;
    EXPECT_EQ(CardFrameOf(aptitude).tinted, frame.tinted) << aptitude;
  }
  EXPECT_FALSE(RarityOf(14));
  EXPECT_EQ(RarityOf(16)->badge, "r");
  EXPECT_EQ(RarityOf(18)->frame, "partnerBg3");
  EXPECT_EQ(RarityOf(20)->badge, "ssr");
  EXPECT_EQ(RarityOf(22)->badge, "xr");
  EXPECT_TRUE(RarityOf(22)->tinted);

  EXPECT_EQ(RecruitStateOf(30, 50).text, "30/50");
  EXPECT_FALSE(RecruitStateOf(30, 50).ready);
  EXPECT_TRUE(RecruitStateOf(50, 50).ready);
  EXPECT_FALSE(RecruitStateOf(0, 0).ready);  // a general without a recruit count is never recruitable

  EXPECT_FLOAT_EQ(HeadStarsOffset(20, 5), 20 * 1 - 25);  // five stars: one cell width left of seven, halved x2
  EXPECT_FLOAT_EQ(HeadStarsOffset(20, 7), -25);
}

TEST_F(GeneralCellRules, CombinedSkillsByThePartnersHeld) {
  auto held = [](std::initializer_list<int32_t> ids) {
    std::vector<int32_t> owned(ids);
    return [owned](int32_t id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); };
  };
  const std::vector<int32_t> partners = {1003, 10041006};
  EXPECT_EQ(CombinedSkillId(1003, 9202, partners, held({1004})), 10031004);
  EXPECT_EQ(CombinedSkillId(1003, 9202, partners, held({})), 10031006);      // the alternative
  EXPECT_EQ(CombinedSkillId(1001, 9201, {1001, 1002}, held({1002})), 9201);  // plain partners keep the table's
  EXPECT_EQ(CombinedSkillId(1003, 9202, {1003, 10041006, 10011002}, held({1002})), 10031002);  // the last decides
  // Without a character table the partner names are empty.
  EXPECT_EQ(CombinedPartnerList("Zhao", {1003, 10041006}, "needs ", " or "), "needs Zhao, or ");
}

TEST_F(GeneralCellRules, SkillValueTextsByKind) {
  const std::map<std::string, double> numbers = {
      {"AtkPercentSt", 12000}, {"AtkPercentUp", 150}, {"AtkSt", 50},     {"AtkUp", 5},      {"BJ", 1250},
      {"XiXueSt", 7},          {"XiXueUp", 2},        {"addValues", 30}, {"addValueExs", 3}};
  const std::map<std::string, std::vector<double>> lists = {
      {"argEx", {10, 4}}, {"argEx2", {1, 2, 3}}, {"argExP", {250, 50}}, {"argExP2", {}}};
  SkillValues skill;
  skill.number = [&](std::string_view c) {
    auto found = numbers.find(std::string(c));
    return found == numbers.end() ? 0.0 : found->second;
  };
  skill.list = [&](std::string_view c) {
    auto found = lists.find(std::string(c));
    return found == lists.end() ? std::vector<double>{} : found->second;
  };
  struct Case {
    int32_t kind, level;
    std::string text;
  } cases[] = {
      {1, 3, "123.00"},  // (12000 + 2 x 150) / 100
      {1, 0, "120.00"},  // level 0 reads as the first
      {2, 3, "60"},     {3, 9, "12.50"}, {4, 2, "9"}, {5, 3, "18"},
      {6, 1, "30"},     {7, 3, ""},  // three entries: no value
      {8, 2, "3.00"},   {9, 2, ""},      {0, 2, ""},  {10, 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SkillValueText(skill, c.kind, c.level), c.text) << c.kind << " " << c.level;
}

TEST_F(GeneralCellRules, TheResetRefundsTheGradesClimbed) {
  std::vector<int32_t> ids, counts;
  for (int g = 0; g < 25; ++g) {
    ids.insert(ids.end(), {3901, g > 1 ? 3902 : 0, 0, 0});
    counts.insert(counts.end(), {g + 1, g / 2, 0, 0});
  }
  const GeneralRefund three = GeneralResetRefund(3, ids, counts);
  // Grades 0..2: 3901 x (1 + 2 + 3), 3902 x 1 (grade 2), and their coins as item 1.
  ASSERT_EQ(three.items.size(), 3u);
  EXPECT_EQ(three.items[0], (std::pair<int32_t, int32_t>{3901, 6}));
  EXPECT_EQ(three.items[1], (std::pair<int32_t, int32_t>{3902, 1}));
  EXPECT_EQ(three.items[2], (std::pair<int32_t, int32_t>{game::rules::kRewardCoins, 3000 + 6000 + 10000}));
  EXPECT_EQ(three.total, 7);
  EXPECT_TRUE(GeneralResetRefund(0, ids, counts).items.empty());
  EXPECT_EQ(GeneralResetRefund(99, {}, {}).items.back().first,
            game::rules::kRewardCoins);  // no table: coins alone, grade capped

  EXPECT_EQ(GradeName(0), "MSG_PARTNER_GRADE_BAND1");
  EXPECT_EQ(GradeName(2), "MSG_PARTNER_GRADE_BAND1+1");
  EXPECT_EQ(GradeName(3), "MSG_PARTNER_GRADE_BAND2");
  EXPECT_EQ(GradeName(5), "MSG_PARTNER_GRADE_BAND2+2");
  EXPECT_EQ(GradeName(16), "MSG_PARTNER_GRADE_BAND5+1");
  EXPECT_EQ(GradeName(26), "");

  for (const char* word : {"ok", "OK", "Ok", "oK"}) EXPECT_TRUE(IsConfirmWord(word)) << word;
  for (const char* word : {"ok ", "o k", "", "okk", " ok"}) EXPECT_FALSE(IsConfirmWord(word)) << word;
}

TEST_F(GeneralCellRules, FollowerCandidatesCurrentFirstThenByShare) {
  // Scores 10, 11, 11 (and a current follower): the current one first, the second before the first, the third
  // after the key taken twice.
  const auto keys = FollowerCandidateKeys({{1, 10}, {2, 11}, {3, 11}, {4, -1}});
  std::map<int32_t, int32_t> order;
  for (auto [id, key] : keys) order[key] = id;
  std::vector<int32_t> ids;
  for (auto [key, id] : order) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 2, 1, 3}));
}

}  // namespace

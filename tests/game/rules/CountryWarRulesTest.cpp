// The country war's shared rules: the marches over the field's farther ends, the mirrored view of a west player, the
// war's hour in UTC+8, its open window and the bases' bars.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/rules/CountryWarRules.h"

namespace {

namespace cw = game::rules::countrywar;
using cw::Point;

std::vector<Point> Walk(float x, float y, int line, bool rightwards) {
  const cw::Path path = cw::MarchPath(x, y, line, rightwards);
  return {path.points.begin(), path.points.begin() + static_cast<std::ptrdiff_t>(path.count)};
}

TEST(CountryWarRules, MarchesRunToTheFarEndsAlongTheLines) {
  struct Case {
    float x, y;
    int line;
    bool rightwards;
    std::vector<Point> path;
  };
  const Point p1{-765.5f, 20, 0.2f}, p2{-505.5f, 370, 3.7f}, p3{-580, 20, 0.2f}, p4{-505.5f, -400, -4},
      p5{505.5f, 370, 3.7f}, p6{580, 20, 0.2f}, p7{505.5f, -400, -4}, p8{765.5f, 20, 0.2f};
  const Case cases[] = {
      // From the camp: the fork at its own height first, then the corners.
      {-765.5f, 20, 1, true, {{-580, 20, 0.2f}, p2, p5, p6, p8}},
      {-765.5f, 20, 3, true, {{-580, 20, 0.2f}, p4, p7, p6, p8}},
      // Exactly at the fork: the fork is skipped.
      {-580, 20, 1, true, {p2, p5, p6, p8}},
      {0, 370, 1, true, {p5, p6, p8}},
      {550, 20, 3, true, {p6, p8}},
      {600, 20, 3, true, {p8}},
      // At or beyond the end: nothing to march.
      {765.5f, 20, 1, true, {}},
      {900, 20, 2, true, {}},
      // The middle line goes straight at its own height.
      {-765.5f, 50, 2, true, {{765.5f, 50, 0.5f}}},
      // The other side, mirrored.
      {765.5f, 20, 1, false, {{580, 20, 0.2f}, p5, p2, p3, p1}},
      {580, 20, 3, false, {p7, p4, p3, p1}},
      {0, -400, 3, false, {p4, p3, p1}},
      {-550, 20, 1, false, {p3, p1}},
      {-600, 20, 1, false, {p1}},
      {-765.5f, 20, 2, false, {}},
      {300, -10, 2, false, {{-765.5f, -10, -0.1f}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Walk(c.x, c.y, c.line, c.rightwards), c.path) << c.x << "," << c.y << " line " << c.line;
}

TEST(CountryWarRules, AWestViewerSeesTheFieldMirroredWithItsOwnSideMarchingRight) {
  EXPECT_EQ(cw::ViewX(300, cw::kWest), -300);
  EXPECT_EQ(cw::ViewX(300, cw::kEast), 300);
  EXPECT_TRUE(cw::MarchesRight(cw::kWest, cw::kWest));
  EXPECT_FALSE(cw::MarchesRight(cw::kWest, cw::kEast));
  EXPECT_EQ(cw::CampStart(cw::kEast), (Point{-765.5f, 20, 0.2f}));
  EXPECT_EQ(cw::CampStart(cw::kWest), (Point{765.5f, 20, 0.2f}));
  EXPECT_TRUE(cw::IsBase(cw::kEastBase) && cw::IsBase(cw::kWestBase) && !cw::IsBase(99999999));
}

TEST(CountryWarRules, TheHourAndTheBars) {
  // 21:00 UTC+8 is 13:00 UTC; 1'800'000'000 is 2027-01-15 08:00 UTC.
  const int64_t day = 1'800'000'000 - 8 * 3600, nine = 21 * 3600;
  const int64_t today = day + 13 * 3600;
  struct Case {
    int64_t now, start;
  } cases[] = {{day, today}, {today, today}, {today + 3599, today}, {today + 3600, today + 86400}};
  for (const Case& c : cases) EXPECT_EQ(cw::WarStart(c.now, nine), c.start) << c.now;
  EXPECT_FALSE(cw::WarOpen(today - 1, today));
  EXPECT_TRUE(cw::WarOpen(today, today));
  EXPECT_TRUE(cw::WarOpen(today + 3599, today));
  EXPECT_FALSE(cw::WarOpen(today + 3600, today));
  EXPECT_FALSE(cw::WarOpen(today, 0));
  const struct {
    int64_t value, max;
    float fill;
  } bars[] = {{500, 1000, 0.5f}, {1500, 1000, 1}, {-5, 1000, 0}, {5, 0, 0}};
  for (const auto& b : bars) EXPECT_FLOAT_EQ(cw::BarFill(b.value, b.max), b.fill) << b.value << "/" << b.max;
  EXPECT_EQ(cw::ShownValue(999, 10), 99);
  EXPECT_EQ(cw::ShownValue(999, 0), 0);
}

// The model names over a small character table: the test model wins, a general without weapons keeps its plain
// model (with the skin of a packed code), the leaders take their costume digit, and the marching model is picked by
// the weapon step, the grade or the skin.
TEST(CountryWarRules, FiguresPickTheirModelByWeaponGradeAndSkin) {
  const std::map<int64_t, game::rules::allywar::CharModel> table = {
      {1001, {"guanyu_1.P", "", 1}},    {1003, {"zhaoyun_1.P", "", 3}}, {1023, {"sunshangxiang_1.P", "", 7}},
      {1005, {"mob_005.P", "", 0}},     {1009, {"x.P", "test_9.P", 2}}, {10001, {"plain_10001.P", "", 0}},
      {10000, {"row10000_1.P", "", 0}},
  };
  const cw::CharRows rows = [&](int64_t row) {
    auto it = table.find(row);
    return it == table.end() ? game::rules::allywar::CharModel{} : it->second;
  };
  struct Case {
    int64_t code;
    std::string name;
  };
  const Case cases[] = {
      {1001, "guanyu_1_1.P_relex_move"},              // a plain id: weapon step 0
      {10000, "row10000_1.P"},                        // a plain id of a row without weapons
      {10001, "plain_10001.P"},                       // still a plain id (not packed below 100001)
      {1009, "test_9.P"},                             // the test model
      {10011500, "guanyu_1_8.P_relex_move"},          // general 1001, grade 0, weapon step 15
      {10010300, "guanyu_1_3.P_relex_move"},          // weapon step 3
      {12010000, "guanyu_1_sq1.P_relex_move"},        // group 1201: grade 2
      {21010000, "guanyu_1_sq5.P_relex_move"},        // grade 11
      {10030002, "zhaoyun_3_1.P_relex_move"},         // the first leader's costume 2
      {312230513, "sunshangxiang_4_c.P_relex_move"},  // the second leader: costume 3, skin 3
      {410010000, "guanyu_1.P"},                      // from 400000000: the plain model
      {110050000, "mob_005.P"},                       // no weapons: the plain model (skins are the leaders')
  };
  for (const Case& c : cases) EXPECT_EQ(cw::ModelNameForWeapon(rows, c.code), c.name) << c.code;
  EXPECT_EQ(cw::ModelRow(cw::kEastBase), 10000);
  EXPECT_EQ(cw::ModelRow(312230513), 1023);
  EXPECT_EQ(cw::ScaleRow(100000), 100000);
  EXPECT_EQ(cw::ScaleRow(312230513), 1023);
}

TEST(CountryWarRules, TheMapOffsetStaysInsideTheFieldAndCountdownsRoundHalvesToEven) {
  EXPECT_EQ(cw::MapOffset(0, 0, 0), (Point{0, 0, 0}));
  EXPECT_EQ(cw::MapOffset(-765.5f, 20, 0), (Point{625.5f, -20, 0}));
  EXPECT_EQ(cw::MapOffset(765.5f, -500, 100), (Point{-525.5f, 320, 0}));
  EXPECT_EQ(cw::MapOffset(100, 400, 700), (Point{0, -320, 0}));  // a trim past the reach holds the map still
  EXPECT_EQ(cw::EndMapOffset(true, 0), (Point{-625.5f, -20, 0}));
  EXPECT_EQ(cw::EndMapOffset(false, 0), (Point{625.5f, -20, 0}));
  for (auto [seconds, shown] : std::vector<std::pair<double, int64_t>>{{29.5, 30}, {28.5, 28}, {0.5, 0}, {2.4, 2}})
    EXPECT_EQ(cw::ShownSeconds(seconds), shown) << seconds;
  EXPECT_EQ(cw::ReviveSeconds(1000, 985), 5);
  EXPECT_EQ(cw::ReviveSeconds(1000, 995), 0);  // less than 10 s away: ready at once
}

}  // namespace

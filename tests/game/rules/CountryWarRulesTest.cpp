// The country war's shared rules: the marches over the field's farther ends, the mirrored view of a west player, the
// war's hour in UTC+8, its open window and the bases' bars.
#include <gtest/gtest.h>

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

}  // namespace

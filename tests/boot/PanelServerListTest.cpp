// The server list pop-up's tabs, names, captions, rows and the player's record on a row.
#include <gtest/gtest.h>

#include "boot/PanelServerList.h"

namespace boot::server_list {
namespace {

// Makes entries with an id and a state and leaves the other fields at their defaults. The order
// given is kept, and the tests pass larger ids first.
std::vector<ServerPtr> Servers(std::vector<std::pair<int32_t, int32_t>> idState) {
  std::vector<ServerPtr> list;
  for (auto [id, state] : idState) {
    auto s = core::MakeRef<ServerList>();
    s->Id = id;
    s->state = state;
    list.push_back(s);
  }
  return list;
}

// Replaces the message lookup by putting the key in angle brackets, so an expected caption shows
// where the looked-up text lands.
std::string Msg(std::string_view key) {
  return "<" + std::string(key) + ">";
}

TEST(ServerListPopupTest, TabsFromTheTable) {
  // Ids are grouped by tens: 25 and 21 fall in tab 2, 12 in tab 1 and 3 in tab 0. Server 21, with
  // state 1, is the one the recommended tab lists first.
  auto ordered = Servers({{25, 0}, {21, 1}, {12, 0}, {3, 0}});
  auto none = [](int32_t) { return false; };
  auto tabs = BuildTabs(ordered, none);
  EXPECT_EQ(tabs.indices, (std::vector<int32_t>{2, 1, 0, kRecommended}));
  EXPECT_TRUE(tabs.tickRecommended);
  EXPECT_EQ(TabCaption(2, Msg), "<MSG_LOGIN_SERVER_AREA>20-29");
  // Tab 0 reads 1-9, not 0-9. A caption puts the area text before the range, a header puts it
  // after.
  EXPECT_EQ(TabCaption(0, Msg), "<MSG_LOGIN_SERVER_AREA>1-9");
  EXPECT_EQ(HeaderText(0, Msg), "1-9<MSG_LOGIN_SERVER_AREA>");
  EXPECT_EQ(HeaderText(2, Msg), "20-29<MSG_LOGIN_SERVER_AREA>");
  EXPECT_EQ(HeaderText(kMyServers, Msg), "<MSG_MY_SERVER>");
  auto played = [](int32_t id) { return id == 12; };
  auto withMine = BuildTabs(Servers({{25, 0}, {12, 0}}), played);
  EXPECT_EQ(withMine.indices, (std::vector<int32_t>{kMyServers, 2, 1}));
  EXPECT_FALSE(withMine.tickRecommended);
  EXPECT_EQ(ServersOfTab(ordered, kMyServers, played).size(), 1u);
  EXPECT_EQ(ServersOfTab(ordered, kRecommended, none)[0]->Id, 21);
  EXPECT_EQ(ServersOfTab(ordered, 2, none).size(), 2u);
  // Name-sorted grids list larger ids first.
  EXPECT_LT(RowObjectName(25), RowObjectName(3));
  EXPECT_EQ(TabObjectName(0), "OneServerSelect2147483647");
  EXPECT_EQ(TabObjectName(kMyServers), "OneServerSelect_1");
  EXPECT_EQ(TabObjectName(kRecommended), "OneServerSelect_0");
}

TEST(ServerListPopupTest, GradeFrames) {
  struct Case {
    int32_t grade;
    std::optional<std::string> frame;
    int32_t diamonds;
    std::string sprite;
  };
  // The frame changes at grades 1, 3, 6 and 10, and diamonds count the steps past that grade: 5 is
  // two past 3, 13 is three past 10. Grade 14 keeps Frame4 but has no diamonds, and -1 has no
  // frame, which is why the field is optional.
  const Case cases[] = {{0, "Frame0", 0, ""},      {1, "Frame1", 0, ""},      {2, "Frame1", 1, "zuan1"},
                        {3, "Frame2", 0, ""},      {5, "Frame2", 2, "zuan2"}, {6, "Frame3", 0, ""},
                        {9, "Frame3", 3, "zuan3"}, {10, "Frame4", 0, ""},     {13, "Frame4", 3, "zuan4"},
                        {14, "Frame4", 0, ""},     {-1, std::nullopt, 0, ""}};
  for (const auto& c : cases) {
    auto look = GradeFrame(c.grade);
    EXPECT_EQ(look.frame, c.frame) << c.grade;
    EXPECT_EQ(look.diamonds, c.diamonds) << c.grade;
    EXPECT_EQ(look.diamondSprite, c.sprite) << c.grade;
  }
}

TEST(ServerListPopupTest, RowSelfInfo) {
  // In "7:5:9:3" the 7 gives the level digits, the 5 the head picture and the 3 the stars. The
  // second argument, 1 here and 0 below, decides grey.
  auto seven = RowSelfInfo("7:5:9:3", 1);
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->headImage, "charhead5.png");
  EXPECT_FALSE(seven->grey);
  EXPECT_EQ(seven->digitSprites, (std::vector<std::string>{"number7"}));
  EXPECT_FLOAT_EQ(seven->levelGridX, 27.5f);
  EXPECT_EQ(seven->starsShown, 3);
  auto big = RowSelfInfo("123:1:0:9", 0);
  ASSERT_TRUE(big);
  EXPECT_TRUE(big->grey);
  // Three digits place the grid 15 further left than the single digit's 27.5.
  EXPECT_FLOAT_EQ(big->levelGridX, 12.5f);
  // Nine stars in the record are capped at seven.
  EXPECT_EQ(big->starsShown, 7);
  // A record needs exactly four fields; five or three yield no result.
  EXPECT_FALSE(RowSelfInfo("1:2:3:4:5", 1));
  EXPECT_FALSE(RowSelfInfo("1:2:3", 1));
}

}  // namespace
}  // namespace boot::server_list

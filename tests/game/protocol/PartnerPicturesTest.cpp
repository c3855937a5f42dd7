// General pictures: packed appearance codes, the file of each picture kind with the leaders' skins, and the skin
// only the player's own leader wears.
#include <gtest/gtest.h>

#include <map>

#include "game/protocol/PartnerPictures.h"
#include "net/DynNetObject.h"

namespace game::protocol {
namespace {

using core::Value;

// Checks how a general's appearance turns into a picture: splitting a packed code, reading the
// head rectangle, choosing the file and finding the skin that is worn. The functions are called
// directly, with no network object or host. Table cells come from a lambda over a small map, and
// account and partner records are built in memory. Most tests are case tables whose message names
// the failing input.
TEST(PartnerPictures, PackedCodesCarryTheGeneralAndItsSkin) {
  struct Case {
    int32_t code;
    int32_t general, skin;
  } cases[] = {
      {1003 * 10000 + 2, 1003, 2}, {1123 * 10000 + 1, 1023, 1},
      {1005 * 10000 + 3, 1005, 3}, {1003, 1003, 0},
      {10000000, 10000000, 0},     {0, 0, 0},
  };
  for (const auto& c : cases) {
    // 1003 * 10000 + 2 is 10030002 and splits into general 1003 and skin 2. General 1123 comes
    // back as 1023, and a plain id such as 1003 has skin 0.
    const Appearance look = DecodeAppearance(c.code);
    EXPECT_EQ(look.general, c.general) << c.code;
    EXPECT_EQ(look.skin, c.skin) << c.code;
  }
}

// The refused texts have no, three or five fields, a field that is empty or not a number, or a
// zero, negative or NaN value among the last two. Each gives the full 0, 0, 1, 1 rectangle.
TEST(PartnerPictures, TheCutOutHeadRectangleFallsBackToTheWholePicture) {
  using engine::render::RectF;
  constexpr RectF kWhole{0, 0, 1, 1};
  struct Case {
    std::string_view text;
    RectF rect;
  } cases[] = {
      {"0.25|0.5|0.5|0.25", {0.25f, 0.5f, 0.5f, 0.25f}},
      {"", kWhole},
      {"0|0|1", kWhole},
      {"0|0|1|1|1", kWhole},
      {"a|0|1|1", kWhole},
      {"0||1|1", kWhole},
      {"0|0|0|1", kWhole},
      {"0|0|1|-1", kWhole},
      {"0|0|1|nan", kWhole},
  };
  for (const auto& c : cases) EXPECT_EQ(HeadIconRect(c.text), c.rect) << c.text;
}

TEST(PartnerPictures, OnlyALeadersSkinGoesIntoTheFileName) {
  CharColumns table;
  // An id and column without a cell read as empty text, which is how general 1004 stands for a
  // missing row.
  table.text = [](int32_t id, std::string_view column) {
    static const std::map<std::pair<int32_t, std::string>, std::string> cells = {{{1003, "CharHead"}, "head1003.png"},
                                                                                 {{1003, "bodyicon"}, "body1003.png"},
                                                                                 {{1005, "CharHead"}, "head1005.png"},
                                                                                 {{1023, "headicon"}, "icon1023.png"}};
    auto found = cells.find({id, std::string(column)});
    return found == cells.end() ? std::string() : found->second;
  };
  struct Case {
    int32_t general, skin, kind;
    std::string file;
  } cases[] = {
      {1003, 2, 0, "head1003_2.png"},
      {1003, 0, 0, "head1003.png"},
      {1003, 1, 2, "body1003_1.png"},
      {1023, 1, 1, "icon1023_1.png"},
      {1005, 3, 0, "head1005.png"},  // not a leader: no skin
      {1004, 0, 0, ""},              // no row
  };
  for (const auto& c : cases) {
    auto kind = PictureKindOf(c.kind);
    // An unknown kind gives an empty result, so this must hold before the kind is dereferenced
    // below.
    ASSERT_TRUE(kind);
    EXPECT_EQ(PartnerPictureFile(table, c.general, c.skin, *kind), c.file) << c.general << " kind " << c.kind;
  }
  EXPECT_EQ(PictureKindOf(0)->folder, "CharHead");
  EXPECT_EQ(PictureKindOf(1)->folder, "Char");
  EXPECT_EQ(PictureKindOf(2)->folder, "CharFull");
  EXPECT_FALSE(PictureKindOf(3));
}

TEST(PartnerPictures, TheSkinIsWornOnlyByThePlayersOwnLeader) {
  auto general = [](int32_t skin) {
    auto record = core::MakeRef<net::DynNetObject>();
    Value values = Value::MakeMap();
    // The skin is stored under the text key "1" inside extraValues, not as a field of the record
    // itself.
    values.AsMap().Set("1", Value(skin));
    record->SetObject("extraValues", values);
    return Value::Strong(record);
  };
  auto account = [](int32_t leaderKind) {
    auto record = core::MakeRef<net::DynNetObject>();
    record->SetInt("leaderKind", leaderKind);
    return Value::Strong(record);
  };
  Value partners = Value::MakeMap();
  partners.AsMap().Set(int64_t{1003}, general(2));
  partners.AsMap().Set(int64_t{1023}, general(3));
  EXPECT_EQ(GetLeaderSkin(account(0), partners, 1003), 2);
  EXPECT_EQ(GetLeaderSkin(account(0), partners, 1023), 0);  // not this player's leader, whatever the record holds
  EXPECT_EQ(GetLeaderSkin(account(1), partners, 1023), 3);
  // 1023 * 10000 + 5 is 10230005 and finds the record of 1023; the result is that record's skin 3,
  // not the 5 packed in the id.
  EXPECT_EQ(GetLeaderSkin(account(1), partners, 1023 * 10000 + 5), 3);  // an id above 10000 is reduced
  EXPECT_EQ(GetLeaderSkin(Value(), partners, 1003), 0);                 // no account
  EXPECT_EQ(GetLeaderSkin(account(0), Value(), 1003), 0);               // no records
}

}  // namespace
}  // namespace game::protocol

// The relic commands: every sender's exact body, what each 5400 reply writes and whom it calls, and the relic hints.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/protocol/GearRelics.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/RelicRules.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace rr = game::rules::relic;
namespace store = game::protocol::store;

// Fields are written as 32-bit integers. A uid beyond that range has to be set separately with
// SetObject.
core::Ref<net::DynNetObject> Record(std::initializer_list<std::pair<const char*, int32_t>> fields) {
  auto record = core::MakeRef<net::DynNetObject>();
  for (const auto& [name, value] : fields) record->SetInt(name, value);
  return record;
}

// Seeds both sides of the wearing relation: a relic's partnerId names its general, and the
// general's entries repeat the relic's uid and level. The replies have to keep the two in step, so
// the seeded maps must agree as well.
class GearRelicsTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterGearRelics(pn);
    Value relics = Value::MakeMap();
    // 11 and 12 are worn by 1001 and 1002, 13 lies in the bag.
    for (auto [uid, wearer, level] : {std::tuple{11, 1001, 5}, std::tuple{12, 1002, 2}, std::tuple{13, 0, 6}})
      relics.AsMap().Set(
          uid, Value(Record({{"instanceId", uid}, {"itemId", 4501}, {"level", level}, {"partnerId", wearer}})));
    global.SetObject(store::RelicMap, relics);
    Value partners = Value::MakeMap();
    // The worn uids and levels repeat the relic map above: 1001 has relic 11 at level 5, 1002 has
    // relic 12 at level 2.
    for (auto [id, worn, level] : {std::tuple{1001, 11, 5}, std::tuple{1002, 12, 2}}) {
      auto general = Record({{"partnerId", id}});
      general->SetMapInt(rr::kGeneralEntries, rr::wornUidEntry, worn);
      general->SetMapInt(rr::kGeneralEntries, rr::buffEntry, 6001);
      general->SetMapInt(rr::kGeneralEntries, rr::wornLevelEntry, level);
      partners.AsMap().Set(id, Value(general));
    }
    global.SetObject(store::PartnerMap, partners);
  }
  void Reply(int32_t subFunc, const std::string& members) { ProtocolFixture::Reply(5400, subFunc, members); }
  // Gives null both for a map that is not stored and for a key it lacks. The key is 64 bits wide
  // so that large uids can be looked up whole.
  net::DynNetObject* In(std::string_view map, int64_t key) {
    Value m = pn.StoredMap(map);
    const Value* v = m.IsMap() ? m.AsMap().Get(key) : nullptr;
    return v ? net::AsRecord(*v) : nullptr;
  }
  int32_t Entry(int32_t general, std::string_view entry) {
    // The general must be in the partner map, as the lookup is not checked. An entry that does not
    // exist reads as -1, so it cannot pass for one cleared to 0.
    return In(store::PartnerMap, general)->GetMapInt(rr::kGeneralEntries, entry, -1);
  }
};

TEST_F(GearRelicsTest, SendersWriteTheirBodiesExactly) {
  const SentBody cases[] = {
      {"SendEquipRelic", {Value(1001), Value(13), Value(1)}, R"("partnerId":1001,"uid":13,"modeType":1)"},
      {"SendUpgradeRelic", {Value(13), Value(0)}, R"("uid":13,"modeType":0)"},
      // The panel passes the family key, weapon type 7 times 100.
      {"SendComposeRelic", {Value(rr::FamilyOf(7))}, R"("weaponType":700)"},
      {"SendRelicBattle", {Value(3), Value(2), Value(5)}, R"("weaponType":3,"battleId":2,"count":5)"},
  };
  ExpectBodies(cases);
}

TEST_F(GearRelicsTest, EquipReplaceAndRemoveKeepWearersAndEntriesInStep) {
  // PanelRelic is put in the cached set and never in the shown one, yet its calls are expected;
  // PanelPartnerDevelop is put in the shown set.
  host.cached.insert("PanelRelic");
  host.shown.insert("PanelPartnerDevelop");
  // 1001 swaps its level-5 relic 11 for the free level-6 relic 13.
  Reply(5402, R"("partnerId":1001,"modeType":1,"uid":13,"lv":6,"buffId":6003,"partnerRelidUID":11,)"
              R"("oldPower":100,"newPower":140)");
  // The swap touches three records: old relic 11 is freed, 13 gets general 1001 as its wearer, and
  // the general's entries take the uid, buff and level from the reply.
  EXPECT_EQ(In(store::RelicMap, 11)->GetInt("partnerId", -1), 0);
  EXPECT_EQ(In(store::RelicMap, 13)->GetInt("partnerId", -1), 1001);
  EXPECT_EQ(Entry(1001, rr::wornUidEntry), 13);
  EXPECT_EQ(Entry(1001, rr::buffEntry), 6003);
  EXPECT_EQ(Entry(1001, rr::wornLevelEntry), 6);
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_TRUE(host.Called("PanelRelic.RebuildRelicList/0 after 0.50"));
  EXPECT_TRUE(host.Called("PanelRelic.ShowRelic/1 after 0.50"));
  // The slot is redrawn at 0.70 s, after the relic panel's two calls at 0.50 s.
  EXPECT_TRUE(host.Called("PanelPartnerDevelop.ShowRelicSlot/0 after 0.70"));
  EXPECT_TRUE(host.Called("PopupPowerChange.SetData/3"));

  // A removal frees the relic and clears the three entries, and still shows the power pop-up.
  Reply(5402, R"("partnerId":1002,"modeType":0,"uid":12,"oldPower":90,"newPower":80)");
  EXPECT_EQ(In(store::RelicMap, 12)->GetInt("partnerId", -1), 0);
  // The removal reply carries neither a buff nor a level, so the zeros come from the handler and
  // not from the message.
  for (auto entry : {rr::wornUidEntry, rr::buffEntry, rr::wornLevelEntry}) EXPECT_EQ(Entry(1002, entry), 0);
  EXPECT_TRUE(host.Called("PopupPowerChange.SetData/3"));

  // A former relic the store lacks: only the new one changes; a uid the store lacks changes nothing.
  Reply(5402, R"("partnerId":1002,"modeType":1,"uid":12,"lv":2,"buffId":6002,"partnerRelidUID":999)");
  // Relic 12 was freed by the removal above and is worn again here; the unknown former uid 999
  // does not prevent that.
  EXPECT_EQ(In(store::RelicMap, 12)->GetInt("partnerId", -1), 1002);
  Reply(5402, R"("partnerId":1002,"modeType":1,"uid":998,"lv":9,"buffId":6009)");
  // The previous reply made this 12. Uid 998 is not in the relic map, so neither its uid nor its
  // level 9 may reach the general's entries.
  EXPECT_EQ(Entry(1002, rr::wornUidEntry), 12);
  // With an unknown uid there is no relic to select, so ShowRelic is left out, while the list is
  // still rebuilt and the power pop-up still appears.
  EXPECT_FALSE(host.Called("PanelRelic.ShowRelic/1 after 0.50"));
  EXPECT_TRUE(host.Called("PanelRelic.RebuildRelicList/0 after 0.50"));
  EXPECT_TRUE(host.Called("PopupPowerChange.SetData/3"));
}

TEST_F(GearRelicsTest, AUidPast32BitsIsKeptWholeAndSentBackWhole) {
  // Larger than the 32-bit maximum of 2147483647. Cut to 32 bits it would become 705032717, which
  // is no key in the map, so a narrowing step along the way would be noticed.
  constexpr int64_t kUid = 5000000013;
  Value relics = pn.StoredMap(store::RelicMap);
  // The map held here is the stored one and not a copy; the lookup on the next line depends on
  // finding this new record.
  relics.AsMap().Set(kUid, Value(Record({{"itemId", 4501}, {"level", 3}})));
  // Set as a Value because Record takes only 32-bit fields.
  In(store::RelicMap, kUid)->SetObject("instanceId", Value(kUid));
  Reply(5402, R"("partnerId":1001,"modeType":1,"uid":5000000013,"lv":3,"buffId":6003,"partnerRelidUID":11)");
  EXPECT_EQ(In(store::RelicMap, kUid)->GetInt("partnerId", -1), 1001);
  // Read with the 64-bit getter, since the 32-bit one has no room for this uid.
  EXPECT_EQ(In(store::PartnerMap, 1001)->GetMapInt64(rr::kGeneralEntries, rr::wornUidEntry, -1), kUid);
  Reply(5404, R"("uid":5000000013,"oldLv":3,"newLv":4,"isUpdate":1)");
  EXPECT_EQ(In(store::RelicMap, kUid)->GetInt("level", -1), 4);
  // Drops whatever was sent before, so that sent[0] below is the request made by this call.
  sent.clear();
  pn.Call("SendEquipRelic", {Value(1001), Value(kUid), Value(0)});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Body(sent[0]), R"("partnerId":1001,"uid":5000000013,"modeType":0)");
}

TEST_F(GearRelicsTest, StrengthenComposeAndBattleReplies) {
  host.cached.insert("PanelRelic");
  Reply(5404, R"("uid":13,"oldLv":6,"newLv":7,"isUpdate":1)");
  EXPECT_EQ(In(store::RelicMap, 13)->GetInt("level", -1), 7);
  EXPECT_TRUE(host.Called("PanelRelic.RebuildRelicList/0 after 0.00"));
  EXPECT_TRUE(host.Called("PopupRelicStrengthen.SetData/4"));
  // A failure keeps the level; the general's entries are never touched by this reply.
  Reply(5404, R"("uid":11,"oldLv":5,"newLv":5)");
  EXPECT_EQ(In(store::RelicMap, 11)->GetInt("level", -1), 5);
  // Relic 11 is the one 1001 wears, so this entry is where a level written by mistake would show.
  EXPECT_EQ(Entry(1001, rr::wornLevelEntry), 5);
  EXPECT_TRUE(host.Called("PopupRelicStrengthen.SetData/4"));

  Reply(5406, R"("itemId":4501,"count":1,"composeItemIds":[901],"composeItemNums":[3])");
  EXPECT_TRUE(host.Called("PanelRelic.ShowTab/0 after 0.50"));
  EXPECT_TRUE(host.Called("PanelGetRewardsShow.SetData/2"));
  host.cached.clear();
  Reply(5406, R"("itemId":4501,"count":1)");
  EXPECT_FALSE(host.Called("PanelGetRewardsShow.SetData/2"));  // no pop-up while the relic panel is closed

  Reply(5408, R"("rewardItems":[901,"x"],"rewardNums":[2])");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  // The relic panel's cached entry was cleared above, and the rewards still appear: unlike
  // composing, this reply does not depend on that panel. The lists go on to the pop-up even with a
  // text element and unequal lengths.
  EXPECT_TRUE(host.Called("PanelGetRewardsShow.SetData/2"));
}

// The three checks over one general's view.
TEST(RelicHintRules, ComposeEquipAndStrengthen) {
  // Five of item 901, two of 902 and none of anything else. That meets the composing cost below
  // exactly and is more than the three of 901 needed for strengthening.
  auto held = [](int32_t item) { return item == 901 ? 5 : item == 902 ? 2 : 0; };
  struct Case {
    const char* what;
    // 0 means that no relic is worn.
    int64_t wornUid;
    int32_t wornLevel, money;
    std::vector<rr::RelicView> relics;
    bool compose, equip, strengthen;
  };
  const rr::Costs compose{{901, 902}, {5, 2}, 1000};
  const rr::Costs strengthen{{901}, {3}, 500};
  // A free relic lights the equip hint only if its level is above the worn one: 6 beats 5, another
  // 5 does not. With none worn, level 0 is enough, but the relic must be of the general's family,
  // 4501. The money rows sit just under the costs: 499 misses both 500 and 1000, while 999 pays
  // for strengthening only.
  const Case cases[] = {
      {"worn level 5, a free level 6", 11, 5, 1000, {{11, 4501, 5, 1001}, {13, 4501, 6, 0}}, true, true, true},
      {"worn level 5, a free level 5", 11, 5, 1000, {{11, 4501, 5, 1001}, {13, 4501, 5, 0}}, true, false, true},
      {"none worn, a free level 0", 0, 0, 1000, {{13, 4501, 0, 0}}, true, true, true},
      {"none worn, another family's relic", 0, 0, 1000, {{13, 4601, 3, 0}}, true, false, false},
      {"money one short of both costs", 11, 5, 499, {{11, 4501, 5, 1001}}, false, false, false},
      {"compose money one short", 11, 5, 999, {{11, 4501, 5, 1001}}, false, false, true},
  };
  for (const Case& c : cases) {
    rr::HintInput in;
    in.familyItemId = 4501;
    // wornUid and wornLevel repeat what the relic list says about the worn relic, so a row has to
    // state both consistently.
    in.wornUid = c.wornUid;
    in.wornLevel = c.wornLevel;
    in.money = c.money;
    in.compose = compose;
    in.strengthen = strengthen;
    in.relics = c.relics;
    in.held = held;
    in.anyItems = true;
    EXPECT_EQ(rr::ComposeHint(in), c.compose) << c.what;
    EXPECT_EQ(rr::EquipHint(in), c.equip) << c.what;
    EXPECT_EQ(rr::StrengthenHint(in), c.strengthen) << c.what;
  }
  // A worn relic at the top level cannot be strengthened, even when its row lists no costs; below the top the same
  // costless row lights the dot.
  rr::HintInput top;
  top.familyItemId = 4501;
  top.wornUid = 11;
  top.wornLevel = rr::kTopLevel;
  // No cost lists are filled in for this input, so having no money is no obstacle; the two results
  // below differ by level alone.
  top.money = 0;
  top.relics = {{11, 4501, rr::kTopLevel, 1001}};
  top.held = held;
  top.anyItems = true;
  EXPECT_FALSE(rr::StrengthenHint(top));
  top.wornLevel = rr::kTopLevel - 1;
  // The list entry is lowered together with wornLevel to keep both descriptions of the worn relic
  // equal.
  top.relics = {{11, 4501, rr::kTopLevel - 1, 1001}};
  EXPECT_TRUE(rr::StrengthenHint(top));
}

TEST_F(GearRelicsTest, RefreshRelicHintsSetsTheLineupsFlags) {
  // Rows are keyed by type and level. Type 300 is the family of weapon type 3, which both generals
  // have in ST_Char. Composing is priced on the level 0 row, two of item 901 and 100 money;
  // strengthening is priced on the row of the worn level.
  auto table = net::CsvTable::FromText(
      "ST_Relic",
      "type,lv,item_id,composeItemIds,composeItemNums,composeMoney,strongItemIds,strongItemNums,strongMoney\n"
      "300,0,4501,901,2,100,901,1,50\n300,2,4501,,,,901,9,50\n300,5,4501,,,,901,1,50\n",
      "type", "lv");
  ASSERT_TRUE(table) << table.error();
  global.gCsvs["ST_Relic"] = std::make_shared<net::CsvTable>(table.value());
  auto chars = net::CsvTable::FromText("ST_Char", "id,weaponType\n1001,3\n1002,3\n", "id");
  ASSERT_TRUE(chars) << chars.error();
  global.gCsvs["ST_Char"] = std::make_shared<net::CsvTable>(chars.value());
  // Without items no flag changes.
  auto account = Record({{"money", 1000}});
  Value lineup = Value::MakeList();
  // 0 and 4444 have neither a stored general nor an ST_Char row. They stand between and after the
  // real ones, so the refresh has to pass over them and still reach 1002.
  for (int id : {1001, 0, 1002, 4444}) lineup.AsList().push_back(Value(id));
  account->SetObject("lineup", lineup);
  global.SetObject(store::AccountRecord, Value(account));
  // Set beforehand so that a refresh which cleared the flag for lack of items would be caught.
  pn.SetBool("relicHint1001", true);
  pn.Call("RefreshRelicHints");
  EXPECT_TRUE(pn.GetBool("relicHint1001", false));

  Value items = Value::MakeMap();
  // Two pieces are exactly the composing cost and cover the one piece asked at level 5, but not
  // the nine asked at level 2.
  items.AsMap().Set(901, Value(Record({{"itemId", 901}, {"count", 2}})));
  global.SetObject(store::ItemMap, items);
  pn.Call("RefreshRelicHints");
  // 1001 wears level 5 and sees the free level-6 relic 13; 1002 wears level 2, whose row asks 9 of item 901.
  EXPECT_TRUE(pn.GetBool("relicComposeHint1001", false));
  EXPECT_TRUE(pn.GetBool("relicEquipHint1001", false));
  EXPECT_TRUE(pn.GetBool("relicStrengthenHint1001", false));
  // The same free relic 13 serves both generals, since its level 6 is above the 2 worn here.
  EXPECT_TRUE(pn.GetBool("relicEquipHint1002", false));
  // The default is the opposite of the expected result, here and in the checks for true, so a flag
  // that was never written fails the test.
  EXPECT_FALSE(pn.GetBool("relicStrengthenHint1002", true));
  // The summary flag is lit although strengthening is not possible, so one of the other hints is
  // enough for it.
  EXPECT_TRUE(pn.GetBool("relicHint1002", false));
  EXPECT_TRUE(pn.GetBool("equipHint1002_Relic", false));
}

}  // namespace

TEST(RelicPanelRules, FrameTiersLevelColoursAndRowOrder) {
  // Lists both ends of the steps: 0, 1 to 2, 3 to 4, 5 to 7, 8 to 9, and 10 upwards. Levels below
  // 0 fall into the first tier and levels above 10 stay in the last.
  const std::pair<int32_t, int32_t> tiers[] = {{-3, 1}, {0, 1}, {1, 2}, {2, 2}, {3, 3},  {4, 3},
                                               {5, 4},  {7, 4}, {8, 5}, {9, 5}, {10, 6}, {12, 6}};
  for (auto [level, tier] : tiers) EXPECT_EQ(rr::FrameTier(level), tier) << "level " << level;
  // Yellow runs from 0 to 3, green from 4 to 7, and red begins at 8. A negative level has no
  // colour name.
  const std::pair<int32_t, std::string_view> colours[] = {{-1, ""},     {0, "yellow"}, {3, "yellow"},
                                                          {4, "green"}, {7, "green"},  {8, "red"}};
  for (auto [level, colour] : colours) EXPECT_EQ(rr::LevelColour(level), colour) << "level " << level;

  // Worn by the selected general: level + 100000, shown; by another: item + level + 200000, hidden; free: uid -
  // level x 1000 + 310000, shown.
  EXPECT_EQ(rr::RowOrderOf(41, 4501, 5, 1003, 1003).number, 100005);
  EXPECT_TRUE(rr::RowOrderOf(41, 4501, 5, 1003, 1003).shown);
  EXPECT_EQ(rr::RowOrderOf(41, 4501, 5, 1001, 1003).number, 4501 + 5 + 200000);
  EXPECT_FALSE(rr::RowOrderOf(41, 4501, 5, 1001, 1003).shown);
  // Gives 307012. Subtracting a thousand for each level puts higher levels first, and adding the
  // uid orders relics of equal level.
  EXPECT_EQ(rr::RowOrderOf(12, 4501, 3, 0, 1003).number, 12 - 3000 + 310000);
  // The names sort as the numbers do: a higher free level first, then the smaller uid; a huge uid stays behind
  // the worn relic.
  auto name = [](int64_t uid, int32_t level, int32_t wearer) {
    return rr::RowName(rr::RowOrderOf(uid, 4501, level, wearer, 1003).number);
  };
  // The number is padded with zeros to twelve digits, which makes comparing the names as text
  // agree with comparing the numbers.
  EXPECT_EQ(name(41, 5, 1003), "OneDressItem000000100005");
  // 306030 against 307012: the higher level wins although its uid is larger.
  EXPECT_LT(name(30, 4, 0), name(12, 3, 0));
  EXPECT_LT(name(12, 3, 0), name(30, 3, 0));
  // 100000 against 2000300000. The free relic's number has ten digits and still fits the padding,
  // so the text order holds.
  EXPECT_LT(name(41, 0, 1003), name(2000000000, 10, 0));
  EXPECT_LT(name(9, 10, 1003), name(1, 10, 0));
}

TEST_F(GearRelicsTest, SetRelicFrameNamesTheTierSprite) {
  // The clock is declared before the engine that takes it, so it is destroyed after the engine.
  engine::ManualClock clock;
  engine::Engine running(clock);
  auto* holder = engine::GameObject::Create("Frame");
  auto* sprite = holder->AddComponent<engine::ui::UISprite>();
  for (auto [level, name] : {std::pair{0, "kuang1"}, std::pair{2, "kuang2"}, std::pair{7, "kuang4"},
                             std::pair{9, "kuang5"}, std::pair{10, "kuang6"}, std::pair{-1, "kuang1"}}) {
    // The sprite is passed weakly; it belongs to the holder object, which is destroyed explicitly
    // at the end.
    pn.Call("SetRelicFrame", {Value::Weak(sprite), Value(level)});
    EXPECT_EQ(sprite->spriteName(), name) << "level " << level;
  }
  pn.Call("SetRelicFrame", {Value(), Value(3)});  // no sprite: nothing happens
  // The last pair of the loop left kuang1. Level 3 would have given kuang3, so an unchanged name
  // shows that the call without a sprite had no effect.
  EXPECT_EQ(sprite->spriteName(), "kuang1");
  // The fallback 0 is not a tier, as tiers start at 1, so a call that returns no number cannot
  // pass.
  EXPECT_EQ(pn.Call("RelicFrameTier", {Value(8)}).ToInt64().value_or(0), 5);
  // Destroyed while the engine above is still in scope.
  engine::DestroyImmediate(holder);
}

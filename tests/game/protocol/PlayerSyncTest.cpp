// Player-state sync: the snapshot kinds fill the stores, updates merge into the same records and follow up.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "core/Log.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TourneyProtocol.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace store = game::protocol::store;

using prototest::Json;

// Feeds server replies as JSON text through the dispatcher and checks what ends up in the stores
// and which calls the host records. Replies with func 1 are snapshots that fill the stores, and
// those with func 2 are updates that change them, so a test sends the snapshot first and the
// update after it. Two text builders wrap the records, either as an array or as a single object.
// The fixture's network object, global values and recording host are shared by all steps of a
// test, which is why recorded calls are cleared between steps where an exact list is compared.
std::string Group(std::string_view kind, int func, std::string_view records) {
  return "{\"func\":" + std::to_string(func) + ",\"subFunc\":\"" + std::string(kind) + "\",\"NetGroup\":[" +
         std::string(records) + "]}";
}
// Carries one record under NetObject, where Group carries an array under NetGroup. Account and
// Global are sent this way, the other record kinds as groups.
std::string Object(std::string_view kind, int func, std::string_view record) {
  return "{\"func\":" + std::to_string(func) + ",\"subFunc\":\"" + std::string(kind) +
         "\",\"NetObject\":" + std::string(record) + "}";
}

class SyncTest : public prototest::ProtocolFixture<> {
 protected:
  // Skips the connection and hands the parsed reply straight to the dispatcher. A failed ASSERT
  // leaves only this helper, so the calling test is marked as failed but runs on.
  void Send(const std::string& json) {
    Value reply = Json(json);
    ASSERT_TRUE(reply.IsMap()) << json;
    pn.CB_Dispatch(reply);
  }
  // A map that was never stored counts as 0, just like an empty one; a test that must tell the two
  // apart checks StoredMap for null.
  size_t MapSize(std::string_view key) {
    Value map = pn.StoredMap(key);
    return map.IsMap() ? map.AsMap().size() : 0;
  }
  // Gives null when the map or the id is missing. The raw pointer does not keep the record alive,
  // so the record has to stay in the store while the pointer is used.
  net::DynNetObject* MapRecord(std::string_view key, int id) {
    Value map = pn.StoredMap(key);
    const Value* v = map.IsMap() ? map.AsMap().Get(id) : nullptr;
    return v ? net::AsRecord(*v) : nullptr;
  }
};

TEST_F(SyncTest, KindTablesInOrder) {
  // The lists are compared as vectors, so moving a kind fails the test just as adding or dropping
  // one does.
  EXPECT_EQ(ProcessNetwork::InitKinds(),
            (std::vector<std::string_view>{"Account", "Partner", "Item", "ItemEx", "QuestHis", "Chapter", "Friend",
                                           "QuestReward", "Ally", "AllyMember", "Global", "LoginTime", "HuoDong",
                                           "HuFu", "Stone", "Relic"}));
  EXPECT_EQ(ProcessNetwork::UpdateKinds(),
            (std::vector<std::string_view>{"Account", "Partner", "Item", "QuestHis", "Chapter", "Friend", "QuestReward",
                                           "Ally", "AllyMember", "Mail", "HuoDong", "AllyWarArea", "AllyWarActor",
                                           "CountryWarActor", "Global", "HuFu", "Stone", "Relic"}));
  // A kind of the other table does nothing; each one is logged.
  core::LogSink::Capture capture;
  Send(Group("Mail", 1, R"({"RPCNetID":"1,1","mailId":1})"));
  Send(Group("ItemEx", 2, R"({"RPCNetID":"1,2","itemId":1})"));
  EXPECT_TRUE(pn.StoredMap(store::MailMap).IsNull());
  EXPECT_TRUE(pn.StoredMap(store::ItemMap).IsNull());
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "CB_Init:Mail"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "CB_Update:ItemEx"));
}

TEST_F(SyncTest, SnapshotStoresEachKind) {
  Send(Object("Account", 1, R"({"RPCNetID":"1,100","ClassID":1,"LV":12,"leaderKind":1,"Mask1":1,"playerId":77})"));
  // The level comes from LV 12, and leaderKind 1 gives the leader 1023.
  EXPECT_TRUE(host.Called("AccountList 12 1023"));
  EXPECT_EQ(global.GetInt(store::LastShownLevel, 0), 12);
  EXPECT_TRUE(host.Called("PN.RefreshAllRedDots/0 after 0.1"));

  Send(Group("Partner", 1, R"({"RPCNetID":"1,1","partnerId":1003},{"RPCNetID":"1,2","partnerId":1004})"));
  EXPECT_EQ(MapSize(store::PartnerMap), 2u);
  EXPECT_TRUE(host.Called("PN.FillPartnerDerivedFields/1"));

  Send(Group("Item", 1, R"({"RPCNetID":"2,1","itemId":5,"count":3})"));
  // ItemEx adds to the stores that Item filled instead of replacing them: one record from each
  // makes two in the map and two in the group.
  Send(Group("ItemEx", 1, R"({"RPCNetID":"2,2","itemId":6,"count":1})"));
  EXPECT_EQ(MapSize(store::ItemMap), 2u);
  EXPECT_EQ(pn.StoredGroup(store::ItemGroup)->Count(), 2);

  Send(Group("Chapter", 1, R"({"RPCNetID":"3,1","chapterId":1})"));
  EXPECT_TRUE(host.Called("PN.UpdateChapterProgress/1"));

  // 8192 is bit 13 alone, so sharing goes on while the new marks stay off. The defaults passed to
  // GetBool are the opposite of what is expected, so a flag that was never written fails too.
  Send(Object("Global", 1, R"({"RPCNetID":"9,1","switchBits":8192})"));
  EXPECT_TRUE(pn.GetBool(store::ShareEnabled, false));
  EXPECT_FALSE(pn.GetBool(store::newMarksEnabled, true));
  EXPECT_TRUE(pn.GetBool(store::GlobalRecordReady, false));
  // Has to come after the Global record, because the time is written into that record as its
  // loginTime.
  Send(R"({"func":1,"subFunc":"LoginTime","LoginTime":1700000000})");
  EXPECT_EQ(pn.StoredRecord(store::GlobalRecord)->GetInt("loginTime", 0), 1700000000);
  EXPECT_EQ(global.GetInt(store::LoginTimeReceived, 0), 1);

  // Raised by hand because the QuestReward snapshot is what clears it again.
  host.waitingSyn = true;
  Send(Group("QuestReward", 1, R"({"RPCNetID":"4,1","questRewardId":8})"));
  EXPECT_FALSE(host.waitingSyn);
  EXPECT_EQ(MapSize(store::QuestRewardMap), 1u);
}

TEST_F(SyncTest, ShareSwitchBitAndChannels) {
  // 8191 has bits 0 to 12 set and bit 13 clear, so no lower bit may pass for the share switch.
  Send(Object("Global", 1, R"({"RPCNetID":"9,1","switchBits":8191})"));
  EXPECT_FALSE(pn.GetBool(store::ShareEnabled, true));
  Send(Object("Global", 1, R"({"RPCNetID":"9,1","switchBits":16384})"));  // bit 14: the new marks
  EXPECT_TRUE(pn.GetBool(store::newMarksEnabled, false));
  EXPECT_FALSE(pn.GetBool(store::ShareEnabled, true));
  struct AndroidHost : prototest::RecordingHost {
    bool IsAndroid() override { return true; }
    std::string GetPackageName() override { return "qo.client.chanA"; }
  } android;
  // The host is handed over on construction, so a different platform needs a second network
  // object; it uses the same global values as the fixture's own.
  ProcessNetwork other(global, android);
  other.shareBlockedChannels = {"chanA"};
  // These are the bits that turn sharing on in the snapshot test. Here the package name ends in a
  // blocked channel, and that wins over the switch.
  other.CB_Dispatch(Json(Object("Global", 1, R"({"RPCNetID":"9,1","switchBits":8192})")));
  EXPECT_FALSE(other.GetBool(store::ShareEnabled, true));
}

TEST_F(SyncTest, LoginTimeBeforeGlobalWritesNothing) {
  Send(R"({"func":1,"subFunc":"LoginTime","LoginTime":5})");
  // The mark for the received time is set even though no Global record exists to hold it, and none
  // is created for it.
  EXPECT_EQ(global.GetInt(store::LoginTimeReceived, 0), 1);
  EXPECT_FALSE(pn.StoredRecord(store::GlobalRecord));
}

TEST_F(SyncTest, ResnapshotAfterReconnectKeepsIdentitiesAndTakesTheServersList) {
  Send(Group("Partner", 1, R"({"RPCNetID":"1,1","partnerId":1,"lv":1},{"RPCNetID":"1,2","partnerId":2})"));
  auto group = pn.StoredGroup(store::PartnerGroup);
  auto first = MapRecord(store::PartnerMap, 1);
  // The second list names 1 and 3: general 1 keeps its record and goes from lv 1 to 5, 3 is added,
  // and 2 is dropped because the server no longer lists it.
  Send(Group("Partner", 1, R"({"RPCNetID":"1,1","partnerId":1,"lv":5},{"RPCNetID":"1,3","partnerId":3})"));
  EXPECT_EQ(pn.StoredGroup(store::PartnerGroup).get(), group.get());  // same group object, refilled
  EXPECT_EQ(MapRecord(store::PartnerMap, 1), first);                  // same record, merged
  EXPECT_EQ(first->GetInt("lv", 0), 5);
  EXPECT_TRUE(MapRecord(store::PartnerMap, 3));
  EXPECT_FALSE(MapRecord(store::PartnerMap, 2));
  EXPECT_EQ(group->Count(), 2);

  Send(Group("Item", 1, R"({"RPCNetID":"2,1","itemId":5})"));
  // Keeping the old group alive stops its address from being reused, which could make a fresh
  // group look like the same one in the comparison below.
  auto items = pn.StoredGroup(store::ItemGroup);
  Send(Group("Item", 1, R"({"RPCNetID":"2,1","itemId":5})"));
  EXPECT_NE(pn.StoredGroup(store::ItemGroup).get(), items.get());  // fresh kinds replace both
}

TEST_F(SyncTest, UpdatesMergeIntoTheStoredRecords) {
  Send(Object("Account", 1, R"({"RPCNetID":"1,100","ClassID":1,"level":3,"coins":10,"name":"a"})"));
  auto account = pn.StoredRecord(store::AccountRecord);
  // Only coins arrives with a new value; level and name are not in the update and must keep what
  // the snapshot gave them.
  Send(Object("Account", 2, R"({"RPCNetID":"1,100","ClassID":1,"coins":50,"PRCMask":"34"})"));
  EXPECT_EQ(pn.StoredRecord(store::AccountRecord).get(), account.get());
  EXPECT_EQ(account->GetInt("coins", 0), 50);
  EXPECT_EQ(account->GetInt("level", 0), 3);
  EXPECT_EQ(account->GetString("name", ""), "a");
}

TEST_F(SyncTest, ItemStoneFriendMergeRules) {
  Send(Group("Item", 1, R"({"RPCNetID":"2,1","itemId":5,"count":3},{"RPCNetID":"2,2","itemId":6,"count":1})"));
  // Items 5 and 6 are stored. Count 0 takes out 5 because it is already there, while the unknown 9
  // is added, so 6 and 9 remain.
  Send(Group("Item", 2, R"({"RPCNetID":"2,1","itemId":5,"count":0},{"RPCNetID":"2,9","itemId":9,"count":0})"));
  EXPECT_FALSE(MapRecord(store::ItemMap, 5));
  EXPECT_TRUE(MapRecord(store::ItemMap, 9));  // new with count 0: added
  EXPECT_EQ(pn.StoredGroup(store::ItemGroup)->Count(), 2);
  EXPECT_TRUE(host.Called("PN.CountNewUsableItems/0"));

  Send(Group("Stone", 1, R"({"RPCNetID":"5,1","instanceId":1})"));
  Send(Group("Stone", 2, R"({"RPCNetID":"5,2","instanceId":2,"removed":1})"));
  EXPECT_EQ(MapSize(store::StoneMap), 1u);  // unknown and removed: nothing
  // The same removed mark on a stored stone takes it out of the map.
  Send(Group("Stone", 2, R"({"RPCNetID":"5,1","instanceId":1,"removed":1})"));
  EXPECT_EQ(MapSize(store::StoneMap), 0u);

  Send(Group("Friend", 1, R"({"RPCNetID":"6,1","playerId":40,"friendState":0})"));
  // State -1 takes the friend out of the map, and the later update with state 2 puts the same
  // player back in.
  Send(Group("Friend", 2, R"({"RPCNetID":"6,1","playerId":40,"friendState":-1})"));
  EXPECT_FALSE(MapRecord(store::FriendMap, 40));
  Send(Group("Friend", 2, R"({"RPCNetID":"6,1","playerId":40,"friendState":2})"));
  EXPECT_TRUE(MapRecord(store::FriendMap, 40));

  // A first mail update creates the map.
  Send(Group("Mail", 2, R"({"RPCNetID":"7,1","mailId":1},{"RPCNetID":"7,2","mailId":2})"));
  EXPECT_EQ(MapSize(store::MailMap), 2u);
}

TEST_F(SyncTest, AccountFollowUpsByChangeNumber) {
  Send(Object("Account", 1, R"({"RPCNetID":"1,100","ClassID":1,"level":3})"));
  host.shown = {"PanelActivityEntry", "PanelMainLeft", "PanelDayLoginList"};
  // Drops the calls made by the snapshot, so that the exact list below holds the follow-ups of the
  // update alone.
  host.calls.clear();
  Send(Object("Account", 2, R"({"RPCNetID":"1,100","ClassID":1,"PRCMask":"34"})"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PanelActivityEntry.Refresh/0", "PN.RefreshRewardTableRedDot/0"}));

  host.calls.clear();
  // Two change numbers in one mask. The comparison fixes the order of the refreshes and also that
  // no panel is refreshed twice.
  Send(Object("Account", 2, R"({"RPCNetID":"1,100","ClassID":1,"PRCMask":"29,7"})"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PanelMainLeft.Refresh/0", "PanelDayLoginList.Refresh/0",
                                                  "PanelActivityEntry.Refresh/0"}));
}

// The account's level is its "LV" (a general's is "level"): the snapshot's level is the one shown last.
TEST_F(SyncTest, LevelUpWaitsForTheBattlePanel) {
  Send(Object("Account", 1, R"({"RPCNetID":"1,100","ClassID":1,"LV":4,"level":9})"));
  EXPECT_EQ(global.GetInt(store::LastShownLevel, 0), 4);
  host.shown = {"PanelBattle"};
  host.calls.clear();
  // The level rises from 4 to 5 while the battle panel is shown, so the check is put off by 0.3
  // and neither sound nor pop-up may come yet.
  Send(Object("Account", 2, R"({"RPCNetID":"1,100","ClassID":1,"LV":5,"PRCMask":"9"})"));
  EXPECT_TRUE(host.Called("PN.LevelUpCheck/0 after 0.3"));
  EXPECT_FALSE(host.Called("Sound St_huode"));
  host.shown.clear();
  host.calls.clear();
  pn.Call("LevelUpCheck");  // the delayed call comes back by name once the battle is gone
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"PN.UpdateLoginAccountInfo/0", "Sound St_huode", "Show PopupLevelUp z=-1500",
                                      "LogAccount levelup", "LogAccount step"}));
  // With the last shown level equal to the account's LV of 5 there is nothing to announce, and the
  // check makes no host call at all.
  global.SetInt(store::LastShownLevel, 5);
  host.calls.clear();
  pn.LevelUpCheck();
  EXPECT_TRUE(host.calls.empty());
}

// A snapshot of a merging kind without its group (first or after a reconnect) keeps what is stored.
TEST_F(SyncTest, MergingSnapshotWithoutItsGroupStoresNothing) {
  Send(R"({"func":1,"subFunc":"Partner"})");
  EXPECT_TRUE(pn.StoredMap(store::PartnerMap).IsNull());
  EXPECT_FALSE(pn.StoredGroup(store::PartnerGroup));
  Send(Group("Partner", 1, R"({"RPCNetID":"1,1","partnerId":1003})"));
  // A reply without the group is not the same as an empty list; treating it as one would drop the
  // general stored just before.
  Send(R"({"func":1,"subFunc":"Partner"})");
  EXPECT_TRUE(MapRecord(store::PartnerMap, 1003));
  EXPECT_EQ(pn.StoredGroup(store::PartnerGroup)->Count(), 1);
}

TEST_F(SyncTest, NewItemMarks) {
  // Item 7 has no row in this table, and its mark still changes below: with 2 held and 2 seen, the
  // all-seen case needs no use type.
  auto items = net::CsvTable::FromText("ST_Item", "itemId,useType\n5,1\n6,2\n", "itemId");
  ASSERT_TRUE(items) << items.error();
  global.gCsvs["ST_Item"] = std::make_shared<net::CsvTable>(items.value());
  Send(Group(
      "Item", 1,
      R"({"RPCNetID":"2,1","itemId":5,"count":1,"seen":1},{"RPCNetID":"2,2","itemId":6,"count":1,"seen":1},{"RPCNetID":"2,3","itemId":7,"count":1,"seen":0})"));
  // Items 5 and 6 carry the same numbers, 3 held and 1 seen, so only their useType of 1 and 2 can
  // explain the different marks.
  Send(Group(
      "Item", 2,
      R"({"RPCNetID":"2,1","itemId":5,"count":3,"seenCount":1,"PRCMask":"3"},{"RPCNetID":"2,2","itemId":6,"count":3,"seenCount":1,"PRCMask":"3"},{"RPCNetID":"2,3","itemId":7,"count":2,"seenCount":2,"PRCMask":"3"})"));
  EXPECT_EQ(MapRecord(store::ItemMap, 5)->GetInt("seen", -1), 0);  // usable and more than seen: new
  EXPECT_EQ(MapRecord(store::ItemMap, 6)->GetInt("seen", -1), 1);  // not a usable kind: unchanged
  EXPECT_EQ(MapRecord(store::ItemMap, 7)->GetInt("seen", -1), 1);  // all seen
}

TEST_F(SyncTest, PartnerNotifications) {
  // Gives the level mask the change number 5, which the first record of the update carries in its
  // PRCMask; the second record carries 6.
  auto consts = net::CsvTable::FromText("ST_ValueConst", "name,value\nMask_Partner_lvMask,5\n", "name");
  ASSERT_TRUE(consts) << consts.error();
  global.gConstValue = std::make_shared<net::CsvTable>(consts.value());
  Send(Group("Partner", 1, R"({"RPCNetID":"1,1","partnerId":1003},{"RPCNetID":"1,2","partnerId":1004})"));
  global.SetInt(store::FocusedPartnerId, 1004);
  host.shown = {"PanelPartnerMenu", "PanelPartnerList"};
  host.calls.clear();
  // Both records are already stored, so the list refreshes one row for each of them instead of the
  // whole panel. The three menu calls come once for the whole reply.
  Send(Group("Partner", 2,
             R"({"RPCNetID":"1,1","partnerId":1003,"PRCMask":"5"},{"RPCNetID":"1,2","partnerId":1004,"PRCMask":"6"})"));
  std::vector<std::string> panelCalls;
  for (const auto& c : host.calls) {
    // rfind with position 0 matches only at the start of the text. Calls that are not for a
    // partner panel are left out, so this test does not fix them.
    if (c.rfind("PanelPartner", 0) == 0) panelCalls.push_back(c);
  }
  EXPECT_EQ(panelCalls, (std::vector<std::string>{
                            "PanelPartnerMenu.Refresh/0 after 0.00", "PanelPartnerMenu.RefreshPartner/1 after 0.00",
                            "PanelPartnerMenu.RefreshHintMarks/0 after 0.00", "PanelPartnerList.RefreshPartnerRow/1",
                            "PanelPartnerList.RefreshPartnerRow/1"}));
  // A new general: the list refreshes whole, and it joins the map and the group.
  host.calls.clear();
  Send(Group("Partner", 2, R"({"RPCNetID":"1,3","partnerId":1005})"));
  EXPECT_TRUE(host.Called("PanelPartnerList.Refresh/0 after 0.00"));
  EXPECT_TRUE(MapRecord(store::PartnerMap, 1005));
  EXPECT_EQ(pn.StoredGroup(store::PartnerGroup)->Count(), 3);
}

TEST_F(SyncTest, MartialSoulHint) {
  // Sets up what the hint compares: general 1003 in the lineup, 500 money and an amount of 4 under
  // "56".
  Send(Object("Account", 1, R"({"RPCNetID":"1,100","ClassID":1,"lineup":[1003],"money":500,"values":{"56":4}})"));
  Send(Group("Partner", 1, R"({"RPCNetID":"1,1","partnerId":1003,"extraValues":{"6":2}})"));
  // An empty records text still makes a valid reply, with a NetGroup array that holds no items.
  Send(Group("Item", 1, ""));
  pn.MartialSoulHint();
  EXPECT_FALSE(pn.GetBool(store::SoulUpgradeHint, true));  // no table: nothing can be raised
  // The only row, 3, is one above the 2 stored for the general and asks for 4 and 500. The account
  // holds exactly that, so having just enough must turn the hint on.
  auto table = net::CsvTable::FromText("ST_WuHun", "id,wuHun,money\n3,4,500\n", "id");
  ASSERT_TRUE(table) << table.error();
  global.gCsvs["ST_WuHun"] = std::make_shared<net::CsvTable>(table.value());
  pn.MartialSoulHint();
  EXPECT_TRUE(pn.GetBool(store::SoulUpgradeHint, false));
  Send(Object("Account", 2, R"({"RPCNetID":"1,100","ClassID":1,"money":499,"PRCMask":"4"})"));
  EXPECT_FALSE(pn.GetBool(store::SoulUpgradeHint, true));  // change 4 re-runs it: too few coins now
}

TEST_F(SyncTest, TournamentStateRequestedOnChangeOnly) {
  // Starting from state 0 makes the first 3 a change. The second 3 equals the last state and sends
  // nothing, which leaves one request.
  Send(Object("Global", 1, R"({"RPCNetID":"9,1","tourneyState":0})"));
  host.cached = {"PanelKingTournamentEntry"};
  Send(Object("Global", 2, R"({"RPCNetID":"9,1","tourneyState":3})"));
  Send(Object("Global", 2, R"({"RPCNetID":"9,1","tourneyState":3})"));
  ASSERT_EQ(sent.size(), 1u);
  Value request = Json(sent[0]);
  EXPECT_EQ(ProcessNetwork::IntMember(request, "func"), 5201);
  EXPECT_EQ(ProcessNetwork::IntMember(request, "wanZheDaHuiState"), 3);
  // The request follows from a server update and goes out in the background, without a waiting
  // panel.
  EXPECT_FALSE(host.Called("ShowWaiting 10 content"));
  // State 255 is remembered as the last state but causes no request, so the count stays at one.
  Send(Object("Global", 2, R"({"RPCNetID":"9,1","tourneyState":255})"));
  EXPECT_EQ(pn.lastTourneyState, 255);
  EXPECT_EQ(sent.size(), 1u);
  // The next tournament opens without the last one's participants; later phases keep them.
  Value last = Value::MakeMap();
  last.AsMap().Set(int64_t{5}, Value(core::MakeRef<net::DynNetObject>(Json(R"({"participantId":5})"))));
  pn.SetOwnObject(game::protocol::tourney::participants, last);
  Send(Object("Global", 2, R"({"RPCNetID":"9,1","tourneyState":1})"));
  Value opened = pn.GetOwnObject(game::protocol::tourney::participants);
  EXPECT_TRUE(opened.IsMap() && opened.AsMap().size() == 0);
  // State 1 has emptied the participants, so they are stored again to show that state 2 keeps the
  // one entry.
  pn.SetOwnObject(game::protocol::tourney::participants, last);
  Send(Object("Global", 2, R"({"RPCNetID":"9,1","tourneyState":2})"));
  EXPECT_EQ(pn.GetOwnObject(game::protocol::tourney::participants).AsMap().size(), 1u);
}

}  // namespace

// The activity pages' rows headless on their own templates: the daily recharge day row's marks, a VIP weekly pack's
// digits, layout and tips, the discount pack's stock index and bits, the voting panel's pack row, the stage-clear
// pop-up's bar, the VIP pack page's rows made once per unlocked pack and where an event view's go leads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Global.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"

namespace game::activities {
namespace {

using core::Value;

Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

// The purchase confirmation's stand-in: what it is asked to show.
struct PurchaseRecorder : ui::PanelBase {
  static std::vector<std::vector<Value>>& Shown() {
    static std::vector<std::vector<Value>> shown;
    return shown;
  }
};

struct ActivityPageRowsTest : ui::test::UiFixture {
  ActivityPageRowsTest() {
    items::RegisterItemPanels();
    RegisterActivityPanels();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("PanelItemShow", testfiles::InterfaceTemplate("items", "PanelItemShow"));
    for (const char* name : {"OneHuoDongRewardRow", "PanelHuoDongWeekGift", "OneEventDiscountRow",
                             "OneStageClearReward", "OneDailyDiscountDay", "OneWeekFuLiDay", "PanelInvestPlan"})
      AddTemplate(name, testfiles::InterfaceTemplate("activities", name));
    ui::RegisterNativePanel<PurchaseRecorder>("PanelBuyConfirmRec")
        .AddMember<PurchaseRecorder>("ShowPurchase", [](PurchaseRecorder&, std::span<const Value> args) {
          PurchaseRecorder::Shown().emplace_back(args.begin(), args.end());
          return Value();
        });
    PurchaseRecorder::Shown().clear();
    AddTemplate("PanelBuyConfirm", PanelJson("PanelBuyConfirm", "PanelBuyConfirmRec"));
    tables.files["ST_HuoDongSystemReward"] =
        "id,Type,rank,name,icon,desc,bg_icon,finishValue,maskFlag,discounts,oldPrices,rewardItemIds,rewardItemNums\n"
        "1,0,0,,,,,10015,0,,,1|2201,500|5\n"
        "403,4,4,,,,,1,3,,,1|2201,300|3\n"
        "406,4,4,,,,,0,6,,,2301,1\n"
        "501,5,5,,,,,20,1,,60,3801|2201,5|2\n"
        "502,5,5,,,,,40,2,,120,3801|2201|2301,5|2|1\n"
        "513,5,5,,,,,500,13,,900,3801,5\n"
        "603,6,6,,,,,20|60,3,,50|150,2201|3802,1|1\n"
        "2701,27,13,,,,,500,0,,800,2201,3\n"
        "4201,42,1,,,,,300,1,,600,2201,2\n"
        "101,1,2,Total,leiji.png,,,100,1,,,1,100\n"
        "102,1,2,Total,leiji.png,,,200,2,,,1,200\n"
        "103,1,2,Total,leiji.png,,,300,3,,,1,300\n"
        "3501,35,3,Today,jinri.png,,jinri_bg.png,60,1,,,1,500\n";
    tables.files["ST_Item"] = "id,name,Type,icon\n2201,Pill,1,item2201.png\n3801,Ore,1,item3801.png\n";
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT\nMSG_HUODONG_PACK_PRICE,now \nMSG_HUODONG_PACK_OLD_PRICE,was \n";
    tables.files["ST_WeekFuLiReward"] = "id,openWeekDay,rewardItemIds1,rewardItemNums1\n1,1,1|2201|3801,6000|1|2\n";
    ui::GlobalStore().loadCsv("ST_HuoDongSystemReward", "id");
    ui::GlobalStore().loadCsv("ST_WeekFuLiReward", "id");
    ui::GlobalStore().loadCsv("ST_Item", "id");
    ui::GlobalStore().LoadLocalization("ST_Localization");
    root = engine::GameObject::Create("MainMenuRoot");
    auto& services = items::ItemServices::Instance();
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      if (op != "GetBool") {
        std::string call(op);
        for (const Value& a : args) call += " " + std::to_string(net::DynNetObject::ToInt(a).value_or(-1));
        calls.push_back(call);
      }
      return Value();
    };
  }
  ~ActivityPageRowsTest() override {
    items::ItemServices::Instance() = saved;
    for (auto key : {protocol::store::AccountRecord, protocol::store::HuoDongRecord})
      ui::GlobalStore().SetObject(key, Value());
  }
  void Records(std::string_view account, std::string_view activity) {
    ui::GlobalStore().SetObject(protocol::store::AccountRecord, Record(account));
    ui::GlobalStore().SetObject(protocol::store::HuoDongRecord, Record(activity));
  }
  ui::QoScirptBehaviour* Make(std::string_view name) {
    auto* made = ui::QoScirptBehaviour::NewInstance(name, root);
    Frame();
    return made;
  }
  static bool Active(ui::QoScirptBehaviour* b, std::string_view path) {
    auto* o = b->gameObject()->FindChild(path);
    return o && o->activeSelf();
  }
  static std::string Text(ui::QoScirptBehaviour* b, std::string_view path) {
    auto* o = b->gameObject()->FindChild(path);
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "?";
  }

  items::ItemServices saved = items::ItemServices::Instance();
  engine::GameObject* root = nullptr;
  std::vector<std::string> tips, calls;
};

TEST_F(ActivityPageRowsTest, DailyRechargeDayRowMarks) {
  struct Case {
    const char* what;
    int id, days, claimed, threshold;
    bool claim, claimedMark, next;
  } cases[] = {
      {"reached, clear", 403, 3, 0, 5, true, false, false},
      {"reached, claimed", 403, 4, 1 << 3, 5, false, true, false},
      {"not reached, before the threshold", 403, 2, 0, 4, false, false, true},
      {"not reached, at the threshold", 403, 1, 0, 3, false, false, false},
      {"the bonus on day five", 406, 5, 0, 7, true, false, false},
      {"the bonus claimed", 406, 5, 1 << 6, 7, false, true, false},
  };
  for (const Case& c : cases) {
    Records("{}",
            R"({"activityProgress4":{"1":)" + std::to_string(c.days) + R"(,"2":)" + std::to_string(c.claimed) + "}}");
    auto* row = Make("OneHuoDongRewardRow");
    ASSERT_TRUE(row);
    row->MemberCall("SetData", std::vector<Value>{Value(c.id), Value(c.threshold)});
    EXPECT_EQ(Active(row, "Claim"), c.claim) << c.what;
    EXPECT_EQ(Active(row, "Claimed"), c.claimedMark) << c.what;
    EXPECT_EQ(Active(row, "NextMark"), c.next) << c.what;
  }
  // Away from day five the bonus keeps what it showed.
  Records("{}", R"({"activityProgress4":{"1":5,"2":64}})");
  auto* bonus = Make("OneHuoDongRewardRow");
  bonus->MemberCall("SetData", std::vector<Value>{Value(406), Value(7)});
  ASSERT_TRUE(Active(bonus, "Claimed"));
  Records("{}", R"({"activityProgress4":{"1":6,"2":0}})");
  bonus->MemberCall("Refresh");
  EXPECT_TRUE(Active(bonus, "Claimed"));
}

// The activities panel's template under a stand-in script that only keeps the 3405 counts for its discount view.
struct CountsHolder : ui::PanelBase {};
std::string PanelWithCountsHolder() {
  std::string page = testfiles::InterfaceTemplate("activities", "PanelHuoDongSystem");
  const std::string script = R"("scriptFileName": "PanelHuoDongSystem")";
  if (auto at = page.find(script); at != std::string::npos)
    page.replace(at, script.size(), R"("scriptFileName": "CountsHolder")");
  return page;
}

TEST_F(ActivityPageRowsTest, DiscountPackShowsBuyBoughtOrSoldOut) {
  ui::RegisterNativePanel<CountsHolder>("CountsHolder");
  AddTemplate("PanelHuoDongSystem", PanelWithCountsHolder());
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelHuoDongSystem", root);
  Frame();
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelHuoDongSystem");
  ASSERT_TRUE(panel);
  if (auto* view = panel->gameObject()->FindChild("DiscountView")) view->SetActive(true);
  Frame();
  auto* first = panel->gameObject()->FindChild("DiscountView/First");
  auto* item = first ? first->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  ASSERT_TRUE(item);
  // Day 3's first pack is stock entry 4 and bought bit 5.
  struct Case {
    const char* what;
    int left, bought;
    bool buy, mark;
    const char* sprite;
  } cases[] = {
      {"on sale", 7, 0, true, false, nullptr},
      {"bought", 7, 1 << 5, false, true, "wasGet"},
      {"bought, none left", 0, 1 << 5, false, true, "wasGet"},
      {"none left", 0, 0, false, true, "sold_out"},
      {"the other pack bought, none left", 0, 1 << 6, false, true, "sold_out"},
  };
  for (const Case& c : cases) {
    Records(R"({"vip":5})", R"({"activityProgress6":{"1":)" + std::to_string(c.bought) + "}}");
    Value counts = Value::MakeList();
    for (int v : {9, 9, 9, 9, c.left, 9}) counts.AsList().push_back(Value(v));
    panel->SetObject("discountCounts", counts);
    item->MemberCall("ShowItem", std::vector<Value>{Value(true), Value(603), Value(3)});
    EXPECT_EQ(Active(item, "Buy"), c.buy) << c.what;
    EXPECT_EQ(Active(item, "Bought"), c.mark) << c.what;
    if (c.sprite) {
      auto* mark = first->FindChild("Bought")->GetComponent<engine::ui::UISprite>();
      ASSERT_TRUE(mark) << c.what;
      EXPECT_EQ(mark->spriteName(), c.sprite) << c.what;
    }
    // Nothing is asked of the stack for a pack none are left of.
    calls.clear();
    item->MemberCall("OnBuyClick");
    if (!c.bought) {
      EXPECT_EQ(calls.size(), c.left > 0 ? 1u : 0u) << c.what;
    }
  }
}

TEST_F(ActivityPageRowsTest, WeeklyVipPackDigitsLayoutAndTips) {
  Records(R"({"vip":12,"gmoney":30,"gmoneyFree":10})", R"({"activityProgress5":{"1":0}})");
  auto* pack = Make("PanelHuoDongWeekGift");
  pack->MemberCall("SetData", std::vector<Value>{Value(501), Value(12), Value(0)});
  auto sprite = [&](std::string_view path) {
    auto* o = pack->gameObject()->FindChild(path);
    return o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
  };
  ASSERT_TRUE(sprite("Digits/D0") && sprite("Digits/D1") && sprite("Digits/D2"));
  EXPECT_EQ(sprite("Digits/D0")->spriteName(), "1_small");
  EXPECT_EQ(sprite("Digits/D1")->spriteName(), "2_small");
  EXPECT_FALSE(Active(pack, "Digits/D2"));
  auto* cells = pack->gameObject()->FindChild("Cells");
  EXPECT_FLOAT_EQ(cells->localPosition().x, -35) << "two items";
  ASSERT_EQ(cells->childCount(), 2u);
  EXPECT_FLOAT_EQ(cells->children().front()->localScale().x, 0.7f);
  // A balance equal to the price is enough: 40 held for the 40 of pack 502; three items sit at 0.9 and x 0.
  pack->MemberCall("SetData", std::vector<Value>{Value(502), Value(1), Value(0)});
  EXPECT_FLOAT_EQ(cells->localPosition().x, 0);
  EXPECT_FLOAT_EQ(cells->children().front()->localScale().x, 0.9f);
  pack->MemberCall("OnBuyClick");
  EXPECT_EQ(calls, (std::vector<std::string>{"SendActivityRewardClaim 502 0"}));
  // A level above the player's: greyed, its button still answers with the tip.
  calls.clear();
  pack->MemberCall("SetData", std::vector<Value>{Value(513), Value(13), Value(0)});
  pack->MemberCall("OnBuyClick");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tips.size(), 1u);
}

TEST_F(ActivityPageRowsTest, VotingPackRowPassesItsPurchase) {
  Records(R"({"gmoney":500,"gmoneyFree":0})", "{}");
  auto* row = Make("OneEventDiscountRow");
  row->MemberCall("SetActivityReward", std::vector<Value>{Value(0), Value(2701)});
  EXPECT_EQ(Text(row, "Price"), "now 500");
  EXPECT_EQ(Text(row, "OldPrice"), "was 800");
  row->MemberCall("OnBuyClick");
  ASSERT_EQ(PurchaseRecorder::Shown().size(), 1u);
  const std::vector<Value>& args = PurchaseRecorder::Shown().front();
  ASSERT_EQ(args.size(), 9u);
  EXPECT_EQ(net::DynNetObject::ToInt(args[0]).value_or(0), 90);
  EXPECT_EQ(net::DynNetObject::ToInt(args[1]).value_or(0), 2201);
  EXPECT_EQ(net::DynNetObject::ToInt(args[4]).value_or(0), 500);
  EXPECT_EQ(net::DynNetObject::ToInt(args[5]).value_or(0), 2701);
  EXPECT_EQ(net::DynNetObject::ToInt(args[6]).value_or(0), 1) << "500 held for 500 is affordable";
  // A vote pack sells until the vote's gift phase ends, whatever its own kind's period says.
  net::DynNetObject::SetNowProvider([] { return int64_t{1'800'000'000}; });
  Records(R"({"gmoney":500})", R"({"voteGiftEnd":{"1":1800003725},"activityPeriod42":{"1":1800000100}})");
  auto* vote = Make("OneEventDiscountRow");
  vote->MemberCall("SetActivityReward", std::vector<Value>{Value(0), Value(4201)});
  EXPECT_EQ(Text(vote, "TimeLeft"), "01:02:05");
  net::DynNetObject::SetNowProvider(nullptr);
  // Marked twice the same, the row is tinted once.
  row->MemberCall("SetEnabled", std::vector<Value>{Value(false)});
  EXPECT_TRUE(Active(row, "Sprite_mask"));
  auto* plate = row->gameObject()->FindChild("Plate")->GetComponent<engine::ui::UISprite>();
  plate->SetColor(engine::ui::Color::White());
  row->MemberCall("SetEnabled", std::vector<Value>{Value(false)});
  EXPECT_EQ(plate->color().r, 1.0f);
}

// The activities panel's views by the selected kind: a rows kind keeps only its rows (its refresh hides the other
// pages again), today's recharge shows its page only while its reward is set, the gift packs have their page.
struct CardBlock : ui::PanelBase {};
TEST_F(ActivityPageRowsTest, PanelViewsFollowTheSelectedKind) {
  ui::RegisterNativePanel<CardBlock>("CardBlock");
  AddTemplate("PanelWelfareCard", PanelJson("PanelWelfareCard", "CardBlock"));
  for (const char* name : {"PanelHuoDongSystem", "OneHuoDongTab", "OneHuoDongSystemInfo"})
    AddTemplate(name, testfiles::InterfaceTemplate("activities", name));
  net::DynNetObject::SetNowProvider([] { return int64_t{1'800'000'000}; });
  const std::string period = R"({"0":1799999000,"1":1800090000})";
  Records(R"({"vip":0})", R"({"activityRewards1":[101,102,103],"activityPeriod1":)" + period +
                              R"(,"activity35":3501,"activityPeriod35":)" + period + "}");
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelHuoDongSystem", root);
  for (int i = 0; i < 5; ++i) Frame();
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelHuoDongSystem");
  ASSERT_TRUE(panel);
  auto select = [&](int key) { panel->MemberCall("SelectActivity", std::vector<Value>{Value(key), Value(false)}); };
  auto shown = [&](const char* path) {
    auto* object = panel->gameObject()->FindChild(path);
    return object && object->activeSelf();
  };
  select(20001);
  EXPECT_TRUE(shown("RowsView"));
  for (const char* page : {"DailyChargeView", "FundOfferView"}) panel->gameObject()->FindChild(page)->SetActive(true);
  panel->MemberCall("Refresh");
  EXPECT_TRUE(shown("RowsView"));
  EXPECT_FALSE(shown("DailyChargeView"));
  EXPECT_FALSE(shown("FundOfferView"));
  select(30035);
  EXPECT_TRUE(shown("TodayChargeView"));
  Records(R"({"vip":0})", R"({"activity35":0})");
  select(30035);
  EXPECT_FALSE(shown("TodayChargeView")) << "its reward is no longer set";
  panel->MemberCall("ShowFixedActivity", std::vector<Value>{Value(100)});
  select(1000100);
  EXPECT_TRUE(shown("GiftPackView"));
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelWelfareCard"));
  net::DynNetObject::SetNowProvider(nullptr);
}

// Where an event view's go leads: the stand-in of each panel it may open records what it is given.
struct GoTarget : ui::PanelBase {
  static std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
  }
  static std::string& Told() {
    static std::string told;
    return told;
  }
};
// The panels a go may open, the recruit hall by its own template name.
constexpr const char* kGoTargets[] = {"PanelCampaignChapters", "PanelArena", "PanelHeroShowcase"};

// The event view's go by the activity's kind: the normal and elite chapter menus on their open chapter, the arena
// from level 15, the elite menu once stage 10013 is cleared, the recruit hall, each told to the city by the name it
// closes with; a check that fails leaves a tip and the activities panel open; display-only kinds have no go and their
// text sits higher.
TEST_F(ActivityPageRowsTest, EventRowGoesWhereItsKindHappens) {
  ui::RegisterNativePanel<GoTarget>("GoTargetRec")
      .AddMember<GoTarget>("SetData", [](GoTarget& target, std::span<const Value> args) {
        std::string seen(target.gameObject()->name());
        for (const Value& a : args) seen += " " + std::to_string(net::DynNetObject::ToInt(a).value_or(-1));
        GoTarget::Opened().push_back(seen);
        return Value();
      });
  // The city stand-in records the panel it is told is over it.
  ui::RegisterNativePanel<GoTarget>("CityRec").AddMember<GoTarget>(
      "SetData", [](GoTarget&, std::span<const Value> args) {
        GoTarget::Told() = !args.empty() && args[0].IsString() ? args[0].AsString() : std::string();
        return Value();
      });
  AddTemplate("MainCityPanel", PanelJson("MainCityPanel", "CityRec"));
  ASSERT_TRUE(ui::QoScirptBehaviour::ShowHotUpdatePanel("MainCityPanel", root));
  for (const char* name : kGoTargets) AddTemplate(name, PanelJson(name, "GoTargetRec"));
  for (const char* name : {"PanelHuoDongSystem", "OneHuoDongTab", "OneHuoDongSystemInfo"})
    AddTemplate(name, testfiles::InterfaceTemplate("activities", name));
  tables.files["ST_Chapter"] = "Chapter_ID,Chapter_Lv\n1000,1\n1003,28\n1004,31\n1005,32\n1006,40\n";
  ui::GlobalStore().loadCsv("ST_Chapter", "Chapter_ID");
  tables.files["ST_Localization"] =
      "MSG_KEY,MSG_CONTENT\nMSG_HUODONG_ARENA_LEVEL,arena from 15\nMSG_HUODONG_ELITE_LOCKED,chapter {0} first\n";
  ui::GlobalStore().LoadLocalization("ST_Localization");
  struct Case {
    const char* what;
    int kind, level, highest;
    std::string opened;  // the panel opened with its data; empty: none
    std::string tip;     // the tip shown; empty: none
    int mode;            // the chapter menu's mode left in the global store (0: untouched)
    std::string told;    // the panel the city is told is over it; empty: none
  } cases[] = {
      {"a normal dungeon event", 13, 30, 0, "PanelCampaignChapters 1003", "", 1, "PanelPTFuBenMenu"},
      {"a normal double reward at a low level", 18, 1, 0, "PanelCampaignChapters 1000", "", 1, "PanelPTFuBenMenu"},
      {"an arena event below level 15", 15, 14, 0, "", "arena from 15", 0, ""},
      {"an arena event at level 15", 14, 15, 0, "PanelArena", "", 0, "PanelArena"},
      {"an elite event before stage 10013", 20, 30, 10012, "", "chapter 3 first", 0, ""},
      {"an elite event after it", 29, 31, 10013, "PanelCampaignChapters 1004", "", 2, "PanelJYFuBenMenu"},
      {"a draw event", 40, 1, 0, "PanelHeroShowcase", "", 0, "PanelHeroShowcase"},
      {"a third-tier event", 31, 1, 0, "PanelCampaignChapters", "", 3, "PanelDYFuBenMenu"},
      {"a kind with nowhere to go", 26, 1, 0, "", "", 0, ""},
  };
  for (const Case& c : cases) {
    Records(R"({"LV":)" + std::to_string(c.level) + "}", "{}");
    ui::GlobalStore().SetInt("highestNormalChapter", 1005);
    ui::GlobalStore().SetInt("highestEliteChapter", 1004);
    ui::GlobalStore().SetInt("highestNormalStage", c.highest);
    ui::GlobalStore().SetInt("CampaignMode", 0);
    for (const char* name : kGoTargets) ui::QoScirptBehaviour::CloseHotUpdatePanel(name, false);
    GoTarget::Opened().clear();
    GoTarget::Told().clear();
    tips.clear();
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelHuoDongSystem", root);
    Frame();
    auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelHuoDongSystem");
    ASSERT_TRUE(panel);
    // The view as the panel shows it for an event kind.
    auto* view = panel->gameObject()->FindChild("EventView")->GetComponent<ui::QoScirptBehaviour>();
    ASSERT_TRUE(view);
    view->gameObject()->SetActive(true);
    Frame();
    view->MemberCall("SetData", std::vector<Value>{Value(std::string("event.png")), Value(c.kind), Value(1'800'000'000),
                                                   Value(std::string("title")), Value(std::string("text"))});
    // A display-only kind hides its go and lifts its text; the row is left alone from its go on (a closed panel
    // may be gone).
    const bool displayOnly = c.kind == 26;
    EXPECT_EQ(Active(view, "Go"), !displayOnly) << c.what;
    EXPECT_FLOAT_EQ(view->gameObject()->FindChild("TextHolder/Text")->localPosition().y, displayOnly ? 100 : 80)
        << c.what;
    view->MemberCall("Go");
    Frame();
    std::string opened;
    for (const char* name : kGoTargets)
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(name)) opened = name;
    for (const std::string& seen : GoTarget::Opened()) opened = seen;
    EXPECT_EQ(opened, c.opened) << c.what;
    EXPECT_EQ(tips.empty() ? std::string() : tips.back(), c.tip) << c.what;
    EXPECT_EQ(ui::GlobalStore().GetInt("CampaignMode", -1), c.mode) << c.what;
    EXPECT_EQ(GoTarget::Told(), c.told) << c.what;
    // A failed check keeps the activities panel; every other go closes it.
    EXPECT_EQ(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelHuoDongSystem"), !c.tip.empty()) << c.what;
  }
}

TEST_F(ActivityPageRowsTest, StageClearBarAndClaim) {
  struct Case {
    int reward, highest;
    const char* text;
    bool claim;
  } cases[] = {{1, 10040, "16/16", true}, {1, 10007, "7/16", false}, {0, 10040, "0/0", false}};
  for (const Case& c : cases) {
    Records("{}", R"({"stageClearReward":)" + std::to_string(c.reward) + "}");
    ui::GlobalStore().SetInt("highestNormalStage", c.highest);
    auto* popup = Make("OneStageClearReward");
    popup->MemberCall("RefreshProgressBar", std::vector<Value>{Value(false)});
    EXPECT_EQ(Text(popup, "Progress"), c.text);
    EXPECT_EQ(Active(popup, "Claim"), c.claim) << c.text;
    EXPECT_EQ(Active(popup, "BarFrame"), !c.claim) << c.text;
  }
}

// Each row's item cells, quality frame included, stay inside the row's height and do not cover each other.
TEST_F(ActivityPageRowsTest, ItemCellFramesStayInsideTheirRow) {
  Records(R"({"weekWelfare":{"1":1}})", R"({"activityProgress4":{"1":5,"2":0}})");
  struct Case {
    const char* row;
    std::vector<Value> args;
    size_t cells;
  } cases[] = {
      {"OneHuoDongRewardRow", {Value(502), Value(7)}, 3},
      {"OneHuoDongRewardRow", {Value(406), Value(7)}, 1},
      {"OneWeekFuLiDay", {Value(1), Value(1)}, 3},
      {"PanelInvestPlan", {Value(502)}, 3},
  };
  constexpr float kSlack = 1.0f;
  for (const Case& c : cases) {
    auto* row = Make(c.row);
    ASSERT_TRUE(row) << c.row;
    row->MemberCall("SetData", c.args);
    Frame();
    auto* plate = row->gameObject()->FindChild("Plate");
    ASSERT_TRUE(plate) << c.row;
    const auto rowRect = ui::test::WorldRect(*plate->GetComponent<engine::ui::Widget>());
    std::vector<engine::ui::LocalRect> frames;
    for (auto* cell : row->gameObject()->GetComponentsInChildren<ui::QoScirptBehaviour>(false))
      if (cell != row)
        if (auto* frame = cell->gameObject()->FindChild("Frame"))
          frames.push_back(ui::test::WorldRect(*frame->GetComponent<engine::ui::Widget>()));
    ASSERT_EQ(frames.size(), c.cells) << c.row;
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_GE(frames[i].bottom, rowRect.bottom - kSlack) << c.row << " cell " << i;
      EXPECT_LE(frames[i].top, rowRect.top + kSlack) << c.row << " cell " << i;
      for (size_t j = i + 1; j < frames.size(); ++j)
        EXPECT_LE(std::min(frames[i].right, frames[j].right) - std::max(frames[i].left, frames[j].left), kSlack)
            << c.row << " cells " << i << " and " << j << " overlap";
    }
  }
}

}  // namespace
}  // namespace game::activities

// The main screen's panels headless: their templates instantiated, labels read from the account, buttons wired
// to their members, refusals and requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "boot/QoResourceManager.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/home/HomeRules.h"
#include "game/home/MusicControl.h"
#include "game/home/ShowTips.h"
#include "game/protocol/DisplayMembers.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/PartnerDisplay.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/pvp/PvpPanels.h"
#include "game/social/SocialPanels.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/protocol/ProtocolTestHost.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/RealTimeAnimation.h"
// The panel framework's fixture is compiled into this program too.
#include "tests/engine/ui/UiFixture.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using core::Value;

using testfiles::ReadFile;

// The home screen's templates, each a panel or row of its own.
constexpr const char* kHomeTemplates[] = {"PopupBuyCoins",       "OneBuyCoinsResultRow", "PopupBuyStamina",
                                          "PopupGiftCode",       "PopupLevelUp",         "PanelTypedConfirm",
                                          "PanelRename",         "PanelSettings",        "PanelMyPlayerInfo",
                                          "PanelChangeHeadIcon", "PanelStaticPopup1",    "PanelStaticPopup2",
                                          "PanelStaticPopup5",   "PanelStaticTextB",     "PanelTwoModeNotice",
                                          "PanelMainLeft",       "MainCityPanel",        "BottomMenuPanel",
                                          "RoleCreationPanel",   "PanelGameSettings",    "PopupShopRefreshConfirm",
                                          "PopupBidConfirm",     "PopupPowerChange",     "PanelSimpleList",
                                          "PanelLogList",        "OneSimpleListRow",     "PanelMainBuffs",
                                          "OneMainShowPartner",  "OneBadgeGroup",        "MainShortcutButton",
                                          "OneStateMarker",      "OneListForwarder",     "OneListForwarderRow",
                                          "OneConditionRow",     "OneRankTextRow",       "OneAnimationPlayer",
                                          "PanelMainChatBar"};

// Drives the home screen's panels without a window: a test stores an account record, opens a panel
// from its shipped template, presses its buttons or calls its members by name, and reads back
// labels, sprites and the two recorded lists. SetUp swaps the network and tip callbacks of the
// HomeServices singleton for recorders, so a press ends as a string in requests or tips instead of
// leaving the program. Panels read their data from the process-wide global object, so a test sets
// the account, tables and flags it relies on before opening. TearDown puts the callbacks back and
// drops the text table.
class HomePanelsTest : public ui::test::UiFixture {
 protected:
  // Registration of the panel classes comes first, then the templates under the bare names that
  // Open later passes. A panel added to the home folder needs its name in kHomeTemplates, or these
  // tests have no template to open it from.
  void SetUp() override {
    game::home::RegisterHomePanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/home/";
    for (const char* name : kHomeTemplates) {
      // The key is the name without its suffix, so "PanelRename" is read from
      // "PanelRename.prefab.json" in the home folder.
      AddTemplate(name, ReadFile(folder + name + ".prefab.json"));
    }
    // The rows these panels make from other screens: the head chooser's cell and the robbery log's row.
    game::social::RegisterSocialPanels();
    // The folder string ends in "home/", so the social and pvp rows are reached by stepping up one
    // level from it.
    AddTemplate("OneHeadChoiceCell", ReadFile(folder + "../social/OneHeadChoiceCell.prefab.json"));
    game::pvp::RegisterRobberyPanels();
    AddTemplate("OneRobbedRecord", ReadFile(folder + "../pvp/OneRobbedRecord.prefab.json"));
    // The expected Chinese texts in these tests come out of the content's own localisation table,
    // looked up by MSG_KEY. Changing a wording there changes what the label expectations must say.
    app::QoMain::gGlobal().gLocalization =
        std::make_shared<net::CsvTable>(testfiles::ContentTable("ST_Localization", "MSG_KEY"));
    auto& services = game::home::HomeServices::Instance();
    // Both callbacks are saved before they are replaced, because the services object is a
    // singleton shared with the other tests of the program.
    savedNetwork = services.callNetwork;
    savedTips = services.tips;
    // A request is recorded as the operation name followed by a space and the debug form of each
    // argument, so buying ten of currency 2 reads "RequestBuyCurrency 2 10". Component arguments
    // show as their type, such as "<UITexture>". Tests that pass typed text compare only the start
    // of the string, which keeps them independent of how a string argument is printed.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + a.DebugString();
      requests.push_back(text);
    };
    // The view is copied into a string because the recorded tip is read long after the call that
    // passed it has returned.
    services.tips = [this](std::string_view text) { tips.push_back(std::string(text)); };
    root = engine::GameObject::Create("PopRoot");
  }
  // The recorders capture this fixture by pointer, so they have to be taken out of the singleton
  // before the fixture goes away.
  void TearDown() override {
    app::QoMain::gGlobal().gLocalization.reset();  // later tests of the program read their own texts
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
    game::home::HomeServices::Instance().tips = savedTips;
  }
  // Replaces the whole account record with the decoded JSON: a field left out of the text is
  // absent afterwards, not carried over from the previous call. Nothing is redrawn here, so a test
  // with a panel already open calls its Refresh or a similar member when it wants the labels to
  // follow.
  void Account(std::string_view json) {
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord,
                                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json))));
  }
  // Shows the panel under root and runs two frames, so the panel's first updates have passed
  // before a test reads it. The result is passed on as it came, which is why callers check it
  // against null before using it.
  ui::QoScirptBehaviour* Open(const char* name) {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(name, root);
    Frame();
    Frame();
    return panel;
  }
  std::string Text(ui::QoScirptBehaviour* panel, const char* child) {
    // This local hides the fixture's member of the same name: here root is the panel's own object,
    // not the parent the panels open under.
    auto* root = panel ? panel->gameObject() : nullptr;
    auto* object = root ? root->FindChild(child) : nullptr;
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  // Presses a button by calling its message component directly, so layout, overlap and pointer
  // position play no part. One frame follows for whatever the press started. The ASSERT macros
  // return from this helper only: after a missing button the calling test carries on with the
  // failure recorded.
  void Click(ui::QoScirptBehaviour* panel, const char* button) {
    auto* object = panel->gameObject()->FindChild(button);
    ASSERT_NE(object, nullptr) << button;
    auto* message = object->GetComponent<engine::ui::UIButtonMessage>();
    ASSERT_NE(message, nullptr) << button;
    message->OnClick();
    Frame();
  }

  // Parent for the panels that Open shows. SetUp creates it, and the screenshot fixture points it
  // at the login UI root instead.
  engine::GameObject* root = nullptr;
  // Grows over the whole test in call order. A test that wants to see only what one press sent
  // clears it first, since opening some panels already sends image requests.
  std::vector<std::string> requests;
  // Compared as a whole vector in several tests, which also proves that no other tip came up
  // earlier in the same test.
  std::vector<std::string> tips;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
  std::function<void(std::string_view)> savedTips;
};

// Covers the coin pop-up from its labels through both buy buttons to the result rows. With 12
// bought today out of 30, the label has 30 - 12 = 18 left. The key "2" under buyToday is the same
// currency number that the requests carry as their first argument.
TEST_F(HomePanelsTest, BuyCoinsShowsTheAccountAndSendsThroughItsButtons) {
  Account(R"({"LV":20,"vip":2,"gmoney":100,"gmoneyFree":0,"buyToday":{"2":12}})");
  auto* panel = Open("PopupBuyCoins");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel, "Title"), "购买铜钱");
  EXPECT_EQ(Text(panel, "Price"), "20");
  EXPECT_EQ(Text(panel, "CoinsPerBuy"), "30800");
  EXPECT_EQ(Text(panel, "Times"), "今日可购买18/30次（VIP2）");
  EXPECT_EQ(Text(panel, "VipValue"), "每日次数+14");

  Click(panel, "BuyOnceButton");
  Click(panel, "BuyTenButton");
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestBuyCurrency 2 1", "RequestBuyCurrency 2 10"}));

  // Level 9: only the level tip.
  Account(R"({"LV":9,"vip":2,"gmoney":100})");
  // Cleared so that the emptiness below speaks of the next press alone. The account dropped to
  // level 9 with no Refresh in between, so the refusal depends on the level at the moment of the
  // press and not on the one the panel was opened with.
  requests.clear();
  Click(panel, "BuyOnceButton");
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(tips, (std::vector<std::string>{"10级开放购买铜钱"}));

  // Results: two rows, the second a crit of 2.
  Account(R"({"LV":20,"vip":2,"gmoney":100})");
  // The account is back at level 20, so the panel is refreshed before it is handed results that
  // belong to that level.
  panel->MemberCall("Refresh");
  // Three parallel lists, one entry per purchase: its number, its cost and its gain. The numbers
  // count from zero, so 3 is shown as the fourth purchase. The gain of 61600 is twice 30800 and
  // shows a crit of 2, while a gain of exactly 30800 keeps the Crit label hidden.
  Value ns = Value::MakeList(), costs = Value::MakeList(), gains = Value::MakeList();
  for (int i : {3, 4}) ns.AsList().push_back(Value(i));
  for (int c : {10, 10}) costs.AsList().push_back(Value(c));
  for (int g : {30800, 61600}) gains.AsList().push_back(Value(g));
  Value args[] = {ns, costs, gains};
  panel->MemberCall("ShowPurchaseResults", args);
  Frame();
  auto* grid = panel->gameObject()->FindChild("ResultList/Results");
  ASSERT_NE(grid, nullptr);
  // A snapshot of the children, so the two rows can be indexed without depending on the live list.
  auto rows = grid->children().Copy();
  ASSERT_EQ(rows.size(), 2u);
  auto rowText = [](engine::GameObject* row, const char* child) {
    auto* object = row->FindChild(child);
    return object ? object->GetComponent<engine::ui::UILabel>()->text() : std::string("<none>");
  };
  EXPECT_EQ(rowText(rows[0], "Nth"), "第4次");
  EXPECT_FALSE(rows[0]->FindChild("Crit")->activeSelf());
  EXPECT_EQ(rowText(rows[1], "Crit"), "暴击×2");
  EXPECT_TRUE(rows[1]->FindChild("Crit")->activeSelf());

  // Broken lists: nothing shown, nothing crashes.
  Value broken[] = {ns, Value::MakeList(), gains};
  panel->MemberCall("ShowPurchaseResults", broken);
  Frame();
  EXPECT_EQ(grid->childCount(), 0u);

  Click(panel, "CloseButton");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupBuyCoins"));
}

// Covers the stamina pop-up for a player who has used up the day's purchases and for one whose
// stamina is full. The clock is pinned, because the timer label depends on the current time.
TEST_F(HomePanelsTest, BuyStaminaShowsCapTimerAndRefusesWithoutTimes) {
  // Now is 5000 and the stored time is 8725, which leaves 3725 seconds. That is one hour and 125
  // seconds, and the label shows the rest as 02:05.
  net::DynNetObject::SetNowProvider([] { return int64_t{5000}; });
  Account(R"({"LV":31,"vip":15,"gmoney":1000,"values":{"12":119},"times":{"13":8725},"buyToday":{"1":19}})");
  auto* panel = Open("PopupBuyStamina");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel, "Stamina"), "119/120");
  EXPECT_EQ(Text(panel, "Fixed"), "120");
  EXPECT_EQ(Text(panel, "Price"), "250");
  // The timer label is checked after a direct tick, so the test does not depend on when the frame
  // loop would have sent one.
  panel->MemberCall("OnPanelTick");
  EXPECT_EQ(Text(panel, "Timer"), "下一点体力：02:05");
  Click(panel, "BuyButton");  // VIP 15 with none left: a tip, no request
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(tips, (std::vector<std::string>{"今日购买次数已用完"}));

  // Stamina equals the cap of 120, so the timer gives way to the full text. Buying is still
  // allowed at the cap: the press below sends a request.
  Account(R"({"LV":31,"vip":1,"gmoney":1000,"values":{"12":120}})");
  panel->MemberCall("Refresh");
  panel->MemberCall("OnPanelTick");
  EXPECT_EQ(Text(panel, "Timer"), "体力已满");
  Click(panel, "BuyButton");
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestBuyCurrency 1 1"}));
  // The time provider is static and TearDown does not touch it, so the test takes its fixed clock
  // off itself. Otherwise later tests would go on living at second 5000.
  net::DynNetObject::SetNowProvider(nullptr);
}

// Puts text straight into an input component, with no key events. The child and its input must
// exist, because the chain of calls does not check for null.
void Type(ui::QoScirptBehaviour* panel, const char* input, const std::string& text) {
  panel->gameObject()->FindChild(input)->GetComponent<engine::ui::UIInput>()->SetText(text);
}

// An empty input gives a tip and no request. Two spaces count as a code and are sent, so the panel
// does not trim what was typed; after sending it closes itself.
TEST_F(HomePanelsTest, GiftCodeRefusesOnlyAnEmptyCode) {
  auto* panel = Open("PopupGiftCode");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel, "Title"), "兑换礼包");
  Click(panel, "ConfirmButton");
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(tips, (std::vector<std::string>{"请输入兑换码"}));
  Type(panel, "CodeInput", "  ");
  Click(panel, "ConfirmButton");
  ASSERT_EQ(requests.size(), 1u);
  // rfind with position 0 matches only at the very start, so this checks that the request begins
  // with the operation name.
  EXPECT_EQ(requests[0].rfind("SendGiftCode ", 0), 0u);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupGiftCode"));
}

// The pop-up compares the level last shown, 9, with the account's 11. The caps 76 and 80 are two
// apart per level, which fits the cap of 120 that the stamina test sees at level 31. The old
// stamina is the present 100 less the 24 that the two levels gave, so 76.
TEST_F(HomePanelsTest, LevelUpShowsLevelsCapsAndStamina) {
  app::QoMain::gGlobal().SetInt(game::protocol::store::LastShownLevel, 9);
  Account(R"({"LV":11,"values":{"12":100}})");
  auto* panel = Open("PopupLevelUp");
  ASSERT_NE(panel, nullptr);
  std::vector<std::string> shown;
  for (const char* name : {"OldLevel", "NewLevel", "OldCap", "NewCap", "OldStamina", "NewStamina"}) {
    shown.push_back(Text(panel, name));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"9", "11", "76", "80", "76", "100"}));
  // Opening the pop-up also writes the new level back as the last one shown. That is why the
  // second half of the test has to set it again, to 1, to get a fresh jump.
  EXPECT_EQ(app::QoMain::gGlobal().GetInt(game::protocol::store::LastShownLevel, 0), 11);
  EXPECT_EQ(Text(panel, "Title"), "等级提升");
  panel->MemberCall("OnPanelClick");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupLevelUp"));

  // A record with less stamina than the levels gave shows none before, not a negative amount.
  app::QoMain::gGlobal().SetInt(game::protocol::store::LastShownLevel, 1);
  Account(R"({"LV":10,"values":{"12":30}})");
  panel = Open("PopupLevelUp");
  EXPECT_EQ(Text(panel, "OldStamina"), "0");
  EXPECT_EQ(Text(panel, "NewStamina"), "30");
}

// The typed text must equal the nickname character for character, with markup tags taken as plain
// text: one trailing space is enough to be refused with a tip. The panel has two actions, and
// ShowSecondMode decides which one the next accepted press performs.
TEST_F(HomePanelsTest, TypedConfirmNeedsTheExactNickname) {
  Account(R"({"nickName":"[b]Cao[/b]"})");
  auto* panel = Open("PanelTypedConfirm");
  ASSERT_NE(panel, nullptr);
  Type(panel, "TypedInput", "[b]Cao[/b] ");
  Click(panel, "ConfirmButton");
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(tips.size(), 1u);
  // Puts the panel into its second mode, in which an accepted press sends RequestLeaveAlly and
  // leaves the panel open.
  panel->MemberCall("ShowSecondMode");
  Type(panel, "TypedInput", "[b]Cao[/b]");
  Click(panel, "ConfirmButton");
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestLeaveAlly"}));
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelTypedConfirm"));  // the reply closes it
  // The same text is confirmed again without another ShowSecondMode. The second mode lasted for
  // one accepted press, so this one sends RequestChangeArea and closes the panel.
  Click(panel, "ConfirmButton");
  EXPECT_EQ(requests.back(), "RequestChangeArea");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelTypedConfirm"));
}

// Covers the random name and the price of a rename. The diamonds count as the sum of gmoney and
// gmoneyFree: 50 + 49 = 99 is refused, and 51 + 49 = 100 is just enough.
TEST_F(HomePanelsTest, RenameDrawsANameAndNeedsAHundredDiamonds) {
  // The rows from 1 to 263 all hold the same first part and those from 5001 to 6443 the same
  // second part. Whichever pair the draw picks, the result is the same name, so the test needs no
  // fixed random seed.
  std::string names = "Key,Word\n";
  for (int k = 1; k < 264; ++k) names += std::to_string(k) + ",张\n";
  for (int k = 5001; k < 6444; ++k) names += std::to_string(k) + ",飞\n";
  tables.files["ST_RandomName"] = names;
  Account(R"({"gmoney":50,"gmoneyFree":49})");
  auto* panel = Open("PanelRename");
  ASSERT_NE(panel, nullptr);
  Click(panel, "RandomButton");
  EXPECT_EQ(panel->gameObject()->FindChild("NameInput")->GetComponent<engine::ui::UIInput>()->text(), "张飞");
  Click(panel, "ConfirmButton");
  EXPECT_TRUE(requests.empty());  // 99 diamonds: the top-up prompt instead
  // Too few diamonds also closes the rename panel, so the second half opens a new one.
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelRename"));

  Account(R"({"gmoney":51,"gmoneyFree":49})");
  panel = Open("PanelRename");
  // A quotation mark inside the name does not stop the request. Only its start is compared,
  // because the printed form of such a string is not the point here.
  Type(panel, "NameInput", "a\"b");
  Click(panel, "ConfirmButton");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("SendRename ", 0), 0u);
}

// Each switch shows the opposite of a stored flag: muted music means a switch that is off. The
// push choice is a bit in Mask1, where 4096 is 1 shifted left by 12, and the set bit means that
// push is off.
TEST_F(HomePanelsTest, SettingsShowTheStateAndSendThePushChoice) {
  app::QoMain::SetMusicMute(true);
  app::QoMain::SetSoundMute(false);
  Account(R"({"Mask1":4096})");
  auto* panel = Open("PanelSettings");
  ASSERT_NE(panel, nullptr);
  Frame();
  auto toggle = [&](const char* name) {
    return panel->gameObject()->FindChild(name)->GetComponent<engine::ui::UIToggle>();
  };
  EXPECT_FALSE(toggle("MusicSwitch")->value());
  EXPECT_TRUE(toggle("SoundSwitch")->value());
  EXPECT_FALSE(toggle("PushSwitch")->value());
  // Putting the switches into their first state must not count as the player's choice. If it did,
  // opening the panel would unmute the music or send a setting change.
  EXPECT_TRUE(app::QoMain::IsMusicMute());  // opening changes nothing
  EXPECT_TRUE(requests.empty());

  toggle("MusicSwitch")->Set(true);
  EXPECT_FALSE(app::QoMain::IsMusicMute());
  toggle("PushSwitch")->Set(true);
  // The request names bit 12 and its new value. Turning push on clears the bit and sends 0, and
  // turning it off sends 1, so the value runs against the switch.
  EXPECT_EQ(requests, (std::vector<std::string>{"SendSettingChange 12 0"}));
  toggle("PushSwitch")->Set(false);
  EXPECT_EQ(requests.back(), "SendSettingChange 12 1");
}

std::string SpriteName(ui::QoScirptBehaviour* panel, const char* child) {
  auto* object = panel->gameObject()->FindChild(child);
  auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : "<none>";
}

// Covers the player panel's labels, digit sprites and experience bar, then the dialogs behind its
// buttons. It needs three sources in place before opening: the experience table, the alliance
// record and the account.
TEST_F(HomePanelsTest, PlayerInfoShowsTheAccountAndOpensItsDialogs) {
  // The row for level 35 is keyed "35_0" and asks for 4800, so 1200 experience fills the bar to
  // 1200 / 4800 = 0.25.
  tables.files["ST_Exp"] = "id,exp\n35_0,4800\n";
  app::QoMain::gGlobal().loadCsv("ST_Exp", "id");
  app::QoMain::gGlobal().SetObject(
      game::protocol::store::AllyRecord,
      Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"Name":"[ff0000]Wei"})"))));
  Account(R"({"nickName":"[b]Cao","LV":35,"exp":1200,"vip":15,"campSide":1,"allyId":3,"playerId":10086})");
  auto* panel = Open("PanelMyPlayerInfo");
  ASSERT_NE(panel, nullptr);
  auto label = [&](const char* child) {
    return panel->gameObject()->FindChild(child)->GetComponent<engine::ui::UILabel>();
  };
  // A player's texts are never read as markup.
  EXPECT_EQ(label("Name")->text(), engine::render::EscapeMarkup("[b]Cao"));
  EXPECT_EQ(label("Ally")->text(), engine::render::EscapeMarkup("[ff0000]Wei"));
  EXPECT_EQ(Text(panel, "PlayerNo"), "10086");
  EXPECT_EQ(Text(panel, "ExpText"), "1200/4800");
  EXPECT_FLOAT_EQ(panel->gameObject()->FindChild("ExpBar")->GetComponent<engine::ui::UISprite>()->fillAmount(), 0.25f);
  EXPECT_EQ(SpriteName(panel, "Side"), "west");
  EXPECT_EQ(SpriteName(panel, "VipOnes"), "5");
  EXPECT_EQ(SpriteName(panel, "VipTens"), "1");
  // The level is drawn one sprite a digit from the left: 35 puts 3 in D0 and 5 in D1, and the
  // unused third slot is switched off.
  EXPECT_EQ(SpriteName(panel, "Level/D0"), "3");
  EXPECT_EQ(SpriteName(panel, "Level/D1"), "5");
  EXPECT_FALSE(panel->gameObject()->FindChild("Level/D2")->activeSelf());
  EXPECT_EQ(Text(panel, "Title"), "主公信息");

  // No alliance id, no experience row, VIP 9: the no-alliance text, an empty bar, one digit.
  Account(R"({"nickName":"n","LV":36,"exp":10,"vip":9,"allyId":0})");
  panel->MemberCall("ShowAccount");
  EXPECT_EQ(Text(panel, "Ally"), "暂无联盟");
  EXPECT_EQ(Text(panel, "ExpText"), "10/0");
  EXPECT_FLOAT_EQ(panel->gameObject()->FindChild("ExpBar")->GetComponent<engine::ui::UISprite>()->fillAmount(), 0.0f);
  EXPECT_FALSE(panel->gameObject()->FindChild("VipTens")->activeSelf());

  struct Opener {
    const char* button;
    const char* panel;
  } openers[] = {{"RenameButton", "PanelRename"},
                 {"SettingsButton", "PanelSettings"},
                 {"GiftButton", "PopupGiftCode"},
                 {"HeadButton", "PanelChangeHeadIcon"}};
  // Each dialog is closed again and a frame is run before the next button, so every round starts
  // with the player panel alone.
  for (const auto& o : openers) {
    Click(panel, o.button);
    EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown(o.panel)) << o.button;
    ui::QoScirptBehaviour::CloseHotUpdatePanel(o.panel, false);
    Frame();
  }
  Click(panel, "CloseButton");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelMyPlayerInfo"));
}

// Covers which head is ticked at first and what closing sends. The head's number sits in the fifth
// and sixth digits from the right of headIcon: 7350012 / 10000 is 735, its last two digits are 35,
// and the general with that number is 1035.
TEST_F(HomePanelsTest, HeadIconChooserSelectsTheCurrentHeadAndSendsTheChoiceOnClose) {
  Value generals = Value::MakeMap();
  for (int id : {1003, 1035, 1040}) {
    generals.AsMap().Set(
        int64_t{id},
        Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode("{\"partnerId\":" + std::to_string(id) + "}"))));
  }
  app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, generals);
  Account(R"({"headIcon":7350012})");  // digits 5-6: 35
  auto* panel = Open("PanelChangeHeadIcon");
  ASSERT_NE(panel, nullptr);
  auto* grid = panel->gameObject()->FindChild("Heads");
  ASSERT_EQ(grid->childCount(), 3u);
  // Closing without touching a head still sends the ticked one, 1035. The three image requests
  // before it were made while the cells were filled, one per owned general in id order.
  Click(panel, "CloseButton");
  EXPECT_EQ(requests,
            (std::vector<std::string>{"LoadPartnerImage 1003 <UITexture> 0", "LoadPartnerImage 1035 <UITexture> 0",
                                      "LoadPartnerImage 1040 <UITexture> 0", "RequestChangeHeadIcon 1035"}));
  // A press on another head ticks it alone, and that head goes with the next close.
  auto* chooser = Open("PanelChangeHeadIcon");
  std::vector<engine::GameObject*> shown;
  // The chooser has been closed and opened once already, so cells marked as destroyed are left out
  // before the live ones are counted and indexed.
  for (auto* c : chooser->gameObject()->FindChild("Heads")->children())
    if (!engine::IsDestroyed(c)) shown.push_back(c);
  ASSERT_EQ(shown.size(), 3u);
  // The cells behave as a radio group: ticking the third, general 1040, unticks the second, which
  // had been selected from the account.
  shown[2]->GetComponent<engine::ui::UIToggle>()->OnClick();
  EXPECT_FALSE(shown[1]->GetComponent<engine::ui::UIToggle>()->value());
  requests.clear();
  Click(chooser, "CloseButton");
  EXPECT_EQ(requests, std::vector<std::string>{"RequestChangeHeadIcon 1040"});
}

// Covers the plain text pop-ups. Each of the first two is opened, closed and opened again, and the
// second copy is left open when its round ends, which the lines after the loop rely on.
TEST_F(HomePanelsTest, StaticPopupsLocaliseAndCloseThemselves) {
  for (const char* name : {"PanelStaticPopup1", "PanelStaticPopup2"}) {
    auto* panel = Open(name);
    ASSERT_NE(panel, nullptr) << name;
    EXPECT_EQ(Text(panel, "Text"), "规则说明") << name;
    Click(panel, "CloseButton");
    EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown(name)) << name;
    // Shown again after its close destroyed it: a fresh panel, localised again.
    auto* again = Open(name);
    ASSERT_NE(again, nullptr) << name;
    EXPECT_EQ(Text(again, "Text"), "规则说明");
  }
  // Finds the copy of the first pop-up left open by the loop, to try its other closing button.
  auto* first = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelStaticPopup1");
  Click(first, "OtherClose");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelStaticPopup1"));

  auto* fifth = Open("PanelStaticPopup5");
  EXPECT_FALSE(fifth->gameObject()->FindChild("Extra")->activeSelf());
  EXPECT_EQ(Text(Open("PanelStaticTextB"), "Text"), "出航说明");

  auto* notice = Open("PanelTwoModeNotice");
  Value one(1), zero(0);
  // Init with 1 writes the event caption into L0. Init with 0 on the same open panel then
  // overwrites it with the first of four rule lines, so the mode can be switched without
  // reopening.
  notice->MemberCall("Init", std::span<const Value>(&one, 1));
  EXPECT_EQ(Text(notice, "L0"), "活动说明");
  notice->MemberCall("Init", std::span<const Value>(&zero, 1));
  std::vector<std::string> texts;
  for (const char* l : {"L0", "L1", "L2", "L3"}) texts.push_back(Text(notice, l));
  EXPECT_EQ(texts, (std::vector<std::string>{"规则说明", "每日零点重置", "奖励即时发放", "祝主公好运"}));
}

// The chat strip keeps the two messages that sort first (higher priority, then the newer) and shows the unread
// count, "N" from ten; its button asks for the chat panel, which this client may not carry.
TEST_F(HomePanelsTest, TheChatStripKeepsTheTwoFirstMessagesAndCountsTheUnread) {
  auto* strip = Open("PanelMainChatBar");
  ASSERT_NE(strip, nullptr);
  // Builds one chat message and hands it to the strip. SetData adds a single message to those
  // already kept, so the order of the calls below is the order of arrival. The type defaults to 0,
  // and the one message sent with 1 is shown with the alliance tag.
  auto message = [&](const char* name, const char* text, int64_t priority, int64_t sent, int64_t type = 0) {
    Value m = Value::MakeMap();
    m.AsMap().Set("senderName", Value(name));
    m.AsMap().Set("msg", Value(text));
    m.AsMap().Set("sortPriority", Value(priority));
    m.AsMap().Set("sendTime", Value(sent));
    m.AsMap().Set("msgType", Value(type));
    strip->MemberCall("SetData", std::vector<Value>{m});
  };
  message("甲", "早", 0, 1000);
  EXPECT_TRUE(strip->gameObject()->FindChild("Strip")->activeSelf());
  message("乙", "好", 0, 2000, 1);
  // Arrives last but was sent at 500, before both kept messages from 1000 and 2000. It is dropped
  // because the send time decides, not the arrival.
  message("丙", "旧", 0, 500);
  const std::string shown = Text(strip, "Strip/Text");
  EXPECT_NE(shown.find("乙"), std::string::npos) << shown;
  EXPECT_NE(shown.find("甲"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("丙"), std::string::npos) << "the oldest is dropped: " << shown;
  EXPECT_LT(shown.find("乙"), shown.find("甲")) << "the newest first: " << shown;
  EXPECT_NE(shown.find("联盟"), std::string::npos) << "an alliance line: " << shown;
  // A name is the player's own text: a tag opener in it is shown as written, never as a colour.
  message("[ff0000]丁", "嗨", 0, 3000);
  const std::string tagged = Text(strip, "Strip/Text");
  // The opening bracket is doubled in the label, which is how the tag in the sender's name stays
  // visible text.
  EXPECT_NE(tagged.find("[[ff0000]丁"), std::string::npos) << tagged;

  app::QoMain::gGlobal().SetInt("UnreadPrivateCount", 0);
  app::QoMain::gGlobal().SetInt("UnreadAllyCount", 0);
  strip->MemberCall("RefreshBadge");
  EXPECT_FALSE(strip->gameObject()->FindChild("Badge")->activeSelf());
  app::QoMain::gGlobal().SetInt("UnreadPrivateCount", 3);
  strip->MemberCall("RefreshBadge");
  EXPECT_EQ(Text(strip, "Badge/Count"), "3");
  // The badge adds the private and alliance counters: 3 + 9 = 12 is past nine, so "N" stands for
  // the number. With both at 0 the badge was hidden.
  app::QoMain::gGlobal().SetInt("UnreadAllyCount", 9);
  strip->MemberCall("RefreshBadge");
  EXPECT_EQ(Text(strip, "Badge/Count"), "N");
  // The capture has to exist before the press, because the log line is the only trace of the
  // missing chat panel that the test looks for.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  Click(strip, "Open");
  EXPECT_TRUE(log.Contains("no chat panel"));
}

// Send times of today lie past the fixed second the text key counts down from: the newest still comes first, and
// a higher priority after every ordinary line.
TEST_F(HomePanelsTest, TheChatStripPutsTheNewestFirstForTodaysSendTimes) {
  auto* strip = Open("PanelMainChatBar");
  ASSERT_NE(strip, nullptr);
  auto message = [&](const char* text, int64_t priority, int64_t sent) {
    Value m = Value::MakeMap();
    m.AsMap().Set("senderName", Value("甲"));
    m.AsMap().Set("msg", Value(text));
    m.AsMap().Set("sortPriority", Value(priority));
    m.AsMap().Set("sendTime", Value(sent));
    strip->MemberCall("SetData", std::vector<Value>{m});
  };
  message("older", 0, 1700000000);
  message("newer", 0, 1800000000);
  message("later priority", 1, 1900000000);
  const std::string shown = Text(strip, "Strip/Text");
  EXPECT_LT(shown.find("newer"), shown.find("older")) << shown;
  EXPECT_EQ(shown.find("later priority"), std::string::npos) << shown;
}

// Makes a clip of one second of silence, 8000 zero samples at 8000 a second in one channel, by
// encoding a WAV in memory and loading it. The name is what the music test later compares.
core::Ref<engine::audio::AudioClip> Clip(const std::string& name) {
  std::vector<int16_t> samples(8000, 0);
  auto wav = engine::audio::EncodeWav(samples, 8000, 1);
  return engine::audio::AudioSystem::Instance().LoadClip(wav, name).value();
}

// Follows the music through a full cross-fade, a repeated request and a restart after a stop. Time
// moves in steps of 0.05 seconds, so the volume falls by about 0.1 a frame on the way out.
TEST_F(HomePanelsTest, MusicCrossFadesOutThenIn) {
  game::home::RegisterMusicClasses();
  auto* object = engine::GameObject::Create("Music");
  auto* source =
      static_cast<engine::audio::AudioSource*>(object->AddComponent(core::MakeRef<engine::audio::AudioSource>()));
  auto music = core::MakeRef<game::home::MusicControl>();
  // The source and clips are set before the component is added to its object, so they are in place
  // when it first runs and starts the login music.
  music->musicSource = engine::Handle<engine::audio::AudioSource>(source);
  music->loginBGM = Clip("login");
  music->normalBGM = Clip("normal");
  music->winBGM = Clip("win");
  auto* control = static_cast<game::home::MusicControl*>(object->AddComponent(music));
  Frame();
  EXPECT_EQ(app::QoMain::gMusicControl.Get(), control);
  EXPECT_EQ(source->clip()->name(), "login");
  // The control lets go of the login clip once it is playing; from here on the source is what
  // holds it.
  EXPECT_FALSE(control->loginBGM);

  control->PlayNormalBGM();
  ASSERT_TRUE(control->isFading);
  // Out at twice the full volume a second: below 0.1 after 0.45 s, then the new music comes in over 0.5 s.
  for (int i = 0; i < 8; ++i) Frame(0.05);
  EXPECT_EQ(source->clip()->name(), "login");
  Frame(0.05);
  Frame(0.05);
  EXPECT_EQ(source->clip()->name(), "normal");
  EXPECT_FALSE(source->loop() == false);
  // Fading in over half a second takes about ten steps. The limit of twelve ends the loop even if
  // the fade does not finish, and the next expectation then reports it.
  for (int i = 0; i < 12 && control->isFading; ++i) Frame(0.05);
  EXPECT_FALSE(control->isFading);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);

  control->PlayNormalBGM();  // already playing: nothing
  EXPECT_FALSE(control->isFading);
  // Stopped (a draw's result silences the source), the same music is asked for again: it plays at once.
  source->Stop();
  control->PlayNormalBGM();
  EXPECT_FALSE(control->isFading);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip()->name(), "normal");
  // The win music plays once, and the loop flag is already off while the fade is still running.
  // The normal music had it on.
  control->PlayWinBGM();
  EXPECT_TRUE(control->isFading);
  EXPECT_FALSE(source->loop());
}

// Covers the left bar's digits, title and badges. Its power is the sum over the lineup, 12000 +
// 345 = 12345; the empty slot 0 and the unowned general 9999 add nothing.
TEST_F(HomePanelsTest, LeftBarShowsTheAccountAndItsBadges) {
  Value partners = Value::MakeMap();
  for (auto [id, power] : std::initializer_list<std::pair<int, int>>{{1003, 12000}, {1004, 345}}) {
    partners.AsMap().Set(int64_t{id},
                         Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                             "{\"partnerId\":" + std::to_string(id) + ",\"power\":" + std::to_string(power) + "}"))));
  }
  app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, partners);
  Value mails = Value::MakeMap();
  // Eleven unread mails, one more than the ten from which the badge shows "N" instead of a number.
  for (int i = 0; i < 11; ++i) {
    mails.AsMap().Set(int64_t{i}, Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"read":0})"))));
  }
  app::QoMain::gGlobal().SetObject(game::protocol::store::MailMap, mails);
  Account(R"({"nickName":"[c]曹操","LV":7,"vip":12,"headIcon":100000000,"lineup":[1003,1004,0,9999]})");
  auto* panel = Open("PanelMainLeft");
  ASSERT_NE(panel, nullptr);
  Frame();
  auto* object = panel->gameObject();
  EXPECT_EQ(object->FindChild("Name")->GetComponent<engine::ui::UILabel>()->text(),
            engine::render::EscapeMarkup("[c]曹操"));
  EXPECT_EQ(SpriteName(panel, "Level/D0"), "7");
  EXPECT_FALSE(object->FindChild("Level/D1")->activeSelf());
  // The position of a digit group goes with how many digits it shows: a single level digit stands
  // at 92, and the five power digits further down at 190.
  EXPECT_FLOAT_EQ(object->FindChild("Level")->localPosition().x, 92);
  EXPECT_EQ(SpriteName(panel, "Vip/D1"), "vip1");
  EXPECT_EQ(SpriteName(panel, "Vip/D2"), "vip2");
  std::string power;
  // Joins the sprite names of the visible digits from left to right. Unused slots are switched off
  // and skipped, so a stray active one would show up as an extra character.
  for (int i = 0; i < 10; ++i) {
    auto* d = object->FindChild("Power/D" + std::to_string(i));
    if (d->activeSelf()) power += d->GetComponent<engine::ui::UISprite>()->spriteName();
  }
  EXPECT_EQ(power, "12345");
  EXPECT_FLOAT_EQ(object->FindChild("Power")->localPosition().x, 190);
  EXPECT_TRUE(object->FindChild("TitleGroup")->activeSelf());
  EXPECT_EQ(SpriteName(panel, "TitleGroup/Sprite"), "chenghao1");
  EXPECT_EQ(Text(panel, "MailBadge/Count"), "N");
  EXPECT_FALSE(object->FindChild("FriendBadge")->activeSelf());

  Click(panel, "HeadButton");
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelMyPlayerInfo"));
}

// Covers the welfare cards' colours and the layout changes around the vote button. A running card
// is drawn in full colour and an ended one blackened, so reading the red channel is enough to tell
// them apart.
TEST_F(HomePanelsTest, LeftBarWelfareCardsAndVoteButton) {
  // Card 1 runs (its end is far ahead), card 2 has ended; the week runs, and a title drops the cards a row.
  Account(
      R"({"nickName":"a","LV":7,"headIcon":100000000,"vipFLTime":4102444800,"vipZZFLTime":0,"weekFLTime":4102444800})");
  auto* panel = Open("PanelMainLeft");
  ASSERT_NE(panel, nullptr);
  Frame();
  auto* object = panel->gameObject();
  auto colour = [&](const char* path) {
    return object->FindChild(path)->GetComponent<engine::ui::UISprite>()->color().r;
  };
  EXPECT_FLOAT_EQ(colour("VipCard/Icon"), 1);
  EXPECT_FLOAT_EQ(colour("VipZZCard/Icon"), 0);
  EXPECT_FLOAT_EQ(object->FindChild("VipCard")->localPosition().y, -130);
  EXPECT_FLOAT_EQ(object->FindChild("WeekCard")->localPosition().y, -130);
  EXPECT_FALSE(object->FindChild("Vote")->activeSelf());
  // While the vote button is hidden, the group under it closes the gap at 80; once the button
  // shows, it moves by 42 to 122.
  EXPECT_FLOAT_EQ(object->FindChild("UnderVote")->localPosition().y, 80);

  // Voting runs: the button shows with the voting caption, and a press asks for the vote information.
  app::QoMain::gGlobal().SetObject(
      game::protocol::store::HuoDongRecord,
      Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"voteState":1,"voteEnd":{"1":2000000000}})"))));
  // The record was changed behind the open panel's back, so the button is redrawn by name. The
  // member is addressed with its panel's name in front.
  panel->MemberCall("PanelMainLeft.RefreshVoteButton");
  EXPECT_TRUE(object->FindChild("Vote")->activeSelf());
  EXPECT_FLOAT_EQ(object->FindChild("UnderVote")->localPosition().y, 122);
  // Drops whatever opening the panel asked for, so the list below holds the press alone.
  requests.clear();
  Click(panel, "Vote");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendVoteInfoRequest"}));
}

// A general's model from the packed actors: placed under its parent, scaled, with the particle scaler and the
// scaled bone effects asked for; a look the content lacks stands as the general's plain model; when nothing loads
// there is none.
TEST_F(HomePanelsTest, SpawnedGeneralModelIsPlacedWithItsEffects) {
  // The process id in the folder name keeps test programs that run at the same time out of each
  // other's output.
  const auto out = std::filesystem::temp_directory_path() / ("qo-home-spawn-" + std::to_string(::getpid()));
  engine::assets::PackOptions options;
  options.content = std::filesystem::path(QO_SOURCE_DIR) / "content/packages";
  options.out = out;
  options.baseUrl = "http://127.0.0.1:1/";
  options.signingKey.fill(3);
  options.scrambleKeyNumber = 4242;  // the image packages are scrambled; only the actors are registered here
  auto packed = engine::assets::PackContent(options);
  ASSERT_TRUE(packed) << packed.error();
  for (const auto& package : *packed) {
    // Only actor packages are opened, since the spawned models come from them.
    if (package.kind != engine::assets::ContentPackageKind::Actor) continue;
    auto bytes = engine::assets::ReadWholeFile(out / std::string(engine::assets::ContentPackageKindName(package.kind)) /
                                               (package.name + ".pkg"));
    ASSERT_TRUE(bytes) << bytes.error();
    auto opened = engine::assets::Package::Open(std::move(*bytes), package.url);
    ASSERT_TRUE(opened) << opened.error();
    boot::QoResourceManager::RegisterPackage(*opened, package.kind);
  }
  // The package bytes were read whole into memory and moved into the opened packages, so the
  // folder can go before the first model is loaded.
  std::filesystem::remove_all(out);
  // Supplies a small character table for this test alone. General 1003 has no modle but a
  // testModle, 1004 has a modle and a weaponType, and 9999 has neither name. The sources are
  // emptied again right after loading, so later lookups do not reach this text.
  net::CsvTable::SetSources(
      [](std::string_view name) -> std::optional<std::string> {
        if (name != "ST_Char") return std::nullopt;
        return std::string("id,modle,testModle,weaponType\n1003,,general,0\n1004,general,,1\n9999,,,0\n");
      },
      [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  app::QoMain::gGlobal().loadCsv("ST_Char", "id");
  net::CsvTable::SetSources({}, {});

  struct Host : game::protocol::ProtocolHost {
  } host;
  game::protocol::ProcessNetwork pn(app::QoMain::gGlobal(), host);
  std::vector<std::vector<Value>> effects;
  // Stands in for the operation that attaches bone effects and keeps its whole argument list, so
  // the test can check what the spawner asked for without any effect being created.
  pn.RegisterOperation("AttachPartnerBoneEffectsScaled",
                       [&](engine::binding::Rest rest) { effects.push_back(std::move(rest.values)); });
  // The last argument holds the position and then the scale: 10, 20, 30 and 2, 2, 1. The 4 after
  // the general's id comes back as the third argument of the effect request.
  engine::GameObject* model = game::protocol::SpawnPartnerModel(pn, root, 1003, 4, 0, 0, 0, {10, 20, 30, 2, 2, 1});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->parent(), root);
  EXPECT_FLOAT_EQ(model->localPosition().y, 20);
  EXPECT_FLOAT_EQ(model->localPosition().z, 30);
  EXPECT_FLOAT_EQ(model->localScale().x, 2);
  EXPECT_NE(model->GetComponent<ui::ParticleSystemScale>(), nullptr);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0][0].ObjectAs<engine::GameObject>(), model);
  EXPECT_EQ(effects[0][1], Value(1003));
  EXPECT_EQ(effects[0][2], Value(4));
  EXPECT_EQ(effects[0][6], Value(false));

  // Its weapon look ("general_3.P_relex") is not packed: the plain model stands in.
  engine::GameObject* plain = game::protocol::SpawnPartnerModel(pn, root, 1004, 4, 0, 0, 0, {});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->parent(), root);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1][1], Value(1004));

  // Only the default model is left to try, and it is not among the packed actors here.
  EXPECT_EQ(game::protocol::SpawnPartnerModel(pn, root, 9999, 0, 0, 0, 0, {}), nullptr);
  // Still two: a general without a model asks for no effects.
  EXPECT_EQ(effects.size(), 2u);
}

// The names tried in order: the look, the plain table model, the default; no empty name or repeat.
TEST(PartnerModelCandidates, LookThenPlainModelThenTheDefault) {
  const std::map<int32_t, std::pair<std::string, int32_t>> rows{
      {1001, {"guanyu_1.P", 1}}, {1002, {"zhangfei_1.P", 0}}, {2001, {"", 0}}};
  game::protocol::CharColumns columns;
  // A missing row or an unexpected column reads as an empty text or as 0, which stands for a table
  // that has no entry.
  columns.text = [&](int32_t id, std::string_view column) {
    auto row = rows.find(id);
    return row != rows.end() && column == "modle" ? row->second.first : std::string();
  };
  columns.number = [&](int32_t id, std::string_view column) {
    auto row = rows.find(id);
    return row != rows.end() && column == "weaponType" ? row->second.second : 0;
  };
  const std::string fallback(game::protocol::kDefaultPartnerModel);
  const struct {
    int32_t id, grade;
    std::vector<std::string> want;
  } cases[] = {
      {1001, 4, {"guanyu_1_3.P_relex", "guanyu_1.P", fallback}},
      {1002, 4, {"zhangfei_1.P", fallback}},
      {2001, 0, {fallback}},  // a computer player's plain code with no row
      {99999, 0, {fallback}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::protocol::PartnerModelCandidates(columns, c.id, c.grade, 0, 0, 0), c.want) << c.id;
}

// Covers the city, the bottom menu, role creation and the settings menu together, as they share
// flags in the global object and open over one another.
TEST_F(HomePanelsTest, CityPanelsMarkTheCityReadyAndDrawTheirDotsFromTheFlags) {
  // Set to 0 first, so the value of at least 1 below can only come from opening the city.
  app::QoMain::gGlobal().SetInt("KaiFuDataInitFinish", 0);
  auto* city = Open("MainCityPanel");
  ASSERT_NE(city, nullptr);
  EXPECT_GE(app::QoMain::gGlobal().GetInt("KaiFuDataInitFinish", 0), 1);
  app::QoMain::gGlobal().SetInt(game::protocol::reddot::bagRedDot, 1);
  app::QoMain::gGlobal().SetInt(game::protocol::reddot::formationRedDot, 0);
  city->MemberCall("RefreshRedDots");
  EXPECT_TRUE(city->gameObject()->FindChild("BagDot")->activeSelf());
  EXPECT_FALSE(city->gameObject()->FindChild("FormationDot")->activeSelf());
  // The back key's close: the panel the city was told of closes; with none over it, the city stays as it is.
  ASSERT_NE(Open("PopupBuyCoins"), nullptr);
  const Value key[] = {Value("PopupBuyCoins")};
  // Tells the city which panel lies over it. Its Close then closes that panel by this name and
  // forgets it, so the second Close finds nothing to do and the city stays visible.
  city->MemberCall("SetData", key);
  city->MemberCall("Close");
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupBuyCoins"));
  city->MemberCall("Close");
  EXPECT_TRUE(city->gameObject()->activeSelf());
  auto* bottom = Open("BottomMenuPanel");
  // The bottom menu draws its dot from the same bag flag that the city read above.
  bottom->MemberCall("RefreshBagDot");
  EXPECT_TRUE(bottom->gameObject()->FindChild("BagDot")->activeSelf());

  auto* role = Open("RoleCreationPanel");
  // Pressed with no name typed: nothing may be sent.
  Click(role, "CreateButton");
  EXPECT_TRUE(requests.empty());
  Click(role, "SecondLeader");
  Click(role, "SecondArea");
  Type(role, "NameInput", "貂蝉");
  Click(role, "CreateButton");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("SendCreateRole ", 0), 0u) << requests[0];
  // The chosen leader and area are the last two values of the request: 1023 for the second leader
  // and 1 for the second area.
  EXPECT_NE(requests[0].find(" 1023 1"), std::string::npos) << requests[0];

  auto* menu = Open("PanelGameSettings");
  Click(menu, "SettingsButton");
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelSettings"));
  Click(menu, "GiftButton");
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupGiftCode"));
  Click(menu, "CloseButton");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelGameSettings"));
}

// Covers two confirmation pop-ups that are filled through SetData and send on confirm.
TEST_F(HomePanelsTest, ShopRefreshAndBidConfirmations) {
  auto* shop = Open("PopupShopRefreshConfirm");
  ASSERT_NE(shop, nullptr);
  // The 7 is handed back unchanged in the refresh request. The 3 gives the view that still allows
  // a refresh, and the price function returns 100 for 6, shown as "X100".
  Value args[] = {Value(7), Value(3), Value(game::home::ShopRefreshPrice(6))};
  shop->MemberCall("SetData", args);
  EXPECT_EQ(Text(shop, "Price"), "X100");
  EXPECT_TRUE(shop->gameObject()->FindChild("CanRefresh")->activeSelf());
  EXPECT_FALSE(shop->gameObject()->FindChild("NoneLeft")->activeSelf());
  Click(shop, "ConfirmButton");
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestShopRefresh 7"}));

  // The bid needs more diamonds than the total: exactly the total sends the player to the charge shop.
  Account(R"({"gmoney":120,"bids":{"2":80}})");
  auto item = core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"bid":90})"));
  auto* bid = Open("PopupBidConfirm");
  Value bidArgs[] = {Value(item), Value(100), Value(20), Value(2)};
  bid->MemberCall("SetData", bidArgs);
  EXPECT_EQ(Text(bid, "Total"), "当前100，加价20，出价120");
  // The bid is 100 + 20 = 120. The account already has a bid under "2", the same number as the
  // last argument, and the cost shown is the raise of 20. Further down the account has no bids,
  // and the cost is the whole 120.
  EXPECT_EQ(Text(bid, "Cost"), "需要花费20元宝");
  requests.clear();
  Click(bid, "ConfirmButton");
  EXPECT_TRUE(requests.empty());
  Account(R"({"gmoney":121})");
  // The pop-up is opened again for the richer account and filled anew. With 121 diamonds, one more
  // than the bid, the request goes out with the total of 120 and the number 2.
  bid = Open("PopupBidConfirm");
  bid->MemberCall("SetData", bidArgs);
  EXPECT_EQ(Text(bid, "Cost"), "需要花费120元宝");
  Click(bid, "ConfirmButton");
  EXPECT_EQ(requests, (std::vector<std::string>{"SendBid 120 2"}));
}

// Checks the count at half a second, where it must lie strictly between the two values, and again
// at 1.3 seconds, by which time the pop-up has closed itself.
TEST_F(HomePanelsTest, PowerChangeCountsUpThenCloses) {
  auto* panel = Open("PopupPowerChange");
  ASSERT_NE(panel, nullptr);
  Value args[] = {Value(1000), Value(1500), Value(false)};
  panel->MemberCall("SetData", args);
  EXPECT_FALSE(panel->gameObject()->FindChild("Effect")->activeSelf());
  Seconds(0.5);
  int32_t halfway = std::stoi(Text(panel, "Power"));
  EXPECT_GT(halfway, 1000);
  EXPECT_LT(halfway, 1500);
  Seconds(0.8);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupPowerChange"));
}

// A follower change shows the count under the followers' caption and image; the cached pop-up opened next by any
// other reply shows the combat power's again.
TEST_F(HomePanelsTest, PowerChangeTakesTheFollowerLookUntilItCloses) {
  auto look = [](ui::QoScirptBehaviour* panel) {
    return panel->gameObject()->FindChild("TypeImage")->GetComponent<engine::ui::UISprite>()->spriteName();
  };
  auto* panel = Open("PopupPowerChange");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(look(panel), "fight");
  // Called before SetData; the look then holds for this showing. After the pop-up has closed by
  // itself, the same arguments without this call give the combat power's image and caption again.
  panel->MemberCall("ChangeFollowerTypeImage");
  Value args[] = {Value(1000), Value(1200), Value(true)};
  panel->MemberCall("SetData", args);
  EXPECT_EQ(look(panel), "lineup_mark");
  EXPECT_EQ(Text(panel, "Caption"), "副将战力");
  Seconds(1.3);
  ASSERT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupPowerChange"));
  panel = Open("PopupPowerChange");
  panel->MemberCall("SetData", args);
  EXPECT_EQ(look(panel), "fight");
  EXPECT_EQ(Text(panel, "Caption"), "战力");
}

// Every label a template gives a message key shows its text once the panel is open: a panel that forgets to
// localise its labels shows the raw key.
TEST_F(HomePanelsTest, NoOpenPanelShowsARawMessageKey) {
  // Goes through the same list that SetUp loads, so a template added there is covered without a
  // change here. The earlier panels stay open while the next ones are checked.
  for (const char* name : kHomeTemplates) {
    auto* panel = Open(name);
    ASSERT_NE(panel, nullptr) << name;
    for (auto* label : panel->gameObject()->GetComponentsInChildren<engine::ui::UILabel>(true))
      EXPECT_EQ(label->text().find("MSG_"), std::string::npos)
          << name << "/" << label->gameObject()->name() << " shows " << label->text();
  }
}

// Compares two ways of filling a list. The simple list makes its rows within SetData and pads
// three records to eight rows. The log list starts empty and adds its rows over the following
// frames.
TEST_F(HomePanelsTest, ListsPadToEightAndLogRowsComeOneAFrame) {
  auto group = [](int n) {
    auto g = core::MakeRef<net::DynNetGroup>();
    for (int i = 0; i < n; ++i) g->Add(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"x":1})")));
    return Value(g);
  };
  auto* simple = Open("PanelSimpleList");
  ASSERT_NE(simple, nullptr);
  Value three = group(3);
  simple->MemberCall("SetData", std::span<const Value>(&three, 1));
  EXPECT_EQ(simple->gameObject()->FindChild("Rows")->childCount(), 8u);
  simple->MemberCall("SetData", std::span<const Value>(&three, 1));  // continues from the rows made: none more
  EXPECT_EQ(simple->gameObject()->FindChild("Rows")->childCount(), 8u);

  auto* log = Open("PanelLogList");
  Value five = group(5);
  log->MemberCall("SetData", std::span<const Value>(&five, 1));
  EXPECT_EQ(log->gameObject()->FindChild("Rows")->childCount(), 0u);
  Frame();
  Frame();
  size_t after = log->gameObject()->FindChild("Rows")->childCount();
  EXPECT_GE(after, 1u);
  // Fewer than five after two frames shows that the rows really are spread out. Six more frames
  // are enough for the rest, and an empty group afterwards clears the list.
  EXPECT_LT(after, 5u);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(log->gameObject()->FindChild("Rows")->childCount(), 5u);
  Value none = group(0);
  log->MemberCall("SetData", std::span<const Value>(&none, 1));
  Frame();
  EXPECT_EQ(log->gameObject()->FindChild("Rows")->childCount(), 0u);
}

// Covers when the six buff rows show and what their tips say. Holder 3 is the player's alliance 44
// with attrib 5, so row 0 shows; 7 is held by 44 too, but its attrib is 0, so row 1 hides. Entry
// 25 names player 9, the account itself, while 15 names player 1, somebody else. Row 5 shows for
// the camp, with campSide 1 and campWest 3.
TEST_F(HomePanelsTest, LeftBarBuffRowsShowWhileTheirBuffApplies) {
  tables.files["ST_AllyWar"] = "id,attrib\n3,5\n7,0\n";
  app::QoMain::gGlobal().loadCsv("ST_AllyWar", "id");
  app::QoMain::gGlobal().SetObject(game::protocol::store::AllyRecord,
                                   Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"Id":44})"))));
  Account(R"({"playerId":9,"allyId":44,"campSide":1,"LV":1})");
  auto* left = Open("PanelMainLeft");
  ASSERT_NE(left, nullptr);
  auto* rows = left->gameObject()->FindChild("Buffs");
  ASSERT_EQ(rows->childCount(), 6u);
  auto global = core::MakeRef<net::DynNetObject>(
      net::JsonCodec::Decode(R"({"holders":{"3":44,"7":44,"25":9,"15":1},"campWest":3})"));
  Value arg(global);
  // Hands the server record to the panel directly, so the rows are redrawn at once and not on a
  // later tick.
  left->MemberCall("ApplyServerGlobal", std::span<const Value>(&arg, 1));
  std::vector<bool> shown;
  for (int t = 0; t < 6; ++t) shown.push_back(rows->FindChild("OneMainBuff" + std::to_string(t))->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, false, true}));
  // The press goes to the row, but the text appears in the tip of the left panel. The second press
  // below replaces the first text.
  rows->FindChild("OneMainBuff5")->GetComponent<ui::QoScirptBehaviour>()->MemberCall("OnPanelClick");
  EXPECT_EQ(Text(left, "BuffTip/Text"), "阵营加成：攻击+5%，防御+3%");
  rows->FindChild("OneMainBuff0")->GetComponent<ui::QoScirptBehaviour>()->MemberCall("OnPanelClick");
  EXPECT_EQ(Text(left, "BuffTip/Text"), "联盟领地加成：属性+5%");
}

// The left bar redraws its buff rows from the server's record every three seconds of ticks, not every frame.
TEST_F(HomePanelsTest, LeftBarTickRedrawsEveryThreeSeconds) {
  tables.files["ST_AllyWar"] = "id,attrib\n3,5\n";
  app::QoMain::gGlobal().loadCsv("ST_AllyWar", "id");
  app::QoMain::gGlobal().SetObject(game::protocol::store::AllyRecord,
                                   Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"Id":44})"))));
  Account(R"({"playerId":9,"allyId":44,"campSide":1,"LV":1})");
  auto server = core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"holders":{"3":44}})"));
  app::QoMain::gGlobal().SetObject(game::protocol::store::GlobalRecord, Value(server));
  auto* left = Open("PanelMainLeft");
  ASSERT_NE(left, nullptr);
  auto* row = left->gameObject()->FindChild("Buffs/OneMainBuff0");
  ASSERT_NE(row, nullptr);
  auto tick = [&](float seconds) {
    Value dt(seconds);
    left->MemberCall("OnPanelTick", std::span<const Value>(&dt, 1));
  };
  // 3.5 seconds pass the three-second mark in a single tick, so the rows are drawn from the stored
  // record.
  tick(3.5f);
  EXPECT_TRUE(row->activeSelf());
  // The panel's record and this one are the same object, so the change is there at once; only the
  // redraw has to wait. The next 0.1 seconds are too little, and a further 3.0 bring the time past
  // three seconds again.
  server->SetMapInt("holders", "3", 0);  // the territory changes hands
  tick(0.1f);
  EXPECT_TRUE(row->activeSelf()) << "redrawn on the next frame";
  tick(3.0f);
  EXPECT_FALSE(row->activeSelf());
  // Taken out of the global object, which outlives this test.
  app::QoMain::gGlobal().SetObject(game::protocol::store::GlobalRecord, Value());
}

// The level gate: below the level the gated objects hide, the caption shows, a click tips and the button's tween is
// off; from the level the other way round. No account counts as below.
TEST_F(HomePanelsTest, LevelGateOfAButton) {
  // The component class has to be registered before a template that names it can be instantiated.
  game::home::RegisterShowTips();
  const char* json = R"({"root": {"name": "Gate", "children": [
      {"name": "Open", "components": []},
      {"name": "Caption", "components": [{"type": "UILabel"}]},
      {"name": "Button", "components": [{"type": "UIButtonTween"},
          {"type": "ShowTips", "reqLv": 10, "notActiveTips": "MSG_TIP_LEVEL", "notActiveShow": "MSG_LOGIN_FAILD",
           "goActiveShows": [{"ref": "Open"}], "labelLimitLV": {"ref": "Caption"}}]}
    ]}})";
  auto parsed = engine::ui::UiTemplate::Parse(json, "Gate", std::string(QO_SOURCE_DIR) + "/content/builtin");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ((*parsed)->errorCount(), 0);
  app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord, Value());
  engine::GameObject* gate = (*parsed)->Instantiate(root);
  Frame();
  auto* button = gate->FindChild("Button");
  // The trailing underscore keeps this component apart from the fixture's list of recorded tips,
  // which is checked a few lines below.
  auto* tips_ = button->GetComponent<game::home::ShowTips>();
  ASSERT_NE(tips_, nullptr);
  EXPECT_FALSE(gate->FindChild("Open")->activeSelf());
  EXPECT_TRUE(gate->FindChild("Caption")->activeSelf());
  EXPECT_EQ(gate->FindChild("Caption")->GetComponent<engine::ui::UILabel>()->text(),
            app::QoMain::gGlobal().GetMsg("MSG_LOGIN_FAILD"));
  tips_->OnClick();
  EXPECT_EQ(tips, std::vector<std::string>{"MSG_TIP_LEVEL"});
  EXPECT_FALSE(button->GetComponent<engine::ui::UIButtonTween>()->enabled());

  // Level 10 equals reqLv, so the required level itself already opens the gate.
  Account(R"({"LV":10})");
  // The new level alone changes nothing on screen; hiding and showing the gate makes the component
  // look at the account again.
  gate->SetActive(false);
  gate->SetActive(true);  // shown again: redrawn
  EXPECT_TRUE(gate->FindChild("Open")->activeSelf());
  EXPECT_FALSE(gate->FindChild("Caption")->activeSelf());
  tips_->OnClick();
  // Still the one tip from before: an open gate lets the press through without a text.
  EXPECT_EQ(tips.size(), 1u);
  EXPECT_TRUE(button->GetComponent<engine::ui::UIButtonTween>()->enabled());
}

// A general's follower slots as a large badge row under the given parent, by name on the session object; the
// quality name on a label.
TEST_F(HomePanelsTest, BadgeRowAndQualityNameByName) {
  prototest::RecordingHost host;
  game::protocol::ProcessNetwork pn(app::QoMain::gGlobal(), host);
  // Puts the display members under their names; the calls below go through pn.Call and find them
  // there.
  game::protocol::RegisterDisplayMembers(pn);
  Value partners = Value::MakeMap();
  // Filled slots are the entries that are not 0. For [0,4,0,7] those are positions 1 and 3, and
  // the positions, not the ids 4 and 7, choose the badge sprites.
  partners.AsMap().Set(
      int64_t{1003},
      Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"partnerId":1003,"followerIds":[0,4,0,7]})"))));
  partners.AsMap().Set(
      int64_t{1004},
      Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"partnerId":1004,"followerIds":[0,0]})"))));
  app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, partners);
  auto* holder = engine::GameObject::Create("Holder", root);
  pn.Call("ShowPartnerBadges", {Value(1004), Value::Weak(holder)});
  pn.Call("ShowPartnerBadges", {Value(1005), Value::Weak(holder)});
  EXPECT_EQ(holder->childCount(), 0u) << "no slot filled, or no such general: no row";
  pn.Call("ShowPartnerBadges", {Value(1003), Value::Weak(holder)});
  ASSERT_EQ(holder->childCount(), 1u);
  for (int i = 0; i < 6; ++i) Frame();  // the row's data comes a tenth of a second later
  auto* row = holder->children()[0];
  std::vector<bool> shown;
  // Missing sprites are skipped, so the vector stays shorter than expected and the comparison
  // fails if one of the three is gone.
  for (const char* sprite : {"B0", "B1", "B2"})
    if (auto* badge = row->FindChild(sprite)) shown.push_back(badge->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false})) << "slots 1 and 3: sprite 1 (there is no sprite 3)";
  EXPECT_FLOAT_EQ(row->FindChild("B1")->localPosition().x, 63) << "the large layout";
  pn.Call("ShowPartnerBadges", {Value(1003), Value::Weak(holder)});
  EXPECT_EQ(holder->childCount(), 1u) << "drawn again: the row is replaced, not added";
  pn.Call("ShowPartnerBadges", {Value(1004), Value::Weak(holder)});
  EXPECT_EQ(holder->childCount(), 0u) << "the followers gone: no row is left";

  auto* label = engine::GameObject::Create("Quality", root)->AddComponent<engine::ui::UILabel>();
  pn.Call("SetQualityNameLabel", {Value(4), Value::Weak(label)});
  EXPECT_EQ(label->text(), "蓝色+ 1");
  app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, Value());
}

// The panels drawn offscreen into build/screenshots/ for a look.
// A displayed general from the partner store: coloured display name, level digits, centred stars, camp marks; a click
// selects it.
TEST_F(HomePanelsTest, DisplayedGeneralShowsItsRecordAndSelectsOnClick) {
  Account(R"({"nickName":"曹操","leaderKind":0,"headIcon":100001003})");
  Value partners = Value::MakeMap();
  partners.AsMap().Set(
      int64_t{1003},
      Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
          R"({"partnerId":1003,"displayName":"[19FF00]曹操[-]","level":35,"starValue":50000,"followerIds":[0,1,0,2]})"))));
  app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, partners);
  auto* row = ui::QoScirptBehaviour::NewInstance("OneMainShowPartner", root);
  ASSERT_NE(row, nullptr);
  // The general's id, its place in the row and one more value. The place, 2, becomes the end of
  // the object's name.
  std::vector<Value> args = {Value(1003), Value(2), Value(6)};
  row->MemberCall("OneMainShowPartner.SetGeneral", args);
  Frame();
  Frame();
  EXPECT_EQ(row->gameObject()->name(), "OneMainShowPartner2");
  EXPECT_EQ(Text(row, "Name"), "[19FF00]曹操[-]");  // the name in its grade's colour
  std::string level, stars;
  for (auto* digit : row->gameObject()->FindChild("StarRow/Level")->children())
    if (digit->activeSelf()) level += digit->GetComponent<engine::ui::UISprite>()->spriteName();
  auto* starRow = row->gameObject()->FindChild("StarRow/Stars");
  ASSERT_NE(starRow, nullptr);
  // One character per star slot, in order: a star value of 50000 lights five of the seven, which
  // is 10000 a star.
  for (auto* star : starRow->children()) stars += star->activeSelf() ? "*" : ".";
  EXPECT_EQ(level, "35");
  EXPECT_EQ(stars, "*****..");
  EXPECT_FLOAT_EQ(starRow->localPosition().x, 20);  // (7 - 5) x 20 / 2
  // The shown stars stand centred under the figure, the level just left of them.
  const float rowX = starRow->parent()->localPosition().x + starRow->localPosition().x;
  // The stars stand 20 apart, so five of them span 80. Adding up the offsets of the row and its
  // parent puts the first at -40 and the fifth at 40, centred on 0.
  EXPECT_FLOAT_EQ(rowX + starRow->children()[0]->localPosition().x, -40);
  EXPECT_FLOAT_EQ(rowX + starRow->children()[4]->localPosition().x, 40);
  EXPECT_LT(starRow->parent()->localPosition().x + row->gameObject()->FindChild("StarRow/Level")->localPosition().x,
            -40);
  EXPECT_EQ(row->gameObject()->FindChild("Plate/Camp")->GetComponent<engine::ui::UISprite>()->spriteName(), "type0");

  row->MemberCall("OnPanelClick");
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("selectedGeneralId", 0), 1003);
}

// Covers the generals standing in the city: one row per lineup entry, named by its place, and the
// hint mark that the bottom menu sets on them.
TEST_F(HomePanelsTest, CityStandsTheLineupAndMarksAGeneralWithAHint) {
  Account(R"({"nickName":"a","lineup":[1003,1004]})");
  auto* city = Open("MainCityPanel");
  ASSERT_NE(city, nullptr);
  auto* holder = city->gameObject()->FindChild("Generals");
  ASSERT_EQ(holder->children().size(), 2u);
  auto* second = holder->FindChild("OneMainShowPartner1");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->FindChild("Mark")->activeSelf());
  auto* bottom = Open("BottomMenuPanel");
  ASSERT_NE(bottom, nullptr);
  std::vector<Value> args = {Value(1004), Value(true)};
  // The call goes to the bottom menu, but the mark appears on the city's row for general 1004. The
  // row of 1003 must stay unmarked, so the general's id picks the row.
  bottom->MemberCall("SetGeneralDot", args);
  EXPECT_TRUE(second->FindChild("Mark")->activeSelf());
  EXPECT_FALSE(holder->FindChild("OneMainShowPartner0/Mark")->activeSelf());
  // The city looks again on its ticks: the same lineup keeps its rows, a new one replaces them.
  Value oneSecond(1.0);
  city->MemberCall("OnPanelTick", std::span<const Value>(&oneSecond, 1));
  // Comparing the pointers shows that the row was kept and not rebuilt to look the same.
  EXPECT_EQ(holder->FindChild("OneMainShowPartner1"), second);
  Account(R"({"nickName":"a","lineup":[1005]})");
  city->MemberCall("OnPanelTick", std::span<const Value>(&oneSecond, 1));
  // The frame lets the replaced rows leave the holder before the children are counted.
  Frame();
  ASSERT_EQ(holder->children().size(), 1u);
  EXPECT_EQ(holder->children()[0]->GetComponent<ui::QoScirptBehaviour>()->GetInt("generalId", 0), 1005);
}

// Covers the way back to the city by name. OnSubPanelOpened notes the panel over it, and
// RestoreMain both shows the city again and drops that note; the other panel itself stays open.
TEST_F(HomePanelsTest, CityRestoredByNameShowsItselfAndForgetsThePanelOverIt) {
  auto* city = Open("MainCityPanel");
  ASSERT_NE(city, nullptr);
  auto* over = Open("PanelGameSettings");
  ASSERT_NE(over, nullptr);
  Value key(std::string("PanelGameSettings"));
  city->MemberCall("OnSubPanelOpened", std::span<const Value>(&key, 1));
  city->gameObject()->SetActive(false);
  city->MemberCall("RestoreMain");
  EXPECT_TRUE(city->gameObject()->activeSelf());
  // Nothing is noted over the city any more: its back key closes nothing.
  city->MemberCall("Close");
  EXPECT_TRUE(over->gameObject()->activeSelf());
}

// The list holds the positions of the badges to show, so {0, 2} gives "101". The two layouts are
// then applied one after the other to the same row, so the default one has to undo what the large
// one moved.
TEST_F(HomePanelsTest, BadgeRowShowsTheListedBadgesInEitherLayout) {
  auto* group = ui::QoScirptBehaviour::NewInstance("OneBadgeGroup", root);
  ASSERT_NE(group, nullptr);
  Value list = Value::MakeList();
  for (int i : {0, 2}) list.AsList().push_back(Value(i));
  group->MemberCall("SetData", std::span<const Value>(&list, 1));
  std::string shown;
  for (const char* badge : {"B0", "B1", "B2"}) shown += group->gameObject()->FindChild(badge)->activeSelf() ? "1" : "0";
  EXPECT_EQ(shown, "101");
  group->MemberCall("OneBadgeGroup.ApplyLargeLayout");
  EXPECT_FLOAT_EQ(group->gameObject()->FindChild("B1")->localPosition().x, 63);
  EXPECT_FLOAT_EQ(group->gameObject()->FindChild("B1")->localPosition().z, -50);
  group->MemberCall("OneBadgeGroup.ApplyDefaultLayout");
  EXPECT_FLOAT_EQ(group->gameObject()->FindChild("B2")->localPosition().x, 34);
  EXPECT_FLOAT_EQ(group->gameObject()->FindChild("L0")->localScale().x, 10);
}

// Covers the head's drawing and the conditions of its press. A star value of 30000 lights three
// stars, and filling the head sends two requests, one for the image and one for the quality frame.
TEST_F(HomePanelsTest, ShortcutHeadDrawsStarsAndOpensOnlyForAViewablePlayer) {
  auto* head = ui::QoScirptBehaviour::NewInstance("MainShortcutButton", root);
  ASSERT_NE(head, nullptr);
  std::vector<Value> args = {Value(1003), Value(12), Value(30000), Value(3), Value(0)};
  head->MemberCall("MainShortcutButton.SetHead", args);
  std::string stars;
  for (auto* star : head->gameObject()->FindChild("Stars")->children()) stars += star->activeSelf() ? "*" : ".";
  EXPECT_EQ(stars, "***....");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].rfind("LoadPartnerImage 1003", 0), 0u) << requests[0];
  EXPECT_EQ(requests[1].rfind("SetQualityFrame 3", 0), 0u) << requests[1];

  auto& g = app::QoMain::gGlobal();
  // Set to a value of its own, so the end of the test can tell that the press selected the other
  // player's general and left the player's own selection alone.
  g.SetInt("selectedGeneralId", 5);
  g.SetInt("SelectedOtherPartnerId", 0);
  head->MemberCall("OnPanelClick");  // no viewed player
  EXPECT_EQ(g.GetInt("SelectedOtherPartnerId", 0), 0);
  // The press needs the detail view marked as open and a viewed player's record. The id 100000001
  // is refused and 100000000 is accepted, so the limit itself still counts as viewable.
  g.SetInt("PlayerDetailOpen", 1);
  g.SetObject("OtherPlayerRecord",
              Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"uid":100000001})"))));
  head->MemberCall("OnPanelClick");  // a player id above 100000000 is not viewable
  EXPECT_EQ(g.GetInt("SelectedOtherPartnerId", 0), 0);
  g.SetObject("OtherPlayerRecord",
              Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"uid":100000000})"))));
  head->MemberCall("OnPanelClick");
  EXPECT_EQ(g.GetInt("SelectedOtherPartnerId", 0), 1003);
  EXPECT_EQ(g.GetInt("selectedGeneralId", 0), 5) << "the player's own selection stays";
  // Both values live in the global object, so they are put back for the tests that follow.
  g.SetInt("PlayerDetailOpen", 0);
  g.SetObject("OtherPlayerRecord", Value());
}

TEST_F(HomePanelsTest, SmallRowsAndMarkers) {
  auto* marker = ui::QoScirptBehaviour::NewInstance("OneStateMarker", root);
  ASSERT_NE(marker, nullptr);
  // Each digit stands for one child sprite in order, 1 when it is active. One marker goes through
  // the states in turn, so each state also has to switch off what the one before it lit: 5 lights
  // five sprites and 6 none.
  const std::pair<int, const char*> states[] = {{0, "00000"}, {1, "00100"}, {2, "01010"}, {3, "01110"},
                                                {4, "01111"}, {5, "11111"}, {6, "00000"}};
  for (const auto& [state, pattern] : states) {
    Value arg(state);
    marker->MemberCall("SetState", std::span<const Value>(&arg, 1));
    std::string shown;
    for (auto* sprite : marker->gameObject()->children()) shown += sprite->activeSelf() ? "1" : "0";
    EXPECT_EQ(shown, pattern) << state;
  }

  auto* condition = ui::QoScirptBehaviour::NewInstance("OneConditionRow", root);
  ASSERT_NE(condition, nullptr);
  condition->gameObject()->SetLocalScale({0.5f, 0.5f, 1});
  std::vector<Value> args = {Value(true), Value("等级"), Value(30), Value(false), Value(4100)};
  condition->MemberCall("SetData", args);
  EXPECT_EQ(condition->gameObject()->FindChild("Frame")->GetComponent<engine::ui::UISprite>()->spriteName(),
            "FrameRed");
  EXPECT_FLOAT_EQ(condition->gameObject()->localScale().x, 0.5f);  // no enlarging: the scale stays
  EXPECT_EQ(requests.back().rfind("SetPartnerIconSprite 4100", 0), 0u) << requests.back();

  auto* rank = ui::QoScirptBehaviour::NewInstance("OneRankTextRow", root);
  ASSERT_NE(rank, nullptr);
  std::vector<Value> rankArgs = {
      Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"displayName":"[ff0000]x[-]"})"))), Value(0)};
  rank->MemberCall("SetData", rankArgs);
  // Here the tags in the name are escaped and shown as written, unlike the displayed general
  // above, whose name keeps its colour.
  EXPECT_EQ(Text(rank, "Name"), engine::render::EscapeMarkup("[ff0000]x[-]"));
}

// Empty image names leave the three textures unset but must not stop the "Show" animation from
// starting.
TEST_F(HomePanelsTest, AnimationPlayerPlaysEvenWithoutImages) {
  auto* player = Open("OneAnimationPlayer");
  ASSERT_NE(player, nullptr);
  std::vector<Value> names = {Value(""), Value(""), Value("")};
  player->MemberCall("OneAnimationPlayer.PlayWithImages", names);
  auto* animation = player->gameObject()->GetComponent<engine::ui::Animation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->IsPlaying("Show"));
  for (const char* image : {"I0", "I1", "I2"})
    EXPECT_EQ(player->gameObject()->FindChild(image)->GetComponent<engine::ui::UITexture>()->mainTexture(), nullptr);
  player->MemberCall("Close");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("OneAnimationPlayer"));
}

// Covers a list that grows by one row a frame. New data in the middle of that growth drops the
// rows already made and begins again.
TEST_F(HomePanelsTest, ListForwarderGrowsARowAFrameAndRestartsOnNewData) {
  auto* list = ui::QoScirptBehaviour::NewInstance("OneListForwarder", root);
  ASSERT_NE(list, nullptr);
  auto group = [](int n) {
    auto g = core::MakeRef<net::DynNetGroup>();
    for (int i = 0; i < n; ++i)
      g->Add(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode("{\"rowText1\":\"r" + std::to_string(i) + "\"}")));
    return Value(g);
  };
  auto rows = [&] {
    size_t alive = 0;
    // Rows on their way out can still be among the children, so only those not being destroyed are
    // counted.
    for (auto* row : list->gameObject()->FindChild("Rows")->children()) alive += row->destroying() ? 0 : 1;
    return alive;
  };
  Value three = group(3);
  list->MemberCall("SetData", std::span<const Value>(&three, 1));
  EXPECT_EQ(rows(), 0u);
  Frame();
  EXPECT_EQ(rows(), 1u);
  Frame();
  EXPECT_EQ(rows(), 2u);
  Value two = group(2);  // a new list mid-way starts again from its first record
  list->MemberCall("SetData", std::span<const Value>(&two, 1));
  Frame();
  Frame();
  Frame();
  Frame();
  // Four frames for two records: exactly two rows shows that the old three-record list no longer
  // adds to them.
  EXPECT_EQ(rows(), 2u);
  Value none = group(0);
  list->MemberCall("SetData", std::span<const Value>(&none, 1));
  Frame();
  EXPECT_EQ(rows(), 0u);
}

// Adds an offscreen screen of 960 by 640 and a UI system to the panel fixture, so the same panels
// are drawn into image files. The screen and the system have to outlive the drawing and are taken
// down before the base fixture.
class HomeScreenshotTest : public HomePanelsTest {
 protected:
  void SetUp() override {
    // The base goes first, because the templates and panel classes have to be in place. It also
    // creates a root, which is replaced below.
    HomePanelsTest::SetUp();
    auto backend = engine::render::OffscreenBackend::Create(960, 640);
    ASSERT_TRUE(backend.ok()) << backend.error();
    screen = std::move(backend).value();
    system = std::make_unique<engine::ui::UiSystem>(*engine, *screen);
    // Panels are opened under the scene's login root, which also gets a UIRoot component, so they
    // hang below a UI root when drawn.
    root = engine::GameObject::Find(app::SceneName::kLoginUIRoot);
    root->AddComponent<engine::ui::UIRoot>();
  }
  void TearDown() override {
    // The system was built from references to the engine and the screen, so it goes while both
    // still exist.
    system.reset();
    HomePanelsTest::TearDown();
  }
  // Runs one frame so that the panel's present state is drawn, then writes the picture under the
  // given name.
  void Shot(const std::string& name) {
    Frame();
    engine::ui::testing::SaveScreenshot(*screen, name);
  }
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  // Declared after the screen, so it is also destroyed before it should TearDown not have released
  // it.
  std::unique_ptr<engine::ui::UiSystem> system;
};

// Draws five panels one at a time into image files. The pictures are not compared with anything:
// the test fails only if the set-up fails or a panel does not open.
TEST_F(HomeScreenshotTest, PanelsDrawn) {
  Account(R"({"nickName":"曹操","LV":35,"exp":1200,"vip":2,"gmoney":300,"playerId":10086,"buyToday":{"2":3},)"
          R"("values":{"12":100}})");
  // One below the account's level 35, so the level-up pop-up has a step to show.
  app::QoMain::gGlobal().SetInt(game::protocol::store::LastShownLevel, 34);
  struct Shown {
    const char* panel;
    const char* file;
  } shots[] = {{"PanelMainLeft", "home_main_left.png"},
               {"PopupBuyCoins", "home_buy_coins.png"},
               {"PanelSettings", "home_settings.png"},
               {"PopupLevelUp", "home_level_up.png"},
               {"PanelMyPlayerInfo", "home_player_info.png"}};
  for (const auto& s : shots) {
    auto* panel = Open(s.panel);
    ASSERT_NE(panel, nullptr) << s.panel;
    Shot(s.file);
    // Closed and given a frame before the next one opens, so a picture holds one panel and not the
    // one before it.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(s.panel, false);
    Frame();
  }
}

}  // namespace

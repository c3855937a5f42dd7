// From login to the main screen against the local stack on loopback, headless and in-process: every panel of the
// main screen opened and closed by a pointer press on its button, labels and digit sprites checked against the
// account record the stack sent, and screenshots of the main screen and its pop-ups under the build folder.
#include "boot/PlatformSdkBridge.h"
#include "game/rules/GeneralRules.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;
using HomeRoadTest = RoadFixture;

TEST_F(HomeRoadTest, EveryMainScreenPanelOpensAndClosesThroughItsButton) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto& problems = tools.problems;
  auto& saved = tools.saved;
  std::vector<std::string> tips;
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto shoot = [&](const std::string& name) { return tools.Shoot(name); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  Value sent;  // the account record as the stack holds it
  auto openAndClose = [&](std::vector<Step>& steps, std::string_view host, std::string_view button,
                          std::string_view panel, std::string shot = {}) {
    std::string h(host), b(button), p(panel);
    steps.push_back({"press " + h + "/" + b, [=] { return press(h, b); }});
    steps.push_back({p + " shown", [=] { return Shown(p); }});
    steps.push_back({p + " settles", settle(8)});
    if (!shot.empty()) steps.push_back({"screenshot " + shot, [=] { return shoot(shot); }});
    steps.push_back({"press " + p + "/CloseButton", [=] { return press(p, "CloseButton"); }});
    steps.push_back({p + " closed", [=] { return !Shown(p); }});
    steps.push_back({p + " gone", settle(4)});
  };

  std::vector<Step> steps;
  steps.push_back({"main scene with the left bar's name", [&] {
                     if (!client::ClientHost::MainSceneReached() || !Shown("PanelMainLeft")) return false;
                     return LabelText("PanelMainLeft", "Name") != "" && LabelText("PanelMainLeft", "Name") != "<none>";
                   }});
  steps.push_back({"main screen settles", settle(15)});
  steps.push_back(
      {"left bar shows the account the stack sent", [&] {
         auto record = stack_->world->Record(1, "Account");
         if (!record || !record.value().IsMap()) {
           problems.push_back("no account record in the stack");
           return true;
         }
         sent = record.value();
         const Value* name = sent.AsMap().Get("nickName");
         const Value* level = sent.AsMap().Get("LV");
         check(name && LabelText("PanelMainLeft", "Name") == name->AsString(),
               "left bar name " + LabelText("PanelMainLeft", "Name"));
         check(level && Digits("PanelMainLeft", "Level") == level->DebugString(),
               "left bar level digits " + Digits("PanelMainLeft", "Level"));
         // A new player's lineup is its leader at level 1, with the power the stack gives it.
         check(Digits("PanelMainLeft", "Power") ==
                   std::to_string(devstack::GeneralPower(
                       1, game::rules::general::kLeaderStars * game::rules::general::kStarUnit, 0)),
               "power digits " + Digits("PanelMainLeft", "Power"));
         // The lineup's leader stands on the city with its level.
         check(Digits("MainCityPanel", "Generals/OneMainShowPartner0/StarRow/Level") == "1",
               "displayed general's level " + Digits("MainCityPanel", "Generals/OneMainShowPartner0/StarRow/Level"));
         // The marquees stand over the main screen, with the gateway's notice for their idle minutes.
         check(engine::GameObject::Find("HorseLightContent") && engine::GameObject::Find("WorldHorseLightContentnt"),
               "no marquees on the main screen");
         const auto& lights = app::QoMain::gGlobal().gServerHorseLights;
         check(lights.size() == 1 && lights[0] == "欢迎来到三国", "the gateway's marquee texts did not arrive");
         const Value* money = sent.AsMap().Get("money");
         check(money && LabelText("MainCityPanel", "ResourceBar/Coins") == money->DebugString(),
               "coins " + LabelText("MainCityPanel", "ResourceBar/Coins"));
         return true;
       }});
  steps.push_back({"screenshot main screen", [&] { return shoot("main-screen"); }});
  steps.push_back({"no button of the main screen covers another", [&] {
                     ExpectNothingCovered(engine::GameObject::Find("MainMenuRoot"),
                                          {Child("PanelMainLeft", "InfoBack")}, problems);
                     return true;
                   }});

  // The player info pop-up and the five pop-ups it opens.
  steps.push_back({"press the head", [&] { return press("PanelMainLeft", "HeadButton"); }});
  steps.push_back({"player info shown", [&] { return Shown("PanelMyPlayerInfo"); }});
  steps.push_back({"player info settles", settle(8)});
  steps.push_back({"player info shows the account", [&] {
                     const Value* name = sent.IsMap() ? sent.AsMap().Get("nickName") : nullptr;
                     check(name && LabelText("PanelMyPlayerInfo", "Name").find(name->AsString()) != std::string::npos,
                           "player info name " + LabelText("PanelMyPlayerInfo", "Name"));
                     const Value* level = sent.IsMap() ? sent.AsMap().Get("LV") : nullptr;
                     check(level && Digits("PanelMyPlayerInfo", "Level") == level->DebugString(),
                           "player info level digits " + Digits("PanelMyPlayerInfo", "Level"));
                     return true;
                   }});
  steps.push_back({"screenshot player info", [&] { return shoot("player-info"); }});
  openAndClose(steps, "PanelMyPlayerInfo", "HeadButton", "PanelChangeHeadIcon");
  openAndClose(steps, "PanelMyPlayerInfo", "RenameButton", "PanelRename");
  openAndClose(steps, "PanelMyPlayerInfo", "SettingsButton", "PanelSettings", "settings");
  openAndClose(steps, "PanelMyPlayerInfo", "GiftButton", "PopupGiftCode");
  openAndClose(steps, "PanelMyPlayerInfo", "SideButton", "OneCountryWarSides", "country-war-sides");
  steps.push_back({"press the player info's close", [&] { return press("PanelMyPlayerInfo", "CloseButton"); }});
  steps.push_back({"player info closed", [&] { return !Shown("PanelMyPlayerInfo"); }});
  steps.push_back({"player info gone", settle(4)});

  // The game menu and the two pop-ups it opens.
  steps.push_back({"press the menu", [&] { return press("PanelMainLeft", "SettingsButton"); }});
  steps.push_back({"game menu shown", [&] { return Shown("PanelGameSettings"); }});
  steps.push_back({"game menu settles", settle(8)});
  openAndClose(steps, "PanelGameSettings", "SettingsButton", "PanelSettings");
  openAndClose(steps, "PanelGameSettings", "GiftButton", "PopupGiftCode");
  steps.push_back({"press the menu's close", [&] { return press("PanelGameSettings", "CloseButton"); }});
  steps.push_back({"game menu closed", [&] { return !Shown("PanelGameSettings"); }});

  // Stamina has no level gate; coins open from level 10, so the level-1 account gets the tip first.
  openAndClose(steps, "MainCityPanel", "ResourceBar/StaminaButton", "PopupBuyStamina");
  steps.push_back({"press buy coins at level 1", [&] { return press("MainCityPanel", "ResourceBar/CoinsButton"); }});
  steps.push_back({"the level tip", [&] {
                     check(!Shown("PopupBuyCoins"), "buy coins opened below level 10");
                     check(tips.size() == 1, "tips after buy coins: " + std::to_string(tips.size()));
                     return true;
                   }});
  steps.push_back({"the tip fades", settle(120)});
  // A level-up to 10 arrives: its pop-up, then buy coins opens.
  steps.push_back(
      {"level up", [&] {
         auto* account = ClientAccount();
         if (!account) {
           problems.push_back("no account record in the client");
           return true;
         }
         app::QoMain::gGlobal().SetInt(game::protocol::store::LastShownLevel, 1);
         account->SetInt("LV", 10);
         // The stamina the nine levels brought: 12 each.
         Value values = Value::MakeMap();
         values.AsMap().Set("12", Value(120));
         account->SetObject("values", values);
         // Showing it reads the levels.
         ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupLevelUp", game::home::PopLayer(), engine::Vector3{0, 0, -700});
         return true;
       }});
  steps.push_back({"level-up pop-up shown", [&] { return Shown("PopupLevelUp"); }});
  steps.push_back({"level-up settles", settle(8)});
  steps.push_back(
      {"level-up shows the new level", [&] {
         check(LabelText("PopupLevelUp", "OldLevel") == "1" && LabelText("PopupLevelUp", "NewLevel") == "10" &&
                   LabelText("PopupLevelUp", "OldStamina") == "12" && LabelText("PopupLevelUp", "NewStamina") == "120",
               "level-up levels " + LabelText("PopupLevelUp", "OldLevel") + " -> " +
                   LabelText("PopupLevelUp", "NewLevel"));
         return true;
       }});
  steps.push_back({"screenshot level up", [&] { return shoot("level-up"); }});
  steps.push_back({"close the level-up", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupLevelUp", false);
                     return true;
                   }});
  steps.push_back({"level-up closed", [&] { return !Shown("PopupLevelUp"); }});
  openAndClose(steps, "MainCityPanel", "ResourceBar/CoinsButton", "PopupBuyCoins", "buy-coins");
  // The friends open over the city and give it back when closed.
  steps.push_back({"press FriendsButton", [=] { return press("PanelMainLeft", "FriendsButton"); }});
  steps.push_back({"the friends", [] { return Shown("PanelFriends"); }});
  steps.push_back({"close the friends", [=] { return press("PanelFriends", "CloseButton"); }});
  steps.push_back({"left bar back after the friends", [&] {
                     return !Shown("PanelFriends") && Shown("PanelMainLeft") &&
                            Child("PanelMainLeft", "HeadButton")->activeInHierarchy();
                   }});
  // The mailbox opens over the city with the stack's starter mails and gives the city back when closed.
  steps.push_back({"press MailButton", [=] { return press("PanelMainLeft", "MailButton"); }});
  steps.push_back({"the mailbox", [] { return Shown("PanelMail"); }});
  steps.push_back({"the mails", [] { return Child("PanelMail", "Rows/Grid")->childCount() == 3; }});
  steps.push_back({"close the mailbox", [=] { return press("PanelMail", "CloseButton"); }});
  steps.push_back({"left bar back after the mailbox", [&] {
                     return !Shown("PanelMail") && Shown("PanelMainLeft") &&
                            Child("PanelMainLeft", "HeadButton")->activeInHierarchy();
                   }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player, [&] {
    // The tips still show; the test also counts them.
    auto& services = game::home::HomeServices::Instance();
    auto shown = services.tips;
    services.tips = [&tips, shown](std::string_view text) {
      tips.emplace_back(text);
      if (shown) shown(text);
    };
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  EXPECT_EQ(saved.size(), 6u);
  for (const auto& file : saved) std::cout << "screenshot " << file << "\n";
  // No template of the main screen fails, and nothing it shows is refused (chat and the battle engine and scene
  // are other features' panels, asked for by name).
  const std::string_view later[] = {"PanelChat", "PanelMainChatBar", "BattleServer", "BattleField"};
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error &&
        (line.text.find("template") != std::string::npos ||
         line.text.find("could not be shown") != std::string::npos) &&
        std::none_of(std::begin(later), std::end(later),
                     [&](std::string_view name) { return line.text.find(name) != std::string::npos; }))
      ADD_FAILURE() << line.text;
}

// A purchase changes the synchronised account: in the frame the record shows the new stamina, the resource bar
// shows it too (the player sync's refresh, not the bar's own half-second look).
TEST_F(HomeRoadTest, ABoughtStaminaShowsOnTheResourceBarInTheFrameTheRecordChanges) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto stamina = [] {
    auto* account = ClientAccount();
    return account ? account->GetMapInt("values", "12", 0) : -1;
  };
  int32_t before = -1;
  std::vector<Step> steps;
  steps.push_back({"main scene", [] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); }});
  steps.push_back({"main screen settles", tools.Settle(15)});
  steps.push_back({"the bar shows the record", [&] {
                     // The platform bridge's object came through the scene loads from the login to the city.
                     tools.Check(boot::PlatformSdkBridge::BridgeObject() != nullptr, "no platform bridge object");
                     before = stamina();
                     tools.Check(LabelText("MainCityPanel", "ResourceBar/Stamina") == std::to_string(before),
                                 "stamina label " + LabelText("MainCityPanel", "ResourceBar/Stamina"));
                     return true;
                   }});
  steps.push_back(
      {"press the stamina button", [&] { return tools.PressAt("MainCityPanel", "ResourceBar/StaminaButton"); }});
  steps.push_back({"PopupBuyStamina shown", [] { return Shown("PopupBuyStamina"); }});
  steps.push_back({"PopupBuyStamina settles", tools.Settle(8)});
  steps.push_back({"press buy", [&] { return tools.PressAt("PopupBuyStamina", "BuyButton"); }});
  steps.push_back({"the record and the bar change together", [&] {
                     if (stamina() == before) return false;
                     auto* account = ClientAccount();
                     const int64_t diamonds = int64_t{account->GetInt("gmoney", 0)} + account->GetInt("gmoneyFree", 0);
                     tools.Check(LabelText("MainCityPanel", "ResourceBar/Stamina") == std::to_string(stamina()),
                                 "stamina " + std::to_string(stamina()) + " shown as " +
                                     LabelText("MainCityPanel", "ResourceBar/Stamina"));
                     tools.Check(LabelText("MainCityPanel", "ResourceBar/Diamonds") == std::to_string(diamonds),
                                 "diamonds " + std::to_string(diamonds) + " shown as " +
                                     LabelText("MainCityPanel", "ResourceBar/Diamonds"));
                     return true;
                   }});
  Player player(std::move(steps));
  EXPECT_EQ(run.Run(*this, player), 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  // The stack saved the purchase the bar shows.
  auto record = stack_->world->Record(1, "Account");
  ASSERT_TRUE(record && record.value().IsMap());
  const Value* values = record.value().AsMap().Get("values");
  const Value* saved = values && values->IsMap() ? values->AsMap().Get("12") : nullptr;
  ASSERT_NE(saved, nullptr);
  EXPECT_GT(saved->ToInt64().value_or(0), before);
}

}  // namespace

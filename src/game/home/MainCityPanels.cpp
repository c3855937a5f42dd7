// The main city's own panels: the city screen, the bottom menu, the activity bar, the formation entry, the share
// prompt and role creation, with the members the rest of the client calls on them; and the game menu.
#include <algorithm>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/campaign/TutorialKeys.h"
#include "game/home/GeneralDisplay.h"
#include "game/home/HomePanels.h"
#include "game/home/Marquees.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/ActivityRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

inline constexpr std::string_view kKaiFuDataInitFinish = "KaiFuDataInitFinish";
// The city map: a picture of the image packages under the whole main screen.
inline constexpr std::string_view kCityMapPicture = "MainCity.png";
inline constexpr std::string_view kPanelArena = "PanelArena";
inline constexpr float kArenaDepth = -150;

namespace {

// A dot object of a panel shown exactly when its flag in the global int store is 1.
void ShowDot(ui::PanelBase& panel, const char* child, std::string_view flag) {
  auto* root = panel.gameObject();
  auto* dot = root ? root->FindChild(child) : nullptr;
  if (dot) dot->SetActive(ui::GlobalStore().GetInt(flag, 0) == 1);
}

using Fn = std::function<Value(ui::PanelBase&, std::span<const Value>)>;

template <typename T>
void Member(engine::NativeClass& type, const char* name, std::function<void(T&, std::span<const Value>)> body) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([body](T& p, std::span<const Value> a) {
                          body(p, a);
                          return Value();
                        }));
}

std::string TextArg(std::span<const Value> a) {
  return !a.empty() && a[0].IsString() ? a[0].AsString() : std::string();
}

// A feature's screen opened over the city from its entry on the main screen, the city told it is current.
void OpenOverCity(std::string_view key) {
  auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel);
  if (city) city->MemberCall("BeforeFeatureOpen");
  if (!ui::QoScirptBehaviour::ShowHotUpdatePanel(key, MainLayer(), engine::Vector3{0, 0, -900})) return;
  if (city) {
    Value name(std::string{key});
    city->MemberCall("SetData", std::span<const Value>(&name, 1));
  }
}

// A guide step that waits for a screen the city opens goes on once it is open.
void LetGuideStepGoOn() {
  if (const auto& call = HomeServices::Instance().callNetwork) call("RefreshTutorialStep", {});
}

// The screens whose closing over the city answers the last row of a running guide line (the line that points at
// their close).
struct GuideClose {
  std::string_view panel;
  int32_t line;
};
constexpr GuideClose kGuideCloses[] = {{"PanelArenaRankReward", 53}, {"PanelDailyQuest", 16}, {"PanelDailyQuest", 58}};

void AnswerGuideClose(const std::string& panelKey) {
  namespace tutorial = campaign::tutorial;
  auto& global = ui::GlobalStore();
  if (global.GetInt(tutorial::kTutorialRunning, 0) <= 0) return;
  for (const GuideClose& close : kGuideCloses)
    if (close.panel == panelKey && global.GetInt(tutorial::kTutorialLine, 0) == close.line)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(tutorial::panel::TutorialGuide))
        guide->MemberCall("NextTutorial");
}

}  // namespace

void OpenVipView(engine::Vector3 at) {
  auto* shop = ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelChargeShop, MainLayer(), at);
  if (!shop) return;
  auto* a = StoredAccount();
  Value level(a ? a->GetInt(account::vip, 0) : 0);
  shop->MemberCall("OpenAtVipPage", std::span<const Value>(&level, 1));
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
    Value key(kPanelChargeShop);
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}

// The city screen: on load it marks the city data ready and shows the city map, which the loading screen waits for.
class MainCityPanel : public ui::PanelBase {
 public:
  static constexpr int32_t kAllianceLevel = 20;
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    ShowMarquees();
    ui::GlobalStore().SetInt(kKaiFuDataInitFinish, 1);
    ShowCityMap();
  }
  void SetData(const std::string& panelKey) { overCity_ = panelKey; }
  void OnPanelClosed(const std::string& panelKey) {
    if (panelKey == overCity_) overCity_.clear();
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    AnswerGuideClose(panelKey);
  }
  void BeforeFeatureOpen() {}
  // The back key's last step: the panel over the city closes and the city shows again; the city alone stays.
  void Close() {
    if (overCity_.empty()) return;
    const std::string key = overCity_;
    ui::QoScirptBehaviour::CloseHotUpdatePanel(key, false);
    OnPanelClosed(key);
  }
  void OnPanelShow() {
    RefreshResources();
    RefreshGenerals();
  }
  // The account changes without telling the city: the bar looks twice a second and redraws what changed.
  void OnPanelTick(float dt) {
    sinceRefresh_ += dt;
    if (sinceRefresh_ < 0.5f) return;
    sinceRefresh_ = 0;
    RefreshResources();
    RefreshGenerals();
  }
  // The lineup's generals stand on the city, one row each in the display slots; rebuilt when the lineup changes.
  void RefreshGenerals() {
    auto* a = StoredAccount();
    auto* holder = gameObject() ? gameObject()->FindChild("Generals") : nullptr;
    if (!a || !holder) return;
    Value lineup = a->GetObject(protocol::field::lineup, Value());
    const size_t count = lineup.IsList() ? std::min(lineup.AsList().size(), std::size(kShowSlots)) : 0;
    bool same = count == shownLineup_.size();
    for (size_t i = 0; same && i < count; ++i)
      same = net::DynNetObject::ToInt(lineup.AsList()[i]).value_or(0) == shownLineup_[i];
    if (same) return;
    app::Global::DestroyChildren(holder);
    shownLineup_.clear();
    // The generals standing on the city, by general id: the guide points at the leader's.
    Value heads = Value::MakeMap();
    for (size_t i = 0; i < count; ++i) {
      const int32_t id = net::DynNetObject::ToInt(lineup.AsList()[i]).value_or(0);
      shownLineup_.push_back(id);
      auto* row = ui::QoScirptBehaviour::NewInstance("OneMainShowPartner", holder);
      if (!row) continue;
      std::vector<Value> args = {Value(id), Value(static_cast<int32_t>(i)), Value(kShowSlots[i])};
      row->MemberCall("OneMainShowPartner.SetGeneral", args);
      heads.AsMap().Set(std::to_string(id), Value::Weak(row->gameObject()));
    }
    if (auto* b = dsb()) b->SetObject(std::string(kLeaderHeads), heads);
  }
  // The resource bar (the top bar of the main screen): coins, diamonds (paid and free) and stamina of the account
  // record. The player sync calls it as "Refresh" when the account's currencies change.
  void RefreshResources() {
    auto* a = StoredAccount();
    if (!a) return;
    const int64_t shown[3] = {a->GetInt(account::money, 0),
                              int64_t{a->GetInt(account::gmoney, 0)} + a->GetInt(account::gmoneyFree, 0),
                              a->GetMapInt(account::values, account::staminaEntry, 0)};
    static constexpr std::string_view kLabels[3] = {"ResourceBar/Coins", "ResourceBar/Diamonds", "ResourceBar/Stamina"};
    for (int i = 0; i < 3; ++i) {
      if (shown[i] == shownResources_[i]) continue;
      shownResources_[i] = shown[i];
      SetText(kLabels[i], std::to_string(shown[i]));
    }
  }
  // The bar's buttons open the purchase pop-ups on the pop-up layer; coins only from level 10.
  // The "+" by the diamonds: the charge shop over the city.
  void OpenChargeShop() {
    BeforeFeatureOpen();
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelChargeShop, MainLayer(), engine::Vector3{0, 0, -900}))
      SetData(std::string(kPanelChargeShop));
  }
  void OpenBuyCoins() {
    auto* a = StoredAccount();
    if (!a || a->GetInt(account::LV, 0) < 10) {
      HomeServices::Instance().tips(ui::GlobalStore().GetMsg(msg::tipBuyCoinLevel));
      return;
    }
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PopupBuyCoins, PopLayer(), engine::Vector3{0, 0, -600});
  }
  void OpenBuyStamina() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PopupBuyStamina, PopLayer(), engine::Vector3{0, 0, -600});
  }
  // The campaign's gate on the city: the chapter selection, over the city.
  void OpenCampaign() {
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelChapterSelect, MainLayer(), engine::Vector3{0, 0, -300}))
      overCity_ = std::string(panel::PanelChapterSelect);
  }
  // The quest panel over the city.
  void OpenQuests() {
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelDailyQuest, MainLayer(), engine::Vector3{0, 0, -300})) {
      overCity_ = std::string(kPanelDailyQuest);
      LetGuideStepGoOn();
    }
  }
  // The challenge hub over the city.
  void OpenChallenge() {
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelChallengeHub, MainLayer(), engine::Vector3{0, 0, -300})) {
      overCity_ = std::string(kPanelChallengeHub);
      LetGuideStepGoOn();
    }
  }
  // The recruit hall over the city.
  void OpenRecruitHall() {
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelRecruitHall, MainLayer(), engine::Vector3{0, 0, -300}))
      overCity_ = std::string(kPanelRecruitHall);
  }
  // The lucky wheel opens with the stack's answer to its opening request.
  void OpenLuckyWheel() { HomeServices::Instance().callNetwork("SendLuckyWheel", {Value(0)}); }
  void OpenFortuneWheel() { HomeServices::Instance().callNetwork("SendFortuneWheelSpin", {Value(0)}); }
  void OpenMonopoly() { HomeServices::Instance().callNetwork("SendLuckyDogRequest", {}); }
  void OpenWhackAMole() { HomeServices::Instance().callNetwork("SendWhackAMoleOpen", {}); }
  void OpenProtectionFee() { HomeServices::Instance().callNetwork("SendProtectionFeeOpen", {}); }
  // The arena's gate on the city; the battle scene opens it again by its key after an arena fight.
  void OpenArena() {
    ReopenPanel(std::string(kPanelArena));
    LetGuideStepGoOn();
  }
  // The king election opens with the candidates' reply.
  void OpenKingElection() { HomeServices::Instance().callNetwork("RequestKingCandidates", {}); }
  void OpenRankedSeason() { HomeServices::Instance().callNetwork("RequestRankedSeason", {}); }
  // The alliance from level 20: the player's own when in one, else the list to join or found one.
  void OpenAlliance() {
    auto* a = StoredAccount();
    if (!a || a->GetInt(account::LV, 0) < kAllianceLevel) {
      HomeServices::Instance().tips(ui::GlobalStore().GetMsg("MSG_ALLY_LEVEL_NEEDED"));
      return;
    }
    HomeServices::Instance().callNetwork(a->GetInt(account::allyId, 0) > 0 ? "RequestMyAlly" : "RequestAllyList", {});
  }
  // A panel shown over the city by a reply; the back key and closing return to the city.
  void NoteSubPanel(const std::string& panelKey) { overCity_ = panelKey; }
  void ForgetPanel(const std::string& panelKey) {
    if (panelKey == overCity_) overCity_.clear();
  }
  // The draw result and its draw panel are gone (the draw panel forgotten just before): the city's layer shows again.
  void OnDrawResultClosed() { ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true); }
  // The hall's draw panel opened over the city: SetData has noted it; the city keeps its own screen as it is.
  void OnDrawPanelOpened() {}
  // The city shows itself again, nothing noted over it; callers show the main layer themselves.
  void RestoreMain() {
    overCity_.clear();
    if (gameObject() && !gameObject()->activeSelf()) gameObject()->SetActive(true);
    OnPanelShow();
  }
  void ReturnToMainScreen() {
    RestoreMain();
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
  }
  void ReopenPanel(const std::string& panelKey) {
    if (panelKey != kPanelArena) {
      core::Logger::LogWarning("MainCityPanel.ReopenPanel: " + panelKey + " is not reopened from the city");
      return;
    }
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(panelKey, MainLayer(), engine::Vector3{0, 0, kArenaDepth}))
      overCity_ = panelKey;
  }
  void RefreshRedDots() {
    ShowDot(*this, "BagDot", protocol::reddot::bagRedDot);
    ShowDot(*this, "FormationDot", protocol::reddot::formationRedDot);
    bool retention = false;
    for (int i = 1; i <= 5; ++i)
      retention |= ui::GlobalStore().GetInt(std::string(protocol::reddot::retentionPrefix) + std::to_string(i), 0) == 1;
    if (auto* dot = gameObject() ? gameObject()->FindChild("RetentionDot") : nullptr) dot->SetActive(retention);
  }
  const std::string& overCity() const { return overCity_; }

 private:
  // The map fills the screen behind every panel (wider screens see more of its sides stretched).
  static void ShowCityMap() {
    auto* manager = ui::QoUIManager::instance.Get();
    if (auto* map = manager ? manager->texMap.Get() : nullptr) {
      const int height = 640;
      const int width = std::max(
          960, engine::Screen::height() > 0 ? height * engine::Screen::width() / engine::Screen::height() : 960);
      map->SetDimensions(width, height);
      map->SetDepth(-100);
      boot::QoResourceManager::LoadImage("", kCityMapPicture, map);
    }
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Map, false);
  }
  // The two marquees stand over the main screen from the city's start; they outlive the city panel's redraws.
  static void ShowMarquees() {
    for (std::string_view name : {kHorseLightTemplate, kWorldHorseLightTemplate}) {
      if (engine::GameObject::Find(name)) continue;
      auto prefab = ui::QoScirptBehaviour::LoadHotUpdatePrefab(name);
      auto* layer = MainLayer();
      if (!prefab || !layer) {
        core::Logger::LogError("MainCityPanel: the marquee " + std::string(name) + " could not be shown");
        continue;
      }
      engine::GameObject* marquee = prefab->Instantiate(layer);
      marquee->SetName(std::string(name));
      marquee->SetLocalPosition(prefab->prototype().localPosition());
    }
  }
  void SetText(std::string_view path, const std::string& text) {
    auto* object = gameObject() ? gameObject()->FindChild(path) : nullptr;
    if (auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr) label->SetText(text);
  }
  std::string overCity_;
  static constexpr std::string_view kPanelDailyQuest = "PanelDailyQuest";
  static constexpr std::string_view kPanelChallengeHub = "PanelChallengeHub";
  static constexpr std::string_view kPanelRecruitHall = "PanelHeroShowcase";
  static constexpr int32_t kShowSlots[] = {1, 2, 4, 5, 6};
  float sinceRefresh_ = 0;
  std::vector<int32_t> shownLineup_;
  int64_t shownResources_[3] = {-1, -1, -1};
};

class BottomMenuPanel : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void RefreshBagDot() { ShowDot(*this, "BagDot", protocol::reddot::bagRedDot); }
  void RefreshFormationDot() { ShowDot(*this, "FormationDot", protocol::reddot::formationRedDot); }
  void SetGeneralsDot(bool any) {
    if (auto* dot = gameObject() ? gameObject()->FindChild("GeneralsDot") : nullptr) dot->SetActive(any);
  }
  // The shop entry opens the general shop over the city.
  void OpenShop() {
    ui::GlobalStore().SetInt(kShopOpenIdKey, kGeneralShop);
    OpenOverCity(kPanelShop);
  }
  // The roster, the development panel and the formation screen open over the city alike.
  void OpenGenerals() { OpenOverCity(kPanelPartnerList); }
  void OpenDevelop() { OpenOverCity(kPanelPartnerDevelop); }
  void OpenFormation() {
    OpenOverCity(kPanelFormation);
    LetGuideStepGoOn();
  }
  // The bag entry opens the bag over the city.
  void OpenBag() { OpenOverCity(kPanelBag); }

 private:
  static constexpr std::string_view kPanelPartnerList = "PanelPartnerList";
  static constexpr std::string_view kPanelPartnerDevelop = "PanelPartnerDevelop";
  static constexpr std::string_view kPanelFormation = "PanelFormation";
  static constexpr std::string_view kPanelBag = protocol::panel::PanelBag;
  static constexpr std::string_view kShopOpenIdKey = "shopOpenId";
  static constexpr std::string_view kPanelShop = "PanelShop";
  static constexpr int32_t kGeneralShop = 1;
};

class ActivityBarPanel : public ui::PanelBase {
 public:
  // The pass pokes only an open bar: a bar that opens draws from the flags.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    RefreshVipDot();
    RefreshActivityDot();
  }
  // The luxury pack's entry: there while a luxury pack is on offer.
  void RefreshLuxuryEntry() {
    auto* entry = gameObject() ? gameObject()->FindChild("Luxury") : nullptr;
    if (!entry) return;
    auto* activity = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    entry->SetActive(activity && activity->GetInt(rules::activity::luxuryReward, 0) > 0);
  }
  void OpenLuxury() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelLuxury, PopLayer(), engine::Vector3{0, 0, -600});
  }
  void RefreshVipDot() { ShowDot(*this, "VipDot", protocol::reddot::vipRewardRedDot); }
  // The activities' dot: any kind's type flag in ProcessNetwork's bool store.
  void RefreshActivityDot() {
    auto* dot = gameObject() ? gameObject()->FindChild("ActivityDot") : nullptr;
    auto& ask = HomeServices::Instance().askNetwork;
    if (!dot || !ask) return;
    bool any = false;
    const std::string prefix(protocol::reddot::activityTypeFlagPrefix);
    for (const auto& kind : rules::activity::kKinds) {
      const Value flag = ask("GetBool", {Value(prefix + std::to_string(kind.kind)), Value(false)});
      any = any || (flag.IsBool() && flag.AsBool());
    }
    dot->SetActive(any);
    RefreshLuxuryEntry();
  }
  // The activities panel on the main layer, the main screen told it is current.
  void OpenActivities() { OpenOnMain(kPanelActivities); }
  // The new player's seven-day event; the retention event on its default type (openers store the type to show).
  void OpenSevenDay() { OpenOnMain(kPanelSevenDay); }
  void OpenRetention() {
    ui::GlobalStore().SetInt(kRetentionTypeInt, 0);
    OpenOnMain(kPanelRetention);
  }
  // The daily login's list over the city.
  void OpenDayLogin() { OpenOnMain(kPanelDayLogin); }
  // The week's timed events; the target race, whose panel its ranking's reply opens.
  void OpenWeeklyEvents() { OpenOnMain(kPanelWeeklyEvents); }
  void OpenTargetRace() {
    if (auto& call = HomeServices::Instance().callNetwork) call("RequestTargetRaceRanking", {});
  }
  // The martial souls of the generals (the first general's when none is chosen yet).
  void OpenSouls() { OpenOverCity(kPanelSouls); }
  // The VIP entry: the charge shop's VIP view at the player's level.
  void OpenVip() { OpenVipView(engine::Vector3{0, 0, -950}); }
  void OpenFirstCharge() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelFirstCharge, PopLayer(), engine::Vector3{0, 0, -600});
  }
  void OpenFirstChargeTiers() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelFirstChargeTiers, PopLayer(), engine::Vector3{0, 0, -600});
  }
  // The catalogue of generals and items: the lowest catalogue the table holds (a limited draw event opens its own).
  void OpenCatalogue() {
    int32_t catalogue = 0;
    for (int32_t n = 1; n <= kLastCatalogue && catalogue == 0; ++n)
      if (ui::GlobalStore().GetCsvIntList(kCatalogueTable, std::to_string(n) + "_0", "itemIDs")) catalogue = n;
    if (catalogue == 0) {
      core::Logger::LogWarning("the catalogue table lists no catalogue");
      return;
    }
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelTreasureCatalog, MainLayer(), {0, 0, -900});
    if (!panel) return;
    Value n(catalogue);
    panel->MemberCall("SetData", std::span<const Value>(&n, 1));
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value key{std::string(kPanelTreasureCatalog)};
      city->MemberCall("SetData", std::span<const Value>(&key, 1));
    }
  }

 private:
  static constexpr std::string_view kPanelTreasureCatalog = "PanelTreasureCatalog";
  static void OpenOnMain(std::string_view key) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(key, MainLayer(), engine::Vector3{0, 0, -900});
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value name{std::string(key)};
      city->MemberCall("SetData", std::span<const Value>(&name, 1));
    }
  }
  static constexpr std::string_view kPanelActivities = "PanelHuoDongSystem";
  static constexpr std::string_view kPanelSevenDay = "PanelSevenDayEvent";
  static constexpr std::string_view kPanelRetention = "PanelRetentionEvent";
  static constexpr std::string_view kRetentionTypeInt = "__PVI";  // the type the retention panel shows first
  static constexpr std::string_view kPanelLuxury = "PanelLuxuryGiftPack";
  static constexpr std::string_view kPanelDayLogin = "PanelDayLoginList";
  static constexpr std::string_view kPanelWeeklyEvents = "PanelWeeklyEvents";
  static constexpr std::string_view kPanelSouls = "PanelHeroWuHun";
  static constexpr std::string_view kCatalogueTable = "ST_PmilkLst";
  static constexpr int32_t kLastCatalogue = 999;
};

class FormationEntryPanel : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void RefreshFormationDot() { ShowDot(*this, "FormationDot", protocol::reddot::formationRedDot); }
};

class SharePanel : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t kind) { kind_ = kind; }
  // No share platform on this client: the press is the share, and the stack's reply (4034) closes the panel.
  void Share() { HomeServices::Instance().callNetwork("SendShareReward", {Value(kind_)}); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::SharePanel, false); }

 private:
  int32_t kind_ = 0;
};

// Role creation: one of the two leaders, one of the two areas and a name; the reply closes the panel. The chosen
// leader and area stand out in the selected button look.
class RoleCreationPanel : public ui::PanelBase {
  static constexpr size_t kNameInputObject = 0;  // widget role
  static constexpr std::string_view kLeaderButtons[] = {"FirstLeader", "SecondLeader"};
  static constexpr std::string_view kAreaButtons[] = {"FirstArea", "SecondArea"};

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    if (auto* input = NameInput(); input && !input->defaultText().empty())
      input->SetDefaultText(ui::GlobalStore().GetMsg(input->defaultText()));
    Mark(kLeaderButtons, 0);
    Mark(kAreaButtons, 0);
  }
  void ChooseLeader(int32_t index) {
    leader_ = index == 0 ? rules::kFirstLeader : rules::kSecondLeader;
    Mark(kLeaderButtons, index);
  }
  void ChooseArea(int32_t area) {
    area_ = area;
    Mark(kAreaButtons, area);
  }
  void Create() {
    auto* input = NameInput();
    std::string name = input ? input->text() : std::string();
    if (name.empty()) {
      HomeServices::Instance().tips(ui::GlobalStore().GetMsg("tipRoleNameEmpty"));
      return;
    }
    HomeServices::Instance().callNetwork("SendCreateRole", {Value(name), Value(leader_), Value(area_)});
  }

 private:
  engine::ui::UIInput* NameInput() {
    auto* object = GameObjectAt(kNameInputObject);
    return object ? object->GetComponent<engine::ui::UIInput>() : nullptr;
  }
  void Mark(const std::string_view (&buttons)[2], int32_t chosen) {
    for (int32_t i = 0; i < 2; ++i) {
      auto* object = gameObject() ? gameObject()->FindChild(buttons[i]) : nullptr;
      if (auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr)
        sprite->SetSpriteName(i == chosen ? "button_blue" : "button");
    }
  }
  int32_t leader_ = rules::kFirstLeader;
  int32_t area_ = 0;
};

class PanelGameSettings : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  static void Open(std::string_view panelKey) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panelKey, MainLayer(), engine::Vector3{0, 0, -400});
  }
};

void RegisterMainCityPanels() {
  auto& city = ui::RegisterNativePanel<MainCityPanel>("MainCityPanel");
  Member<MainCityPanel>(city, "OnPanelInit", [](MainCityPanel& p, auto) { p.OnPanelInit(); });
  Member<MainCityPanel>(city, "SetData", [](MainCityPanel& p, std::span<const Value> a) { p.SetData(TextArg(a)); });
  // The sub-panel notes the guide sends by name are the city's own opened and closed notes.
  for (const char* name : {"OnPanelClosed", "OnSubPanelClosed"}) {
    Member<MainCityPanel>(city, name, [](MainCityPanel& p, std::span<const Value> a) { p.OnPanelClosed(TextArg(a)); });
  }
  Member<MainCityPanel>(city, "BeforeFeatureOpen", [](MainCityPanel& p, auto) { p.BeforeFeatureOpen(); });
  for (const char* name : {"Close", "_UDEP"}) {
    Member<MainCityPanel>(city, name, [](MainCityPanel& p, auto) { p.Close(); });
  }
  Member<MainCityPanel>(city, "RefreshRedDots", [](MainCityPanel& p, auto) { p.RefreshRedDots(); });
  // Called by name once the main scene is built: everything it draws, from the stores.
  Member<MainCityPanel>(city, "Init", [](MainCityPanel& p, auto) {
    p.RefreshResources();
    p.RefreshGenerals();
    p.RefreshRedDots();
  });
  Member<MainCityPanel>(city, "OnPanelShow", [](MainCityPanel& p, auto) { p.OnPanelShow(); });
  Member<MainCityPanel>(city, "OnPanelTick", [](MainCityPanel& p, std::span<const Value> a) {
    p.OnPanelTick(a.empty() ? 0.0f : static_cast<float>(a[0].ToDouble().value_or(0)));
  });
  Member<MainCityPanel>(city, "Refresh", [](MainCityPanel& p, auto) { p.RefreshResources(); });
  Member<MainCityPanel>(city, "OpenBuyCoins", [](MainCityPanel& p, auto) { p.OpenBuyCoins(); });
  Member<MainCityPanel>(city, "OpenBuyStamina", [](MainCityPanel& p, auto) { p.OpenBuyStamina(); });
  Member<MainCityPanel>(city, "OpenCampaign", [](MainCityPanel& p, auto) { p.OpenCampaign(); });
  Member<MainCityPanel>(city, "OpenQuests", [](MainCityPanel& p, auto) { p.OpenQuests(); });
  Member<MainCityPanel>(city, "OpenChallenge", [](MainCityPanel& p, auto) { p.OpenChallenge(); });
  Member<MainCityPanel>(city, "OpenArena", [](MainCityPanel& p, auto) { p.OpenArena(); });
  Member<MainCityPanel>(city, "OpenRecruitHall", [](MainCityPanel& p, auto) { p.OpenRecruitHall(); });
  Member<MainCityPanel>(city, "OpenLuckyWheel", [](MainCityPanel& p, auto) { p.OpenLuckyWheel(); });
  Member<MainCityPanel>(city, "OpenFortuneWheel", [](MainCityPanel& p, auto) { p.OpenFortuneWheel(); });
  Member<MainCityPanel>(city, "OpenMonopoly", [](MainCityPanel& p, auto) { p.OpenMonopoly(); });
  Member<MainCityPanel>(city, "OpenWhackAMole", [](MainCityPanel& p, auto) { p.OpenWhackAMole(); });
  Member<MainCityPanel>(city, "OpenProtectionFee", [](MainCityPanel& p, auto) { p.OpenProtectionFee(); });
  Member<MainCityPanel>(city, "OpenKingElection", [](MainCityPanel& p, auto) { p.OpenKingElection(); });
  Member<MainCityPanel>(city, "OpenRankedSeason", [](MainCityPanel& p, auto) { p.OpenRankedSeason(); });
  Member<MainCityPanel>(city, "OpenAlliance", [](MainCityPanel& p, auto) { p.OpenAlliance(); });
  for (const char* name : {"NoteSubPanel", "OnSubPanelOpened"}) {
    Member<MainCityPanel>(city, name, [](MainCityPanel& p, std::span<const Value> a) { p.NoteSubPanel(TextArg(a)); });
  }
  for (const char* name : {"ForgetPanel", "_Gkwo"}) {
    Member<MainCityPanel>(city, name, [](MainCityPanel& p, std::span<const Value> a) { p.ForgetPanel(TextArg(a)); });
  }
  for (const char* name : {"OnDrawResultClosed", "_IUFx"}) {
    Member<MainCityPanel>(city, name, [](MainCityPanel& p, auto) { p.OnDrawResultClosed(); });
  }
  for (const char* name : {"OnDrawPanelOpened", "_Ibk3"}) {
    Member<MainCityPanel>(city, name, [](MainCityPanel& p, auto) { p.OnDrawPanelOpened(); });
  }
  Member<MainCityPanel>(city, "RestoreMain", [](MainCityPanel& p, auto) { p.RestoreMain(); });
  Member<MainCityPanel>(city, "ReturnToMainScreen", [](MainCityPanel& p, auto) { p.ReturnToMainScreen(); });
  Member<MainCityPanel>(city, "ReopenPanel",
                        [](MainCityPanel& p, std::span<const Value> a) { p.ReopenPanel(TextArg(a)); });
  Member<MainCityPanel>(city, "OpenChargeShop", [](MainCityPanel& p, auto) { p.OpenChargeShop(); });

  auto& bottom = ui::RegisterNativePanel<BottomMenuPanel>("BottomMenuPanel");
  Member<BottomMenuPanel>(bottom, "OnPanelInit", [](BottomMenuPanel& p, auto) { p.OnPanelInit(); });
  Member<BottomMenuPanel>(bottom, "RefreshBagDot", [](BottomMenuPanel& p, auto) { p.RefreshBagDot(); });
  Member<BottomMenuPanel>(bottom, "RefreshFormationDot", [](BottomMenuPanel& p, auto) { p.RefreshFormationDot(); });
  Member<BottomMenuPanel>(bottom, "OpenShop", [](BottomMenuPanel& p, auto) { p.OpenShop(); });
  Member<BottomMenuPanel>(bottom, "OpenGenerals", [](BottomMenuPanel& p, auto) { p.OpenGenerals(); });
  Member<BottomMenuPanel>(bottom, "OpenDevelop", [](BottomMenuPanel& p, auto) { p.OpenDevelop(); });
  Member<BottomMenuPanel>(bottom, "OpenFormation", [](BottomMenuPanel& p, auto) { p.OpenFormation(); });
  Member<BottomMenuPanel>(bottom, "OpenBag", [](BottomMenuPanel& p, auto) { p.OpenBag(); });
  // A general's development hint also marks that general where it stands on the city.
  Member<BottomMenuPanel>(bottom, "SetGeneralDot", [](BottomMenuPanel&, std::span<const Value> a) {
    const int32_t id = a.empty() ? 0 : static_cast<int32_t>(a[0].ToInt64().value_or(0));
    const bool hint = a.size() > 1 && a[1].IsBool() && a[1].AsBool();
    auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel);
    auto* holder = city && city->gameObject() ? city->gameObject()->FindChild("Generals") : nullptr;
    if (!holder) return;
    for (auto* child : holder->children()) {
      auto* row = child->GetComponent<ui::QoScirptBehaviour>();
      if (!row || row->GetInt(std::string(display::rowGeneralId), 0) != id) continue;
      Value shown(hint);
      row->MemberCall("OneMainShowPartner.SetMarkVisible", std::span<const Value>(&shown, 1));
    }
  });
  for (const char* name : {"RefreshEquipDots", "Refresh", "RefreshQuestDot"}) {
    Member<BottomMenuPanel>(bottom, name, [](BottomMenuPanel&, auto) {});
  }
  Member<BottomMenuPanel>(bottom, "SetGeneralsDot", [](BottomMenuPanel& p, std::span<const Value> a) {
    p.SetGeneralsDot(!a.empty() && a[0].IsBool() && a[0].AsBool());
  });

  auto& bar = ui::RegisterNativePanel<ActivityBarPanel>("ActivityBarPanel");
  Member<ActivityBarPanel>(bar, "OnPanelInit", [](ActivityBarPanel& p, auto) { p.OnPanelInit(); });
  Member<ActivityBarPanel>(bar, "RefreshVipDot", [](ActivityBarPanel& p, auto) { p.RefreshVipDot(); });
  Member<ActivityBarPanel>(bar, "OnPanelShow", [](ActivityBarPanel& p, auto) { p.RefreshVipDot(); });
  Member<ActivityBarPanel>(bar, "OpenVip", [](ActivityBarPanel& p, auto) { p.OpenVip(); });
  Member<ActivityBarPanel>(bar, "OpenFirstCharge", [](ActivityBarPanel& p, auto) { p.OpenFirstCharge(); });
  Member<ActivityBarPanel>(bar, "OpenFirstChargeTiers", [](ActivityBarPanel& p, auto) { p.OpenFirstChargeTiers(); });
  Member<ActivityBarPanel>(bar, "OpenCatalogue", [](ActivityBarPanel& p, auto) { p.OpenCatalogue(); });
  Member<ActivityBarPanel>(bar, "OpenLuxury", [](ActivityBarPanel& p, auto) { p.OpenLuxury(); });
  Member<ActivityBarPanel>(bar, "OpenDayLogin", [](ActivityBarPanel& p, auto) { p.OpenDayLogin(); });
  Member<ActivityBarPanel>(bar, "OpenWeeklyEvents", [](ActivityBarPanel& p, auto) { p.OpenWeeklyEvents(); });
  Member<ActivityBarPanel>(bar, "OpenTargetRace", [](ActivityBarPanel& p, auto) { p.OpenTargetRace(); });
  Member<ActivityBarPanel>(bar, "OpenSouls", [](ActivityBarPanel& p, auto) { p.OpenSouls(); });
  // The activity record's updates: the entries that depend on it.
  Member<ActivityBarPanel>(bar, "Refresh", [](ActivityBarPanel& p, auto) { p.RefreshLuxuryEntry(); });
  Member<ActivityBarPanel>(bar, "OpenActivities", [](ActivityBarPanel& p, auto) { p.OpenActivities(); });
  Member<ActivityBarPanel>(bar, "OpenSevenDay", [](ActivityBarPanel& p, auto) { p.OpenSevenDay(); });
  Member<ActivityBarPanel>(bar, "OpenRetention", [](ActivityBarPanel& p, auto) { p.OpenRetention(); });
  Member<ActivityBarPanel>(bar, "RefreshActivityDot", [](ActivityBarPanel& p, auto) { p.RefreshActivityDot(); });
  for (const char* name : {"RefreshFirstChargeDot", "RefreshServerOpenDot", "RefreshQuestDot"}) {
    Member<ActivityBarPanel>(bar, name, [](ActivityBarPanel&, auto) {});
  }
  // The player-state sync tells the bar what changed; it redraws its dots from the stores.
  for (const char* name : {"Refresh", "RefreshHuoDonRedDot", "ActivityBarPanel.OnItemsChanged",
                           "ActivityBarPanel.OnQuestPointsChanged", "ActivityBarPanel.OnStonesChanged"}) {
    Member<ActivityBarPanel>(bar, name, [](ActivityBarPanel& p, auto) {
      p.RefreshVipDot();
      p.RefreshActivityDot();
    });
  }

  auto& formation = ui::RegisterNativePanel<FormationEntryPanel>("FormationEntryPanel");
  Member<FormationEntryPanel>(formation, "OnPanelInit", [](FormationEntryPanel& p, auto) { p.OnPanelInit(); });
  Member<FormationEntryPanel>(formation, "RefreshFormationDot",
                              [](FormationEntryPanel& p, auto) { p.RefreshFormationDot(); });

  auto& share = ui::RegisterNativePanel<SharePanel>("SharePanel");
  Member<SharePanel>(share, "OnPanelInit", [](SharePanel& p, auto) { p.OnPanelInit(); });
  Member<SharePanel>(share, "SetData", [](SharePanel& p, std::span<const Value> a) {
    p.SetData(a.empty() ? 0 : static_cast<int32_t>(a[0].ToInt64().value_or(0)));
  });
  Member<SharePanel>(share, "Share", [](SharePanel& p, auto) { p.Share(); });
  Member<SharePanel>(share, "Close", [](SharePanel& p, auto) { p.Close(); });

  auto& role = ui::RegisterNativePanel<RoleCreationPanel>("RoleCreationPanel");
  Member<RoleCreationPanel>(role, "OnPanelInit", [](RoleCreationPanel& p, auto) { p.OnPanelInit(); });
  Member<RoleCreationPanel>(role, "ChooseFirst", [](RoleCreationPanel& p, auto) { p.ChooseLeader(0); });
  Member<RoleCreationPanel>(role, "ChooseSecond", [](RoleCreationPanel& p, auto) { p.ChooseLeader(1); });
  Member<RoleCreationPanel>(role, "ChooseFirstArea", [](RoleCreationPanel& p, auto) { p.ChooseArea(0); });
  Member<RoleCreationPanel>(role, "ChooseSecondArea", [](RoleCreationPanel& p, auto) { p.ChooseArea(1); });
  Member<RoleCreationPanel>(role, "Create", [](RoleCreationPanel& p, auto) { p.Create(); });

  auto& menu = ui::RegisterNativePanel<PanelGameSettings>("PanelGameSettings");
  Member<PanelGameSettings>(menu, "OnPanelInit", [](PanelGameSettings& p, auto) { p.OnPanelInit(); });
  Member<PanelGameSettings>(menu, "Logout", [](PanelGameSettings&, auto) { boot::PlatformSdkBridge::Logout(); });
  Member<PanelGameSettings>(menu, "OpenSettings",
                            [](PanelGameSettings&, auto) { PanelGameSettings::Open("PanelSettings"); });
  Member<PanelGameSettings>(menu, "OpenGiftCode",
                            [](PanelGameSettings&, auto) { PanelGameSettings::Open("PopupGiftCode"); });
  Member<PanelGameSettings>(menu, "OpenTextNotice",
                            [](PanelGameSettings&, auto) { PanelGameSettings::Open("PanelTextNotice"); });
  Member<PanelGameSettings>(menu, "Close", [](PanelGameSettings&, auto) {
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGameSettings", false);
  });
}

}  // namespace game::home

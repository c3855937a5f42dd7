// PanelMyPlayerInfo: the player's own account (name, side, alliance, number, level digits, experience, VIP) and
// its five openers; PanelChangeHeadIcon: the player's generals as head icons, the choice sent on close.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/home/HomePanels.h"
#include "game/home/HomeRules.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

namespace {

template <typename T>
void Add(engine::NativeClass& type, const char* name, void (T::*method)()) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([method](T& p, std::span<const Value>) {
                          (p.*method)();
                          return Value();
                        }));
}

int32_t ArgInt(std::span<const Value> a, size_t i) {
  return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
}

}  // namespace

// Account fields of this panel that the record names only here.
namespace account_info {
inline constexpr std::string_view campSide = "campSide";
inline constexpr std::string_view allyId = "allyId";
inline constexpr std::string_view playerNo = "playerId";  // the number the server gives the player
inline constexpr std::string_view exp = "exp";
inline constexpr std::string_view vipBadge = "vipBadge";
}  // namespace account_info

class PanelMyPlayerInfo : public ui::PanelBase {
  // Widget roles.
  static constexpr size_t kNameLabel = 0, kAllianceLabel = 1, kPlayerNumberLabel = 2, kExperienceLabel = 3;
  static constexpr size_t kVipOnesSprite = 0, kVipTensSprite = 1, kSideSprite = 3, kExperienceBarSprite = 4,
                          kVipBadgeSprite = 5;
  static constexpr size_t kHeadTexture = 0;
  static constexpr size_t kLevelDigitGrid = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void ShowAccount() {
    auto* a = StoredAccount();
    if (!a) return;
    int32_t appearance = a->GetInt(account::headIcon, 0);
    ShowName(a->GetString(account::nickName, ""), appearance);
    if (auto* side = ListItem<engine::ui::UISprite>(sprites, kSideSprite)) {
      side->SetSpriteName(a->GetInt(account_info::campSide, 0) != 0 ? "west" : "east");
    }
    auto* ally = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::AllyRecord, Value()));
    Label(kAllianceLabel,
          ally && a->GetInt(account_info::allyId, 0) > 0 ? ally->GetString("Name", "")
                                                         : ui::GlobalStore().GetMsg("msgNoAlliance"),
          true);
    Label(kPlayerNumberLabel, std::to_string(a->GetInt(account_info::playerNo, 0)));
    int32_t level = a->GetInt(account::LV, 0);
    ShowLevelDigits(std::to_string(level));
    int32_t experience = a->GetInt(account_info::exp, 0);
    auto need = ui::GlobalStore().GetCsvInt("ST_Exp", std::to_string(level) + "_0", "exp");
    int32_t needed = need ? need.value() : 0;
    Label(kExperienceLabel, std::to_string(experience) + "/" + std::to_string(needed));
    if (auto* bar = ListItem<engine::ui::UISprite>(sprites, kExperienceBarSprite)) {
      // A level without an experience row shows an empty bar rather than dividing by zero.
      float fill =
          needed > 0 ? std::clamp(static_cast<float>(experience) / static_cast<float>(needed), 0.0f, 1.0f) : 0.0f;
      bar->SetFillAmount(fill);
    }
    int32_t vip = std::max(0, a->GetInt(account::vip, 0));
    auto* ones = ListItem<engine::ui::UISprite>(sprites, kVipOnesSprite);
    auto* tens = ListItem<engine::ui::UISprite>(sprites, kVipTensSprite);
    if (ones) ones->SetSpriteName(std::to_string(vip % 10));
    if (tens) {
      tens->gameObject()->SetActive(vip >= 10);
      if (vip >= 10) tens->SetSpriteName(std::to_string((vip / 10) % 10));
    }
    if (vip >= 20) {
      HomeServices::Instance().callNetwork(
          "SetVipBadge",
          {Value(ListItem<engine::ui::UISprite>(sprites, kVipBadgeSprite) ? ItemValue(sprites, kVipBadgeSprite)
                                                                          : Value()),
           Value(a->GetInt(account_info::vipBadge, 0)), Value(true)});
    }
    HomeServices::Instance().callNetwork("LoadPartnerImage",
                                         {Value(appearance), ItemValue(texs, kHeadTexture), Value(0)});
  }

  void SetHeadIcon(int32_t id) {
    auto* texture = ListItem<engine::ui::UITexture>(texs, kHeadTexture);
    if (!texture) return;
    std::string picture = ui::GlobalStore().GetCsvString("ST_Char", std::to_string(id), "CharHead");
    if (picture.empty()) {
      core::Logger::LogWarning("PanelMyPlayerInfo: no head picture for general " + std::to_string(id));
      return;
    }
    boot::QoResourceManager::LoadImage("CharHead", picture, texture);
  }

  void ShowNameWithTitle(const std::string& name) {
    auto* a = StoredAccount();
    ShowName(name, a ? a->GetInt(account::headIcon, 0) : 0);
  }

  void OpenHeadIcon() { Open("PanelChangeHeadIcon"); }
  void OpenSideChange() { Open("OneCountryWarSides"); }
  void OpenRename() { Open("PanelRename"); }
  void OpenSettings() { Open("PanelSettings"); }
  void OpenGiftCode() { Open("PopupGiftCode"); }
  void Logout() { boot::PlatformSdkBridge::Logout(); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelMyPlayerInfo", false); }

 private:
  static void Open(std::string_view panel) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, MainLayer(), engine::Vector3{0, 0, -400});
  }
  // A player's text is shown as typed: colour tags in it are not read.
  void Label(size_t index, const std::string& text, bool literal = false) {
    auto* label = ListItem<engine::ui::UILabel>(labels, index);
    if (!label) return;
    label->SetText(literal ? engine::render::EscapeMarkup(text) : text);
  }
  void ShowName(const std::string& name, int32_t appearance) {
    Label(kNameLabel, name, true);
    HomeServices::Instance().callNetwork("SetNameWithTitle",
                                         {Value(appearance), Value(name), ItemValue(labels, kNameLabel)});
  }
  void ShowLevelDigits(const std::string& digits) {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kLevelDigitGrid))
      ui::SpellWithSprites(grid->gameObject(), digits, true);
  }
};

class PanelChangeHeadIcon : public ui::PanelBase {
  static constexpr size_t kHeadGrid = 0;  // widget role

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void ShowHeads() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kHeadGrid);
    if (!grid) return;
    engine::DestroyChildren(grid->gameObject());
    auto* a = StoredAccount();
    int32_t current = HeadGeneralId(a ? a->GetInt(account::headIcon, 0) : 0);
    Value generals = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    if (!generals.IsMap()) return;
    for (const auto& [key, value] : generals.AsMap()) {
      auto* record = net::AsRecord(value);
      if (!record) continue;
      int32_t id = key.IsInt() ? static_cast<int32_t>(key.AsInt()) : record->GetInt("partnerId", 0);
      // The cells report a new tick themselves (OneHeadChoiceCell.OnToggle); they form one radio group here.
      auto* cell = ui::QoScirptBehaviour::NewInstance("OneHeadChoiceCell", grid->gameObject());
      if (!cell) continue;
      Value args[] = {value};
      cell->MemberCall("OneHeadChoiceCell.SetData", args);
      if (auto* toggle = cell->gameObject()->GetComponentInChildren<engine::ui::UIToggle>(true)) {
        toggle->SetRadioButtonRoot(grid->gameObject());
        if (id == current) toggle->Set(true, false);
      }
      if (id == current) SelectHead(id);
    }
    grid->Reposition();
  }

  void SelectHead(int32_t id) {
    if (auto* b = dsb()) b->SetInt("SelectedHead", id);
  }

  void Close() {
    int32_t chosen = dsb() ? dsb()->GetInt("SelectedHead", 0) : 0;
    HomeServices::Instance().callNetwork("RequestChangeHeadIcon", {Value(chosen)});
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelChangeHeadIcon", false);
  }
};

void RegisterPlayerInfoPanels() {
  auto& info = ui::RegisterNativePanel<PanelMyPlayerInfo>("PanelMyPlayerInfo");
  Add(info, "OnPanelInit", &PanelMyPlayerInfo::OnPanelInit);
  Add(info, "OnPanelShow", &PanelMyPlayerInfo::ShowAccount);
  Add(info, "ShowAccount", &PanelMyPlayerInfo::ShowAccount);
  Add(info, "OpenHeadIcon", &PanelMyPlayerInfo::OpenHeadIcon);
  Add(info, "OpenSideChange", &PanelMyPlayerInfo::OpenSideChange);
  Add(info, "OpenRename", &PanelMyPlayerInfo::OpenRename);
  Add(info, "OpenSettings", &PanelMyPlayerInfo::OpenSettings);
  Add(info, "OpenGiftCode", &PanelMyPlayerInfo::OpenGiftCode);
  Add(info, "Logout", &PanelMyPlayerInfo::Logout);
  Add(info, "Close", &PanelMyPlayerInfo::Close);
  using InfoFn = std::function<Value(PanelMyPlayerInfo&, std::span<const Value>)>;
  ui::AddPanelMember<PanelMyPlayerInfo>(info, "SetHeadIcon", InfoFn([](PanelMyPlayerInfo& p, std::span<const Value> a) {
                                          p.SetHeadIcon(ArgInt(a, 0));
                                          return Value();
                                        }));
  ui::AddPanelMember<PanelMyPlayerInfo>(info, "ShowNameWithTitle",
                                        InfoFn([](PanelMyPlayerInfo& p, std::span<const Value> a) {
                                          p.ShowNameWithTitle(!a.empty() && a[0].IsString() ? a[0].AsString() : "");
                                          return Value();
                                        }));

  auto& heads = ui::RegisterNativePanel<PanelChangeHeadIcon>("PanelChangeHeadIcon");
  Add(heads, "OnPanelInit", &PanelChangeHeadIcon::OnPanelInit);
  Add(heads, "OnPanelShow", &PanelChangeHeadIcon::ShowHeads);
  Add(heads, "ShowHeads", &PanelChangeHeadIcon::ShowHeads);
  Add(heads, "Close", &PanelChangeHeadIcon::Close);
  using HeadFn = std::function<Value(PanelChangeHeadIcon&, std::span<const Value>)>;
  for (const char* name : {"SelectHead", "PanelChangeHeadIcon.SelectHead"})
    ui::AddPanelMember<PanelChangeHeadIcon>(heads, name, HeadFn([](PanelChangeHeadIcon& p, std::span<const Value> a) {
                                              p.SelectHead(ArgInt(a, 0));
                                              return Value();
                                            }));
}

}  // namespace game::home

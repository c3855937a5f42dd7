// PanelMainLeft: the main screen's left bar: name, title, head, level, VIP and power digits, mail and friend
// badges, welfare buttons, and the openers of the player's panels.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/home/HomePanels.h"
#include "game/home/HomeRules.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

namespace {

app::Global& G() { return app::QoMain::gGlobal(); }
net::DynNetObject* Stored(std::string_view key) { return net::AsRecord(G().GetObject(key, Value())); }

engine::GameObject* Root(bool pop) { return pop ? PopLayer() : MainLayer(); }

void CityShows(std::string_view key) {
  if (auto* city = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::MainCityPanel, Root(false))) {
    Value arg(key);
    city->MemberCall("SetData", std::span<const Value>(&arg, 1));
  }
}

void Spell(engine::ui::UIGrid* grid, const std::string& digits, const std::string& prefix = {}) {
  if (!grid) return;
  size_t i = 0;
  for (engine::GameObject* child : grid->gameObject()->children()) {
    bool shown = i < digits.size();
    child->SetActive(shown);
    if (auto* sprite = child->GetComponent<engine::ui::UISprite>(); sprite && shown) {
      sprite->SetSpriteName(prefix + std::string(1, digits[i]));
      sprite->MakePixelPerfect();
    }
    ++i;
  }
  grid->Reposition();
}

int32_t IntStore(std::string_view key) { return G().GetInt(key, 0); }

}  // namespace

inline constexpr std::string_view kTotalPower = "TotalPower";
// The int-store counters the friend badge reads.
inline constexpr std::string_view kFriendCount = "friendCount";
inline constexpr std::string_view kFriendApplicationCount = "friendApplicationCount";
inline constexpr std::string_view kDuelInviteCount = "duelInviteCount";
inline constexpr std::string_view kDuelTimeoutCount = "duelTimeoutCount";

class PanelMainLeft : public ui::PanelBase {
 public:
  void OnPanelInit() {
    if (auto* object = gameObject()) object->SetName("PanelMainLeft");
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 3)) {
      for (int32_t type = 0; type < 6; ++type) {
        auto* row = ui::QoScirptBehaviour::NewInstance("PanelMainBuffs", grid->gameObject());
        if (!row) continue;
        Value arg(type);
        row->MemberCall("SetData", std::span<const Value>(&arg, 1));
        row->gameObject()->SetActive(false);
      }
      grid->Reposition();
    }
    if (auto* g = Stored(protocol::store::GlobalRecord)) ApplyServerGlobal(Value(core::Ref<net::DynNetObject>(g)));
  }
  void OnPanelShow() {
    G().LocalizeLabels(gameObject(), true);
    Refresh();
  }
  void Refresh() {
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshNow", {}, 0.0f);
  }

  void RefreshNow() {
    auto* a = Stored(protocol::store::AccountRecord);
    if (!a) {
      // Retried until the record arrives, for at most a minute.
      if (++waits_ <= 600) {
        if (auto* b = dsb()) b->MemberCallDelayed("RefreshNow", {}, 0.1f);
      } else if (waits_ == 601) {
        core::Logger::LogError("PanelMainLeft: no account record; stopped waiting");
      }
      return;
    }
    waits_ = 0;
    SetName(a->GetString(account::nickName, ""));
    int32_t appearance = a->GetInt(account::headIcon, 0);
    int32_t title = TitleOf(appearance);
    if (auto* group = GameObjectAt(0)) group->SetActive(title > 0);
    if (title > 0) {
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, 3)) {
        sprite->SetSpriteName("chenghao" + std::to_string(title));
        sprite->MakePixelPerfect();
      }
      SetLabel(5, G().GetMsg("MSG_WANZHEDAHUI_TIPS_TOP_" + std::to_string(title)));
    }
    HomeServices::Instance().callNetwork("LoadPartnerImage", {Value(appearance), SlotItem(texs, 0), Value(0)});

    int32_t level = a->GetInt(account::LV, 0);
    if (level != lastLevel_) {
      lastLevel_ = level;
      std::string digits = std::to_string(level);
      auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
      Spell(grid, digits);
      if (grid) grid->gameObject()->SetLocalPosition(engine::Vector3{LevelGridX(digits.size()), -37, 0});
    }
    int32_t vip = std::max(0, a->GetInt(account::vip, 0));
    if (vip != lastVip_) {
      lastVip_ = vip;
      ShowVip(vip);
    }
    HomeServices::Instance().callNetwork("SetVipBadge", {SlotItem(sprites, 0), Value(a->GetInt("vipBadge", 0)), Value(true)});
    int32_t power = SumLineupPower(a->GetObject(protocol::field::lineup, Value()));
    G().SetInt(kTotalPower, power);
    if (power != lastPower_) {
      lastPower_ = power;
      std::string digits = std::to_string(power);
      auto* grid = ListItem<engine::ui::UIGrid>(grids, 2);
      Spell(grid, digits);
      if (grid) grid->gameObject()->SetLocalPosition(engine::Vector3{PowerGridX(digits.size()), -32, 0});
    }
    RefreshFriendBadge();
    RefreshMailBadge();
  }

  void SetName(const std::string& name) { SetLabel(0, engine::render::EscapeMarkup(name)); }

  static int32_t SumLineupPower(const Value& lineup) {
    Value partners = G().GetObject(protocol::store::PartnerMap, Value());
    if (!lineup.IsList() || !partners.IsMap()) return 0;
    int64_t sum = 0;
    for (const Value& id : lineup.AsList()) {
      auto n = net::DynNetObject::ToInt(id).value_or(0);
      const Value* general = partners.AsMap().Get(int64_t{n});
      if (auto* record = general ? net::AsRecord(*general) : nullptr) sum += record->GetInt("power", 0);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
  }

  void RefreshMailBadge() {
    Value mails = G().GetObject(protocol::store::MailMap, Value());
    int32_t count = 0;
    if (mails.IsMap()) {
      for (const auto& [id, value] : mails.AsMap()) {
        (void)id;
        auto* mail = net::AsRecord(value);
        if (!mail) continue;
        bool unclaimed = !mail->GetString("attachment", "").empty() && mail->GetInt(mail::claimed, 0) == 0;
        if (unclaimed || mail->GetInt(mail::read, 0) == 0) ++count;
      }
    }
    std::string text = MailBadgeText(count);
    if (auto* label = ListItem<engine::ui::UILabel>(labels, 2)) {
      label->gameObject()->SetActive(!text.empty());
      label->SetText(text);
    }
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, 2)) sprite->gameObject()->SetActive(!text.empty());
  }

  void RefreshFriendBadge() {
    FriendBadge badge = FriendBadgeFor(IntStore(kFriendCount), IntStore(kFriendApplicationCount),
                                       IntStore(kDuelInviteCount), IntStore(kDuelTimeoutCount));
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, 1)) sprite->gameObject()->SetActive(badge.shown);
    SetLabel(4, badge.text);
  }

  void ApplyServerGlobal(const Value& record) {
    (void)record;
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 3)) {
      for (engine::GameObject* child : grid->gameObject()->children()) {
        if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) {
          Value arg = record;
          row->MemberCall("Refresh", std::span<const Value>(&arg, 1));
        }
      }
      grid->Reposition();
    }
  }

  void OnPanelTick(float dt) {
    tickTime_ += dt;
    if (tickTime_ > 3.0f) {
      if (auto* g = Stored(protocol::store::GlobalRecord)) ApplyServerGlobal(Value(core::Ref<net::DynNetObject>(g)));
    }
  }

  void SetHeadIcon(int32_t id) {
    auto* texture = ListItem<engine::ui::UITexture>(texs, 0);
    std::string file = G().GetCsvString("ST_Char", std::to_string(id), "headicon");
    if (!texture || file.empty()) {
      core::Logger::LogWarning("PanelMainLeft: no head picture for general " + std::to_string(id));
      return;
    }
    boot::QoResourceManager::LoadImage("Char", file, texture);
  }

  void ShowBuffTip(const std::string& text) {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, 1)) {
      label->SetText(text);
      if (auto* parent = label->gameObject()->parent()) parent->SetActive(true);
    }
  }
  void HideBuffTip() {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, 1)) {
      if (auto* parent = label->gameObject()->parent()) parent->SetActive(false);
    }
  }

  void OpenGameSettings() { ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelGameSettings", Root(false), {0, 0, -150}); }
  void OpenPlayerInfo() { ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelMyPlayerInfo", Root(false), {0, 0, -350}); }
  void OpenMail() { OpenOverCity("PanelMail", -300); }
  void OpenFriends() { OpenOverCity("PanelFriends", -400); }
  void ReportDashboard() { boot::PlatformSdkBridge::LogAccount("dashboard"); }

 private:
  static void OpenOverCity(std::string_view panelKey, float z) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panelKey, Root(false), engine::Vector3{0, 0, z});
    CityShows(panelKey);
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  static Value SlotItem(const Value& list, size_t i) {
    return list.IsList() && i < list.AsList().size() ? list.AsList()[i] : Value();
  }
  void SetLabel(size_t index, const std::string& text) {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, index)) label->SetText(text);
  }
  void ShowVip(int32_t vip) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 1);
    if (!grid) return;
    auto children = grid->gameObject()->children();
    std::string digits = std::to_string(vip);
    auto sprite = [&](size_t i) { return i < children.size() ? children[i]->GetComponent<engine::ui::UISprite>() : nullptr; };
    if (auto* first = sprite(1)) {
      first->SetSpriteName(vip < 1 ? "vip0" : "vip" + std::string(1, digits[0]));
      first->MakePixelPerfect();
    }
    if (auto* second = sprite(2)) {
      second->gameObject()->SetActive(vip > 9);
      if (vip > 9) {
        second->SetSpriteName("vip" + std::string(1, digits[1]));
        second->MakePixelPerfect();
      }
    }
    grid->Reposition();
  }

  int32_t lastLevel_ = -1;
  int32_t lastVip_ = -1;
  int32_t lastPower_ = -1;
  float tickTime_ = 0;
  int waits_ = 0;
};

namespace {
template <typename T>
void Add(engine::NativeClass& type, const char* name, void (T::*method)()) {
  ui::AddPanelMember<T>(type, name, std::function<Value(T&, std::span<const Value>)>([method](T& p, std::span<const Value>) {
                          (p.*method)();
                          return Value();
                        }));
}
}  // namespace

void RegisterMainLeftPanel() {
  auto& type = ui::RegisterNativePanel<PanelMainLeft>("PanelMainLeft");
  using Fn = std::function<Value(PanelMainLeft&, std::span<const Value>)>;
  auto add = [&type](const char* name, Fn fn) { ui::AddPanelMember<PanelMainLeft>(type, name, std::move(fn)); };
  Add(type, "OnPanelInit", &PanelMainLeft::OnPanelInit);
  Add(type, "OnPanelShow", &PanelMainLeft::OnPanelShow);
  add("OnPanelHide", [](PanelMainLeft&, std::span<const Value>) { return Value(); });
  Add(type, "Refresh", &PanelMainLeft::Refresh);
  Add(type, "RefreshNow", &PanelMainLeft::RefreshNow);
  Add(type, "RefreshMailBadge", &PanelMainLeft::RefreshMailBadge);
  Add(type, "OnMailChanged", &PanelMainLeft::RefreshMailBadge);
  Add(type, "RefreshFriendBadge", &PanelMainLeft::RefreshFriendBadge);
  Add(type, "HideBuffTip", &PanelMainLeft::HideBuffTip);
  Add(type, "OpenGameSettings", &PanelMainLeft::OpenGameSettings);
  Add(type, "OpenPlayerInfo", &PanelMainLeft::OpenPlayerInfo);
  Add(type, "OpenMail", &PanelMainLeft::OpenMail);
  Add(type, "OpenFriends", &PanelMainLeft::OpenFriends);
  Add(type, "ReportDashboard", &PanelMainLeft::ReportDashboard);
  add("OnPanelTick", [](PanelMainLeft& p, std::span<const Value> a) {
    p.OnPanelTick(a.empty() ? 0.0f : static_cast<float>(a[0].ToDouble().value_or(0)));
    return Value();
  });
  add("SetName", [](PanelMainLeft& p, std::span<const Value> a) {
    p.SetName(!a.empty() && a[0].IsString() ? a[0].AsString() : "");
    return Value();
  });
  add("SetHeadIcon", [](PanelMainLeft& p, std::span<const Value> a) {
    p.SetHeadIcon(a.empty() ? 0 : net::DynNetObject::ToInt(a[0]).value_or(0));
    return Value();
  });
  add("ShowBuffTip", [](PanelMainLeft& p, std::span<const Value> a) {
    p.ShowBuffTip(!a.empty() && a[0].IsString() ? a[0].AsString() : "");
    return Value();
  });
  add("ApplyServerGlobal", [](PanelMainLeft& p, std::span<const Value> a) {
    p.ApplyServerGlobal(a.empty() ? Value() : a[0]);
    return Value();
  });
  add("SumLineupPower", [](PanelMainLeft&, std::span<const Value> a) {
    return Value(PanelMainLeft::SumLineupPower(a.empty() ? Value() : a[0]));
  });
}

}  // namespace game::home

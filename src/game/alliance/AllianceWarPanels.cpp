// The alliance war's map: PanelAllyWarHome with its twelve area nodes OneAllyWarArea, the notice ticker and the
// phase, and the area info popup PopupAllyWarAreaInfo.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/alliance/AlliancePanels.h"
#include "game/alliance/AllyPanelParts.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/LabelDisplay.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AllianceWarRules.h"

namespace game::alliance {

using namespace parts;
namespace aw = rules::allywar;
namespace wf = rules::allywar::field;

namespace {

// The ticker's line slides in from the right to the centre, waits, and slides out to the left.
constexpr float kNoticeY = 245, kNoticeFar = 900, kNoticeSlide = 0.6f, kNoticeInDelay = 0.3f, kNoticeHold = 2;
constexpr std::string_view kSkipAllyRefresh = "SkipAllyRefresh";
// The node's plate: the selection's green, else the plate's own wood.
const engine::render::Color kSelectedTint{0.388f, 1, 0.44f, 1}, kPlate{0.69f, 0.541f, 0.353f, 1};
// The plate of an area our alliance holds or attacks pulses towards a warm glow.
const engine::render::Color kPulse{1, 0.6f, 0.35f, 1};
// The nodes leave the map each after its own short random delay; the panel goes once the last has left.
constexpr float kNodeDelayMin = 0.01f, kNodeDelayMax = 0.2f, kCloseAfter = 0.05f;
// The map's entrance tweens; once opened, each runs backwards in this total less its way in.
constexpr int kEntranceGroup = 1;
constexpr float kExitTotal = 0.9f;
// An area checkbox's label: white on a dark red outline when ticked, the map's sand on brown when not.
const engine::render::Color kTabTextOn{1, 1, 1, 1}, kTabTextOff{0.88235295f, 0.69411767f, 0.5019608f, 1},
    kTabOutlineOn{0.38039216f, 0, 0, 1}, kTabOutlineOff{0.3254902f, 0.09019608f, 0.09019608f, 1};
// Where the twelve areas stand on the map.
constexpr float kAreaPlaces[aw::kAreaCount][2] = {{-60, 120},  {-300, 110}, {80, 40},    {-10, 200},
                                                  {300, -90},  {-380, -60}, {120, -110}, {10, -180},
                                                  {-230, -10}, {-100, 20},  {260, 90},   {330, 10}};

DynNetObject* StoredArea(int32_t id) {
  auto* areas = net::AsGroup(ui::GlobalStore().GetObject(war::AllyWarAreas, Value()));
  if (!areas) return nullptr;
  for (const auto& r : areas->mDatas)
    if (r && r->GetInt(wf::areaId, 0) == id) return r.get();
  return nullptr;
}
int32_t OwnAllyId() {
  auto* account = Stored(store::AccountRecord);
  return account ? account->GetInt(account::allyId, 0) : 0;
}
std::string AreaTableName(int32_t id) {
  return ui::GlobalStore().GetCsvString(war::ST_AllyWar, std::to_string(id), "name");
}
std::string Formatted(std::string_view key, std::vector<std::string> values) {
  return protocol::FormatMsg(Msg(key), values);
}

}  // namespace

// ---- one area on the map ----

class OneAllyWarArea : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneAllyWarArea;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The node of area n: it takes the area's record (keeping the last one when none matches) and draws it.
  void SetArea(int32_t n) {
    area_ = n;
    Name(gameObject(), "Area" + std::to_string(n));
    if (auto* d = dsb())
      if (auto* record = StoredArea(n))
        d->SetObject(std::string(war::AreaRecord), Value(core::Ref<DynNetObject>(record)));
    Text(gameObject(), "Visual/Name", AreaTableName(n));
    Refresh();
  }
  DynNetObject* Record() const {
    auto* d = dsb();
    return d ? net::AsRecord(d->GetObject(std::string(war::AreaRecord), Value())) : nullptr;
  }
  void Refresh() {
    auto* o = gameObject();
    if (auto* fresh = StoredArea(area_); fresh && dsb())
      dsb()->SetObject(std::string(war::AreaRecord), Value(core::Ref<DynNetObject>(fresh)));
    auto* r = Record();
    const int32_t state = r ? r->GetInt(wf::areaState, 0) : 0;
    Show(o, "Visual/Fighting", state == aw::kAreaFighting);
    Show(o, "Visual/Held", state == aw::kAreaHeld && r->GetInt(wf::ownerAllyId, 0) > 0);
    const int32_t owner = r ? r->GetInt(wf::ownerAllyId, 0) : 0;
    const bool holder = owner > 0 && r->GetInt(wf::ownerFlagId, -1) >= 0;
    Show(o, "Visual/Holder", holder);
    if (holder) {
      LoadFlag(o, "Visual/Holder/Flag", r->GetInt(wf::ownerFlagId, 1));
      Literal(o, "Visual/Holder/Owner", r->GetString(wf::ownerAllyName, ""));
    }
    // A held area glows once it is held; the fight of our alliance pulses while someone attacks.
    if (state == aw::kAreaHeld && !heldEffect_.Get())
      if (auto* held = Root(o, "Visual/Held"))
        heldEffect_ = engine::Handle<engine::GameObject>(
            boot::QoResourceManager::LoadEffect(Msg(war::MSG_ALLYWAR_HELD_EFFECT), held, engine::Vector3{0, 0, -5}));
    const int32_t mine = OwnAllyId();
    const int32_t attacker = r ? r->GetInt(wf::attackerAllyId, 0) : 0;
    const bool ours = r && mine > 0 && (mine == owner || mine == attacker);
    Show(o, "Visual/Ours", ours && state == aw::kAreaFighting);
    Pulse(ours);
    if (!ours) {
      if (auto* e = attackEffect_.Get()) engine::Destroy(e);
      attackEffect_ = {};
    } else if (attacker > 0 && !attackEffect_.Get()) {
      if (auto* visual = Root(o, "Visual"))
        attackEffect_ = engine::Handle<engine::GameObject>(boot::QoResourceManager::LoadEffect(
            Msg(war::MSG_ALLYWAR_ATTACK_EFFECT), visual, engine::Vector3{30, -15, -5}));
    }
    if (!pulsing()) Tint(o, "Visual/Base", selected_ ? kSelectedTint : kPlate);
  }
  // The plate's colour tween runs from its tint (the selection's or the plate's) while `on`; off, the tint stays.
  void Pulse(bool on) {
    auto* base = Root(gameObject(), "Visual/Base");
    auto* tween = base ? base->GetComponent<engine::ui::TweenColor>() : nullptr;
    if (!tween) return;
    tween->from = selected_ ? kSelectedTint : kPlate;
    tween->to = kPulse;
    if (on == tween->enabled()) return;
    tween->SetEnabled(on);
    if (!on) Tint(gameObject(), "Visual/Base", tween->from);
  }
  bool pulsing() const {
    auto* base = Root(gameObject(), "Visual/Base");
    auto* tween = base ? base->GetComponent<engine::ui::TweenColor>() : nullptr;
    return tween && tween->enabled();
  }
  // Shown, the node fades in over half a second; hidden, its marks go too (the next Refresh brings them back).
  void SetVisible(bool on) {
    auto* visual = Root(gameObject(), "Visual");
    if (!visual) return;
    visual->SetActive(on);
    if (!on) {
      Show(gameObject(), "Visual/Fighting", false);
      Show(gameObject(), "Visual/Held", false);
      return;
    }
    for (auto* fade : engine::ui::FadeWidgetsUnder(visual, 0.5f, 0.01f, 1))
      fade->method = engine::ui::UITweener::Method::EaseIn;
  }
  void SetSelected(bool on) {
    selected_ = on;
    Tint(gameObject(), "Visual/Base", on ? kSelectedTint : kPlate);
    if (pulsing()) Pulse(true);
  }
  void OnPanelClick() {
    if (auto* home = Panel(war::PanelAllyWarHome)) {
      Value n(area_);
      home->MemberCall("PanelAllyWarHome.SelectArea", std::span<const Value>(&n, 1));
    }
  }
  int32_t area() const { return area_; }
  bool selected() const { return selected_; }
  bool heldEffect() const { return heldEffect_.Get() != nullptr; }
  bool attackEffect() const { return attackEffect_.Get() != nullptr; }

 private:
  int32_t area_ = 0;
  bool selected_ = false;
  engine::Handle<engine::GameObject> heldEffect_, attackEffect_;
};

// ---- the map ----

class PanelAllyWarHome : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PanelAllyWarHome;

  // The phase from the seconds left until the war's start ("AllyWarStartTime" of the server record).
  static int32_t ComputePhase() {
    auto* g = Stored(protocol::store::GlobalRecord);
    if (!g || !g->Has(wf::AllyWarStartTime)) return 0;
    return aw::WarPhase(g->GetTimeLeft(wf::AllyWarStartTime, 0));
  }

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* root = Root(gameObject(), "Map/Areas");
    for (int32_t n = 1; n <= aw::kAreaCount && root; ++n) {
      auto* node = ui::QoScirptBehaviour::NewInstance(war::OneAllyWarArea, root);
      if (!node) continue;
      node->gameObject()->SetLocalPosition({kAreaPlaces[n - 1][0], kAreaPlaces[n - 1][1], -1});
      Value v(n);
      node->MemberCall("OneAllyWarArea.SetArea", std::span<const Value>(&v, 1));
      Show(node->gameObject(), "Visual", false);  // until the map has opened (OnFinishedArea)
      nodes_.emplace_back(node);
    }
    // The checkboxes in child order: checkbox n answers for area n.
    if (auto* tabs = Root(gameObject(), "AreaTabs"))
      for (auto* child : tabs->children())
        if (auto* toggle = child->GetComponent<engine::ui::UIToggle>()) {
          const int32_t n = static_cast<int32_t>(tabs_.size()) + 1;
          if (auto* d = dsb())
            toggle->SetEventReceiver(engine::Handle<engine::Component>(d),
                                     "PanelAllyWarHome.OnAreaToggled" + std::to_string(n));
          Text(child, "Label", AreaTableName(n));
          tabs_.emplace_back(toggle);
          ColourAreaTab(n - 1, false);
        }
    phase_ = ComputePhase();
    ShowPhase();
    BuildNoticeLines();
    OnFinishedNoticeOut();
    initialised_ = true;
    WireEntrance();
  }
  // The land's entrance tween ends in "OnFinishedArea"; the checkboxes' in "OnFinishedCheckClose", which acts only
  // when the group plays backwards (the map closing). A template without the land's tween opens at once.
  void WireEntrance() {
    auto* d = dsb();
    if (!d) return;
    auto* land = EntranceTween(Root(gameObject(), "Map"));
    if (land) {
      areaTween_ = engine::Handle<engine::ui::UITweener>(land);
      land->AddOnFinished(engine::Handle<engine::Component>(d), "OnFinishedArea");
    } else {
      core::Logger::LogWarning("PanelAllyWarHome: the map has no entrance tween");
      d->MemberCallDelayed("OnFinishedArea", {}, 0);
    }
    if (auto* tabs = EntranceTween(Root(gameObject(), "AreaTabs"))) {
      checkTween_ = engine::Handle<engine::ui::UITweener>(tabs);
      engine::Handle<ui::QoScirptBehaviour> self(d);
      tabs->AddOnFinished([self](engine::ui::UITweener& tween) {
        if (tween.direction() == engine::ui::UITweener::Direction::Reverse && self.Get())
          self.Get()->MemberCall("OnFinishedCheckClose");
      });
    }
  }
  static engine::ui::UITweener* EntranceTween(engine::GameObject* object) {
    if (!object) return nullptr;
    for (auto* tween : object->GetComponents<engine::ui::UITweener>())
      if (tween->tweenGroup == kEntranceGroup) return tween;
    return nullptr;
  }
  // The map has opened: the nodes fade in one by one, each after its own short random delay. The entrance is
  // re-timed for the way out (played backwards, the quick parts of the way in become the slow ones), and the
  // ticker's slide joins it.
  void OnFinishedArea() {
    if (!initialised_) return;
    if (auto* land = areaTween_.Get()) land->ClearOnFinished();
    areaTween_.reset();
    for (auto& node : nodes_)
      if (auto* n = node.Get())
        n->MemberCallDelayed("OneAllyWarArea.SetVisible", {Value(true)},
                             app::Global::RandomRange(kNodeDelayMin, kNodeDelayMax));
    for (auto* tween : gameObject()->GetComponentsInChildren<engine::ui::UITweener>(true))
      if (tween->tweenGroup == kEntranceGroup) {
        tween->method = engine::ui::UITweener::Method::EaseIn;
        tween->duration = std::max(kExitTotal - tween->duration, 0.0f);
      }
    if (auto* notice = Root(gameObject(), "Notice"))
      if (auto* slide = notice->GetComponent<engine::ui::TweenPosition>()) slide->tweenGroup = kEntranceGroup;
  }
  // The map closes: nothing more is selected, and the nodes leave one by one.
  void OnFinishedCheckClose() {
    initialised_ = false;
    for (auto& node : nodes_)
      if (auto* n = node.Get())
        n->MemberCallDelayed("OneAllyWarArea.SetVisible", {Value(false)},
                             app::Global::RandomRange(kNodeDelayMin, kNodeDelayMax));
  }
  void OnPanelTick(float) {
    const int32_t phase = ComputePhase();
    if (phase != phase_) {
      phase_ = phase;
      ShowPhase();
      BuildNoticeLines();
    }
  }
  // The line reached the centre: it waits, then leaves to the left.
  void OnFinishedNoticeIn() {
    if (NoticeClosing()) return;
    SlideNotice({0, kNoticeY, 0}, {-kNoticeFar, kNoticeY, 0}, engine::ui::UITweener::Method::EaseIn, kNoticeHold,
                "OnFinishedNoticeOut");
    AdvanceNotice();
  }
  // The line left: the next one comes in from the right.
  void OnFinishedNoticeOut() {
    if (NoticeClosing()) return;
    SlideNotice({kNoticeFar, kNoticeY, 0}, {0, kNoticeY, 0}, engine::ui::UITweener::Method::EaseOut, kNoticeInDelay,
                "OnFinishedNoticeIn");
    AdvanceNotice();
  }
  void OnPanelHide() {
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelFriends") && !ui::GlobalStore().GetInt(kSkipAllyRefresh, 0))
      CallNetwork("RequestMyAlly");
    ui::GlobalStore().SetInt(kSkipAllyRefresh, 0);
  }
  // Removed: the alliance main panel comes back under it, unless the friends list took over (then it goes too).
  void OnPanelRemove() {
    CallNetwork("CheckUnloadUnusedAssets", {Value(0)});
    if (!Panel(panel::PanelAllyMain)) return;
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelFriends")) {
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelAllyMain, true);
      return;
    }
    OpenMain(panel::PanelAllyMain, -200);
    if (auto* city = Panel(panel::MainCityPanel))
      city->MemberCall("SetData", std::vector<Value>{Value(std::string(panel::PanelAllyMain))});
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  void ShowPhase() { Text(gameObject(), "Phase", Msg(std::string(war::MSG_ALLYWAR_PHASE_) + std::to_string(phase_))); }

  // The ticker's slide in the entrance group ran backwards with the map's closing: it waits there for the next
  // opening, which plays it forwards again (else the closing would never see its tweens end).
  bool NoticeClosing() {
    auto* notice = Root(gameObject(), "Notice");
    auto* slide = notice ? notice->GetComponent<engine::ui::TweenPosition>() : nullptr;
    return slide && slide->tweenGroup == kEntranceGroup &&
           slide->direction() == engine::ui::UITweener::Direction::Reverse;
  }
  void SlideNotice(engine::Vector3 from, engine::Vector3 to, engine::ui::UITweener::Method method, float delay,
                   std::string_view next) {
    auto* notice = Root(gameObject(), "Notice");
    auto* d = dsb();
    if (!notice || !d) return;
    auto* tween = engine::ui::TweenPosition::Begin(notice, kNoticeSlide, to);
    tween->from = from;
    tween->method = method;
    tween->delay = delay;
    tween->ClearOnFinished();
    tween->AddOnFinished(engine::Handle<engine::Component>(d), std::string(next));
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  // The ticker: the held areas' lines and the closing line while the war runs, else the default line.
  void BuildNoticeLines() {
    lines_.clear();
    if (phase_ == 2) {
      if (auto* areas = net::AsGroup(ui::GlobalStore().GetObject(war::AllyWarAreas, Value())))
        for (const auto& r : areas->mDatas)
          if (r && r->GetInt(wf::areaState, 0) == aw::kAreaHeld && r->GetInt(wf::ownerAllyId, 0) > 0)
            lines_.push_back(Formatted(war::MSG_ALLYWAR_HELD_NOTICE,
                                       {AreaTableName(r->GetInt(wf::areaId, 0)), r->GetString(wf::ownerAllyName, "")}));
      lines_.push_back(Msg(war::MSG_ALLYWAR_CLOSING_NOTICE));
    } else {
      lines_.push_back(Msg(war::MSG_ALLYWAR_DEFAULT_NOTICE));
    }
  }
  // The label takes the first line, which goes to the end.
  void AdvanceNotice() {
    if (lines_.empty()) return;
    const std::string line = lines_.front();
    lines_.erase(lines_.begin());
    lines_.push_back(line);
    Literal(gameObject(), "Notice", line);
  }
  void ClearAreaSelection() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(war::PopupAllyWarAreaInfo))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PopupAllyWarAreaInfo, false);
    for (auto& node : nodes_)
      if (auto* n = node.Get()) n->MemberCall("OneAllyWarArea.SetSelected", std::vector<Value>{Value(false)});
    for (auto& tab : tabs_)
      if (auto* t = tab.Get()) t->Set(false);
  }
  // Checkbox n: ticking it selects area n; its label shows the tick either way.
  void OnAreaToggled(int32_t n, bool ticked) {
    if (ticked) SelectArea(n);
    ColourAreaTab(n - 1, ticked);
  }
  void ColourAreaTab(int32_t i, bool on) {
    if (i < 0 || i >= static_cast<int32_t>(tabs_.size())) return;
    auto* tab = tabs_[static_cast<size_t>(i)].Get();
    auto* label = tab ? Root(tab->gameObject(), "Label") : nullptr;
    if (auto* l = label ? label->GetComponent<engine::ui::UILabel>() : nullptr) {
      l->SetColor(on ? kTabTextOn : kTabTextOff);
      l->SetEffectColor(on ? kTabOutlineOn : kTabOutlineOff);
    }
  }
  void RefreshArea(int32_t n) {
    if (n >= 1 && n <= static_cast<int32_t>(nodes_.size()))
      if (auto* node = nodes_[static_cast<size_t>(n - 1)].Get()) node->MemberCall("Refresh");
  }
  // Selecting an area the player's alliance fights for enters it; any other shows its info.
  void SelectArea(int32_t n) {
    if (!initialised_) return;
    for (int32_t i = 1; i <= static_cast<int32_t>(nodes_.size()); ++i)
      if (auto* node = nodes_[static_cast<size_t>(i - 1)].Get())
        node->MemberCall("OneAllyWarArea.SetSelected", std::vector<Value>{Value(i == n)});
    if (n == 0) return;
    DynNetObject* r = nullptr;
    if (n >= 1 && n <= static_cast<int32_t>(nodes_.size()))
      if (auto* node = nodes_[static_cast<size_t>(n - 1)].Get())
        r = net::AsRecord(node->GetObject(std::string(war::AreaRecord), Value()));
    const int32_t mine = OwnAllyId();
    const bool enterable = r && r->GetInt(wf::areaState, 0) == aw::kAreaFighting && mine > 0 &&
                           (mine == r->GetInt(wf::ownerAllyId, 0) || mine == r->GetInt(wf::attackerAllyId, 0));
    if (enterable) {
      CallNetwork("RequestAllyWarEnterArea", {Value(r->GetInt(wf::areaId, 0))});
      return;
    }
    if (auto* info = OpenPopup(war::PopupAllyWarAreaInfo, -100)) {
      Value v = r ? Value(core::Ref<DynNetObject>(r)) : Value();
      info->MemberCall("SetData", std::span<const Value>(&v, 1));
    }
  }
  // The shop and the chat cover the map for a while: hiding it for them asks for no alliance refresh.
  void OpenWarShop() {
    ui::GlobalStore().SetInt(kSkipAllyRefresh, 1);
    ui::GlobalStore().SetInt(store::ShopStartTab, aw::kShopId);
    OpenMain(panel::PanelShop, -1000);
  }
  void ShowHelp() { OpenPopup(war::PanelAllyWarHelp, -100); }
  void OpenChat() {
    ui::GlobalStore().SetInt(kSkipAllyRefresh, 1);
    OpenMain("PanelChat", -1800);
  }
  // The entrance played backwards, then removal (OnPanelRemove brings the alliance main panel back). Nothing is
  // selected any more from the first moment; the checkboxes' tween, ending first, sends the nodes away.
  void Close() {
    if (!initialised_) return;  // closing already
    initialised_ = false;
    float longest = 0;
    for (auto* tween : gameObject()->GetComponentsInChildren<engine::ui::UITweener>(false))
      if (tween->tweenGroup == kEntranceGroup) {
        tween->PlayReverse();  // from where it stands: a started tween waits no delay again
        longest = std::max(longest, tween->duration);
      }
    if (!checkTween_.Get() || !checkTween_.Get()->gameObject()->activeInHierarchy()) OnFinishedCheckClose();
    if (auto* d = dsb())
      d->MemberCallDelayed("PanelAllyWarHome.Remove", {}, std::max(longest, kNodeDelayMax) + kCloseAfter);
  }
  void Remove() { ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PanelAllyWarHome, true); }
  bool initialised() const { return initialised_; }
  int32_t phase() const { return phase_; }
  Value noticeLines() const {
    Value list = Value::MakeList();
    for (const auto& l : lines_) list.AsList().push_back(Value(l));
    return list;
  }

 private:
  std::vector<engine::Handle<ui::QoScirptBehaviour>> nodes_;
  std::vector<engine::Handle<engine::ui::UIToggle>> tabs_;
  std::vector<std::string> lines_;
  engine::Handle<engine::ui::UITweener> areaTween_, checkTween_;
  int32_t phase_ = 0;
  bool initialised_ = false;
};

// ---- an area's info ----

class PopupAllyWarAreaInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PopupAllyWarAreaInfo;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value record) {
    auto* o = gameObject();
    auto* r = net::AsRecord(record);
    const int32_t id = r ? r->GetInt(wf::areaId, 0) : 0;
    Text(o, "Name", AreaTableName(id));
    const std::string nobody = Msg(war::MSG_ALLYWAR_NOBODY);
    const std::string owner = r ? r->GetString(wf::ownerAllyName, "") : "";
    const std::string attacker = r ? r->GetString(wf::attackerAllyName, "") : "";
    Literal(o, "Holder", owner.empty() ? nobody : owner);
    Literal(o, "Attacker", attacker.empty() ? nobody : attacker);
    Text(o, "Grade", std::to_string(CsvInt(war::ST_AllyWar, std::to_string(id), "lv")));
    Text(o, "Discount", std::to_string(CsvInt(war::ST_AllyWar, std::to_string(id), "discount")) + "%");
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PopupAllyWarAreaInfo, false); }
};

// ---- a row of the war shop ----

// One held area's two goods at its discount; a row without an area is drawn black and takes no taps.
class OneAllyWarShopItem : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneAllyWarShopItem;
  static constexpr int32_t kGoods = 2;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), "Bg", "Shop", "itemBg.png");
    Show(gameObject(), "Press", false);
  }
  void SetData(int32_t areaId, int32_t k) {
    area_ = areaId;
    index_ = k;
    auto* o = gameObject();
    const std::string row = std::to_string(areaId);
    if (areaId > 0) {
      Text(o, "AreaName", AreaTableName(areaId));
      Text(o, "AreaSize", ui::GlobalStore().GetCsvString(war::ST_AllyWar, row, "size"));
    }
    const auto ids = Int64List(ui::GlobalStore().GetObject(protocol::shops::allyWarShopItemIds, Value()));
    const int64_t discount = CsvInt(war::ST_AllyWar, row, "discount");
    for (int32_t n = 0; n < kGoods; ++n) {
      const std::string goods = "Goods" + std::to_string(n + 1);
      const size_t j = static_cast<size_t>(2 * k + n);
      const int32_t item = j < ids.size() ? static_cast<int32_t>(ids[j]) : 0;
      const std::string itemRow = std::to_string(item);
      Text(o, goods + "/Name", ui::GlobalStore().GetCsvString(table::ST_Item, itemRow, "name"));
      const int32_t quality = CsvInt(table::ST_Item, itemRow, "quality");
      Tint(o, goods + "/Name", protocol::ItemQualityColor(quality));
      if (auto* frame = SpriteOf(o, goods + "/Frame")) frame->SetSpriteName("kuang" + std::to_string(quality));
      LoadPicture(o, goods + "/Icon", "Item", ui::GlobalStore().GetCsvString(table::ST_Item, itemRow, "icon"));
      Text(o, goods + "/Price/Value", std::to_string(aw::DiscountedPrice(discount, Price(j))));
    }
    if (auto sprite = aw::GradeSprite(CsvInt(war::ST_AllyWar, row, "lv")); !sprite.empty())
      if (auto* grade = SpriteOf(o, "Grade")) grade->SetSpriteName(std::string(sprite));
    enabled_ = areaId != 0;
    static const engine::render::Color kBlack{0, 0, 0, 1}, kWhiteTint{1, 1, 1, 1};
    for (auto* sprite : o->GetComponentsInChildren<engine::ui::UISprite>(true))
      sprite->SetColor(enabled_ ? kWhiteTint : kBlack);
    for (auto* texture : o->GetComponentsInChildren<engine::ui::UITexture>(true))
      texture->SetColor(enabled_ ? kWhiteTint : kBlack);
    if (!enabled_)
      for (int32_t n = 0; n < kGoods; ++n) Tint(o, "Goods" + std::to_string(n + 1) + "/Name", kWhiteTint);
    for (int32_t n = 0; n < kGoods; ++n) Show(o, "Goods" + std::to_string(n + 1) + "/Price", enabled_);
    Show(o, "Goods1/Button", enabled_);
    Show(o, "Goods2/Button", enabled_);
    Show(o, "NotAvailable", !enabled_);
  }
  void Deselect(int32_t k) {
    if (k == index_) return;
    Show(gameObject(), "Goods1/Selected", false);
    Show(gameObject(), "Goods2/Selected", false);
  }
  void BuyFirst() { Buy(0); }
  void BuySecond() { Buy(1); }
  void PressOn() { Show(gameObject(), "Press", true); }
  void PressOff() { Show(gameObject(), "Press", false); }
  int32_t area() const { return area_; }

 private:
  static int64_t Price(size_t j) {
    const auto prices = Int64List(ui::GlobalStore().GetObject(protocol::shops::allyWarShopItemPrices, Value()));
    return j < prices.size() ? prices[j] : 0;
  }
  void Buy(int32_t n) {
    if (!enabled_) return;
    Show(gameObject(), "Goods1/Selected", n == 0);
    Show(gameObject(), "Goods2/Selected", n == 1);
    // The other rows of the tab lose their selection.
    if (auto* rows = gameObject()->parent())
      for (auto* child : rows->children())
        if (child != gameObject())
          if (auto* row = child->GetComponent<ui::QoScirptBehaviour>())
            row->MemberCall("OneAllyWarShopItem.Deselect", std::vector<Value>{Value(index_)});
    const size_t j = static_cast<size_t>(2 * index_ + n);
    const auto ids = Int64List(ui::GlobalStore().GetObject(protocol::shops::allyWarShopItemIds, Value()));
    const int64_t price = aw::DiscountedPrice(CsvInt(war::ST_AllyWar, std::to_string(area_), "discount"), Price(j));
    auto* member = Stored(store::MyAllyMember);
    if (!member || j >= ids.size()) return;
    const int64_t affordable = aw::AffordableCount(member->GetInt64(wf::warShopCurrency, 0), price);
    auto* dialog = ui::QoScirptBehaviour::ShowHotUpdatePanel(protocol::shops::PanelBuyCount, home::PopLayer(),
                                                             engine::Vector3{0, 0, -1300});
    if (!dialog) return;
    Value args[] = {Value(aw::kShopId),
                    Value(static_cast<int32_t>(ids[j])),
                    Value(0),
                    Value(aw::kShopCostKind),
                    Value(static_cast<int32_t>(std::min<int64_t>(price, INT32_MAX))),
                    Value(static_cast<int32_t>(j)),
                    Value(static_cast<int32_t>(std::min<int64_t>(affordable, INT32_MAX)))};
    dialog->MemberCall("SetData", args);
  }

  int32_t area_ = -1, index_ = -1;
  bool enabled_ = false;
};

// ---- a city the alliance holds, on its main panel ----

// Slot 0..2 of the alliance's held cities: the building with its name and the member posted there, else the empty
// slot or the lock of the alliance level it opens at.
class OneAllyWarCity : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneAllyWarCity;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t slot) {
    slot_ = slot;
    auto* o = gameObject();
    area_ = GetSlotArea();
    const bool city = area_ > 0;
    for (const char* path : {"Building", "Base", "CityName", "PostHint"}) Show(o, path, city);
    Show(o, "Empty", false);
    Show(o, "Lock", false);
    if (city) {
      const int32_t grade = CsvInt(war::ST_AllyWar, std::to_string(area_), "lv");
      if (auto* building = SpriteOf(o, "Building"))
        building->SetSpriteName(grade > 5 ? "building1" : grade >= 4 ? "building2" : "building3");
      Text(o, "CityName", AreaTableName(area_) + Msg(war::MSG_ALLYWAR_CITY_TITLE) + ":");
      std::string member;
      if (auto* main = Panel(panel::PanelAllyMain)) {
        Value v(area_);
        main->MemberCall("PanelAllyMain.FindCityMember", std::span<const Value>(&v, 1));
        member = main->GetString(std::string(store::FoundCityMember), "");
      }
      Literal(o, "Member", member);
      Show(o, "PostHint", member.empty());
      return;
    }
    Literal(o, "Member", "");
    const int32_t need = aw::CitySlotUnlockLevel(slot_);
    const bool locked = AllyLevel() < need;
    Show(o, "Lock", locked);
    Show(o, "Empty", !locked);
    Text(o, "Lock/Text", locked ? Formatted(war::MSG_ALLYWAR_CITY_UNLOCK, {std::to_string(need)}) : "");
  }
  // The slot's area: held cities first by bit, else the cities members are posted to.
  int32_t GetSlotArea() const {
    auto* a = Stored(store::MyAlly);
    const int64_t bits = a ? a->GetInt64(wf::heldAreaBits, 0) : 0;
    std::vector<int32_t> posted;
    if (auto* members = net::AsGroup(ui::GlobalStore().GetObject(store::AllyViewMembers, Value())))
      for (const auto& m : members->mDatas)
        if (m) posted.push_back(m->GetInt(field::cityArea, 0));
    return aw::CitySlotArea(bits, posted, slot_);
  }
  void OnBuildingClick() {
    auto* m = Stored(store::MyAllyMember);
    if (!m) return Tip(war::MSG_ALLYWAR_CITY_NO_RIGHT);
    if (m->GetInt(field::cityArea, 0) == area_ && area_ > 0) {
      if (auto* d = dsb())
        app::QoMain::ShowConfirmBoxForScript("OneAllyWarCity.ConfirmRecall", Msg(war::MSG_ALLYWAR_CITY_RECALL), d);
      return;
    }
    if (m->GetInt(field::office, 0) != 0) return Tip(war::MSG_ALLYWAR_CITY_NO_RIGHT);
    auto* a = Stored(store::MyAlly);
    if (!a || ((a->GetInt64(wf::heldAreaBits, 0) >> area_) & 1) == 0) return Tip(war::MSG_ALLYWAR_CITY_NOT_HELD);
    ui::GlobalStore().SetInt(war::AllyWarCityArea, area_);
    OpenPopup(panel::PanelAllyOfficeChooser);
  }
  void ConfirmRecall() { CallNetwork("RequestAllyCityRecall"); }
  void OnEmptySlotClick() {
    if (area_ > 0) return;
    const int32_t need = aw::CitySlotUnlockLevel(slot_);
    if (AllyLevel() < need) {
      if (auto& tips = home::HomeServices::Instance().tips)
        tips(Formatted(war::MSG_ALLYWAR_CITY_UNLOCK, {std::to_string(need)}));
      return;
    }
    Tip(war::MSG_ALLYWAR_CITY_EMPTY);
  }
  int32_t area() const { return area_; }

 private:
  static int32_t AllyLevel() {
    auto* a = Stored(store::MyAlly);
    return a ? a->GetInt(field::LV, 0) : 0;
  }
  int32_t slot_ = 0, area_ = 0;
};

// ---- the war's rules ----

class PopupAllyWarInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PopupAllyWarInfo;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PopupAllyWarInfo, false); }
};

void RegisterAllianceWarPanels() {
  using engine::binding::ClassBinding;
  using H = PanelAllyWarHome;
  ClassBinding<H> home(ui::RegisterNativePanel<H>(std::string(H::kClassName)));
  home.Method("OnPanelInit", &H::OnPanelInit)
      .Method("OnPanelTick", &H::OnPanelTick)
      .Method("OnPanelHide", &H::OnPanelHide)
      .Method("PanelAllyWarHome.BuildNoticeLines", &H::BuildNoticeLines)
      .Method("PanelAllyWarHome.AdvanceNotice", &H::AdvanceNotice)
      .Method("OnFinishedArea", &H::OnFinishedArea)
      .Method("OnFinishedCheckClose", &H::OnFinishedCheckClose)
      .Method("PanelAllyWarHome.Remove", &H::Remove)
      .Method("initialised", &H::initialised)
      .Method("OnFinishedNoticeIn", &H::OnFinishedNoticeIn)
      .Method("OnFinishedNoticeOut", &H::OnFinishedNoticeOut)
      .Method("PanelAllyWarHome.ClearAreaSelection", &H::ClearAreaSelection)
      .Method("PanelAllyWarHome.RefreshArea", &H::RefreshArea)
      .Method("PanelAllyWarHome.SelectArea", &H::SelectArea)
      .Method("PanelAllyWarHome.ColourAreaTab", &H::ColourAreaTab)
      .Method("OnPanelRemove", &H::OnPanelRemove)
      .Method("PanelAllyWarHome.OpenWarShop", &H::OpenWarShop)
      .Method("PanelAllyWarHome.OpenChat", &H::OpenChat)
      .Method("ShowHelp", &H::ShowHelp)
      .Method("Close", &H::Close)
      .Method("phase", &H::phase)
      .Method("noticeLines", &H::noticeLines);
  for (int32_t n = 1; n <= aw::kAreaCount; ++n) {
    home.Method("PanelAllyWarHome.OnAreaToggled" + std::to_string(n), [n](H& h, bool on) { h.OnAreaToggled(n, on); });
    home.Method("PanelAllyWarHome.SelectArea" + std::to_string(n), [n](H& h) { h.SelectArea(n); });
  }
  using A = OneAllyWarArea;
  ClassBinding<A>(ui::RegisterNativePanel<A>(std::string(A::kClassName)))
      .Method("OnPanelInit", &A::OnPanelInit)
      .Method("OneAllyWarArea.SetArea", &A::SetArea)
      .Method("Refresh", &A::Refresh)
      .Method("OneAllyWarArea.SetVisible", &A::SetVisible)
      .Method("OneAllyWarArea.SetSelected", &A::SetSelected)
      .Method("OnPanelClick", &A::OnPanelClick)
      .Method("area", &A::area)
      .Method("selected", &A::selected)
      .Method("heldEffect", &A::heldEffect)
      .Method("attackEffect", &A::attackEffect)
      .Method("pulsing", &A::pulsing);
  using I = PopupAllyWarAreaInfo;
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(I::kClassName)))
      .Method("OnPanelInit", &I::OnPanelInit)
      .Method("SetData", &I::SetData)
      .Method("Close", &I::Close);
  using S = OneAllyWarShopItem;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("SetData", &S::SetData)
      .Method("OneAllyWarShopItem.Deselect", &S::Deselect)
      .Method("OneAllyWarShopItem.BuyFirst", &S::BuyFirst)
      .Method("OneAllyWarShopItem.BuySecond", &S::BuySecond)
      .Method("OneAllyWarShopItem.PressOn", &S::PressOn)
      .Method("OneAllyWarShopItem.PressOff", &S::PressOff)
      .Method("area", &S::area);
  using C = OneAllyWarCity;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("SetData", &C::SetData)
      .Method("OneAllyWarCity.GetSlotArea", &C::GetSlotArea)
      .Method("OneAllyWarCity.OnBuildingClick", &C::OnBuildingClick)
      .Method("OneAllyWarCity.ConfirmRecall", &C::ConfirmRecall)
      .Method("OneAllyWarCity.OnEmptySlotClick", &C::OnEmptySlotClick)
      .Method("area", &C::area);
  using R = PopupAllyWarInfo;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("Close", &R::Close);
}

}  // namespace game::alliance

// PanelPartnerDevelop: the six equipment pieces of one general: the list of generals, the selected general's header
// and model, the slot rows, the strengthening and promotion view, the awakening view, the tally and relic slots and
// the hint dots; its slot row OnePartnerEquip and its general row OneDevelopPartnerRow.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;
namespace eq = rules::equip;

namespace {

// Shows one general at a time with its equipment slots and sends the player's strengthening,
// promotion and awakening requests. On show, the held generals go into a sort-keyed map that
// BuildPartnerRows turns into list rows, at most one new row per call, selecting a general if none
// is selected yet. The rows call back into the panel by member name, and the panel redraws the
// slot rows and the detail of the current tab from the general's record. Experience materials
// chosen for a slot are held in equipsItems_ and copied to the global store until they are sent or
// dropped.
constexpr std::string_view kEquipMoney = "ST_EquipMoney";
// Step between list rows when they are created: the row made when two exist already starts at y =
// -210. The grid then lays the rows out itself.
constexpr float kRowSpacing = 105;
constexpr float kExpBarWidth = 240;
constexpr float kLevelEffectSeconds = 0.15f;
// The one item that stands for tallies here: its icon fills the worn slot, and its sources are
// shown when the player holds no tally.
constexpr int32_t kTallyItem = 4111;
// Bit positions in the global record's switchBits. A set bit opens the feature, so bit 20 is
// tested as (bits >> 20) & 1.
constexpr int32_t kRelicOpenBit = 28, kRobberyOpenBit = 20;
// The last level at which the awakening tab is still locked: it opens at 25, and the tip for the
// locked tab is shown up to and including 24.
constexpr int32_t kLockedTabLevel = 24;
constexpr int kModelDepth = 21;

// Widget paths of the template (tools/ui-atlas/make_develop_ui.py).
namespace path {
// These paths start at the panel root. The sv and av paths below start at StrengthenView and
// AwakenView instead, so they must be looked up through a Widgets built on that view, not through
// w().
constexpr std::string_view list = "ListArea/ListPanel/List", slots = "Slots", modelHolder = "ModelArea/ModelHolder";
constexpr std::string_view name = "Header/Name", type = "Header/Type", aptitude = "Header/Aptitude",
                           title = "Header/Title", attributes = "Header/AttributeText";
constexpr std::string_view strengthenTab = "Tabs/TabStrengthen", awakenTab = "Tabs/TabAwaken",
                           awakenLock = "Tabs/TabAwaken/Lock", strengthenDot = "Tabs/TabStrengthen/Dot",
                           awakenDot = "Tabs/TabAwaken/Dot";
constexpr std::string_view strengthenView = "StrengthenView", awakenView = "AwakenView";
constexpr std::string_view follower = "Side/FollowerLabel", tally = "Side/TallySlot", relic = "Side/RelicSlot";
}  // namespace path
// Inside the strengthening view.
namespace sv {
constexpr std::string_view card = "Card";
constexpr std::string_view picture = "Card/Picture", frame = "Card/Frame", name = "Card/Name", stars = "Card/Stars",
                           level = "LevelText", nextLevel = "NextLevelText", costCaption = "Cost/Caption",
                           cost = "Cost/Amount", costArea = "Cost", materials = "Materials", expBar = "Exp/Fill",
                           expText = "Exp/Text", expArea = "Exp", fullMark = "Exp/Full",
                           strengthen = "StrengthenButton", oneClick = "OneClickButton", autoFill = "AutoFillButton",
                           feed = "FeedButton", promotion = "Promotion", price = "Promotion/Price",
                           points = "Promotion/Points", pointIcon = "Promotion/PointIcon",
                           requirements = "Promotion/Requirements", effects = "Card";
}  // namespace sv
namespace av {
constexpr std::string_view now = "Now", after = "After";
constexpr std::string_view nowPicture = "Now/Picture", nowName = "Now/Name", nowStars = "Now/Stars",
                           afterPicture = "After/Picture", afterName = "After/Name", afterStars = "After/Stars",
                           requirements = "Requirements", firstReq = "Requirements/Req0",
                           secondReq = "Requirements/Req1", robbery = "RobberyButton", awaken = "AwakenButton",
                           awakenDot = "AwakenButton/Dot", top = "TopMark", nowIcon = "Now/State",
                           afterIcon = "After/State";
}  // namespace av

// Message keys of the panel.
namespace devmsg {
constexpr std::string_view levelLocked = "tipDevelopLevelLocked", nothingToReset = "tipNothingToReset",
                           promoteNeedsElite = "tipPromoteNeedsElite", strengthenCost = "labelStrengthenCost",
                           resetNeedsDiamonds = "tipResetAwakenNeedsDiamonds", notAwakened = "tipNotAwakened",
                           noGeneral = "tipNoGeneral", confirmTitle = "confirmResetAwakenTitle",
                           confirmText = "confirmResetAwakenText", captionConfirm = "captionConfirm",
                           captionCancel = "captionCancel", addError = "MSG_EQUIP_ADD_ERROR_",
                           attribute = "MSG_EQUIP_ATTRIB_TYPE_";
}

const engine::render::Color kWhite{1, 1, 1, 1}, kRed{1, 0.2f, 0.15f, 1}, kBlack{0, 0, 0, 1};

// Reads a per-slot or per-grade list without trusting its length: a negative or too large index
// gives the fallback. Levels are mostly read with fallback 1, since a piece starts at level 1, and
// grades and awakenings with 0.
int32_t Entry(const std::vector<int32_t>& list, int32_t i, int32_t fallback = 0) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : fallback;
}
// An item or column without a value gives an empty list, so callers compare sizes or read through
// Entry before they use it.
std::vector<int32_t> ItemList(int32_t item, std::string_view column) {
  return ui::GlobalStore().GetCsvIntList(gk::ST_Item, std::to_string(item), column).value_or(std::vector<int32_t>{});
}
int32_t ItemInt(int32_t item, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(gk::ST_Item, std::to_string(item), column).value_or(0);
}
// The table's money column has two uses: for normal slots it is the coin price of the next level,
// for special slots it is the experience that the level needs. A missing row gives 0, which
// ShowExp has to handle before it divides.
int64_t EquipMoney(int32_t level, int32_t slot) {
  return ui::GlobalStore().GetCsvInt(kEquipMoney, eq::EquipMoneyKey(level, slot), "money").value_or(0);
}
std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
bool HubFlag(const std::string& key) {
  return NetworkFlag(key);
}

// The shared path helpers, with the pictures and item cells of these panels.
struct Widgets : PathWidgets {
  // With fit the widget takes the native size of the new sprite. It is used where the sprites
  // differ in size, such as the type and aptitude marks; the name must be set first, or the old
  // sprite's size would be taken.
  void Sprite(std::string_view p, std::string name, bool fit = false) const {
    if (auto* s = Get<engine::ui::UISprite>(p)) {
      s->SetSpriteName(std::move(name));
      if (fit) s->MakePixelPerfect();
    }
  }
  void Picture(std::string_view p, std::string_view group, std::string_view file) const {
    if (auto* t = Get<engine::ui::UITexture>(p)) boot::QoResourceManager::LoadImage(group, file, t);
  }
  // An item cell: its picture and count; a requirement shows held/need, red while short.
  void Item(std::string_view p, int32_t item, int32_t count, bool required) const {
    auto* cell = At(p);
    if (!cell) return;
    cell->SetActive(true);
    // From here the paths are relative to the cell, so the same code serves each cell that has
    // Icon and Count children.
    Widgets inside{cell};
    // Item 0 means an empty cell: it stays visible, but without icon and count.
    inside.Show("Icon", item > 0);
    inside.Show("Count", item > 0);
    if (item < 1) return;
    inside.Picture("Icon", "Item", ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(item), "icon"));
    if (!required) {
      inside.Text("Count", std::to_string(count));
      return;
    }
    // Holding 3 of 5 shows "3/5" in red, and 5 of 5 shows "5/5" in white. The white has to be set
    // again, because the same cell is reused for other items.
    const int32_t held = ItemCount(item);
    inside.Text("Count", std::to_string(held) + "/" + std::to_string(count));
    inside.Color("Count", held < count ? kRed : kWhite);
  }
};

}  // namespace

// One equipment slot row: the piece's picture, awakening stars, level digits, grade border with its diamonds and
// the hint of the development panel's tab; a click selects the slot.
class OnePartnerEquip : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OnePartnerEquip";
  static constexpr int32_t kStars = 5, kDiamonds = 5;
  // Arrow and text go in pairs, one pair for each tab. ShowHint picks the pair by the panel's
  // current tab.
  static constexpr std::string_view kUpgradeArrow = "arrow3", kAwakenArrow = "arrow5",
                                    kUpgradeText = "MSG_EQUIP_HINT_UPGRADE", kAwakenText = "MSG_EQUIP_HINT_AWAKEN";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Binds the row to a general and a slot. The ids are indexed by slot, so a list that is too
  // short gives item 0. The fields must be set before Refresh, which reads all three of them and
  // is later called alone when only the record has changed.
  void SetEquip(int32_t general, std::vector<int32_t> equipIds, int32_t slot) {
    general_ = general;
    slot_ = slot;
    item_ = Entry(equipIds, slot);
    Widgets w{gameObject()};
    // Only slots 0, 4 and 5 show their name; the text is still set for the others.
    w.Show("Name", slot == 0 || slot == 4 || slot == 5);
    w.Text("Name", ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(item_), "name"));
    Refresh();
  }
  void Refresh() {
    Widgets w{gameObject()};
    auto* record = General(general_);
    if (!record) return;  // the row keeps what it showed
    const std::vector<int32_t> levels = IntList(record->GetObject(gk::equipsLvs, Value()));
    const std::vector<int32_t> awakenings = IntList(record->GetObject(gk::equipsJueXings, Value()));
    const std::vector<int32_t> grades = IntList(record->GetObject(gk::equipsShengPins, Value()));
    // The picture depends on the general's own grade as well as on the item, so it is drawn again
    // on each refresh. This happens before the list check, so it is updated even when the lists do
    // not match.
    w.Picture("Icon", "Item",
              StrengthenPicture(ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(item_), "icon"), slot_,
                                record->GetInt(gk::shengPin, 0)));
    // The three lists run in parallel, one entry per slot. If their lengths differ, an index could
    // pair one slot's level with another's grade, so the row logs the lengths and leaves stars,
    // level and border as they were.
    if (levels.size() != awakenings.size() || levels.size() != grades.size()) {
      core::Logger::LogWarning("OnePartnerEquip Error: general " + std::to_string(general_) + " has " +
                               std::to_string(levels.size()) + " levels, " + std::to_string(awakenings.size()) +
                               " awakenings and " + std::to_string(grades.size()) + " grades");
      return;
    }
    const int32_t level = Entry(levels, slot_), awakening = Entry(awakenings, slot_), grade = Entry(grades, slot_);
    // An awakening of 3 lights S0 to S2 and hides S3 and S4.
    for (int32_t i = 0; i < kStars; ++i) w.Show("Stars/S" + std::to_string(i), i < awakening);
    if (auto* digits = w.At("Level")) {
      digits->SetLocalPosition({20, -30, -10});
      app::Global::ShowDigitSprites(digits, level, 5);
    }
    // The diamond sprites are passed as weak values: the call gets access to the widgets without
    // owning them.
    Value diamonds = Value::MakeList();
    for (int32_t i = 0; i < kDiamonds; ++i)
      diamonds.AsList().push_back(Value::Weak(w.Get<engine::ui::UISprite>("Diamonds/D" + std::to_string(i))));
    CallProcessNetwork("SetQualityBorder", {Value(grade), Value::Weak(w.Get<engine::ui::UISprite>("Frame")), Value(),
                                            diamonds, Value::Weak(w.At("Diamonds"))});
    ShowHint(w);
  }
  void SetSelected(bool selected) { Widgets{gameObject()}.Show("Selected", selected); }
  void OnPanelClick() {
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelPartnerDevelop)) return;
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelPartnerDevelop)) {
      // The order matters. SelectEquipSlot drops the materials chosen for the previous slot and
      // redraws the detail, which sets slotLevel_ and slotItemId_. RefreshEquipStats then computes
      // its preview from those fields.
      Value slot(slot_);
      panel->MemberCall("SelectEquipSlot", std::span<const Value>(&slot, 1));
      panel->MemberCall("RefreshEquipStats");
    }
  }

 private:
  // The hint of the development panel's tab (loaded, shown or not): strengthening on tab 0, awakening on tab 1;
  // only a line-up general shows it.
  void ShowHint(const Widgets& w) {
    auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelPartnerDevelop);
    // The tab is read from the value that the panel's ShowViews stores on its behaviour. Without a
    // loaded panel it is -1, which matches neither tab, so no hint is shown.
    const int32_t tab = panel ? panel->GetInt(std::string(protocol::equipstore::equipTab), 0) : -1;
    std::string_view arrow, text;
    if (tab == 0 && HubFlag(protocol::EquipHintKey("equipHint", general_, slot_))) {
      arrow = kUpgradeArrow;
      text = kUpgradeText;
    } else if (tab == 1 && HubFlag(protocol::EquipHintKey("awakenHint", general_, slot_))) {
      arrow = kAwakenArrow;
      text = kAwakenText;
    }
    if (!arrow.empty()) {
      w.Sprite("Hint/Arrow", std::string(arrow), true);
      w.Text("Hint/Text", Msg(text));
    }
    w.Show("Hint", !arrow.empty() && InLineup(general_));
  }

  int32_t general_ = 0, slot_ = 0, item_ = 0;
};

// A general of the development panel's list; a click shows that general.
class OneDevelopPartnerRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneDevelopPartnerRow";
  // Keeps the record value, so that a later Refresh can read the general again without being given
  // it anew.
  void SetData(Value recordValue) {
    record_ = recordValue;
    Refresh();
  }
  // Draws the row from the stored record. id_ is taken here, and SetSelected, RefreshHintDot and
  // OnPanelClick depend on it, so SetData has to come before them. A value that is not a record
  // leaves the row unchanged.
  void Refresh() {
    auto* record = net::AsRecord(record_);
    if (!record) return;
    Widgets w{gameObject()};
    id_ = record->GetInt(gk::partnerId, 0);
    if (auto* b = dsb()) b->SetInt("generalId", id_);
    w.Text("Name", DisplayName(*record, id_));
    w.Text("Level", "Lv." + std::to_string(record->GetInt(gk::level, 1)));
    w.Sprite("Type", "type" + std::to_string(CharInt(id_, "Type")));
    w.Show("Lineup", InLineup(id_));
    CallProcessNetwork("LoadOwnPartnerImage",
                       {Value(id_), Value::Weak(w.Get<engine::ui::UITexture>("Head")), Value(0)});
  }
  // Receives the selected id rather than a flag, so the panel can send the same arguments to all
  // rows and each decides for itself. The first argument is not used.
  void SetSelected(Value panel, int32_t selectedId) {
    (void)panel;
    Widgets{gameObject()}.Show("On", selectedId == id_);
  }
  // One dot stands for all slots and both kinds of hint: the loop stops at the first flag found. A
  // general outside the line-up shows no dot, whatever its flags are.
  void RefreshHintDot() {
    bool any = false;
    for (int32_t s = 0; s < eq::kSlots && !any; ++s)
      any =
          HubFlag(protocol::EquipHintKey("equipHint", id_, s)) || HubFlag(protocol::EquipHintKey("awakenHint", id_, s));
    Widgets{gameObject()}.Show("Hint", any && InLineup(id_));
  }
  void OnPanelClick() {
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelPartnerDevelop)) {
      // The false is SelectPartner's force: a click on the general already selected refreshes its
      // slots and details but does not build the model again.
      Value args[] = {Value(id_), Value(false)};
      panel->MemberCall("SelectPartner", args);
    }
  }

 private:
  Value record_;
  int32_t id_ = 0;
};

class PanelPartnerDevelop : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelPartnerDevelop";

  // ---- hooks ----
  void OnPanelInit() {
    if (auto* o = gameObject()) o->SetName(std::string(key::PanelPartnerDevelop));
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    firstShow_ = true;
    // The same level limit as in OnLockedTabClick, so the tip appears at just those levels at
    // which the lock is shown.
    const bool awakenOpen = AccountInt(rules::account::LV) > kLockedTabLevel;
    if (auto* toggle = w().Get<engine::ui::UIToggle>(path::awakenTab)) toggle->SetEnabled(awakenOpen);
    w().Show(path::awakenLock, !awakenOpen);
    w().Picture("Background", "Partner", "partnerBg.jpg");
    w().Picture("ModelArea/Dragon", "Partner", "partnerDragon.png");
    w().Picture("StrengthenView/Bg", "Partner", "qianghuaBg.png");
    w().Picture("AwakenView/Bg", "Partner", "juexingBg.png");
    BindTab(path::strengthenTab, "OnStrengthenTab");
    BindTab(path::awakenTab, "OnAwakenTab");
    // The slot rows must exist before a general is selected, because SelectPartner fills the rows
    // it finds and creates none.
    MakeSlotRows();
    ShowViews();
    if (auto* b = dsb()) {
      // Both slots draw the selected general, and on first init none is selected yet, so they are
      // drawn a little later. Without a held general they leave out their contents.
      b->MemberCallDelayed("ShowTallySlot", {}, 0.2f);
      b->MemberCallDelayed("ShowRelicSlot", {}, 0.2f);
    }
  }

  // Collects the held generals for BuildPartnerRows. rows_ is kept between openings, so generals
  // that already have a row are dropped there again and only new ones cost work.
  void OnPanelShow() {
    waiting_.clear();
    Value generals = Generals();
    if (generals.IsMap())
      for (const auto& [id, value] : generals.AsMap())
        if (auto* record = net::AsRecord(value)) {
          // The sort key comes from line-up membership and power, and two generals can share both.
          // FreeKey is given the map so that the second does not overwrite the first. The map's
          // ascending keys are the order in which the rows are built.
          const int32_t key =
              FreeKey(waiting_, OwnedKey(InLineup(record->GetInt(gk::partnerId, 0)), record->GetInt(gk::power, 0)));
          waiting_[key] = value;
        }
    firstShow_ = false;
    if (auto* b = dsb()) b->MemberCallDelayed("BuildPartnerRows", {}, 0.0f);
    // Each opening (the panel stays cached) lets a guide step waiting for it go on.
    CallProcessNetwork("RefreshTutorialStep", {});
  }

  // A choice of materials does not outlive the panel. The emptied map has to be stored as well,
  // because the global store holds its own copy under chosenEquipMaterials.
  void OnPanelHide() {
    equipsItems_.clear();
    StoreMaterials();
  }

  // ---- the list ----
  void BuildPartnerRows() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      auto* record = net::AsRecord(it->second);
      if (!record) {
        it = waiting_.erase(it);
        continue;
      }
      const int32_t id = record->GetInt(gk::partnerId, 0);
      // Runs until a selection succeeds: SelectPartner leaves the id at 0 if the general is not
      // held, and the next entry then tries again. While a guide is active one of the two leaders
      // is chosen instead of the first in the list.
      if (selectedPartnerId_ == 0) {
        const int32_t first =
            ui::GlobalStore().GetInt(menustore::guideActive, 0) < 1
                ? id
                : (AccountInt(rules::account::leaderKind) > 0 ? rules::kSecondLeader : rules::kFirstLeader);
        ui::GlobalStore().SetInt(protocol::generalstore::selectedGeneralId, first);
        SelectPartner(first, true);
        MarkFirstSlotSelected();
      }
      if (rows_.count(id)) {
        it = waiting_.erase(it);
        continue;
      }
      auto* list = w().At(path::list);
      auto* row = list ? ui::QoScirptBehaviour::NewInstance(key::OneDevelopPartnerRow, list,
                                                            engine::Vector3{0, -kRowSpacing * rows_.size(), 0})
                       : nullptr;
      // A row that could not be created is not tried again: its entry is erased below all the
      // same, so the chain of calls always comes to an end.
      if (row) {
        Value arg = it->second;
        row->MemberCall("SetData", std::span<const Value>(&arg, 1));
        // The prefix "onePartner" has ten characters and is followed by the sort key in digits.
        // RefreshPartnerRows relies on this form when it cuts the name at position 10.
        row->gameObject()->SetName("onePartner" + TenDigits(it->first));
        rows_[id] = engine::Handle<ui::QoScirptBehaviour>(row);
        if (auto* grid = list->GetComponent<engine::ui::UIGrid>()) grid->repositionNow = true;
      }
      waiting_.erase(it);
      if (auto* b = dsb()) b->MemberCallDelayed("BuildPartnerRows", {}, 0.0f);
      return;
    }
    RefreshPartnerRows();
    BindPartnerRows();
    // At this step of the guide, slot 1 is selected as soon as the list is complete. OnAwakenClick
    // checks the same step number.
    if (ui::GlobalStore().GetInt(menustore::guideLine, 0) == 57)
      if (auto* b = dsb()) b->MemberCallDelayed("SelectEquipSlot", {Value(1)}, 0.1f);
  }

  // Adds a general gained while the panel is loaded. If it has a row, that row is only refreshed;
  // if it still waits in waiting_, BuildPartnerRows will create the row. Either way no general
  // gets two rows.
  void AddPartnerRow(Value recordValue) {
    auto* record = net::AsRecord(recordValue);
    if (!record) return;
    const int32_t id = record->GetInt(gk::partnerId, 0);
    if (auto* row = Row(id)) {
      row->MemberCall("Refresh");
      return;
    }
    for (const auto& [key, waiting] : waiting_)
      if (auto* r = net::AsRecord(waiting); r && r->GetInt(gk::partnerId, 0) == id) return;
    auto* list = w().At(path::list);
    if (!list) return;
    if (auto* row = ui::QoScirptBehaviour::NewInstance(key::OneDevelopPartnerRow, list,
                                                       engine::Vector3{0, (rows_.size() + 4.0f) * 100, 0})) {
      row->MemberCall("SetData", std::span<const Value>(&recordValue, 1));
      // All zeros parse to 0, so the row passes the name check in RefreshPartnerRows like the ones
      // built from a sort key.
      row->gameObject()->SetName("onePartner00000000000");
      rows_[id] = engine::Handle<ui::QoScirptBehaviour>(row);
      if (auto* grid = list->GetComponent<engine::ui::UIGrid>()) grid->repositionNow = true;
    }
  }

  void RefreshPartnerRows() {
    // Only rows named "onePartner" plus at least ten digits are refreshed: 10 + 10 gives the 20
    // characters, and the digits must parse to 999999999 or less. The length test comes first,
    // because substr and stoll would throw on a name that is too short or has no number.
    for (auto& [id, row] : rows_)
      if (auto* r = row.Get(); r && r->gameObject() && r->gameObject()->name().size() >= 20 &&
                               std::stoll(r->gameObject()->name().substr(10)) <= 999999999)
        r->MemberCall("RefreshHintDot");
    RefreshHintDots();
  }

  void BindPartnerRows() {
    // While rows are still being built nothing is marked; BuildPartnerRows calls this again at the
    // end and then marks all rows at once.
    if (!waiting_.empty()) return;
    for (auto& [id, row] : rows_)
      if (auto* r = row.Get()) {
        Value args[] = {Value(), Value(selectedPartnerId_)};
        r->MemberCall("SetSelected", args);
      }
  }

  // ---- selection ----
  void SelectPartner(int32_t id, bool force) {
    equipIds_ = CharList(id, "equipsIds");
    if (id == selectedPartnerId_ && !force) {
      for (auto* row : SlotRows()) row->MemberCall("Refresh");
    } else {
      auto* record = General(id);
      if (!record) {
        core::Logger::LogWarning("PanelPartnerDevelop: general " + std::to_string(id) + " is not held; nothing shown");
        return;
      }
      // Must be set before the calls below: RefreshModel, BindPartnerRows and the detail views
      // read the general from this field and not from a parameter.
      selectedPartnerId_ = id;
      ui::GlobalStore().SetInt(protocol::generalstore::selectedGeneralId, id);
      CallProcessNetwork("SetTitleSprite",
                         {Value(id), Value::Weak(w().Get<engine::ui::UISprite>(path::title)), Value(true)});
      w().Text(path::name, DisplayName(*record, id));
      w().Text(path::attributes, record->GetString(gk::attributeText, ""));
      w().Sprite(path::type, "type" + std::to_string(CharInt(id, "Type")), true);
      // Only these values of the zizhi column have a sprite; any other leaves the aptitude mark as
      // it was.
      static const std::map<int32_t, std::string_view> kAptitudes = {
          {14, "n"}, {16, "r"}, {18, "sr"}, {20, "ssr"}, {22, "xr"}};
      if (auto it = kAptitudes.find(CharInt(id, "zizhi")); it != kAptitudes.end())
        w().Sprite(path::aptitude, std::string(it->second), true);
      RefreshModel();
      const auto rows = SlotRows();
      // The position in SlotRows is the slot number. MakeSlotRows creates the rows in that order,
      // and it must stay so, since neither the id nor the name is checked here.
      for (size_t i = 0; i < rows.size(); ++i) {
        Value list = Value::MakeList();
        for (int32_t item : equipIds_) list.AsList().push_back(Value(item));
        Value args[] = {Value(id), list, Value(static_cast<int32_t>(i))};
        rows[i]->MemberCall("SetEquip", args);
      }
      BindPartnerRows();
    }
    if (tab_ == 1)
      RefreshJueXingDetail();
    else
      RefreshQianHuaDetail();
    ShowTallySlot();
    ShowRelicSlot();
    RefreshHintDots();
  }

  void SelectEquipSlot(int32_t slot) {
    // The chosen materials belong to the slot being left, so they are dropped before the new slot
    // is drawn.
    equipsItems_.clear();
    // An index outside the range is moved to the nearest slot, so a caller passing -1 gets slot 0.
    selectedSlot_ = std::clamp(slot, 0, eq::kSlots - 1);
    // Also stored on the behaviour, where code outside this class can read the selected slot by
    // name, as it can the tab in ShowViews.
    if (auto* b = dsb()) b->SetInt(std::string(protocol::equipstore::selectedSlot), selectedSlot_);
    const auto rows = SlotRows();
    for (size_t j = 0; j < rows.size(); ++j) {
      Value selected(static_cast<int32_t>(j) == selectedSlot_);
      rows[j]->MemberCall("SetSelected", std::span<const Value>(&selected, 1));
    }
    ShowSlotButtons();
    if (tab_ == 1)
      RefreshJueXingDetail();
    else
      RefreshQianHuaDetail();
  }

  // Only sets the mark on row 0. That agrees with selectedSlot_, which starts at 0, so the first
  // selection needs no SelectEquipSlot.
  void MarkFirstSlotSelected() {
    const auto rows = SlotRows();
    if (rows.empty()) return;
    Value on(true);
    rows[0]->MemberCall("SetSelected", std::span<const Value>(&on, 1));
  }

  // Switches the tab from code. n has to be 0 or 1, since ShowViews hides both views for any other
  // value. It changes the visible view but does not redraw its contents, unlike the two toggle
  // handlers, which call Refresh.
  void SelectTab(int32_t n) {
    if (auto* toggle = w().Get<engine::ui::UIToggle>(n == 1 ? path::awakenTab : path::strengthenTab))
      toggle->Set(true, false);
    if (n == tab_) return;
    tab_ = n;
    ShowViews();
  }
  void OnStrengthenTab(bool on) {
    // Toggles report being switched off too, and a toggle can report the tab that is already open;
    // both are ignored, so one change of tab gives one redraw.
    if (!on || tab_ == 0) return;
    tab_ = 0;
    ShowViews();
    Refresh();
  }
  void OnAwakenTab(bool on) {
    if (!on || tab_ == 1) return;
    tab_ = 1;
    // ShowViews has to run before Refresh: it stores the new tab on the behaviour, and the slot
    // rows read it there to decide which hint they show.
    ShowViews();
    Refresh();
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0) NextGuideStep();
  }
  void OnLockedTabClick() {
    if (AccountInt(rules::account::LV) <= kLockedTabLevel) Tip(Msg(devmsg::levelLocked));
  }

  // Redraws what depends on the current general's record, apart from header and model. The list's
  // dots follow 0.2 seconds later through the delayed call.
  void Refresh() {
    for (auto* row : SlotRows()) row->MemberCall("Refresh");
    if (tab_ == 1)
      RefreshJueXingDetail();
    else
      RefreshQianHuaDetail();
    ShowTallySlot();
    ShowRelicSlot();
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshPartnerRows", {}, 0.2f);
  }

  // ---- side slots, model, dots ----
  void RefreshModel() {
    auto* record = General(selectedPartnerId_);
    auto* holder = w().At(path::modelHolder);
    if (!record || !holder) return;
    // The old model goes at once and the new one comes through a delayed call, so for a moment the
    // holder is empty.
    app::Global::DestroyChildrenImmediate(holder);
    const int32_t look = record->GetMapInt(gk::extraValues, gk::skinEntry, 0);
    const int32_t skin = record->GetMapInt(gk::extraValues, gk::lookGradeEntry, 0);
    const int32_t relic = record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0);
    if (auto* b = dsb())
      b->MemberCallDelayed(
          "SpawnModel",
          {Value(selectedPartnerId_), Value(record->GetInt(gk::shengPin, 0)), Value(relic), Value(look), Value(skin)},
          0.01f);
  }
  void SpawnModel(int32_t id, int32_t grade, int32_t relic, int32_t look, int32_t skin) {
    auto* holder = w().At(path::modelHolder);
    // The call is delayed, so another general may have been selected since. A spawn for the
    // earlier one is dropped here, or its model would stand under the new general's name.
    if (!holder || id != selectedPartnerId_) return;
    // Cleared again, because two quick RefreshModel calls for the same general schedule two
    // spawns, and both pass the check above. Without this the two models would stand in each
    // other.
    app::Global::DestroyChildrenImmediate(holder);
    CallProcessNetwork("SpawnPartnerModel",
                       {Value::Weak(holder), Value(id), Value(grade), Value(relic), Value(look), Value(skin),
                        Value(0.0), Value(10.0), Value(-5.0), Value(1.5), Value(1.5), Value(1.0)});
    RaiseModel();
  }
  // The model stands in front of the pictures behind it; a model read in the background gets its widget later.
  void RaiseModel() {
    if (auto* holder = w().At(path::modelHolder))
      for (auto* skeleton : holder->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
        skeleton->SetDepth(kModelDepth);
  }
  void OnPanelTick() { RaiseModel(); }

  void ShowTallySlot() {
    auto* record = General(selectedPartnerId_);
    if (!record) return;
    CallProcessNetwork("SetFollowerTypeLabel",
                       {Value(selectedPartnerId_), Value::Weak(w().Get<engine::ui::UILabel>(path::follower)), Value()});
    // The tally slot opens at account level 40.
    const bool open = AccountInt(rules::account::LV) > 39;
    w().Show(path::tally, open);
    if (!open) return;
    // If the slot is empty the picture is hidden, and otherwise it is the common tally icon,
    // whichever tally is worn.
    Widgets slot{w().At(path::tally)};
    const int32_t uid = record->GetMapInt(gk::extraValues, gk::tallyIdEntry, 0);
    slot.Show("Empty", uid < 1);
    slot.Show("Worn", uid > 0);
    slot.Show("Picture", uid > 0);
    if (uid > 0)
      slot.Picture("Picture", "Item", ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(kTallyItem), "icon"));
  }

  void ShowRelicSlot() {
    auto* record = General(selectedPartnerId_);
    auto global = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
    // Without a global record the bits count as 0, which keeps the slot closed.
    const int32_t bits = global ? global->GetInt(protocol::field::switchBits, 0) : 0;
    const bool open = record && ((static_cast<uint32_t>(bits) >> kRelicOpenBit) & 1u) != 0 &&
                      selectedPartnerId_ != 1026 && selectedPartnerId_ != 1029;
    w().Show(path::relic, open);
    if (!open) return;
    Widgets slot{w().At(path::relic)};
    const int64_t uid = record->GetMapInt64(gk::extraValues, gk::wornRelicUidEntry, 0);
    // The badge shows the stored level minus one, so a stored 1 reads "0" and a stored 6 reads
    // "5". With no relic worn the badge is hidden, and the number does not matter.
    const int32_t value42 = record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0);
    slot.Show("Empty", uid < 1);
    slot.Show("Worn", uid >= 1);
    slot.Show("Badge", uid >= 1);
    slot.Text("Badge/Text", std::to_string(value42 - 1));
    slot.Sprite("Badge", std::string(RelicBadge(value42)));
    // The record of the general holds only the relic's uid. Its item id, and through that its
    // icon, comes from the map of relics held.
    Value relics = ui::GlobalStore().GetObject(protocol::store::RelicMap, Value());
    const Value* relicValue = relics.IsMap() ? relics.AsMap().Get(uid) : nullptr;
    auto* relicRecord = relicValue ? net::AsRecord(*relicValue) : nullptr;
    const std::string icon = relicRecord ? ui::GlobalStore().GetCsvString(
                                               gk::ST_Item, std::to_string(relicRecord->GetInt("itemId", 0)), "icon")
                                         : std::string();
    if (!icon.empty()) slot.Picture("Picture", "Item", icon);
    slot.Show("Picture", uid >= 1);
  }

  void RefreshHintDots() {
    const int32_t id = selectedPartnerId_;
    bool strengthen = false, awaken = false, tallyFlag = false, relicFlag = false;
    // For a general outside the line-up all four flags stay false, and the code below then
    // switches the dots off instead of leaving those of the previous general.
    if (InLineup(id)) {
      // Goes on until both kinds are found or the slots run out, since the two tabs have separate
      // dots.
      for (int32_t i = 0; i < eq::kSlots && !(strengthen && awaken); ++i) {
        strengthen = strengthen || HubFlag(protocol::EquipHintKey("equipHint", id, i));
        awaken = awaken || HubFlag(protocol::EquipHintKey("awakenHint", id, i));
      }
      tallyFlag = HubFlag("tallyHint" + std::to_string(id));
      relicFlag = HubFlag("equipHint" + std::to_string(id) + "_Relic");
    }
    Widgets{w().At(path::tally)}.Show("Dot", tallyFlag);
    Widgets{w().At(path::relic)}.Show("Dot", relicFlag);
    w().Show(path::awakenDot, awaken);
    // The strengthening tab also carries the dots of the tally and relic slots, so its dot can be
    // lit when no equipment piece has a hint.
    w().Show(path::strengthenDot, strengthen || tallyFlag || relicFlag);
  }

  void OnTallyClick() {
    // With at least one tally held the click opens the tally panel for this general; with none it
    // shows where the tally item can be obtained.
    Value tallies = ui::GlobalStore().GetObject(protocol::store::HuFuMap, Value());
    if (tallies.IsMap() && tallies.AsMap().size() > 0) {
      if (auto* panel = ShowOn(home::MainLayer(), protocol::generalpanel::PanelHuFu, {0, 0, Depth() - 200}))
        panel->MemberCallDelayed("SetData", {Value(selectedPartnerId_)}, 0.2f);
      return;
    }
    if (auto* source = ShowOn(home::PopLayer(), key::PanelFragmentSource, {0, 0, 0})) {
      Value item(kTallyItem);
      source->MemberCall("SetData", std::span<const Value>(&item, 1));
    }
  }
  void OnTakeOffTallyClick() {
    // Tally id 0 is what an empty slot holds; the worn tally's id is passed along as the one being
    // replaced.
    if (auto* record = General(selectedPartnerId_))
      CallProcessNetwork("SendSwapTally", {Value(0), Value(selectedPartnerId_), Value(0),
                                           Value(record->GetMapInt(gk::extraValues, gk::tallyIdEntry, 0))});
  }
  void OnRelicClick() {
    if (auto* panel = ShowOn(home::MainLayer(), "PanelRelic", {0, 0, Depth() - 200})) {
      Value id(selectedPartnerId_);
      panel->MemberCall("ShowPartner", std::span<const Value>(&id, 1));
    }
  }
  void OnRemoveRelicClick() {
    if (auto* record = General(selectedPartnerId_))
      CallProcessNetwork(
          "SendEquipRelic",
          {Value(selectedPartnerId_), Value(record->GetMapInt64(gk::extraValues, gk::wornRelicUidEntry, 0)), Value(0)});
  }
  void OnResetEquipClick() {
    // Looks for something to give back before it opens the confirmation. Slots 0 to 3 count only
    // from grade 1 up, slots 4 and 5 already from level 2. A general with slot 0 at level 10 and
    // grade 0, and slots 4 and 5 at level 1, gets the tip instead.
    auto* record = General(selectedPartnerId_);
    if (!record) return;
    const auto levels = IntList(record->GetObject(gk::equipsLvs, Value()));
    const auto grades = IntList(record->GetObject(gk::equipsShengPins, Value()));
    bool any = false;
    for (int32_t s = 0; s < 4 && !any; ++s) any = Entry(grades, s) > 0;
    for (int32_t s = 4; s < 6 && !any; ++s) any = Entry(levels, s, 1) > 1;
    if (!any) {
      Tip(Msg(devmsg::nothingToReset));
      return;
    }
    if (auto* confirm = ShowOn(home::MainLayer(), key::PanelResetConfirm, {0, 0, Depth() - 200})) {
      Value arg = RecordValue(record);
      confirm->MemberCall("FillEquipRefund", std::span<const Value>(&arg, 1));
    }
  }

  // ---- strengthening and promotion ----
  void RefreshQianHuaDetail() {
    selectedExp_ = 0;
    // Comes before the cap is known: it sets the buttons by the kind of slot, and the branches
    // below hide those that do not fit. Moving it to the end would show them again at the cap.
    ShowSlotButtons();
    auto* record = General(selectedPartnerId_);
    Widgets v{w().At(path::strengthenView)};
    if (!record || !v.root) return;
    const int32_t coins = AccountInt(rules::account::money);
    const int32_t slot = selectedSlot_;
    const bool special = eq::IsSpecialSlot(slot);
    const int32_t L = Entry(IntList(record->GetObject(gk::equipsLvs, Value())), slot, 1);
    const int32_t g = Entry(IntList(record->GetObject(gk::equipsShengPins, Value())), slot);
    const int32_t a = Entry(IntList(record->GetObject(gk::equipsJueXings, Value())), slot);
    slotLevel_ = L;
    slotLevelCap_ = PanelCap(g);
    slotItemId_ = Entry(equipIds_, slot);
    v.Picture(sv::picture, "Item",
              StrengthenPicture(ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(slotItemId_), "icon"), slot,
                                record->GetInt(gk::shengPin, 0)));
    const std::vector<int32_t> types = ItemList(slotItemId_, "addTypes"), values = ItemList(slotItemId_, "addValues");
    // Type i belongs to value i, so lists of different lengths cannot be paired. The rest of the
    // view then stays as it was.
    if (types.empty() || values.empty() || types.size() != values.size()) {
      core::Logger::LogWarning("RefreshQianHuaDetail: item " + std::to_string(slotItemId_) +
                               " has no matching addTypes/addValues");
      return;
    }
    // The stars not reached yet in the greyed look (an opaque black tint); a near-black tint drew them as dark blots.
    for (int32_t i = 0; i < 5; ++i) v.Color(std::string(sv::stars) + "/S" + std::to_string(i), i < a ? kWhite : kBlack);
    const int64_t cost = EquipMoney(L, slot);
    CallProcessNetwork("SetItemGradeName",
                       {Value(slotItemId_), Value(g), Value::Weak(v.Get<engine::ui::UILabel>(sv::name))});
    ShowGradeBorder(Widgets{v.At(sv::card)}, g);
    v.Text(sv::costCaption, Msg(devmsg::strengthenCost));
    v.Text(sv::cost, std::to_string(cost));
    // At the top grade PanelCap gives kUnreachable, so no promotion beyond the last grade is
    // offered.
    const bool atCap = L >= slotLevelCap_;
    v.Text(sv::level, std::to_string(L) + "/" + std::to_string(slotLevelCap_));
    // At the cap the level stays and the limit rises to that of the next grade; below it the level
    // rises by one and the limit stays.
    v.Text(sv::nextLevel, atCap ? std::to_string(L) + "/" + std::to_string(PanelCap(g + 1))
                                : std::to_string(L + 1) + "/" + std::to_string(slotLevelCap_));
    // Attribute rows: the first two shown entries.
    std::vector<size_t> shown;
    // Holds positions in types and values rather than the values themselves, since entries that
    // are not shown may lie between two shown ones. If entries 0 and 2 pass, row 1 reads index 2.
    for (size_t i = 0; i < types.size() && shown.size() < 2; ++i)
      if (ShownAttribute(types[i], values[i])) shown.push_back(i);
    for (int32_t r = 0; r < 2; ++r) {
      const std::string row = "Attr" + std::to_string(r);
      const bool has = static_cast<size_t>(r) < shown.size();
      for (const char* part : {"Name", "Now", "Next", "Arrow"}) v.Show(row + part, has);
      if (!has) continue;
      const size_t e = shown[static_cast<size_t>(r)];
      v.Text(row + "Name", Msg(std::string(devmsg::attribute) + std::to_string(types[e])));
      if (!special) {
        v.Text(row + "Now", "+" + std::to_string(NormalSlotValue(g, a, L, values[e])));
        v.Text(row + "Next", "+" + std::to_string(NormalSlotValue(g, a, L, values[e], true)));
      } else {
        v.Text(row + "Now", "+" + FloatText(SpecialSlotValue(g, a, L, values[e])) + "%");
        v.Text(row + "Next", "+" + FloatText(SpecialSlotNextValue(g, a, L, values[e], atCap)) + "%");
      }
    }
    // The next values are shown only when the slot has a hint: h raises the level passed on by
    // one, and ShowNextValueLabels shows them when that level lies above slotLevel_. Without a
    // hint L is not greater than L, and they stay hidden.
    const int32_t h = HubFlag(protocol::EquipHintKey("equipHint", selectedPartnerId_, slot)) ? 1 : 0;
    ShowNextValueLabels(L + h, static_cast<int32_t>(shown.size()));
    v.Show(sv::promotion, atCap);
    v.Show(sv::strengthen, !atCap && !special);
    v.Show(sv::feed, !atCap && special);
    if (!atCap) {
      v.Show(sv::costArea, !special);
      v.Show(sv::materials, special);
      v.Show(sv::expArea, special);
      if (special) {
        v.Show(sv::oneClick, false);
        // Item 0 empties the four cells, in step with selectedExp_, which was set to 0 above.
        for (int32_t m = 0; m < 4; ++m) MaterialCell(m, 0, 0);
      }
      v.Color(sv::cost, coins < cost ? kRed : kWhite);
    } else {
      v.Show(sv::oneClick, false);
      v.Show(sv::autoFill, false);
      v.Show(sv::costArea, false);
      v.Show(sv::materials, false);
      v.Show(sv::expArea, false);
      if (!special) {
        const std::vector<int32_t> ids = ItemList(slotItemId_, "shengPinItemIds"),
                                   counts = ItemList(slotItemId_, "shengPinItemCounts");
        if (ids.size() != counts.size()) {
          core::Logger::LogWarning("RefreshQianHuaDetail: item " + std::to_string(slotItemId_) +
                                   " promotion lists of different lengths");
          return;
        }
        v.Show(sv::requirements, true);
        for (int32_t k = 0; k < 4; ++k) {
          const std::string cell = std::string(sv::requirements) + "/Req" + std::to_string(k);
          // The promotion lists are flat, four entries per grade: grade 2 reads entries 8 to 11.
          // Past the end Entry gives 0, and the cell is hidden.
          const int32_t count = Entry(counts, 4 * g + k);
          v.Show(cell, count >= 1);
          if (count >= 1) v.Item(cell, Entry(ids, 4 * g + k), count, true);
        }
        v.Text(sv::price, std::to_string(eq::GradeEntry(eq::shengPingNormMoney, g)));
        v.Show(sv::points, false);
        v.Show(sv::pointIcon, false);
      } else {
        v.Show(sv::requirements, false);
        const int32_t price = eq::GradeEntry(eq::shengPingSpeicalMoney, g);
        const int32_t points = eq::GradeEntry(eq::shengPingSpeicalJiFeng, g);
        v.Text(sv::price, std::to_string(price));
        v.Color(sv::price, coins < price ? kRed : kWhite);
        // Kept for ShowPointsItemName, which names the points when their icon is touched; slot 4
        // uses another kind than the other special slot.
        pointsItemId_ = slot == 4 ? "905" : "907";
        v.Sprite(sv::pointIcon, slot == 4 ? "fight" : "quanguan");
        v.Show(sv::points, true);
        v.Show(sv::pointIcon, true);
        v.Text(sv::points, std::to_string(points));
        auto account = Account();
        // Points are an entry of the account's values map, chosen by slot. Without an account the
        // player counts as holding none, and a positive price turns red.
        const int32_t held = account ? account->GetMapInt(rules::account::values, eq::PointsEntry(slot), 0) : 0;
        v.Color(sv::points, held < points ? kRed : kWhite);
      }
    }
    if (special) {
      // For a special slot the same table value that normal slots pay in coins is the experience
      // needed for the next level.
      const int64_t need = EquipMoney(L, slot);
      const int32_t exp = Entry(IntList(record->GetObject(gk::equipsExps, Value())), slot);
      ShowExp(exp, need);
    }
  }

  void OnStrengthenClick() {
    // The third argument tells a single step (0) from the one-click request (1), and the two lists
    // carry materials. Here they are empty, as a normal slot is paid in coins.
    CallProcessNetwork("SendEquipLevelUp", {Value(selectedPartnerId_), Value(selectedSlot_), Value(0),
                                            Value::MakeList(), Value::MakeList()});
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0) NextGuideStep();
  }
  void OnOneClickStrengthenClick() {
    CallProcessNetwork("SendEquipLevelUp", {Value(selectedPartnerId_), Value(selectedSlot_), Value(1),
                                            Value::MakeList(), Value::MakeList()});
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0) NextGuideStep();
  }
  void OnStrengthenWithMaterialsClick() {
    // Sends the chosen materials as two parallel lists, where id i goes with count i. The choice
    // is not cleared here but in OnEquipLevelResult, once the result has come.
    Value ids = Value::MakeList(), counts = Value::MakeList();
    for (const auto& [id, count] : equipsItems_) {
      ids.AsList().push_back(Value(id));
      counts.AsList().push_back(Value(count));
    }
    CallProcessNetwork("SendEquipLevelUp", {Value(selectedPartnerId_), Value(selectedSlot_), Value(0), ids, counts});
  }
  void OnPromoteClick() {
    // Promotion asks for elite progress above 20000; exactly 20000 is still refused, and no
    // request is sent.
    if (ui::GlobalStore().GetInt(protocol::reddot::highestEliteStage, 0) <= 20000) {
      app::QoMain::ShowTopTips(Msg(devmsg::promoteNeedsElite));
      return;
    }
    CallProcessNetwork("SendEquipPromote", {Value(selectedPartnerId_), Value(selectedSlot_)});
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == 15)
      NextGuideStep();
  }

  // Fills the material cells by itself: it works out the experience from the current level to the
  // cap, gathers the held items that feed this slot, lets AutoFill choose among them and hands the
  // result to SetMaterials. slotLevel_ and slotLevelCap_ must come from a finished redraw of this
  // slot.
  void AutoSelectMaterials() {
    const int32_t slot = selectedSlot_;
    if (!eq::IsSpecialSlot(slot)) return;
    const int64_t have = SlotExp();
    const int64_t need = eq::ExpToCap(slotLevel_, slotLevelCap_, [slot](int32_t l) { return EquipMoney(l, slot); });
    std::vector<eq::Material> owned;
    Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
    if (items.IsMap())
      for (const auto& [key, value] : items.AsMap())
        if (auto* item = net::AsRecord(value)) {
          const int32_t id = item->GetInt("itemId", 0), count = item->GetInt(protocol::field::count, 0);
          if (eq::FeedsSlot(id, slot) && count > 0) owned.push_back({id, count, ItemInt(id, "useValue")});
        }
    // With nothing to feed, the player gets a tip and the sources of one material suited to the
    // slot, 4211 for slot 5 and 4201 for slot 4.
    if (owned.empty()) {
      Tip(Msg(std::string(devmsg::addError) + std::to_string(slot)));
      if (auto* source = ShowOn(home::PopLayer(), key::PanelFragmentSource, {0, 0, 0})) {
        Value item(slot == 5 ? 4211 : 4201);
        source->MemberCall("SetData", std::span<const Value>(&item, 1));
      }
      return;
    }
    Value ids = Value::MakeList(), counts = Value::MakeList();
    for (const auto& [id, count] : eq::AutoFill(have, need, owned)) {
      ids.AsList().push_back(Value(id));
      counts.AsList().push_back(Value(count));
    }
    SetMaterials(ids, counts);
  }

  // Material cell m of the strengthening view: the material cell of the equipment feature (a touch opens the
  // experience picker), made in its holder on first use.
  void MaterialCell(int32_t m, int32_t item, int32_t count) {
    auto* holder = Widgets{w().At(path::strengthenView)}.At(std::string(sv::materials) + "/M" + std::to_string(m));
    if (!holder) return;
    ui::QoScirptBehaviour* cell = nullptr;
    // Looks for a cell made by an earlier call, recognised by its script name, since the holder
    // may have other children. Without this search each refresh would put one more cell on top of
    // the last.
    for (auto* child : holder->children())
      if (auto* b = child->GetComponent<ui::QoScirptBehaviour>(); b && b->scriptFileName == key::OneEquipChoice)
        cell = b;
    if (!cell) cell = ui::QoScirptBehaviour::NewInstance(key::OneEquipChoice, holder, {0, 0, 0});
    if (!cell) return;
    const Value args[] = {Value(item), Value(count)};
    cell->MemberCall("SetItem", std::span<const Value>(args));
  }

  // Takes over a choice made by AutoSelectMaterials or by a caller through the binding. Up to four
  // materials are used, one per cell, and cells without a pair of id and count are emptied. An
  // empty id list clears the choice.
  void SetMaterials(Value ids, Value counts) {
    selectedExp_ = 0;
    const std::vector<int32_t> idList = IntList(ids), countList = IntList(counts);
    if (idList.empty()) equipsItems_.clear();
    for (int32_t m = 0; m < 4; ++m) {
      const bool has = static_cast<size_t>(m) < idList.size() && static_cast<size_t>(m) < countList.size();
      MaterialCell(m, has ? idList[m] : 0, has ? countList[m] : 0);
      if (!has) continue;
      equipsItems_[idList[m]] = countList[m];
      // Widened to 64 bits before the multiplication, so a large count of a valuable item cannot
      // overflow. Two items worth 50 and three worth 200 add up to 700.
      selectedExp_ += int64_t{ItemInt(idList[m], "useValue")} * countList[m];
    }
    // Must follow the loop, because the preview reads the finished selectedExp_.
    RefreshEquipStats();
    StoreMaterials();
  }

  // Previews what the chosen materials would do for a special slot, without sending anything.
  // Stored and chosen experience are added, the level reached is simulated up to the cap, and the
  // next-value labels show the attributes at that level. For a normal slot it does nothing.
  void RefreshEquipStats() {
    const int32_t slot = selectedSlot_;
    auto* record = General(selectedPartnerId_);
    if (!eq::IsSpecialSlot(slot) || !record) return;
    Widgets v{w().At(path::strengthenView)};
    const int32_t g = Entry(IntList(record->GetObject(gk::equipsShengPins, Value())), slot);
    const int32_t a = Entry(IntList(record->GetObject(gk::equipsJueXings, Value())), slot);
    slotLevelCap_ = PanelCap(g);
    const int64_t exp = SlotExp() + selectedExp_;
    ShowExp(exp, EquipMoney(slotLevel_, slot));
    const int32_t reached =
        eq::SimulatedLevel(slotLevel_, slotLevelCap_, exp, [slot](int32_t l) { return EquipMoney(l, slot); });
    v.Text(sv::nextLevel, std::to_string(reached) + "/" + std::to_string(slotLevelCap_));
    const std::vector<int32_t> values = ItemList(slotItemId_, "addValues");
    // Reaching the cap previews the values of the next grade, the step that follows there. With a
    // cap of 20 and grade 1, reaching 20 shows the values of grade 2.
    const int32_t grade = reached >= slotLevelCap_ ? g + 1 : g;
    for (int32_t r = 0; r < 2 && static_cast<size_t>(r) < values.size(); ++r)
      v.Text("Attr" + std::to_string(r) + "Next",
             "+" + FloatText(SpecialSlotValue(grade, a, reached, values[r])) + "%");
    ShowNextValueLabels(reached, static_cast<int32_t>(std::min<size_t>(values.size(), 2)));
  }

  // Clears the materials that were spent and starts one effect for each level gained. A level that
  // did not rise gives no effects, since the difference is kept at 0 or more.
  void OnEquipLevelResult(int32_t oldLevel, int32_t newLevel) {
    Widgets v{w().At(path::strengthenView)};
    if (auto* m = v.At(sv::materials); m && m->activeSelf())
      for (int32_t k = 0; k < 4; ++k) MaterialCell(k, 0, 0);
    equipsItems_.clear();
    StoreMaterials();
    pendingLevelEffects_ = std::max(0, newLevel - oldLevel);
    PlayLevelUpEffects();
    selectedExp_ = 0;
  }
  // Plays one effect and schedules itself for the next. For a rise from 12 to 15 the effects start
  // at 0, 0.15 and 0.3 seconds, and a fourth call finds the counter at 0 and ends the chain.
  void PlayLevelUpEffects() {
    if (pendingLevelEffects_ < 1) return;
    --pendingLevelEffects_;
    ShowPassingEffect(key::OneEquipLevelUpEffect, Widgets{w().At(path::strengthenView)}.At(sv::effects), {0, 0, -20},
                      0.6f);
    if (auto* b = dsb()) b->MemberCallDelayed("PlayLevelUpEffects", {}, kLevelEffectSeconds);
  }
  void ShowPointsItemName() { Tip(ui::GlobalStore().GetCsvString(gk::ST_Item, pointsItemId_, "name")); }

  // ---- awakening ----
  void RefreshJueXingDetail() {
    auto* record = General(selectedPartnerId_);
    Widgets v{w().At(path::awakenView)};
    if (!record || !v.root) return;
    const int32_t slot = selectedSlot_;
    const bool special = eq::IsSpecialSlot(slot);
    const int32_t L = Entry(IntList(record->GetObject(gk::equipsLvs, Value())), slot, 1);
    const int32_t g = Entry(IntList(record->GetObject(gk::equipsShengPins, Value())), slot);
    // Limited to 0 to 5, because the value indexes the requirement lists below; 5 means fully
    // awakened.
    const int32_t a = std::clamp(Entry(IntList(record->GetObject(gk::equipsJueXings, Value())), slot), 0, 5);
    slotLevel_ = L;
    slotLevelCap_ = PanelCap(g);
    slotItemId_ = Entry(equipIds_, slot);
    const std::string icon =
        AwakenPicture(ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(slotItemId_), "icon"), slotItemId_,
                      record->GetInt(gk::shengPin, 0));
    v.Picture(av::nowPicture, "Item", icon);
    v.Picture(av::afterPicture, "Item", icon);
    const std::vector<int32_t> ids = ItemList(slotItemId_, "jueXingItemIds"),
                               counts = ItemList(slotItemId_, "jueXingItemCounts");
    // Ten entries are two requirements for each of the five awakenings. The exact check makes the
    // indexes 2 * a and 2 * a + 1 valid for a from 0 to 4: a piece with 3 stars reads entries 6
    // and 7.
    if (ids.size() != 10 || counts.size() != 10) {
      core::Logger::LogWarning("RefreshJueXingDetail: item " + std::to_string(slotItemId_) + " awakening lists of " +
                               std::to_string(ids.size()) + " and " + std::to_string(counts.size()) + " entries");
      return;
    }
    for (int32_t i = 0; i < 5; ++i) {
      v.Show(std::string(av::nowStars) + "/S" + std::to_string(i), i < a);
      v.Show(std::string(av::afterStars) + "/S" + std::to_string(i), i < std::min(a + 1, 5));
    }
    const bool flag = HubFlag(protocol::EquipHintKey("awakenHint", selectedPartnerId_, slot));
    if (a < 5) {
      v.Color(av::nowIcon, a > 0 ? kWhite : kBlack);
      v.Color(av::afterIcon, kWhite);
      v.Show(av::requirements, true);
      v.Item(av::firstReq, ids[2 * a], counts[2 * a], true);
      const int32_t second = ids[2 * a + 1];
      // A second item of 0 means that this awakening asks for one item only, and its cell is
      // hidden.
      v.Show(av::secondReq, second != 0);
      auto global = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
      const int32_t bits = global ? global->GetInt(protocol::field::switchBits, 0) : 0;
      if (second != 0) {
        v.Item(av::secondReq, second, counts[2 * a + 1], true);
        // Passes both requirements on through the global store. OnRobberySourceClick reads the
        // second from there, and its button is shown only when a second item exists, so the id has
        // been written by then.
        ui::GlobalStore().SetInt("awakenItem1Id", ids[2 * a]);
        ui::GlobalStore().SetInt("awakenItem1Count", counts[2 * a]);
        ui::GlobalStore().SetInt("awakenItem2Id", second);
        ui::GlobalStore().SetInt("awakenItem2Count", counts[2 * a + 1]);
      }
      // The robbery is offered only as a way to the second item: not if there is none, not if the
      // hint is lit, and not while its switch bit is off.
      v.Show(av::robbery, second != 0 && !flag && ((static_cast<uint32_t>(bits) >> kRobberyOpenBit) & 1u) != 0);
      v.Show(av::awaken, true);
      v.Show(av::top, false);
      v.Show(av::awakenDot, flag);
    } else {
      // At five stars nothing is left to pay for, so requirements and buttons give way to the top
      // mark.
      for (auto p : {av::requirements, av::secondReq, av::robbery, av::awakenDot, av::awaken}) v.Show(p, false);
      v.Color(av::nowIcon, kBlack);
      v.Color(av::afterIcon, kWhite);
      v.Show(av::top, true);
    }
    const std::vector<int32_t> types = ItemList(slotItemId_, "addTypes"), values = ItemList(slotItemId_, "addValues");
    std::vector<size_t> shown;
    for (size_t i = 0; i < types.size() && i < values.size(); ++i)
      if (ShownAttribute(types[i], values[i])) shown.push_back(i);
    // There are two attribute rows. If more entries than that qualify, the rows are left
    // untouched.
    if (shown.size() <= 2)
      for (int32_t r = 0; r < 2; ++r) {
        const std::string row = "Attr" + std::to_string(r);
        const bool has = static_cast<size_t>(r) < shown.size();
        for (const char* part : {"Name", "Now", "After", "Arrow"}) v.Show(row + part, has);
        if (!has) continue;
        const size_t e = shown[static_cast<size_t>(r)];
        v.Text(row + "Name", Msg(std::string(devmsg::attribute) + std::to_string(types[e])));
        // At five stars the next stage stays 5, so both columns show the same value.
        const int32_t next = std::min(a + 1, 5);
        if (!special) {
          v.Text(row + "Now", "+" + std::to_string(NormalSlotValue(g, a, L, values[e])));
          v.Text(row + "After", "+" + std::to_string(NormalSlotValue(g, next, L, values[e])));
        } else {
          v.Text(row + "Now", "+" + FloatText(SpecialSlotValue(g, a, L, values[e])) + "%");
          v.Text(row + "After", "+" + FloatText(SpecialSlotValue(g, next, L, values[e])) + "%");
        }
      }
    for (auto name : {av::nowName, av::afterName}) {
      auto* label = v.Get<engine::ui::UILabel>(name);
      CallProcessNetwork("SetItemGradeName", {Value(slotItemId_), Value(g), Value::Weak(label)});
      CallProcessNetwork("SetPartnerQualityColor", {Value(g), Value(), Value::Weak(label)});
    }
    for (std::string_view card : {av::now, av::after}) ShowGradeBorder(Widgets{v.At(card)}, g);
  }
  // A card's border and diamonds by the piece's grade.
  void ShowGradeBorder(const Widgets& card, int32_t grade) {
    Value diamonds = Value::MakeList();
    for (int32_t i = 0; i < OnePartnerEquip::kDiamonds; ++i)
      diamonds.AsList().push_back(Value::Weak(card.Get<engine::ui::UISprite>("Diamonds/D" + std::to_string(i))));
    CallProcessNetwork("SetQualityBorder", {Value(grade), Value::Weak(card.Get<engine::ui::UISprite>("Frame")), Value(),
                                            diamonds, Value::Weak(card.At("Diamonds"))});
  }

  void OnAwakenClick() {
    CallProcessNetwork("SendEquipAwaken", {Value(selectedPartnerId_), Value(selectedSlot_)});
    // The guide moves on only at its awakening step, and that step is also reported. A normal
    // awakening during another step leaves the guide alone.
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == 57) {
      NextGuideStep();
      CallProcessNetwork("SendLevelGuideStep", {Value(57)});
    }
  }
  void OnResetAwakenClick() {
    // Both kinds of diamonds count together: with a price of 50, 20 of one and 30 of the other are
    // enough. The checks here only spare the player a pointless question; nothing is sent until
    // ConfirmResetAwaken runs.
    const int32_t diamonds = AccountInt(rules::account::gmoney) + AccountInt(rules::account::gmoneyFree);
    if (diamonds < eq::kResetAwakenDiamonds) {
      Tip(Msg(devmsg::resetNeedsDiamonds));
      return;
    }
    auto* record = General(selectedPartnerId_);
    if (!record) {
      Tip(Msg(devmsg::noGeneral));
      return;
    }
    if (Entry(IntList(record->GetObject(gk::equipsJueXings, Value())), selectedSlot_) == 0) {
      Tip(Msg(devmsg::notAwakened));
      return;
    }
    // The box is given the name of the method to call on this behaviour, so ConfirmResetAwaken has
    // to stay bound under exactly this name.
    app::QoMain::ShowConfirmBoxForScript("ConfirmResetAwaken", Msg(devmsg::confirmTitle), Msg(devmsg::confirmText),
                                         Msg(devmsg::captionConfirm), Msg(devmsg::captionCancel), dsb());
  }
  void ConfirmResetAwaken() {
    // General and slot are read when the player confirms, not when the box was opened.
    CallProcessNetwork("SendResetEquipAwaken", {Value(selectedPartnerId_), Value(selectedSlot_)});
  }
  void OnRobberySourceClick() {
    // The panel is closed first and the top bar told about it, as in Close, before the targets are
    // requested.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelPartnerDevelop, true);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar)) {
      Value name(std::string(key::PanelPartnerDevelop));
      city->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
    // The robbery is for the wanted item: it is kept for the robbery's later requests.
    const int32_t wanted = ui::GlobalStore().GetInt("awakenItem2Id", 0);
    ui::GlobalStore().SetInt("robberyTargetItem", wanted);
    CallProcessNetwork("RequestRobberyTargets", {Value(0), Value(wanted)});
  }

  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelPartnerDevelop, false);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar)) {
      Value name(std::string(key::PanelPartnerDevelop));
      city->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
  }

 private:
  Widgets w() const { return Widgets{gameObject()}; }
  // The z of this panel; panels opened from it go 200 lower. Without a game object -500 is used.
  float Depth() const { return gameObject() ? gameObject()->localPosition().z : -500; }
  // The panel's cap: the grade's, the top grade without a further one.
  static int32_t PanelCap(int32_t grade) { return grade >= eq::kMaxGrade ? eq::kUnreachable : eq::LevelCap(grade); }
  // Experience already stored in the selected slot on the record, without the chosen materials;
  // callers add selectedExp_ where they want the total.
  int64_t SlotExp() const {
    auto* record = General(selectedPartnerId_);
    return record ? Entry(IntList(record->GetObject(gk::equipsExps, Value())), selectedSlot_) : 0;
  }
  // Builds a new map each time, so what is stored matches equipsItems_ exactly, including when it
  // is empty. It has to be called after a change to the choice, or readers of the store see the
  // old one.
  void StoreMaterials() {
    Value map = Value::MakeMap();
    for (const auto& [id, count] : equipsItems_) map.AsMap().Set(int64_t{id}, Value(count));
    ui::GlobalStore().SetObject(protocol::equipstore::chosenEquipMaterials, map);
  }
  void ShowExp(int64_t exp, int64_t need) {
    Widgets v{w().At(path::strengthenView)};
    // A missing row (a need of 0) draws an empty bar.
    const float fraction = need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0f, 1.0f) : 0;
    // The bar is drawn by scale: 30 of 120 gives 0.25 and a width of 60. The width never falls
    // below 1, and experience above the need stops at the full 240.
    if (auto* fill = v.At(sv::expBar)) fill->SetLocalScale({std::max(1.0f, kExpBarWidth * fraction), 22, 1});
    v.Text(sv::expText, std::to_string(exp) + "/" + std::to_string(need));
    v.Show(sv::fullMark, need > 0 && exp >= need);
  }
  // Shows the next-level text and up to two next values only if the given level lies above
  // slotLevel_. Callers pass the level to compare, either the current one plus a hint or the one
  // the materials would reach.
  void ShowNextValueLabels(int32_t level, int32_t rows) {
    Widgets v{w().At(path::strengthenView)};
    const bool next = level > slotLevel_;
    v.Show(sv::nextLevel, next);
    v.Show("Attr0Next", next && rows >= 1);
    v.Show("Attr1Next", next && rows >= 2);
  }
  void ShowSlotButtons() {
    Widgets v{w().At(path::strengthenView)};
    const bool special = eq::IsSpecialSlot(selectedSlot_);
    // One-click strengthening needs stage progress above 10010 and a normal slot; special slots
    // get automatic material selection instead.
    v.Show(sv::oneClick, !special && ui::GlobalStore().GetInt(menustore::stageProgress, 0) > 10010);
    v.Show(sv::autoFill, special);
  }
  void ShowViews() {
    // Stored before the views change, since the slot rows read the tab from the behaviour and not
    // from this object.
    if (auto* b = dsb()) b->SetInt(std::string(protocol::equipstore::equipTab), tab_);
    w().Show(path::awakenView, tab_ == 1);
    w().Show(path::strengthenView, tab_ == 0);
  }
  void BindTab(std::string_view p, std::string member) {
    auto* toggle = w().Get<engine::ui::UIToggle>(p);
    if (!toggle) return;
    // The callback holds a handle, not a pointer: if the behaviour is destroyed before the toggle,
    // Get gives null and the call is dropped. The member is called by name, so it must be bound in
    // RegisterDevelopPanel.
    engine::Handle<engine::Component> self(dsb());
    toggle->AddOnChange([self, member](bool on) {
      if (auto* b = static_cast<ui::QoScirptBehaviour*>(self.Get())) {
        Value arg(on);
        b->MemberCall(member, std::span<const Value>(&arg, 1));
      }
    });
  }
  void MakeSlotRows() {
    auto* holder = w().At(path::slots);
    // A holder that already has children is left alone, so the slots are not created twice.
    if (!holder || !holder->children().empty()) return;
    for (int32_t i = 0; i < eq::kSlots; ++i) {
      // Two columns of three, filled downwards: slots 0 to 2 on the left and 3 to 5 on the right.
      // Slot 4 has i % 3 = 1 and stands at x = 120, y = 0.
      const float x = i < 3 ? -120.0f : 120.0f, y = 120.0f - 120.0f * static_cast<float>(i % 3);
      if (auto* row = ui::QoScirptBehaviour::NewInstance(key::OnePartnerEquip, holder, engine::Vector3{x, y, 0}))
        row->gameObject()->SetName("Slot" + std::to_string(i));
    }
  }
  std::vector<ui::QoScirptBehaviour*> SlotRows() const { return ScriptChildren(w().At(path::slots)); }
  // Gives null both for a general without a row and for a row that has been destroyed, since the
  // map holds handles. AddPartnerRow then creates a new one.
  ui::QoScirptBehaviour* Row(int32_t id) {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.Get();
  }
  // Does nothing if the guide panel is not loaded, so callers check only whether a guide is
  // active.
  void NextGuideStep() {
    if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
      guide->MemberCall("NextTutorial");
  }

  // slotItemId_, slotLevel_ and slotLevelCap_ are copies for the selected slot, set by the two
  // detail redraws. They go stale when the record changes until the next redraw, and the preview
  // and automatic selection count from them.
  int32_t selectedPartnerId_ = 0, selectedSlot_ = 0, slotItemId_ = 0, slotLevel_ = 0, slotLevelCap_ = 0, tab_ = 0;
  // Experience of the materials chosen but not yet sent. It is a preview value only and returns to
  // 0 on each redraw of the strengthening view.
  int64_t selectedExp_ = 0;
  int32_t pendingLevelEffects_ = 0;
  std::string pointsItemId_;
  // Item ids of the selected general, indexed by slot.
  std::vector<int32_t> equipIds_;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;  // general id -> its row
  std::map<int32_t, Value> waiting_;                               // sort key -> general still without its row
  std::map<int32_t, int32_t> equipsItems_;                         // chosen material -> count
  bool firstShow_ = true;
};

// Binds the methods under the names by which they are called at run time. MemberCall,
// MemberCallDelayed, the tab toggles and the confirm box find a method only through its name here,
// so a renamed or new one must be changed in both places. Helpers that are called directly, such
// as RaiseModel and MaterialCell, need no entry.
void RegisterDevelopPanel() {
  using P = PanelPartnerDevelop;
  // The Defaults entry belongs to the SelectPartner line before it: a caller that passes only the
  // id gets force = false.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("BuildPartnerRows", &P::BuildPartnerRows)
      .Method("AddPartnerRow", &P::AddPartnerRow)
      .Method("RefreshPartnerRows", &P::RefreshPartnerRows)
      .Method("BindPartnerRows", &P::BindPartnerRows)
      .Method("SelectPartner", &P::SelectPartner)
      .Defaults({Value(false)})
      .Method("SelectEquipSlot", &P::SelectEquipSlot)
      .Method("MarkFirstSlotSelected", &P::MarkFirstSlotSelected)
      .Method("SelectTab", &P::SelectTab)
      .Method("OnStrengthenTab", &P::OnStrengthenTab)
      .Method("OnAwakenTab", &P::OnAwakenTab)
      .Method("OnLockedTabClick", &P::OnLockedTabClick)
      .Method("Refresh", &P::Refresh)
      .Method("RefreshModel", &P::RefreshModel)
      .Method("SpawnModel", &P::SpawnModel)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("ShowTallySlot", &P::ShowTallySlot)
      .Method("ShowRelicSlot", &P::ShowRelicSlot)
      .Method("RefreshHintDots", &P::RefreshHintDots)
      .Method("OnTallyClick", &P::OnTallyClick)
      .Method("OnTakeOffTallyClick", &P::OnTakeOffTallyClick)
      .Method("OnRelicClick", &P::OnRelicClick)
      .Method("OnRemoveRelicClick", &P::OnRemoveRelicClick)
      .Method("OnResetEquipClick", &P::OnResetEquipClick)
      .Method("RefreshQianHuaDetail", &P::RefreshQianHuaDetail)
      .Method("OnStrengthenClick", &P::OnStrengthenClick)
      .Method("OnOneClickStrengthenClick", &P::OnOneClickStrengthenClick)
      .Method("OnStrengthenWithMaterialsClick", &P::OnStrengthenWithMaterialsClick)
      .Method("OnPromoteClick", &P::OnPromoteClick)
      .Method("AutoSelectMaterials", &P::AutoSelectMaterials)
      .Method("SetMaterials", &P::SetMaterials)
      .Method("RefreshEquipStats", &P::RefreshEquipStats)
      .Method("OnEquipLevelResult", &P::OnEquipLevelResult)
      .Method("PlayLevelUpEffects", &P::PlayLevelUpEffects)
      .Method("ShowPointsItemName", &P::ShowPointsItemName)
      .Method("RefreshJueXingDetail", &P::RefreshJueXingDetail)
      .Method("OnAwakenClick", &P::OnAwakenClick)
      .Method("OnResetAwakenClick", &P::OnResetAwakenClick)
      .Method("ConfirmResetAwaken", &P::ConfirmResetAwaken)
      .Method("OnRobberySourceClick", &P::OnRobberySourceClick)
      .Method("Close", &P::Close);
  using E = OnePartnerEquip;
  // The panel calls SetEquip, Refresh and SetSelected on its slot rows through these names, as it
  // holds the rows as behaviours and not as OnePartnerEquip objects.
  engine::binding::ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("SetEquip", &E::SetEquip)
      .Method("Refresh", &E::Refresh)
      .Method("SetSelected", &E::SetSelected)
      .Method("OnPanelClick", &E::OnPanelClick);
  using R = OneDevelopPartnerRow;
  // Here too the names are the link: BuildPartnerRows needs SetData, BindPartnerRows needs
  // SetSelected, and RefreshPartnerRows needs RefreshHintDot.
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("SetData", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("SetSelected", &R::SetSelected)
      .Method("RefreshHintDot", &R::RefreshHintDot)
      .Method("OnPanelClick", &R::OnPanelClick);
}

}  // namespace game::generals

namespace game::generals {
// One entry point for the whole group of panels. A panel has to be registered before an instance
// of it can be created by its key, so this must run before the first of them is opened.
void RegisterDevelopPanels() {
  RegisterDevelopPanel();
  RegisterPartnerList();
  RegisterShowcases();
  RegisterWeaponShowcase();
  RegisterNewHeroShow();
  RegisterRelations();
  RegisterFormation();
  RegisterLeaderGrowth();
  RegisterUndergroundArena();
}
}  // namespace game::generals

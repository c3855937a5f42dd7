// The panels the general menu opens by name: the star-up result, the star materials, a general's fragment
// sources, the skill and star-skill tips, the skill points pop-up, the reset confirmation with its refund, and the
// follower picker with its candidate rows.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/ItemRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// The table lookup takes text, so the numeric id is turned into its decimal form to serve as the
// row key.
std::string SkillText(int32_t skillId, std::string_view column) {
  return ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skillId), column);
}

void Localise(const ui::PanelBase& panel) {
  ui::GlobalStore().LocalizeLabels(panel.gameObject(), true);
}

}  // namespace

// A panel that closes itself by its template name.
template <const std::string_view& Name>
class ClosingPanel : public ui::PanelBase {
 public:
  void OnPanelInit() { Localise(*this); }
  // Closes by the registered name, not by instance. A derived class that declares its own Close
  // hides this one and has to call it itself, as the star-up result does.
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(Name, false); }
};

// The attributes before and after a star step, with the new stars and the star skill it brought.
class PopupStarUpResult : public ClosingPanel<key::PopupStarUpResult> {
  // Labels 2 to 6 hold the five values before the step and 7 to 11 the five after it, in the same
  // order. The ranges touch, so a sixth value would need kFirstAfter moved.
  static constexpr size_t kStarsLabel = 0, kSkillLabel = 1, kFirstBefore = 2, kFirstAfter = 7, kFirstStar = 0;
  // The star guide line waits for this result, then points at its close.
  static constexpr int32_t kStarGuideLine = 9;

 public:
  void Close() {
    // The close is asked for before the guide is told to go on, so the guide's next step is not
    // started ahead of it.
    ClosingPanel::Close();
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == kStarGuideLine)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
  // A skill id of 0, which is also the bound default, means the step brought no star skill. The
  // label is then blanked so that no earlier name stays in it.
  void SetData(int32_t stars, int32_t skillId) {
    SetLabel(kStarsLabel, Format(ui::GlobalStore().GetMsg(msg::starResult), {std::to_string(stars)}));
    SetLabel(kSkillLabel, skillId > 0 ? SkillText(skillId, "name") : "");
    // Runs over all star sprites and not just the lit ones, so stars left on by an earlier result
    // go out. With 3 stars, sprites 0 to 2 are on and the rest off.
    for (int32_t i = 0; i < gk::kMaxStars; ++i)
      if (auto* s = ListItem<engine::ui::UISprite>(sprites, kFirstStar + static_cast<size_t>(i)))
        s->gameObject()->SetActive(i < stars);
    // Each result's data comes as it is shown: a guide step waiting for the result goes on.
    CallProcessNetwork("RefreshTutorialStep", {});
  }
  void SetBeforeValues(int32_t hp, int32_t attack, int32_t defence, int32_t strategy, int32_t resistance) {
    SetRow(kFirstBefore, {hp, attack, defence, strategy, resistance});
  }
  void SetAfterValues(int32_t hp, int32_t attack, int32_t defence, int32_t strategy, int32_t resistance) {
    SetRow(kFirstAfter, {hp, attack, defence, strategy, resistance});
  }

 private:
  // Value i goes to label first + i: defence, the third value, lands in label 4 before the step
  // and in label 9 after it.
  void SetRow(size_t first, const std::vector<int32_t>& values) {
    for (size_t i = 0; i < values.size(); ++i) SetLabel(first + i, std::to_string(values[i]));
  }
};

// What one star step of the selected general costs and what is held.
class PopupStarMaterial : public ClosingPanel<key::PopupStarMaterial> {
  static constexpr size_t kNameLabel = 0, kFragmentsLabel = 1, kCoinsLabel = 2, kHeadTexture = 0;

 public:
  void OnPanelShow() {
    const int32_t g = Selected();
    auto* record = General(g);
    // A general that is not owned has no star value to price, so the labels keep what they had.
    if (!record) return;
    const int32_t value = record->GetInt(gk::starValue, 0);
    // One index reads both the fragment and the coin list, so the two table columns have to stay
    // parallel, entry for entry.
    const int32_t index = StarTableIndex(value, CharInt(g, "shengXing"));
    const int32_t need = At(CharList(g, "shengXingCounts"), index);
    SetLabel(kNameLabel, DisplayName(*record, g));
    // Fragments are counted under the general's own id: the general id doubles as the item id.
    SetLabel(kFragmentsLabel, std::to_string(ItemCount(g)) + "/" + std::to_string(need));
    SetLabel(kCoinsLabel, std::to_string(At(CharList(g, "shengXingMoneys"), index)));
    CallProcessNetwork("LoadOwnPartnerImage", {Value(g), ItemValue(texs, kHeadTexture), Value(0)});
  }
};

// Where a general's fragments come from, with what is held against what the next step or the recruit needs.
class PanelFragmentSource : public ClosingPanel<key::PanelFragmentSource> {
  static constexpr size_t kNameLabel = 0, kHeldLabel = 1, kHeadTexture = 0;

 public:
  void SetData(int32_t generalId) {
    generalId_ = generalId;
    // The recruit cost is the starting assumption. When the general is owned, the cost of its next
    // star step replaces it, so the same label serves both cases.
    need_ = CharInt(generalId, "recruit");
    if (auto* record = General(generalId))
      need_ = At(CharList(generalId, "shengXingCounts"),
                 StarTableIndex(record->GetInt(gk::starValue, 0), CharInt(generalId, "shengXing")));
    SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "name"));
    SetLabel(kHeldLabel, std::to_string(ItemCount(generalId)) + "/" + std::to_string(need_));
    CallProcessNetwork("LoadOwnPartnerImage", {Value(generalId), ItemValue(texs, kHeadTexture), Value(0)});
  }
  // The campaign is where fragments drop: the stage map opens on the main layer.
  void OnStagesClick() {
    Close();
    ShowOn(home::MainLayer(), key::PanelStageMap, {0, 0, -800});
  }
  // Universal shards of the general's aptitude stand for its fragments: the shard panel turns them into these.
  void OnShardsClick() {
    Close();
    if (auto* shards = ShowOn(home::PopLayer(), key::PanelUniversalShardUse, {0, 0, -850})) {
      Value args[] = {Value(generalId_), Value(need_)};
      shards->MemberCall("SetData", args);
    }
  }

 private:
  // Kept from SetData because the shard button hands both to the shard panel, long after the
  // labels were filled.
  int32_t generalId_ = 0, need_ = 0;
};

// A skill's name, level and description while its row is pressed (star skills use the same look).
template <const std::string_view& Name>
class SkillTip : public ClosingPanel<Name> {
  static constexpr size_t kNameLabel = 0, kLevelLabel = 1, kDescriptionLabel = 2, kIconTexture = 0;

 public:
  // The base class depends on the template parameter, so its members are found only through
  // this->, and its member template also needs the template keyword. The general id is accepted
  // for the callers' sake and plays no part in the text.
  void SetData(const std::string& name, int32_t level, int32_t skillId, int32_t generalId) {
    (void)generalId;
    this->SetLabel(kNameLabel, name);
    // A negative level is shown as Lv.0.
    this->SetLabel(kLevelLabel, "Lv." + std::to_string(std::max(level, 0)));
    this->SetLabel(kDescriptionLabel, SkillText(skillId, "desc"));
    // A skill with no icon name starts no load, and the texture keeps its present image.
    const std::string icon = SkillText(skillId, "icon");
    if (auto* texture = this->template ListItem<engine::ui::UITexture>(this->texs, kIconTexture);
        texture && !icon.empty())
      boot::QoResourceManager::LoadImage("Skill", icon, texture);
  }
};

// Skill points refill over time: the pop-up shows the points and the wait for the next one.
class PopupBuySkillPoints : public ClosingPanel<key::PopupBuySkillPoints> {
  static constexpr size_t kPointsLabel = 0;

 public:
  // Fills the line at once, so the pop-up does not stand with its template text until the first
  // tick.
  void OnPanelShow() { OnPanelTick(); }
  void OnPanelTick() {
    // The count and the wait are worked out afresh on each tick from the held data. The pop-up
    // keeps no countdown of its own that could drift from it.
    const ShownSkillPoints shown = HeldSkillPoints();
    SetLabel(kPointsLabel,
             SkillPointsLine(shown.points, shown.secondsLeft, ui::GlobalStore().GetMsg(msg::skillPointsFull)));
  }
};

// The general reset's confirmation: what comes back, and the word "ok" typed before the request goes out.
class PanelResetConfirm : public ClosingPanel<key::PanelResetConfirm> {
  static constexpr size_t kGradeLabel = 0, kCountLabel = 1, kPriceLabel = 2, kTitleLabel = 3, kExplainLabel = 4;
  static constexpr size_t kInputObject = 0, kRefundGrid = 0;
  // The explanation stands under the refund; in equipment mode, where the grade line is hidden, it takes that line.
  static constexpr engine::Vector3 kExplainGeneral{-290, -4, -30}, kExplainEquipment{-290, 126, -30};

 public:
  // The plain entry point means a general's reset. Equipment mode is entered only through
  // FillEquipRefund.
  void SetData(const Value& record) { FillGeneralRefund(record); }
  void FillGeneralRefund(const Value& recordValue) {
    auto* record = net::AsRecord(recordValue);
    // The check comes before Start, so a value that is not a record leaves the panel's mode,
    // totals and cells untouched.
    if (!record) return;
    // The mode has to be set before Refresh, which chooses the price rule, the title and the place
    // of the explanation by it.
    Start(false);
    generalId_ = record->GetInt(gk::partnerId, 0);
    grade_ = record->GetInt(gk::shengPin, 0);
    const GeneralRefund refund =
        GeneralResetRefund(grade_, CharList(generalId_, "shengPinItemIds"), CharList(generalId_, "shengPinItemCounts"));
    refund_ = refund.items;
    total_ = refund.total;
    Refresh();
  }
  // The six pieces' reset: what the stack gives back for them (the shared rule), with its gold price.
  void FillEquipRefund(const Value& recordValue) {
    auto* record = net::AsRecord(recordValue);
    if (!record) return;
    Start(true);
    generalId_ = record->GetInt(gk::partnerId, 0);
    grade_ = record->GetInt(gk::shengPin, 0);
    const rules::equip::EquipmentRefund refund = rules::equip::ResetRefund(
        IntList(record->GetObject(gk::equipsLvs, Value())), IntList(record->GetObject(gk::equipsExps, Value())),
        IntList(record->GetObject(gk::equipsShengPins, Value())));
    refund_ = refund.items;
    total_ = refund.total;
    Refresh();
  }
  // Draws from the stored fields and ends by using up refund_. Called again by name without a new
  // fill, it rewrites the labels from grade_ and total_ but adds no further cells.
  void Refresh() {
    if (auto* grade = ListItem<engine::ui::UILabel>(labels, kGradeLabel)) grade->gameObject()->SetActive(!equipment_);
    SetLabel(kGradeLabel, Format(ui::GlobalStore().GetMsg(msg::resetGrade), {GradeName(grade_)}));
    SetLabel(kCountLabel, Format(ui::GlobalStore().GetMsg(msg::resetCount), {std::to_string(total_)}));
    // Both price rules take the item total, yet they are separate rules in separate currencies:
    // gold for equipment, diamonds for a general. For a general the returned coins are not in the
    // total, so they do not raise the price.
    SetLabel(kPriceLabel,
             Format(ui::GlobalStore().GetMsg(msg::resetPrice),
                    {std::to_string(equipment_ ? rules::equip::ResetGold(total_) : gk::ResetDiamonds(total_))}));
    SetLabel(kTitleLabel, ui::GlobalStore().GetMsg(equipment_ ? msg::resetEquipTitle : msg::resetTitle));
    if (auto* explain = ListItem<engine::ui::UILabel>(labels, kExplainLabel))
      explain->gameObject()->SetLocalPosition(equipment_ ? kExplainEquipment : kExplainGeneral);
    ShowRefundItems();
  }
  // One cell per refunded item, in the refund's order.
  void ShowRefundItems() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRefundGrid);
    // Without a grid the method leaves before the list is cleared, so the items are still there
    // for a later call.
    if (!grid) return;
    for (const auto& [item, count] : refund_) {
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, grid->gameObject(), {0, 0, 0})) {
        cell->gameObject()->SetLocalScale({0.7f, 0.7f, 1});
        Value args[] = {Value(item), Value(count), Value(2)};
        cell->MemberCall("ShowItemInfoNoEffect", args);
      }
    }
    // Emptying the list makes the call one-shot: a second call by name finds nothing and cannot
    // double the cells.
    refund_.clear();
    // The cells were all created at the origin, so the grid lays them out once, after the last one
    // is in.
    grid->Reposition();
  }
  void OnConfirm() {
    auto* input = GameObjectAt(kInputObject);
    auto* field = input ? input->GetComponentInChildren<engine::ui::UIInput>(true) : nullptr;
    // A missing input field counts as a wrong word: the tip is shown and no request goes out.
    if (!field || !IsConfirmWord(field->text())) {
      Tip(ui::GlobalStore().GetMsg(msg::resetWrongWord));
      return;
    }
    // The request names just the general. The refund and the price worked out here are for display
    // and are not sent with it.
    CallProcessNetwork(equipment_ ? "SendResetEquipment" : "SendResetPartner", {Value(generalId_)});
  }

 private:
  // A fill sets its mode first.
  void Start(bool equipment) {
    equipment_ = equipment;
    // Refund items can be left over from a fill that found no grid to show them in, so they are
    // dropped before the next fill.
    refund_.clear();
    total_ = 0;
  }

  int32_t generalId_ = 0, grade_ = 0, total_ = 0;
  bool equipment_ = false;
  std::vector<std::pair<int32_t, int32_t>> refund_;
};

// Walks the material entries of the climbed grades, merging equal items, then adds the coins. For
// grade 1 with ids 7, 8, 7, 0 and counts 2, 1, 3, 5 the items are 7 x 5 and 8 x 1 and the total is
// 6; the entry with id 0 is skipped.
GeneralRefund GeneralResetRefund(int32_t grade, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts) {
  GeneralRefund refund;
  // Adds to an item already listed, or appends it, so the items keep the order in which they first
  // appear. The linear search suits lists this short.
  auto add = [&refund](int32_t item, int32_t count) {
    for (auto& [id, n] : refund.items)
      if (id == item) {
        n += count;
        return;
      }
    refund.items.emplace_back(item, count);
  };
  // Four table entries belong to each grade, so grade 3 reads entries 0 to 11. The clamp makes a
  // negative grade return nothing and stops a too large one at the highest grade.
  for (int32_t k = 0; k < 4 * std::clamp(grade, 0, gk::kMaxShengPin); ++k) {
    const int32_t item = At(ids, k), count = At(counts, k);
    if (item < 1 || count < 1) continue;  // an empty entry returns nothing
    refund.total += count;
    add(item, count);
  }
  // Summed in 64 bits and cut to the 32-bit maximum before the cast, so a large sum cannot wrap to
  // a negative count.
  int64_t coins = 0;
  for (int32_t i = 0; i < std::clamp(grade, 0, gk::kMaxShengPin); ++i)
    coins += gk::kPromotionCoins[static_cast<size_t>(i)];
  // The coins go in through add but not into total, which is the figure the reset price is taken
  // from. Being added last, they stand at the end of the list unless a material already uses the
  // same id.
  if (coins > 0) add(rules::kRewardCoins, static_cast<int32_t>(std::min<int64_t>(coins, INT32_MAX)));
  return refund;
}

std::string GradeName(int32_t grade) {
  struct Band {
    int32_t first, last;
  };
  // The bands join without gaps from 0 to 25. A grade outside them matches none and gets an empty
  // name.
  static constexpr Band kBands[] = {{0, 2}, {3, 5}, {6, 9}, {10, 14}, {15, 25}};
  for (size_t b = 0; b < std::size(kBands); ++b) {
    if (grade < kBands[b].first || grade > kBands[b].last) continue;
    // Message keys count the bands from 1, while b counts from 0.
    std::string name = ui::GlobalStore().GetMsg(std::string(msg::gradeBand) + std::to_string(b + 1));
    // The first band starts one step lower than the others, so grades 0 and 1 both show the bare
    // band name and grade 2 shows +1. In the other bands the first grade is bare: 10 has no
    // suffix, 12 shows +2 and 25 shows +10.
    const int32_t step = grade - kBands[b].first - (b == 0 ? 1 : 0);
    if (step >= 1) name += "+" + std::to_string(step);
    return name;
  }
  return {};
}

bool IsConfirmWord(std::string_view text) {
  // The exact length rules out surrounding blanks and makes both index reads below valid.
  if (text.size() != 2) return false;
  // The cast matters because toupper is undefined for negative values, which a plain char can hold
  // for bytes outside ASCII.
  return std::toupper(static_cast<unsigned char>(text[0])) == 'O' &&
         std::toupper(static_cast<unsigned char>(text[1])) == 'K';
}

// One candidate of the follower picker: the general, its share for the chosen slot and whom it follows now.
class OneMainPartnerFollower : public ui::PanelBase {
  static constexpr int32_t kFollowerGuideStep = 23;
  // The stars take the kMaxStars sprites from 5 on, so a new mark has to go behind them or
  // kFirstStar must move.
  static constexpr size_t kTypeSprite = 0, kRaritySprite = 1, kFrameSprite = 2, kDestinedMark = 3, kFollowingMark = 4,
                          kFirstStar = 5;
  static constexpr size_t kNameLabel = 0, kBonusTypeLabel = 1, kBonusLabel = 2, kFollowingLabel = 3;
  static constexpr size_t kBodyTexture = 0, kLevelGrid = 0, kPowerGrid = 1, kOwnedBlock = 0;

 public:
  void OnPanelInit() { Localise(*this); }
  void SetDataByRecord(const Value& record) {
    // A value that is not a record is stored as empty with id 0, so Init and the click handler
    // need just one test to tell an owned general from the rest.
    record_ = net::AsRecord(record) ? record : Value();
    id_ = net::AsRecord(record_) ? net::AsRecord(record_)->GetInt(gk::partnerId, 0) : 0;
    Init();
  }
  void SetDataById(int32_t id) {
    // Clearing the record sends Init down its short path: name and initial stars from the table,
    // with the owned block hidden.
    record_ = Value();
    id_ = id;
    Init();
  }
  void Init() {
    if (auto* object = gameObject()) object->SetName("OneMainPartnerFollower" + std::to_string(id_));
    if (auto* body = ListItem<engine::ui::UITexture>(texs, kBodyTexture))
      boot::QoResourceManager::LoadImage(
          "CharFull", ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id_), "bodyicon"), body);
    SetSpriteAt(sprites, kTypeSprite, "type" + std::to_string(CharInt(id_, "Type")));
    // An aptitude too low for a rarity leaves the badge and the frame as the template has them.
    if (auto rarity = RarityOf(CharInt(id_, "zizhi"))) {
      SetSpriteAt(sprites, kRaritySprite, rarity->badge);
      SetSpriteAt(sprites, kFrameSprite, rarity->frame);
    }
    auto* record = net::AsRecord(record_);
    if (auto* owned = GameObjectAt(kOwnedBlock)) owned->SetActive(record != nullptr);
    if (!record) {
      SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id_), "name"));
      // The table's initial stars are already whole stars. The record's star value is finer and is
      // divided by kStarUnit before it is shown.
      ShowStars(CharInt(id_, "shengXing"));
      return;
    }
    SetLabel(kNameLabel, DisplayName(*record, id_));
    Digits(*record);
    const int32_t owner = Selected();
    // The row does not know its slot itself. It reads the slot the picker was opened for from the
    // global store, so the share and the destined mark hold for that slot.
    const int32_t slot = ui::GlobalStore().GetInt(protocol::generalstore::followerSlot, 0);
    const int32_t type = At(CharList(owner, "followerTypes"), slot);
    SetLabel(kBonusTypeLabel, ui::GlobalStore().GetMsg(std::string(msg::followerAddType) + std::to_string(type)));
    // This list is the table's destined followers of the owner, one per slot. The record's
    // followerIds used further down are the followers set now.
    const bool destined = At(CharList(owner, "followerIds"), slot) == id_;
    ShowSprite(kDestinedMark, destined);
    // These are the types FollowerAttribute maps to a stat; for another type the label is not
    // written. An attribute of 500 reads +500 for the destined follower and +250 for another.
    if (type == 1 || type == 3 || type == 5 || type == 7 || type == 9)
      SetLabel(kBonusLabel, "+" + std::to_string(FollowerBonus(FollowerAttribute(*record, type), destined)));
    bool following = false;
    for (int32_t lineupId : IntList(AccountObject(rules::account::lineup)))
      if (auto* general = General(lineupId)) {
        const std::vector<int32_t> followers = IntList(general->GetObject(gk::followerIds, Value()));
        // The search does not stop at the first hit, so if two line-up generals listed this
        // follower, the later one's name would stand.
        if (std::find(followers.begin(), followers.end(), id_) == followers.end()) continue;
        SetLabel(kFollowingLabel, DisplayName(*general, lineupId) + ui::GlobalStore().GetMsg(msg::followingSuffix));
        following = true;
      }
    // Label and mark are switched both ways, so a row filled again for a general that follows
    // nobody loses them.
    ShowLabel(kFollowingLabel, following);
    ShowSprite(kFollowingMark, following);
    ShowStars(record->GetInt(gk::starValue, 0) / gk::kStarUnit);
  }
  // Renews what can change on the general itself: name, level, power and stars. The bonus and the
  // following mark are set in Init and are not touched here.
  void Refresh() {
    auto* record = net::AsRecord(record_);
    if (!record) return;
    SetLabel(kNameLabel, DisplayName(*record, id_));
    Digits(*record);
    // Below one whole star the row keeps the stars already drawn.
    if (record->GetInt(gk::starValue, 0) >= gk::kStarUnit) ShowStars(record->GetInt(gk::starValue, 0) / gk::kStarUnit);
  }
  void OnPanelClick() {
    auto* record = net::AsRecord(record_);
    if (!record) return;
    const int32_t owner = Selected();
    auto* ownerRecord = General(owner);
    const std::vector<int32_t> followers =
        ownerRecord ? IntList(ownerRecord->GetObject(gk::followerIds, Value())) : std::vector<int32_t>{};
    const int32_t slot = ui::GlobalStore().GetInt(protocol::generalstore::followerSlot, 0);
    // No request goes out for the owner itself, for an owner without follower slots in its record,
    // or when this general already holds the chosen slot. Holding another slot does not block the
    // choice.
    if (id_ == owner || followers.empty() || At(followers, slot) == id_) return;
    CallProcessNetwork("SendSetFollower", {Value(owner), Value(id_), Value(slot)});
    // The new-player guide waits on the follower choice at its step 23; the picker closing moves it on.
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideStep, 0) == kFollowerGuideStep)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
  int32_t id() const { return id_; }

 private:
  static int32_t FollowerAttribute(const net::DynNetObject& record, int32_t type) {
    // The picker's FollowerSortScore has the same type-to-stat table; a new type has to go into
    // both, or the order and the shown bonus part ways.
    static constexpr std::pair<int32_t, std::string_view> kStats[] = {
        {1, gk::stat1}, {3, gk::stat3}, {5, gk::stat5}, {7, gk::stat7}, {9, gk::stat9}};
    for (const auto& [t, stat] : kStats)
      if (t == type) return record.GetInt(stat, 0);
    return 0;
  }
  void Digits(const net::DynNetObject& record) {
    if (auto* level = ListItem<engine::ui::UIGrid>(grids, kLevelGrid))
      app::Global::ShowDigitSprites(level->gameObject(), record.GetInt(gk::level, 0), 0);
    if (auto* power = ListItem<engine::ui::UIGrid>(grids, kPowerGrid)) {
      const int32_t value = record.GetInt(gk::power, 0);
      app::Global::ShowDigitSprites(power->gameObject(), value, 0);
      // Shifts the number 6 units left per digit to allow for its width: five digits give x = -36,
      // six give -42. The value is floored at 0 so that a minus sign is not counted as a digit.
      const float digits = static_cast<float>(std::to_string(std::max(value, 0)).size());
      power->gameObject()->SetLocalPosition({(10 - digits) * 6 - 66, -5, 0});
    }
  }
  void ShowStars(int32_t stars) {
    for (int32_t i = 0; i < gk::kMaxStars; ++i) ShowSprite(kFirstStar + static_cast<size_t>(i), i < stars);
  }
  void ShowSprite(size_t index, bool shown) const {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }
  void ShowLabel(size_t index, bool shown) const {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, index)) l->gameObject()->SetActive(shown);
  }

  // The value is kept, not a record pointer, and each use looks the record up again and tests it.
  Value record_;
  int32_t id_ = 0;
};

// The follower picker: the owned generals outside the line-up that can follow the selected general, its current
// followers first, then by the share they would bring; one row a tick.
class PanelMainPartnerMenuFollower : public ClosingPanel<key::PanelFollowerPick> {
  static constexpr size_t kListGrid = 0;
  static constexpr float kRowSeconds = 0.01f;

 public:
  // Hides the base hook, so it has to localise the labels itself.
  void OnPanelInit() {
    if (auto* object = gameObject()) object->SetName(std::string(key::PanelFollowerPick));
    Localise(*this);
  }
  void OnPanelShow() { Refresh(); }
  void OnPanelHide() {
    // Stops the chain of delayed row calls, so no rows are built into a hidden picker. Showing it
    // again rebuilds the list from the start.
    if (auto* b = dsb()) b->StopAllRoutines();
    CallProcessNetwork("RefreshTutorialStep", {});
  }
  void Refresh() {
    // A row call still pending from the last build would draw from the new candidates and run a
    // second chain beside the one started below, so it is stopped before anything changes.
    if (auto* b = dsb()) b->StopAllRoutines();
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kListGrid);
    if (grid) {
      app::Global::DestroyChildren(grid->gameObject());
      grid->repositionNow = true;
    }
    // The old rows' objects have just been destroyed. Were their ids left here, CreateNextRow
    // would take those generals as already shown and skip them.
    rows_.clear();
    candidates_.clear();
    const int32_t owner = Selected();
    auto* ownerRecord = General(owner);
    const std::vector<int32_t> followers =
        ownerRecord ? IntList(ownerRecord->GetObject(gk::followerIds, Value())) : std::vector<int32_t>{};
    const int32_t slot = ui::GlobalStore().GetInt(protocol::generalstore::followerSlot, 0);
    std::vector<int32_t> open = IntList(ui::GlobalStore().GetObject(protocol::reddot::openPartnerIds, Value()));
    if (open.empty()) {  // no open list yet: the owned generals in store order
      Value generals = Generals();
      if (generals.IsMap())
        for (const auto& [key, value] : generals.AsMap())
          if (auto* record = net::AsRecord(value)) open.push_back(record->GetInt(gk::partnerId, 0));
    }
    std::vector<std::pair<int32_t, int32_t>> scored;
    for (int32_t id : open) {
      auto* record = General(id);
      // An id without a record is not owned and is dropped, as is a general of another type while
      // a type tab is chosen. Line-up members pass here and are held back in CreateNextRow.
      if (!record || (filter_ != kAllTypes && CharInt(id, "Type") != filter_)) continue;
      const bool current = std::find(followers.begin(), followers.end(), id) != followers.end();
      // The score -1 is a marker for a current follower, which FollowerCandidateKeys turns into
      // the lowest keys.
      scored.emplace_back(id, current ? -1 : FollowerSortScore(*record, owner, slot));
    }
    // The map is ordered by key, so taking candidates from its front gives the display order.
    for (const auto& [id, key] : FollowerCandidateKeys(scored)) candidates_[key] = id;
    if (grid) grid->Reposition();
    if (!candidates_.empty())
      if (auto* b = dsb()) b->MemberCallDelayed("CreateNextRow", {}, kRowSeconds);
  }
  void CreateNextRow() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kListGrid);
    if (!grid) return;
    for (auto it = candidates_.begin(); it != candidates_.end(); ++it) {
      // Line-up members are passed over but stay in the map. Once they alone remain, the loop runs
      // out without asking for another call, which ends the chain.
      if (InLineup(it->second)) continue;
      // Key and id are copied out first, because erasing the entry invalidates the iterator and
      // anything that refers into it.
      const auto [key, id] = *it;
      candidates_.erase(it);
      // An id listed twice has two keys but gets one row; the chain still goes on to the next
      // candidate.
      if (!rows_.count(id)) {
        char name[48];
        // Ten digits with leading zeros make the names sort as text in the same order as the keys
        // do as numbers.
        std::snprintf(name, sizeof name, "OneMainPartnerFollower%010d", key);
        CreateRow(id, grid->gameObject(), name);
      }
      grid->Reposition();
      // One row is built per call and the next is put off by kRowSeconds, so a long list does not
      // build in a single frame.
      if (auto* b = dsb()) b->MemberCallDelayed("CreateNextRow", {}, kRowSeconds);
      return;
    }
  }
  void OnTab(int32_t type, bool checked) {
    // Leaving a tab also reports a change, with checked false; that and a click on the current
    // type rebuild nothing.
    if (!checked || type == filter_) return;
    filter_ = type;
    Refresh();
  }
  // Outside the types 0 to 3 that the tabs filter by, so it cannot be mistaken for one of them.
  static constexpr int32_t kAllTypes = 255;

  // The members the picker answers by name besides its hooks.
  int32_t SortScoreByName(int32_t candidate, int32_t owner, const Value& generals) const {
    // The given collection is asked first, under a 64-bit integer key, and General answers when
    // the candidate is not in it. An entry that is present but is no record scores 0.
    const Value* entry = generals.IsMap() ? generals.AsMap().Get(int64_t{candidate}) : nullptr;
    auto* record = entry ? net::AsRecord(*entry) : General(candidate);
    return record ? FollowerSortScore(*record, owner, ui::GlobalStore().GetInt(protocol::generalstore::followerSlot, 0))
                  : 0;
  }
  void CreateRowByName(int32_t id, const Value& parent, const std::string& name) {
    // A parent value that holds no game object makes the call do nothing.
    if (auto* object = parent.ObjectAs<engine::GameObject>()) CreateRow(id, object, name);
  }
  void RemoveRow(int32_t id) {
    auto it = rows_.find(id);
    if (it == rows_.end()) return;
    // The row's object may be gone already, so the handle is tested before the destroy. The entry
    // is erased in either case, which lets the id be shown again.
    if (auto* row = it->second.Get()) engine::Destroy(row->gameObject());
    rows_.erase(it);
  }
  void RefreshRow(int32_t id) {
    auto it = rows_.find(id);
    if (auto* row = it != rows_.end() ? it->second.Get() : nullptr) row->MemberCall("Refresh");
  }
  // Forwards the flag to the row's member of that name (rows have none: the call is logged and does nothing).
  void SetRowFlag(int32_t id, bool flag) {
    auto it = rows_.find(id);
    if (auto* row = it != rows_.end() ? it->second.Get() : nullptr) {
      Value arg(flag);
      row->MemberCall("SetRowFlag", std::span<const Value>(&arg, 1));
    }
  }

 private:
  // Takes 0.3 of the stat the slot's type asks for and drops the fraction, so near values tie:
  // 1234 and 1235 both score 370. A type without a stat scores 0 for everyone, which leaves the
  // list order.
  static int32_t FollowerSortScore(const net::DynNetObject& candidate, int32_t owner, int32_t slot) {
    const int32_t type = At(CharList(owner, "followerTypes"), slot);
    static constexpr std::pair<int32_t, std::string_view> kStats[] = {
        {1, gk::stat1}, {3, gk::stat3}, {5, gk::stat5}, {7, gk::stat7}, {9, gk::stat9}};
    for (const auto& [t, stat] : kStats)
      if (t == type) return static_cast<int32_t>(0.3f * static_cast<float>(candidate.GetInt(stat, 0)));
    return 0;
  }
  void CreateRow(int32_t id, engine::GameObject* parent, const std::string& name) {
    // Counted before the new row joins the parent, so this is the new row's own index. It
    // alternates between two lines: row 0 starts at (660, 0), row 1 at (880, -410), row 2 at (880,
    // 0).
    const size_t n = parent->children().size();
    const float x = std::ceil(static_cast<float>(n + 6) * 0.5f) * 220;
    const float y = -static_cast<float>(n % 2) * 410;
    auto* row = ui::QoScirptBehaviour::NewInstance(key::OneMainPartnerFollower, parent, engine::Vector3{x, y, 0});
    if (!row) return;
    // An owned general gets the full row. Without a record, as can happen when a row is asked for
    // by name, the row is filled from the tables by id.
    if (auto* record = General(id)) {
      Value arg = RecordValue(record);
      row->MemberCall("SetDataByRecord", std::span<const Value>(&arg, 1));
    } else {
      Value arg(id);
      row->MemberCall("SetDataById", std::span<const Value>(&arg, 1));
    }
    // Has to come after the data call, because the row's Init names the object after its id and
    // would overwrite the sortable name.
    row->gameObject()->SetName(name);
    rows_[id] = engine::Handle<ui::QoScirptBehaviour>(row);
  }

  int32_t filter_ = kAllTypes;
  std::map<int32_t, int32_t> candidates_;  // sort key -> general
  // Handles stand in for pointers because a row's object can be destroyed while its entry is still
  // here; Get is tested before each use.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
};

std::vector<std::pair<int32_t, int32_t>> FollowerCandidateKeys(const std::vector<std::pair<int32_t, int32_t>>& scored) {
  std::vector<std::pair<int32_t, int32_t>> keys;
  std::vector<int32_t> taken;
  for (const auto& [id, score] : scored) {
    // Subtracting turns falling scores into rising keys. Scores -1, 370, -1, 370 become 0,
    // 99999630, 1 and 99999631, the second of a pair moving up by one. Followers stay in front as
    // long as scores are well below 100000000.
    int32_t key = score < 0 ? 0 : 100000000 - score;  // a current follower (score -1) heads the list
    while (std::find(taken.begin(), taken.end(), key) != taken.end()) ++key;
    taken.push_back(key);
    keys.emplace_back(id, key);
  }
  return keys;
}

// The strings bound here are the names other code calls by. CreateNextRow, SetDataByRecord,
// SetDataById and Refresh are also called by name within these panels, so renaming one means
// changing its callers too.
void RegisterGeneralPopups() {
  using engine::binding::ClassBinding;
  using R = PopupStarUpResult;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(key::PopupStarUpResult)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Defaults({Value(0)})
      .Method("SetBeforeValues", &R::SetBeforeValues)
      .Method("SetAfterValues", &R::SetAfterValues)
      .Method("Close", &R::Close);
  using M = PopupStarMaterial;
  ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(key::PopupStarMaterial)))
      .Method("OnPanelInit", &M::OnPanelInit)
      .Method("OnPanelShow", &M::OnPanelShow)
      .Method("Close", &M::Close);
  using F = PanelFragmentSource;
  ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(key::PanelFragmentSource)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("SetData", &F::SetData)
      .Method("OnStagesClick", &F::OnStagesClick)
      .Method("OnShardsClick", &F::OnShardsClick)
      .Method("Close", &F::Close);
  using T = SkillTip<key::PopupSkillTip>;
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(key::PopupSkillTip)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("SetData", &T::SetData)
      .Method("Close", &T::Close);
  using I = SkillTip<key::PopupStarSkillInfo>;
  // The second instance of the same template: the key makes it a class of its own, so the two tips
  // register and close independently.
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(key::PopupStarSkillInfo)))
      .Method("OnPanelInit", &I::OnPanelInit)
      .Method("SetData", &I::SetData)
      .Method("Close", &I::Close);
  using B = PopupBuySkillPoints;
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(key::PopupBuySkillPoints)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("OnPanelShow", &B::OnPanelShow)
      .Method("OnPanelTick", &B::OnPanelTick)
      .Method("Close", &B::Close);
  using C = PanelResetConfirm;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(key::PanelResetConfirm)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("SetData", &C::SetData)
      .Method("FillGeneralRefund", &C::FillGeneralRefund)
      .Method("FillEquipRefund", &C::FillEquipRefund)
      .Method("Refresh", &C::Refresh)
      .Method("ShowRefundItems", &C::ShowRefundItems)
      .Method("OnConfirm", &C::OnConfirm)
      .Method("Close", &C::Close);
  using O = OneMainPartnerFollower;
  ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(key::OneMainPartnerFollower)))
      .Method("OnPanelInit", &O::OnPanelInit)
      .Method("SetDataByRecord", &O::SetDataByRecord)
      .Method("SetDataById", &O::SetDataById)
      .Method("Init", &O::Init)
      .Method("Refresh", &O::Refresh)
      .Method("OnPanelClick", &O::OnPanelClick);
  using P = PanelMainPartnerMenuFollower;
  // Held in a variable, unlike the others, because the type tabs are added to it in the loop
  // below.
  engine::binding::ClassBinding<P> picker(ui::RegisterNativePanel<P>(std::string(key::PanelFollowerPick)));
  // FollowerSortScore and CreateRow are bound to the ByName versions, which take plain values; the
  // private methods behind them need a record reference and an object pointer.
  picker.Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("Refresh", &P::Refresh)
      .Method("CreateNextRow", &P::CreateNextRow)
      .Method("FollowerSortScore", &P::SortScoreByName)
      .Method("CreateRow", &P::CreateRowByName)
      .Method("RemoveRow", &P::RemoveRow)
      .Method("RefreshRow", &P::RefreshRow)
      .Method("SetRowFlag", &P::SetRowFlag)
      .Method("Close", &P::Close)
      .Method("OnTabAll", [](P& p, bool checked) { p.OnTab(P::kAllTypes, checked); })
      .Defaults({Value(true)});  // a tab's click checks it
  // Adds OnTabType0 to OnTabType3. The type is captured by value, so each handler keeps its own
  // number after the loop has moved on.
  for (int32_t type = 0; type < 4; ++type)
    picker.Method("OnTabType" + std::to_string(type), [type](P& p, bool checked) { p.OnTab(type, checked); })
        .Defaults({Value(true)});
}

}  // namespace game::generals

// The general protocol: development requests, the 1500 family's replies and the promotion follow-up; the ranking
// family's replies and the small requests kept beside them.
#include "game/protocol/GeneralProtocol.h"

#include <string>
#include <utility>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/ui/Widget.h"
#include "game/protocol/GeneralHints.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProcessNetworkTables.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/StoredAccount.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GeneralRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::protocol {

using core::Value;
namespace gs = generalstore;
namespace gp = generalpanel;
namespace gk = rules::general;

// Decides in ShowPromoteResult whether the new weapon effect or the attribute comparison follows.
// PromotePartner takes its own decision from WeaponStageOf, so a change to these grades does not
// reach the pending weapon grade.
bool PromotionBringsWeapon(int32_t grade) {
  for (int32_t g : {1, 3, 6, 10, 11, 15})
    if (g == grade) return true;
  return false;
}

// Counts how many whole shares of the next star step are already gathered. The full stars above
// the initial ones choose the step, and the remainder is divided by that step's count: a remainder
// of 30 with a count of 10 gives 3. Stars below the initial ones or past the last step give 0.
int32_t StarFragmentRatio(int32_t starValue, int32_t initialStars, const std::vector<int32_t>& countsPerLevel) {
  const int64_t index = int64_t{starValue / gk::kStarUnit} - initialStars;
  if (index < 0 || index >= static_cast<int64_t>(countsPerLevel.size())) return 0;
  const int32_t need = countsPerLevel[static_cast<size_t>(index)];
  // A count of 0 has to be caught before the division.
  return need == 0 ? 0 : (starValue % gk::kStarUnit) / need;
}

namespace {

// Gives the server's new data half a second to arrive before the account is read again.
constexpr float kLeaderRefreshDelay = 0.5f;
constexpr float kPromoteResultDelay = 0.5f;
constexpr float kPowerChangeDelay = 0.8f;
constexpr float kNewWeaponDelay = 2.1f;
constexpr float kAttributesDelay = 2.0f;
// With the limit below, this makes about thirty looks at the record before the comparison gives up
// waiting.
constexpr float kAttributePoll = 0.1f;
// The attribute comparison waits this long for the new record, then shows what is there.
constexpr float kAttributePollLimit = 3.0f;
constexpr float kGradeShowDelay = 1.5f;

// Null for a reply that is no map, so handlers can read any reply without checking its shape
// first.
const Value* Member(const Value& reply, std::string_view name) {
  return reply.IsMap() ? reply.AsMap().Get(name) : nullptr;
}
int32_t Int(const Value& reply, std::string_view name) {
  return reply.IsMap() ? ProcessNetwork::IntMember(reply, name) : 0;
}
// A list member; an empty list when absent or not a list.
Value List(const Value& reply, std::string_view name) {
  // The result is a list in every case, which lets callers use AsList on it without a test.
  const Value* v = Member(reply, name);
  return v && v->IsList() ? *v : Value::MakeList();
}
// An index past the end and an entry that is no number both read as 0. The value passed must be a
// list.
int32_t ListInt(const Value& list, size_t i) {
  return i < list.AsList().size() ? net::DynNetObject::ToInt(list.AsList()[i]).value_or(0) : 0;
}

net::DynNetObject* RecordIn(const Value& map, int32_t id) {
  if (!map.IsMap()) return nullptr;
  const Value* record = map.AsMap().Get(int64_t{id});
  return record ? net::AsRecord(*record) : nullptr;
}

}  // namespace

// The list is a general's id followed by four values, which go under the keys 19 to 22: {1001, 5,
// 6, 7, 8} stores 5 under "19" and 8 under "22". A list of another length or an unknown general
// changes nothing and gives false.
bool ApplyGeneralTallyValues(const Value& generals, const Value& list) {
  if (!list.IsList() || list.AsList().size() != 5 || ListInt(list, 0) < 1) return false;
  auto* general = RecordIn(generals, ListInt(list, 0));
  if (!general) return false;
  static constexpr std::string_view kKeys[] = {"19", "20", "21", "22"};
  for (size_t i = 0; i < 4; ++i) general->SetMapInt(gk::extraValues, kKeys[i], ListInt(list, i + 1));
  return true;
}

// The list starts with the tally's id. With an expected size of 2 only ownerId is written, as
// after a swap; with 5 the three tally values follow it. The length must match exactly, otherwise
// the record stays untouched.
bool ApplyTallyValues(const Value& tallies, const Value& list, size_t expectedSize) {
  if (!list.IsList() || list.AsList().size() != expectedSize || ListInt(list, 0) < 1) return false;
  auto* tally = RecordIn(tallies, ListInt(list, 0));
  if (!tally) return false;
  static constexpr std::string_view kFields[] = {"ownerId", "tallyValue2", "tallyValue3", "tallyValue4"};
  // The second bound keeps the index inside the four field names, whatever size is expected.
  for (size_t i = 1; i < expectedSize && i <= 4; ++i) tally->SetInt(kFields[i - 1], ListInt(list, i));
  return true;
}

namespace {

// Holds the state that requests and replies share: the ranking pages gathered so far. What must
// survive from a request to its follow-up is kept in the global store instead, under the
// generalstore keys.
class GeneralProtocol {
 public:
  GeneralProtocol(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui) : pn_(pn), ui_(std::move(ui)) {}
  void Register(const std::shared_ptr<GeneralProtocol>& self);

 private:
  ProtocolHost& host() { return pn_.host(); }
  app::Global& global() { return pn_.global(); }
  void CloseWait() { host().CloseWaiting(true); }
  bool Shown(std::string_view panel) { return host().IsPanelShown(panel); }
  void CallPanel(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    host().CallPanel(panel, member, args);
  }
  void CallPanelLater(std::string_view panel, std::string_view member, float delay, std::vector<Value> args = {}) {
    host().CallPanelDelayed(panel, member, delay, args);
  }
  // The result tells whether the panel came up, and callers fill it only then.
  bool ShowPopup(std::string_view panel, PanelPosition position = {}) {
    return host().ShowPanel(panel, PanelLayer::Popup, position);
  }
  Value Generals() { return pn_.StoredMap(store::PartnerMap); }
  // The map value is a temporary here, so the pointer depends on the stored map still holding the
  // record. Use it within the current call and do not keep it.
  net::DynNetObject* General(int32_t id) { return RecordIn(Generals(), id); }
  int32_t Selected() { return global().GetInt(gs::selectedGeneralId, 0); }
  // Each leader kind has its own general id. A missing account reads as kind 0 and so matches the
  // first leader.
  bool IsOwnLeader(int32_t id) {
    core::Ref<net::DynNetObject> account(StoredAccount(pn_.global()));
    const int32_t kind = account ? account->GetInt(field::leaderKind, 0) : 0;
    return (kind == 1 && id == rules::kSecondLeader) || (kind == 0 && id == rules::kFirstLeader);
  }
  // An unknown general gives an empty text, which ShowPromoteAttributes compares like any other.
  std::string AttributeText(int32_t id) {
    auto* general = General(id);
    return general ? general->GetString(gk::attributeText, "") : std::string();
  }
  // A missing cell becomes 0, and an empty list in CharList. StarFragmentRatio copes with both and
  // returns 0 for an empty list.
  int32_t CharInt(int32_t id, std::string_view column) {
    return global().GetCsvInt(gk::ST_Char, std::to_string(id), column).value_or(0);
  }
  std::vector<int32_t> CharList(int32_t id, std::string_view column) {
    return global().GetCsvIntList(gk::ST_Char, std::to_string(id), column).value_or(std::vector<int32_t>{});
  }
  // Pass false for requests that must not put up the waiting panel. The handler of a waiting
  // request has to call CloseWait, or the panel stays.
  void Send(int32_t func, ProcessNetwork::Payload payload, bool waiting = true) {
    const std::string json = pn_.MakeFuncJson(func, payload);
    if (waiting)
      pn_.SendCommand(json);
    else
      pn_.SendWithoutWaiting(json);
  }

  // Requests.
  void SendPromotePartner(int32_t id);
  void SendStarUpPartner(int32_t id);
  // Replies.
  void Dispatch(int32_t subFunc, const Value& reply);
  void PromotePartner(const Value& r);
  void UsePartnerExpItems(const Value& r);
  void StarUpPartner(const Value& r);
  void PartnerSkillUp(const Value& r);
  void SetFollower(const Value& r);
  void SummonPartner(const Value& r);
  void ItemRowPurchase(const Value& r);
  void UseUniversalShards(const Value& r);
  void ResetPartner(const Value& r);
  void PartnerSkillLevels(const Value& r);
  void StarSkillUp(const Value& r);
  void SwapTally(const Value& r);
  void RerollTallySkills(const Value& r);
  void UpgradeTally(const Value& r);
  // Tests the selected general, since the account record only needs reading again when the
  // player's own leader has changed.
  void LeaderRefresh() {
    if (IsOwnLeader(Selected())) pn_.CallDelayed("UpdateLoginAccountInfo", kLeaderRefreshDelay);
  }
  // Replaces the whole list. A reply without skillLvs therefore leaves the general with an empty
  // one.
  void SkillLevelsFrom(const Value& r) {
    if (auto* general = General(Int(r, "partnerId"))) general->SetObject(gk::skillLevels, List(r, "skillLvs"));
  }
  // Follow-up.
  void ShowPromoteResult(const Value& reply);
  void ShowNewWeaponEffect(const Value& reply);
  void ShowPromoteAttributes(const Value& reply, float waited);
  void ShowPowerChange(int32_t oldPower, int32_t newPower);
  // Rankings.
  void RankList(const Value& r);
  void MyRank(const Value& r);
  void RankDetail(const Value& r);

  ProcessNetwork& pn_;
  std::shared_ptr<HomeReplyHost> ui_;
  Value rankPages_;  // the pages of a ranking list gathered until its last page
};

// The attribute text has to be saved before the request goes out, because ShowPromoteAttributes
// recognises the new record by its difference from this text.
void GeneralProtocol::SendPromotePartner(int32_t id) {
  global().SetString(gs::attributeTextBefore, AttributeText(id));
  Send(1501, {{"partnerId", Value(id)}});
  // The follow-up runs seconds later, when the player may have selected somebody else, so the
  // general is remembered here.
  global().SetInt(gs::promotedGeneralId, Selected());
}

// Saves the star value and the gathered shares as they stand before the reply changes the record,
// so the old progress can still be shown.
void GeneralProtocol::SendStarUpPartner(int32_t id) {
  auto* general = General(id);
  const int32_t star = general ? general->GetInt(gk::starValue, 0) : 0;
  const int32_t selected = Selected();
  global().SetInt(gs::starProgressBefore,
                  StarFragmentRatio(star, CharInt(selected, "shengXing"), CharList(selected, "shengXingCounts")));
  global().SetInt(gs::starValueBefore, star);
  Send(1505, {{"partnerId", Value(id)}});
}

// Closes the waiting panel, informs the menu and leaves the visible result to ShowPromoteResult,
// which is called by name after a delay.
void GeneralProtocol::PromotePartner(const Value& r) {
  CloseWait();
  LeaderRefresh();
  const int32_t grade = Int(r, "ShengPin");
  // The range is tested first so that WeaponStageOf gets only grades from 0 to the maximum. The
  // grade is stored when this promotion raised the weapon stage by exactly one.
  if (grade > 0 && grade <= gk::kMaxShengPin && gk::WeaponStageOf(grade) == gk::WeaponStageOf(grade - 1) + 1)
    global().SetInt(gs::pendingWeaponGrade, grade);
  CallPanel(gp::PanelPartnerMenu, "OnPromoteReply");
  pn_.CallDelayed("ShowPromoteResult", kPromoteResultDelay, {r, Value(Selected())});
}

// The request goes out without the waiting panel, so there is none to close. The reply is only
// stored here, together with the experience the current level needs.
void GeneralProtocol::UsePartnerExpItems(const Value& r) {
  const int32_t selected = Selected();
  if (auto* general = General(selected)) {
    const std::string row = std::to_string(general->GetInt(gk::level, 0)) + "_" +
                            global().GetCsvString(gk::ST_Char, std::to_string(selected), "zizhi");
    // When the selected general is unknown, the earlier value stays in the store.
    global().SetInt(gs::nextLevelExp, global().GetCsvInt(gk::ST_Exp, row, "exp").value_or(0));
  }
  global().SetObject(gs::expFeedReply, r);
  // Set last, so whoever sees the flag finds the reply already stored.
  global().SetInt(gs::expFeedPending, 1);
}

void GeneralProtocol::StarUpPartner(const Value& r) {
  CloseWait();
  LeaderRefresh();
  global().SetInt(gs::starUpDone, 1);
  // The power change is handed to the menu instead of being shown at once as PartnerSkillUp does.
  CallPanel(gp::PanelPartnerMenu, "HoldPowerChange", {r});
}

// The flag is set even when the pop-up cannot be shown, since the skill has risen either way.
void GeneralProtocol::PartnerSkillUp(const Value& r) {
  global().SetInt(gs::skillUpDone, 1);
  CloseWait();
  if (ShowPopup(gp::PopupPowerChange))
    CallPanel(gp::PopupPowerChange, "SetData", {Value(Int(r, "oldPower")), Value(Int(r, "Power")), Value(false)});
}

// The menu collects the follower ids at once from the stored generals and is marked for a redraw a
// second later. The picker closes last, after the power change is up.
void GeneralProtocol::SetFollower(const Value& r) {
  CloseWait();
  CallPanel(gp::PanelPartnerMenu, "CollectFollowerIds", {Generals()});
  CallPanelLater(gp::PanelPartnerMenu, "MarkDirty", 1.0f);
  if (ShowPopup(gp::PopupPowerChange)) {
    CallPanel(gp::PopupPowerChange, "ChangeFollowerTypeImage");
    CallPanel(gp::PopupPowerChange, "SetData", {Value(Int(r, "oldPower")), Value(Int(r, "Power")), Value(true)});
  }
  ui_->ClosePanel(gp::PanelFollowerPicker);
}

// The general leaves the list of those to summon before the panel for the new one covers it.
void GeneralProtocol::SummonPartner(const Value& r) {
  CloseWait();
  const int32_t id = Int(r, "partnerId");
  CallPanel(gp::PanelPartnerList, "RemoveCell", {Value(id)});
  if (ui_->ShowUnderMain(gp::PanelGeneralObtained, PanelPosition{0, 0, -1500}))
    CallPanel(gp::PanelGeneralObtained, "SetData",
              {Value(id), Value(Int(r, "shengXing")), Value(Int(r, "shengPin")), Value(2), Value(-1), Value(false)});
}

void GeneralProtocol::ItemRowPurchase(const Value&) {
  CloseWait();
  ui_->ClosePanel(gp::PanelItemRowInfo);
}

void GeneralProtocol::UseUniversalShards(const Value&) {
  CloseWait();
}

// The confirmation and the menu are touched only while shown. The reward pop-up appears only when
// the reply names items, so a reset that returns nothing stays silent.
void GeneralProtocol::ResetPartner(const Value& r) {
  CloseWait();
  if (Shown(gp::PanelResetConfirm)) ui_->ClosePanel(gp::PanelResetConfirm);
  if (Shown(gp::PanelPartnerMenu)) CallPanelLater(gp::PanelPartnerMenu, "RefreshModel", 0.3f);
  const Value ids = List(r, "itemIds");
  if (ids.AsList().size() > 0 && ShowPopup(gp::PopupRewardItems, PanelPosition{0, 0, -100}))
    CallPanel(gp::PopupRewardItems, "SetData", {ids, List(r, "itemCounts")});
}

void GeneralProtocol::PartnerSkillLevels(const Value& r) {
  CloseWait();
  SkillLevelsFrom(r);
}

// This reply names its new power newPower, while PartnerSkillUp reads Power. A wrong name would
// show 0 without an error, because missing members read as 0.
void GeneralProtocol::StarSkillUp(const Value& r) {
  CloseWait();
  SkillLevelsFrom(r);
  if (ShowPopup(gp::PopupPowerChange, PanelPosition{0, 0, -300}))
    CallPanel(gp::PopupPowerChange, "SetData", {Value(Int(r, "oldPower")), Value(Int(r, "newPower")), Value(true)});
}

// Writes the new values into the stored generals and tallies first and refreshes the panels
// afterwards, so that they draw the state after the swap.
void GeneralProtocol::SwapTally(const Value& r) {
  CloseWait();
  const Value generals = Generals();
  const Value tallies = pn_.StoredMap(store::HuFuMap);
  const Value values1 = List(r, "values1");
  // The results are ignored on purpose: an empty list means that side of the swap has nothing to
  // change, for example when a tally goes to a general from the bag.
  ApplyGeneralTallyValues(generals, values1);
  ApplyGeneralTallyValues(generals, List(r, "values2"));
  ApplyTallyValues(tallies, List(r, "hufus1"), 2);
  ApplyTallyValues(tallies, List(r, "hufus2"), 2);
  // The panel needs at least the first general; the second may be absent and is then passed as an
  // empty value.
  auto* first = values1.AsList().size() == 5 ? RecordIn(generals, ListInt(values1, 0)) : nullptr;
  if (Shown(gp::PanelHuFu) && first) {
    const Value values2 = List(r, "values2");
    auto* second = values2.AsList().size() == 5 ? RecordIn(generals, ListInt(values2, 0)) : nullptr;
    CallPanel(
        gp::PanelHuFu, "RefreshTallySlots",
        {Value(core::Ref<net::DynNetObject>(first)), second ? Value(core::Ref<net::DynNetObject>(second)) : Value()});
  }
  if (Shown(gp::PanelPartnerDevelop)) CallPanel(gp::PanelPartnerDevelop, "ShowTallySlot");
  if (ShowPopup(gp::PopupPowerChange, PanelPosition{190, 55, -300}))
    CallPanel(gp::PopupPowerChange, "SetData", {Value(Int(r, "oldPower")), Value(Int(r, "newPower")), Value(false)});
}

// Uses the pop-up again when it is already open, so repeated rerolls only replace the skills
// shown.
void GeneralProtocol::RerollTallySkills(const Value& r) {
  CloseWait();
  if (!Shown(gp::PanelTallySkillReroll) && !ShowPopup(gp::PanelTallySkillReroll)) return;
  CallPanel(gp::PanelTallySkillReroll, "SetData", {Value(Int(r, "hufuId")), List(r, "skills")});
}

// Serves the reply to both senders of 1527. The general's values and the tally's own come in
// separate lists, and either may be absent.
void GeneralProtocol::UpgradeTally(const Value& r) {
  CloseWait();
  ApplyGeneralTallyValues(Generals(), List(r, "values"));
  const Value tallies = pn_.StoredMap(store::HuFuMap);
  const Value hufus = List(r, "hufus");
  const bool found = ApplyTallyValues(tallies, hufus, 5);
  // The panel is refreshed only if the tally record was really updated, and a little later, so the
  // new values are in place when it draws.
  if (Shown(gp::PanelHuFu) && found)
    if (auto* tally = RecordIn(tallies, ListInt(hufus, 0)))
      CallPanelLater(gp::PanelHuFu, "ShowTally", 0.3f, {Value(core::Ref<net::DynNetObject>(tally))});
  if (Shown(gp::PanelTallySkillReroll)) ui_->ClosePanel(gp::PanelTallySkillReroll);
}

// Schedules the power change and then exactly one of two follow-ups: grade 6 leads to the weapon
// effect, grade 7 to the attribute comparison.
void GeneralProtocol::ShowPromoteResult(const Value& reply) {
  pn_.CallDelayed("ShowPowerChange", kPowerChangeDelay, {Value(Int(reply, "oldPower")), Value(Int(reply, "Power"))});
  if (PromotionBringsWeapon(Int(reply, "ShengPin")))
    pn_.CallDelayed("ShowNewWeaponEffect", kNewWeaponDelay, {reply});
  else
    pn_.CallDelayed("ShowPromoteAttributes", kAttributesDelay, {reply, Value(0.0)});
}

// The panel gets the general remembered at sending and the whole reply.
void GeneralProtocol::ShowNewWeaponEffect(const Value& reply) {
  if (ui_->ShowUnderMain(gp::OnePartnerGetNewWeapon, PanelPosition{0, 0, -4500}))
    CallPanel(gp::OnePartnerGetNewWeapon, "Show",
              {Value(global().GetInt(gs::promotedGeneralId, 0)), Value(Int(reply, "ShengPin")), reply});
}

// Compares the saved text with the current one and calls itself again by name until they differ or
// the limit is reached. The waited time travels as an argument, so no timer state is kept in the
// object.
void GeneralProtocol::ShowPromoteAttributes(const Value& reply, float waited) {
  const int32_t id = global().GetInt(gs::promotedGeneralId, 0);
  const std::string before = global().GetString(gs::attributeTextBefore, "");
  const std::string now = AttributeText(id);
  // Equal texts mean the new record has not arrived yet. A promotion that leaves the text
  // unchanged therefore waits the full limit too.
  if (now == before && waited < kAttributePollLimit) {
    pn_.CallDelayed("ShowPromoteAttributes", kAttributePoll,
                    {reply, Value(static_cast<double>(waited + kAttributePoll))});
    return;
  }
  if (now == before)
    core::Logger::LogWarning("ShowPromoteAttributes: general " + std::to_string(id) +
                             " got no new record; the comparison shows the current text");
  if (!ShowPopup(gp::PopupAttributeCompare)) return;
  // The reply carries only the new grade, so the old one is the grade below it: 5 is shown as a
  // step from 4.
  const int32_t grade = Int(reply, "ShengPin");
  // Queued first but run last: the grade appears a second and a half after the values on both
  // sides are filled in.
  CallPanelLater(gp::PopupAttributeCompare, "ShowGrade", kGradeShowDelay, {Value(grade)});
  CallPanel(gp::PopupAttributeCompare, "SetBeforeValues",
            {Value(Int(reply, "oldHP")), Value(Int(reply, "oldWLGJ")), Value(Int(reply, "oldWLFY")),
             Value(Int(reply, "oldNLGJ")), Value(Int(reply, "oldNLFY")), Value(grade - 1), Value(before)});
  CallPanel(gp::PopupAttributeCompare, "SetAfterValues",
            {Value(Int(reply, "HP")), Value(Int(reply, "WLGJ")), Value(Int(reply, "WLFY")), Value(Int(reply, "NLGJ")),
             Value(Int(reply, "NLFY")), Value(grade), Value(now)});
}

// Registered under this name because ShowPromoteResult reaches it through a delayed call.
void GeneralProtocol::ShowPowerChange(int32_t oldPower, int32_t newPower) {
  if (ShowPopup(gp::PopupPowerChange))
    CallPanel(gp::PopupPowerChange, "SetData", {Value(oldPower), Value(newPower), Value(true)});
}

// A long list arrives in pages. A next of 1 means more will follow and 0 marks the last, while
// other values are ignored. Pages of 50, 50 and 20 records with next 1, 1 and 0 are shown once, as
// 120 records.
void GeneralProtocol::RankList(const Value& r) {
  CloseWait();
  const int32_t next = Int(r, "next");
  if (next != 0 && next != 1) return;
  if (!rankPages_.IsList()) rankPages_ = Value::MakeList();
  // A page without a group adds nothing, but it can still be the last one and finish the list.
  if (auto group = net::DynNetGroup::FromReply(r, member::NetGroup))
    for (int i = 0; i < group->Count(); ++i)
      if (auto record = group->GetChild(i)) rankPages_.AsList().push_back(Value(record));
  if (next == 1) return;
  CloseWait();
  // The gathered list is taken out and the member emptied before anything is shown, so the next
  // list starts from nothing on every path below.
  Value all = rankPages_;
  rankPages_ = Value();
  const Value mine = Member(r, "MyGroup") ? *Member(r, "MyGroup") : Value();
  // With the fortune wheel present the ranking belongs to it, and the general ranking panel is not
  // opened.
  if (host().HasPanel(gp::PanelFortuneWheel)) {
    CallPanel(gp::PanelFortuneWheel, "ShowRanking", {Value(Int(r, "myRank")), mine, all});
    return;
  }
  std::vector<Value> args = {Value(Int(r, "isNew")),     Value(Int(r, "myRank")),  Value(Int(r, "rankType")), mine, all,
                             Value(Int(r, "startRank")), Value(Int(r, "endRank")), Value(Int(r, "maxCount"))};
  // A closed ranking panel stays cached: only a shown one takes the page as it is.
  if (host().IsPanelShown(gp::PanelRanking)) {
    CallPanel(gp::PanelRanking, "FillRanking", args);
    return;
  }
  // A new ranking panel must lie in front of the one it was opened from, so its depth follows the
  // first of these that is present. The arena's depth is read from the panel itself: at -500 the
  // ranking goes to -700. An arena that cannot be found leaves the default.
  float z = -350;
  if (host().HasPanel(gp::PanelCountryWarField))
    z = -1700;
  else if (host().HasPanel(gp::PanelAllyBoss))
    z = -550;
  else if (host().HasPanel(gp::PanelArena))
    if (auto* arena = ui::QoScirptBehaviour::FindHotUpdatePanel(gp::PanelArena); arena && arena->gameObject())
      z = arena->gameObject()->localPosition().z - 200;
  if (!ui_->ShowUnderMain(gp::PanelRanking, PanelPosition{0, 0, z})) return;
  CallPanel(gp::PanelRanking, "FillRanking", args);
  // The top bar changes only when the ranking is newly opened; refilling a shown one leaves it
  // alone.
  CallPanel(gp::PanelTopBar, "SetData", {Value(std::string(gp::PanelRanking))});
}

void GeneralProtocol::MyRank(const Value& r) {
  CloseWait();
  // The rank reward panel, or the underground tower's own rank reward pop-up, whichever is open.
  const bool tower = host().IsPanelShown(gp::OneTowerRankReward) && !host().IsPanelShown(gp::PanelRankReward);
  // With both panels open the general one gets the rank.
  CallPanel(tower ? gp::OneTowerRankReward : gp::PanelRankReward, "Refresh", {Value(Int(r, "rank"))});
}

// Only the first record of the group is used. The card must still be open, since the player may
// have closed it before the reply came.
void GeneralProtocol::RankDetail(const Value& r) {
  CloseWait();
  auto group = net::DynNetGroup::FromReply(r, member::NetGroup);
  if (!group || group->Count() < 1 || !Shown(panel::PopupInfoCard)) return;
  if (auto record = group->GetChild(0)) CallPanel(panel::PopupInfoCard, "ShowRankDetail", {Value(record)});
}

// Reply handlers hold self, a shared pointer, and so keep this object alive for as long as they
// are registered. The senders and operations capture only this and depend on those handlers, so
// removing the handlers would leave them with a dangling pointer.
void GeneralProtocol::Register(const std::shared_ptr<GeneralProtocol>& self) {
  using Method = void (GeneralProtocol::*)(const Value&);
  // Each reply number is its request's number plus one, so request 1501 is answered by 1502. A new
  // pair needs an entry here and a sender below.
  static constexpr std::pair<int32_t, std::pair<const char*, Method>> kReplies[] = {
      {1502, {"CB_PromotePartner", &GeneralProtocol::PromotePartner}},
      {1504, {"CB_UsePartnerExpItems", &GeneralProtocol::UsePartnerExpItems}},
      {1506, {"CB_StarUpPartner", &GeneralProtocol::StarUpPartner}},
      {1508, {"CB_PartnerSkillUp", &GeneralProtocol::PartnerSkillUp}},
      {1510, {"CB_SetFollower", &GeneralProtocol::SetFollower}},
      {1512, {"CB_SummonPartner", &GeneralProtocol::SummonPartner}},
      {1514, {"CB_ItemRowPurchase", &GeneralProtocol::ItemRowPurchase}},
      {1516, {"CB_UseUniversalShards", &GeneralProtocol::UseUniversalShards}},
      {1518, {"CB_ResetPartner", &GeneralProtocol::ResetPartner}},
      {1520, {"CB_PartnerSkillLevels", &GeneralProtocol::PartnerSkillLevels}},
      {1522, {"CB_StarSkillUp", &GeneralProtocol::StarSkillUp}},
      {1524, {"CB_SwapTally", &GeneralProtocol::SwapTally}},
      {1526, {"CB_RerollTallySkills", &GeneralProtocol::RerollTallySkills}},
      {1528, {"CB_ApplyTallySkills", &GeneralProtocol::UpgradeTally}},
  };
  const int32_t family = rules::ReplyFunc::kCB_PartnerSystem;
  for (const auto& [subFunc, entry] : kReplies) {
    // A copy of the member pointer, which the handler can keep after the loop has moved on.
    Method method = entry.second;
    pn_.RegisterSubFunc(family, subFunc, entry.first, [self, method](const Value& r) { ((*self).*method)(r); });
  }
  const int32_t ranks = rules::ReplyFunc::kCB_RankSystem;
  pn_.RegisterSubFunc(ranks, 2902, "CB_RankList", [self](const Value& r) { self->RankList(r); });
  pn_.RegisterSubFunc(ranks, 2904, "CB_MyRank", [self](const Value& r) { self->MyRank(r); });

  // Senders whose members are the arguments in order, with or without the waiting panel.
  struct Plain {
    const char* name;
    int32_t func;
    // The order is the order of the caller's arguments, and the length fixes how many the
    // operation takes.
    std::vector<const char*> members;
    bool waiting;
  };
  // Several names may send the same number, as with 2903 and 4016, because different callers know
  // the request under different names.
  const Plain plain[] = {
      {"SendUsePartnerExpItems", 1503, {"partnerId", "itemId", "itemCount"}, false},
      {"SendPartnerSkillUp", 1507, {"partnerId", "skillId"}, true},
      {"SendSetFollower", 1509, {"partnerId", "followerId", "pos"}, true},
      {"SendSummonPartner", 1511, {"partnerId"}, true},
      {"SendItemRowPurchase", 1513, {"itemId", "itemCount"}, true},
      {"SendUseUniversalShards", 1515, {"itemId", "itemCount"}, true},
      {"SendPartnerSkillLevelsRequest", 1519, {"partnerId"}, true},
      {"SendStarSkillUp", 1521, {"partnerId", "skillId", "modeType"}, true},
      {"SendSwapTally", 1523, {"modeType", "partnerId1", "partnerId2", "hufuUID"}, true},
      {"SendRerollTallySkills", 1525, {"hufuId"}, true},
      {"SendUpgradeTally", 1527, {"hufuId"}, true},
      {"SendApplyTallySkills", 1527, {"hufuId"}, true},  // the name the reroll pop-up calls it by
      {"SendRankListRequest", 2901, {"rankType", "isNew"}, true},
      {"SendMyRankRequest", 2903, {"rankType"}, true},
      {"RequestMyRank", 2903, {"rankType"}, true},
      {"SendRankRewardRequest", 2903, {"rankType"}, true},
      {"SendTutorialStep", 4014, {"Step"}, false},
      {"SendStageMapBattle", 4015, {"battleId"}, false},
      {"SendPartnerGrowth", 4016, {"partner_id", "ChengZhangLevel", "ChengZhangType"}, true},
      {"SendGrowthUpgrade", 4016, {"partner_id", "ChengZhangLevel", "ChengZhangType"}, true},
      {"SendGrowthInfoRequest", 4018, {}, false},
      {"SendLevelGuideStep", 4020, {"dengJiZhiYinStep"}, false},
      {"SendLevelGuideBranchStep", 4021, {"dengJiZhiYinZhiXianStep"}, false},
      {"SendFirstChargeClaim", 3001, {"maskType"}, true},
      {"SendVipRewardClaim", 3003, {"vip"}, true},
      {"SendQuestChestClaim", 1411, {"questReward_type"}, true},
  };
  for (const Plain& sender : plain) {
    // The row is captured by copy because the table is a local that ends with Register. Its names
    // are string literals and stay valid.
    pn_.RegisterUniformOperation<int32_t>(sender.name, sender.members.size(), [this, sender](std::vector<int32_t> a) {
      if (sender.func == 2901) rankPages_ = Value();  // a new list starts: pages of a broken one are dropped
      ProcessNetwork::Payload payload;
      for (size_t i = 0; i < sender.members.size(); ++i) payload.emplace_back(sender.members[i], Value(a[i]));
      // A request without members has its own JSON form, so it does not pass through Send.
      if (sender.members.empty() && !sender.waiting) {
        pn_.SendWithoutWaiting(pn_.MakeFuncJsonEmpty(sender.func));
        return;
      }
      Send(sender.func, std::move(payload), sender.waiting);
    });
  }
  pn_.RegisterOperation("SendPromotePartner", [this](int32_t partnerId) { SendPromotePartner(partnerId); });
  pn_.RegisterOperation("SendStarUpPartner", [this](int32_t partnerId) { SendStarUpPartner(partnerId); });
  // Saves the attribute text under the same key as a promotion, again before the request changes
  // the record.
  pn_.RegisterOperation("SendResetPartner", [this](int32_t partnerId) {
    global().SetString(gs::attributeTextBefore, AttributeText(partnerId));
    Send(1517, {{"partnerId", Value(partnerId)}});
  });
  // Works on a star value given by the caller but with the selected general's steps, by the same
  // rule that stores the progress before a star-up.
  pn_.RegisterOperation("GetStarFragmentRatio", [this](int32_t starValue) {
    const int32_t selected = Selected();
    return StarFragmentRatio(starValue, CharInt(selected, "shengXing"), CharList(selected, "shengXingCounts"));
  });
  // The promotion money by grade, the static table the hints and the menu read.
  pn_.RegisterOperation("shengPinNeedMoneys", [] {
    // A new list for each call, so a caller that changes it does not alter the table.
    Value coins = Value::MakeList();
    for (int32_t c : tables::shengPinNeedMoneys) coins.AsList().push_back(Value(c));
    return coins;
  });
  // CallDelayed finds these steps by name, so the names here and in the delayed calls must stay
  // equal.
  pn_.RegisterOperation("ShowPromoteResult", [this](const Value& reply) { ShowPromoteResult(reply); });
  pn_.RegisterOperation("ShowNewWeaponEffect", [this](const Value& reply) { ShowNewWeaponEffect(reply); });
  // The waited time defaults to 0, so a caller starting the comparison may leave it out.
  pn_.RegisterOperation("ShowPromoteAttributes",
                        [this](const Value& reply, float waited) { ShowPromoteAttributes(reply, waited); })
      .defaults = {Value(0.0f)};
  // The arguments come by position and are packed in the same order, so the two lists must be
  // changed together.
  pn_.RegisterOperation("CheckEquipHints", [this](int32_t money, int32_t generalId, const Value& general,
                                                  int32_t fifthSlotMaterial, int32_t sixthSlotMaterial,
                                                  const Value& bag, int32_t fifthSlotPoints, int32_t sixthSlotPoints) {
    CheckEquipHints(pn_, EquipHintInputs{money, generalId, general, fifthSlotMaterial, sixthSlotMaterial, bag,
                                         fifthSlotPoints, sixthSlotPoints});
  });
  // Continues the guide only if it is both marked active and on screen.
  pn_.RegisterOperation("RefreshTutorialStep", [this] {
    if (global().GetInt(EnterKeys::kGuideActive, 0) > 0 && Shown(gp::TutorialGuide))
      CallPanel(gp::TutorialGuide, "ContinueWaitingStep");
  });
  pn_.RegisterOperation("ShowPowerChange",
                        [this](int32_t oldPower, int32_t newPower) { ShowPowerChange(oldPower, newPower); });
  // Registered as a plain operation and not under the ranking family's numbers, so it runs when
  // called by name.
  pn_.RegisterOperation("CB_RankDetail", [this](const Value& reply) { RankDetail(reply); });
  // A widget tinted with one of the fixed background colours; an index outside them is logged and changes nothing.
  pn_.RegisterOperation("SetBackgroundColor", [](int32_t index, engine::ui::Widget* widget) {
    // The negative test has to come before the conversion, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= tables::BgColors.size()) {
      core::Logger::LogWarning("SetBackgroundColor: no colour " + std::to_string(index));
      return;
    }
    const tables::Tint& tint = tables::BgColors[static_cast<size_t>(index)];
    // The tint is always opaque, and a null widget is passed over quietly.
    if (widget) widget->SetColor({tint.r, tint.g, tint.b, 1});
  });
  // The growth pop-up takes the reply's values as they are.
  pn_.RegisterOperation("ShowGrowthResult", [this](engine::binding::Rest values) {
    if (!ShowPopup(gp::PanelChengZhangSuccessMenu, PanelPosition{0, 0, -150})) return;
    CallPanel(gp::PanelChengZhangSuccessMenu, "SetData", std::move(values.values));
  });
}

}  // namespace

// A null ui gets a default host, so the handlers can use it without a test. The local pointer ends
// here, and the object lives on through the handlers that Register stored.
void RegisterGeneralProtocol(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui) {
  if (!ui) ui = std::make_shared<HomeReplyHost>();
  auto protocol = std::make_shared<GeneralProtocol>(pn, std::move(ui));
  protocol->Register(protocol);
  RegisterGeneralHints(pn);
}

}  // namespace game::protocol

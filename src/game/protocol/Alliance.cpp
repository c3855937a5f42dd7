// The alliance family of ProcessNetwork: senders built through MakeFuncJson, and the replies that keep the
// alliance records and open, refresh or close the alliance panels by name.
#include "game/protocol/Alliance.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/alliance/AllianceKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace ally = rules::ally;
namespace code = rules::ally::cmd;
namespace ak = game::alliance;

namespace {

// Delay for the panel refreshes that follow a learned skill or a claimed reward.
constexpr float kRefreshDelay = 0.5f;

// Holds the senders' helpers and the reply handlers of the alliance family. The records themselves
// live in the global stores and the member pages on the network object; the object's own state is
// just the page count, so panels and handlers meet through the stores. It keeps a reference to the
// network object, which must outlive it.
class AllianceProtocol {
 public:
  explicit AllianceProtocol(ProcessNetwork& pn) : pn_(pn) {}

  // ---- senders ----
  void Send(int32_t func, const ProcessNetwork::Payload& payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }
  void SendEmpty(int32_t func) { pn_.SendCommand(pn_.MakeFuncJsonEmpty(func)); }
  // Text typed by a player goes through SafeJsonText before it enters a payload; numbers are
  // wrapped directly. A new sender with free text should use this too.
  static Value Text(std::string_view text) { return Value(ProcessNetwork::SafeJsonText(text)); }

  // Starts the gathering afresh: CB_AllyMembers adds to whatever group it finds, so without the
  // reset the new pages would join the members of the previous request.
  void RequestMyAlly() {
    pn_.allyMemberPages = nullptr;
    pagesGathered_ = 0;
    SendEmpty(code::kRequestMyAlly);
  }

  // ---- replies ----
  void Merge(const Value& r, std::string_view key, core::Ref<net::DynNetObject>* out = nullptr) {
    // An absent key is normal, as replies carry only some of the records. It leaves the output
    // untouched, so callers start from a null reference and test it afterwards.
    const Value* table = r.IsMap() ? r.AsMap().Get(key) : nullptr;
    if (!table) return;
    auto record = net::DynNetObject::MergeOrCreate(*table);
    if (!record) core::Logger::LogError("CB_AllySystem: \"" + std::string(key) + "\" is no record; left out");
    // A value that is no record also reaches the caller, as null, after the error is logged.
    if (out) *out = record;
    // The player's own member record stays the stored one.
    if (record && record->GetInt(ak::field::memberPlayerId, -1) == OwnUid())
      pn_.global().SetObject(ak::store::MyAllyMember, Value(record));
  }
  // Gives 0 without an account record, while member ids are read with -1 as their default. A
  // record lacking the id is therefore not mistaken for the player's own when both are missing.
  int32_t OwnUid() const {
    auto account = pn_.StoredRecord(store::AccountRecord);
    return account ? account->GetInt(field::playerId, 0) : 0;
  }
  bool Shown(std::string_view panel) { return pn_.host().IsPanelShown(panel); }
  // Used where a panel that exists should be updated or closed even if it is not in front; Shown
  // is the stricter test for panels the player is looking at.
  bool Cached(std::string_view panel) { return pn_.host().HasPanel(panel); }
  void Call(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    pn_.host().CallPanel(panel, member, args);
  }
  void Later(std::string_view panel, std::string_view member, float delay, std::vector<Value> args = {}) {
    pn_.host().CallPanelDelayed(panel, member, delay, args);
  }
  void CloseWeeklyEvents() {
    // The registered operation is preferred when there is one. Otherwise the same two steps are
    // done here: the city forgets the calendar, then the calendar closes.
    if (pn_.HasOperation("CloseWeeklyEventsPanel")) {
      pn_.Call("CloseWeeklyEventsPanel");
      return;
    }
    Call(ak::panel::MainCityPanel, "ForgetPanel", {Value(std::string(ak::panel::PanelWeeklyEvents))});
    pn_.host().ClosePanel(ak::panel::PanelWeeklyEvents, false);
  }

  // The member list comes in pages, one reply each. Every page is gathered, but only the last one,
  // which carries no needWait above 0, goes on to store the records and update the panels.
  void CB_AllyMembers(const Value& r) {
    auto page = net::DynNetGroup::FromReply(r, "AllyMembers");
    // A page over the limit is left out, yet its needWait is still read below, so an overlong list
    // still ends and opens the panel with the members kept so far.
    if (pagesGathered_ >= ally::kMaxMemberPages) {
      core::Logger::LogWarning("CB_AllyMembers: more than " + std::to_string(ally::kMaxMemberPages) +
                               " member pages; the rest are left out");
    } else if (pn_.allyMemberPages) {
      pn_.allyMemberPages->Add(*page);
      ++pagesGathered_;
    } else {
      // The first page itself becomes the group to which the later pages are added.
      pn_.allyMemberPages = page;
      ++pagesGathered_;
    }
    // While more pages are due the waiting state stays on and nothing is stored, so no panel sees
    // half a list.
    if (ProcessNetwork::IntMember(r, "needWait") > 0) return;
    pagesGathered_ = 0;
    pn_.host().CloseWaiting(true);
    CloseWeeklyEvents();
    // Without the alliance's own record the stores and panels keep what they had; only the waiting
    // state and the calendar have been closed by then.
    const Value* allyTable = r.AsMap().Get("Ally");
    if (!allyTable) return;
    auto record = net::DynNetObject::MergeOrCreate(*allyTable);
    if (!record) {
      core::Logger::LogError("CB_AllyMembers: \"Ally\" is no record; nothing kept");
      return;
    }
    // With no gathered group an empty one is used, so the store and the panel get a group in any
    // case.
    auto pages = pn_.allyMemberPages ? pn_.allyMemberPages : core::MakeRef<net::DynNetGroup>();
    // Both stores are set before any panel is called, because Refresh is given no data of its own.
    pn_.global().SetObject(ak::store::MyAlly, Value(record));
    pn_.global().SetObject(ak::store::MyAllyMembers, Value(pages));
    // The own member is looked for only with an account record, since the own id would otherwise
    // be a mere default. The search stops at the first match; without one, the stored member stays
    // as it was.
    if (pn_.StoredRecord(store::AccountRecord)) {
      const int32_t own = OwnUid();
      for (const auto& member : pages->mDatas)
        if (member && member->GetInt(ak::field::memberPlayerId, -1) == own) {
          pn_.global().SetObject(ak::store::MyAllyMember, Value(member));
          break;
        }
    }
    // The player now has an alliance, so the list of alliances to join goes, and the city is told
    // to forget it.
    if (Shown(ak::panel::PanelAllyList)) {
      pn_.host().ClosePanel(ak::panel::PanelAllyList, true);
      Call(ak::panel::MainCityPanel, "ForgetPanel", {Value(std::string(ak::panel::PanelAllyList))});
    }
    if (Shown(ak::panel::OneAllyFlagRow)) pn_.host().ClosePanel(ak::panel::OneAllyFlagRow, false);
    // An existing panel is refreshed in place and keeps its tab; the start tab set by the caller
    // is neither used nor cleared on this path.
    if (Cached(ak::panel::PanelAllyMain)) {
      Call(ak::panel::PanelAllyMain, "RefreshTabCells");
      Call(ak::panel::PanelAllyMain, "Refresh");
      return;
    }
    pn_.host().ShowPanel(ak::panel::PanelAllyMain, PanelLayer::Main, PanelPosition{0, 0, -200});
    Call(ak::panel::PanelAllyMain, "SetData", {Value(record), Value(pages)});
    // The entry that asked for the alliance chose its tab; the next plain entry opens on the members again.
    Later(ak::panel::PanelAllyMain, "ShowTab", 0, {Value(pn_.global().GetInt(ak::store::AllyStartTab, 0))});
    // Reset only after the call above has read the value; the other way round, each entry would
    // open on tab 0.
    pn_.global().SetInt(ak::store::AllyStartTab, 0);
    pn_.host().ShowPanel(ak::panel::MainCityPanel, PanelLayer::Main, PanelPosition{});
    Call(ak::panel::MainCityPanel, "SetData", {Value(std::string(ak::panel::PanelAllyMain))});
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  void CB_AllySkillLearn(const Value& r) {
    pn_.host().CloseWaiting(true);
    // The member record is merged before the refreshes are scheduled, so they find the newly
    // learned skill.
    Merge(r, "AllyMember");
    if (Shown(ak::panel::PanelAllySkill)) {
      Later(ak::panel::PanelAllySkill, "Refresh", kRefreshDelay);
      Later(ak::panel::PanelAllySkill, "PanelAllySkill.RefreshRedDots", kRefreshDelay);
      // The reply names a skill by id, the panel by its distance from the first one: if the first
      // id were 101, skill 103 would be shown as 2.
      Later(ak::panel::PanelAllySkill, "PanelAllySkill.ShowSkill", kRefreshDelay,
            {Value(ProcessNetwork::IntMember(r, "skillId") - ally::kFirstSkill)});
    }
    if (Shown(ak::panel::PanelAllyMain)) Later(ak::panel::PanelAllyMain, "RefreshBadges", 0);
    const int32_t oldPower = ProcessNetwork::IntMember(r, "oldPower"),
                  newPower = ProcessNetwork::IntMember(r, "newPower");
    // The pop-up is for a gain alone. Going from 1200 to 1350 shows it; an equal or lower new
    // value does not, nor does a reply with neither number, as both then read as 0.
    if (oldPower < newPower) {
      pn_.host().ShowPanel(ak::panel::PanelPowerChange, PanelLayer::Popup, PanelPosition{});
      Call(ak::panel::PanelPowerChange, "SetData", {Value(oldPower), Value(newPower), Value(false)});
    }
  }

  // This reply opens its panel itself, and the panel has to be shown before it can be given the
  // logs.
  void CB_AllyLogs(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto logs = net::DynNetGroup::FromReply(r, "AllyLogs");
    pn_.host().ShowPanel(ak::panel::PanelAllyLogs, PanelLayer::Popup, PanelPosition{0, 0, -200});
    Call(ak::panel::PanelAllyLogs, "SetData", {Value(logs)});
  }

  void CB_AllyApplicants(const Value& r) {
    pn_.host().CloseWaiting(true);
    // Unlike the logs, applicants never open their panel: if the player has closed it meanwhile,
    // the reply is dropped.
    if (!Shown(ak::panel::PanelAllyApplications)) return;
    auto applicants = net::DynNetGroup::FromReply(r, "AllyApplicants");
    Call(ak::panel::PanelAllyApplications, "SetData",
         {pn_.global().GetObject(ak::store::MyAlly, Value()), Value(applicants)});
  }

  // One handler for two replies. The records are merged the same way for both; the flag chooses
  // which dialogs close and how much of the main panel is redrawn.
  void CB_RankChange(const Value& r, bool office) {
    pn_.host().CloseWaiting(true);
    core::Ref<net::DynNetObject> target;
    Merge(r, "Ally");
    Merge(r, "Self");
    // Only the target's record is kept for later use, as its row is the one to redraw. If either
    // member is the player, Merge also updates the stored own member.
    Merge(r, "Target", &target);
    if (office) {
      pn_.host().ClosePanel(ak::panel::PanelAllyOfficeChooser, false);
      // A new office refreshes the cells of the tabs, whereas a changed position below updates
      // just the target's row.
      if (Cached(ak::panel::PanelAllyMain)) Call(ak::panel::PanelAllyMain, "RefreshTabCells");
    } else {
      for (auto panel : {ak::panel::PanelAllyPositionDialog, ak::panel::PanelPlayerInfo})
        if (Shown(panel)) pn_.host().ClosePanel(panel, false);
      if (target && Shown(ak::panel::PanelAllyMain)) Call(ak::panel::PanelAllyMain, "UpdateMemberRow", {Value(target)});
    }
    pn_.host().ShowTips(pn_.global().GetMsg(ak::msg::MSG_ALLY_CHANGED));
  }

  void CB_AllyList(const Value& r) {
    pn_.host().CloseWaiting(true);
    CloseWeeklyEvents();
    auto list = net::DynNetGroup::FromReply(r, "Allys");
    // Taken before ShowPanel, which would make the answer true every time. It decides both whether
    // to open the list and whether to hide the main layer.
    const bool existed = Cached(ak::panel::PanelAllyList);
    if (!existed) pn_.host().ShowPanel(ak::panel::PanelAllyList, PanelLayer::Main, PanelPosition{0, 0, -200});
    pn_.host().ShowPanel(ak::panel::MainCityPanel, PanelLayer::Main, PanelPosition{});
    const Value key(std::string(ak::panel::PanelAllyList));
    // The hunt panel has no SetData: in front of the hunt the list is told to the city as the panel just opened.
    Call(ak::panel::MainCityPanel, Shown(ak::panel::PanelAllServerHunt) ? "SetData" : "NoteSubPanel", {key});
    if (!existed) ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    // The data comes last, once the panel surely exists, and is sent to an already open list as
    // well.
    Call(ak::panel::PanelAllyList, "SetData", {Value(list), Value(ProcessNetwork::IntMember(r, "done"))});
  }

  void CB_AllyApplyAnswer(const Value& r) {
    pn_.host().CloseWaiting(true);
    Merge(r, "Ally");
    // A refused application changes nothing but the alliance record merged above; no member is
    // read and no row is added.
    if (ProcessNetwork::IntMember(r, "accept") < 1) return;
    core::Ref<net::DynNetObject> member;
    Merge(r, "AllyMember", &member);
    // The member stays null if the reply has none or holds something that is no record, and then
    // no row is added.
    if (member && Cached(ak::panel::PanelAllyMain)) Call(ak::panel::PanelAllyMain, "AddMember", {Value(member)});
  }

  void CB_AllySettingsSaved(const Value& r) {
    pn_.host().CloseWaiting(true);
    const Value* table = r.AsMap().Get("Ally");
    // Without the alliance record there is neither a tip nor a refresh; the waiting state has
    // already ended.
    if (!table) return;
    const std::string tip = pn_.global().GetMsg(ak::msg::MSG_ALLY_SETTINGS_SAVED);
    pn_.host().ShowTips(tip);
    auto record = net::DynNetObject::MergeOrCreate(*table);
    // Comes after the merge, so that the panel redraws with the saved settings.
    if (Shown(ak::panel::PanelAllyMain)) Call(ak::panel::PanelAllyMain, "Refresh");
    if (record && Shown(ak::panel::PanelAllyNoticeEdit)) {
      Call(ak::panel::PanelAllyNoticeEdit, "SetData", {Value(record)});
      pn_.host().ShowTips(tip);
    }
  }

  // The kicked member's row goes: the one the reply names, whichever row was clicked last.
  void CB_AllyMemberKicked(const Value& r) {
    pn_.host().CloseWaiting(true);
    // The dialogs may still be about the member who has gone, so they close even when the main
    // panel is not open.
    for (auto panel : {ak::panel::PanelAllyPositionDialog, ak::panel::PanelPlayerInfo})
      if (Shown(panel)) pn_.host().ClosePanel(panel, false);
    if (!Shown(ak::panel::PanelAllyMain)) return;
    const int32_t uid = ProcessNetwork::IntMember(r, "memberUID");
    // RemoveMemberRow takes the record and not the id, so the record is looked up in the stored
    // list. The loop leaves the method at the first match, so the warning below is reached only
    // when no member has the id.
    auto members = pn_.StoredGroup(ak::store::MyAllyMembers);
    if (members)
      for (const auto& m : members->mDatas)
        if (m && m->GetInt(ak::field::memberPlayerId, -1) == uid) {
          Call(ak::panel::PanelAllyMain, "RemoveMemberRow", {Value(m)});
          return;
        }
    core::Logger::LogWarning("CB_AllyMemberKicked: member " + std::to_string(uid) + " is not in the member list");
  }

  void CB_AllyLeft(const Value&) {
    pn_.host().CloseWaiting(true);
    // Undoes the HideLayer made when the alliance panels opened; without it the player would
    // return to a hidden main layer.
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    if (Cached(ak::panel::PanelTypedConfirm)) pn_.host().ClosePanel(ak::panel::PanelTypedConfirm, false);
    pn_.host().ClosePanel(ak::panel::PanelAllyMain, false);
    // Last, so that the alliance panel is already closed when the city goes back to its main view.
    Call(ak::panel::MainCityPanel, "ReturnToMainScreen");
  }

  // Serves the boss damage and the boss kill reward, which differ only in the extra panel
  // refreshed for damage. The refreshes are delayed, while the reward pop-up appears at once.
  void CB_Rewards(const Value& r, bool damage) {
    pn_.host().CloseWaiting(true);
    if (damage && Cached(ak::panel::PanelAllyBossDamageReward))
      Later(ak::panel::PanelAllyBossDamageReward, "Refresh", kRefreshDelay);
    if (Cached(ak::panel::PanelAllyBoss)) Later(ak::panel::PanelAllyBoss, "Refresh", kRefreshDelay);
    if (Cached(ak::panel::PanelAllyMain)) Later(ak::panel::PanelAllyMain, "RefreshBadges", kRefreshDelay);
    const Value* ids = r.AsMap().Get("itemIds");
    const Value* counts = r.AsMap().Get("itemCounts");
    pn_.host().ShowPanel(ak::panel::PopupRewards, PanelLayer::Popup, PanelPosition{0, 0, -150});
    // A missing list becomes an empty one, so SetData always gets two arguments.
    Call(ak::panel::PopupRewards, "SetData", {ids ? *ids : Value::MakeList(), counts ? *counts : Value::MakeList()});
  }

  void CB_AllyDailyAction(const Value& r) {
    pn_.host().CloseWaiting(true);
    // One answer for the takeover and the city recall: "action" names the request answered.
    const bool recall = ProcessNetwork::IntMember(r, "action") == code::kRequestAllyCityRecall;
    // Any action other than the recall, a missing one included, shows the takeover text. The tip
    // appears even when the reply brings no alliance record.
    pn_.host().ShowTips(pn_.global().GetMsg(recall ? ak::msg::MSG_ALLY_RECALL_DONE : ak::msg::MSG_ALLY_TAKEOVER_DONE));
    const Value* table = r.AsMap().Get("Ally");
    if (!table) return;
    auto record = net::DynNetObject::MergeOrCreate(*table);
    // The takeover can change who leads, so an open main panel gets the merged record to show the
    // name again.
    if (record && Shown(ak::panel::PanelAllyMain)) Call(ak::panel::PanelAllyMain, "OnLeaderName", {Value(record)});
  }

  void CB_AllyQuestRefresh(const Value& r) {
    pn_.host().CloseWaiting(true);
    // The red dots are refreshed before the test for the quest panel, since they matter with the
    // panel closed too. The operation is registered elsewhere, so its presence is checked first.
    if (pn_.HasOperation("RefreshQuestRewardRedDots")) pn_.Call("RefreshQuestRewardRedDots");
    if (!Shown(ak::panel::PanelAllyQuest)) return;
    // No list of new quests is passed on as an empty one, and the panel still redraws its quests.
    const Value* ids = r.AsMap().Get("newIdLst");
    Call(ak::panel::PanelAllyQuest, "PanelAllyQuest.ShowQuests", {ids ? *ids : Value::MakeList()});
  }

  ProcessNetwork& pn_;
  // Pages kept for the list being gathered, from 0 up to kMaxMemberPages. A new request and the
  // last page both set it back to 0.
  int32_t pagesGathered_ = 0;
};

}  // namespace

void RegisterAllianceProtocol(ProcessNetwork& pn) {
  // Every handler holds a share of this one object, so it lives as long as any of them is
  // registered and they all see the same page count.
  auto self = std::make_shared<AllianceProtocol>(pn);
  using P = AllianceProtocol;
  pn.RegisterOperation("RequestMyAlly", [self] { self->RequestMyAlly(); });
  pn.RegisterOperation("RequestAllySkillLearn", [self](int32_t skill, int32_t useMoney) {
    self->Send(code::kRequestAllySkillLearn, {{"skillId", Value(skill)}, {"useMoney", Value(useMoney)}});
  });
  pn.RegisterOperation("RequestAllyLogs", [self] { self->SendEmpty(code::kRequestAllyLogs); });
  pn.RegisterOperation("RequestJoinAlly", [self](int32_t id) {
    self->Send(code::kRequestJoinAlly, {{"allyUID", Value(id)}});
  });
  pn.RegisterOperation("RequestAllyApplicants", [self] { self->SendEmpty(code::kRequestAllyApplicants); });
  pn.RegisterOperation("RequestChangeAllyPosition", [self](int32_t uid, int32_t position) {
    self->Send(code::kRequestChangeAllyPosition, {{"memberUID", Value(uid)}, {"newPosition", Value(position)}});
  });
  pn.RegisterOperation("RequestAllyList", [self] { self->SendEmpty(code::kRequestAllyList); });
  pn.RegisterOperation("AnswerAllyApplication", [self](int32_t uid, int32_t accept, int32_t clear) {
    self->Send(code::kAnswerAllyApplication,
               {{"UID", Value(uid)}, {"accept", Value(accept)}, {"clearList", Value(clear)}});
  });
  // The settings operations from here to the notice share one command, and each sends only the
  // members it changes. The flag goes as 1 or 0, not as a JSON boolean.
  pn.RegisterOperation("SetAllyAutoAccept", [self](bool on) {
    self->Send(code::kSetAllySettings, {{"bAuto", Value(on ? 1 : 0)}});
  });
  pn.RegisterOperation("SetAllyFlag", [self](int32_t flag) {
    self->Send(code::kSetAllySettings, {{"flag", Value(flag)}});
  });
  // The three texts always go together, so a caller who changes one must pass the current values
  // of the other two.
  pn.RegisterOperation("SetAllyContacts", [self](std::string qq, std::string wx, std::string inner) {
    self->Send(code::kSetAllySettings, {{"QQ", P::Text(qq)}, {"WX", P::Text(wx)}, {"NoticeInside", P::Text(inner)}});
  });
  pn.RegisterOperation("SetAllyName", [self](std::string name) {
    self->Send(code::kSetAllySettings, {{"Name", P::Text(name)}});
  });
  pn.RegisterOperation("SetAllyNotice", [self](std::string notice) {
    self->Send(code::kSetAllySettings, {{"Notice", P::Text(notice)}});
  });
  pn.RegisterOperation("RequestKickAllyMember", [self](int32_t uid) {
    self->Send(code::kRequestKickAllyMember, {{"memberUID", Value(uid)}});
  });
  pn.RegisterOperation("SendAllyMessage", [self](std::string text) {
    self->Send(code::kSendAllyMessage, {{"strContext", P::Text(text)}});
  });
  pn.RegisterOperation("RequestCreateAlly", [self](std::string name, std::string notice, int32_t flag) {
    self->Send(code::kRequestCreateAlly,
               {{"strName", P::Text(name)}, {"strNotice", P::Text(notice)}, {"flag", Value(flag)}});
  });
  pn.RegisterOperation("RequestLeaveAlly", [self] { self->SendEmpty(code::kRequestLeaveAlly); });
  pn.RegisterOperation("RequestAllyBossDamageReward", [self](int32_t damage) {
    self->Send(code::kRequestAllyBossDamageReward, {{"damage", Value(damage)}});
  });
  pn.RegisterOperation("RequestAllyBossKillReward", [self](int32_t boss) {
    self->Send(code::kRequestAllyBossKillReward, {{"bossId", Value(boss)}});
  });
  pn.RegisterOperation("RequestAppointAllyOffice", [self](int32_t uid, int32_t office) {
    self->Send(code::kRequestAppointAllyOffice, {{"memberUID", Value(uid)}, {"zuoGuan", Value(office)}});
  });
  pn.RegisterOperation("RequestAllyCityRecall", [self] { self->SendEmpty(code::kRequestAllyCityRecall); });
  pn.RegisterOperation("RequestAllyLeaderTakeover", [self] { self->SendEmpty(code::kRequestAllyLeaderTakeover); });
  pn.RegisterOperation("RequestAllyCard", [self](int32_t id) {
    self->Send(code::kRequestAllyCard, {{"allyUID", Value(id)}});
  });
  pn.RegisterOperation("RequestAllyQuestRefresh", [self] { self->SendEmpty(code::kRequestAllyQuestRefresh); });

  constexpr int32_t kFamily = rules::ReplyFunc::kCB_AllySystem;
  // Ties a sub-function to a member function. The outer lambda may hold the network object by
  // reference, as it is used only during this call; the inner one stays registered and therefore
  // holds its own share of the object.
  auto on = [&pn, self](int32_t subFunc, const char* name, void (P::*handler)(const Value&)) {
    pn.RegisterSubFunc(kFamily, subFunc, name, [self, handler](const Value& r) { ((*self).*handler)(r); });
  };
  on(code::kCB_AllyMembers, "CB_AllyMembers", &P::CB_AllyMembers);
  on(code::kCB_AllySkillLearn, "CB_AllySkillLearn", &P::CB_AllySkillLearn);
  on(code::kCB_AllyLogs, "CB_AllyLogs", &P::CB_AllyLogs);
  on(code::kCB_AllyApplicants, "CB_AllyApplicants", &P::CB_AllyApplicants);
  on(code::kCB_AllyList, "CB_AllyList", &P::CB_AllyList);
  on(code::kCB_AllyApplyAnswer, "CB_AllyApplyAnswer", &P::CB_AllyApplyAnswer);
  on(code::kCB_AllySettingsSaved, "CB_AllySettingsSaved", &P::CB_AllySettingsSaved);
  on(code::kCB_AllyMemberKicked, "CB_AllyMemberKicked", &P::CB_AllyMemberKicked);
  on(code::kCB_AllyLeft, "CB_AllyLeft", &P::CB_AllyLeft);
  on(code::kCB_AllyDailyAction, "CB_AllyDailyAction", &P::CB_AllyDailyAction);
  // Position and office changes lead to the same handler with a different flag, which the helper
  // above cannot pass, so they are registered by hand; the two boss rewards likewise.
  pn.RegisterSubFunc(kFamily, code::kCB_AllyPositionChange, "CB_AllyPositionChange",
                     [self](const Value& r) { self->CB_RankChange(r, false); });
  pn.RegisterSubFunc(kFamily, code::kCB_AllyOfficeChange, "CB_AllyOfficeChange",
                     [self](const Value& r) { self->CB_RankChange(r, true); });
  pn.RegisterSubFunc(kFamily, code::kCB_AllyBossDamageReward, "CB_AllyBossDamageReward",
                     [self](const Value& r) { self->CB_Rewards(r, true); });
  pn.RegisterSubFunc(kFamily, code::kCB_AllyBossKillReward, "CB_AllyBossKillReward",
                     [self](const Value& r) { self->CB_Rewards(r, false); });
  // This reply belongs to the quest reward family, not the alliance one; under the alliance family
  // it would not be found.
  pn.RegisterSubFunc(rules::ReplyFunc::kCB_QuestRewardSystem, code::kCB_AllyQuestRefresh, "CB_AllyQuestRefresh",
                     [self](const Value& r) { self->CB_AllyQuestRefresh(r); });
}

}  // namespace game::protocol

// Whack-a-mole and protection fee requests (each shows the waiting panel, lists go as one comma-joined text) and
// their replies.
#include "game/protocol/MiniGames.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "core/Value.h"
#include "engine/PreferenceStore.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ProtectionFeeRules.h"
#include "game/rules/WhackRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

namespace {

using core::Value;
namespace F = game::rules::Func;
namespace wr = game::rules::whack;
namespace fee = game::rules::protectionfee;

// Panel names as the host knows them: the same string is used to show a panel, to ask whether it
// is shown and to call it. The main city is only called here, to be told the name of the panel
// that has just been opened.
constexpr std::string_view kWhackPanel = "PanelWhackAMole", kScorePanel = "PanelScoreGradeResult",
                           kLogsPanel = "ListBuilderTwoGrids", kMainCity = "MainCityPanel";
// Reply numbers within the mole family. The numbers the requests are sent with are separate and
// come from the Func constants.
constexpr int32_t kWhackStart = 4102, kWhackResult = 4104, kWhackLogs = 4106, kWhackBought = 4108, kWhackOpen = 4109;
// The score panel and the log list share the second depth, which keeps them apart from the board's
// own.
constexpr float kWhackZ = -200, kScoreZ = -400, kResultDelay = 0.3f;
// The last of these is a prefix, not a whole key: the chapter number is appended, so each chapter
// has its own stored time.
constexpr std::string_view kFeeList = "PanelProtectionFeeList", kFeeMap = "PanelProtectionFee",
                           kFeeChapter = "PanelProtectionFeeChapter", kFeeRefreshPref = "BaoHuFeiRefreshTime";
constexpr int32_t kFeeListReply = 4112, kFeeStationReply = 4114, kFeeCollectReply = 4116;
constexpr float kFeeListZ = -200;

// A reply's chapter record, merged into the session's records; null (nothing to do) when the reply has none.
core::Ref<net::DynNetObject> FeeRecord(const Value& reply, std::string_view handler) {
  // A reply that is not a map, one without the member and one whose member is not a map all end in
  // the same silent null. Only a map that cannot be merged is logged, so callers need just one
  // null check.
  const Value* member = reply.IsMap() ? reply.AsMap().Get("baoHuFei") : nullptr;
  if (!member || !member->IsMap()) return {};
  auto record = net::DynNetObject::MergeOrCreate(*member);
  if (!record) core::Logger::LogError(std::string(handler) + ": a chapter record without an identity");
  return record;
}
// Stores the record's start time under its chapter's key: chapter 3 goes to
// "BaoHuFeiRefreshTime3". A record without a chapter number falls back to 0 and so lands under the
// key ending in 0. Both callers run this before they call a panel.
void RememberFeeTime(const net::DynNetObject& record) {
  engine::Prefs::SetInt(std::string(kFeeRefreshPref) + std::to_string(record.GetInt(fee::field::chapter, 0)),
                        record.GetInt(fee::field::start, 0));
}
// After a station or a collect: the chapter entry and the chapter list, when shown, show the record.
void RefreshFeePanels(ProtocolHost& host, const Value& record) {
  // The chapter panel gets no record with the call, while the list gets it as its one argument.
  // FeeRecord has already merged the record by this point, so keep the merge ahead of this call.
  // The span points at the caller's value, which must live until the call returns.
  if (host.IsPanelShown(kFeeChapter)) host.CallPanel(kFeeChapter, "Refresh", {});
  if (host.IsPanelShown(kFeeList)) host.CallPanel(kFeeList, "Refresh", std::span<const Value>(&record, 1));
}

}  // namespace

// Registers the requests under their names. The operations hold a plain pointer to the network
// object, so it must stay at the same address for as long as they can be called.
void RegisterMiniGameSenders(ProcessNetwork& pn) {
  ProcessNetwork* self = &pn;
  struct Empty {
    const char* name;
    const char* member;
    int32_t func;
  };
  // Requests that carry no fields; another one of this kind needs only a row here.
  const Empty empty[] = {{"SendWhackAMoleStart", "_BNRM", F::kSendWhackAMoleStart},
                         {"SendWhackAMoleLogs", "_PXMM", F::kSendWhackAMoleLogs},
                         {"SendWhackAMoleBuyTry", "_MdAd", F::kSendWhackAMoleBuyTry},
                         {"SendWhackAMoleOpen", "_8gKo", F::kSendWhackAMoleOpen},
                         {"SendProtectionFeeOpen", "_WPSK", F::kSendProtectionFeeOpen}};
  for (const Empty& e : empty) {
    // The number is copied into the operation because the table is a local array and is gone once
    // registration returns.
    const int32_t func = e.func;
    pn.RegisterOperation(e.name, e.member, [self, func]() { self->SendCommand(self->MakeFuncJsonEmpty(func)); });
  }
  // Both lists travel as text, so ids 3 and 5 with results 1 and 0 go out as "3,5" and "1,0".
  // Their lengths are not compared here.
  pn.RegisterOperation("SendWhackAMoleReport", "_4EZL", [self](std::vector<int32_t> ids, std::vector<int32_t> results) {
    self->SendCommand(self->MakeFuncJson(
        F::kSendWhackAMoleReport,
        {{"ids", Value(app::Global::JoinComma(ids))}, {"results", Value(app::Global::JoinComma(results))}}));
  });
  // The chapter goes as a number, while the generals are joined into one text.
  pn.RegisterOperation("SendProtectionFeeStation", "_0WTx", [self](int32_t chapter, std::vector<int32_t> generals) {
    self->SendCommand(
        self->MakeFuncJson(F::kSendProtectionFeeStation,
                           {{"chapterId", Value(chapter)}, {"partnerIds", Value(app::Global::JoinComma(generals))}}));
  });
  pn.RegisterOperation("SendProtectionFeeCollect", "_HwL4", [self](int32_t chapter) {
    self->SendCommand(self->MakeFuncJson(F::kSendProtectionFeeCollect, {{"chapterId", Value(chapter)}}));
  });
}

// Each handler closes the waiting panel before anything that can return early, so a reply that
// ends up unused still releases the screen. Opening shows and fills the board, a start reply hands
// it the turns, and a result reply brings up the score panel.
void RegisterWhackAMoleReplies(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_DaDiShu;
  pn.RegisterSubFunc(kFamily, kWhackStart, "CB_WhackAMoleStart", [network](const Value& r) {
    constexpr std::string_view handler = "CB_WhackAMoleStart";
    auto& host = network->host();
    host.CloseWaiting(true);
    auto turns = net::DynNetGroup::FromReply(r, "turnInfo");
    // The turns in the stack's order, numbered from 1: the number a hit reports.
    for (int i = 0; turns && i < turns->Count(); ++i)
      if (auto turn = turns->GetChild(i)) turn->SetInt(wr::turnfield::turn, i + 1);
    // The run starts only on a board that is still shown; the reply does not open one. The
    // arguments go by position: turns, timeout, character, key, with 0 for a number that cannot be
    // read.
    if (!host.IsPanelShown(kWhackPanel)) return;
    std::vector<Value> args{Value(turns), Value(ReplyInt(r, "timeout", handler).value_or(0)),
                            Value(ReplyInt(r, "charId", handler).value_or(0)),
                            Value(ReplyInt(r, "key", handler).value_or(0))};
    host.CallPanel(kWhackPanel, "StartRun", args);
  });
  pn.RegisterSubFunc(kFamily, kWhackResult, "CB_WhackAMoleResult", [network](const Value& r) {
    constexpr std::string_view handler = "CB_WhackAMoleResult";
    auto& host = network->host();
    host.CloseWaiting(true);
    // The ranking goes to the board only if it is still shown, but the score panel below opens
    // either way.
    if (host.IsPanelShown(kWhackPanel)) {
      const Value group(net::DynNetGroup::FromReply(r, "RankGroup"));
      host.CallPanelDelayed(kWhackPanel, "ShowRunResult", kResultDelay, std::span<const Value>(&group, 1));
    }
    if (!host.ShowPanel(kScorePanel, PanelLayer::Main, PanelPosition{0, 0, kScoreZ})) return;
    std::vector<Value> args{Value(ReplyInt(r, "sumScore", handler).value_or(0)),
                            Value(ReplyInt(r, "countBaoXiang", handler).value_or(0)),
                            Value(ReplyInt(r, "money", handler).value_or(0))};
    // Adds three pairs after the three numbers, making nine arguments: itemIds1 and itemCounts1 at
    // positions 3 and 4 counted from 0, the second pair at 5 and 6, the third at 7 and 8. SetData
    // depends on this order.
    for (const char* k : {"1", "2", "3"}) {
      args.push_back(ReplyIntList(r, std::string("itemIds") + k, handler));
      args.push_back(ReplyIntList(r, std::string("itemCounts") + k, handler));
    }
    host.CallPanel(kScorePanel, "SetData", args);
  });
  pn.RegisterSubFunc(kFamily, kWhackLogs, "CB_WhackAMoleLogs", [network](const Value& r) {
    auto& host = network->host();
    host.CloseWaiting(true);
    if (!host.ShowPanel(kLogsPanel, PanelLayer::Main, PanelPosition{0, 0, kScoreZ})) return;
    const Value group(net::DynNetGroup::FromReply(r, "Logs"));
    host.CallPanel(kLogsPanel, "SetList", std::span<const Value>(&group, 1));
  });
  // The bought try: the tries come with the account's sync; the panel shows them again.
  pn.RegisterSubFunc(kFamily, kWhackBought, "CB_WhackAMoleTryBought", [network](const Value&) {
    auto& host = network->host();
    host.CloseWaiting(true);
    if (host.IsPanelShown(kWhackPanel)) host.CallPanel(kWhackPanel, "Refresh", {});
  });
  pn.RegisterSubFunc(kFamily, kWhackOpen, "CB_WhackAMoleOpen", [network](const Value& r) {
    auto& host = network->host();
    host.CloseWaiting(true);
    // Returning here when the panel cannot be shown also skips hiding the main layer, so the
    // player is not left without both.
    if (!host.ShowPanel(kWhackPanel, PanelLayer::Main, PanelPosition{0, 0, kWhackZ})) return;
    const Value group(net::DynNetGroup::FromReply(r, "RankGroup"));
    host.CallPanel(kWhackPanel, "SetData", std::span<const Value>(&group, 1));
    const Value name(kWhackPanel);
    host.CallPanel(kMainCity, "SetData", std::span<const Value>(&name, 1));
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  });
}

// The list reply opens its panel in the same way as the mole board. Station and collect replies
// instead carry one chapter record, which is merged, has its time stored and is then passed to the
// map panel before the list and chapter panels refresh.
void RegisterProtectionFeeReplies(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_BaoHuFei;
  pn.RegisterSubFunc(kFamily, kFeeListReply, "CB_ProtectionFeeList", [network](const Value& r) {
    auto& host = network->host();
    host.CloseWaiting(true);
    // As with the mole board, a failed show leaves the main layer visible.
    if (!host.ShowPanel(kFeeList, PanelLayer::Main, PanelPosition{0, 0, kFeeListZ})) return;
    const Value group(net::DynNetGroup::FromReply(r, "baoHuFeis"));
    host.CallPanel(kFeeList, "SetData", std::span<const Value>(&group, 1));
    const Value name(kFeeList);
    host.CallPanel(kMainCity, "SetData", std::span<const Value>(&name, 1));
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  });
  pn.RegisterSubFunc(kFamily, kFeeStationReply, "CB_ProtectionFeeUpdate", [network](const Value& r) {
    auto& host = network->host();
    host.CloseWaiting(true);
    auto record = FeeRecord(r, "CB_ProtectionFeeUpdate");
    // Without a record neither the stored time nor a panel is touched; the waiting panel is
    // already closed.
    if (!record) return;
    RememberFeeTime(*record);
    const Value value(record);
    host.CallPanel(kFeeMap, "Refresh", std::span<const Value>(&value, 1));
    RefreshFeePanels(host, value);
  });
  pn.RegisterSubFunc(kFamily, kFeeCollectReply, "CB_ProtectionFeeCollect", [network](const Value& r) {
    constexpr std::string_view handler = "CB_ProtectionFeeCollect";
    auto& host = network->host();
    host.CloseWaiting(true);
    auto record = FeeRecord(r, handler);
    if (!record) return;
    RememberFeeTime(*record);
    const Value value(record);
    // The order is record, item ids, item counts, then the double flag as a number, 0 when it
    // cannot be read.
    std::vector<Value> args{value, ReplyIntList(r, "itemIds", handler), ReplyIntList(r, "itemCounts", handler),
                            Value(ReplyInt(r, "isDouble", handler).value_or(0))};
    // The map panel gets the record together with the gains here, in place of the plain Refresh a
    // station reply sends.
    host.CallPanel(kFeeMap, "ShowCollectResult", args);
    RefreshFeePanels(host, value);
  });
}

}  // namespace game::protocol

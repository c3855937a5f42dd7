// The draw, wheel and vote requests and the vote family's replies: the stack decides every outcome; these send what
// the player chose and pass what came back to the vote panel and the get-items pop-up.
#include "game/protocol/Lottery.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "app/KeyAliases.h"
#include "core/Logger.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/ReplyFields.h"
#include "game/protocol/StoredAccount.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/LotteryRules.h"
#include "game/social/SocialKeys.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace lr = rules::lottery;

namespace {

// Sends the player's draw, wheel and vote choices as function messages and handles the three vote
// replies. Registration first makes the opaque key spellings answer, then adds the request
// operations, then the reply handlers under one shared family number. Each handler closes the
// waiting panel, stores what must outlast the panel (leading rows or account flags) and only then
// touches the vote panel or the pop-up. The global store and the account record are the state
// shared with other screens.
constexpr int32_t kVoteInfo = 5502, kVote = 5504, kVoteBuy = 5506;
// The first two are buyType values in the purchase reply. The offset turns a general's id into the
// id of the item that stands for it, so general 25 is shown as item 10025.
constexpr int32_t kBoughtGeneral = 2, kBoughtPieces = 3, kGeneralCardOffset = 10000;
constexpr float kVotePanelZ = -150, kGetItemsZ = -100, kMarksDelay = 0.5f;

// Writes one entry of the account's values table, whose keys are the entry numbers as decimal
// text. Without an account the value is dropped with a logged error, and the calling handler
// carries on.
void StoreAccountEntry(ProcessNetwork& pn, int32_t entry, int32_t value) {
  if (auto* account = StoredAccount(pn.global()))
    account->SetMap(rules::account::values, std::to_string(entry), Value(value));
  else
    core::Logger::LogError("lottery: no account record for entry " + std::to_string(entry));
}

using K = app::KeyMapKind;
// Count is the end marker of the kinds and no real kind, so it can flag aliases that belong to
// ProcessNetwork's own store. It must not reach app::AddKeyAlias.
constexpr K kNetworkStore = K::Count;

// Several aliases may lead to one key. One alias may also stand under two kinds, as the period
// fields do with MapInt and MapTime: each getter kind needs its own row, or a read through that
// kind would not find the key.
constexpr KeyAlias kAliases[] = {
    // The records and lists in the global object store.
    {K::Object, "_bIPq", store::AccountRecord},
    {K::Object, "_TFdr", store::AccountRecord},
    {K::Object, "_KJju", store::AccountRecord},
    {K::Object, "_8jBN", store::HuoDongRecord},
    {K::Object, "_2Ar5", store::HuoDongRecord},
    {K::Object, "_dCZl", store::HuoDongRecord},
    {K::Object, "_etsF", store::GlobalRecord},
    {K::Object, "_SfVF", store::GlobalRecord},
    {K::Object, "_Qhpb", store::GlobalRecord},
    {K::Object, "_316Y", store::ItemMap},
    {K::Object, "_YsyY", store::ItemMap},
    {K::Object, "_kLIj", reddot::openPartnerIds},
    // Account fields: the VIP level, the leader kind, the counter and day-counter tables.
    {K::Int, "_pP4v", rules::account::vip},
    {K::Int, "_6Gwg", rules::account::vip},
    {K::Int, "_eV1j", rules::account::vip},
    {K::Int, "_qmIy", rules::account::leaderKind},
    {K::Int, "_Vxkw", rules::account::leaderKind},
    {K::Int, "_tXxe", rules::account::leaderKind},
    {K::MapInt, "_FZIW", rules::account::values},
    {K::MapInt, "_u0jb", rules::account::values},
    {K::MapInt, "_o2LJ", rules::account::dailyCounters},
    {K::MapInt, "_OmNv", rules::account::dailyCounters},
    // An item record's count.
    {K::Int, "_dFKO", field::count},
    {K::Int, "_EFCZ", field::count},
    // Activity fields: the gold draw's discount and its use counter, the limited draw's row and period, the fortune
    // wheel's period, the vote's phase ends, gifts and claimed word.
    {K::Int, "_AUpm", lr::drawDiscountEventId},
    {K::Int, "_Xqw7", lr::drawDiscountEventId},
    {K::MapInt, "_RjQI", lr::eventDrawCounts},
    {K::MapInt, "_UReU", lr::eventDrawCounts},
    {K::Int, "_M5Ty", lr::limitedDrawRow},
    {K::MapInt, "_9HrS", lr::limitedDrawPeriod},
    {K::MapTime, "_9HrS", lr::limitedDrawPeriod},
    {K::MapInt, "_AhmN", lr::fortuneWheelPeriod},
    {K::MapTime, "_AhmN", lr::fortuneWheelPeriod},
    {K::MapInt, "_CuB5", lr::votePhaseEnds[0]},
    {K::MapTime, "_CuB5", lr::votePhaseEnds[0]},
    {K::MapInt, "_KfLc", lr::votePhaseEnds[1]},
    {K::MapTime, "_KfLc", lr::votePhaseEnds[1]},
    {K::MapInt, "_hwI_", lr::votePhaseEnds[2]},
    {K::MapTime, "_hwI_", lr::votePhaseEnds[2]},
    {K::Object, "_EmfJ", lr::voteGiftIds},
    {K::MapInt, "_U3uc", lr::voteGiftClaimed},
    // The server record's opening time.
    {K::Int, "_Ta_u", reddot::serverOpenTime},
    {K::Int, "_KaZl", reddot::serverOpenTime},
    // The global int store: the discount's allowance, the guide running, the draw's extra item, the vote's leaders.
    {K::Int, "_QdVB", lr::EventDrawLimit},
    {K::Int, "_bgf8", lr::EventDrawLimit},
    {K::Int, "_mgLY", EnterKeys::kGuideActive},
    {K::Int, "_0sri", EnterKeys::kGuideActive},
    {K::Int, "_QFZz", home::global::lastDrawAddedItem},
    {K::Int, "_xlea", lotterystore::kVoteLeaders[0]},
    {K::Int, "_U5TG", lotterystore::kVoteLeaders[1]},
    {K::Int, "_CU_z", lotterystore::kVoteLeaders[2]},
    {K::Int, "_jQxF", lotterystore::kVoteLeaders[3]},
    // A draw result record's fields: its kind, id, third and fourth values and count.
    {K::Int, "_BR5z", lotterystore::result::kind},
    {K::Int, "_E5oE", lotterystore::result::id},
    {K::Int, "_tLZ0", lotterystore::result::value1},
    {K::Int, "_V4S5", lotterystore::result::value1},
    {K::Int, "_U0We", lotterystore::result::value2},
    {K::Int, "_QrDb", lotterystore::result::value2},
    // A ranking record's value (the fortune wheel's score).
    {K::Int, "_RXvg", social::ranking::rankValue},
    // ProcessNetwork's own stores: the draw check's answer, the draw tokens held, the lucky wheel's broadcast log.
    {kNetworkStore, "_W8jR", lotterystore::kDrawAllowed},
    {kNetworkStore, "_CDfp", reddot::token4100Held},
    {kNetworkStore, "_K4mW", reddot::token4101Held},
    {kNetworkStore, "_ATcB", social::store::ChatLogLuckyWheel},
};

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const KeyAlias> LotteryKeyAliases() {
  return kAliases;
}

void RegisterLotteryKeyAliases(ProcessNetwork& pn) {
  for (const KeyAlias& a : kAliases) {
    // Store aliases belong to this one ProcessNetwork; the others are registered app-wide under
    // their kind.
    if (a.kind == kNetworkStore)
      pn.AddStoreAlias(std::string(a.alias), std::string(a.key));
    else
      app::AddKeyAlias(a.kind, std::string(a.alias), std::string(a.key));
  }
}

void RegisterLotteryProtocol(ProcessNetwork& pn) {
  // The operations keep this pointer, so the ProcessNetwork must outlive every callback registered
  // below.
  ProcessNetwork* network = &pn;
  RegisterLotteryKeyAliases(pn);
  // The opaque members the draw, hall and wheel panels call the session's shared operations by.
  pn.RegisterOperation("_w3Ly", [network] { network->Call("RefreshTutorialStep"); });
  // The sprite travels on as an unconverted Value, which leaves the check of its kind to
  // SetAptitudeSprite.
  pn.RegisterOperation("_JJlK", [network](int32_t general, Value sprite) {
    network->Call("SetAptitudeSprite", {Value(general), std::move(sprite)});
  });
  pn.RegisterOperation("_CF73", [network](int32_t rankType, int32_t isNew) {
    network->Call("SendRankListRequest", {Value(rankType), Value(isNew)});
  });
  namespace F = rules::Func;
  // Registered under a readable and an opaque name, so content can call either; the requests below
  // do the same. The quoted field names are what the receiving side reads and must not be renamed
  // along with the parameters.
  pn.RegisterOperation("RequestRecruitDraw", "_z3Pc", [network](int32_t kind, int32_t count) {
    // The draw's callers show the waiting panel themselves, before the request.
    network->SendWithoutWaiting(
        network->MakeFuncJson(F::kRequestRecruitDraw, {{"pmilkType", Value(kind)}, {"pmilkCount", Value(count)}}));
  });
  pn.RegisterOperation("SendLuckyWheel", "_FoGx", [network](int32_t lotteryType) {
    network->SendCommand(network->MakeFuncJson(F::kSendLuckyWheel, {{"lotteryType", Value(lotteryType)}}));
  });
  pn.RegisterOperation("SendFortuneWheelSpin", "_JEai", [network](int32_t modeType) {
    network->SendCommand(network->MakeFuncJson(F::kSendFortuneWheelSpin, {{"modeType", Value(modeType)}}));
  });
  pn.RegisterOperation("SendVoteInfoRequest", "_AkEx",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(F::kSendVoteInfoRequest)); });
  // Both arguments are plain integers, so swapping them would compile and vote for the wrong
  // thing: the row goes out as touPiaoId and the general as touPiaoItemId.
  pn.RegisterOperation("SendVote", "_Oru0", [network](int32_t row, int32_t generalId) {
    network->SendCommand(
        network->MakeFuncJson(F::kSendVote, {{"touPiaoId", Value(row)}, {"touPiaoItemId", Value(generalId)}}));
  });
  pn.RegisterOperation("SendVoteBuy", "_NgeQ", [network](int32_t buyId, int32_t buyItemId) {
    network->SendCommand(
        network->MakeFuncJson(F::kSendVoteBuy, {{"buyId", Value(buyId)}, {"buyItemId", Value(buyItemId)}}));
  });

  // The vote replies share this family number; the sub number alone decides which handler runs.
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_VoteSystem;
  pn.RegisterSubFunc(kFamily, kVoteInfo, "CB_VoteInfo", [network](const Value& r) {
    constexpr std::string_view handler = "CB_VoteInfo";
    auto& host = network->host();
    // Comes before any early return, so no path through the handler leaves the player behind the
    // waiting panel.
    host.CloseWaiting(true);
    // The handler name goes along to every field read. A field that cannot be read falls back to 0
    // here.
    const int32_t phase = ReplyInt(r, "touPiaoType", handler).value_or(0);
    const Value ids = ReplyIntList(r, "touPiaoIds", handler), counts = ReplyIntList(r, "touPiaoCounts", handler);
    // Stored before the panel checks, so the leaders are renewed even when the panel is already
    // open. The reply counts its fields from 1 and the array from 0; a missing field writes 0 over
    // the earlier leader.
    for (int k = 0; k < 4; ++k)
      network->global().SetInt(lotterystore::kVoteLeaders[k],
                               ReplyInt(r, "maxTouPiaoId" + std::to_string(k + 1), handler).value_or(0));
    // A panel that is already open keeps its data; only a freshly shown one is filled below.
    if (host.IsPanelShown(lotterypanel::PanelHeroVote)) return;
    // Giving up here leaves the main layer visible, because it is hidden only after the vote panel
    // stands.
    if (!host.ShowPanel(lotterypanel::PanelHeroVote, PanelLayer::Main, PanelPosition{0, 0, kVotePanelZ})) return;
    // SetVoteData receives its arguments by position: phase, row ids, counts.
    std::vector<Value> args{Value(phase), ids, counts};
    host.CallPanel(lotterypanel::PanelHeroVote, "SetVoteData", args);
    const Value name(lotterypanel::PanelHeroVote);
    host.CallPanel("MainCityPanel", "SetData", std::span<const Value>(&name, 1));
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  });
  pn.RegisterSubFunc(kFamily, kVote, "CB_Vote", [network](const Value& r) {
    constexpr std::string_view handler = "CB_Vote";
    auto& host = network->host();
    host.CloseWaiting(true);
    // Stored before the panel check, so the vote is remembered even if the player has closed the
    // panel meanwhile. An unreadable flag stores 0.
    StoreAccountEntry(*network, lr::entry::votes, ReplyInt(r, "newTouPiaoFlag", handler).value_or(0));
    if (!host.IsPanelShown(lotterypanel::PanelHeroVote)) return;
    // Again by position: the row voted for, then the ids and the counts.
    std::vector<Value> args{Value(ReplyInt(r, "touPiaoId", handler).value_or(0)),
                            ReplyIntList(r, "touPiaoIds", handler), ReplyIntList(r, "touPiaoCounts", handler)};
    host.CallPanel(lotterypanel::PanelHeroVote, "UpdateVoteCounts", args);
  });
  pn.RegisterSubFunc(kFamily, kVoteBuy, "CB_VoteBuy", [network](const Value& r) {
    constexpr std::string_view handler = "CB_VoteBuy";
    auto& host = network->host();
    host.CloseWaiting(true);
    // The purchase flag is also kept first, whatever was bought and whichever panel is open.
    StoreAccountEntry(*network, lr::entry::voteBought, ReplyInt(r, "newBuyFlag", handler).value_or(0));
    const int32_t type = ReplyInt(r, "buyType", handler).value_or(0);
    const int32_t item = ReplyInt(r, "buyItemId", handler).value_or(0);
    int32_t shownItem = 0, shownCount = 0;
    // Pieces keep the item id and take their number from suiPian. A whole general must have an id
    // of at least 1 and is shown as a single card item. Any other reply ends at the return, with
    // neither a pop-up nor a refresh of the marks.
    if (type == kBoughtPieces) {
      shownItem = item;
      shownCount = ReplyInt(r, "suiPian", handler).value_or(0);
    } else if (type == kBoughtGeneral && item >= 1) {
      shownItem = item + kGeneralCardOffset;
      shownCount = 1;
    } else {
      return;
    }
    if (host.ShowPanel(items::PanelGetRewardsShow, PanelLayer::Popup, PanelPosition{0, 0, kGetItemsZ})) {
      // The pop-up takes two parallel lists in which the same position means the same item; here
      // each holds one entry, for example 10025 and 1.
      Value idList = Value::MakeList(), countList = Value::MakeList();
      idList.AsList().push_back(Value(shownItem));
      countList.AsList().push_back(Value(shownCount));
      std::vector<Value> args{idList, countList};
      host.CallPanel(items::PanelGetRewardsShow, "SetData", args);
    }
    // Does not depend on the pop-up having opened. The marks are refreshed half a second later,
    // and only if the vote panel is up at this moment.
    if (host.IsPanelShown(lotterypanel::PanelHeroVote))
      host.CallPanelDelayed(lotterypanel::PanelHeroVote, "RefreshVoteItemMarks", kMarksDelay, {});
  });
}

}  // namespace game::protocol

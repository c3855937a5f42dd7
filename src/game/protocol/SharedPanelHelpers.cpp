// The back key's priority list, the tutorial click, the draw check and the small senders.
#include "game/protocol/SharedPanelHelpers.h"

#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "engine/GameObject.h"
#include "game/battle/BattleKeys.h"
#include "game/campaign/TutorialKeys.h"
#include "game/protocol/GearAwakening.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/Lottery.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/LotteryRules.h"
#include "game/rules/MailRules.h"
#include "game/rules/QuestRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::protocol {
namespace {

using ui::QoScirptBehaviour;

constexpr std::string_view kBadgeRow = "OneBadgeGroup";

// Gives null when the store holds no such record under the key, so the readers below test for it
// before use.
net::DynNetObject* Record(std::string_view key) {
  return app::QoMain::gGlobal().GetObject(key, core::Value()).ObjectAs<net::DynNetObject>();
}
// The entry number becomes a string key, 63 reading member "63" of the map. A null record or a
// missing entry counts as 0, which callers take as not used or not rewarded yet.
int32_t Counter(const net::DynNetObject* record, std::string_view member, int entry) {
  return record ? record->GetMapInt(member, std::to_string(entry), 0) : 0;
}
int32_t IntStore(std::string_view key) {
  return app::QoMain::gGlobal().GetInt(key, 0);
}

// The order of the names is the priority: the first shown panel is closed and the rest stay for
// later presses. True means the press is used up and the caller should return.
bool CloseFirstShown(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (QoScirptBehaviour::IsHotUpdatePanelShown(name)) {
      QoScirptBehaviour::CloseHotUpdatePanel(name, false);
      return true;
    }
  }
  return false;
}
// Leaves the closing to the panel's own Close member, where CloseFirstShown removes a panel from
// outside. Nothing happens when the panel is not found.
void CallClose(std::string_view name) {
  if (QoScirptBehaviour* panel = QoScirptBehaviour::FindHotUpdatePanel(name)) panel->MemberCall("Close");
}

// The entry holds a time, read as unsigned so that values past 2147483647 do not turn negative.
// When no difference can be worked out the result is 1, which DrawAllowedFor takes as still
// waiting, so a free draw is not given by mistake.
int32_t SecondsUntil(const net::DynNetObject* account, int entry) {
  const int32_t t = Counter(account, rules::account::values, entry);
  auto seconds = app::Global::SecondsBetween(static_cast<uint32_t>(t), app::Global::GetNow());
  return seconds ? *seconds : 1;
}

}  // namespace

// Members without a record behind them keep the defaults of TenPriceInputs, so the price can be
// worked out before the first sync.
rules::lottery::TenPriceInputs DrawPriceInputs() {
  namespace lr = rules::lottery;
  const net::DynNetObject* account = Record(store::AccountRecord);
  const net::DynNetObject* event = Record(store::HuoDongRecord);
  lr::TenPriceInputs in;
  if (account) {
    in.vipLevel = account->GetInt(rules::account::vip, 0);
    in.vipHalfUsed = Counter(account, rules::account::dailyCounters, lr::entry::vipHalfUsed);
    in.firstTenUsed = Counter(account, rules::account::dailyCounters, lr::entry::firstTenUsed);
  }
  const int32_t eventId = event ? event->GetInt(lr::drawDiscountEventId, 0) : 0;
  const int32_t discountUsed = event ? Counter(event, lr::eventDrawCounts, 1) : 0;
  // The discount is filled in only with an event running and uses left. With a limit of 5 and 2
  // used, discountLeft becomes 3; with 5 used the branch is skipped and the price is worked out
  // without it.
  if (eventId >= 1 && discountUsed < IntStore(lr::EventDrawLimit)) {
    in.discountPrice =
        app::QoMain::gGlobal().GetCsvInt("ST_HuoDongSystemReward", std::to_string(eventId), "finishValue").value_or(0);
    in.discountLeft = IntStore(lr::EventDrawLimit) - discountUsed;
  }
  return in;
}

// Any one sufficient means of payment allows the draw: tokens, money or, where the kind has one, a
// free timer that ran out. Unknown kinds are refused.
bool DrawAllowedFor(const DrawInputs& in) {
  if (in.count != 10) {
    switch (in.kind) {
      case 1:
        // Tokens must cover the count, while the coin bound is fixed: 10000 coins pass and 9999 do
        // not. The free draw opens once its seconds fall below 1.
        return in.tokens4100 >= in.count || in.coins > 9999 || in.freeSecondsKind1 < 1;
      case 2:
        return in.tokens4101 >= in.count || in.diamonds > 197 || in.freeSecondsKind2 < 1;
      case 3:
        // Kind 3 pays like kind 2 but has no free timer.
        return in.tokens4101 >= in.count || in.diamonds > 197;
      default:
        return false;
    }
  }
  // Ten draws are never free, so the timers are not looked at. Kind 1 needs 10 tokens or 90000
  // coins. Kinds 2 and 3 compare the diamonds with the worked-out price, and having exactly that
  // price is enough.
  switch (in.kind) {
    case 1:
      return in.tokens4100 > 9 || in.coins > 89999;
    case 2:
    case 3:
      return in.tokens4101 > 9 || in.diamonds >= in.tenDrawPrice;
    default:
      return false;
  }
}

// The tests run in order: an id with a daily counter is decided by that counter alone, and the id
// ranges below matter only for the others. Without an account nothing is wanted.
bool ShareRewardWanted(int32_t n, const core::Value& accountValue) {
  auto* account = accountValue.ObjectAs<net::DynNetObject>();
  if (!account) return false;
  if (const int32_t counter = rules::quest::ShareDayCounter(n); counter != 0)
    return Counter(account, rules::account::dailyCounters, counter) <= 0;
  // One bit of value 63 stands for each id, 1001 at bit 1 up to 1029 at bit 29. A value of 6 has
  // bits 1 and 2 set, so 1001 and 1002 are refused and 1003 is still wanted.
  if (n >= 1001 && n <= 1029) return ((Counter(account, rules::account::values, 63) >> (n - 1000)) & 1) == 0;
  // This range starts at bit 0 of value 64, not at bit 1 as the one above: 1030 reads bit 0 and
  // 1039 reads bit 9.
  if (n >= 1030 && n <= 1039) return ((Counter(account, rules::account::values, 64) >> (n - 1030)) & 1) == 0;
  if ((n >= 3 && n <= 999) || n > 1040) return false;
  return true;  // 1000, 1040 and ids below 1 go without a check
}

// A press walks down a fixed order and ends at the first step that takes it. Moving a step changes
// which panel closes first when several are shown.
void DoEscapeFunc(ProcessNetwork&) {
  if (IntStore(campaign::tutorial::kTutorialRunning) > 0) {
    app::QoMain::ShowTips(kGuideBackKeyTip);
    return;
  }
  // The battle scene hears the key before the panels do. BackKeyHandled is read after OnBackKey
  // has run: above 0 the press ends here, otherwise it goes on to the lists below.
  if (QoScirptBehaviour::IsHotUpdatePanelShown(battle::keys::kSceneTemplate)) {
    if (QoScirptBehaviour* battle = QoScirptBehaviour::FindHotUpdatePanel(battle::keys::kSceneTemplate))
      battle->MemberCall("OnBackKey");
    if (IntStore("BackKeyHandled") > 0) return;
  }
  // No return follows, so closing the tip does not use up the press.
  if (QoScirptBehaviour::HasHotUpdatePanel(kRewardTipPanel))
    QoScirptBehaviour::CloseHotUpdatePanel(kRewardTipPanel, false);
  // One press closes one panel. With PanelChat and PanelMail both shown, and nothing before them,
  // the first press closes the chat and the second the mail.
  if (CloseFirstShown({"PanelStaticPopup2",
                       "PopupAllyWarInfo",
                       "OneTowerRankReward",
                       "PanelTwoModeNotice",
                       "PanelPartnerFollowerRule",
                       "PanelStaticInfoA",
                       "PanelStaticTextB",
                       "PanelStaticPopup4",
                       "PanelWuHunInfo",
                       "PopupBuyCoins",
                       "PopupBuyStamina",
                       "PanelSettings",
                       "PopupGiftCode",
                       "PanelTextNotice",
                       "PanelGameSettings",
                       "PanelChat",
                       "PanelDayLoginList",
                       "PanelFirstChargeTiers",
                       "PanelPlayerDetail",
                       "PanelMail",
                       "PanelStaticInfoC",
                       "PanelAllyBossDamageReward",
                       "PanelUniversalShardUse"}))
    return;
  // While PanelPartnerMenu is shown the partner list is left alone and the press moves on to the
  // next steps.
  if (!QoScirptBehaviour::IsHotUpdatePanelShown("PanelPartnerMenu") && CloseFirstShown({"PanelPartnerList"})) return;
  if (CloseFirstShown({"PanelChangeHeadIcon", "OneCountryWarSides", "PanelRename", "PanelMyPlayerInfo",
                       "PanelVipUnlocks", "PanelItemSellOne", "PopupInfoCard", "PanelGloryThrone"}))
    return;
  // These two fields are closed by their own Close member, and the first one shown takes the
  // press.
  for (std::string_view field : {"PanelAllyWarBattlefield", "PanelCountryWarField"}) {
    if (QoScirptBehaviour::IsHotUpdatePanelShown(field)) {
      CallClose(field);
      return;
    }
  }
  if (CloseFirstShown(
          {"PanelLogList", "PanelTourneyBet", "PanelBuyConfirm", "PanelHuoDongRankReward", "OneQuanMingRewardRow"}))
    return;
  // The main screen is the city panel (the top bar of other callers is its part).
  if (!QoScirptBehaviour::IsHotUpdatePanelShown(home::panel::MainCityPanel)) {
    boot::PlatformSdkBridge::Logout();  // the platform account; its answer leads back to the login scene
    return;
  }
  // Reached only with the city panel shown; in other places the press has already ended in the
  // logout above.
  if (CloseFirstShown({"PanelStaticPopupB", "PanelTreasureCatalog", "PanelBatchSell"})) return;
  // These two panels swallow the press: nothing closes, and the return keeps the city panel from
  // getting it.
  if (QoScirptBehaviour::IsHotUpdatePanelShown("PanelRecruit") ||
      QoScirptBehaviour::IsHotUpdatePanelShown(awakenpanel::PanelAwakenReward))
    return;
  if (CloseFirstShown({awakenpanel::PanelAwakenDropPreview, awakenpanel::PanelAwakenQuestList, "PanelAllyContactEdit",
                       "PanelAllyQuest", "PanelAllySkill", "ListBuilderTwoGrids", "PanelArenaScoreReward",
                       "PanelTitleTextPopup", "PanelStageSweep"}))
    return;
  // Nothing above took the press, so the city panel decides for itself what Close does.
  CallClose(home::panel::MainCityPanel);
}

// The operations keep a plain pointer to the network they are registered on, so they must not run
// after it is gone.
void RegisterSharedPanelHelpers(ProcessNetwork& pn) {
  ProcessNetwork* self = &pn;
  pn.RegisterOperation("DoEscapeFunc", [self] { DoEscapeFunc(*self); });
  pn.RegisterOperation("ShowClickEffectOnClick", [] {
    // A click moves the guide on only at step 150 of a running tutorial; at other steps it does
    // nothing here.
    if (IntStore(campaign::tutorial::kTutorialRunning) > 0 && IntStore(campaign::tutorial::kTutorialStep) == 150)
      if (QoScirptBehaviour* guide = QoScirptBehaviour::FindHotUpdatePanel("TutorialGuide"))
        guide->MemberCall("NextTutorial");
  });
  // The answer is not returned but left in the store under kDrawAllowed, and the price on the
  // network object, so callers read both afterwards.
  pn.RegisterOperation("CheckDrawAllowed", "_TuNM", [self](int32_t kind, int32_t count) {
    const net::DynNetObject* account = Record(store::AccountRecord);
    DrawInputs in;
    in.kind = kind;
    in.count = count;
    // The price is worked out for ten draws whatever count was asked, since DrawAllowedFor uses it
    // only for ten. It is kept on the network because "drawPrice" returns the value of the latest
    // check.
    in.tenDrawPrice = rules::lottery::DrawPrice(kind, 10, DrawPriceInputs());
    self->tenDrawPrice = in.tenDrawPrice;
    // Without an account the balances stay 0 and the free timers stay 1, so only tokens could
    // still allow a draw.
    if (account) {
      // Widened before the addition so that two large balances do not overflow: 2000000000 plus
      // 2000000000 gives 4000000000.
      in.diamonds = static_cast<int64_t>(account->GetInt(rules::account::gmoney, 0)) +
                    account->GetInt(rules::account::gmoneyFree, 0);
      in.coins = account->GetInt(rules::account::money, 0);
      in.freeSecondsKind1 = SecondsUntil(account, rules::lottery::entry::coinFreeTime);
      in.freeSecondsKind2 = SecondsUntil(account, rules::lottery::entry::goldFreeTime);
    }
    in.tokens4100 = self->Call("GetItemCount", {core::Value(rules::lottery::kCoinToken)}).ToInt32().value_or(0);
    in.tokens4101 = self->Call("GetItemCount", {core::Value(rules::lottery::kGoldToken)}).ToInt32().value_or(0);
    self->SetBool(lotterystore::kDrawAllowed, DrawAllowedFor(in));
  });
  pn.RegisterOperation("drawPrice", [self] { return self->tenDrawPrice; });
  pn.RegisterOperation("SendShareReward", [self](int32_t n) {
    // An id that is not wanted ends here quietly, with no request and no message.
    if (!ShareRewardWanted(n, app::QoMain::gGlobal().GetObject(store::AccountRecord, core::Value()))) return;
    self->SendCommand(self->MakeFuncJson(game::rules::Func::kSendShareReward, {{"shareId", core::Value(n)}}));
  });
  pn.RegisterOperation("SendDeleteMails", [self](std::vector<int64_t> mailIds) {
    self->SendCommand(self->MakeFuncJson(
        game::rules::mail::kDeleteRequest,
        {{std::string(game::rules::mail::request::mailIds), core::Value(game::rules::mail::JoinIds(mailIds))}}));
  });
  struct Plain {
    const char* name;
    int32_t func;
    std::vector<const char*> members;
  };
  namespace F = game::rules::Func;
  // The member names stand in the order of the operation's arguments: SendTypedValue with 3 and 50
  // sends valueType 3 and value 50.
  const Plain plain[] = {{"SendLuckyDogRequest", F::kSendLuckyDogRequest, {}},
                         {"SendMonopolyRoll", F::kSendMonopolyRoll, {}},
                         {"SendQuanRequest", F::kSendQuanRequest, {"quan"}},
                         {"SendBuyCountRequest", 4043, {"buyCountType", "buyCountValue"}},
                         {"SendTypedValue", 4044, {"valueType", "value"}}};
  for (const Plain& p : plain) {
    // The row is captured by copy because the table is local and gone once registration returns.
    // Reading a[i] relies on the argument count given to the registration being the number of
    // members.
    pn.RegisterUniformOperation<int32_t>(p.name, p.members.size(), [self, p](std::vector<int32_t> a) {
      ProcessNetwork::Payload payload;
      for (size_t i = 0; i < p.members.size(); ++i) payload.emplace_back(p.members[i], core::Value(a[i]));
      self->SendCommand(payload.empty() ? self->MakeFuncJsonEmpty(p.func) : self->MakeFuncJson(p.func, payload));
    });
  }
  // The board's roll as the content calls it.
  pn.RegisterOperation("_LSkN", [self] { self->SendCommand(self->MakeFuncJsonEmpty(F::kSendMonopolyRoll)); });
  // The follower slots of a general as a badge row under `parent`, laid out large, filled a tenth of a second later.
  // A row shown before under the parent goes first, so a header drawn again keeps one row, or none without followers.
  pn.RegisterOperation("ShowPartnerBadges", [](int32_t generalId, engine::GameObject* parent) {
    if (parent)
      for (auto* child : parent->children())
        if (auto* shown = child->GetComponent<QoScirptBehaviour>(); shown && shown->scriptFileName == kBadgeRow)
          engine::DestroyImmediate(child);
    // The map is keyed by 64-bit numbers, so the general's id is widened for the lookup.
    core::Value partners = app::QoMain::gGlobal().GetObject(store::PartnerMap, core::Value());
    const core::Value* entry = partners.IsMap() ? partners.AsMap().Get(int64_t{generalId}) : nullptr;
    const net::DynNetObject* general = entry ? net::AsRecord(*entry) : nullptr;
    // By now an earlier row has been removed, so an unknown general leaves the parent without
    // badges.
    if (!general || !parent) return;
    core::Value slots = core::Value::MakeList();
    // The positions of the filled slots are collected, not the follower ids: followers 501, 0, 733
    // give the list 0, 2. Entries that are not numbers count as empty.
    core::Value followers = general->GetObject(reddot::rec::followerIds, core::Value());
    if (followers.IsList())
      for (size_t i = 0; i < followers.AsList().size(); ++i)
        if (net::DynNetObject::ToInt(followers.AsList()[i]).value_or(0) > 0)
          slots.AsList().push_back(core::Value(static_cast<int32_t>(i)));
    if (slots.AsList().empty()) return;
    if (auto* row = QoScirptBehaviour::NewInstance(kBadgeRow, parent)) {
      row->MemberCall("OneBadgeGroup.ApplyLargeLayout");
      row->MemberCallDelayed("SetData", {slots}, 0.1f);
    }
  });
}

}  // namespace game::protocol

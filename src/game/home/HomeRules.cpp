// Price and limit rules of the main screen's purchase and confirmation pop-ups.
#include "game/home/HomeRules.h"

#include "game/protocol/HomeKeys.h"
#include "net/DynNetObject.h"

namespace game::home {

namespace {

// Turns account fields and plain numbers into the prices, button outcomes, positions and badge
// texts of the main screen, changing no state. The Read functions take a snapshot of the account,
// with the VIP level and purchase counts clamped at 0, and the Check functions judge that
// snapshot, so it must be read again after a purchase. A null account reads as zeros.
int32_t BoughtToday(const net::DynNetObject* account, int32_t buyType) {
  if (!account) return 0;
  return std::max(0, account->GetMapInt(account::buyToday, std::to_string(buyType), 0));
}

}  // namespace

int64_t Diamonds(const net::DynNetObject* account) {
  if (!account) return 0;
  // Widened before the addition, so two large int32 balances cannot overflow.
  return static_cast<int64_t>(account->GetInt(account::gmoney, 0)) + account->GetInt(account::gmoneyFree, 0);
}

int32_t HeadGeneralId(int32_t headValue) {
  // For example 12345678 / 10000 = 1234, mod 100 = 34, giving 1034.
  return (headValue / 10000) % 100 + 1000;
}

BuyCoinsState ReadBuyCoins(const net::DynNetObject* account) {
  BuyCoinsState s;
  if (account) {
    s.level = account->GetInt(account::LV, 0);
    s.vip = std::max(0, account->GetInt(account::vip, 0));
  }
  s.boughtToday = BoughtToday(account, kBuyTypeCoins);
  s.dailyTotal = rules::BuyCoinsDailyLimit(s.vip);
  // Clamped, since the count bought can exceed the limit of the current VIP level.
  s.remaining = std::max(0, s.dailyTotal - s.boughtToday);
  s.price = BuyCoinsPrice(s.boughtToday);
  s.diamonds = Diamonds(account);
  s.coinsPerPurchase = CoinsPerPurchase(s.level);
  s.vipValue = s.vip * 2 + 10;
  return s;
}

BuyOutcome CheckBuyCoins(const BuyCoinsState& s, bool ten, int32_t vipCap) {
  if (s.level < kBuyCoinsMinLevel) return BuyOutcome::LevelTip;
  // Diamonds are tested before the remaining purchases, so a player short of both gets the diamond
  // outcome. `ten` picks the box over the tip.
  if (s.diamonds < s.price) return ten ? BuyOutcome::NoDiamondBox : BuyOutcome::NoDiamondTip;
  if (s.remaining == 0) return ten && s.vip < vipCap ? BuyOutcome::VipUpBox : BuyOutcome::NoTimesTip;
  return BuyOutcome::Send;
}

int32_t BuyCoinsMultiplier(int32_t coinsGained, int32_t level) {
  int32_t plain = CoinsPerPurchase(level);  // never 0: at least 22800
  // Integer division drops the remainder: with a plain purchase of 22800, a gain of 45600 gives 2
  // and 45599 gives 1.
  return coinsGained / plain;
}

BuyStaminaState ReadBuyStamina(const net::DynNetObject* account) {
  BuyStaminaState s;
  int32_t level = 0;
  if (account) {
    s.vip = std::max(0, account->GetInt(account::vip, 0));
    s.stamina = account->GetMapInt(account::values, account::staminaEntry, 0);
    level = account->GetInt(account::LV, 0);
  }
  s.staminaCap = level * 2 + 58;
  s.dailyTotal = rules::BuyStaminaDailyLimit(s.vip);
  s.boughtToday = BoughtToday(account, kBuyTypeStamina);
  s.remaining = std::max(0, s.dailyTotal - s.boughtToday);
  s.price = BuyStaminaPrice(s.boughtToday);
  s.diamonds = Diamonds(account);
  return s;
}

BuyOutcome CheckBuyStamina(const BuyStaminaState& s, int32_t vipCap) {
  if (s.diamonds < s.price) return BuyOutcome::NoDiamondBox;
  if (s.remaining == 0) return s.vip < vipCap ? BuyOutcome::VipUpBox : BuyOutcome::NoTimesTip;
  return BuyOutcome::Send;
}

int32_t StaminaSecondsLeft(const net::DynNetObject* account) {
  if (!account) return 0;
  return std::max(0, account->GetMapTimeLeft(account::times, account::staminaTimeEntry, 0));
}

int32_t ShopRefreshState(int32_t refreshesToday, int32_t dailyLimit, int64_t diamonds, int32_t vip, int32_t vipCap) {
  // The price is that of the next refresh, found from the number already made today; having
  // exactly that many diamonds is enough.
  if (refreshesToday < dailyLimit) return diamonds >= ShopRefreshPrice(refreshesToday) ? 3 : 2;
  return vip >= vipCap ? 0 : 1;
}

// Rows 0-7 give 6001-6008, rows 8-15 give 6101-6108 and rows 16-20 give 6203-6207; an index
// outside these gives 0.
int32_t FixedGridRowId(int32_t index) {
  if (index < 0) return 0;
  if (index < 8) return 6001 + index;
  if (index < 16) return 6101 + (index - 8);
  if (index < 21) return 6203 + (index - 16);
  return 0;
}

int32_t BidCostShown(int32_t current, int32_t raise, int32_t top, int32_t mine) {
  // With current 100 and raise 20, top 150 and an own bid show 20; top 100 or no own bid shows
  // 120.
  return current != top && mine != 0 ? raise : current + raise;
}

bool BidAffordable(int32_t current, int32_t raise, int64_t diamonds) {
  return static_cast<int64_t>(current) + raise < diamonds;
}

}  // namespace game::home

namespace game::home {

std::string MailBadgeText(int32_t count) {
  if (count <= 0) return {};
  return count >= 11 ? "N" : std::to_string(count);
}

FriendBadge FriendBadgeFor(int32_t friends, int32_t applications, int32_t duel1, int32_t duel2) {
  FriendBadge badge;
  // Applications alone do not show the badge at 20 friends or more, yet they still count in the
  // sum when a duel shows it.
  badge.shown = duel1 > 0 || (applications > 0 && friends < 20) || duel2 > 0;
  if (badge.shown) {
    int64_t sum = int64_t{applications} + duel1 + duel2;
    badge.text = sum >= 9 ? "N" : std::to_string(sum);
  }
  return badge;
}

float LevelGridX(size_t digits) {
  // Each digit fewer moves the grid 6 right: 3 digits sit at 80, 1 digit at 92. The cast comes
  // first because an unsigned subtraction would wrap above 3 digits.
  return 80.0f + 6.0f * (3.0f - static_cast<float>(digits));
}
float PowerGridX(size_t digits) {
  return 160.0f + 6.0f * (10.0f - static_cast<float>(digits));
}

int32_t DaysSinceOpen(int64_t seconds) {
  if (seconds <= 0) return 0;
  // 86400 seconds give 1 day, 86401 give 2.
  return static_cast<int32_t>(seconds / 86400 + (seconds % 86400 > 0 ? 1 : 0));
}

int32_t TitleOf(int32_t appearance) {
  return appearance > 99999999 ? appearance / 100000000 : 0;
}

// A period runs while it has time left; the remaining seconds taken modulo a minute would call a period with
// 120 s left over.
VoteClick VoteButtonClick(const VoteState& v) {
  if (v.hasGifts) return v.giftSecondsLeft > 0 ? VoteClick::OpenGiftTab : VoteClick::EventOver;
  if (v.stateA != 1 && v.stateB != 2) return VoteClick::Nothing;
  // State B at 2 takes the result timer even when state A is 1 as well.
  const int32_t left = v.stateB == 2 ? v.resultSecondsLeft : v.voteSecondsLeft;
  return left > 0 ? VoteClick::RequestVoteInfo : VoteClick::EventOver;
}

}  // namespace game::home

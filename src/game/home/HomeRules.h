// Price and limit rules of the buy-coins, buy-stamina, shop-refresh and bid pop-ups, read from the account record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/rules/Purchases.h"

namespace net {
class DynNetObject;
}

namespace game::home {

// The prices and limits the game server charges by (game/rules).
using rules::BuyCoinsPrice;
using rules::BuyStaminaPrice;
using rules::CoinsPerPurchase;
using rules::kBuyCoinsMinLevel;
using rules::kBuyTypeCoins;
using rules::kBuyTypeStamina;
using rules::kDefaultVipCap;
using rules::ShopRefreshPrice;

// What a pop-up does instead of sending its request.
enum class BuyOutcome { Send, LevelTip, NoDiamondTip, NoDiamondBox, NoTimesTip, VipUpBox };

struct BuyCoinsState {
  int32_t level = 0;
  int32_t vip = 0;
  int32_t boughtToday = 0;
  int32_t dailyTotal = 10;
  int32_t remaining = 10;
  int32_t price = 10;
  int64_t diamonds = 0;
  int32_t coinsPerPurchase = 22800;
  int32_t vipValue = 10;
};

// Without an account record every value is that of a fresh level-0 account.
BuyCoinsState ReadBuyCoins(const net::DynNetObject* account);
BuyOutcome CheckBuyCoins(const BuyCoinsState& s, bool ten, int32_t vipCap);
// The crit multiplier of one purchase result (coins gained over the coins of a plain purchase).
int32_t BuyCoinsMultiplier(int32_t coinsGained, int32_t level);

struct BuyStaminaState {
  int32_t vip = 0;
  int32_t stamina = 0;
  int32_t staminaCap = 58;
  int32_t dailyTotal = 4;
  int32_t boughtToday = 0;
  int32_t remaining = 4;
  int32_t price = 50;
  int64_t diamonds = 0;
};

BuyStaminaState ReadBuyStamina(const net::DynNetObject* account);
BuyOutcome CheckBuyStamina(const BuyStaminaState& s, int32_t vipCap);
// Seconds to the next stamina point (0 when the entry is absent or below 1).
int32_t StaminaSecondsLeft(const net::DynNetObject* account);

// Shop refresh: the pop-up state (1 none left, 2 too few diamonds, 3 can refresh); 0 means no pop-up (none left
// at or above the VIP cap: a tip).
int32_t ShopRefreshState(int32_t refreshesToday, int32_t dailyLimit, int64_t diamonds, int32_t vip, int32_t vipCap);

// The fixed row ids of the tiger-tally grid by row index.
int32_t FixedGridRowId(int32_t index);

// Bids: the cost shown (only the raise when the player already holds a bid that is no longer the top one) and
// whether the diamonds pay for the total (strictly more diamonds than the total).
int32_t BidCostShown(int32_t current, int32_t raise, int32_t top, int32_t mine);
bool BidAffordable(int32_t current, int32_t raise, int64_t diamonds);

int64_t Diamonds(const net::DynNetObject* account);
// The general id of the account's packed head value: (value / 10000) mod 100 + 1000.
int32_t HeadGeneralId(int32_t headValue);

}  // namespace game::home

namespace game::home {

// The left bar's badges: the text of the mail badge (empty: hidden) and of the friend badge.
std::string MailBadgeText(int32_t unreadOrUnclaimed);
struct FriendBadge {
  bool shown = false;
  std::string text;
};
FriendBadge FriendBadgeFor(int32_t friends, int32_t applications, int32_t duel1, int32_t duel2);
// Where the level and power digit grids sit for a number of digits.
float LevelGridX(size_t digits);
float PowerGridX(size_t digits);
// Whole days since the server opened, a started day counting as one.
int32_t DaysSinceOpen(int64_t secondsSinceOpen);
// The title of an appearance code (0: none).
int32_t TitleOf(int32_t appearance);

// What a press on the general-vote button does.
enum class VoteClick { Nothing, OpenGiftTab, RequestVoteInfo, EventOver };
struct VoteState {
  bool hasGifts = false;
  int32_t giftSecondsLeft = 0, voteSecondsLeft = 0, resultSecondsLeft = 0;
  int32_t stateA = 0, stateB = 0;
};
VoteClick VoteButtonClick(const VoteState& v);

}  // namespace game::home

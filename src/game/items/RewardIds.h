// The reward-id unit: what one reward id names (a currency kind, an item, the player's own lord, a general card, a
// VIP title), its display item, frame and held amount, and the small display rules every reward cell shares.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/ItemRules.h"

namespace game::items {

inline constexpr int32_t kFirstItemId = rules::kFirstItemRewardId;
inline constexpr int32_t kOwnLordItem = 1000;
inline constexpr int32_t kOwnLordCard = 11000;
inline constexpr int32_t kGeneralCardOffset = 10000;
inline constexpr int32_t kVipTitleBase = 10000000;
inline constexpr int32_t kFirstLordId = 1003, kSecondLordId = 1023;
inline constexpr int32_t kLordStars = 4;

// Where a currency kind's held amount comes from.
enum class HeldSource {
  Coins,        // account coins
  Diamonds,     // the two diamond fields summed
  Experience,   // account experience
  Counter,      // currency counter `counter`
  AllyExp,      // alliance record: exp "/" needed exp
  MemberField,  // a field of the alliance member record
  None,         // nothing in this client stores it
};

// One attachment kind (reward ids 1 to 19).
struct AttachmentKind {
  int32_t kind;
  int32_t displayItem;  // icon, name and desc1
  int32_t frameItem;    // quality frame
  HeldSource held;
  int32_t counter;               // for HeldSource::Counter
  std::string_view memberField;  // for HeldSource::MemberField
};
std::optional<AttachmentKind> AttachmentKindOf(int32_t kind);

// Kinds 1 to 8 are value constants of ST_ValueConst, in this order (the reward tip compares with them).
inline constexpr std::string_view kMailAttachConstants[] = {
    "MAIL_ATTACH_TYPE_MONEY",       "MAIL_ATTACH_TYPE_GMONEY",       "MAIL_ATTACH_TYPE_EXP",
    "MAIL_ATTACH_TYPE_VP",          "MAIL_ATTACH_TYPE_ALLY_EXP",     "MAIL_ATTACH_TYPE_ALLY_PERSONAL_EXP",
    "MAIL_ATTACH_TYPE_JINGJICHANG", "MAIL_ATTACH_TYPE_DIXIAQUANGUAN"};
// The kind an id names through the constants (`constant` gives each constant's value, 0 when absent: then the
// constant's position counts); 0 when the id is none of kinds 1 to 8.
int32_t MailAttachKind(int32_t id, const std::function<int32_t(std::string_view)>& constant);

// Reward id 1000 as the own lord's item: 1003 for gender 0, 1023 for gender 1, else unchanged.
int32_t ResolveOwnLordItem(int32_t id, int32_t gender);
// Reward id 11000 as the own lord's general card: 11003 for a gender other than 0, 11023 for 0 (the reverse pairing).
int32_t ResolveOwnLordCard(int32_t id, int32_t gender);
// Both resolutions.
int32_t ResolveOwnLord(int32_t id, int32_t gender);
// True for 1003 with gender 0 and 1023 with gender 1.
bool IsOwnLord(int32_t id, int32_t gender);
// The general of a card: 11000 by the popup's pairing (1003 for gender 1, 1023 for 0), else id - 10000.
int32_t CardGeneral(int32_t id, int32_t gender);

// "kuang" + quality, "kuang6" above 6, "kuang1" below 1.
std::string QualityFrame(int32_t quality);
// The recharge style's frame: "chongzhi" + quality, quality 1 (and below) uses "chongzhi5", above 6 "chongzhi6".
std::string RechargeFrame(int32_t quality);

// The reward tip's place for a pointer at (x, y) from the screen centre in design units.
struct TipPlace {
  float x, y;
};
TipPlace TipPlacement(float x, float y);

// Seconds after the press at which hold-repeat step i fires, for `steps` steps.
std::vector<float> HoldSchedule(int32_t steps);

// The x of reward cell `shown` on a page of `total` cells; nullopt keeps the last place (a total below 1).
std::optional<float> RewardCellX(int32_t total, int32_t shown);
inline constexpr int32_t kRewardsPerPage = 5;

// A count as the count labels show it: plain below 100000, else in ten thousands or hundred millions with the
// unit's text.
std::string CountText(int64_t n, const std::function<std::string(std::string_view)>& msg);

// The universal-shard bar's width for the fragments held against those needed (300 wide, at least 1%).
float ShardBarWidth(int32_t held, int32_t needed);

// A chapter number in Chinese numerals from the localised digit texts ("MSG_CN_NUM" + digit and the word for ten);
// numbers outside 1..99 stay digits.
std::string ChineseNumeral(int32_t n, const std::function<std::string(std::string_view)>& msg);

}  // namespace game::items

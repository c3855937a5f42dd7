// The friends' wire names, limits and orders both sides compute with: family 2700's requests and replies, the
// Friend record's members, the list order and the apply-all quota.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules::friends {

inline constexpr int32_t kFamily = 2700;
// Requests and the subFunc of their replies (request + 1).
inline constexpr int32_t kSearch = 2701, kRecommend = 2703, kApply = 2705, kAccept = 2707, kDelete = 2709,
                         kTarget = 2711, kGiftCollect = 2713, kGiftSend = 2715;

namespace request {
inline constexpr std::string_view target_name = "target_name";
inline constexpr std::string_view target_ids = "target_ids";
inline constexpr std::string_view target_id = "target_id";
inline constexpr std::string_view uids = "uids";
inline constexpr std::string_view uid = "uid";
inline constexpr std::string_view modeType = "modeType";
}  // namespace request

// Members of a reply.
namespace reply {
inline constexpr std::string_view result = "result";
inline constexpr std::string_view NetGroup = "NetGroup";
inline constexpr std::string_view uids = "uids";
inline constexpr std::string_view vp = "vp";
}  // namespace reply

// The Friend record (sync kind "Friend") and the players a search or a recommendation brings.
inline constexpr std::string_view kKind = "Friend";
namespace field {
inline constexpr std::string_view playerId = "playerId";  // the other player; the key of the friend store
inline constexpr std::string_view nickName = "nickName";
inline constexpr std::string_view level = "LV";
inline constexpr std::string_view power = "power";
inline constexpr std::string_view camp = "camp";
inline constexpr std::string_view headIcon = "headIcon";  // the head picture: a general id or a packed look
inline constexpr std::string_view friendState = "friendState";
inline constexpr std::string_view giftState = "giftState";
inline constexpr std::string_view giftSent = "giftSent";
inline constexpr std::string_view giftDay = "giftDay";  // the stack's: the game day of the last gift given
inline constexpr std::string_view friendSortFlag = "friendSortFlag";
inline constexpr std::string_view playerSortFlag = "playerSortFlag";
inline constexpr std::string_view PvpTimeout = "PvpTimeout";
}  // namespace field

inline constexpr int32_t kApplied = 1, kFriend = 2, kRemoved = -1;  // friendState
inline constexpr int32_t kGiftWaiting = 1, kGiftCollected = -1;     // giftState
inline constexpr int32_t kMaxFriends = 200;
inline constexpr int32_t kMaxPending = 30;          // applications waiting at one player
inline constexpr int32_t kGiftsCollectedADay = 20;  // stamina gifts one player collects a day
inline constexpr int32_t kStaminaPerGift = 2;
inline constexpr int64_t kFirstNonPlayerId = 100000001;                  // ids from here on are not players
inline constexpr std::string_view kCollectedTodayEntry = "friendGifts";  // the account's "buyToday" entry

// The list order of friends, applications and found players: flagged first, then higher level, then lower id. It
// is compared as a tuple: one number made of the three (id + 255000000 - level * 1000000) gives two players the same
// place (id 1000001 at level 10 and id 1 at level 9).
struct ListEntry {
  int64_t uid = 0;
  int32_t level = 0;
  int32_t flag = 0;
};
bool ListsBefore(const ListEntry& a, const ListEntry& b);
// A row's name suffix from its place in the list: ten digits, zero-padded, so that a grid sorted by name keeps it.
std::string RowNameKey(int64_t place);

// How many of the listed players apply-all takes: none with a full list of applications, else while the player's
// quota stays below the friends' limit and the applications plus those taken stay under the pending limit.
int32_t ApplyAllTake(int32_t applications, int32_t quota, int32_t candidates);

// Ids joined by commas, and parsed back (a part that is no positive number is dropped).
std::string JoinIds(const std::vector<int64_t>& ids);
std::vector<int64_t> ParseIds(std::string_view text);

}  // namespace game::rules::friends

#include "game/social/SocialRules.h"

#include "game/social/SocialKeys.h"

namespace game::social {

namespace {
constexpr int32_t kLeader = 0, kSecond = 1, kLastRank = 5, kFirstOffice = 6, kLastOffice = 17, kLastKicker = 3;
}  // namespace

bool Leads(int32_t position) {
  return position == kLeader || position == kSecond;
}

ManageCheck ManageRefusal(int32_t own, int32_t target, int32_t code) {
  if (!Leads(own)) return {player::kNoRight};
  if (code == kLeader) return own == kSecond ? ManageCheck{player::kNotAllowed} : ManageCheck{};
  if (code == kSecond) {
    if (own == kLeader && target == kSecond) return {player::kAlreadySecond};
    if (own == kSecond && target == kLeader) return {player::kNotAllowed};
    return {};
  }
  if (target == kLeader) return {player::kNotAllowed};
  if (code <= kLastRank) return target == code ? ManageCheck{player::kAlready, true} : ManageCheck{};
  if (target >= kFirstOffice && target <= kLastOffice) return {player::kAlready, true};
  return {};
}

std::string_view KickRefusal(int32_t own, int32_t target) {
  if (own > kLastKicker || own < kLeader) return player::kKickNoRight;
  if (own == kLeader && target == kLeader) return player::kKickSelf;
  if (own == kLeader || own < target) return {};
  return player::kKickHigher;
}

float VipRowX(float cellWidth, int32_t digits) {
  return cellWidth * static_cast<float>(2 - digits) * 0.5f + 10;
}

}  // namespace game::social

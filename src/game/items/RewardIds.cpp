// Reward ids, own-lord resolution, frames, tip placement, hold schedule and count texts.
#include "game/items/RewardIds.h"

#include <algorithm>

#include "game/items/ItemKeys.h"

namespace game::items {

// Maps reward ids to display data and turns counts, positions and numerals into the form the item
// panels show. The functions keep no state: each result depends only on the arguments, and
// constants and message texts come in through callbacks. Own-lord placeholders are resolved here
// before other code reads item tables, and kinds without an entry return an empty optional that
// callers must handle.
std::optional<AttachmentKind> AttachmentKindOf(int32_t kind) {
  using H = HeldSource;
  switch (kind) {
    case 1:
      return AttachmentKind{1, 901, 901, H::Coins, 0, {}};
    case 2:
      return AttachmentKind{2, 900, 900, H::Diamonds, 0, {}};
    case 3:
      return AttachmentKind{3, 904, 904, H::Experience, 0, {}};
    case 4:
      return AttachmentKind{4, 906, 906, H::Counter, 12, {}};
    case 5:
      // The one entry whose two item ids differ, so its icon and its frame quality come from
      // different items.
      return AttachmentKind{5, 908, 904, H::AllyExp, 0, {}};
    case 6:
      return AttachmentKind{6, 909, 909, H::MemberField, 0, allyMember::contribution};
    case 7:
      return AttachmentKind{7, 905, 905, H::Counter, 20, {}};
    case 8:
      return AttachmentKind{8, 907, 907, H::Counter, 28, {}};
    case 9:
      return AttachmentKind{9, 910, 910, H::None, 0, {}};
    case 15:
      return AttachmentKind{15, 917, 917, H::Counter, 61, {}};
    case 16:
      return AttachmentKind{16, 911, 911, H::MemberField, 0, allyMember::allyWarCoin};
    case 17:
      return AttachmentKind{17, 918, 918, H::MemberField, 0, allyMember::countryWarCoin};
    case 18:
      return AttachmentKind{18, 919, 919, H::Counter, 90, {}};
    case 19:
      return AttachmentKind{19, 920, 920, H::Counter, 96, {}};
    default:
      break;
  }
  // Kinds 10 to 14 follow a pattern: 10 gives item 912 and counter 56, 14 gives item 916 and
  // counter 60.
  if (kind >= 10 && kind <= 14) return AttachmentKind{kind, 902 + kind, 902 + kind, H::Counter, 56 + kind - 10, {}};
  return std::nullopt;
}

// Finds which mail attachment constant equals the id and returns its position counted from 1, or 0
// if none does. The first match wins.
int32_t MailAttachKind(int32_t id, const std::function<int32_t(std::string_view)>& constant) {
  for (size_t i = 0; i < std::size(kMailAttachConstants); ++i) {
    int32_t value = constant ? constant(kMailAttachConstants[i]) : 0;
    // An unset constant, or a missing callback, falls back to its own position, so the fifth
    // constant then matches id 5.
    if (value == 0) value = static_cast<int32_t>(i) + 1;
    if (value == id) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

// Replaces only the placeholder item. A gender other than 0 or 1 leaves the placeholder
// unresolved.
int32_t ResolveOwnLordItem(int32_t id, int32_t gender) {
  if (id != kOwnLordItem) return id;
  if (gender == 0) return kFirstLordId;
  if (gender == 1) return kSecondLordId;
  return id;
}

int32_t ResolveOwnLordCard(int32_t id, int32_t gender) {
  if (id != kOwnLordCard) return id;
  return gender != 0 ? kGeneralCardOffset + kFirstLordId : kGeneralCardOffset + kSecondLordId;
}

int32_t ResolveOwnLord(int32_t id, int32_t gender) {
  return ResolveOwnLordCard(ResolveOwnLordItem(id, gender), gender);
}

// The lord of the other gender does not count as the player's own, so it keeps its ordinary item
// name.
bool IsOwnLord(int32_t id, int32_t gender) {
  return (id == kFirstLordId && gender == 0) || (id == kSecondLordId && gender == 1);
}

int32_t CardGeneral(int32_t id, int32_t gender) {
  if (id == kOwnLordCard) return gender == 1 ? kFirstLordId : kSecondLordId;
  return id - kGeneralCardOffset;
}

// Out-of-range qualities use the nearest frame: 0 gives kuang1 and 9 gives kuang6.
std::string QualityFrame(int32_t quality) {
  return "kuang" + std::to_string(std::clamp(quality, 1, 6));
}

// Qualities up to 1 share the frame of quality 5; 2 to 6 have their own, and higher values use 6.
std::string RechargeFrame(int32_t quality) {
  if (quality <= 1) return "chongzhi5";
  return "chongzhi" + std::to_string(std::min(quality, 6));
}

// Moves the tip from the touched point toward the centre on each axis: x 100 becomes -100 and x
// -100 becomes 80. A coordinate of exactly 0 is not moved.
TipPlace TipPlacement(float x, float y) {
  auto shift = [](float v, float below, float above) { return v > 0 ? v + above : (v < 0 ? v + below : v); };
  return {shift(x, 180, -200), shift(y, 150, -150)};
}

std::vector<float> HoldSchedule(int32_t steps) {
  std::vector<float> times;
  if (steps <= 0) return times;
  times.reserve(static_cast<size_t>(steps));
  float t = 1.0f + 0.5f;
  times.push_back(t);
  for (int32_t i = 1; i < steps; ++i) {
    const float shrink = 0.05f * static_cast<float>(i);
    // Integer test of 0.05 x i < 0.5 (i < 10) keeps float rounding out of the step choice.
    t += i < 10 ? 0.5f - shrink : 0.2f;
    times.push_back(t);
  }
  return times;
}

// Spacing and start depend on the total: three cells sit at 50, 190 and 330 for shown 0 to 2. A
// single cell ignores shown, and a total below 1 gives no position.
std::optional<float> RewardCellX(int32_t total, int32_t shown) {
  const float s = static_cast<float>(shown);
  if (total < 1) return std::nullopt;
  switch (total) {
    case 1:
      return 190.0f;
    case 2:
      return s * 170 + 100;
    case 3:
      return s * 140 + 50;
    case 4:
      return s * 130 - 5;
    default:
      return s * 130 - 60;
  }
}

// Division cuts off the rest instead of rounding: 99999 is printed in full, 129999 becomes 12 plus
// the ten-thousand text. Negative numbers are printed as they are.
std::string CountText(int64_t n, const std::function<std::string(std::string_view)>& msg) {
  if (n < 100000) return std::to_string(n);
  if (n < 100000000) return std::to_string(n / 10000) + msg(msg::TEN_THOUSAND);
  return std::to_string(n / 100000000) + msg(msg::HUNDRED_MILLION);
}

// Numbers from 11 to 19 start with the ten sign and no leading one, so 15 is ten, five; 35 is
// three, ten, five, and 20 is two, ten. Ten itself has its own message. Outside 1 to 99 plain
// digits are returned.
std::string ChineseNumeral(int32_t n, const std::function<std::string(std::string_view)>& msg) {
  auto digit = [&](int32_t d) { return msg(std::string(msg::CN_NUM) + std::to_string(d)); };
  if (n < 1 || n > 99) return std::to_string(n);
  if (n <= 10) return digit(n);
  std::string text;
  if (n >= 20) text += digit((n / 10) % 10);
  text += msg(msg::CN_TEN);
  if (n % 10 != 0) text += digit(n % 10);
  return text;
}

}  // namespace game::items

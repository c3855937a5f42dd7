// The campaign screens' rules.
#include "game/campaign/CampaignRules.h"

#include <algorithm>

#include "game/rules/StageRules.h"

namespace game::campaign {

namespace {
// Works out what the campaign screens show and offer: chapter lists, the sliding page window, gift
// and chest states, stage looks, sweep counts and drops. The functions keep no state between
// calls; progress comes in as arguments and tests such as "is this chapter open" as callbacks.
// Most return a fresh value, while ShiftPageWindow changes the window it is given. These two
// constants are the lowest chapter and the daily attack limit that the functions share.
constexpr int32_t kFirst = rules::kFirstChapter;
constexpr int32_t kAttacks = rules::kStageDailyAttacks;
}  // namespace

std::vector<int32_t> NormalChapterList(int32_t top, int32_t current) {
  std::vector<int32_t> list;
  top = std::max(top, kFirst);
  // Near the top the list counts down from top. Further back it starts with the current chapter,
  // then its neighbours: with a first chapter of 1, top 9 and current 5 give 5, 6, 4, while
  // current 8 gives 9, 8, 7.
  if (top - current <= 1) {
    for (int32_t c = top; c > top - 3 && c >= kFirst; --c) list.push_back(c);
  } else if (current > kFirst) {
    list = {current, current + 1, current - 1};
  } else {
    for (int32_t c = kFirst; c <= kFirst + 2 && c <= top; ++c) list.push_back(c);
  }
  return list;
}

std::vector<int32_t> HarderChapterList(int32_t current, const ChapterOpen& open) {
  std::vector<int32_t> list;
  // Closed chapters are skipped without using up a place, so the list may have gaps or hold fewer
  // than three.
  for (int32_t c = current; c >= kFirst && list.size() < 3; --c)
    if (open(c)) list.push_back(c);
  return list;
}

// The first chapter is the floor and is returned without asking open about it.
int32_t LastOpenChapter(int32_t n, const ChapterOpen& open) {
  while (n > kFirst && !open(n)) --n;
  return std::max(n, kFirst);
}

void ShiftPageWindow(PageWindow& w, bool forward, int32_t top, const ChapterOpen& open) {
  const int32_t lastOpen = LastOpenChapter(top, open);
  if (forward) {
    // Inside the loaded window only the numbers move. The pages change once current + 1 is
    // maxChapter: from 3-5 at 4, with 6 open and more chapters ahead, page 3 goes, 6 comes in and
    // current becomes 5.
    if (w.current + 1 != w.maxChapter) {
      w.current += 1;
      w.maxChapter = w.current + 1;
      w.minChapter = std::max(kFirst, w.maxChapter - 2);
      return;
    }
    if (w.current + 1 < top && w.current + 1 < lastOpen) {
      w.pages.erase(w.minChapter);
      if (!w.pages.count(w.current + 2) && open(w.current + 2)) w.pages.insert(w.current + 2);
      w.maxChapter = w.current + 2;
      w.minChapter = std::max(kFirst, w.current);
    }
    w.current += 1;
    return;
  }
  if (w.current != w.minChapter + 1 || w.minChapter < kFirst + 1) {
    w.current = std::max(kFirst, w.current - 1);
    w.maxChapter = w.current + (w.current == kFirst ? 2 : 1);
    w.minChapter = std::max(kFirst, w.maxChapter - 2);
    return;
  }
  // Stepping back from 5 in a window of 4-6 drops page 6 and brings in 3, giving 3-5 at 4. erase
  // returns the next iterator, which keeps the loop valid.
  for (auto it = w.pages.lower_bound(w.maxChapter); it != w.pages.end();) it = w.pages.erase(it);
  if (w.current - 1 > kFirst && !w.pages.count(w.current - 2)) {
    w.pages.insert(w.current - 2);
    w.maxChapter = w.current;
    w.minChapter = w.current - 2;
  }
  w.current -= 1;
}

int32_t CardStyle(int32_t chapterPos) {
  // The remainder of a negative number is negative in C++, so 3 is added before the second one: -1
  // gives 2, not -1.
  return ((chapterPos % 3) + 3) % 3;
}

std::pair<std::string, std::string> CardDigits(int32_t chapterPos) {
  const std::string text = std::to_string(std::max(0, chapterPos));
  if (text.size() < 2) return {"0", text};
  return {text.substr(0, 1), text.substr(1, 1)};
}

CardColours CardColoursFor(int32_t style) {
  switch (style) {
    case 1:
      return {"[d81a21]", "[edd500]"};
    case 2:
      return {"[f67d10]", "[d81a21]"};
    default:
      return {"[4888fd]", "[94cdd9]"};
  }
}

GiftBoxLook CardGiftBox(bool hasRecord, bool firstChapter, int32_t stars, const std::vector<int32_t>& thresholds,
                        const GiftStates& s, bool unclaimedStageReward) {
  constexpr std::string_view kOpen = "fubenGiftH", kDone = "fubenGiftL";
  if (!hasRecord) return {kOpen, false};
  GiftBoxLook look;
  // A gift without a threshold counts as not reached, so a short list is never read past its end.
  const auto reached = [&](size_t i) { return i < thresholds.size() && stars >= thresholds[i]; };
  if (firstChapter) {
    look = s.gift[0] == rules::kGiftClaimed ? GiftBoxLook{kDone, false} : GiftBoxLook{kOpen, reached(0)};
  } else if (s.gift[0] != rules::kGiftClaimed) {
    look = {kOpen, reached(0)};
  } else if (s.gift[1] == rules::kGiftClaimed) {
    look = s.gift[2] == rules::kGiftClaimed ? GiftBoxLook{kDone, false} : GiftBoxLook{kOpen, reached(2)};
  } else {
    look = {kOpen, reached(1)};
  }
  // Comes last because an unclaimed stage reward overrides even a box whose gifts are all claimed.
  if (unclaimedStageReward) look = {kOpen, true};
  return look;
}

CardLock CardLockFor(int32_t chapterId, int32_t highestNormalChapter, int32_t level, int32_t neededLevel) {
  const bool locked = highestNormalChapter < chapterId || level < neededLevel;
  return {locked, locked ? "MaskHeibai" : "Mask"};
}

bool ChapterChestDot(const ChapterChests& c) {
  const auto ready = [&](int32_t i) { return c.gifts.gift[i] == rules::kGiftReady; };
  if (c.mode == 1 && (ready(0) || (!c.firstChapter && (ready(1) || ready(2))))) return true;
  if (c.mode == 2 && c.eliteChestReady) return true;
  if (c.mode == 3 && ready(0)) return true;
  const auto claimed = [&](int32_t id) { return std::find(c.claimed.begin(), c.claimed.end(), id) != c.claimed.end(); };
  // Strictly below highest: the highest stage itself doesn't raise the dot through this loop.
  for (const ChestStage& stage : c.stages)
    if (stage.hasChest && stage.battleId < c.highest && !claimed(stage.battleId)) return true;
  if (c.mode != 1 && !c.claimed.empty())
    for (const auto& [id, stars] : c.specialStars)
      if (stars == 3 && !claimed(id)) return true;
  return false;
}

bool GiftClaimable(int32_t mode, bool firstChapter, int32_t stars, const std::vector<int32_t>& thresholds,
                   const GiftStates& s) {
  const int32_t gifts = mode == 1 && !firstChapter ? 3 : 1;
  for (int32_t g = 0; g < gifts; ++g) {
    // Gifts go in order, and the first unclaimed one decides alone. With thresholds 8, 16, 24, 16
    // stars and only the first gift claimed, the second is claimable.
    if (s.gift[g] == rules::kGiftClaimed) continue;
    return static_cast<size_t>(g) < thresholds.size() && stars >= thresholds[static_cast<size_t>(g)];
  }
  return false;
}

float StarRatio(int32_t stars, int32_t maximum) {
  if (maximum <= 0) return 0.0f;
  // The bar never falls below a tenth, even at 0 stars; 15 of 30 gives 0.5.
  return std::clamp(static_cast<float>(stars) / static_cast<float>(maximum), 0.1f, 1.0f);
}

NodeLook NodeLookFor(int32_t battleId, int32_t highest, int32_t starsEntry) {
  // A stage below highest with no star entry counts as cleared with three stars. The highest stage
  // counts as cleared only at three, so two stars there still give Current.
  if (battleId < highest || (battleId == highest && starsEntry == 3))
    return {NodeState::Cleared, starsEntry > 0 ? std::min(starsEntry, 3) : 3};
  if (battleId > highest) return {NodeState::Locked, -1};
  return {NodeState::Current, 0};
}

int32_t DetailStars(int32_t battleId, int32_t highestNormalStage, int32_t starsEntry) {
  return battleId < highestNormalStage && starsEntry == 0 ? 3 : std::clamp(starsEntry, 0, 3);
}

StageLook ChapterStageLook(int32_t battleId, int32_t highest, int32_t s) {
  // Any reached stage won with three stars can be swept (not only the highest one).
  if (s > 0) return {true, s >= 3 && battleId <= highest, std::min(s, 3)};
  if (battleId <= highest) return battleId == highest ? StageLook{true, false, 0} : StageLook{true, true, 3};
  return {false, false, 0};
}

std::string EliteAttemptsText(int32_t attacks) {
  const int32_t left = kAttacks - attacks;
  if (left > 0) return std::to_string(left) + "/" + std::to_string(kAttacks);
  return "[ff0000]0 [-]/" + std::to_string(kAttacks);
}

std::string HardAttemptsText(int32_t attacks) {
  if (attacks == kAttacks) return "[ff0000]0[-]/" + std::to_string(kAttacks);
  return std::to_string(std::max(0, kAttacks - attacks)) + "/" + std::to_string(kAttacks);
}

int32_t SweepAgainCount(int32_t mapType, int32_t fbType, int32_t attackCount) {
  // A single sweep repeats as it was. Larger counts are replaced by the map's fixed batch, so 2 on
  // map type 1 becomes 10.
  if (attackCount <= 1) return attackCount;
  switch (mapType) {
    case 3:
      return fbType == 3 ? 3 : 10;
    case 2:
      return 3;
    case 1:
      return 10;
    default:
      return attackCount;
  }
}

int32_t SweepManyCount(int32_t mode, int32_t fbType) {
  if (mode == 2) return 3;
  if (mode == 3) return fbType == 3 ? 3 : 10;
  return 0;
}

int32_t SweepManyStaminaTimes(int32_t fbType) {
  return fbType == 3 ? 3 : 10;
}

ResetOffer ResetOfferFor(int32_t vip, int32_t resetsDone, int32_t maxVip) {
  // Remaining resets are checked first, so the VIP offer appears only when they are used up and a
  // higher level exists.
  if (resetsDone < rules::ResetsForVip(vip)) return ResetOffer::Confirm;
  if (vip < maxVip) return ResetOffer::Vip;
  return ResetOffer::NoMore;
}

std::vector<int32_t> DropList(int32_t fragment, const std::vector<int32_t>& ids, bool withIds,
                              const std::function<bool(int32_t)>& shown) {
  std::vector<int32_t> out;
  if (fragment > 0 && shown(fragment)) out.push_back(fragment);
  if (!withIds) return out;
  for (int32_t id : ids) {
    // The fragment is already in out, so an equal id is dropped as a duplicate: fragment 5 with
    // ids 5, 0, 7, 7 gives 5, 7 if both are shown.
    if (id <= 0 || std::find(out.begin(), out.end(), id) != out.end() || !shown(id)) continue;
    out.push_back(id);
  }
  return out;
}

Recommendation Recommend(const std::vector<int32_t>& generals, int32_t bossGeneral,
                         const std::function<std::vector<int32_t>(int32_t)>& followersOf,
                         const std::function<size_t(size_t)>& pick) {
  // Collects the generals whose follower list contains the target, in list order.
  auto matchesFor = [&](int32_t target) {
    std::vector<int32_t> m;
    for (int32_t e : generals) {
      const auto followers = followersOf(e);
      if (!followers.empty() && std::find(followers.begin(), followers.end(), target) != followers.end())
        m.push_back(e);
    }
    return m;
  };
  Recommendation r;
  if (std::find(generals.begin(), generals.end(), bossGeneral) != generals.end()) {
    r.matches = matchesFor(bossGeneral);
    if (!r.matches.empty()) {
      r.target = bossGeneral;
      r.bossTarget = true;
      return r;
    }
  }
  // The random retries, bounded: each general of the list once, from a random start.
  if (generals.empty()) return r;
  // The remainder keeps any pick in range, and the empty list has returned above, so it never
  // divides by zero. Four generals from start 2 are tried as 2, 3, 0, 1.
  const size_t start = pick(generals.size()) % generals.size();
  for (size_t k = 0; k < generals.size(); ++k) {
    const int32_t target = generals[(start + k) % generals.size()];
    auto m = matchesFor(target);
    if (!m.empty()) {
      r.target = target;
      r.matches = std::move(m);
      return r;
    }
  }
  return r;
}

int32_t StarGiftSlots(int32_t count) {
  return std::clamp(count, 0, 5);
}

std::pair<int32_t, int32_t> ClearanceProgress(int32_t finishValue, int32_t nextNormalStage) {
  const int32_t target = finishValue - 9999;
  const int32_t progress = nextNormalStage - 10000;
  // The offsets differ by one because the next stage lies one past the last cleared: finish 10005
  // gives target 6, reached at next stage 10006. The inner max keeps clamp's upper bound from
  // dropping below 0, which would be undefined.
  return {std::clamp(progress, 0, std::max(0, target)), target};
}

}  // namespace game::campaign

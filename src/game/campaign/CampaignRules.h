// The campaign screens' rules, plain C++ over ints and lists (kept apart for the table tests): chapter lists and the
// three-page window, card looks, gift states and dots, node and stage looks, attempts labels, sweep counts, drops,
// the recommendation, and the star-gift slots.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game::campaign {

using ChapterOpen = std::function<bool(int32_t chapterId)>;

// The normal mode's pages: the up to three highest chapters when the current one is the top or next to it, else the
// current one with its neighbours (next first); from the first chapter the first three, not past the top.
std::vector<int32_t> NormalChapterList(int32_t top, int32_t current);
// The elite and hard modes' pages: from the current chapter down, the first three open ones, highest first.
std::vector<int32_t> HarderChapterList(int32_t current, const ChapterOpen& open);
// n lowered until it is open, never below the first chapter.
int32_t LastOpenChapter(int32_t n, const ChapterOpen& open);

// The pager's window of at most three pages around the current chapter.
struct PageWindow {
  int32_t current = 0, minChapter = 0, maxChapter = 0;
  std::set<int32_t> pages;  // the chapters that have a page
};
// One slide forward or back: the current chapter moves and the window keeps three pages (made and destroyed).
void ShiftPageWindow(PageWindow& window, bool forward, int32_t top, const ChapterOpen& open);

// A card's style (position mod 3), its number's two digit sprites and its colour codes.
int32_t CardStyle(int32_t chapterPos);
std::pair<std::string, std::string> CardDigits(int32_t chapterPos);
struct CardColours {
  std::string_view number, name;
};
CardColours CardColoursFor(int32_t style);

// The chapter's gift states as the record has them (0 earned not, 1 ready, 2 claimed).
struct GiftStates {
  int32_t gift[3] = {0, 0, 0};
};
// The card's gift box: its sprite and whether it animates.
struct GiftBoxLook {
  std::string_view sprite;
  bool animate = false;
};
GiftBoxLook CardGiftBox(bool hasRecord, bool firstChapter, int32_t stars, const std::vector<int32_t>& thresholds,
                        const GiftStates& states, bool unclaimedStageReward);

// The first unclaimed gift is claimable when the stars reach its threshold (chapter 1000 and the harder modes have
// one gift).
bool GiftClaimable(int32_t mode, bool firstChapter, int32_t stars, const std::vector<int32_t>& thresholds,
                   const GiftStates& states);

// A card's lock: a chapter past the highest normal chapter reached, or one above the player's level, is drawn dark
// (black sprites, grey labels, the grey portrait) and only tells why when tapped.
struct CardLock {
  bool locked = false;
  std::string_view portraitMask;  // the portrait's material
};
CardLock CardLockFor(int32_t chapterId, int32_t highestNormalChapter, int32_t level, int32_t neededLevel);

// What the page's chest dot reads of the current chapter in a mode.
struct ChestStage {
  int32_t battleId = 0;
  bool hasChest = false;  // its ST_Battle "reward_Pos" places a chest
};
struct ChapterChests {
  int32_t mode = 1;
  bool firstChapter = false;
  GiftStates gifts;  // normal: gifts 1..3; elite and hard: their one gift first
  bool eliteChestReady = false;
  int32_t highest = 0;  // the mode's highest stage
  std::vector<ChestStage> stages;
  std::vector<int32_t> claimed;                           // the record's claimed stage chests
  std::vector<std::pair<int32_t, int32_t>> specialStars;  // the special stages' (battle id, stars)
};
// The dot: a gift ready (normal's second and third only past the first chapter; elite's chapter chest; hard's
// gift), or a cleared stage's chest unclaimed, or, in the harder modes once a chest was claimed, a three-star
// special stage's.
bool ChapterChestDot(const ChapterChests& chests);

// The star bar's value: stars over the maximum, clamped to 0.1 .. 1; a maximum of 0 gives 0.
float StarRatio(int32_t stars, int32_t maximum);

// A node of the chapter map: cleared (below the mode's highest stage, or at it with three stars), current or
// locked, and the stars it shows (3 for a cleared stage without an entry, 0 current, -1 locked).
enum class NodeState { Cleared, Current, Locked };
struct NodeLook {
  NodeState state = NodeState::Locked;
  int32_t stars = -1;
};
NodeLook NodeLookFor(int32_t battleId, int32_t highest, int32_t starsEntry);

// The normal stage pop-up's stars: three for a cleared stage without an entry.
int32_t DetailStars(int32_t battleId, int32_t highestNormalStage, int32_t starsEntry);

// The elite and hard pop-up's look: open (with the sweep buttons on a reached three-star stage, or on a stage below
// the highest without an entry) or locked, and the stars shown.
struct StageLook {
  bool open = false, sweep = false;
  int32_t stars = 0;
};
StageLook ChapterStageLook(int32_t battleId, int32_t highest, int32_t starsEntry);

// The attempts label of the two modes for the day's attacks made.
std::string EliteAttemptsText(int32_t attacks);
std::string HardAttemptsText(int32_t attacks);

// The count "sweep again" repeats, by the stage's map type and kind, after a sweep of `attackCount`.
int32_t SweepAgainCount(int32_t mapType, int32_t fbType, int32_t attackCount);
// The count of the elite and hard pop-up's many-sweep button (0 in other modes), and the attacks whose stamina it
// checks.
int32_t SweepManyCount(int32_t mode, int32_t fbType);
int32_t SweepManyStaminaTimes(int32_t fbType);

// The reset offer: the confirmation box while resets remain, the VIP box below the top VIP level, else a tip.
enum class ResetOffer { Confirm, Vip, NoMore };
ResetOffer ResetOfferFor(int32_t vip, int32_t resetsDone, int32_t maxVip);

// The drops a stage shows: the fragment first when shown, then the listed ids in order, each once, skipping ids not
// above 0 and those the item table does not show.
std::vector<int32_t> DropList(int32_t fragment, const std::vector<int32_t>& ids, bool withIds,
                              const std::function<bool(int32_t)>& shown);

// The recommendation: the target (the boss's general, or a member of the list) and the list's members whose
// followers hold it. Each general of the list is tried once at most after the boss; none fits: no target.
struct Recommendation {
  int32_t target = 0;
  std::vector<int32_t> matches;
  bool bossTarget = false;
};
Recommendation Recommend(const std::vector<int32_t>& generals, int32_t bossGeneral,
                         const std::function<std::vector<int32_t>(int32_t)>& followersOf,
                         const std::function<size_t(size_t)>& pick);

// Shown slots of the star-gift row for a count.
int32_t StarGiftSlots(int32_t count);

// The clearance progress as shown: the progress (never past the target) and the target.
std::pair<int32_t, int32_t> ClearanceProgress(int32_t finishValue, int32_t nextNormalStage);

}  // namespace game::campaign

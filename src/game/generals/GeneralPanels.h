// The general menu and its rows, registered by class name, and the rules they draw by (kept apart for tests).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/rules/GeneralRules.h"

namespace game::generals {

// Panel and row templates.
namespace key {
inline constexpr std::string_view PanelPartnerMenu = "PanelPartnerMenu";
inline constexpr std::string_view OnePartnerRow = "OnePartnerRow";
inline constexpr std::string_view OnePartnerSkill = "OnePartnerSkill";
inline constexpr std::string_view OneSkillFloatText = "OneSkillFloatText";  // a risen skill's effect in words
inline constexpr std::string_view OneItemCell = "OneItemCell";
inline constexpr std::string_view PopupAttributeCompare = "PopupAttributeCompare";
inline constexpr std::string_view PopupPowerChange = "PopupPowerChange";
// The items feature's source list, which takes its item through ShowItem.
inline constexpr std::string_view PanelItemSource = "PanelItemSource";
inline constexpr std::string_view PopupBuySkillPoints = "PopupBuySkillPoints";
inline constexpr std::string_view PopupStarMaterial = "PopupStarMaterial";
inline constexpr std::string_view PopupStarUpResult = "PopupStarUpResult";
inline constexpr std::string_view PanelFragmentSource = "PanelFragmentSource";
inline constexpr std::string_view PanelUniversalShardUse = "PanelUniversalShardUse";
inline constexpr std::string_view PanelFollowerPick = "PanelMainPartnerMenuFollower";
inline constexpr std::string_view PanelResetConfirm = "PanelResetConfirm";
inline constexpr std::string_view PanelWeapon = "PanelPartnerWeapon";
inline constexpr std::string_view PanelTitleWeapons = "PanelHeroWeaponActivate";
inline constexpr std::string_view PanelPartnerExtraView = "PanelPartnerExtraView";
inline constexpr std::string_view PanelPartnerHighLevel = "PanelPartnerHighLevel";
inline constexpr std::string_view PanelPartnerSubMenu = "PanelPartnerSubMenu";
inline constexpr std::string_view PopupSkillTip = "PopupSkillTip";
inline constexpr std::string_view PopupStarSkillInfo = "PopupStarSkillInfo";
inline constexpr std::string_view PopupTip = "PopupTip";
inline constexpr std::string_view OneMainPartnerFollower = "OneMainPartnerFollower";
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
inline constexpr std::string_view PanelStageMap = "PanelStageMap";
inline constexpr std::string_view OneGeneralHead = "OneGeneralHead";
inline constexpr std::string_view OneGeneralCard = "OneGeneralCard";
inline constexpr std::string_view OneGeneralSlot = "OneGeneralSlot";
inline constexpr std::string_view OneSkillInfo = "OneSkillInfo";
}  // namespace key

// Message keys.
namespace msg {
inline constexpr std::string_view tabLocked = "MSG_PARTNER_TAB_LOCKED";
inline constexpr std::string_view starTop = "MSG_PARTNER_STAR_TOP";
inline constexpr std::string_view starMax = "MSG_PARTNER_STAR_MAX";
inline constexpr std::string_view promoteNeedLevel = "MSG_PARTNER_PROMOTE_NEED_LEVEL";
inline constexpr std::string_view promoteMax = "MSG_PARTNER_PROMOTE_MAX";
inline constexpr std::string_view followerAddType = "MSG_PARTNER_FOLLOWER_ADDTYPE_";
inline constexpr std::string_view followerNone = "MSG_PARTNER_FOLLOWER_NONE";
inline constexpr std::string_view followerDestined = "MSG_PARTNER_FOLLOWER_DESTINED";
inline constexpr std::string_view followerNeedLineup = "MSG_PARTNER_FOLLOWER_NEED_LINEUP";
inline constexpr std::string_view followerAllInLineup = "MSG_PARTNER_FOLLOWER_ALL_IN_LINEUP";
inline constexpr std::string_view followerSlotLocked[3] = {
    "MSG_PARTNER_FOLLOWER_SLOT1_LOCKED", "MSG_PARTNER_FOLLOWER_SLOT2_LOCKED", "MSG_PARTNER_FOLLOWER_SLOT3_LOCKED"};
inline constexpr std::string_view followerRemoved = "MSG_PARTNER_FOLLOWER_REMOVED";
inline constexpr std::string_view skillPointsFull = "MSG_PARTNER_SKILL_POINTS_FULL";
inline constexpr std::string_view resetNeedGrade = "MSG_PARTNER_RESET_NEED_GRADE";
inline constexpr std::string_view needLevel = "MSG_PARTNER_NEED_LEVEL";
inline constexpr std::string_view skillUnlockTips = "MSG_PARTNER_SKILL_UNLOCK_TIPS";
inline constexpr std::string_view skillNeeds = "MSG_SKILL_NEEDS";
inline constexpr std::string_view skillOr = "MSG_SKILL_OR";
inline constexpr std::string_view skillCombinedLevel = "MSG_SKILL_COMBINED_LEVEL";
inline constexpr std::string_view skillUpgradeEffect = "MSG_SKILL_UPGRADE_EFFECT";  // the effect's template name
inline constexpr std::string_view skillInfoNeeds = "MSG_SKILL_INFO_NEEDS";
inline constexpr std::string_view skillInfoOr = "MSG_SKILL_INFO_OR";
inline constexpr std::string_view skillInfoSpecial = "MSG_SKILL_INFO_SPECIAL";
inline constexpr std::string_view allySkillLevel = "MSG_ALLY_SKILL_LEVEL";
inline constexpr std::string_view starResult = "MSG_PARTNER_STAR_RESULT";
inline constexpr std::string_view resetGrade = "MSG_PARTNER_RESET_GRADE";
inline constexpr std::string_view resetCount = "MSG_PARTNER_RESET_COUNT";
inline constexpr std::string_view resetPrice = "MSG_PARTNER_RESET_PRICE";
inline constexpr std::string_view resetTitle = "MSG_PARTNER_RESET_TITLE";
inline constexpr std::string_view resetEquipTitle = "MSG_EQUIP_RESET_TITLE";
inline constexpr std::string_view resetWrongWord = "MSG_PARTNER_RESET_WRONG_WORD";
inline constexpr std::string_view gradeBand = "MSG_PARTNER_GRADE_BAND";
inline constexpr std::string_view followingSuffix = "MSG_PARTNER_FOLLOWING";
inline constexpr std::string_view subMenuMode = "MSG_PARTNER_SUBMENU_";  // followed by the mode, the panel's title
// The weapon looks: a stage's name (followed by 0..7), the current and reached marks, the locked tip ({0} the
// stage's name); the effects by name; the title weapons' texts (followed by 1..3) and the tips of a title not held.
inline constexpr std::string_view weaponStage = "MSG_PARTNER_WEAPON_ACTIVE_";
inline constexpr std::string_view weaponCurrent = "MSG_PARTNER_WEAPON_CURRENT";
inline constexpr std::string_view weaponReached = "MSG_PARTNER_WEAPON_REACHED";
inline constexpr std::string_view weaponLocked = "MSG_PARTNER_WEAPON_LOCKED";
inline constexpr std::string_view weaponBackgroundEffect = "MSG_PARTNER_WEAPON_BG_EFFECT";
inline constexpr std::string_view weaponMarkerEffect = "MSG_PARTNER_WEAPON_MARKER_EFFECT";
inline constexpr std::string_view weaponPedestal = "MSG_PARTNER_WEAPON_PEDESTAL";
inline constexpr std::string_view weaponLandingEffect = "MSG_PARTNER_WEAPON_LANDING_EFFECT";
inline constexpr std::string_view weaponBurstEffect = "MSG_PARTNER_WEAPON_BURST_EFFECT";
inline constexpr std::string_view titleWeapon = "MSG_PARTNER_WANZHE_WEAPON_ACTIVE_";
inline constexpr std::string_view titleWeaponTip = "MSG_PARTNER_WANZHE_WEAPON_TIP_";
}  // namespace msg

// Global ints of the menu.
namespace menustore {
inline constexpr std::string_view guideActive = "guideActive";
inline constexpr std::string_view guideStep = "guideStep";
inline constexpr std::string_view guideLine = "tutorialLine";  // the running guide line
inline constexpr std::string_view stageProgress = "highestNormalStage";
inline constexpr std::string_view expNeeded = "expNeeded";
inline constexpr std::string_view shownStarLevel = "shownStarLevel";
inline constexpr std::string_view starFragmentsNeeded = "starFragmentsNeeded";
inline constexpr std::string_view weaponGeneralId = "weaponGeneralId";
inline constexpr std::string_view subMenuGeneralId = "subMenuGeneralId";
inline constexpr std::string_view subMenuFlag = "subMenuFlag";
inline constexpr std::string_view skillTipBlocked = "skillTipBlocked";
inline constexpr std::string_view otherPlayerSkillView = "otherPlayerSkillView";
inline constexpr std::string_view otherPlayerSkillGenerals = "otherPlayerSkillGenerals";
inline constexpr std::string_view otherPlayerAccount = "otherPlayerAccount";
inline constexpr std::string_view pendingWeaponGrade = protocol::generalstore::pendingWeaponGrade;
}  // namespace menustore

// The new-player guide line whose row points at the promotion: its step goes on once the promotion's showcase and
// attribute comparison are closed, so the next row never lies under them.
inline constexpr int32_t kPromotionGuideLine = 3;

// The list's sort key of a general: line-up first, each group by descending power; a taken key moves up by one.
int32_t SortKeyBase(bool inLineup, int32_t power);
// Keys for generals in store order, ties resolved as the list does.
std::vector<int32_t> SortKeys(const std::vector<std::pair<bool, int32_t>>& lineupAndPower);

// Tab n's unlock stage: the page opens once the highest normal stage reaches it; none for tabs always open.
std::optional<int32_t> TabUnlockStage(int32_t tab);
// The stage whose place the locked tip names.
std::optional<int32_t> TabTipStage(int32_t tab);
// The guide line whose step a tab advances (tab 0, the promotion page, line 3's).
std::optional<int32_t> TabGuideLine(int32_t tab);

// The exp bar's width fraction: exp over need, at least 1 percent, at most whole.
float ExpBarFraction(int32_t exp, int32_t need);

// The constellation pattern of a star level: point and line child indexes in lighting order.
struct StarPattern {
  std::vector<int32_t> points, lines;
};
StarPattern StarPatternOf(int32_t starLevel);
// The list index of the star tables for a star value (one lower in the cap band) and the steps done.
int32_t StarTableIndex(int32_t starValue, int32_t initialStars);
int32_t StarStepsDone(int32_t starValue, int32_t stepFragments);
// The first call of the star-up animation (`AnimateStarStep`'s arguments) after a star step: from the level and
// steps before to those now; a crossing lights the rest of the old level's `stepsOfLevelBefore` steps and then
// the new level's. None when nothing moved forward.
struct StarStepPlan {
  int32_t level = 0, from = 0, count = 0, next = 0, promoted = 0;
  friend bool operator==(const StarStepPlan&, const StarStepPlan&) = default;
};
std::optional<StarStepPlan> StarAnimationPlan(int32_t levelBefore, int32_t stepsBefore, int32_t level, int32_t steps,
                                              int32_t stepsOfLevelBefore);

// A follower slot's share of the follower's attribute: whole for the destined follower, else half.
int32_t FollowerBonus(int32_t attribute, bool destined);
// Whether follower slot i is open at these stars.
bool FollowerSlotOpen(int32_t slot, int32_t stars);

// Relations lit: partners 0..2 when held, 3..5 from the record's relation states (entries 0, 4, 5).
int32_t RelationStateIndex(int32_t relation);

// The skill points as shown now: the stored count with the points refilled since, and the wait for the next one;
// `secondsLeft` is none when no time is stored.
struct ShownSkillPoints {
  int32_t points = 0, secondsLeft = 0;
};
ShownSkillPoints SkillPointsNow(int32_t storedPoints, std::optional<int32_t> secondsLeft);
// The skill points line: points, then the countdown to the next one, or the full text.
std::string SkillPointsLine(int32_t points, int32_t secondsLeft, std::string_view fullText);

// The experience item suggested when none is held: the last whose level threshold the player has reached.
int32_t SuggestedExpItem(int32_t playerLevel);

// A card's background frame of an aptitude: "partnerBg" + index, the rarest tinted.
struct CardFrame {
  int32_t index = 0;
  bool tinted = false;
};
CardFrame CardFrameOf(int32_t aptitude);
// A list row's rarity badge and frame of an aptitude; none below 16.
struct Rarity {
  std::string_view badge, frame;
  bool tinted = false;
};
std::optional<Rarity> RarityOf(int32_t aptitude);
// A general not owned: its fragments held against those that recruit it.
struct RecruitState {
  std::string text;
  bool ready = false;
};
RecruitState RecruitStateOf(int32_t held, int32_t needed);
// Where a head's star row stands so that its shown stars are centred.
float HeadStarsOffset(float cellWidth, int32_t stars);

// ValueText of a skill row: a skill table value of a kind at a level, as the row writes it ("" for none).
struct SkillValues {
  std::function<double(std::string_view column)> number;
  std::function<std::vector<double>(std::string_view column)> list;
};
std::string SkillValueText(const SkillValues& skill, int32_t valueKind, int32_t level);
// The combined skill of a general: its id followed by the digits of the partner held (else the alternative), for
// every partner entry of 10001 or more; the last decides. Other entries keep `skillId`.
int32_t CombinedSkillId(int32_t id, int32_t skillId, const std::vector<int32_t>& partners,
                        const std::function<bool(int32_t)>& held);
// A locked combined skill's partners: `needs`, the general's name, then each partner (alternatives joined by `or`).
std::string CombinedPartnerList(const std::string& ownName, const std::vector<int32_t>& partners,
                                const std::string& needs, const std::string& orText);

// What a general's reset returns: its promotion materials of the grades climbed (in table order, one entry per
// item) and their coins as reward id 1; the total counts the items, not the coins.
struct GeneralRefund {
  std::vector<std::pair<int32_t, int32_t>> items;
  int32_t total = 0;
};
GeneralRefund GeneralResetRefund(int32_t grade, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts);
// A promotion grade's name: its colour band, then "+" and its step within the band from 1.
std::string GradeName(int32_t grade);
// The reset confirmation's word: "ok" in any letter case, nothing around it.
bool IsConfirmWord(std::string_view text);
// The follower picker's sort keys for (general, score) in list order, a current follower scoring -1: current
// followers from 0, the others by falling score, a taken key moving to the next free one.
std::vector<std::pair<int32_t, int32_t>> FollowerCandidateKeys(const std::vector<std::pair<int32_t, int32_t>>& scored);

// The weapon stage of a promotion grade (0..7, a negative grade 0) and the grade each stage's model shows.
using rules::general::WeaponStageOf;
int32_t WeaponStageGrade(int32_t stage);
// A weapon type's looks (1..8): the effect prefix (stage s shows prefix + (s + 1)), their scale and height.
struct WeaponLook {
  std::string_view prefix;
  float scale = 0, height = 0;
};
std::optional<WeaponLook> WeaponLookOf(int32_t weaponType);
// A stage label's colour, stage 0..7 (white outside).
struct StageColour {
  uint8_t r = 255, g = 255, b = 255;
};
StageColour WeaponStageColour(int32_t stage);
// The title weapons' slots top to bottom: the title level each shows (slot 0 level 3), its pedestal and its look.
struct TitleWeaponSlot {
  int32_t level = 0, textSuffix = 0, pedestal = 0;
  std::string_view look;
};
const std::array<TitleWeaponSlot, 3>& TitleWeaponSlots();

void RegisterGeneralPanels();

}  // namespace game::generals

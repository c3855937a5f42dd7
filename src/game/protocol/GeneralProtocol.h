// The general protocol of ProcessNetwork: the development requests (1501..1527), the 1500 family's replies, the
// promotion follow-up, the star fragment ratio and the tally value rules; the ranking replies and small requests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace net {
class DynNetObject;
}

namespace game::protocol {

class ProcessNetwork;
class HomeReplyHost;

// Global store entries shared with the general menu.
namespace generalstore {
inline constexpr std::string_view selectedGeneralId = "selectedGeneralId";
inline constexpr std::string_view nextLevelExp = "nextLevelExp";
inline constexpr std::string_view expFeedReply = "expFeedReply";
inline constexpr std::string_view expFeedPending = "expFeedPending";
inline constexpr std::string_view starUpDone = "starUpDone";
inline constexpr std::string_view starValueBefore = "starValueBefore";
inline constexpr std::string_view starProgressBefore = "starProgressBefore";
inline constexpr std::string_view skillUpDone = "skillUpDone";
inline constexpr std::string_view attributeTextBefore = "attributeTextBefore";
inline constexpr std::string_view promotedGeneralId = "promotedGeneralId";
// The grade a promotion of `promotedGeneralId` reached when it opened the next weapon stage, until the weapon panel
// has shown its activation; 0 for none.
inline constexpr std::string_view pendingWeaponGrade = "pendingWeaponGrade";
inline constexpr std::string_view allFollowerIds = "allFollowerIds";
inline constexpr std::string_view followerSlot = "selectedFollowerSlot";
// ProcessNetwork's object store: the ranking pages gathered so far.
inline constexpr std::string_view rankPages = "rankPages";
}  // namespace generalstore

// Panels the replies reach.
namespace generalpanel {
inline constexpr std::string_view PanelPartnerMenu = "PanelPartnerMenu";
inline constexpr std::string_view PopupPowerChange = "PopupPowerChange";
inline constexpr std::string_view PopupAttributeCompare = "PopupAttributeCompare";
inline constexpr std::string_view PopupRewardItems = "PanelGetRewardsShow";
inline constexpr std::string_view PanelFollowerPicker = "PanelMainPartnerMenuFollower";
inline constexpr std::string_view PanelPartnerList = "PanelPartnerList";
inline constexpr std::string_view PanelGeneralObtained = "PanelGeneralObtained";
inline constexpr std::string_view PanelResetConfirm = "PanelResetConfirm";
inline constexpr std::string_view PanelHuFu = "PanelHuFu";
inline constexpr std::string_view PanelPartnerDevelop = "PanelPartnerDevelop";
inline constexpr std::string_view PanelTallySkillReroll = "PanelTallySkillReroll";
inline constexpr std::string_view PanelItemRowInfo = "PanelItemRowInfo";
inline constexpr std::string_view OnePartnerGetNewWeapon = "OnePartnerGetNewWeapon";
inline constexpr std::string_view PanelRanking = "PanelRanking";
inline constexpr std::string_view PanelFortuneWheel = "PanelFortuneWheel";
inline constexpr std::string_view PanelRankReward = "PanelRankReward";
inline constexpr std::string_view OneTowerRankReward = "OneTowerRankReward";  // the underground tower's
inline constexpr std::string_view PanelCountryWarField = "PanelCountryWarField";
inline constexpr std::string_view PanelAllyBoss = "PanelAllyBoss";
inline constexpr std::string_view PanelArena = "PanelArena";
inline constexpr std::string_view PanelChengZhangSuccessMenu = "PanelChengZhangSuccessMenu";
inline constexpr std::string_view PanelTopBar = "MainCityPanel";
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
}  // namespace generalpanel

// Grades whose promotion brings a new weapon look.
bool PromotionBringsWeapon(int32_t grade);

// (starValue % 10000) / shengXingCounts[starValue / 10000 - shengXing]; 0 when the entry is 0 or outside the list.
int32_t StarFragmentRatio(int32_t starValue, int32_t initialStars, const std::vector<int32_t>& countsPerLevel);

// A general tally list of exactly 5 entries whose entry 0 names a held general: entries 1..4 into its
// extraValues "19".."22". False (nothing changed) otherwise.
bool ApplyGeneralTallyValues(const core::Value& generals, const core::Value& list);
// A tally list: 5 entries set ownerId and tallyValue2..4; 2 entries (a swap) set ownerId only.
bool ApplyTallyValues(const core::Value& tallies, const core::Value& list, size_t expectedSize);

// What the red-dot pass hands the equipment hint check of one general.
struct EquipHintInputs {
  int32_t money = 0;
  int32_t generalId = 0;
  core::Value general;  // the general's record
  int32_t fifthSlotMaterial = 0, sixthSlotMaterial = 0;
  core::Value bag;  // item id -> item record
  int32_t fifthSlotPoints = 0, sixthSlotPoints = 0;
};
// The flags of ProcessNetwork's bool store it writes: equipHint/awakenHint + general + "_" + slot, tallyHint +
// general. Malformed lists end the check with a warning; flags already written stay.
void CheckEquipHints(ProcessNetwork& pn, const EquipHintInputs& inputs);
std::string EquipHintKey(std::string_view prefix, int32_t general, int32_t slot);

// Registers the senders as operations, the 1500 and 2900 families' handlers, the follow-up members and
// `CheckEquipHints`. `ui` reaches the main layer; null: the default.
void RegisterGeneralProtocol(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui = nullptr);

}  // namespace game::protocol

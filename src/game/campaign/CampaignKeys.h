// The campaign's names: panel templates, global store keys, message keys, atlases, pictures and sounds.
#pragma once

#include <string_view>

namespace game::campaign {

// Panel and row templates (and the menus the main screen knows the campaign by).
namespace key {
// Holds the text constants by which campaign code names templates, stored values, messages,
// pictures and tables, grouped in namespaces by what the text is looked up in. Nothing runs here:
// each constant is a compile-time view of a string literal, shared by the sources that include the
// header. The compiler checks the C++ identifier but not the text, so a changed literal still
// builds and simply names something else. The views have one common type, so a message key passed
// where a template name is wanted also compiles.
inline constexpr std::string_view PanelChapterSelect = "PanelChapterSelect";
// Several names differ by one word, such as PanelChapterMap and PanelChapterWorldMap, or
// PanelChapterStages and PanelStageDetail. Swapping two of them builds without a warning, so
// compare the whole name when changing a call.
inline constexpr std::string_view PanelChapterMap = "PanelChapterMap";
inline constexpr std::string_view PanelCampaignChapters = "PanelCampaignChapters";
inline constexpr std::string_view PanelChapterWorldMap = "PanelChapterWorldMap";
inline constexpr std::string_view PanelFuBenStageMap = "PanelFuBenStageMap";
inline constexpr std::string_view OneThreePipIndicator = "OneThreePipIndicator";
inline constexpr std::string_view PanelStageDetail = "PanelStageDetail";
inline constexpr std::string_view PanelChapterStages = "PanelChapterStages";
inline constexpr std::string_view PanelStageSweep = "PanelStageSweep";
inline constexpr std::string_view OneSweepRow = "OneSweepRow";
inline constexpr std::string_view PanelNewChapterOpen = "PanelNewChapterOpen";
inline constexpr std::string_view OneChapterStarGift = "OneChapterStarGift";
inline constexpr std::string_view PopupChestRewards = "PopupChestRewards";
inline constexpr std::string_view OneNpcTalk = "OneNpcTalk";
inline constexpr std::string_view OneChapterDot = "OneChapterDot";
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
inline constexpr std::string_view PopupBuyStamina = "PopupBuyStamina";
inline constexpr std::string_view PanelChargeShop = "PanelChargeShop";
// The word Panel comes last in this name, and TutorialGuide below has none, so a test for names
// starting with "Panel" would miss both.
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
inline constexpr std::string_view PanelPartnerMenu = "PanelPartnerMenu";
inline constexpr std::string_view PanelPartnerDevelop = "PanelPartnerDevelop";
inline constexpr std::string_view PanelItemDetail = "PanelItemDetail";
inline constexpr std::string_view OneCostItemRow = "OneCostItemRow";
// The PT, JY and DY parts of these three menu names appear again, in the same order, in
// kAnnouncementKeys.
inline constexpr std::string_view PanelPTFuBenMenu = "PanelPTFuBenMenu";
inline constexpr std::string_view PanelJYFuBenMenu = "PanelJYFuBenMenu";
inline constexpr std::string_view PanelDYFuBenMenu = "PanelDYFuBenMenu";
inline constexpr std::string_view PanelDYFuBenBattleMenu = "PanelDYFuBenBattleMenu";
inline constexpr std::string_view PanelDailyQuest = "PanelDailyQuest";
inline constexpr std::string_view OneChallengeLevel = "OneChallengeLevel";
inline constexpr std::string_view PanelRelicDungeon = "PanelRelicDungeon";
}  // namespace key

// Global int store.
namespace store {
inline constexpr std::string_view CampaignMode = "CampaignMode";
// The highest stage and chapter reached in each mode, written by UpdateChapterProgress.
inline constexpr std::string_view highestNormalStage = "highestNormalStage";
inline constexpr std::string_view highestEliteStage = "highestEliteStage";
inline constexpr std::string_view highestHardStage = "highestHardStage";
// Chapter and stage are separate values with separate numbering in the rules: CardLockFor compares
// a chapter with the highest chapter, while DetailStars compares a battle id with the highest
// stage. Both are plain integers, so mixing the keys up wouldn't be caught by the compiler.
inline constexpr std::string_view highestNormalChapter = "highestNormalChapter";
inline constexpr std::string_view highestEliteChapter = "highestEliteChapter";
inline constexpr std::string_view highestHardChapter = "highestHardChapter";
// The jump keys start with a capital and the highest ones above with a small letter. Key text
// built at run time has to keep that difference.
inline constexpr std::string_view JumpChapterNormal = "JumpChapterNormal";
inline constexpr std::string_view JumpChapterElite = "JumpChapterElite";
inline constexpr std::string_view JumpChapterHard = "JumpChapterHard";
inline constexpr std::string_view guideActive = "guideActive";
inline constexpr std::string_view guideStep = "guideStep";
inline constexpr std::string_view campaignEntry = "campaignEntry";  // set by a card's tap; the scene reads it
// The one key in this namespace whose text differs from its identifier. Searching the sources or
// stored data for "buildAtOnce" won't find uses of the literal "buildNodesAtOnce".
inline constexpr std::string_view buildAtOnce = "buildNodesAtOnce";
inline constexpr std::string_view maxVipLevel = "maxVipLevel";
// The general ids the stage detail's recommendation draws from.
inline constexpr std::string_view recommendGenerals = "recommendGenerals";
// The challenge level the line-up fights and its tier mode; the challenge guide's flag.
inline constexpr std::string_view challengeLevelId = "challengeLevelId";
inline constexpr std::string_view challengeTierMode = "challengeTierMode";
}  // namespace store

// Message keys.
namespace msg {
// A prefix, not a whole key: the trailing underscore expects a suffix, so adding "3" gives
// "MSG_FUBEN_CHAPTER_NAME_3". A string_view has to be turned into a std::string before it is
// joined to one with +.
inline constexpr std::string_view chapterName = "MSG_FUBEN_CHAPTER_NAME_";
inline constexpr std::string_view chapterNeedLevel = "MSG_FUBEN_CHAPTER_NEED_LEVEL";
inline constexpr std::string_view chapterLockLabel = "MSG_FUBEN_CHAPTER_LOCK_LABEL";
inline constexpr std::string_view chapterLocked = "MSG_FUBEN_CHAPTER_LOCKED";
inline constexpr std::string_view eliteLocked = "MSG_FUBEN_ELITE_LOCKED";
inline constexpr std::string_view hardLocked = "MSG_FUBEN_HARD_LOCKED";
inline constexpr std::string_view sweepLevel = "MSG_FUBEN_SWEEP_LEVEL";
inline constexpr std::string_view recommend = "MSG_FUBEN_RECOMMEND";
// The titles name a count in their key, while the counts come from the rules: SweepManyCount can
// return 3 as well as 10, so the key alone doesn't tell how many sweeps run.
inline constexpr std::string_view sweepTitleTen = "MSG_SWEEP_TITLE_TEN";
inline constexpr std::string_view sweepTitleOnce = "MSG_SWEEP_TITLE_ONCE";
inline constexpr std::string_view sweepBusy = "MSG_SWEEP_BUSY";
inline constexpr std::string_view sweepRound = "MSG_SWEEP_ROUND";
inline constexpr std::string_view sweepTotals = "MSG_SWEEP_TOTALS";
inline constexpr std::string_view sweepExp = "MSG_SWEEP_EXP";
inline constexpr std::string_view kindBoss = "MSG_STAGE_KIND_BOSS";
inline constexpr std::string_view kindOther = "MSG_STAGE_KIND_OTHER";
inline constexpr std::string_view prevHintElite = "MSG_STAGE_PREV_HINT_ELITE";
inline constexpr std::string_view prevHintHard = "MSG_STAGE_PREV_HINT_HARD";
inline constexpr std::string_view attemptsUsed = "MSG_STAGE_ATTEMPTS_USED";
inline constexpr std::string_view attemptsRemain = "MSG_STAGE_ATTEMPTS_REMAIN";
inline constexpr std::string_view noMoreResets = "MSG_STAGE_NO_MORE_RESETS";
inline constexpr std::string_view resetText = "MSG_STAGE_RESET_TEXT";
inline constexpr std::string_view resetOk = "MSG_STAGE_RESET_OK";
inline constexpr std::string_view vipText = "MSG_STAGE_VIP_TEXT";
inline constexpr std::string_view vipOk = "MSG_STAGE_VIP_OK";
inline constexpr std::string_view clearFirst = "MSG_STAGE_CLEAR_FIRST";
// The other prefix among the message keys; looked up without a suffix, it is a different key from
// the ones it is meant to start.
inline constexpr std::string_view guidedTarget = "MSG_MUBIAOZHIYIN_";
inline constexpr std::string_view chestStage = "MSG_CHEST_STAGE";
inline constexpr std::string_view chestGift = "MSG_CHEST_GIFT";
inline constexpr std::string_view chestCondition = "MSG_CHEST_CONDITION";
inline constexpr std::string_view chestNotReached = "MSG_CHEST_NOT_REACHED";
inline constexpr std::string_view questProgress = "MSG_QUEST_PROGRESS";
inline constexpr std::string_view questActivity = "MSG_QUEST_ACTIVITY";
// The texts of this key and the next two carry CAPTION, which their identifiers leave out.
// questLevelLocked below is a separate message, so the two locked texts can be changed
// independently.
inline constexpr std::string_view questLocked = "MSG_QUEST_CAPTION_LOCKED";
inline constexpr std::string_view questGo = "MSG_QUEST_CAPTION_GO";
inline constexpr std::string_view questClaim = "MSG_QUEST_CAPTION_CLAIM";
inline constexpr std::string_view questAllyExp = "MSG_QUEST_REWARD_ALLY_EXP";
inline constexpr std::string_view questPersonalExp = "MSG_QUEST_REWARD_PERSONAL_EXP";
inline constexpr std::string_view questLevelLocked = "MSG_QUEST_LEVEL_LOCKED";
inline constexpr std::string_view questStageFirst = "MSG_QUEST_STAGE_FIRST";
inline constexpr std::string_view questNotOpenNow = "MSG_QUEST_NOT_OPEN_NOW";
inline constexpr std::string_view questFeatureNotOpen = "MSG_QUEST_FEATURE_NOT_OPEN";
inline constexpr std::string_view questChestTitle = "MSG_QUEST_CHEST_TITLE";
inline constexpr std::string_view questChestCondition = "MSG_QUEST_CHEST_CONDITION";
inline constexpr std::string_view bossPay = "MSG_BOSS_PAY";
inline constexpr std::string_view bossClaim = "MSG_BOSS_CLAIM";
inline constexpr std::string_view bossClaimed = "MSG_BOSS_CLAIMED";
inline constexpr std::string_view bossNoGold = "MSG_BOSS_NO_GOLD";
inline constexpr std::string_view bossEventTime = "MSG_BOSS_EVENT_TIME";
inline constexpr std::string_view bossBeaten = "MSG_BOSS_BEATEN";
inline constexpr std::string_view bossAhead = "MSG_BOSS_AHEAD";
inline constexpr std::string_view bossMyDamage = "MSG_BOSS_MY_DAMAGE";
inline constexpr std::string_view bossThousand = "MSG_BOSS_THOUSAND";
inline constexpr std::string_view bossEnded = "MSG_BOSS_ENDED";
inline constexpr std::string_view bossRemaining = "MSG_BOSS_REMAINING";
inline constexpr std::string_view bossChestTitle = "MSG_BOSS_CHEST_TITLE";
// The boss and stone chests each have their own ready and hint keys. A wording change to one pair
// leaves the other as it was.
inline constexpr std::string_view bossChestReady = "MSG_BOSS_CHEST_READY";
inline constexpr std::string_view bossChestHint = "MSG_BOSS_CHEST_HINT";
inline constexpr std::string_view challengeTiers = "MSG_CHALLENGE_TIERS";
inline constexpr std::string_view challengeHall = "MSG_CHALLENGE_HALL";
inline constexpr std::string_view challengeShip = "MSG_CHALLENGE_SHIP";
inline constexpr std::string_view challengeUnlock = "MSG_CHALLENGE_UNLOCK";
inline constexpr std::string_view challengeCooling = "MSG_CHALLENGE_COOLING";
inline constexpr std::string_view challengeNoTries = "MSG_CHALLENGE_NO_TRIES";
inline constexpr std::string_view challengeDrop = "MSG_CHALLENGE_DROP";
inline constexpr std::string_view hallRewardScore = "MSG_HALL_REWARD_SCORE";
inline constexpr std::string_view stoneChapterName = "MSG_STONE_CHAPTER_NAME";
inline constexpr std::string_view stoneNoRank = "MSG_STONE_NO_RANK";
inline constexpr std::string_view stoneResetsLeft = "MSG_STONE_RESETS_LEFT";
inline constexpr std::string_view stoneResetsNone = "MSG_STONE_RESETS_NONE";
inline constexpr std::string_view stoneNoResetsToday = "MSG_STONE_NO_RESETS_TODAY";
// The identifier and the literal use different words here. The literal is what a lookup sees, so
// its spelling must stay equal to the entry in the message data.
inline constexpr std::string_view stoneResetNeedVip = "MSG_STONE_RESET_FAILD_VIP";
inline constexpr std::string_view stoneResetAsk = "MSG_STONE_RESET_ASK";
inline constexpr std::string_view stoneRulesTitle = "MSG_STONE_SEIZE_RULES_TITLE";
inline constexpr std::string_view stoneRules = "MSG_STONE_RULES_TEXT";
inline constexpr std::string_view stoneTooEarly = "MSG_STONE_TOO_EARLY";
inline constexpr std::string_view stoneAlreadyDone = "MSG_STONE_ALREADY_DONE";
inline constexpr std::string_view stoneGameHands = "MSG_STONE_GAME_HANDS";
inline constexpr std::string_view stoneGameDice = "MSG_STONE_GAME_DICE";
inline constexpr std::string_view stoneChestReady = "MSG_STONE_CHEST_READY";
inline constexpr std::string_view stoneChestHint = "MSG_STONE_CHEST_HINT";
inline constexpr std::string_view towerFloorUnit = "MSG_TOWER_FLOOR_UNIT";
inline constexpr std::string_view towerSweepTime = "MSG_TOWER_SWEEP_TIME";
// This key is also the beginning of towerRankReward, so it must be matched as a whole; a search by
// prefix would find both.
inline constexpr std::string_view towerRank = "MSG_TOWER_RANK";
inline constexpr std::string_view towerRankReward = "MSG_TOWER_RANK_REWARD";
inline constexpr std::string_view towerUnranked = "MSG_TOWER_UNRANKED";
inline constexpr std::string_view relicDungeonOpen = "MSG_RELIC_DUNGEON_OPEN";
inline constexpr std::string_view relicDungeonClosed = "MSG_RELIC_DUNGEON_CLOSED";
inline constexpr std::string_view relicDungeonBattle = "MSG_RELIC_DUNGEON_BATTLE";
// Effects named by localised texts.
inline constexpr std::string_view giftEffect = "MSG_EFFECT_CHAPTER_GIFT";
// Takes two steps to use: the key is looked up first, and the text found is the effect's name.
// Passing the constant straight to an effect loader would ask for an effect called
// "MSG_EFFECT_GUIDE_HINT". kChestEffectName further down is a direct name and needs no lookup.
inline constexpr std::string_view guideHintEffect = "MSG_EFFECT_GUIDE_HINT";
inline constexpr std::string_view chestEffect = "MSG_EFFECT_STAGE_CHEST";
inline constexpr std::string_view guidedFightEffect = "MSG_EFFECT_GUIDED_FIGHT";
}  // namespace msg

// Atlases, picture folders, pictures, sounds and preference keys.
inline constexpr std::string_view kCommonAtlas = "ChapterCommon";
// Also the start of kCommonAtlas, so a test for this prefix alone accepts "ChapterCommon" along
// with the atlases of single chapters.
inline constexpr std::string_view kChapterAtlasPrefix = "Chapter";
// Ends with a slash, so an atlas name can be joined on directly: with kCommonAtlas it gives
// "Interface/campaign/ChapterCommon". Adding another slash would double it.
inline constexpr std::string_view kAtlasFolder = "Interface/campaign/";
namespace folder {
inline constexpr std::string_view ChapterImg = "ChapterImg";
inline constexpr std::string_view BattleMap = "BattleMap";
inline constexpr std::string_view Char = "Char";
// StoryDialoguePanel passes the same text to LoadImage as its first argument, but as its own
// literal, so a rename here doesn't reach that call.
inline constexpr std::string_view CharHead = "CharHead";
inline constexpr std::string_view HuoDongSystem = "HuoDongSystem";
}  // namespace folder
namespace picture {
// The picture names include their ".png" ending, as kResetTitle does, while the sound names below
// have none. Code that adds an extension itself would double it on these.
inline constexpr std::string_view chapterBg = "chapterBg.png";
inline constexpr std::string_view ChapterRuKouBg = "ChapterRuKouBg.png";
inline constexpr std::string_view clearanceIcon = "tongGuanJianLi_Ico2.png";
}  // namespace picture
inline constexpr std::string_view kNewChapterSound = "openNewChapter", kChallengeWonSound = "St_shengli";
inline constexpr std::string_view kChestEffectName = "UI-fuben-bx-td-eff";
inline constexpr std::string_view kCurrentChapterEffect = "UI_Chapter_eff.P";
// Each entry is a prefix ending in an underscore. Indices run from 0 to 2, while the modes in
// CampaignRules.cpp run from 1 to 3, so using mode 3 directly as an index would read past the end.
inline constexpr std::string_view kAnnouncementKeys[3] = {"FuBenSystem_PTChapter_", "FuBenSystem_JYChapter_",
                                                          "FuBenSystem_DYChapter_"};
inline constexpr std::string_view kResetTitle = "ResetChapter.png";

// Tables.
inline constexpr std::string_view ST_Chapter = "ST_Chapter";
// Differs from ST_Chapter by its first letter only, yet names another table. Either constant
// compiles in a table lookup, so check which one a column belongs to.
inline constexpr std::string_view KT_Chapter = "KT_Chapter";
inline constexpr std::string_view ST_Battle = "ST_Battle";
inline constexpr std::string_view ST_NpcTeam = "ST_NpcTeam";
inline constexpr std::string_view ST_Item = "ST_Item";
inline constexpr std::string_view ST_Char = "ST_Char";
inline constexpr std::string_view ST_HuoDongSystemReward = "ST_HuoDongSystemReward";

}  // namespace game::campaign

// Command ids of the JSON game protocol: the "func" of a request and of a reply, and the "subFunc" that picks a
// handler inside a reply family. The client sends and dispatches by them, the game server serves and answers by
// them. Requests are named after the client call that sends them, replies after their handler.
#pragma once

#include <cstdint>

namespace game::rules {

// "func" of a request.
namespace Func {
inline constexpr int32_t kRequestShopList = 1001;
inline constexpr int32_t kRequestShopRefresh = 1003;
inline constexpr int32_t kRequestShopBuy = 1004;
inline constexpr int32_t kStageFightBegin = 1100;
inline constexpr int32_t kStageFightReport = 1102;  // the battle result report
// Stages: a fight (count 0) or a sweep (count 1 to 10), a reset of the day's attacks, two requests no screen
// sends, and the chapter chest.
inline constexpr int32_t kSendStageBattle = 1201;
inline constexpr int32_t kRequestPvpQuit = 3112;  // the player leaves the running fight
inline constexpr int32_t kSendResetStage = 1203;
inline constexpr int32_t kSendStageRequest = 1205;
inline constexpr int32_t kSendChapterGiftClaim = 1207;
inline constexpr int32_t kSendChapterChestClaim = 1208;
// Items: use, sale and the selection chest's exchange; experience items for diamonds.
inline constexpr int32_t kSendUseItem = 1301;
inline constexpr int32_t kSendSellItems = 1305;
inline constexpr int32_t kSendExchangeItem = 1308;
inline constexpr int32_t kBuyExpItems = 1513;
inline constexpr int32_t kUseUniversalShards = 1515;
// A general's skill levels and its star skill's rise.
inline constexpr int32_t kSendPartnerSkillLevelsRequest = 1519;
inline constexpr int32_t kSendStarSkillUp = 1521;
// The line-up the formation screen keeps.
inline constexpr int32_t kSendFormationLineup = 1529;
// Equipment: strengthen, promote, awaken, take an awakening back, reset a general's six pieces.
inline constexpr int32_t kSendEquipLevelUp = 1601;
inline constexpr int32_t kSendEquipPromote = 1603;
inline constexpr int32_t kSendEquipAwaken = 1605;
inline constexpr int32_t kSendResetEquipAwaken = 1607;
inline constexpr int32_t kSendResetEquipment = 1611;
// Gems: inlay and take-off, refine and keep the roll, compose, decompose; the stone chapters' chests and games.
inline constexpr int32_t kSendInlayGem = 5301;
inline constexpr int32_t kSendRefineGem = 5303;
inline constexpr int32_t kSendApplyRefine = 5305;
inline constexpr int32_t kSendComposeGems = 5307;
inline constexpr int32_t kSendStoneChapterListChest = 5309;
inline constexpr int32_t kSendStoneChapterChest = 5310;
inline constexpr int32_t kSendStoneRockPaperScissors = 5312;
inline constexpr int32_t kSendStoneDice = 5314;
inline constexpr int32_t kSendStoneBattleBuy = 5316;
inline constexpr int32_t kSendStoneRankRequest = 5318;
inline constexpr int32_t kSendDecomposeGems = 5320;
// Relics: put on, replace or take off; strengthen; compose; the relic battle.
inline constexpr int32_t kSendEquipRelic = 5401;
inline constexpr int32_t kSendUpgradeRelic = 5403;
inline constexpr int32_t kSendComposeRelic = 5405;
inline constexpr int32_t kSendRelicBattle = 5407;
// Martial souls: raise a beast; refresh the skills with a book; compound five books.
inline constexpr int32_t kSendMartialSoulUpgrade = 3331;
inline constexpr int32_t kSendMartialSoulSkillRefresh = 3333;
inline constexpr int32_t kSendMartialSoulSkillCompose = 3335;
// Tallies: put on, take over or take off; reroll the skills; apply the last roll.
inline constexpr int32_t kSendSwapTally = 1523;
inline constexpr int32_t kSendRerollTallySkills = 1525;
inline constexpr int32_t kSendApplyTallySkills = 1527;
// Awakening boxes: open one or ten; claim an awakening quest's reward.
inline constexpr int32_t kSendOpenAwakenBox = 1609;
inline constexpr int32_t kRequestAwakeningQuestReward = 1413;
inline constexpr int32_t kRequestBuyCurrency = 1901;
inline constexpr int32_t kSendActivityDayRequest = 3419;
inline constexpr int32_t kSendCreateRole = 4003;
inline constexpr int32_t kSendPartnerGrowth = 4016;  // the leader's growth stage
inline constexpr int32_t kSendRename = 4005;
inline constexpr int32_t kRequestChangeHeadIcon = 4010;
inline constexpr int32_t kRequestChangeArea = 4012;
inline constexpr int32_t kSendSettingChange = 4032;
inline constexpr int32_t kSendShareReward = 4033;
inline constexpr int32_t kSendDeleteMails = 4035;
inline constexpr int32_t kSendStageMapBattle = 4015;  // the guided fight of the current normal stage
inline constexpr int32_t kRequestServerOpenEvent = 4047;
inline constexpr int32_t kRequestRecruitDraw = 4001;
inline constexpr int32_t kSendLuckyWheel = 4045;
inline constexpr int32_t kSendLuckyDogRequest = 4037;  // the dice board's cells
inline constexpr int32_t kSendMonopolyRoll = 4039;
inline constexpr int32_t kSendQuanRequest = 4041;  // a finished lap's chest
inline constexpr int32_t kSendFortuneWheelSpin = 4052;
inline constexpr int32_t kSendWhackAMoleStart = 4101;
inline constexpr int32_t kSendWhackAMoleReport = 4103;
inline constexpr int32_t kSendWhackAMoleLogs = 4105;
inline constexpr int32_t kSendWhackAMoleBuyTry = 4107;
inline constexpr int32_t kSendWhackAMoleOpen = 4108;
inline constexpr int32_t kSendProtectionFeeOpen = 4111;
inline constexpr int32_t kSendProtectionFeeStation = 4113;
inline constexpr int32_t kSendProtectionFeeCollect = 4115;
inline constexpr int32_t kSendVoteInfoRequest = 5501;
inline constexpr int32_t kSendVote = 5503;
inline constexpr int32_t kSendVoteBuy = 5505;
inline constexpr int32_t kRequestTourneyState = 5201;
inline constexpr int32_t kRequestTourneyBet = 5203;
inline constexpr int32_t kRequestTourneyGroupBattle = 5205;
inline constexpr int32_t kRequestTourneyMyGroup = 5207;
inline constexpr int32_t kRequestTourneyLeave = 5212;
inline constexpr int32_t kRequestQuestReward1412 = 1412;
// The ship voyage: a stage's figures, the completed stage's reward, the day's map reset, the step over a slot.
inline constexpr int32_t kRequestShipStage = 5131;
inline constexpr int32_t kRequestShipReward = 5133;
inline constexpr int32_t kRequestShipReset = 5135;
inline constexpr int32_t kRequestShipStageStep = 5137;
// The robbery: the targets, a bought attempt, the logs, the collect of the robbed money.
inline constexpr int32_t kRequestRobberyTargets = 5121;
inline constexpr int32_t kRequestBuyRobberyCount = 5123;
inline constexpr int32_t kRequestRobberyLogs = 5124;
inline constexpr int32_t kRequestCollectRobbedMoney = 5126;
inline constexpr int32_t kSendBid = 5255;
inline constexpr int32_t kSendFirstChargeClaim = 3001;
inline constexpr int32_t kSendVipRewardClaim = 3003;
// Quests: a quest's reward, the activity chests of a tab, a bit quest's reward.
inline constexpr int32_t kRequestQuestReward = 1401;
inline constexpr int32_t kRequestActivityChest = 1405;
inline constexpr int32_t kSendQuestClaim = 4042;
// The underground tower: the day's reset, a sweep's start (0) or end (1), a score reward, the recommended line-up.
inline constexpr int32_t kRequestUndergroundArenaReset = 3301;
inline constexpr int32_t kSendUndergroundArenaFinish = 3303;
inline constexpr int32_t kSendUndergroundArenaScoreReward = 3305;
inline constexpr int32_t kSendUndergroundArenaRecommend = 3307;
// The world boss's family: "func" 5230 with the request as its "subFunc" (SubFunc::kRequestWorldBoss*).
inline constexpr int32_t kWorldBossSystem = 5230;
inline constexpr int32_t kPayCheck = 88888;  // sent without an "r" member; answered in the payment family
inline constexpr int32_t kSendGiftCode = 88889;
// Server-run fights: live input of the fight shown (3105-3109), the request, the duel answer, the loading done,
// skip to the end and the duel line-up.
inline constexpr int32_t kSendPvpUltimate = 3105;
inline constexpr int32_t kSendPvpComboSkill = 3106;
inline constexpr int32_t kSendPvpAuto = 3107;
inline constexpr int32_t kSendPvpSpeed = 3108;
inline constexpr int32_t kSendPvpPause = 3109;
inline constexpr int32_t kRequestServerBattle = 3110;
inline constexpr int32_t kAnswerPvpInvite = 3114;
inline constexpr int32_t kRequestPvpBattleEnd = 3116;
inline constexpr int32_t kSendPvpSkip = 3118;
inline constexpr int32_t kSendPvpLineup = 3119;
// The arena.
inline constexpr int32_t kRequestPlayerDetail = 4;
inline constexpr int32_t kRequestArenaList = 3201;
inline constexpr int32_t kRequestArenaWorship = 3203;
inline constexpr int32_t kRequestArenaDeclaration = 3204;
inline constexpr int32_t kRequestArenaTopList = 3205;
inline constexpr int32_t kRequestArenaScoreReward = 3207;
inline constexpr int32_t kRequestArenaRankReward = 3209;
inline constexpr int32_t kRequestArenaHistory = 3211;
inline constexpr int32_t kRequestArenaBuyChallenges = 3213;
inline constexpr int32_t kRequestArenaClearCooldown = 3215;
// The ranked season.
inline constexpr int32_t kRequestRankedSeason = 3221;
inline constexpr int32_t kRequestRankedCommand3223 = 3223;
inline constexpr int32_t kRequestRankedLogs = 3225;
inline constexpr int32_t kRequestRankedCommand3227 = 3227;
inline constexpr int32_t kRequestRankedPlayerLineup = 3228;
// The king election.
inline constexpr int32_t kRequestKingCandidates = 5101;
inline constexpr int32_t kSendKingVote = 5103;
inline constexpr int32_t kRequestKingCommand5104 = 5104;
inline constexpr int32_t kRequestKingCandidatesRefresh = 5105;
}  // namespace Func

// "func" of a reply: the replies handled directly, then the family bases.
namespace ReplyFunc {
inline constexpr int32_t kCB_Init = 1;
inline constexpr int32_t kCB_Update = 2;
inline constexpr int32_t kCB_ShowMsg = 3;
inline constexpr int32_t kCB_PlayerDetail = 5;
inline constexpr int32_t kCB_ShowReward = 6;
inline constexpr int32_t kCB_EnterPve = 1101;
inline constexpr int32_t kCB_PveResult = 1103;
// The reply families: a reply carries its family's base and picks its handler by "subFunc".
inline constexpr int32_t kCB_ShopSystem = 1000;
inline constexpr int32_t kCB_StageSystem = 1200;
inline constexpr int32_t kCB_Item = 1300;
inline constexpr int32_t kCB_QuestRewardSystem = 1400;
inline constexpr int32_t kCB_PartnerSystem = 1500;
inline constexpr int32_t kCB_EquipSystem = 1600;
inline constexpr int32_t kCB_BuySystem = 1900;
inline constexpr int32_t kCB_RewardSystem = 2500;
inline constexpr int32_t kCB_FriendSystem = 2700;
inline constexpr int32_t kCB_RetentionSystem = 2800;
inline constexpr int32_t kCB_RankSystem = 2900;
inline constexpr int32_t kCB_ChargeSystem = 3000;
inline constexpr int32_t kCB_PvpSystem = 3100;
inline constexpr int32_t kCB_JingJiChangSystem = 3200;
inline constexpr int32_t kCB_PaiWeiSai = 3220;
inline constexpr int32_t kCB_AllyWarSystem = 3250;
inline constexpr int32_t kCB_CountryWarSystem = 3280;
inline constexpr int32_t kCB_DiXiaQuanGuan = 3300;
inline constexpr int32_t kCB_WuHun = 3330;
inline constexpr int32_t kCB_ActivitySystem = 3400;
inline constexpr int32_t kCB_GeneralSystem = 4000;
inline constexpr int32_t kCB_DaDiShu = 4100;
inline constexpr int32_t kCB_BaoHuFei = 4110;
inline constexpr int32_t kCB_AllySystem = 5000;
inline constexpr int32_t kCB_KingCandidate = 5100;
inline constexpr int32_t kCB_Robbed = 5120;
inline constexpr int32_t kCB_Ship = 5130;
inline constexpr int32_t kCB_WanZheDaHuiSystem = 5200;
inline constexpr int32_t kCB_WorldBossSystem = 5230;
inline constexpr int32_t kCB_BiddingSystem = 5250;
inline constexpr int32_t kCB_AllyPatrolSystem = 5270;
inline constexpr int32_t kCB_StoneSystem = 5300;
inline constexpr int32_t kCB_RelicSystem = 5400;
inline constexpr int32_t kCB_VoteSystem = 5500;
inline constexpr int32_t kCB_PaySystem = 88888;
}  // namespace ReplyFunc

// "subFunc" of a reply inside its family (mostly the request's code plus one).
namespace SubFunc {
inline constexpr int32_t kCB_ShopList = 1002;
inline constexpr int32_t kCB_ShopBuy = 1005;
inline constexpr int32_t kCB_ShopRefresh = 1006;
inline constexpr int32_t kCB_StageBattle = 1202;  // a fight begun or a sweep's rewards
inline constexpr int32_t kCB_StageSweep = kCB_StageBattle;
inline constexpr int32_t kCB_ResetStage = 1204;
inline constexpr int32_t kCB_ChapterChest = 1209;
// A stage chest (1205) or star gift (1207) refused; a granted claim answers with its updates and reward notice.
inline constexpr int32_t kCB_StageChestRefused = 1206;
inline constexpr int32_t kCB_StarGiftRefused = 1208;
inline constexpr int32_t kCB_UseItem = 1302;
inline constexpr int32_t kCB_ItemNotice = 1304;
inline constexpr int32_t kCB_SellItems = 1306;
inline constexpr int32_t kCB_ItemReward = 1307;
inline constexpr int32_t kCB_PartnerSkillLevels = 1520;
inline constexpr int32_t kCB_StarSkillUp = 1522;
inline constexpr int32_t kCB_BuyExpItems = 1514;
inline constexpr int32_t kCB_UseUniversalShards = 1516;
inline constexpr int32_t kCB_FormationLineup = 1530;
inline constexpr int32_t kCB_EquipLevelUp = 1602;
inline constexpr int32_t kCB_EquipPromote = 1604;
inline constexpr int32_t kCB_EquipAwaken = 1606;
inline constexpr int32_t kCB_ResetEquipAwaken = 1608;
inline constexpr int32_t kCB_AwakenBox = 1610;  // the awakening box's reply, handled with that box
inline constexpr int32_t kCB_ResetEquipment = 1612;
inline constexpr int32_t kCB_InlayGem = 5302;
inline constexpr int32_t kCB_RefineGem = 5304;
inline constexpr int32_t kCB_ApplyRefine = 5306;
inline constexpr int32_t kCB_ComposeGems = 5308;
inline constexpr int32_t kCB_StoneChapterListChest = 5310;  // the answer to 5309
inline constexpr int32_t kCB_StoneChapterChest = 5311;
inline constexpr int32_t kCB_StoneRockPaperScissors = 5313;
inline constexpr int32_t kCB_StoneDice = 5315;
inline constexpr int32_t kCB_StoneBattleBuy = 5317;
inline constexpr int32_t kCB_StoneRank = 5319;
inline constexpr int32_t kCB_DecomposeGems = 5321;
inline constexpr int32_t kCB_EquipRelic = 5402;
inline constexpr int32_t kCB_UpgradeRelic = 5404;
inline constexpr int32_t kCB_ComposeRelic = 5406;
inline constexpr int32_t kCB_RelicBattle = 5408;
inline constexpr int32_t kCB_ShipStage = 5132;
inline constexpr int32_t kCB_ShipReward = 5134;
inline constexpr int32_t kCB_ShipReset = 5136;
inline constexpr int32_t kCB_ShipStageStep = 5138;
inline constexpr int32_t kCB_RobberyTargets = 5122;
inline constexpr int32_t kCB_RobberyLogs = 5125;
inline constexpr int32_t kCB_RobbedMoney = 5127;
inline constexpr int32_t kCB_MartialSoulUpgrade = 3332;
inline constexpr int32_t kCB_MartialSoulSkillRefresh = 3334;
inline constexpr int32_t kCB_MartialSoulSkillCompose = 3336;
inline constexpr int32_t kCB_SwapTally = 1524;
inline constexpr int32_t kCB_RerollTallySkills = 1526;
inline constexpr int32_t kCB_UpgradeTally = 1528;
inline constexpr int32_t kCB_AwakeningQuestReward = 1414;
inline constexpr int32_t kCB_BuyCoins = 1902;
// Reward replies of other families that end in the reward notice.
inline constexpr int32_t kCB_RewardClaim = 2502;
inline constexpr int32_t kCB_RetentionRewardFirst = 2802;  // and every second code up to the last
inline constexpr int32_t kCB_RetentionRewardLast = 2810;
inline constexpr int32_t kCB_RetentionTypeReward = 2812;
inline constexpr int32_t kCB_ActivityReward = 3402;
inline constexpr int32_t kCB_BuyStamina = 1903;
inline constexpr int32_t kCB_FirstChargeReward = 3002;
inline constexpr int32_t kCB_VipReward = 3004;
inline constexpr int32_t kCB_ChongZhi = 3006;
inline constexpr int32_t kCB_RecruitDraw = 4002;
inline constexpr int32_t kCB_SelectActor = 4004;
inline constexpr int32_t kCB_IdListResult = 4007;
inline constexpr int32_t kCB_MailRead = 4009;
inline constexpr int32_t kCB_ChangeHeadIcon = 4011;
inline constexpr int32_t kCB_ChangeArea = 4013;
inline constexpr int32_t kCB_PartnerGrowth = 4017;
inline constexpr int32_t kCB_GeneralAck = 4019;
inline constexpr int32_t kRefreshActivityRedDots = 4022;
inline constexpr int32_t kCB_GloryThrone = 4024;
inline constexpr int32_t kCB_DiamondRebate = 4027;
inline constexpr int32_t kCB_OpeningRank = 4029;
inline constexpr int32_t kCB_AllyInfo = 4031;
inline constexpr int32_t kCB_ShareReward = 4034;
inline constexpr int32_t kCB_MailDelete = 4036;
inline constexpr int32_t kCB_MonopolyBoard = 4038;
inline constexpr int32_t kCB_MonopolyDice = 4040;
inline constexpr int32_t kCB_LuckyWheel = 4046;
inline constexpr int32_t kCB_OpenServerOpeningPanel = 4048;
inline constexpr int32_t kCB_FortuneWheel = 4053;
inline constexpr int32_t kCB_PayOrder = 88891;
// The world boss's requests (in family 5230) and replies.
inline constexpr int32_t kRequestWorldBossState = 5231;
inline constexpr int32_t kRequestWorldBossRefresh = 5232;
inline constexpr int32_t kRequestWorldBossById = 5233;
inline constexpr int32_t kRequestWorldBossRanks = 5234;
inline constexpr int32_t kCB_WorldBossRanks = 5235;
inline constexpr int32_t kCB_WorldBossState = 5236;
inline constexpr int32_t kRequestWorldBossChallenge = 5237;
inline constexpr int32_t kCB_TourneyClosed = 5238;
// The tournament's replies (family 5200).
inline constexpr int32_t kCB_TourneyStateOpen = 5202;
inline constexpr int32_t kCB_TourneyBetPlaced = 5204;
inline constexpr int32_t kCB_TourneyAck = 5206;
inline constexpr int32_t kCB_TourneyMyGroup = 5208;
inline constexpr int32_t kCB_TourneyOdds = 5209;
inline constexpr int32_t kCB_TourneyStateUpdate = 5210;
inline constexpr int32_t kCB_TourneyPastWinners = 5211;
inline constexpr int32_t kCB_WorldBossKilled = 5239;
// Server-run fights.
inline constexpr int32_t kCB_PvpBattleReplay = 3101;
inline constexpr int32_t kCB_PvpBattleStart = 3102;
inline constexpr int32_t kCB_PvpNewWave = 3103;
inline constexpr int32_t kCB_PvpResult = 3104;
inline constexpr int32_t kCB_PvpInvite = 3111;
inline constexpr int32_t kCB_PvpInviteCancelled = 3113;
inline constexpr int32_t kCB_PvpInviteClosed = 3115;
inline constexpr int32_t kCB_PvpBattleUpdate = 3117;
inline constexpr int32_t kCB_PvpInviteAnswered = 3120;
inline constexpr int32_t kCB_PvpActorsRefresh = 3122;
// The arena.
inline constexpr int32_t kCB_ArenaInfo = 3202;
inline constexpr int32_t kCB_ArenaAck = 3206;
inline constexpr int32_t kCB_ArenaScoreReward = 3208;
inline constexpr int32_t kCB_ArenaRankReward = 3210;
inline constexpr int32_t kCB_ArenaHistory = 3212;
inline constexpr int32_t kCB_ArenaBuyChallenges = 3214;
inline constexpr int32_t kCB_ArenaEntryUpdate = 3216;
inline constexpr int32_t kCB_ArenaWorship = 3217;
// The ranked season.
inline constexpr int32_t kCB_RankedSeason = 3222;
inline constexpr int32_t kCB_RankedAck = 3224;
inline constexpr int32_t kCB_RankedLogs = 3226;
inline constexpr int32_t kCB_RankedPlayerLineup = 3229;
// The king election.
inline constexpr int32_t kCB_KingCandidates = 5102;
inline constexpr int32_t kCB_KingCandidatesRefresh = 5106;
}  // namespace SubFunc

}  // namespace game::rules

// Names the battle scene shares with its fighters, HUD rows and template: members called by name, fighter store
// entries, the template's widget roles by list index, store keys and message keys.
#pragma once

#include <cstddef>
#include <string_view>

#include "app/AppKeys.h"

namespace game::battle::scene {

// Templates and objects.
namespace templates {
inline constexpr std::string_view kFighter = "BattleActor";
inline constexpr std::string_view kPartnerIcon = "OneBattlePartnerIcon";
inline constexpr std::string_view kHitTotal = "OneBattleStatBar";  // the running total of one skill use
inline constexpr std::string_view kComboPortraits = "OneHeTiSkillEffect";
inline constexpr std::string_view kPartnerWin = "OneBattlePartnerWin";
inline constexpr std::string_view kStoryDialogue = "StoryDialoguePanel";
inline constexpr std::string_view kLoading = "PanelBattleLoading";
inline constexpr std::string_view kLoadingPvp = "PanelBattleLoadingPvp";
inline constexpr std::string_view kEngine = "BattleServer";
inline constexpr std::string_view kTutorialGuide = "TutorialGuide";
inline constexpr std::string_view kStageDetail = "PanelStageDetail";  // the stage pop-up a stage fight came from
inline constexpr std::string_view kPartnerMenu = "PanelPartnerMenu";  // the general menu the defeat's shortcuts open
inline constexpr std::string_view kSceneObjectName = app::SceneName::kBattleField;  // the scene's object
inline constexpr std::string_view kSidePlate = "PanelTournamentLineup";             // the class of the two side plates
inline constexpr std::string_view kChat = "PanelChat";                              // the chat panel, kept cached
inline constexpr std::string_view kChatStrip = "PanelMainChatBar";                  // the main screen's chat strip
inline constexpr std::string_view kGearDevelop = "PanelPartnerDevelop";             // the gear shortcut's panel
inline constexpr std::string_view kRecruit = "PanelHeroShowcase";                   // the recruitment shortcut's panel
// Two overlay panels of the downloaded scripts the scene only closes (kept in memory) after a result.
inline constexpr std::string_view kFixedOverlays[] = {"PanelBattleOverlay1", "PanelBattleOverlay2"};
}  // namespace templates

// The panels a fight may have come from, closed when its result sends the player back there; panels that exist only
// as downloaded scripts go by their role.
namespace origin {
inline constexpr std::string_view kChallengeMenu = "PanelChallengeHub", kChallengeLevel = "PanelChallengeTiers",
                                  kChallengeStage = "PanelChallengeStage", kArena = "PanelArena",
                                  kTowerFloor = "PanelUndergroundArena", kAllyBoss = "PanelAllyBoss",
                                  kWarHome = "PanelAllyWarHome", kAllyWarBattlefield = "PanelAllyWarBattlefield",
                                  kAllyWarArea = "PanelAllyWarArea", kKind6Entry = "PanelKind6Entry",
                                  kRobbery = "PanelRobbery", kKind10 = "PanelKind10Entry",
                                  kWorldBoss = "PanelWorldBoss", kCountryWarField = "PanelCountryWarField",
                                  kTourneyEntry = "PanelKingTournamentEntry", kMainCity = "MainCityPanel",
                                  kPartnerList = "PanelPartnerList", kRankedSeason = "PanelRankedSeason",
                                  kAllyMain = "PanelAllyMain";
// The sixteen full-screen panels behind which the hidden scene leaves the main layer hidden.
inline constexpr std::string_view kFullScreenPanels[] = {kArena,
                                                         kPartnerList,
                                                         kAllyWarBattlefield,
                                                         kCountryWarField,
                                                         kWorldBoss,
                                                         kRobbery,
                                                         kChallengeMenu,
                                                         kTourneyEntry,
                                                         kRankedSeason,
                                                         kTowerFloor,
                                                         kAllyBoss,
                                                         kWarHome,
                                                         kAllyWarArea,
                                                         kAllyMain,
                                                         templates::kPartnerMenu,
                                                         templates::kGearDevelop};
}  // namespace origin

// Members of the fighter (`BattleActor`) the scene calls by name.
namespace actor {
inline constexpr std::string_view kSetup = "Setup";
inline constexpr std::string_view kPreloadModel = "PreloadModel";
inline constexpr std::string_view kWalkIn = "WalkIn";
inline constexpr std::string_view kWalkOut = "WalkOut";
inline constexpr std::string_view kStandInPlace = "StandInPlace";
inline constexpr std::string_view kDisableStagedHurt = "DisableStagedHurt";
inline constexpr std::string_view kResetToRecord = "ResetToRecord";
inline constexpr std::string_view kShowInfoBar = "ShowInfoBar";
inline constexpr std::string_view kFadeAlpha = "FadeAlpha";
inline constexpr std::string_view kFadeModel = "FadeModel";
inline constexpr std::string_view kSetCurSkill = "SetCurSkill";
inline constexpr std::string_view kSetCurAniType = "SetCurAniType";
inline constexpr std::string_view kMoveTo = "MoveTo";
inline constexpr std::string_view kMoveHome = "MoveHome";
inline constexpr std::string_view kRemoveBuff = "RemoveBuff";
inline constexpr std::string_view kAddBuff = "AddBuff";
inline constexpr std::string_view kChangeRage = "ChangeRage";
inline constexpr std::string_view kChangeComboEnergy = "ChangeComboEnergy";
inline constexpr std::string_view kChangeHp = "ChangeHp";
inline constexpr std::string_view kChangeShield = "ChangeShield";
inline constexpr std::string_view kDropItems = "DropItems";
inline constexpr std::string_view kPlaceAtEntry = "PlaceAtEntry";
inline constexpr std::string_view kSetComboMark = "SetComboMark";
inline constexpr std::string_view kPlayEffect = "PlayEffect";
inline constexpr std::string_view kShowBuffName = "ShowBuffName";
inline constexpr std::string_view kPlayHurt = "PlayHurt";
}  // namespace actor

// Fighter store entries (the fighter behaviour's own store) the scene reads.
namespace fighter {
inline constexpr std::string_view kPos = "fighterPos";
inline constexpr std::string_view kCharId = "fighterCharId";
inline constexpr std::string_view kAniType = "fighterAniType";
inline constexpr std::string_view kDead = "fighterDead";
inline constexpr std::string_view kHomePos = "fighterHomePos";
inline constexpr std::string_view kPlace = "fighterPlace";
inline constexpr std::string_view kDepthScale = "fighterDepthScale";
inline constexpr std::string_view kEffectAnchor = "fighterEffectAnchor";
inline constexpr std::string_view kPartnerIcon = "fighterPartnerIcon";
inline constexpr std::string_view kPendingHp = "fighterPendingHp";
inline constexpr std::string_view kRecord = "fighterRecord";
inline constexpr std::string_view kQuality = "fighterQuality";
inline constexpr std::string_view kWeaponForm = "fighterWeaponForm";
inline constexpr std::string_view kSkinLevel = "fighterSkinLevel";
inline constexpr std::string_view kMaxHp = "fighterMaxHp";
inline constexpr std::string_view kIdleKind = "fighterIdleKind";
inline constexpr std::string_view kModelScale = "fighterModelScale";
inline constexpr std::string_view kFlipped = "fighterFlipped";
inline constexpr std::string_view kLongLinger = "fighterLongLinger";
inline constexpr std::string_view kAnimLength = "fighterAnimLength";
inline constexpr std::string_view kAfterHurtKind = "fighterAfterHurtKind";
inline constexpr std::string_view kPulseBase = "fighterPulseBase";
inline constexpr std::string_view kAttachCode = "fighterAttachCode";
inline constexpr std::string_view kComboReady = "comboReady";
inline constexpr std::string_view kInComboEffect = "inComboEffect";
inline constexpr std::string_view kSkipReturn = "skipReturn";
}  // namespace fighter

// Members of the other panels the scene calls by name.
namespace member {
// The icon's and the win row's own names: their filler, the check the scene runs once the row is linked, the used
// look of an ultimate cast on auto; the row's store entry with every icon of the row.
inline constexpr std::string_view kIconSetup = "SetPartner";
inline constexpr std::string_view kIconLinkSiblings = "AreComboPartnersAlive";
inline constexpr std::string_view kIconUsedUltimate = "MarkUltimateUsed";
inline constexpr std::string_view kIconHpChanged = "OnHpChanged", kIconRage = "ChangeRage",
                                  kIconComboEnergy = "ChangeComboEnergy";
inline constexpr std::string_view kIconSiblings = "allIcons";
inline constexpr std::string_view kAddProgress = "AddProgress";
inline constexpr std::string_view kReturnToFirstView = "ReturnToFirstView";
inline constexpr std::string_view kOnPanelClosed = "OnPanelClosed";
inline constexpr std::string_view kReopenPanel = "ReopenPanel";
// The scene's own: a fighter's combination partners.
inline constexpr std::string_view kGetComboPartners = "GetComboPartners";
inline constexpr std::string_view kSetBattleType = "SetBattleType";
inline constexpr std::string_view kSetData = "SetData";
// The combination display's start and end (the end takes the layer its casters and targets go back to).
inline constexpr std::string_view kStartComboSkill = "StartComboSkill";
inline constexpr std::string_view kEndComboSkill = "EndComboSkill";
inline constexpr std::string_view kPlayLines = "PlayLines";
inline constexpr std::string_view kSetExpText = "SetExpText";
inline constexpr std::string_view kEngineSetStopped = "SetStopped";
inline constexpr std::string_view kEngineSetPaused = "SetPaused";
inline constexpr std::string_view kEngineSkipToEnd = "SkipToEnd";
inline constexpr std::string_view kEngineFinalActors = "FinalActors";
inline constexpr std::string_view kEngineFillRage = "FillRage";
inline constexpr std::string_view kEngineFillComboEnergy = "FillComboEnergy";
inline constexpr std::string_view kRequestPvpQuit = "RequestPvpQuit";
inline constexpr std::string_view kNextTutorial = "NextTutorial";
inline constexpr std::string_view kStartGuideLine = "StartLine";
inline constexpr std::string_view kSelectTab = "SelectTab";
// The war fields the scene tells of a fight's start and ticks every 0.1 s while it plays.
inline constexpr std::string_view kFieldBattleBegin = "OnBattleBegin", kFieldAdvanceTweens = "AdvanceMoveTweens";
inline constexpr std::string_view kShowOwnPlayer = "ShowOwnPlayer";
// The hub's own bool store, read by name.
inline constexpr std::string_view kHubGetBool = "GetBool";
}  // namespace member

// Values of the shared typed store.
namespace store {
inline constexpr std::string_view kCurBattleType = "curBattleType";
inline constexpr std::string_view kCurBattleId = "curBattleId";
inline constexpr std::string_view kBattleStarted = "battleStarted";
inline constexpr std::string_view kOpeningDone = "openingDone";
inline constexpr std::string_view kBattleSpeedFactor = "battleSpeedFactor";
inline constexpr std::string_view kHudHiddenFlag = "hudHiddenFlag";
inline constexpr std::string_view kGuideActive = "guideActive";
inline constexpr std::string_view kGuideStep = "guideStep";
inline constexpr std::string_view kGuideLine = "tutorialLine";
inline constexpr std::string_view kHighestNormalStage = "highestNormalStage";
inline constexpr std::string_view kHighestEliteStage = "highestEliteStage";
inline constexpr std::string_view kCurMapType = "curMapType";
inline constexpr std::string_view kMoveToBattleDone = "MoveToBattleDone";
inline constexpr std::string_view kIsPlayerAuto = "IsPlayerAuto";
inline constexpr std::string_view kBackKeyHandled = "backKeyHandled";
inline constexpr std::string_view kLevelUpShown = "levelUpShown";
inline constexpr std::string_view kPvpSrcUid = "pvpSrcUid";
inline constexpr std::string_view kPvpDesUid = "pvpDesUid";
inline constexpr std::string_view kCurrentComboCaster = "currentComboCaster";
inline constexpr std::string_view kSpecialStageWon = "specialStageWon";
inline constexpr std::string_view kLastBossWarningBattle = "lastBossWarningBattle";
inline constexpr std::string_view kScreenFitOffset = "screenFitOffset";
inline constexpr std::string_view kHitTotalPanel = "hitTotalPanel";
inline constexpr std::string_view kLoadStep = "loadStep";
// The preference key's tail of the day the victory's share panel was last offered (after server id and uid).
inline constexpr std::string_view kSharePromptDaySuffix = "_WeiXin";
inline constexpr std::string_view kRobberyTargetItem = "robberyTargetItem";
// The switch bit of the server's global record that restricts skipping.
inline constexpr std::string_view kSwitchBits = "switchBits";
inline constexpr int kSkipRestrictionBit = 11;
// The account's skip rights: the countdown of a stage fight, and the right per map type.
inline constexpr std::string_view kSkipCount = "skipCount", kSkipFlagNormal = "skipFlagNormal",
                                  kSkipFlagElite = "skipFlagElite";
// The account's guide line (the server's): the result's guide lines follow it.
inline constexpr std::string_view kAccountGuideLine = "guideStep";
}  // namespace store

// Message keys of the scene's texts; those ending in "Effect" or "CutIn" name an effect template.
namespace msg {
inline constexpr std::string_view kWaveFormat = "msgBattleWave";
inline constexpr std::string_view kTipBattleOver = "tipBattleOver";
inline constexpr std::string_view kLeaveConfirm = "msgLeaveConfirm";
inline constexpr std::string_view kStageGate = "msgStageGate";
inline constexpr std::string_view kTipSkipLevelGate = "tipSkipLevelGate";
inline constexpr std::string_view kTipSkipCountdown = "tipSkipCountdown";
inline constexpr std::string_view kTipSkipVipTooLow = "tipSkipVipTooLow";
inline constexpr std::string_view kTipSkipNeedsVipOrLevel = "tipSkipNeedsVipOrLevel";
inline constexpr std::string_view kTipSkipNoRightNormal = "tipSkipNoRightNormal";
inline constexpr std::string_view kTipSkipTimeOverNormal = "tipSkipTimeOverNormal";
inline constexpr std::string_view kTipSkipNoRightElite = "tipSkipNoRightElite";
inline constexpr std::string_view kTipSkipTimeOverElite = "tipSkipTimeOverElite";
inline constexpr std::string_view kReadyGoEffect = "msgReadyGoEffect";
inline constexpr std::string_view kExpGainTail = "msgExpGainTail";
inline constexpr std::string_view kFinishEffect = "msgFinishEffect";
inline constexpr std::string_view kBossWarningEffect = "msgBossWarningEffect";
inline constexpr std::string_view kUltimateCutIn = "msgUltimateCutIn";
inline constexpr std::string_view kVipBonusTop = "msgVipBonusTop", kVipBonus16 = "msgVipBonus16",
                                  kVipBonus15 = "msgVipBonus15", kVipBonus14 = "msgVipBonus14",
                                  kVipBonus12 = "msgVipBonus12";
inline constexpr std::string_view kUltimateOnFighter = "msgUltimateOnFighter";
inline constexpr std::string_view kComboIntroEffect = "msgComboIntroEffect";
inline constexpr std::string_view kHpChangeEffect = "msgHpChangeEffect";
inline constexpr std::string_view kRageEffect = "msgRageEffect";
inline constexpr std::string_view kComboEnergyEffect = "msgComboEnergyEffect";
inline constexpr std::string_view kBattleTip = "msgBattleTip";  // a watched fight's floating tip
inline constexpr std::string_view kFeatureLocked = "tipFeatureLocked";
inline constexpr std::string_view kComboTipHead = "msgComboTipHead", kComboOr = "msgComboOr",
                                  kComboTail = "msgComboTail";
}  // namespace msg

// The scene template's widgets by path under the scene's root; a path the template lacks is left alone.
namespace widget {
using Path = std::string_view;
inline constexpr Path kFieldRoot = "Fighters";  // fighters and skill effects
inline constexpr Path kFieldAbove = "Map";      // the layer the camera moves with the field
inline constexpr Path kMapTexture = "Map";
inline constexpr Path kTop = "Top", kBottom = "Bottom";
inline constexpr Path kLeaveButton = "Top/LeaveButton";
inline constexpr Path kSkipButton = "Bottom/SkipButton";
inline constexpr Path kSkipDigitsLabel = "Bottom/SkipButton/Countdown";
inline constexpr Path kAutoCheckbox = "Bottom/AutoButton";
inline constexpr Path kAutoCheck = "Bottom/AutoButton/Check";
inline constexpr Path kSpeedButton = "Bottom/SpeedButton";
inline constexpr Path kSpeedLabel = "Bottom/SpeedButton/Label";
inline constexpr Path kSpeedSprite = "Bottom/SpeedButton/LabelImg";
inline constexpr std::string_view kSpeedSpriteName = "LabelImg";  // every sprite of that name shows the speed
inline constexpr Path kComboButton = "Bottom/ComboButton";
inline constexpr Path kIconGrid = "Bottom/Icons";
inline constexpr Path kWaveLabel = "Top/Turn/WaveText";
inline constexpr Path kTurnLabel = "Top/Turn/TurnText";
inline constexpr Path kLeftName = "Top/Sides/Left/Name", kRightName = "Top/Sides/Right/Name";
inline constexpr Path kLeftLevel = "Top/Sides/Left/Level", kRightLevel = "Top/Sides/Right/Level";
inline constexpr Path kLeftHead = "Top/Sides/Left/Head", kRightHead = "Top/Sides/Right/Head";
inline constexpr Path kLeftHeadFrame = "Top/Sides/Left/HeadFrame", kRightHeadFrame = "Top/Sides/Right/HeadFrame";
inline constexpr Path kLeftHpBar = "Top/Sides/Left/HpFill", kRightHpBar = "Top/Sides/Right/HpFill";
inline constexpr Path kLeftSpeedLabel = "Top/Sides/Left/Power", kRightSpeedLabel = "Top/Sides/Right/Power";
inline constexpr Path kKind2Marker = "Top/WatchMarker";
inline constexpr Path kComboTipBox = "ComboTip", kComboTipLabel = "ComboTip/Text";
inline constexpr Path kBossBanner = "BossBanner";
inline constexpr Path kReadyGoAnchor = "CutIns";
inline constexpr Path kVictoryPanel = "VictoryWindow";
inline constexpr Path kStarsRow = "VictoryWindow/Stars";
inline constexpr Path kGain1 = "VictoryWindow/Gain1", kGain1Label = "VictoryWindow/Gain1/Amount";
inline constexpr Path kGain2 = "VictoryWindow/Gain2", kGain2Label = "VictoryWindow/Gain2/Amount";
inline constexpr Path kExpGrid = "VictoryWindow/ExpGrid";
inline constexpr Path kRewardBackground = "VictoryWindow/RewardBack", kRewardGrid = "VictoryWindow/Rewards";
inline constexpr Path kVipLabel = "VictoryWindow/Vip";
inline constexpr Path kContinueHint = "VictoryWindow/Hint";
inline constexpr Path kDefeatPanel = "DefeatWindow";
inline constexpr Path kSides = "Top/Sides";
inline constexpr Path kItemTip = "ItemTip", kItemTipName = "ItemTip/Name", kItemTipDesc = "ItemTip/Desc";
// Roles the template may add later.
inline constexpr Path kExpBlock = "VictoryWindow/Exp", kExpFill = "VictoryWindow/Exp/Fill",
                      kExpLabel = "VictoryWindow/Exp/Text", kGainTextLabel = "VictoryWindow/Exp/Gain",
                      kLevelUpMark = "VictoryWindow/Exp/LevelUp", kLevelDigits = "VictoryWindow/Exp/Level";
inline constexpr Path kSidePlates[2] = {"Top/Sides/Left", "Top/Sides/Right"};
inline constexpr Path kSkipRestriction = "Bottom/SkipButton/Restricted";
// The combination skill's backdrop: a picture and its effect under one holder, shown while a combination plays.
inline constexpr Path kComboBackground = "ComboBack/Picture";
inline constexpr std::string_view kComboBackgroundPicture = "BattleMap_HeTiJiBg.jpg",
                                  kComboBackgroundEffect = "UIEffect_Hetijimap";
inline constexpr Path kCover = "Cover", kDropArea = "Top/Drops", kDropCountLabel = "Top/Drops/Count",
                      kAutoLock = "Bottom/AutoButton/Lock", kSpeedLock = "Bottom/SpeedButton/Lock",
                      kLowLevelObject = "Bottom/LowLevel", kShareHint = "VictoryWindow/Share", kExtraHud = "Marker",
                      kSkipReady = "Bottom/SkipButton/Ready", kLeftHpLabel = "Top/Sides/Left/Hp",
                      kRightHpLabel = "Top/Sides/Right/Hp";
}  // namespace widget

// The clips the field plays by name (the skills' own clips come from their table rows).
namespace sound {
inline constexpr std::string_view kReadyGo = "St_ready go", kUltimateCutIn = "St_bishaqian", kKnockOut = "St_ko",
                                  kVictory = "St_shengli", kDefeat = "St_shibai";
}  // namespace sound

}  // namespace game::battle::scene

// The new-player guide's store keys, templates, tables, columns and messages.
#pragma once

#include <string_view>

namespace game::campaign::tutorial {

// Global int store entries the guide owns; the other panels only read them.
inline constexpr std::string_view kTutorialRunning = "guideActive";  // 1 while a line runs
inline constexpr std::string_view kTutorialLine = "tutorialLine";    // the line panels compare with
inline constexpr std::string_view kTutorialStep = "guideStep";       // the step panels compare with
// Fields of the account and server records (the object store's protocol::store::AccountRecord, GlobalRecord).
inline constexpr std::string_view kLevel = "LV";
inline constexpr std::string_view kServerTutorialLine = "guideStep";
inline constexpr std::string_view kCreateTime = "createTime";
inline constexpr std::string_view kAllianceId = "allyId";
inline constexpr std::string_view kAccountCounters = "values";
inline constexpr std::string_view kSwitchBits = "switchBits";
inline constexpr std::string_view kSecondLeader = "leaderKind";

// Templates the guide opens, closes or calls.
namespace panel {
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
inline constexpr std::string_view PanelStoryDialog = "PanelStoryDialog";
inline constexpr std::string_view PanelStoryDialogue = "PanelStoryDialogue";
inline constexpr std::string_view PanelOpeningStory = "PanelOpeningStory";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view RoleCreationPanel = "RoleCreationPanel";
inline constexpr std::string_view BattleField = "BattleField";
inline constexpr std::string_view PanelBattle = "PanelBattle";
inline constexpr std::string_view ActivityBarPanel = "ActivityBarPanel";
inline constexpr std::string_view FormationEntryPanel = "FormationEntryPanel";
// The level-up summary a fight's result leaves, tapped away by the player: the guide's step waits behind it.
inline constexpr std::string_view PopupLevelUp = "PopupLevelUp";
}  // namespace panel

// Tables and their columns.
inline constexpr std::string_view kTutorialTable = "ST_Tutorial";
inline constexpr std::string_view kStoryTable = "ST_GuideStory";
inline constexpr std::string_view kCharTable = "ST_Char";
namespace column {
inline constexpr std::string_view Pos = "Pos", offscale = "offscale", IsAlpha = "IsAlpha", delay = "delay",
                                  IsShowMessage = "IsShowMessage", CharIco = "CharIco", MessageMirror = "MessageMirror",
                                  MessageX = "MessageX", MessageY = "MessageY", Txt = "Txt", HandX = "HandX",
                                  HandY = "HandY", HandRZ = "HandRZ", CPX = "CPX", CPY = "CPY", CPWidth = "CPWidth",
                                  CPHeight = "CPHeight", sound = "sound", dalaySound = "dalaySound";
// The story table: the speaker (an ST_Char row), the text's message key, the side and the voice.
inline constexpr std::string_view speaker = "speaker", text = "text", right = "right", voice = "voice";
inline constexpr std::string_view headicon = "headicon", name = "name";
}  // namespace column

// Messages.
namespace msg {
inline constexpr std::string_view openingIntro = "MSG_OPENING_STORY_INTRO";
inline constexpr std::string_view openingCaption1 = "MSG_OPENING_STORY_CAPTION_1";
inline constexpr std::string_view openingCaption2 = "MSG_OPENING_STORY_CAPTION_2";
inline constexpr std::string_view openingLine = "MSG_OPENING_STORY_LINE";
// The file names of the pointing hand's pictures: on a fighter (row 33) and on a control.
inline constexpr std::string_view guideHandFighter = "MSG_GUIDE_HAND_FIGHTER";
inline constexpr std::string_view guideHand = "MSG_GUIDE_HAND";
}  // namespace msg

// Voice clips, synthesised by the content generator from each line's Chinese text: a guide row's "sound" is
// kTutorialVoice + row id, a story line's "voice" kStoryVoice + story + "_" + line; the opening story's spoken line
// plays kOpeningLineVoice.
inline constexpr std::string_view kTutorialVoice = "voice_tutorial_";
inline constexpr std::string_view kStoryVoice = "voice_story_";
inline constexpr std::string_view kOpeningLineVoice = "firstMove6";

// Picture folders.
inline constexpr std::string_view kCharFolder = "Char";
inline constexpr std::string_view kFirstMoveFolder = "FirstMove";
inline constexpr std::string_view kGuideFolder = "Guide";

}  // namespace game::campaign::tutorial

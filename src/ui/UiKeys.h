// Names the panel framework shares with templates, tables, scripts and the application core: hook and member
// names, class and template names, table columns, and the log texts that callers and tests rely on.
#pragma once

#include <string_view>

namespace ui {

// The fixed hooks a panel class may declare.
namespace Hook {
inline constexpr std::string_view kOnPanelCreate = "OnPanelCreate";
inline constexpr std::string_view kOnPanelInit = "OnPanelInit";
inline constexpr std::string_view kOnPanelShow = "OnPanelShow";
inline constexpr std::string_view kOnPanelHide = "OnPanelHide";
inline constexpr std::string_view kOnPanelRemove = "OnPanelRemove";
inline constexpr std::string_view kOnPanelClick = "OnPanelClick";
inline constexpr std::string_view kOnPanelPress = "OnPanelPress";
inline constexpr std::string_view kOnPanelDrag = "OnPanelDrag";
inline constexpr std::string_view kOnPanelTick = "OnPanelTick";
inline constexpr std::string_view kOnServerReply = "OnServerReply";
}  // namespace Hook

// The seven members every panel class carries, in their slot order.
namespace Slot {
inline constexpr std::string_view kDsb = "dsb";
inline constexpr std::string_view kGameObject = "gameObject";
inline constexpr std::string_view kSprites = "sprites";
inline constexpr std::string_view kLabels = "labels";
inline constexpr std::string_view kTexs = "texs";
inline constexpr std::string_view kGrids = "grids";
inline constexpr std::string_view kGameObjects = "gameObjects";
}  // namespace Slot

// Template fields of the behaviour.
namespace Field {
inline constexpr std::string_view kScriptFileName = "scriptFileName";
inline constexpr std::string_view kKeepInMemory = "keepInMemory";
inline constexpr std::string_view kScriptUpdateFPS = "scriptUpdateFPS";
inline constexpr std::string_view kEnableOnDrag = "enableOnDrag";
}  // namespace Field

// Messages a behaviour answers itself (by message name from buttons and the application core).
namespace Message {
inline constexpr std::string_view kMemberCallEx = "MemberCallEx";
inline constexpr std::string_view kOnClickMessage = "OnClickMessage";
inline constexpr std::string_view kSave = "Save";
inline constexpr std::string_view kMemberCallList = "MemberCallList";
inline constexpr std::string_view kMemberCallDelayed = "MemberCallDelayed";
}  // namespace Message

// Classes, templates and loader names.
namespace Name {
inline constexpr std::string_view kProcessNetwork = "ProcessNetwork";
inline constexpr std::string_view kBootPanel = "TestBgMap";
inline constexpr std::string_view kLoadScriptByName = "LoadScriptByName";
inline constexpr std::string_view kForTestScript = "ForTestScript";
inline constexpr std::string_view kCompileBootScript = "CompileBootScript";
inline constexpr std::string_view kInterfaceFolder = "Interface/";
inline constexpr std::string_view kInterfacePrefabFolder = "Interface/Prefab/";
inline constexpr std::string_view kPrefabUiFolder = "Prefab/UI/";
}  // namespace Name

// The replacement table of panel classes.
namespace Table {
inline constexpr std::string_view kSpecialPrefabAndCS = "ST_SpecialPrefabAndCS";
inline constexpr std::string_view kSrc = "src";
inline constexpr std::string_view kDst = "dst";
}  // namespace Table

// Message keys the boxes use.
namespace MsgKey {
inline constexpr std::string_view kButtonConfirm = "MSG_BUTTON_CONFIRM";
inline constexpr std::string_view kButtonCancel = "MSG_BUTTON_CANCEL";
inline constexpr std::string_view kKeyMark = "MSG_";
}  // namespace MsgKey

// Built-in templates of the short-lived texts and pops.
namespace TipTemplate {
inline constexpr std::string_view kOneShowText = "Prefab/UI/OneShowText";
inline constexpr std::string_view kOneKTPopShowTxt = "Prefab/UI/OneKTPopShowTxt";
inline constexpr std::string_view kOneKTShowUseMoney = "Prefab/UI/OneKTShowUseMoney";
inline constexpr std::string_view kOneKTSpriteShowAnimation = "Prefab/UI/OneKTSpriteShowAnimation";
inline constexpr std::string_view kOneKTUpInfo = "Prefab/UI/OneKTUpInfo";
inline constexpr std::string_view kMoveFontAni = "Prefab/UI/MoveFontAni";
inline constexpr std::string_view kClickEffect = "Static/ClickEffect";
}  // namespace TipTemplate

// Clips, sprites and sounds the tips, list builders and effects name.
namespace TipName {
inline constexpr std::string_view kUseMoneyClip = "UseMoney";
inline constexpr std::string_view kSpritePopClip1 = "OneKTSpriteShowAnimation1";
inline constexpr std::string_view kSpritePopClip2 = "OneKTSpriteShowAnimation2";
inline constexpr std::string_view kMoneySprite = "money";
inline constexpr std::string_view kPassSprite = "Pass";
inline constexpr std::string_view kReelSpritePrefix = "hurt";
inline constexpr std::string_view kDigitRowSpritePrefix = "number";
inline constexpr std::string_view kNumberRollSound = "St_shengji";
inline constexpr std::string_view kClickSound = "KT_click_open";
inline constexpr std::string_view kShowClickEffectOnClick = "ShowClickEffectOnClick";
}  // namespace TipName

// Row templates of the list builders and the number effect (panel cache file names).
namespace RowTemplate {
inline constexpr std::string_view kArenaRecord = "OneArenaRecord";
inline constexpr std::string_view kWhackAMoleLog = "OneWhackAMoleLog";
inline constexpr std::string_view kListRow = "OneListBuilderRow";
inline constexpr std::string_view kRollDigit = "OneRollDigit";
}  // namespace RowTemplate

// Members the tips, rows and list builders call by name.
namespace TipMember {
inline constexpr std::string_view kOnAniEnd = "OnAniEnd";
inline constexpr std::string_view kSetData = "SetData";
inline constexpr std::string_view kSetList = "SetList";
inline constexpr std::string_view kAddNextRow = "AddNextRow";
inline constexpr std::string_view kAddNextListRow = "AddNextListRow";
inline constexpr std::string_view kClose = "Close";
inline constexpr std::string_view kShow = "Show";
inline constexpr std::string_view kDestroySelf = "DestroySelf";
inline constexpr std::string_view kOnTweenEnd = "OnTweenEnd";
inline constexpr std::string_view kShowDigit = "ShowDigit";
inline constexpr std::string_view kOnEndTweenPosition = "OnEndTweenPosition";
}  // namespace TipMember

// Log texts.
namespace LogText {
inline constexpr std::string_view kCantLoad = "can't load";
inline constexpr std::string_view kNewInstanceNull = "NewInstance==null";
inline constexpr std::string_view kCantLoadProcessNetwork = "can't load ProcessNetwork";
inline constexpr std::string_view kNullType = "null Type:";
inline constexpr std::string_view kMemberCallEx = "MemberCallEx:";
inline constexpr std::string_view kKtNewInstanceNull = " NewInstance == null";
inline constexpr std::string_view kShowTextNoComponent = "OneShowText:NewInstance faild,create faild";
inline constexpr std::string_view kShowTextNoAnimation = "OneShowText:NewInstance faild,animation == null";
inline constexpr std::string_view kShowTextNoClip = "OneShowText:NewInstance faild,not contain ani ";
inline constexpr std::string_view kMoveFontAniNull = "MoveFontAni == null";
inline constexpr std::string_view kNotHasAnimation = " not has Animation";
inline constexpr std::string_view kTextureRequired = "UITextureEnableUV needs a texture widget on its object";
}  // namespace LogText

inline constexpr std::string_view kWarningSound = "TS_SE06_Warning";

}  // namespace ui

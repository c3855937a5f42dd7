// The gear panels' template keys, message keys and store entries, and their registration.
#pragma once

#include <string_view>

#include "game/campaign/TutorialKeys.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/GearAwakening.h"
#include "game/protocol/GearGems.h"
#include "game/protocol/GearRelics.h"
#include "game/protocol/GearSouls.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ItemsShops.h"

namespace game::gear {

// The clip an equipment pop-up opens with.
inline constexpr std::string_view kEquipShownSound = "St_huode";

namespace key {
// Keys that the protocol headers also define are taken over from there, not spelled again, so both
// sides keep naming the same template after a change.
inline constexpr std::string_view PanelHeroGems = protocol::gempanel::PanelHeroGems;
inline constexpr std::string_view PanelGemRefine = protocol::gempanel::PanelGemRefine;
inline constexpr std::string_view PanelGemCompose = protocol::gempanel::PanelGemCompose;
inline constexpr std::string_view PanelGemDecompose = protocol::gempanel::PanelGemDecompose;
// Keys written as plain strings from here on have no constant in the protocol headers to lean on;
// the spelling here is the one the callers share.
inline constexpr std::string_view PanelGemRules = "PanelGemRules";
inline constexpr std::string_view OneGemSlot = "OneGemSlot";
inline constexpr std::string_view OneGemRow = "OneGemRow";
inline constexpr std::string_view OneGemKindCell = "OneGemKindCell";
inline constexpr std::string_view OneGemTip = "OneGemTip";
// The general cell of the development panels (the class OnePartnerCell on this template).
inline constexpr std::string_view OnePartnerCell = "OnePartnerRow";
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
inline constexpr std::string_view PanelTopBar = "PanelTopBar";
// Both a registration name and a closing name: the pop-up is registered under this key and closes
// itself by it, so one constant must serve both.
inline constexpr std::string_view PopupEquipPromote = protocol::equippanel::PopupEquipPromote;
inline constexpr std::string_view PopupEquipAwaken = protocol::equippanel::PopupEquipAwaken;
// Used for registering the row class and for creating each row of the two result pop-ups.
inline constexpr std::string_view OneEquipAttribRow = "OneEquipAttribRow";
// The unit cells also look the picker up by this key when they are touched, so it has to be the
// key the picker is registered and opened with.
inline constexpr std::string_view PanelEquipMaterialSelect = protocol::equippanel::PanelEquipMaterialSelect;
// The material cells and the picker find the development panel through this key, to read its
// selected slot and to hand back the chosen materials.
inline constexpr std::string_view PanelPartnerDevelop = protocol::equippanel::PanelPartnerDevelop;
// Opened when a material or a cost item is missing; it receives the item through its ShowItem
// method.
inline constexpr std::string_view PanelItemSource = protocol::equippanel::PanelItemSource;
// The template of one unit in the experience picker. The same key registers the class, so a
// mismatch would leave the picker's cells without their methods.
inline constexpr std::string_view OneExpItem = "OneExpItem";
inline constexpr std::string_view OneEquipChoice = "OneEquipChoice";
inline constexpr std::string_view OneGeneralEquipSummary = "OneGeneralEquipSummary";
// The summary cell creates this marker in each of its two holders and then calls its SetState by
// name.
inline constexpr std::string_view OneStateMarker = "OneStateMarker";
}  // namespace key

// Store entries: the general the general panels show (Global int store).
namespace store {
// A second name for an entry of the general protocol. Code that uses either name reads and writes
// the same store value.
inline constexpr std::string_view selectedPartnerId = protocol::generalstore::selectedGeneralId;
}  // namespace store

// Image folders and files.
namespace image {
// The folder is handed to the image loader apart from the file, so the file names below carry no
// path.
inline constexpr std::string_view folder = "WuXingBaoShi";
// The folder of the item pictures; the experience cells and the equipment summary load their icons
// from it.
inline constexpr std::string_view items = "Item";
// Picture files are named with their extension, unlike the folders above and the sprite names
// further down.
inline constexpr std::string_view background = "WuXingBaoShiBg.jpg";
inline constexpr std::string_view midStar = "texMidStar.png";
inline constexpr std::string_view midStarShadow = "texMidStarShadow.png";
inline constexpr std::string_view fenJieStar = "texFenJieMidStar.png";
inline constexpr std::string_view rulesBackground = "WuXingBaoShiRuleBg.jpg";
inline constexpr std::string_view rulesMesh = "WuXingBaoShiRuleMesh1.png";
}  // namespace image

// Slot frames.
namespace frame {
// These are bare sprite names without folder or extension. The three differ only in their last
// digit, one for each state of a slot.
inline constexpr std::string_view normal = "oneGemBg1";
inline constexpr std::string_view selected = "oneGemBg2";
inline constexpr std::string_view composing = "oneGemBg3";
// The same name that the material cells build for quality 6, from the prefix "kuang" and the
// number. Renaming the sprite therefore touches both places.
inline constexpr std::string_view highQuality = "kuang6";
}  // namespace frame

// Message keys.
namespace msg {
// The attribute captions of metal, wood, water, fire and earth.
inline constexpr std::string_view elementAttribute[] = {
    "MSG_STONE_ATT_METAL", "MSG_STONE_ATT_WOOD", "MSG_STONE_ATT_WATER", "MSG_STONE_ATT_FIRE", "MSG_STONE_ATT_EARTH"};
// The element names (the bag's tabs).
inline constexpr std::string_view elementName[] = {"MSG_STONE_TAB_METAL", "MSG_STONE_TAB_WOOD", "MSG_STONE_TAB_WATER",
                                                   "MSG_STONE_TAB_FIRE", "MSG_STONE_TAB_EARTH"};
// Constants here are keys into the message table, not the texts themselves. A text is fetched with
// GetMsg, so a changed wording needs no change in this header.
inline constexpr std::string_view composeNeedsFour = "MSG_STONE_COMPOSE_NEED_FOUR";
inline constexpr std::string_view decomposeKind = "MSG_STONE_DECOMPOSE_KIND";
inline constexpr std::string_view decomposeYield = "MSG_STONE_DECOMPOSE_YIELD";
// The refine question ({0} the dust it costs) and the two warnings of a high amount replaced or lost.
inline constexpr std::string_view refineAsk = "MSG_STONE_REFINE_ASK";
// Kept apart from refineLoseHigh so that the two situations can be worded differently.
inline constexpr std::string_view refineReplaceHigh = "MSG_STONE_REFINE_REPLACE_HIGH";
inline constexpr std::string_view refineLoseHigh = "MSG_STONE_REFINE_LOSE_HIGH";
// No experience item of the slot held: the prefix, then the slot (4 or 5).
inline constexpr std::string_view equipAddError = "MSG_EQUIP_ADD_ERROR_";
// The picker's count line: {0} units chosen, {1} cells at most, {2} the experience they give.
inline constexpr std::string_view materialCountLine = "MSG_EQUIP_MATERIAL_COUNT";
}  // namespace msg

// The relic panels: templates, pictures and message keys.
namespace relic {
// Inside this namespace the relic constants hide gear constants of the same name: folder here is
// the relic folder, and msg means the relic messages nested below, not the list above.
inline constexpr std::string_view PanelRelic = protocol::relicpanel::PanelRelic;
inline constexpr std::string_view PopupRelicStrengthen = protocol::relicpanel::PopupRelicStrengthen;
// The cells of the relic panels are named as plain strings, while the two panels above come from
// the protocol header.
inline constexpr std::string_view OneDressItem = "OneDressItem";
inline constexpr std::string_view OneWeaponName = "OneWeaponName";
inline constexpr std::string_view OneRelicCard = "OneRelicCard";
inline constexpr std::string_view PanelRelicCatalogue = "PanelRelicCatalogue";
inline constexpr std::string_view OneItemCost = "OneItemCost";
// Backgrounds: folder, then file.
inline constexpr std::string_view chapterFolder = "ChapterImg";
// This file belongs to chapterFolder; the relic pictures after it belong to the folder constant
// that follows.
inline constexpr std::string_view topBackground = "ChapterRuKouBg.png";
inline constexpr std::string_view folder = "Relic";
inline constexpr std::string_view leftBackground = "LeftBg.png";
inline constexpr std::string_view composeBackground = "RelicCompoundBg.png";
inline constexpr std::string_view dressBackground = "DressBg.png";
inline constexpr std::string_view dressLight = "DressLight.png";
// A complete file name with extension, so it can go to the loader as it stands.
inline constexpr std::string_view moneyIcon = "item901.png";
// The equip view's action button looks.
inline constexpr std::string_view dressLook = "dress";
// Each look has a caption of its own among the messages below: dress, demount and replace. A new
// action needs an entry in both groups.
inline constexpr std::string_view demountLook = "demount";
inline constexpr std::string_view replaceLook = "tihuan";
namespace msg {
// The number is appended straight after the underscore, so type 2 reads "MSG_WEAPONNAME_2".
inline constexpr std::string_view weaponName = "MSG_WEAPONNAME_";                  // followed by the weapon type
inline constexpr std::string_view attribute = "MSG_RELIC_ATTRIBUTE_";              // followed by the attribute type
// The order of the placeholders is part of the contract: the held count is passed first, the worn
// count second.
inline constexpr std::string_view catalogueHeld = "MSG_RELIC_CATALOGUE_HELD_FMT";  // {0} held, {1} worn
// Takes a placeholder although its key lacks the ending _FMT, so that ending is no reliable sign
// of whether a text expects arguments.
inline constexpr std::string_view chance = "MSG_RELIC_CHANCE";                     // {0}: whole percent
inline constexpr std::string_view nextLevel = "MSG_RELIC_NEXT_LEVEL";
inline constexpr std::string_view dressCaption = "MSG_RELIC_BUTTON_DRESS";
inline constexpr std::string_view demountCaption = "MSG_RELIC_BUTTON_DEMOUNT";
inline constexpr std::string_view replaceCaption = "MSG_RELIC_BUTTON_TIHUAN";
}  // namespace msg
}  // namespace relic

// The martial-soul panels: templates, pictures and message keys.
namespace souls {
// As with the relics, this namespace has its own folder, background and msg, so an unqualified
// name in here finds these first.
inline constexpr std::string_view PanelHeroWuHun = protocol::soulpanel::PanelHeroWuHun;
inline constexpr std::string_view PanelWuHunSkillBook = protocol::soulpanel::PanelWuHunSkillBook;
inline constexpr std::string_view PanelSoulSkillCompound = protocol::soulpanel::PanelSoulSkillCompound;
// Spelled out here, while PanelSoulSkillCompound above is shared with the protocol. The two names
// are close, but they are different templates.
inline constexpr std::string_view PanelSoulSkillBook = "PanelSoulSkillBook";
inline constexpr std::string_view PanelWuHunInfo = "PanelWuHunInfo";
inline constexpr std::string_view OneWuHunBeast = "OneWuHunBeast";
inline constexpr std::string_view OneSoulSkillCell = "OneSoulSkillCell";
inline constexpr std::string_view PanelItemUseConfirm = "PanelItemUseConfirm";
inline constexpr std::string_view OneItemIconSimple = "OneItemIconSimple";
inline constexpr std::string_view OneItemCell = "OneItemCell";
// The folder for this group's pictures; the names that follow are files, complete with extension.
inline constexpr std::string_view folder = "WuHun";
inline constexpr std::string_view levelBackground = "WuHunLevelBg20180103.jpg";
inline constexpr std::string_view background = "WuHunBg20180103.jpg";
inline constexpr std::string_view bookBackground = "WuHunSkillBook20180103.jpg";
inline constexpr std::string_view slotBackground = "WuHunSkillBg20180208.jpg";
inline constexpr std::string_view compoundBackground = "CompoundBg.jpg";
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
// The guide's Global ints: running, and its line; line 59 is the martial-soul guide.
inline constexpr std::string_view tutorialActive = campaign::tutorial::kTutorialRunning;
// Running flag and line are two separate entries. A check for the soul guide needs both, since the
// line number by itself does not say that a guide is running.
inline constexpr std::string_view tutorialLine = campaign::tutorial::kTutorialLine;
inline constexpr int32_t kSoulGuideLine = 59;
namespace msg {
// The nested msg holds only the soul texts. From inside souls, a key of the outer list needs its
// full qualification, because the lookup stops at this namespace.
inline constexpr std::string_view totalLevel = "MSG_WUHUN_TOTAL_LEVEL_FMT";
inline constexpr std::string_view skillEntry = "MSG_WUHUN_SKILL_ENTRY";
inline constexpr std::string_view title = "MSG_WUHUN_TITLE_FMT";
inline constexpr std::string_view needActiveBeast = "MSG_WUHUN_NEED_ACTIVE_BEAST";
inline constexpr std::string_view noValues = "MSG_WUHUN_NO_VALUES";
inline constexpr std::string_view skillText = "MSG_WUHUN_SKILL_TEXT_FMT";
// The overview's two lines of each beast.
inline constexpr std::string_view beastFormats[4][2] = {{"MSG_WUHUN_QINGLONG_WLGJ_FMT", "MSG_WUHUN_QINGLONG_PD_FMT"},
                                                        {"MSG_WUHUN_BAIHU_BJSH_FMT", "MSG_WUHUN_BAIHU_BJ_FMT"},
                                                        {"MSG_WUHUN_XUANWU_HP_FMT", "MSG_WUHUN_XUANWU_GD_FMT"},
                                                        {"MSG_WUHUN_ZHUQUE_NLGJ_FMT", "MSG_WUHUN_ZHUQUE_KB_FMT"}};
// The type is appended with no separator of its own, as the underscore is already part of the key.
inline constexpr std::string_view beastName = "MSG_WUHUN_BEAST_";  // followed by the beast type
inline constexpr std::string_view notActive = "MSG_WUHUN_NOT_ACTIVE";
// This key ends without an underscore, so the slot follows the last letter directly: slot 3 gives
// "MSG_ONEWUHUNSKILL_LOCKTIPS3".
inline constexpr std::string_view slotLocked = "MSG_ONEWUHUNSKILL_LOCKTIPS";  // followed by the slot
inline constexpr std::string_view lock = "MSG_WUHUN_SKILL_LOCK";
inline constexpr std::string_view unlock = "MSG_WUHUN_SKILL_UNLOCK";
inline constexpr std::string_view lockCost = "MSG_WUHUN_LOCK_COST_FMT";
inline constexpr std::string_view bookShort = "MSG_WUHUN_BOOK_SHORT";
inline constexpr std::string_view confirmCost = "MSG_WUHUN_CONFIRM_COST_FMT";
// Ready, not ready and short of books have three separate texts, so the panel can say which
// condition is unmet.
inline constexpr std::string_view compoundReady = "MSG_WUHUN_COMPOUND_READY";
inline constexpr std::string_view compoundNotReady = "MSG_WUHUN_COMPOUND_NOT_READY";
inline constexpr std::string_view compoundShort = "MSG_WUHUN_COMPOUND_BOOK_SHORT";
inline constexpr std::string_view compoundEffect = "MSG_WUHUN_COMPOUND_EFFECT";
}  // namespace msg
}  // namespace souls

// The awakening box, its result panel, quests and drop preview: templates, pictures and message keys.
namespace awaken {
// The box panels and the quest cell share their keys with the awakening protocol; the panels after
// them are named by plain strings.
inline constexpr std::string_view PanelJueXingBox = protocol::awakenpanel::PanelJueXingBox;
inline constexpr std::string_view PanelAwakenReward = protocol::awakenpanel::PanelAwakenReward;
inline constexpr std::string_view PanelAwakenQuestList = protocol::awakenpanel::PanelAwakenQuestList;
inline constexpr std::string_view PanelAwakenDropPreview = protocol::awakenpanel::PanelAwakenDropPreview;
inline constexpr std::string_view OneAwakenQuest = protocol::awakenpanel::OneAwakenQuest;
// The same template name as the general key PanelItemShow, repeated so that code in this namespace
// finds it here. If the template is renamed, both must change.
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
inline constexpr std::string_view OneItemNameIcon = "OneItemNameIcon";
// Three different shops have keys of their own. The refresh shop also depends on the refreshShopId
// entry below, which says which one to open.
inline constexpr std::string_view PanelShop = "PanelShop";
inline constexpr std::string_view PanelRefreshShop = "PanelRefreshShop";
inline constexpr std::string_view PanelChargeShop = "PanelChargeShop";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
// Two picture folders are kept here, one for shop and one for quest pictures, so neither is simply
// called folder.
inline constexpr std::string_view shopFolder = "Shop";
inline constexpr std::string_view questFolder = "Skill";
inline constexpr std::string_view boxBackground = "juexingBG0120.png";
inline constexpr std::string_view rewardBackground = "juexingReward.png";
// A sound clip, not a picture: like the clip of the equipment pop-ups, it is named without an
// extension.
inline constexpr std::string_view rewardSound = "St_juexing";
// Global ints: the one-request guards of the two open buttons, the quest hint, the refresh shop to open.
inline constexpr std::string_view mayOpenOneBox = protocol::awakenstore::mayOpenOneBox;
// Separate from the guard for one box, so each button has its own entry to block and release.
inline constexpr std::string_view mayOpenTenBoxes = protocol::awakenstore::mayOpenTenBoxes;
// A plain string, while the entries around it come from the protocol headers.
inline constexpr std::string_view awakenQuestHint = "awakenQuestHint";
inline constexpr std::string_view refreshShopId = protocol::shops::refreshShopId;
namespace look {
// Sprite names for the buttons and marks of the awakening panels, without folder or extension.
inline constexpr std::string_view openButton = "bt5";
inline constexpr std::string_view openFree = "open_one";
// Light and grey are pairs of equal size, so one index, 0 or 1, selects matching sprites from
// both.
inline constexpr std::string_view light[2] = {"bgLight1", "bgLight2"};
inline constexpr std::string_view grey[2] = {"bgGrey1", "bgGrey2"};
inline constexpr std::string_view claimed = "wasGet";
inline constexpr std::string_view notYet = "cantGet";
}  // namespace look
namespace msg {
// The counter has two texts: one that takes a number and the next one for a counter at zero.
inline constexpr std::string_view counterFormat = "MSG_AWAKEN_BOX_COUNTER_FMT";
inline constexpr std::string_view counterZero = "MSG_AWAKEN_BOX_COUNTER_ZERO";
inline constexpr std::string_view openOne = "MSG_AWAKEN_BOX_OPEN_ONE";
// A free opening has its own title and its own cost text, so the panel need not show a price of 0.
inline constexpr std::string_view freeTitle = "MSG_AWAKEN_BOX_FREE_TITLE";
inline constexpr std::string_view freeCost = "MSG_AWAKEN_BOX_FREE_COST";
inline constexpr std::string_view goldShort = "MSG_AWAKEN_BOX_GOLD_SHORT";
inline constexpr std::string_view goCharge = "MSG_AWAKEN_BOX_GO_CHARGE";
inline constexpr std::string_view resultEffect = "MSG_AWAKEN_RESULT_EFFECT";
inline constexpr std::string_view resultCount = "MSG_AWAKEN_RESULT_COUNT_FMT";
inline constexpr std::string_view againOne = "MSG_AWAKEN_RESULT_AGAIN_ONE";
inline constexpr std::string_view againTen = "MSG_AWAKEN_RESULT_AGAIN_TEN";
// The result panel repeats the gold messages under its own keys, so its wording can differ from
// that of the box panel.
inline constexpr std::string_view resultGoldShort = "MSG_AWAKEN_RESULT_GOLD_SHORT";
inline constexpr std::string_view resultGoCharge = "MSG_AWAKEN_RESULT_GO_CHARGE";
}  // namespace msg
}  // namespace awaken

// The tally panels: templates, pictures and message keys.
namespace tallies {
// Panel keys shared with the general protocol; the cells after them are spelled out here.
inline constexpr std::string_view PanelHuFu = protocol::generalpanel::PanelHuFu;
inline constexpr std::string_view PanelTallySkillReroll = protocol::generalpanel::PanelTallySkillReroll;
inline constexpr std::string_view OneHuFuSkills = "OneHuFuSkills";
inline constexpr std::string_view OneHuFuItem = "OneHuFuItem";
// Spells out the template name, while the key namespace takes its PanelItemSource from the
// equipment protocol. Inside tallies this constant is the one found first.
inline constexpr std::string_view PanelItemSource = "PanelItemSource";
inline constexpr std::string_view PanelFixedIdGrid = "PanelFixedIdGrid";  // the catalogue of tally skills
// Here folder and background belong together: the first names the directory, the second the file
// in it.
inline constexpr std::string_view folder = "HuFu";
inline constexpr std::string_view background = "skillBg4.png";
namespace msg {
// An empty skill place and a missing selection are separate cases with separate texts.
inline constexpr std::string_view skillEmpty = "MSG_HUFU_SKILL_EMPTY";
inline constexpr std::string_view noneSelected = "MSG_HUFU_NONE_SELECTED";
inline constexpr std::string_view wornHere = "MSG_HUFU_WORN_HERE";
inline constexpr std::string_view replace = "MSG_HUFU_REPLACE";
inline constexpr std::string_view equip = "MSG_HUFU_EQUIP";
// A tally's state is told by three texts: worn by the general on view, free, or worn by another
// one, which the wornBy text announces.
inline constexpr std::string_view free = "MSG_HUFU_FREE";
inline constexpr std::string_view wornBy = "MSG_HUFU_WORN_BY";
inline constexpr std::string_view ownerFormat = "MSG_HUFU_OWNER_FMT";
// A text with arguments, asked for when a tally is to be taken from its present owner.
inline constexpr std::string_view takeOver = "MSG_HUFU_TAKE_OVER_FMT";
inline constexpr std::string_view rerollCost = "MSG_HUFU_REROLL_COST_FMT";
}  // namespace msg
}  // namespace tallies

// Registers the gem, relic and martial-soul panels, their cells and the equipment result pop-ups.
void RegisterGearPanels();

}  // namespace game::gear

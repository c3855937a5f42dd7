// Table names and columns, store keys, message keys and panel names of the items and shops features.
#pragma once

#include <string_view>

#include "game/alliance/AllianceKeys.h"
#include "game/campaign/TutorialKeys.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/SharedPanelHelpers.h"

namespace game::items {

// Data tables and the columns these panels read.
namespace table {
// ItemKnown, ItemText, ItemInt and ItemIntList all read this table, with the row id turned into
// decimal text. The constant shares its name with folder::Item, whose text is "Item", so the
// namespace decides whether a table or an image folder is meant.
inline constexpr std::string_view Item = "ST_Item";
// Rows are general ids, not item ids: CharText and CharInt look up here, and a general card's id
// has to pass through CardGeneral first.
inline constexpr std::string_view Char = "ST_Char";
inline constexpr std::string_view Battle = "ST_Battle";
inline constexpr std::string_view Chapter = "ST_Chapter";
inline constexpr std::string_view HuoDongReward = "ST_HuoDongSystemReward";
}  // namespace table
namespace column {
// The texts must match the table headings letter for letter. "Lv" and "lv" are two separate
// columns here, and neither is the account field "LV". The name column also serves both ST_Item
// and ST_Char: WithOwnName reads the general's name through it, while ItemName reads the item's.
inline constexpr std::string_view Type = "Type", useType = "useType", quality = "quality", icon = "icon", name = "name",
                                  desc = "desc", desc1 = "desc1", desc2 = "desc2", Lv = "Lv", nosell = "nosell",
                                  sellPrice = "sellPrice", maxStack = "maxStack", showItemEffect = "showItemEffect",
                                  getItemIds = "getItemIds", getItemNums = "getItemNums", sources = "sources",
                                  CharHead = "CharHead", shengXing = "shengXing", shengPin = "shengPin",
                                  chapter = "chapter", pos = "pos", lv = "lv", Map_Type = "Map_Type",
                                  rewardItemIds = "rewardItemIds", battleIds = "battleIds", zizhi = "zizhi";
}  // namespace column

// ST_Item "Type" values the cells tell apart.
inline constexpr int32_t kTypeGeneral = 3;
// LoadIcon draws this type as the head of the general the card stands for and hands kTypeGeneral
// to the network panel. Any other value, including the 0 read for a missing cell, gets the item's
// own icon, so a new type that needs special drawing needs its own case there.
inline constexpr int32_t kTypeGeneralCard = 7;

// Image folders.
namespace folder {
// Passed to LoadImage as the folder, with the image name taken from the row's icon column.
inline constexpr std::string_view Item = "Item";
// The same text as column::CharHead, but in another role: LoadCharHead passes this one as the
// folder and uses the column to find the image name inside it.
inline constexpr std::string_view CharHead = "CharHead";
inline constexpr std::string_view Shop = "Shop";
inline constexpr std::string_view ChapterImg = "ChapterImg";
inline constexpr std::string_view Bag = "Bag";
}  // namespace folder

// Records: account fields and the entries of its currency counter map ("values", keyed by decimal text).
namespace account {
// Several constants differ from the field they read: name is "nickName", counters is "values", and
// gender and leaderKind both read "leaderKind", so a change to that field must reach both.
// Diamonds adds gmoney and gmoneyFree, so a check against gmoney alone would miss part of the
// balance.
inline constexpr std::string_view level = "LV", vip = "vip", money = "money", gmoney = "gmoney",
                                  gmoneyFree = "gmoneyFree", exp = "exp", name = "nickName", gender = "leaderKind",
                                  rank = "rank", counters = "values", leaderKind = "leaderKind";
// The player's alliance, 0 without one.
inline constexpr std::string_view allyId = "allyId";
}  // namespace account
namespace allyMember {
// These fields belong to the alliance member record that AllyMember returns, not to the account,
// so AccountInt cannot read them. The allyWarCoin field is stored as "warShopCurrency"; searching
// the data for the constant's name finds nothing.
inline constexpr std::string_view contribution = "contribution", allyCoin = "allyCoin", allyWarCoin = "warShopCurrency",
                                  countryWarCoin = "countryWarCoin", thirdCoin = "thirdCoin";
}  // namespace allyMember
namespace ally {
// The same text as account::exp, but read from the alliance's record. The record it is used with
// decides whose experience comes back.
inline constexpr std::string_view exp = "exp", needExp = "needExp";
}

// Global int and object store entries.
namespace global {
// Aliases the protocol's constant instead of repeating its text, so the code that writes the entry
// and the panels that read it cannot drift apart. The other protocol aliases in this header work
// the same way.
inline constexpr std::string_view shopOpenId = protocol::shops::shopOpenId;
inline constexpr std::string_view refreshShopId = protocol::shops::refreshShopId;
// Spelled out here, unlike its neighbours that alias the protocol, so any other code that names
// this entry by its own literal must use exactly the same text.
inline constexpr std::string_view maxVipLevel = "maxVipLevel";
inline constexpr std::string_view allyWarAreas = protocol::shops::allyWarAreas;
inline constexpr std::string_view allyWarShopItemIds = protocol::shops::allyWarShopItemIds;
inline constexpr std::string_view allyWarShopItemPrices = protocol::shops::allyWarShopItemPrices;
inline constexpr std::string_view pendingRewardScore = "pendingRewardScore";
// The guide's running flag (the guide owns its name).
inline constexpr std::string_view tutorialActive = campaign::tutorial::kTutorialRunning;
inline constexpr std::string_view itemSourceHeld = "itemSourceHeld";
// The constant and the stored text differ in wording here and in the two entries below:
// normalProgressStage is stored as "highestNormalStage". Renaming a constant is harmless, but
// changing the text makes readers look at a different entry.
inline constexpr std::string_view normalProgressStage = "highestNormalStage";
inline constexpr std::string_view eliteProgressStage = "highestEliteStage";
inline constexpr std::string_view thirdProgressStage = "highestThirdStage";
// The general the martial-soul panels show, whose skills the refresh confirmation sends.
inline constexpr std::string_view currentPartnerId = protocol::generalstore::selectedGeneralId;
// Written by the martial-soul panel when a beast is active; the skill refresh confirmation is refused without it.
inline constexpr std::string_view wuHunActive = "wuHunActive";
// The tab the alliance main panel opens on when the own alliance's reply arrives (the alliance's own entry).
inline constexpr std::string_view allyScreenFlag = alliance::store::AllyStartTab;
// The item the new-player guide asks the bag about.
inline constexpr std::string_view guideItemId = "bagGuideItemId";
}  // namespace global

// A panel's own store: the records the batch sale lists.
inline constexpr std::string_view kSellListKey = protocol::items::sellListKey;

// The opaque name the content calls the panels' SetData by.
inline constexpr const char* kSetDataAlias = "_rd_v";

// Panels (template keys) of these features and the ones they open.
namespace panel {
// OpenRewardTip and CloseRewardTip both test and act on this key. They have to agree on it, or a
// tip opened on press would stay up after release.
inline constexpr std::string_view RewardTipText = protocol::kRewardTipPanel;
// The opaque name the content opens the reward tip by.
inline constexpr std::string_view RewardTipTextAlias = "_4d_t";
// The text is the template key handed to ShowHotUpdatePanel, so it has to match the template's
// name exactly; the compiler cannot catch a misspelling.
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
// A constexpr alias is fixed at compile time, so it does not depend on the order in which source
// files set up their globals.
inline constexpr std::string_view PanelGetRewardsShow = protocol::shops::PanelGetRewardsShow;
inline constexpr std::string_view PanelGetItems = protocol::items::PanelGetItems;
inline constexpr std::string_view OneShowItemCell = "OneShowItemCell";
inline constexpr std::string_view PanelBuyCount = protocol::shops::PanelBuyCount;
inline constexpr std::string_view PanelBuyConfirm = protocol::shops::PanelBuyConfirm;
inline constexpr std::string_view PanelBuyConfirmAlias = "_lfjo";  // the opaque name other features open it by
inline constexpr std::string_view PanelShop = protocol::shops::PanelShop;
inline constexpr std::string_view ShopGoodsRow = "ShopGoodsRow";
inline constexpr std::string_view ShopTabButton = "ShopTabButton";
// Not the same panel as ShopRefreshDialog, despite the similar name: each has its own template
// key.
inline constexpr std::string_view PanelRefreshShop = protocol::shops::PanelRefreshShop;
inline constexpr std::string_view PanelItemSource = "PanelItemSource";
inline constexpr std::string_view OneItemSourceRow = "OneItemSourceRow";
inline constexpr std::string_view PanelItemUse = "PanelItemUse";
inline constexpr std::string_view OneItemCost = "OneItemCost";
inline constexpr std::string_view PanelItemUseConfirm = "PanelItemUseConfirm";
inline constexpr std::string_view PanelItemSellOne = protocol::items::PanelItemSellOne;
inline constexpr std::string_view PanelBatchSell = protocol::items::PanelBatchSell;
inline constexpr std::string_view OneSellItemIcon = "OneSellItemIcon";
inline constexpr std::string_view OneItemInfoRow = protocol::shops::OneItemInfoRow;
// Here the constant's name and the key differ, so searching the templates for "ShopRefreshDialog"
// finds nothing.
inline constexpr std::string_view ShopRefreshDialog = "PopupShopRefreshConfirm";
inline constexpr std::string_view PanelGeneralObtained = "PanelGeneralObtained";
inline constexpr std::string_view PopupBuyCoins = "PopupBuyCoins";
inline constexpr std::string_view PanelChargeShop = "PanelChargeShop";
inline constexpr std::string_view PanelJueXingBox = protocol::shops::PanelJueXingBox;
inline constexpr std::string_view PanelHeroShowcase = "PanelHeroShowcase";  // the recruit hall
inline constexpr std::string_view PanelAllyWarHome = "PanelAllyWarHome";
// ShowOnMain looks this panel up without opening it and tells it which panel has just been shown.
// If the key stopped matching, the lookup would find nothing and that notice would silently be
// dropped.
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
inline constexpr std::string_view PanelMonopoly = protocol::items::PanelMonopoly;
inline constexpr std::string_view PanelLuckyWheel = "PanelLuckyWheel";
inline constexpr std::string_view PanelTreasureGuess = "PanelTreasureGuess";
inline constexpr std::string_view PanelFirstChargeTiers = "PanelFirstChargeTiers";
inline constexpr std::string_view PanelPTFuBenMenu = "PanelPTFuBenMenu";
inline constexpr std::string_view PanelDYFuBenBattleMenu = "PanelDYFuBenBattleMenu";
inline constexpr std::string_view PanelSoulSkillCompound = "PanelSoulSkillCompound";
inline constexpr std::string_view PanelHeroGems = "PanelHeroGems";  // the general gem panel, with the gem bag
inline constexpr std::string_view PanelBag = protocol::panel::PanelBag;
inline constexpr std::string_view OneBagItemCell = "OneBagItemCell";
inline constexpr std::string_view PanelItemDetail = "PanelItemDetail";
inline constexpr std::string_view OneChargePackRow = "OneChargePackRow";
inline constexpr std::string_view PanelUniversalShardUse = "PanelUniversalShardUse";
inline constexpr std::string_view PanelFirstCharge = "PanelFirstCharge";
inline constexpr std::string_view PanelWelfareCard = "PanelWelfareCard";
inline constexpr std::string_view PanelVipWelfare = "PanelVipWelfare";
inline constexpr std::string_view PanelVipUnlocks = "PanelVipUnlocks";
inline constexpr std::string_view OneVipUnlockRow = "OneVipUnlockRow";
inline constexpr std::string_view PanelTreasureCatalog = "PanelTreasureCatalog";
inline constexpr std::string_view OneCatalogueGeneral = "OneCatalogueGeneral";
inline constexpr std::string_view OneCatalogueItem = "OneCatalogueItem";
// The activities panel, where the welfare cards are bought.
inline constexpr std::string_view PanelHuoDongSystem = "PanelHuoDongSystem";
inline constexpr std::string_view ActivityBarPanel = "ActivityBarPanel";
// Taken from the protocol's own panel namespace, as are PanelBag and PanelAllyMain, while
// PanelPartnerDevelop just below is defined here by its literal.
inline constexpr std::string_view PanelPartnerMenu = protocol::panel::PanelPartnerMenu;
inline constexpr std::string_view PanelPartnerDevelop = "PanelPartnerDevelop";
inline constexpr std::string_view PanelAllyMain = protocol::panel::PanelAllyMain;
}  // namespace panel

// Message keys.
namespace msg {
// A full key that Msg or Fmt can take as it stands, unlike the prefixes and suffixes further down,
// which have to be joined first.
inline constexpr std::string_view SHOP_REFRESH_LEFT = "MSG_SHOP_REFRESH_LEFT";
inline constexpr std::string_view SHOP_NEXT_REFRESH = "MSG_SHOP_NEXT_REFRESH";
inline constexpr std::string_view SHOP_REFRESH_USED_UP = "MSG_SHOP_REFRESH_USED_UP";
inline constexpr std::string_view SHOP_BOX_OPEN_LEVEL = "MSG_SHOP_BOX_OPEN_LEVEL";
inline constexpr std::string_view SHOP_BOX_COIN_TIP = "MSG_SHOP_BOX_COIN_TIP";
inline constexpr std::string_view SHOP_SHIP_COIN_TIP = "MSG_SHOP_SHIP_COIN_TIP";
inline constexpr std::string_view SHOP_TOURNAMENT_COIN_TIP = "MSG_SHOP_TOURNAMENT_COIN_TIP";
inline constexpr std::string_view SHOP_GOTO_PAY = "MSG_SHOP_GOTO_PAY";
inline constexpr std::string_view SHOP_SOLD_OUT = "MSG_SHOP_SOLD_OUT";
inline constexpr std::string_view SHOP_STOCK = "MSG_SHOP_STOCK";
// The buy-count dialog's keys (prefix "MSG_BUY_") and the confirmation's (prefix "MSG_CONFIRM_") share suffixes.
inline constexpr std::string_view BuyPrefix = "MSG_BUY_";
// Joined with one of the suffixes below: "MSG_CONFIRM_" + "NO_COINS" gives "MSG_CONFIRM_NO_COINS",
// while BuyPrefix with the same suffix gives "MSG_BUY_NO_COINS". A new suffix therefore needs a
// text under each prefix it is used with.
inline constexpr std::string_view ConfirmPrefix = "MSG_CONFIRM_";
// Already a full key that happens to start with ConfirmPrefix; putting the prefix in front again
// would give "MSG_CONFIRM_MSG_CONFIRM_COUNT".
inline constexpr std::string_view CONFIRM_COUNT = "MSG_CONFIRM_COUNT";  // the confirmation's fixed quantity
// Suffixes, not keys: passed to Msg alone, HELD would look up the text "HELD". The prefix has to
// be copied into a std::string before a suffix is appended, since two string_views cannot be
// added.
inline constexpr std::string_view HELD = "HELD", NAMED_ITEM = "NAMED_ITEM", NAMED_ITEM_DESC = "NAMED_ITEM_DESC",
                                  STACK_FULL = "STACK_FULL", NO_COINS = "NO_COINS", GO_COINS = "GO_COINS",
                                  NO_DIAMONDS = "NO_DIAMONDS", GO_CHARGE = "GO_CHARGE", NOT_ENOUGH = "NOT_ENOUGH";
inline constexpr std::string_view SWEEP_STILL_NEED = "MSG_SWEEP_STILL_NEED";
inline constexpr std::string_view SWEEP_ENOUGH = "MSG_SWEEP_ENOUGH";
inline constexpr std::string_view SWEEP_GAINED = "MSG_SWEEP_GAINED";
// The final underscore is part of the text, so a suffix is appended directly: 3 gives
// "MSG_OPEN_VIP_3".
inline constexpr std::string_view OPEN_VIP = "MSG_OPEN_VIP_";
inline constexpr std::string_view VIP_TITLE_NAME = "MSG_VIP_CHENGHAO_NAME_";
inline constexpr std::string_view VIP_TITLE_INFO = "MSG_VIP_CHENGHAO_INFO_";
inline constexpr std::string_view SHIP_INFO = "MSG_POP_SHOW_SHIP_INFO";
// Kind 2 gives "MSG_REWARD_HELD_2". HELD_COUNT below starts with the same characters but is a full
// key, and a numeric kind can never produce it.
inline constexpr std::string_view HELD_AMOUNT = "MSG_REWARD_HELD_";  // + kind: the held amount of a currency
inline constexpr std::string_view HELD_COUNT = "MSG_REWARD_HELD_COUNT";
inline constexpr std::string_view SHARD_TITLE = "MSG_WANNENGSUIPIAN_TITLE_";
inline constexpr std::string_view CHARGE_DIAMONDS = "MSG_CHARGE_DIAMONDS";
inline constexpr std::string_view CHARGE_PRICE = "MSG_CHARGE_PRICE";
inline constexpr std::string_view CHARGE_MISSING = "MSG_CHARGE_MISSING";
inline constexpr std::string_view CHARGE_PAGE = "MSG_CHARGE_VIP_PAGE";
// A different message from the NO_DIAMONDS suffix above, which yields "MSG_BUY_NO_DIAMONDS" or
// "MSG_CONFIRM_NO_DIAMONDS". Changing the wording of one leaves the others as they were.
inline constexpr std::string_view CHARGE_NO_DIAMONDS = "MSG_CHARGE_NO_DIAMONDS";
inline constexpr std::string_view CHARGE_GO_CHARGE = "MSG_CHARGE_GO_CHARGE";
inline constexpr std::string_view CHARGE_TO_LIST = "MSG_CHARGE_TO_LIST";
inline constexpr std::string_view CHARGE_TO_VIP = "MSG_CHARGE_TO_VIP";
inline constexpr std::string_view CHARGE_COINS_LEVEL = "MSG_CHARGE_COINS_LEVEL";
inline constexpr std::string_view FIRST_CHARGE_MISSING = "MSG_FIRST_CHARGE_MISSING";
inline constexpr std::string_view FIRST_CHARGE_REACHED = "MSG_FIRST_CHARGE_REACHED";
inline constexpr std::string_view FIRST_CHARGE_GO_CHARGE = "MSG_FIRST_CHARGE_GO_CHARGE";
inline constexpr std::string_view FIRST_CHARGE_CLAIM = "MSG_FIRST_CHARGE_CLAIM";
inline constexpr std::string_view CARD_INACTIVE = "MSG_WELFARE_CARD_INACTIVE";
inline constexpr std::string_view CARD_ACTIVE = "MSG_WELFARE_CARD_ACTIVE";
// The supreme card, for example, reads "MSG_WELFARE_CARD_TITLE_2". The numbering starts at 1, so a
// zero-based index needs 1 added before it is appended.
inline constexpr std::string_view CARD_TITLE = "MSG_WELFARE_CARD_TITLE_";  // + 1 welfare, 2 supreme, 3 weekly
inline constexpr std::string_view CARD_DAYS_LEFT = "MSG_WELFARE_CARD_DAYS_LEFT";
inline constexpr std::string_view CARD_NOT_ACTIVATED = "MSG_WELFARE_CARD_NOT_ACTIVATED";
inline constexpr std::string_view CATALOGUE_STARS = "MSG_CATALOGUE_STARS";
inline constexpr std::string_view CATALOGUE_LOCKED = "MSG_CATALOGUE_LOCKED";
inline constexpr std::string_view BAG_LEADER_NAME = "MSG_BAG_LEADER_NAME";
inline constexpr std::string_view BAG_LEADER_DESC = "MSG_BAG_LEADER_DESC";
inline constexpr std::string_view BAG_SELL_PRICE = "MSG_BAG_SELL_PRICE";
inline constexpr std::string_view BAG_NOT_SELLABLE = "MSG_BAG_NOT_SELLABLE";
inline constexpr std::string_view BAG_LEVEL_NEEDED = "MSG_BAG_LEVEL_NEEDED";
inline constexpr std::string_view BAG_STAGE_NEEDED = "MSG_BAG_STAGE_NEEDED";
inline constexpr std::string_view BAG_SHARD_NO_GENERAL = "MSG_WANNENG_SUIPIAN_FAILD_NOT_PARTNER_";
inline constexpr std::string_view OWN_LORD_NAME = "MSG_REWARD_OWN_LORD";
inline constexpr std::string_view ITEM_EFFECT = "MSG_ITEM_SHOW_EFFECT";
inline constexpr std::string_view REWARDS_EFFECT = "MSG_GET_REWARDS_EFFECT";
// Begins with the RANK_LINE prefix, but is a full key; the numbered lines run from
// "MSG_REWARD_RANK_1" to "MSG_REWARD_RANK_5".
inline constexpr std::string_view RANK_HEADING = "MSG_REWARD_RANK_HEADING";
inline constexpr std::string_view RANK_LINE = "MSG_REWARD_RANK_";  // + 1..5
inline constexpr std::string_view CHOOSE_ITEM = "MSG_GET_ITEMS_CHOOSE";
// The same text as CN_NUM with 10000 appended. HUNDRED_MILLION and CN_TEN follow the same pattern,
// so a change to the CN_NUM text has to be repeated in all three.
inline constexpr std::string_view TEN_THOUSAND = "MSG_CN_NUM10000";
inline constexpr std::string_view HUNDRED_MILLION = "MSG_CN_NUM100000000";
inline constexpr std::string_view USE_NO_CHEST = "MSG_ITEM_USE_NO_CHEST";
inline constexpr std::string_view USE_KEYS_SHORT = "MSG_ITEM_USE_KEYS_SHORT";
inline constexpr std::string_view USE_BUY_KEYS = "MSG_ITEM_USE_BUY_KEYS";
inline constexpr std::string_view SKILL_REFRESH_CONFIRM = "MSG_SKILL_REFRESH_CONFIRM";
// The text ends in "NO_BEAST", matching the rule noted at wuHunActive: the refresh is refused when
// no beast is active.
inline constexpr std::string_view SKILL_REFRESH_REFUSED = "MSG_SKILL_REFRESH_NO_BEAST";
inline constexpr std::string_view SELL_VALUE = "MSG_ITEM_SELL_VALUE";
inline constexpr std::string_view SOURCE_TITLE = "MSG_BAG_GOTO_TITLE_";
inline constexpr std::string_view SOURCE_TIPS = "MSG_BAG_GOTO_TIPS_";
// Kind 1 reads "MSG_SOURCE_KIND_1". A number outside 1 to 3 would form a key that this range does
// not cover.
inline constexpr std::string_view SOURCE_KIND = "MSG_SOURCE_KIND_";  // + 1..3
inline constexpr std::string_view SOURCE_STAGE = "MSG_SOURCE_STAGE";
inline constexpr std::string_view SOURCE_CAN_GO = "MSG_SOURCE_CAN_GO";
inline constexpr std::string_view SOURCE_LOCKED = "MSG_SOURCE_LOCKED";
inline constexpr std::string_view SOURCE_ATTACKS = "MSG_SOURCE_ATTACKS";
inline constexpr std::string_view SOURCE_LEVEL = "MSG_SOURCE_LEVEL";
inline constexpr std::string_view SOURCE_NONE = "MSG_SOURCE_NONE";
// Has no trailing underscore, unlike the other number prefixes here: digits follow at once, so 5
// gives "MSG_CN_NUM5".
inline constexpr std::string_view CN_NUM = "MSG_CN_NUM";
inline constexpr std::string_view CN_TEN = "MSG_CN_NUM10";
// Starts with the whole of SOURCE_LEVEL, yet the two are independent keys, so neither can be built
// from the other by appending a number.
inline constexpr std::string_view LEVEL_TOO_LOW = "MSG_SOURCE_LEVEL_TIP";
}  // namespace msg

inline constexpr std::string_view kSoundRewards = "St_huode";
inline constexpr std::string_view kRewardsEffectName = "UI_getitem_xb";
// A promotion material's glow, flying from its cell into the general's model.
inline constexpr std::string_view kPromoteItemEffect = "UIEffect_PromoteItem";
// Both are in seconds. The effect's time is twice the flight's, so when both are counted from the
// same start, 0.4 s of the glow remain after it arrives. Lengthening the flight past 0.8 would end
// the effect on the way.
inline constexpr float kPromoteItemFlySeconds = 0.4f, kPromoteItemEffectSeconds = 0.8f;

}  // namespace game::items

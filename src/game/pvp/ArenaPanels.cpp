// PanelArena: the arena's main screen (own rank, challenges and cool-down, prices, the list of players by rank, the
// reward marks and the buttons), and its row OneJingJiChangRank (rank badge, name, power, the figure drawn live into
// a render texture, and the challenge or worship button).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/RenderTextureRoot.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/campaign/TutorialKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/ArenaLooks.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ArenaRules.h"
#include "game/rules/ItemRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::pvp {

using core::Value;
namespace arena = rules::arena;
namespace acc = rules::account;

namespace {

// Widget paths of PanelArena.
constexpr std::string_view kHead = "Head", kBackground = "Background", kLeft = "Counters/Left",
                           kCooldownGroup = "Counters/Cooldown", kCooldownTime = "Counters/Cooldown/Time",
                           kPriceGroup = "Price", kPrice = "Price/Amount", kWorshipAll = "WorshipAll",
                           kWorshipAllText = "WorshipAll/WorshipAllText", kRowsView = "Rows", kGrid = "Rows/Grid",
                           kRefreshButton = "RefreshButton", kClearButton = "ClearButton", kBuyButton = "BuyButton",
                           kFreeRefresh = "FreeRefresh", kRankRewardDot = "RankRewardDot",
                           kScoreRewardDot = "ScoreRewardDot", kOwnRank = "OwnRank/Digits",
                           kExtraFigure = "ExtraFigure/Digits";
// Widget paths of OneJingJiChangRank.
constexpr std::string_view kRowWorships = "Worships", kRowWorshipCount = "Worships/Count", kRowName = "Name",
                           kRowAction = "Action", kRowActionText = "Action/ActionText", kRowRankBig = "RankBig",
                           kRowRank = "Rank", kRowCaption = "Caption", kRowBg = "Bg", kRowBadge = "Badge",
                           kRowRing = "Ring", kRowModel = "ModelFrame/Model", kRowAnchor = "Anchor", kRowOwn = "Own",
                           kRowOwnText = "Own/Text", kRowPower = "Power/Digits", kRowLower = "Lower";
constexpr std::string_view kArenaPicture = "ChapterRuKouBg.png", kArenaPictureGroup = "ChapterImg";
constexpr std::string_view kTutorialGuide = "TutorialGuide";
constexpr std::string_view kRenderTextureMaterial = "Static/RenderTextureRoot/RenderTextureMat";
// The live figure is placed at this local z under the row's anchor, away from the row's own plane,
// and is seen through the picture that its rig renders.
constexpr float kRowOffscreenZ = -25;
// ShowModelOnRig cuts its picture window with the same 960 and 640 written as plain numbers, so a
// change here has to be made there too.
constexpr int kRigWidth = 960, kRigHeight = 640;
constexpr float kDigitWidth = 0;
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0.25f, 0.25f, 0.25f, 1}, kGrey{0.6f, 0.6f, 0.6f, 1},
    kRed{1, 0.25f, 0.2f, 1}, kGreen{0.4f, 1, 0.45f, 1}, kWorshipGold{1, 0.80784315f, 0.47843137f, 1};

}  // namespace

// ---- the shared look-ups ----

int32_t Daily(std::string_view entry, int32_t fallback) {
  // The fallback also answers when no account is stored, so a caller picks the value that fits an
  // untouched day: the full number of challenges for those left, 0 for those used.
  auto* a = protocol::StoredAccount();
  return a ? a->GetMapInt(acc::buyToday, entry, fallback) : fallback;
}
int32_t Lasting(std::string_view entry, int32_t fallback) {
  auto* a = protocol::StoredAccount();
  return a ? a->GetMapInt(acc::values, entry, fallback) : fallback;
}
int32_t SecondsUntil(std::string_view timesEntry) {
  auto* a = protocol::StoredAccount();
  if (!a) return 0;
  // A missing or non-positive end time means that nothing is running and gives 0, the same answer
  // as an end already past. Callers therefore need only test for 1 or more.
  const int32_t end = a->GetMapInt(acc::times, timesEntry, 0);
  if (end <= 0) return 0;
  return std::max<int32_t>(0, static_cast<int32_t>(end - net::DynNetObject::Now()));
}
net::DynNetObject* OwnEntry() {
  // PanelArena::SetData stores this entry when it meets the player's record in a list. A list
  // without that record leaves the stored one in place, so the panel checks its own own_ before it
  // relies on OwnRank.
  return net::AsRecord(ui::GlobalStore().GetObject(store::arenaSelfEntry, Value()));
}
int32_t OwnRank() {
  auto* own = OwnEntry();
  // 0 stands for "not known": either no entry is stored or the entry carries no rank. Real ranks
  // start at 1, so callers can tell the two apart.
  return own ? own->GetInt("rank", 0) : 0;
}
int32_t OwnGeneralGrade(int32_t general) {
  Value partners = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
  if (!partners.IsMap()) return 0;
  // The partner map is keyed by 64-bit integers, hence the widening of the id before the look-up.
  // A general the player doesn't have gives grade 0.
  const Value* found = partners.AsMap().Get(int64_t{general});
  auto* record = found ? net::AsRecord(*found) : nullptr;
  return record ? record->GetInt("shengPin", 0) : 0;
}
engine::GameObject* SpawnGeneralModel(engine::GameObject* parent, const std::string& name, int32_t general,
                                      engine::Vector3 position) {
  auto prefab = boot::QoResourceManager::LoadActor(name);
  if (!prefab) return nullptr;  // logged by the loader
  engine::GameObject* model = engine::GameObject::Instantiate(prefab->prototype(), engine::Vector3{0, 0, -5}, {});
  if (!model) return nullptr;
  // The parent is set before the position because the position is local to it; the position given
  // to Instantiate is only a temporary one.
  model->SetParent(parent);
  model->SetLocalPosition(position);
  auto read = ui::GlobalStore().GetCsvFloat(key::ST_Char, std::to_string(general), "scale");
  // A missing, unreadable, zero or negative scale in the table falls back to 1, so a bad table row
  // can't make the figure vanish or flip.
  const float scale = read && read.value() > 0 ? read.value() : 1.0f;
  model->SetLocalScale({scale, scale, 1});
  return model;
}
int32_t ShowModelOnRig(engine::GameObject* anchor, engine::ui::UITexture* texture, engine::GameObject* model) {
  // This call decides who owns the model. When it answers 0 there is no rig, the model is
  // destroyed here, and the caller must not touch its pointer again; any other number names the
  // rig that now shows it.
  const int number = boot::RenderTextureRoot::NewInstance(anchor, model);
  if (number == 0) {
    engine::DestroyImmediate(model);
    return 0;
  }
  // Each rig has its own material, told apart by the number at the end: rig 3 uses
  // "Static/RenderTextureRoot/RenderTextureMat3".
  texture->SetShaderName(std::string(kRenderTextureMaterial) + std::to_string(number));
  // The rig object is looked up by the last part of the template path plus the number. If the path
  // had no slash, rfind would give npos, npos + 1 wraps to 0, and the whole prefix would be used.
  if (auto* rigObject = engine::GameObject::Find(std::string(boot::RenderTextureRoot::kTemplatePrefix.substr(
                                                     boot::RenderTextureRoot::kTemplatePrefix.rfind('/') + 1)) +
                                                 std::to_string(number)))
    if (auto* camera = rigObject->GetComponent<engine::ui::RenderTextureCamera>()) {
      // The window below is cut from a screen-sized picture of the rig, the figure standing at its centre.
      camera->SetTargetSize(kRigWidth, kRigHeight);
      texture->SetRenderTextureCamera(camera);
    }
  // The window is measured from the widget's size times its own local scale, so a scaled picture
  // shows the figure at the rig's scale instead of stretching it.
  const engine::Vector3 size = texture->gameObject()->localScale();
  const float width = texture->width() * size.x, height = texture->height() * size.y;
  // The window is centred across, and the extra 180, halved, moves it 90 pixels up from the
  // middle. A picture of 240 by 320 gives x = 720 / 960 * 0.5 = 0.375, y = 500 / 640 * 0.5 =
  // 0.390625, width 0.25 and height 0.5. Above a height of 460 the window would pass the top edge
  // of the rig's picture.
  texture->SetUvRect({(960 - width) / 960 * 0.5f, (640 - height + 180) / 640 * 0.5f, width / 960, height / 640});
  // The frame around the picture is switched on only now, so an empty frame isn't shown while the
  // row waits for its figure or when no rig was given.
  if (auto* parent = texture->gameObject()->parent()) parent->SetActive(true);
  return number;
}
void CallNetwork(std::string_view op, std::vector<Value> args) {
  // Without a handler the call is dropped silently and the caller gets no sign of it, so nothing
  // after a CallNetwork may count on its having had an effect.
  if (auto& call = home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}
void NextTutorial() {
  if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(kTutorialGuide)) guide->MemberCall("NextTutorial");
}
void OpenFormationAgainst(const Value& target, int32_t battleType, float z) {
  auto& global = ui::GlobalStore();
  // The target, the flag and the battle type go into the store before the panel is shown, so that
  // code run by the showing itself already finds them.
  global.SetObject(store::pvpTarget, target);
  global.SetInt(store::pendingBattleFlag, 1);
  global.SetInt(store::activeBattleType, battleType);
  ui::QoScirptBehaviour::ShowHotUpdatePanel(key::PanelFormation, home::MainLayer(), engine::Vector3{0, 0, z});
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
    city->MemberCall("SetData", std::vector<Value>{Value(std::string(key::PanelFormation))});
}
void ShowTip(std::string_view key, std::vector<std::string> args) {
  std::string text = ui::GlobalStore().GetMsg(key);
  // Text without arguments skips the formatting, so any placeholder in it would stay visible as it
  // is.
  if (!args.empty()) text = protocol::FormatMsg(text, args);
  if (auto& tips = home::HomeServices::Instance().tips) tips(text);
}
std::string EscapeTags(std::string_view text) {
  return engine::render::EscapeMarkup(text);
}
// Gives the place to scroll to, from 0 (the start of the list) to 1 (its end). Ranks 1 to 5 give
// 0; an unknown rank or one beyond 10 gives 1. Between them it depends on the rows made so far:
// rank 7 among 15 rows gives 5 / 10 = 0.5, and rank 10 among 11 rows gives 8 / 6, clamped to 1.
float ScrollValueForRank(int32_t rank, int32_t rows) {
  if (rank < 1 || rank > 10) return 1.0f;
  if (rank <= 5) return 0.0f;
  // This also keeps the divisor below at 1 or more.
  if (rows <= 5) return 1.0f;
  return std::clamp(static_cast<float>(rank - 2) / static_cast<float>(rows - 5), 0.0f, 1.0f);
}

// ---- the row ----

class OneJingJiChangRank : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneJingJiChangRank";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Fills the whole row from one player's record, then leaves the button to Refresh and the figure
  // to a delayed ShowModel. Without a valid record the row keeps its template contents.
  void SetData(Value entryValue) {
    entry_ = entryValue;
    auto* e = net::AsRecord(entry_);
    if (!e) return;
    const PanelWidgets w{gameObject()};
    const int32_t rank = e->GetInt("rank", 0);
    w.Text(kRowCaption, ui::GlobalStore().GetMsg(msg::MSG_ARENA_POWER) + ":");
    // Set with the data: the template holds the key, and a new row can be drawn before its labels are localized.
    w.Text(kRowOwnText, ui::GlobalStore().GetMsg(msg::MSG_ARENA_OWN));
    const std::string prefix =
        protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_ARENA_SERVER),
                            std::vector<std::string>{std::to_string(e->GetInt("serverNumber", 1))});
    // The nickname is the player's own text, so its markup is escaped to be shown as typed, while
    // the server prefix keeps the markup of its message. The label is handed over as a weak value,
    // which doesn't keep it alive if the row goes first.
    CallNetwork("SetNameWithTitle",
                {Value(int64_t{e->GetInt("appearance", 0)}), Value(prefix + EscapeTags(e->GetString("nickName", ""))),
                 Value::Weak(w.Get<engine::ui::UILabel>(kRowName))});
    app::Global::ShowDigitSprites(w.At(kRowPower), e->GetInt("power", 0), kDigitWidth);
    w.Text(kRowRankBig, std::to_string(rank));
    w.Text(kRowRank, std::to_string(rank));
    w.Text(kRowWorshipCount, std::to_string(e->GetInt("worshipCount", 0)));
    // The sprite names are built from the rank and are set for ranks 1 to 3 only; for other ranks
    // the badge and ring are hidden, so what they last held doesn't matter.
    const bool podium = rank >= 1 && rank <= 3;
    if (podium) {
      w.SpriteName(kRowBg, "JingJiChangBg" + std::to_string(rank));
      w.SpriteName(kRowRing, "quan" + std::to_string(rank));
      w.SpriteName(kRowBadge, "top" + std::to_string(rank));
    }
    w.Show(kRowBadge, podium);
    w.Show(kRowRing, podium);
    w.Show(kRowRank, !podium);
    w.Show(kRowRankBig, podium);
    const bool top = rank >= 1 && rank <= arena::kTopWorshipRanks;
    w.Show(kRowLower, !top);
    w.Show(kRowWorshipCount, top);
    w.Show(kRowWorships, top);
    // The player's own row shows a mark where the others have their button, so exactly one of the
    // two is visible.
    const bool own = IsOwn();
    w.Show(kRowAction, !own);
    w.Show(kRowOwn, own);
    // The figure after a delay: the top ten's later when the player is outside them, so the near rows come first.
    const float delay =
        OwnRank() >= 11 && top ? app::Global::RandomRange(0.6f, 1.2f) : app::Global::RandomRange(0.05f, 0.6f);
    // The call goes by name through the script component, so "ShowModel" must stay registered in
    // RegisterArenaPanels under this spelling.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowModel", {}, delay);
    if (auto* o = gameObject()) {
      char name[32];
      // The number falls as the rank gets worse: rank 1 is named OneJingJiChangRank29999 and rank
      // 12 OneJingJiChangRank29988. The clamp and the five padded digits keep all names the same
      // length, so that sorting them as text gives the same order as sorting by number.
      std::snprintf(name, sizeof name, "OneJingJiChangRank%05d", std::clamp(30000 - rank, 0, 99999));
      o->SetName(name);
    }
    Refresh();
  }

  // Decides what the row's button offers and records it in worshipMode_, which OnActionClicked
  // follows. It runs at the end of SetData and again after a worship result, so it also renews the
  // worship count.
  void Refresh() {
    auto* e = net::AsRecord(entry_);
    if (!e) return;
    const PanelWidgets w{gameObject()};
    w.Text(kRowWorshipCount, std::to_string(e->GetInt("worshipCount", 0)));
    const int32_t rank = e->GetInt("rank", 0), own = OwnRank();
    auto* self = OwnEntry();
    const Value worshipped = self ? self->GetObject("worshippedUids", Value()) : Value();
    // Stays false until the player's entry carries a list of worshipped players, so no worship is
    // offered while it is unknown who was worshipped already. An empty list does count as known
    // and leaves every top row open.
    bool notYet = false;
    if (worshipped.IsList()) {
      notYet = true;
      for (const Value& uid : worshipped.AsList())
        if (net::DynNetObject::ToInt(uid).value_or(-1) == e->GetInt("uid", 0)) notYet = false;
    }
    worshipMode_ = false;
    // Three cases share this branch: a player outside the ranks barred from worship, a row below
    // the top ranks, and the player's own row. Only the first, on a top row not yet worshipped and
    // with worships left today, becomes a worship; the rest fall through to a challenge.
    if (own > arena::kNoWorshipRank || rank > arena::kTopWorshipRanks || IsOwn()) {
      if (own > arena::kNoWorshipRank && rank <= arena::kTopWorshipRanks && notYet &&
          Daily(arena::kWorshipsDone, 0) < arena::kDailyWorships) {
        w.Text(kRowActionText, ui::GlobalStore().GetMsg(msg::MSG_ARENA_WORSHIP));
        worshipMode_ = true;
        w.SpriteName(kRowAction, "bt_red");
        w.Color(kRowAction, kWhite);
        return;
      }
      w.Text(kRowActionText, ui::GlobalStore().GetMsg(msg::MSG_ARENA_CHALLENGE));
      w.SpriteName(kRowAction, "bt");
      // The button is darkened once the player's rank number is at least twice the row's: from
      // rank 40, row 20 is dark and row 21 is not. This is colour only; the click is judged by
      // InReach in OnActionClicked.
      w.Color(kRowAction, own >= 2 * rank ? kBlack : kWhite);
      return;
    }
    // What remains is a top row seen by a player who is barred from worship or whose rank is still
    // unknown (0). It offers a challenge and is never darkened.
    w.Text(kRowActionText, ui::GlobalStore().GetMsg(msg::MSG_ARENA_CHALLENGE));
    w.SpriteName(kRowAction, "bt");
    w.Color(kRowAction, kWhite);
  }

  void OnActionClicked() {
    auto* e = net::AsRecord(entry_);
    if (!e) return;
    const int32_t rank = e->GetInt("rank", 0);
    // A worship goes out before the challenge checks, so it works with no challenges left and
    // during the cool-down.
    if (worshipMode_) {
      CallNetwork("RequestArenaWorship", {Value(rank)});
      return;
    }
    if (!protocol::StoredAccount()) return;
    // The checks run in a fixed order, and the first that fails shows its tip and ends the click:
    // challenges left, then cool-down, then reach. A day without a stored count reads as the full
    // number of challenges.
    if (Daily(arena::kChallengesLeft, arena::kDailyChallenges) <= 0) return ShowTip(msg::MSG_ARENA_NO_CHALLENGES);
    if (SecondsUntil(arena::kCooldownEnd) >= 1) return ShowTip(msg::MSG_ARENA_COOLDOWN);
    if (!arena::InReach(OwnRank(), rank)) return ShowTip(msg::MSG_ARENA_OUT_OF_REACH);
    auto& global = ui::GlobalStore();
    global.SetInt(store::arenaTargetRank, rank);
    // The formation panel is placed 100 below the arena panel's z, wherever that panel stands now;
    // -200 serves when the arena isn't shown.
    float z = -200;
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelArena))
      if (auto* arenaPanel = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelArena);
          arenaPanel && arenaPanel->gameObject())
        z = arenaPanel->gameObject()->localPosition().z - 100;
    OpenFormationAgainst(entry_, 2, z);
    if (global.GetInt(campaign::tutorial::kTutorialRunning, 0) >= 1) NextTutorial();
  }

  void OnPanelClick() {
    auto* e = net::AsRecord(entry_);
    if (e && !IsOwn()) CallNetwork("RequestPlayerDetail", {Value(e->GetInt("uid", 0))});
  }

  // The figure: the model of the packed appearance into a free render-texture rig, its picture in the row.
  void ShowModel() {
    auto* e = net::AsRecord(entry_);
    const PanelWidgets w{gameObject()};
    auto* anchor = w.At(kRowAnchor);
    auto* texture = w.Get<engine::ui::UITexture>(kRowModel);
    // The call arrives after a delay, so the entry and the widgets are looked up afresh and the
    // figure is left out if one of them is missing.
    if (!e || !anchor || !texture) return;
    engine::GameObject* model = SpawnModel(anchor, e->GetInt("appearance", 0), {0, 0, kRowOffscreenZ});
    if (!model) return;
    // On 0 the model has already been destroyed by ShowModelOnRig, and rig_ keeps its earlier
    // value.
    if (const int32_t number = ShowModelOnRig(anchor, texture, model); number != 0) rig_ = number;
  }

  // A model of a packed appearance (or a plain general id) under `parent`.
  engine::GameObject* SpawnModel(engine::GameObject* parent, int32_t value, engine::Vector3 position) {
    const ArenaAppearance look = DecodeArenaAppearance(value);
    // The grade of the player's own general is always looked up and passed along; it takes effect
    // only for a look whose weapon grade is kOwnGeneralGrade.
    const std::string name = ArenaModelName(protocol::CharColumnsFromGlobal(), look, OwnGeneralGrade(look.general));
    engine::GameObject* model = SpawnGeneralModel(parent, name, look.general, position);
    if (!model) return nullptr;
    CallNetwork("AttachPartnerBoneEffects", {Value::Weak(model), Value(look.general), Value(look.weaponGrade),
                                             Value(look.awakening), Value(), Value(look.variant)});
    return model;
  }

  bool worshipMode() const { return worshipMode_; }
  // A rival this row's button challenges now: not a worship, not the player, within reach of the player's rank
  // (none before the player's own entry has come: until then a top row may still turn into a worship).
  // A top row is left out for a player outside the top: it turns into a worship once the day's worships are known.
  bool challengeable() const {
    auto* e = net::AsRecord(entry_);
    const int32_t own = OwnRank(), rank = e ? e->GetInt("rank", 0) : 0;
    if (!e || own <= 0 || worshipMode_ || IsOwn()) return false;
    if (own > arena::kNoWorshipRank && rank <= arena::kTopWorshipRanks) return false;
    return arena::InReach(own, rank);
  }
  int32_t rig() const { return rig_; }
  Value entry() const { return entry_; }

 private:
  bool IsOwn() const {
    auto* e = net::AsRecord(entry_);
    auto* own = OwnEntry();
    // The two fallbacks differ on purpose in effect: records that both lack a uid compare 0 with
    // -1 and so never pass as the same player.
    return e && own && own->GetInt("uid", 0) == e->GetInt("uid", -1);
  }

  Value entry_;
  // Written by Refresh alone, so a click does what the button's text last said, even if the counts
  // have changed since.
  bool worshipMode_ = false;
  // The number of the render-texture rig that shows the figure; 0 until a figure has been placed.
  int32_t rig_ = 0;
};

// ---- the panel ----

class PanelArena : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelArena";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    const PanelWidgets w{gameObject()};
    if (auto* background = w.Get<engine::ui::UITexture>(kBackground))
      boot::QoResourceManager::LoadImage(kArenaPictureGroup, kArenaPicture, background);
    if (auto* a = protocol::StoredAccount())
      CallNetwork("LoadPartnerImage", {Value(a->GetInt(acc::headIcon, 0)), Value::Weak(w.At(kHead)), Value(0)});
    ui::GlobalStore().SetInt(store::arenaShown, 1);
  }
  void OnPanelShow() {
    // OnPanelHide mirrors this method: it sets the flag back to 0 and shows the Main layer that is
    // hidden below. A change to one needs its counterpart in the other.
    ui::GlobalStore().SetInt(store::arenaShown, 1);
    auto& global = ui::GlobalStore();
    if (global.GetInt(campaign::tutorial::kTutorialRunning, 0) > 0 &&
        global.GetInt(campaign::tutorial::kTutorialStep, 0) == 205)
      CallNetwork("RefreshTutorialStep", {});
    // The argument tells the two uses of this request apart: 0 when the panel opens, 1 when the
    // player asks for a refresh in ConfirmRefresh.
    CallNetwork("RequestArenaList", {Value(0)});
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  void OnPanelHide() {
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    ui::GlobalStore().SetInt(store::arenaShown, 0);
  }
  void OnPanelRemove() {
    CallNetwork("RefreshArenaRewardRedDots", {});
    CallNetwork("CheckUnloadUnusedAssets", {Value(0)});
  }

  // Takes a new list of players and starts the rows over. The old rows are destroyed at once, the
  // new ones are made one per AddNextRow call, and the counters and buttons are brought up to date
  // straight away.
  void SetData(Value group) {
    entries_.clear();
    order_.clear();
    rows_.clear();
    own_ = Value();
    const PanelWidgets w{gameObject()};
    if (auto* grid = w.At(kGrid)) app::Global::DestroyChildren(grid);
    auto* list = net::AsGroup(group);
    const int32_t uid = protocol::StoredAccount() ? protocol::StoredAccount()->GetInt(acc::UID, 0) : 0;
    std::vector<Value> records;
    if (list)
      for (const auto& record : list->mDatas)
        if (record) records.push_back(Value(record));
    // The list is read from its end and the first record met for a rank is kept, so of two records
    // with the same rank the later one in the list wins.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      auto* e = net::AsRecord(*it);
      if (!e) continue;
      if (e->GetInt("uid", -1) == uid) {
        // The player's record is taken before the rank filter below, so a player ranked beyond the
        // shown rows still gets own_ and the stored entry, just no row.
        own_ = *it;
        ui::GlobalStore().SetObject(store::arenaSelfEntry, *it);
      }
      const int32_t rank = e->GetInt("rank", 0);
      if (rank > arena::kLowestShownRank || entries_.count(rank)) continue;
      entries_[rank] = *it;
      order_.push_back(rank);
    }
    // The rows in rank order, best first (the grid lays them out by name).
    std::sort(order_.begin(), order_.end());
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0);
    if (!own_.IsNull()) {
      int32_t rank = OwnRank();
      // Ranks outside 1 to 15001 are shown as kUnrankedRank; a missing rank, read as 0, is one of
      // them.
      if (rank < 1 || rank > 15001) rank = arena::kUnrankedRank;
      app::Global::ShowDigitSprites(w.At(kOwnRank), rank, kDigitWidth);
    }
    app::Global::ShowDigitSprites(w.At(kExtraFigure), ui::GlobalStore().GetInt("arenaExtraFigure", 0), kDigitWidth);
    Refresh();
  }

  // Makes the row for the best rank that has none yet, then schedules itself again, so 12 entries
  // take 12 calls and the work is spread out instead of stalling one call. It may be called at any
  // time: ranks that have their row are skipped, and with all rows present it adds nothing.
  void AddNextRow() {
    const PanelWidgets w{gameObject()};
    auto* grid = w.At(kGrid);
    if (!grid) return;
    auto& global = ui::GlobalStore();
    for (int32_t rank : order_) {
      if (rows_.count(rank)) {
        if (global.GetInt(campaign::tutorial::kTutorialRunning, 0) >= 1 &&
            global.GetInt(campaign::tutorial::kTutorialStep, 0) == 201)
          CallNetwork("RefreshTutorialStep", {});
        continue;
      }
      float cell = 200;
      if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) cell = g->cellWidth();
      // The row starts at its place by count, so with cells 200 wide the third row is put at x =
      // 400 before the grid arranges it.
      auto* row = ui::QoScirptBehaviour::NewInstance(key::OneJingJiChangRank, grid,
                                                     engine::Vector3{cell * static_cast<float>(rows_.size()), 0, 0});
      if (!row) {
        core::Logger::LogError("PanelArena: no row template " + std::string(key::OneJingJiChangRank));
        // A missing template ends the chain here: no further call is scheduled, and the error is
        // logged once for the list instead of once for each rank.
        return;
      }
      row->MemberCall("SetData", std::vector<Value>{entries_[rank]});
      rows_[rank] = engine::Handle<engine::GameObject>(row->gameObject());
      if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
      // Each entry has exactly one rank, so equal sizes mean that every row exists and the chain
      // can stop.
      if (rows_.size() != entries_.size())
        if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0);
      // The scroll is set again after each row past the fifth, because the right value shifts with
      // the row count: rank 10 gives 1 with 6 rows and 0.8 with 15.
      if (rows_.size() > 5)
        if (auto* b = dsb()) b->MemberCallDelayed("ScrollToOwnRank", {}, 0);
      return;
    }
  }

  void ScrollToOwnRank() {
    const PanelWidgets w{gameObject()};
    auto* view = w.Get<engine::ui::UIScrollView>(kRowsView);
    if (!view) return;
    // A list without the player counts as rank 0 even if an older entry is still stored, and so
    // scrolls to the end.
    const int32_t rank = own_.IsNull() ? 0 : OwnRank();
    if (rank >= 1 && rank <= 5) view->ResetPosition();
    view->SetDragAmount(ScrollValueForRank(rank, static_cast<int32_t>(rows_.size())), 0);
  }

  // Sets the counters, prices and buttons from the account. One of three states applies, tested in
  // this order: a running cool-down, challenges left, none left. Each state sets all six of the
  // widgets it shares with the others, so nothing stays over from the state before.
  void Refresh() {
    if (!protocol::StoredAccount()) return;
    const PanelWidgets w{gameObject()};
    const int32_t left = Daily(arena::kChallengesLeft, arena::kDailyChallenges);
    const int32_t bought = Daily(arena::kChallengesBought, 0);
    const int32_t refreshes = Daily(arena::kRefreshesUsed, 0);
    const int32_t cooldown = SecondsUntil(arena::kCooldownEnd);
    w.Text(kLeft, std::to_string(left) + "/" + std::to_string(arena::kDailyChallenges));
    w.Color(kLeft, left < 1 ? kRed : kGreen);
    // The cool-down comes first even when no challenges are left, so the clear button is offered
    // before the buy button.
    if (cooldown >= 1) {
      for (auto p : {kCooldownGroup, kClearButton, kPriceGroup}) w.Show(p, true);
      for (auto p : {kRefreshButton, kBuyButton, kFreeRefresh}) w.Show(p, false);
      w.Text(kCooldownTime, app::Global::FormatMs(cooldown));
      w.Text(kPrice, std::to_string(arena::kClearCooldownPrice));
    } else if (left > 0) {
      for (auto p : {kCooldownGroup, kClearButton, kBuyButton}) w.Show(p, false);
      w.Show(kRefreshButton, true);
      // While free refreshes remain, their number takes the place of the price; afterwards the
      // price of a refresh is shown instead.
      if (refreshes < arena::kFreeRefreshes) {
        w.Text(kFreeRefresh,
               protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_ARENA_FREE_REFRESH),
                                   std::vector<std::string>{std::to_string(arena::kFreeRefreshes - refreshes)}));
        w.Show(kFreeRefresh, true);
        w.Show(kPriceGroup, false);
      } else {
        w.Show(kFreeRefresh, false);
        w.Show(kPriceGroup, true);
        w.Text(kPrice, std::to_string(arena::kRefreshPrice));
      }
    } else {
      for (auto p : {kCooldownGroup, kRefreshButton, kClearButton, kFreeRefresh}) w.Show(p, false);
      w.Show(kBuyButton, true);
      w.Show(kPriceGroup, true);
      // The price depends on how many challenges were bought today. OnBuyChallengesClicked reads
      // this label back for its question, so the text must stay the bare number.
      w.Text(kPrice, std::to_string(arena::BuyChallengesPrice(bought)));
    }
    // Without an own entry the player counts as outside the barred ranks, so the worship button is
    // left lit. OnWorshipAllClicked makes the same two tests before it sends anything.
    const bool topTwenty = !own_.IsNull() && OwnRank() <= arena::kNoWorshipRank;
    const bool canWorship = !topTwenty && Daily(arena::kWorshipsDone, 0) < arena::kDailyWorships;
    w.Color(kWorshipAll, canWorship ? kWhite : kBlack);
    w.Color(kWorshipAllText, canWorship ? kWorshipGold : kGrey);
    RefreshRewardMarks();
  }

  void RefreshRewardMarks() {
    const PanelWidgets w{gameObject()};
    w.Show(kScoreRewardDot,
           arena::FirstClaimableScore(Daily(arena::kScoreToday, 0), Daily(arena::kScoreClaimed, 0)) >= 0);
    // A best rank that was never stored reads as kUnrankedRank; a fallback of 0 would be a smaller
    // number than rank 1.
    w.Show(kRankRewardDot, arena::FirstClaimableRank(Lasting(arena::kBestRank, arena::kUnrankedRank),
                                                     Lasting(arena::kRankClaimed, 0)) >= 0);
  }

  void OnPanelTick() {
    RefreshRewardMarks();
    const PanelWidgets w{gameObject()};
    auto* group = w.At(kCooldownGroup);
    // The time is renewed only while the cool-down group is visible. When it runs out, Refresh
    // hides the group, so the following ticks stop here after the reward marks.
    if (!group || !group->activeSelf()) return;
    const int32_t left = SecondsUntil(arena::kCooldownEnd);
    if (left < 1)
      Refresh();
    else
      w.Text(kCooldownTime, app::Global::FormatMs(left));
  }

  // Takes the reply to a worship: the tip names the coins for the worships that counted, then the
  // rows of the top ranks get their new counts and buttons.
  void ShowWorshipResult(Value newCounts, Value worshipped, int32_t realCount) {
    ShowTip(msg::MSG_ARENA_WORSHIP_RESULT, {std::to_string(realCount * arena::kWorshipCoins)});
    // The list of worshipped players is stored before the rows refresh, since their Refresh reads
    // it to decide between worship and challenge.
    if (auto* own = net::AsRecord(own_)) own->SetObject("worshippedUids", worshipped);
    for (int32_t rank = 1; rank <= arena::kTopWorshipRanks; ++rank) {
      // A top rank can be absent from the list, or its row may not be made yet; such a rank is
      // skipped.
      if (!entries_.count(rank) || !rows_.count(rank)) continue;
      // The counts are ordered by rank from 1, so rank 3 reads index 2. If the list is shorter
      // than the top ranks, the remaining rows keep their old count.
      if (newCounts.IsList() && static_cast<size_t>(rank - 1) < newCounts.AsList().size())
        if (auto* e = net::AsRecord(entries_[rank]))
          e->SetInt("worshipCount", net::DynNetObject::ToInt(newCounts.AsList()[rank - 1]).value_or(0));
      // The handle is asked for the object each time, and a row that no longer exists is passed
      // over.
      if (auto* row = rows_[rank].Get())
        if (auto* b = row->GetComponent<ui::QoScirptBehaviour>()) b->MemberCallDelayed("Refresh", {}, 0);
    }
  }

  // ---- buttons ----
  void ShowTopList() { CallNetwork("RequestArenaTopList", {Value(arena::kTopListSize)}); }
  void OpenArenaShop() {
    // The shop reads the tab it opens on from its own entry: the arena's shop.
    ui::GlobalStore().SetInt(protocol::shops::shopOpenId, rules::shop::kArena);
    OverArena("PanelShop", -200);
  }
  void OpenRankRewards() {
    OverArena(key::PanelArenaRankReward, -200);
    auto& global = ui::GlobalStore();
    if (global.GetInt(campaign::tutorial::kTutorialRunning, 0) > 0 &&
        global.GetInt(campaign::tutorial::kTutorialLine, 0) == 53)
      NextTutorial();
  }
  void ShowHistory() { CallNetwork("RequestArenaHistory", {}); }
  void OpenScoreRewards() {
    // The tutorial moves on before the panel opens here, while OpenRankRewards opens its panel
    // first and moves on only at one given tutorial line.
    if (ui::GlobalStore().GetInt(campaign::tutorial::kTutorialRunning, 0) > 0) NextTutorial();
    ui::QoScirptBehaviour::ShowHotUpdatePanel(key::PanelArenaScoreReward, home::PopLayer(),
                                              engine::Vector3{0, 0, -150});
  }
  void ShowHelp() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(key::PopupArenaRules, home::PopLayer(), engine::Vector3{0, 0, -150});
  }
  void OpenDeclarationEdit() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(key::PanelArenaDeclarationEdit, home::PopLayer(),
                                              engine::Vector3{0, 0, -150});
  }
  void OnRefreshClicked() {
    // Asks only once the free refreshes are used up. Were five free, the fifth click (four used, 4
    // > 4 fails) would go straight through and the sixth would ask.
    if (Daily(arena::kRefreshesUsed, 0) > arena::kFreeRefreshes - 1)
      app::QoMain::ShowConfirmBoxForScript("ConfirmRefresh", ui::GlobalStore().GetMsg(msg::MSG_ARENA_REFRESH_CONFIRM),
                                           dsb());
    else
      ConfirmRefresh();
  }
  void ConfirmRefresh() { CallNetwork("RequestArenaList", {Value(1)}); }
  void OnClearCooldownClicked() {
    // The box is given the name of the method to run on this panel, so "ConfirmClearCooldown" must
    // match its registration; the same holds for the other two confirm boxes.
    app::QoMain::ShowConfirmBoxForScript(
        "ConfirmClearCooldown",
        protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_ARENA_CLEAR_CONFIRM),
                            std::vector<std::string>{std::to_string(arena::kClearCooldownPrice)}),
        dsb());
  }
  void ConfirmClearCooldown() { CallNetwork("RequestArenaClearCooldown", {}); }
  void OnBuyChallengesClicked() {
    const PanelWidgets w{gameObject()};
    // The price in the question is the one on screen, written by the last Refresh; without the
    // label the question is shown with an empty price.
    auto* price = w.Get<engine::ui::UILabel>(kPrice);
    app::QoMain::ShowConfirmBoxForScript(
        "ConfirmBuyChallenges",
        protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_ARENA_BUY_CONFIRM),
                            std::vector<std::string>{price ? price->text() : std::string()}),
        dsb());
  }
  void ConfirmBuyChallenges() { CallNetwork("RequestArenaBuyChallenges", {}); }
  void OnWorshipAllClicked() {
    if (!own_.IsNull() && OwnRank() <= arena::kNoWorshipRank) return ShowTip(msg::MSG_ARENA_TOP_NO_WORSHIP);
    if (Daily(arena::kWorshipsDone, 0) >= arena::kDailyWorships) return ShowTip(msg::MSG_ARENA_NO_WORSHIPS);
    // Rank 0 stands for no single row: this is the request of the worship-all button, where a
    // row's button sends its own rank.
    CallNetwork("RequestArenaWorship", {Value(0)});
    // The button is darkened at once, without waiting for the reply; the next Refresh colours it
    // again from the stored counts.
    PanelWidgets{gameObject()}.Color(kWorshipAll, kBlack);
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    // The city panel is told the name of the closed panel, the counterpart of the SetData call
    // that OverArena makes when it opens one.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }

  size_t rowCount() const { return rows_.size(); }

 private:
  // Opens a panel over the arena, with `in` added to the arena's z: an arena at -150 and an `in`
  // of -200 give -350. That is also the z used when the arena panel isn't found.
  void OverArena(std::string_view panel, float in) {
    float z = -350;
    if (auto* self = ui::QoScirptBehaviour::FindHotUpdatePanel(kClassName); self && self->gameObject())
      z = self->gameObject()->localPosition().z + in;
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, home::MainLayer(), engine::Vector3{0, 0, z});
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("SetData", std::vector<Value>{Value(std::string(panel))});
  }

  // Three views of one list, all keyed by rank: entries_ holds the records, order_ the same ranks
  // sorted best first, and rows_ the ranks whose row has been made. rows_ grows until it is as
  // large as entries_, and SetData clears all three together.
  std::map<int32_t, Value> entries_;
  std::vector<int32_t> order_;
  std::map<int32_t, engine::Handle<engine::GameObject>> rows_;
  // The player's record from the current list, null if the list had none; unlike the stored entry
  // it never outlasts its list.
  Value own_;
};

// Makes both panels known under their class names and binds their methods by name. MemberCall,
// MemberCallDelayed and the confirm boxes find a method by these strings, so a renamed method
// needs the same change in each string that names it.
void RegisterArenaPanels() {
  using P = PanelArena;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("OnPanelRemove", &P::OnPanelRemove)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("SetData", &P::SetData)
      .Method("AddNextRow", &P::AddNextRow)
      .Method("ScrollToOwnRank", &P::ScrollToOwnRank)
      .Method("Refresh", &P::Refresh)
      .Method("RefreshRewardMarks", &P::RefreshRewardMarks)
      .Method("ShowWorshipResult", &P::ShowWorshipResult)
      .Method("ShowTopList", &P::ShowTopList)
      .Method("OpenArenaShop", &P::OpenArenaShop)
      .Method("OpenRankRewards", &P::OpenRankRewards)
      .Method("ShowHistory", &P::ShowHistory)
      .Method("OpenScoreRewards", &P::OpenScoreRewards)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("OpenDeclarationEdit", &P::OpenDeclarationEdit)
      .Method("OnRefreshClicked", &P::OnRefreshClicked)
      .Method("ConfirmRefresh", &P::ConfirmRefresh)
      .Method("OnClearCooldownClicked", &P::OnClearCooldownClicked)
      .Method("ConfirmClearCooldown", &P::ConfirmClearCooldown)
      .Method("OnBuyChallengesClicked", &P::OnBuyChallengesClicked)
      .Method("ConfirmBuyChallenges", &P::ConfirmBuyChallenges)
      .Method("OnWorshipAllClicked", &P::OnWorshipAllClicked)
      .Method("Close", &P::Close)
      .Property("rowCount", [](const P& p) { return static_cast<int32_t>(p.rowCount()); });
  using R = OneJingJiChangRank;
  // challengeable is bound as a method and has to be called, while worshipMode, rig and entry are
  // read as properties. SpawnModel isn't bound, so it can be reached from C++ only.
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("OnActionClicked", &R::OnActionClicked)
      .Method("OnPanelClick", &R::OnPanelClick)
      .Method("ShowModel", &R::ShowModel)
      .Property("worshipMode", &R::worshipMode)
      .Method("challengeable", &R::challengeable)
      .Property("rig", &R::rig)
      .Property("entry", &R::entry);
}

}  // namespace game::pvp

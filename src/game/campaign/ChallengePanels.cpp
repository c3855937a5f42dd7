// PanelChallengeHub, the entry of the repeatable modes, and its cards OneChallengeEntry: the challenge tiers, the
// underground hall and the ship stages, each with its picture, title, preview items, red dot and level gate.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/Types.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/ModeRules.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ChallengeRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;

namespace {

// Builds the hub's three cards and sends a click on one of them to its mode. The hub gives each
// card a kind number, which indexes kCards and also selects the card's red-dot source, its gates
// and what a click opens. A card stores nothing but that number: player level, tries, cool-downs
// and dot flags are read again from the account and the global store on each tick or click. Panels
// reach each other by method name through MemberCall, so the names registered at the end must
// match the strings used in the calls.
constexpr std::string_view kFolder = "TiaoZhan";
constexpr std::string_view kPanelChallengeHub = "PanelChallengeHub";
constexpr std::string_view kPanelUndergroundArena = "PanelUndergroundArena";
constexpr std::string_view kCardTemplate = "OneChallengeEntry";
constexpr std::string_view kPanelChallengeTiers = "PanelChallengeTiers";
// The server's feature bits of the hall and the ship stages.
constexpr int32_t kHallFeatureBit = 19, kShipFeatureBit = 7;

// What differs between the cards. The title is a message key that goes through Msg, and level is
// the lowest player level that gets past the click's first check.
struct CardKind {
  int32_t previews[3];
  engine::render::Color tint;
  std::string_view title;
  int32_t level;
};
// The position is the kind number: 0 opens the tiers, 1 the hall, 2 the ship. Reordering the rows
// would part them from the picture files and from the kind_ tests in the card. The tints divide by
// a float on purpose, as 207 / 255 in integers would be 0.
const CardKind kCards[] = {
    {{3805, 4213, 3905}, {207 / 255.0f, 106 / 255.0f, 38 / 255.0f, 1}, msg::challengeTiers, 18},
    {{907, 4203, 4104}, {36 / 255.0f, 103 / 255.0f, 156 / 255.0f, 1}, msg::challengeHall, 24},
    {{14, 10, 11}, {195 / 255.0f, 112 / 255.0f, 1, 1}, msg::challengeShip, 30},
};

}  // namespace

class OneChallengeEntry : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneChallengeEntry";
  enum Tex : size_t { kPicture };
  enum Sprite : size_t { kRedDot, kTitlePlate };
  enum Label : size_t { kTitle };
  enum Grid : size_t { kPreview };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(int32_t kind) {
    // Keeps the index inside kCards whatever the caller passes: 5 becomes 2 and -1 becomes 0.
    kind_ = std::clamp(kind, 0, 2);
    const CardKind& card = kCards[kind_];
    LoadPicture(kFolder, "HuoDongRuKou20210317_" + std::to_string(kind_) + ".png",
                ListItem<engine::ui::UITexture>(texs, kPicture));
    SetLabel(kTitle, Msg(card.title));
    if (auto* plate = ListItem<engine::ui::UISprite>(sprites, kTitlePlate)) plate->SetColor(card.tint);
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kPreview),
                  std::vector<int32_t>(std::begin(card.previews), std::end(card.previews)), {0, 0, 0}, 3, 0.7f, true);
    // The hall's refresh is asked for once here, while the ship's is asked for in OnPanelTick. A
    // later change of the hall's flag shows at the card's next tick, which the hub can force
    // through RefreshRedDots.
    if (kind_ == 1) CallNetwork("RefreshUndergroundArenaRedDot", {});
    // Sets the dot straight away, so the card does not wait for its first tick with whatever state
    // the prefab had.
    OnPanelTick(0);
  }

  // The elapsed time is unused, which is why SetData and the hub can call this with 0 just to
  // redraw the dot.
  void OnPanelTick(float) {
    bool dot = false;
    if (kind_ == 0) dot = AnyTierPlayable();
    if (kind_ == 1) dot = ui::GlobalStore().GetInt(protocol::reddot::undergroundArenaRedDot, 0) > 0;
    if (kind_ == 2) {
      CallNetwork("RefreshShipRedDot", {});
      dot = ui::GlobalStore().GetInt(protocol::reddot::shipRedDot, 0) > 0;
    }
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kRedDot)) s->gameObject()->SetActive(dot);
  }

  // The checks run in a fixed order: player level, then the server's feature bit, then the opening
  // itself. A level 20 player gets past the tiers' 18, but the hall answers with a tip naming 24.
  void OnPanelClick() {
    const CardKind& card = kCards[kind_];
    if (Level() < card.level) {
      Tip(Format(Msg(msg::questLevelLocked), {std::to_string(card.level)}));
      return;
    }
    // Placed after the level check, so a click refused for level leaves the guide where it is. The
    // ship card never moves it.
    if (GlobalInt(store::guideActive) > 0 && kind_ != 2) NextGuideStep();
    if (kind_ == 0) {
      // The main city is told only when the panel really came up.
      if (ShowOnMain(kPanelChallengeTiers, {0, 0, -150})) TellMainCity(kPanelChallengeTiers);
      return;
    }
    // Kind 0 has already returned, so the choice here is between the hall and the ship, and the
    // tiers have no feature bit to pass.
    if (!FeatureOpen(kind_ == 1 ? kHallFeatureBit : kShipFeatureBit)) {
      Tip(Msg(msg::questFeatureNotOpen));
      return;
    }
    if (kind_ == 2) {
      auto* account = protocol::StoredAccount();
      // Reads one entry of the account's values map, with 0 for a missing account or entry, so the
      // stage can be worked out even before any progress is stored.
      auto mask = [&](int32_t n) {
        return account ? account->GetMapInt(rules::account::values, std::to_string(n), 0) : 0;
      };
      // The ship opens no panel from here. It sends the stage worked out from the four entries and
      // leaves the rest to the request.
      CallNetwork("RequestShipStage", {Value(GetShipStage(mask(52), mask(53), mask(54), mask(55)))});
      return;
    }
    if (ShowOnMain(kPanelUndergroundArena, {0, 0, -170})) TellMainCity(kPanelUndergroundArena);
  }
  // A tier the player has reached with tries left and no cool-down.
  static bool AnyTierPlayable() {
    auto* account = protocol::StoredAccount();
    if (!account) return false;
    // Tier t has its level in table row 10 * t, its used tries under t + 12 and its cool-down end
    // under t + 6. Tier 2 therefore reads row 20, entry "14" and entry "8".
    for (int32_t t = 1; t <= 4; ++t) {
      if (ui::GlobalStore().GetCsvInt(rules::challenge::kTable, std::to_string(10 * t), "lv").value_or(0) > Level())
        continue;
      const int32_t used = account->GetMapInt(rules::account::buyToday, std::to_string(t + 12), 0);
      const int32_t end = account->GetMapInt(rules::account::times, std::to_string(t + 6), 0);
      // An end time of 0 or less means no cool-down and becomes 0 seconds left. The test also
      // keeps a negative value from turning into a huge unsigned time in the cast.
      const auto left = end > 0 ? app::Global::SecondsBetween(static_cast<uint32_t>(end), app::Global::GetNow())
                                : core::Result<int32_t>(0);
      // A failed time difference counts as no cool-down. One playable tier is enough, so the loop
      // stops at the first.
      if (rules::challenge::kTriesADay - used > 0 && (!left || *left < 1)) return true;
    }
    return false;
  }

  int32_t kind() const { return kind_; }

 private:
  int32_t kind_ = 0;
};

class PanelChallengeHub : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChallengeHub";
  enum Tex : size_t { kBackground, kBand };
  enum Grid : size_t { kCards };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(folder::ChapterImg, picture::ChapterRuKouBg, ListItem<engine::ui::UITexture>(texs, kBackground));
    LoadPicture(kFolder, "bandi.png", ListItem<engine::ui::UITexture>(texs, kBand));
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kCards)) {
      for (int32_t kind = 0; kind < 3; ++kind) {
        auto* card = ui::QoScirptBehaviour::NewInstance(kCardTemplate, grid->gameObject(), engine::Vector3{});
        // A card that cannot be created is skipped, and the others still get their own kind.
        if (!card) continue;
        if (auto* o = card->gameObject()) o->SetName("OneChallengeEntry" + std::to_string(kind));
        card->MemberCall("SetData", std::vector<Value>{Value(kind)});
      }
      // The cards are all created at the origin, so without this request they would stay on top of
      // each other.
      grid->repositionNow = true;
    }
    RefreshTutorialStep();
  }
  void OnPanelHide() { SetGlobalInt("challengeHubOpen", 0); }
  void OnPanelRemove() {
    if (ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::shops::PanelShop))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(protocol::shops::PanelShop, false);
  }
  // The sync's red-dot pass asks after the hall's flag changed: each card redraws its dot.
  void RefreshRedDots() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kCards);
    if (!grid) return;
    // Only direct children that carry a panel behaviour are redrawn, and others are passed over.
    for (auto* child : grid->gameObject()->children())
      if (auto* card = child->GetComponent<ui::QoScirptBehaviour>())
        card->MemberCall("OnPanelTick", std::vector<Value>{Value(0.0f)});
  }
  // The treasure seize opens with its rank: the answer (5319) shows its main panel.
  void OpenTreasureSeize() { CallNetwork("SendStoneRankRequest", {}); }
  // The hub closes first and then reports its own name to the main city, if that panel is found.
  // The span points at the local value, which lives until the end of this block.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kPanelChallengeHub, false);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel)) {
      Value name{std::string(kPanelChallengeHub)};
      city->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
  }
};

// The strings are the contract with MemberCall and the panel events. Renaming a method means
// changing its string here and at the callers too.
void RegisterChallengePanels() {
  using engine::binding::ClassBinding;
  using E = OneChallengeEntry;
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("SetData", &E::SetData)
      .Method("OnPanelTick", &E::OnPanelTick)
      .Method("OnPanelClick", &E::OnPanelClick);
  using H = PanelChallengeHub;
  ClassBinding<H>(ui::RegisterNativePanel<H>(std::string(H::kClassName)))
      .Method("OnPanelInit", &H::OnPanelInit)
      .Method("OnPanelHide", &H::OnPanelHide)
      .Method("OnPanelRemove", &H::OnPanelRemove)
      .Method("RefreshRedDots", &H::RefreshRedDots)
      .Method("OpenTreasureSeize", &H::OpenTreasureSeize)
      .Method("Close", &H::Close);
}

}  // namespace game::campaign

// The treasure seize: PanelStoneBattle (the line of ten chapters, rank, attempt resets), its chapter nodes
// OneStoneChapter, a chapter's page PanelStoneChapter with its map PanelStoneChapterMap and the positions
// OneStoneLevel, whose fights go through the stage road.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/Types.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GearGems.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/StoneChapterRules.h"
#include "game/rules/StoneRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace sc = rules::stonechapter;
namespace stone = rules::stone;

namespace {

// These names serve both as the classes' registered names and as the keys for creating and finding
// the panels, so the two uses cannot drift apart.
constexpr std::string_view kPanelStoneBattle = "PanelStoneBattle", kPanelStoneChapter = "PanelStoneChapter",
                           kPanelStoneChapterMap = "PanelStoneChapterMap", kOneStoneChapter = "OneStoneChapter",
                           kOneStoneLevel = "OneStoneLevel", kPopupStoneChest = "PopupStoneChest",
                           kPanelTitleTextPopup = "PanelTitleTextPopup";
// A global integer written by PanelStoneBattle::Refresh and read by the chapter nodes to tell
// past, current and later chapters apart.
constexpr std::string_view kCurrentChapter = "stoneCurrentChapter";
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// Reads a number from the stored account's values, giving 0 when there is no account or no such
// entry; progress then looks like that of a new player.
int32_t Entry(std::string_view entry) {
  auto* account = protocol::StoredAccount();
  return account ? account->GetMapInt(rules::account::values, entry, 0) : 0;
}
std::string Row(int32_t chapterId) {
  return std::to_string(chapterId);
}
int32_t StoneInt(int32_t chapterId, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(sc::ST_StoneChapter, Row(chapterId), column).value_or(0);
}
std::string StoneText(int32_t chapterId, std::string_view column) {
  return ui::GlobalStore().GetCsvString(sc::ST_StoneChapter, Row(chapterId), column);
}
// An empty cell is answered before parsing, and a failed parse also gives an empty list, so
// callers need to check lengths but not errors.
std::vector<int32_t> StoneList(int32_t chapterId, std::string_view column) {
  if (StoneText(chapterId, column).empty()) return {};
  auto list = ui::GlobalStore().GetCsvIntList(sc::ST_StoneChapter, Row(chapterId), column);
  return list ? list.value() : std::vector<int32_t>{};
}
// The cell may hold several pictures split by a bar: "a.png|b.png" gives "a.png". Without a bar,
// find returns npos and substr keeps the whole text.
std::string FirstPicture(int32_t chapterId) {
  const std::string pictures = StoneText(chapterId, "Chapter_Img");
  return pictures.substr(0, pictures.find('|'));
}
// The account stores the flags under the chapter's position in the line, not its id, so the id is
// first translated through the table.
int32_t Flags(int32_t chapterId) {
  return Entry(sc::FlagsEntry(StoneInt(chapterId, sc::chapterPos)));
}
// Counts the won bits of the positions: wins at 0, 1 and 3 give 3 stars. The chest flag is tested
// separately by the callers and adds no star.
int32_t StarsOf(int32_t flags) {
  int32_t stars = 0;
  for (int32_t i = 0; i < sc::kPositions; ++i) stars += (flags & sc::WonBit(i)) != 0;
  return stars;
}
std::string ChapterCaption(int32_t chapterId) {
  return Format(Msg(msg::stoneChapterName),
                {std::to_string(StoneInt(chapterId, sc::chapterPos)), StoneText(chapterId, "Chapter_Name")});
}
void ShowObject(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
engine::GameObject* SpriteObject(const ui::PanelBase& panel, size_t index) {
  auto* s = panel.ListItem<engine::ui::UISprite>(panel.sprites, index);
  return s ? s->gameObject() : nullptr;
}
// The chest effect, made once under `parent` at (0, 0, -20).
void EnsureChestEffect(engine::GameObject* parent) {
  // The effect is recognised by its name, which makes repeated refreshes harmless. Without the
  // SetName below, each refresh would add another effect and RemoveChestEffect would find none.
  if (!parent || parent->FindChild(kChestEffectName)) return;
  if (auto* effect = boot::QoResourceManager::LoadEffect(Msg(msg::chestEffect), parent, {0, 0, -20}))
    effect->SetName(std::string(kChestEffectName));
}
void RemoveChestEffect(engine::GameObject* parent) {
  if (auto* effect = parent ? parent->FindChild(kChestEffectName) : nullptr) app::QoMain::DestoryDelay(effect, 0);
}

}  // namespace

// The mode's main page. It publishes the current chapter for its nodes, builds them one by one,
// and is hidden rather than closed while a chapter page is open.
class PanelStoneBattle : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kPanelStoneBattle;
  enum Tex : size_t { kPortrait, kBackground };
  enum Label : size_t { kRank, kCount, kPrice, kResets };
  enum Grid : size_t { kNodes };
  enum Object : size_t { kTitle, kHidden, kLine };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(folder::BattleMap, kBackgroundPicture, ListItem<engine::ui::UITexture>(texs, kBackground));
    ShowObject(GameObjectAt(kHidden), false);
  }
  // Shown again later: the counts and nodes redrawn.
  void OnPanelShow() {
    // The first show is skipped because SetData does that refresh; later shows, such as a return
    // from another panel, redraw here.
    if (shownBefore_) Refresh();
    shownBefore_ = true;
  }
  // Keeps the dragged line within its ends. Past 5 it returns to 0, and below -2520 it returns to
  // -2514; the few units of slack let it rest near an end without being moved. The position is
  // written only when it changed.
  void OnPanelTick(float) {
    auto* line = GameObjectAt(kLine);
    if (!line) return;
    auto p = line->localPosition();
    if (p.x > 5) p.x = 0;
    if (p.x < -2520) p.x = -2514;
    if (p.x != line->localPosition().x) line->SetLocalPosition(p);
  }
  void SetData(int32_t rank) {
    auto* account = protocol::StoredAccount();
    const int64_t look = account ? account->GetInt64(rules::account::headIcon, 0) : 0;
    // Takes the seventh and eighth... digits
    const int32_t leader = static_cast<int32_t>(((look / 10000) - (look / 100000000) * 10000) % 100 + 1000);
    LoadPicture(folder::CharHead, CharText(leader, "CharHead"), ListItem<engine::ui::UITexture>(texs, kPortrait));
    SetLabel(kRank, rank == 0 ? Msg(msg::stoneNoRank) : std::to_string(rank));
    // Refresh comes before BuildNodes because it sets the current chapter, which a new node reads
    // as soon as it gets its data.
    Refresh();
    BuildNodes();
  }
  void Refresh() {
    const int32_t allowed = stone::ResetsForVip(Vip()), used = Entry(stone::resetsEntry);
    SetLabel(kPrice, std::to_string(stone::ResetPrice(used)));
    // When the resets are used up, or the allowance is below the number used, a text stands in for
    // the number, so no zero or negative count is shown.
    SetLabel(kResets, Format(Msg(msg::stoneResetsLeft),
                             {allowed <= used ? Msg(msg::stoneResetsNone) : std::to_string(allowed - used)}));
    // The count is what stands above the lower six decimal digits of the entry: 3000000 gives 3,
    // and 999999 gives 0.
    SetLabel(kCount, std::to_string(Entry("111") / 1000000));
    // Must be set before the nodes refresh below, since they compare their own chapter with it.
    SetGlobalInt(kCurrentChapter, sc::CurrentChapter(Entry(stone::clearedEntry)));
    for (auto* node : Nodes()) node->MemberCall("Refresh");
  }
  // One chapter node a call, called again by name until all ten exist.
  void BuildNodes() {
    // Each call starts from the first chapter and looks for a missing node, so it keeps no counter
    // and a repeated call is harmless. A node that cannot be created ends the chain without a
    // retry.
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kNodes);
    if (!grid) return;
    for (int32_t id = sc::kFirstChapter; id <= sc::kLastChapter; id += sc::kChapterStep) {
      const std::string name = std::string(kOneStoneChapter) + std::to_string(id);
      if (grid->gameObject()->FindChild(name)) continue;
      auto* node = ui::QoScirptBehaviour::NewInstance(kOneStoneChapter, grid->gameObject(), engine::Vector3{});
      if (!node) return;
      // The name marks this chapter as built. It has to be set before the next call, which would
      // otherwise create the same node again.
      node->gameObject()->SetName(name);
      Value chapter(id);
      node->MemberCall("SetData", std::span<const Value>(&chapter, 1));
      grid->repositionNow = true;
      if (auto* b = dsb()) b->MemberCallDelayed("BuildNodes", {}, 0);
      return;
    }
  }
  void ShowRules() {
    if (auto* popup = ShowOnPop(kPanelTitleTextPopup, {0, 0, -100})) {
      const std::vector<Value> args{Value(Msg(msg::stoneRulesTitle)), Value(Msg(msg::stoneRules))};
      popup->MemberCall("SetData", args);
    }
  }
  void ShowRank() { CallNetwork("SendRankListRequest", {Value(22), Value(1)}); }
  void ResetAttempts() {
    const int32_t vip = Vip(), allowed = stone::ResetsForVip(vip), used = Entry(stone::resetsEntry);
    // With 3 resets allowed and 3 used none is left, and a tip replaces the question. From VIP 20
    // on it says there are none today; below that it names the level that brings the next reset.
    if (allowed - used < 1) {
      // The VIP tip reaches the player through its localised text, never the raw key.
      Tip(vip >= 20 ? Msg(msg::stoneNoResetsToday)
                    : Format(Msg(msg::stoneResetNeedVip), {std::to_string(stone::NextResetVip(vip))}));
      return;
    }
    // The box gets the method's name and this behaviour, so ConfirmReset has to stay bound under
    // exactly this name. Nothing is sent at this point.
    app::QoMain::ShowConfirmBoxForScript(
        "ConfirmReset",
        Format(Msg(msg::stoneResetAsk), {std::to_string(stone::ResetPrice(used)), std::to_string(allowed - used)}),
        dsb());
  }
  // The confirmation's OK: one reset bought (5316); the stack checks the limit and the price.
  void ConfirmReset() { CallNetwork("SendStoneBattleBuy", {}); }
  // Closes first, then tells the main city, if it is open, which panel has gone.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel)) {
      Value name{std::string(kClassName)};
      city->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
  }

 private:
  static constexpr std::string_view kBackgroundPicture = "battlemap_004.png";
  bool shownBefore_ = false;
  // Collected from the grid on each use rather than stored, so destroyed nodes leave no dangling
  // pointers. During BuildNodes the list is simply shorter.
  std::vector<ui::QoScirptBehaviour*> Nodes() const {
    std::vector<ui::QoScirptBehaviour*> nodes;
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kNodes);
    if (!grid) return nodes;
    for (auto* child : grid->gameObject()->children())
      if (auto* b = child->GetComponent<ui::QoScirptBehaviour>()) nodes.push_back(b);
    return nodes;
  }
};

class OneStoneChapter : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kOneStoneChapter;
  enum Tex : size_t { kPortrait, kBase };
  enum Label : size_t { kName };
  // The five stars take indexes 0 to 4 and are addressed as kStar0 + i, which is why kCleared
  // starts at 5.
  enum Sprite : size_t { kStar0, kCleared = 5, kCurrent = 6 };
  enum Object : size_t { kChest };
  // Decides what a tap does: Open leads to the chapter page, ChestReady asks for the chest, and
  // Closed answers with a tip.
  enum class State { Open, Closed, ChestReady };

  void SetData(int32_t chapterId) {
    chapterId_ = chapterId;
    SetLabel(kName, ChapterCaption(chapterId));
    LoadPicture("YongDuoQiBao", "YongDuoQiBaoDiZuo.png", ListItem<engine::ui::UITexture>(texs, kBase));
    LoadPicture("CharFull", FirstPicture(chapterId), ListItem<engine::ui::UITexture>(texs, kPortrait));
    Refresh();
  }
  // Sorts the chapter against the current one and derives both the look and state_. It relies on
  // PanelStoneBattle::Refresh having stored the current chapter.
  void Refresh() {
    const int32_t flags = Flags(chapterId_), current = GlobalInt(kCurrentChapter);
    const int32_t stars = StarsOf(flags);
    for (int32_t i = 0; i < sc::kPositions; ++i)
      ShowObject(SpriteObject(*this, kStar0 + i), flags != 0 && (flags & sc::WonBit(i)) != 0);
    ShowObject(SpriteObject(*this, kCleared), false);
    auto* portrait = ListItem<engine::ui::UITexture>(texs, kPortrait);
    // A past chapter with all stars is ChestReady until its chest is claimed, then Closed. With a
    // star missing it stays Open, so the player can still enter it.
    if (chapterId_ < current) {
      if (portrait) portrait->SetColor(kBlack);
      ShowObject(SpriteObject(*this, kCurrent), false);
      if (stars == sc::kPositions) {
        const bool claimed = (flags & sc::ChestBit()) != 0;
        ShowObject(GameObjectAt(kChest), !claimed);
        state_ = claimed ? State::Closed : State::ChestReady;
        if (!claimed) EnsureChestEffect(GameObjectAt(kChest));
        ShowObject(SpriteObject(*this, kCleared), true);
      } else {
        state_ = State::Open;
      }
    } else if (chapterId_ == current) {
      if (portrait) portrait->SetColor(kWhite);
      ShowObject(SpriteObject(*this, kCurrent), true);
      state_ = State::Open;
    } else {
      if (portrait) portrait->SetColor(kBlack);
      ShowObject(SpriteObject(*this, kCurrent), false);
      state_ = State::Closed;
    }
  }
  // Works from the state of the last Refresh, so a change in the account counts here only after
  // the node has been refreshed.
  void OnTap() {
    switch (state_) {
      case State::ChestReady:
        CallNetwork("SendStoneChapterListChest", {Value(chapterId_)});
        return;
      case State::Open:
        // The main page is hidden only once the chapter page exists, so a failed opening leaves
        // the player where they were. PanelStoneChapter::Close brings it back.
        if (auto* page = ShowOnMain(kPanelStoneChapter, {0, 0, -300})) {
          Value chapter(chapterId_);
          page->MemberCall("SetData", std::span<const Value>(&chapter, 1));
          TellMainCity(kPanelStoneChapter);
          if (auto* main = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanelStoneBattle))
            main->gameObject()->SetActive(false);
        }
        return;
      case State::Closed:
        // Closed has two causes: the chapter lies beyond the current one, or it is finished with
        // its chest claimed. Comparing with the current chapter picks the matching tip.
        Tip(Msg(chapterId_ > GlobalInt(kCurrentChapter) ? msg::stoneTooEarly : msg::stoneAlreadyDone));
        return;
    }
  }
  // Scripts see the enum's order as numbers: 0 for Open, 1 for Closed, 2 for ChestReady.
  // Reordering State changes what they read.
  int32_t state() const { return static_cast<int32_t>(state_); }

 private:
  int32_t chapterId_ = sc::kFirstChapter;
  State state_ = State::Closed;
};

// One chapter's map, used inside PanelStoneChapter: it creates a cell for each position and draws
// the path between them.
class PanelStoneChapterMap : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kPanelStoneChapterMap;
  enum Tex : size_t { kMap };
  enum Sprite : size_t { kPath0 };

  void SetData(int32_t chapterId) {
    chapterId_ = chapterId;
    LoadPicture(folder::BattleMap, StoneText(chapterId, "Chapter_Map"), ListItem<engine::ui::UITexture>(texs, kMap));
    // The two lists run in parallel, one entry a position. Both have to be loaded before
    // BuildLevels, which pairs them by index.
    battleType_ = StoneList(chapterId, sc::battle);
    battleChar_ = StoneList(chapterId, "Battle_Char");
    BuildLevels();
  }
  // The first position without a cell gets one under its anchor, then again by name until all have one.
  void BuildLevels() {
    for (size_t i = 0; i < battleType_.size() && i < sc::kPositions; ++i) {
      const int32_t battle = battleType_[i];
      // Cells are keyed by battle id, so the ids within a chapter have to differ; a repeated id
      // counts as already built.
      if (levels_.count(battle)) continue;
      // The anchors begin at object 1, so position 0 uses object 1 and position 4 uses object 5.
      auto* anchor = GameObjectAt(i + 1);
      auto* cell = anchor ? ui::QoScirptBehaviour::NewInstance(kOneStoneLevel, anchor, engine::Vector3{}) : nullptr;
      // A missing anchor or cell ends the building here, and the positions after it get no cell
      // either.
      if (!cell) return;
      cell->gameObject()->SetName(std::string(kOneStoneLevel) + std::to_string(i));
      const std::vector<Value> args{Value(chapterId_), Value(i < battleChar_.size() ? battleChar_[i] : 0),
                                    Value(battle), Value(static_cast<int32_t>(i))};
      cell->MemberCall("SetData", args);
      // Stored before BuildLevels is called again; without the entry that call would build the
      // same position once more and the recursion would not end.
      levels_[battle] = engine::Handle<ui::QoScirptBehaviour>(cell);
      if (auto* b = dsb()) b->MemberCall("BuildLevels");
      return;
    }
  }
  // The cleared entry counts positions across the whole line. With 12 cleared and five a chapter,
  // chapters 1 and 2 show all four path pieces and chapter 3 shows 12 % 5 = 2. For later chapters
  // the path is left as it stands.
  void Refresh() {
    const int32_t pos = StoneInt(chapterId_, sc::chapterPos), p = Entry(stone::clearedEntry);
    if (pos - 1 < p / sc::kPositions) {
      for (size_t i = 0; i < 4; ++i) ShowObject(SpriteObject(*this, kPath0 + i), true);
    } else if (pos == p / sc::kPositions + 1) {
      for (int32_t i = 0; i < 4; ++i) ShowObject(SpriteObject(*this, kPath0 + i), i < p % sc::kPositions);
    }
    // The cells are held by handle, so one destroyed in the meantime is passed over.
    for (auto& [battle, cell] : levels_)
      if (auto* c = cell.Get()) c->MemberCall("Refresh");
  }
  int32_t chapterId() const { return chapterId_; }

 private:
  int32_t chapterId_ = 0;
  std::vector<int32_t> battleType_, battleChar_;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> levels_;
};

// A position of the chapter map: its general, whether it is won, the next or still ahead; a tap on the next fight
// goes through the stage road.
class OneStoneLevel : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kOneStoneLevel;
  enum Tex : size_t { kHead };
  enum Label : size_t { kName };
  enum Sprite : size_t { kDone, kNext, kGame };

  void SetData(int32_t chapterId, int32_t generalId, int32_t battleId, int32_t index) {
    chapterId_ = chapterId;
    generalId_ = generalId;
    battleId_ = battleId;
    index_ = index;
    LoadPicture(folder::CharHead, CharText(generalId, "CharHead"), ListItem<engine::ui::UITexture>(texs, kHead));
    // Ids below 10 stand for the two small games and take their names from messages; the others
    // are battles named in the battle table. OnPanelClick draws the same line.
    SetLabel(kName, battleId < 10 ? Msg(battleId == sc::kRockPaperScissors ? msg::stoneGameHands : msg::stoneGameDice)
                                  : BattleText(battleId, "name"));
    ShowObject(SpriteObject(*this, kGame), battleId < 10);
    Refresh();
  }
  void Refresh() {
    const int32_t position = StoneInt(chapterId_, sc::chapterPos);
    done_ = (Flags(chapterId_) & sc::WonBit(index_)) != 0;
    // Whether a position is next follows from the cleared count, whereas done_ comes from the
    // chapter's own flags. The two are separate sources, hence the extra test before the next
    // marker is shown.
    next_ = sc::IsNextPosition(position, index_, Entry(stone::clearedEntry));
    ShowObject(SpriteObject(*this, kDone), done_);
    ShowObject(SpriteObject(*this, kNext), next_ && !done_);
    if (auto* head = ListItem<engine::ui::UITexture>(texs, kHead)) head->SetColor(done_ || next_ ? kWhite : kBlack);
  }
  // Uses the flags cached by Refresh. Done is tested first, so a position that is both won and
  // next counts as won.
  void OnPanelClick() {
    if (done_) {
      Tip(Msg(msg::stoneAlreadyDone));
      return;
    }
    if (!next_) {
      Tip(Msg(msg::stoneTooEarly));
      return;
    }
    if (battleId_ < 10) {  // a game position: its bout against the position's general
      if (auto* bout = ui::QoScirptBehaviour::ShowHotUpdatePanel(protocol::gempanel::PanelYongDuoQiBao,
                                                                 home::PopLayer(), engine::Vector3{0, 0, -200})) {
        const Value args[] = {Value(battleId_), Value(generalId_), Value(chapterId_), Value(index_)};
        bout->MemberCall("SetData", args);
      }
      return;
    }
    // The same request that the sweep sends, here with 0 in place of the number of attacks.
    CallNetwork("SendStageBattle", {Value(battleId_), Value(0)});
  }

 private:
  int32_t chapterId_ = 0, generalId_ = 0, battleId_ = 0, index_ = 0;
  bool done_ = false, next_ = false;
};

// A chapter's page around its map. page_ refers to the map in use, and a move to the next chapter
// slides a second map in before the first is removed.
class PanelStoneChapter : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kPanelStoneChapter;
  enum Label : size_t { kStars, kTitle };
  enum Sprite : size_t { kBar, kChestSprite };
  enum Object : size_t { kChestAnimation, kNext, kPageHolder, kSlideHolder, kNewMarker };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    // Before SetData the id is 0, which names no chapter, so there is nothing to draw yet.
    if (chapterId_ != 0) Refresh();
  }
  void SetData(int32_t chapterId) {
    chapterId_ = chapterId;
    if (auto* holder = GameObjectAt(kPageHolder)) {
      // The old map is destroyed at once rather than later, so the holder does not contain two
      // maps of the same name.
      app::Global::DestroyChildrenImmediate(holder);
      if (auto* page = ui::QoScirptBehaviour::NewInstance(kPanelStoneChapterMap, holder, engine::Vector3{})) {
        page->gameObject()->SetName(std::string(kPanelStoneChapterMap));
        Value id(chapterId);
        page->MemberCall("SetData", std::span<const Value>(&id, 1));
        page_ = engine::Handle<ui::QoScirptBehaviour>(page);
      }
    }
    // Comes after page_ is set, because Refresh passes the call on to the map.
    Refresh();
  }
  void Refresh() {
    const int32_t flags = Flags(chapterId_), stars = StarsOf(flags), position = StoneInt(chapterId_, sc::chapterPos);
    auto* chest = ListItem<engine::ui::UISprite>(sprites, kChestSprite);
    auto* animation = GameObjectAt(kChestAnimation);
    std::string chestSprite = "fubenGiftH";
    ShowObject(GameObjectAt(kNext), false);
    // A won last position opens the way on, even with stars missing, but the tenth chapter has no
    // next one. The chest glows only with all stars and no claim yet; once claimed it changes its
    // sprite.
    if ((flags & sc::WonBit(sc::kPositions - 1)) != 0) {
      ShowObject(GameObjectAt(kNext), position <= 9);
      if (stars == sc::kPositions && (flags & sc::ChestBit()) != 0) {
        chestSprite = "fubenGiftL";
        RemoveChestEffect(animation);
      } else if (stars == sc::kPositions) {
        EnsureChestEffect(animation);
      } else {
        RemoveChestEffect(animation);
      }
    } else {
      RemoveChestEffect(animation);
    }
    if (chest) chest->SetSpriteName(chestSprite);
    // Shown for a chapter without stars when the entry, divided by the positions a chapter,
    // reaches it: 12 gives 2, so chapters 1 and 2 qualify.
    ShowObject(GameObjectAt(kNewMarker), stars == 0 && Entry(stone::markerEntry) / sc::kPositions >= position);
    SetLabel(kStars, std::to_string(stars));
    if (auto* bar = SpriteObject(*this, kBar)) {
      // The bar is 110 wide when full: 3 of 5 stars give 66. With no stars the clamp leaves a
      // width of 1 instead of 0.
      const float width = std::clamp(static_cast<float>(stars) / sc::kPositions * 110, 1.0f, 110.0f);
      engine::ui::TweenScale::Begin(bar, 0.5f, {width, 40, -5});
    }
    if (auto* page = page_.Get()) page->MemberCall("Refresh");
    SetLabel(kTitle, ChapterCaption(chapterId_));
  }
  void NextChapter() {
    // Chapter ids advance by kChapterStep, so the last chapter is recognised by its id and the
    // call does nothing there.
    if (chapterId_ + sc::kChapterStep > sc::kLastChapter) return;
    SlideToChapter(chapterId_ + sc::kChapterStep);
  }
  // Builds the new map 1400 to the right and moves both maps left together. If a holder or the new
  // map is missing it returns before changing any state, and the old page stays usable.
  void SlideToChapter(int32_t chapterId) {
    auto* slide = GameObjectAt(kSlideHolder);
    auto* holder = GameObjectAt(kPageHolder);
    if (!slide || !holder) return;
    auto* page = ui::QoScirptBehaviour::NewInstance(kPanelStoneChapterMap, slide, engine::Vector3{1400, 0, 0});
    if (!page) return;
    page->gameObject()->SetName(std::string(kPanelStoneChapterMap));
    Value id(chapterId);
    page->MemberCall("SetData", std::span<const Value>(&id, 1));
    for (auto* old : holder->children())
      if (auto* tween = engine::ui::TweenPosition::Begin(old, kSlideSeconds, {-1400, 0, 0})) tween->delay = kSlideDelay;
    if (auto* tween = engine::ui::TweenPosition::Begin(page->gameObject(), kSlideSeconds, {0, 0, 0}))
      tween->delay = kSlideDelay;
    // The id and the map switch at the start of the slide, so a button pressed while it runs
    // already acts on the new chapter.
    chapterId_ = chapterId;
    page_ = engine::Handle<ui::QoScirptBehaviour>(page);
    // Waits 0.5 + 0.2 = 0.7 s, the tweens' delay plus their length, so the old map is removed once
    // it is out of view.
    if (auto* b = dsb()) b->MemberCallDelayed("FinishSlide", {}, kSlideSeconds + kSlideDelay);
  }
  // The slide's end: the old pages go, the new page takes their place.
  void FinishSlide() {
    auto* holder = GameObjectAt(kPageHolder);
    auto* page = page_.Get();
    // The map may have been destroyed during the wait; the handle then gives null and the holder
    // is left untouched.
    if (!holder || !page) return;
    // Walks a copy, so that removing children cannot upset the loop. The current map is spared in
    // case it already sits in the holder.
    for (auto* old : holder->children().Copy())
      if (old != page->gameObject()) app::QoMain::DestoryDelay(old, 0);
    // Moves the map out of the slide holder, then puts it at the origin of its new parent so that
    // the next slide starts from the middle.
    page->gameObject()->SetParent(holder, false);
    page->gameObject()->SetLocalPosition({0, 0, 0});
    Refresh();
  }
  void OnChapterButton() { CallNetwork("SendStoneChapterChest", {Value(chapterId_)}); }
  void ShowChestPreview() {
    if (auto* popup = ShowOnPop(kPopupStoneChest, {0, 0, -100})) {
      // More than 4 stars means all five positions are won, which the popup needs to offer the
      // claim.
      const std::vector<Value> args{Value(chapterId_), Value(StarsOf(Flags(chapterId_)) > 4)};
      popup->MemberCall("SetData", args);
    }
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    // Leaving the page shows the mode's line again.
    if (auto* main = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanelStoneBattle)) {
      // The main page was only hidden by the node's tap. It is made active first and then
      // refreshed, so that wins from this page show on the line.
      main->gameObject()->SetActive(true);
      main->MemberCall("Refresh");
    }
  }
  int32_t chapterId() const { return chapterId_; }

 private:
  static constexpr float kSlideSeconds = 0.5f, kSlideDelay = 0.2f;
  int32_t chapterId_ = 0;
  engine::Handle<ui::QoScirptBehaviour> page_;
};

// The chapter chest's preview: what it holds, and its claim (5310) once all five positions are done.
class PopupStoneChest : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kPopupStoneChest;
  enum Label : size_t { kTitle, kCondition };
  enum Grid : size_t { kItems };
  enum Object : size_t { kClaim };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t chapterId, bool allStars) {
    chapterId_ = chapterId;
    const bool claimed = (Flags(chapterId) & sc::ChestBit()) != 0;
    // The caller vouches for the stars, while the claimed flag is read afresh from the account;
    // both must agree before the button appears.
    ready_ = allStars && !claimed;
    SetLabel(kTitle, ChapterCaption(chapterId));
    SetLabel(kCondition, Msg(claimed ? msg::bossClaimed : ready_ ? msg::stoneChestReady : msg::stoneChestHint));
    ShowObject(GameObjectAt(kClaim), ready_);
    const std::vector<int32_t> ids = StoneList(chapterId, sc::chestIds);
    std::vector<int32_t> counts = StoneList(chapterId, sc::chestNums);
    // Brings the counts to the length of the ids, so the two lists pair up: a missing count
    // becomes 0 and a surplus one is dropped.
    counts.resize(ids.size());
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kItems), ids, counts);
  }
  void Claim() {
    if (!ready_) return;
    // Cleared before the request goes out, so a second tap does not send the claim twice.
    ready_ = false;
    CallNetwork("SendStoneChapterChest", {Value(chapterId_)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  int32_t chapterId_ = 0;
  bool ready_ = false;
};

// Binds the six classes under the names used to create them. Methods called by name, among them
// BuildNodes, BuildLevels, FinishSlide and ConfirmReset, work only while their strings here match.
void RegisterStonePanels() {
  using engine::binding::ClassBinding;
  using B = PanelStoneBattle;
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(B::kClassName)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("OnPanelShow", &B::OnPanelShow)
      .Method("OnPanelTick", &B::OnPanelTick)
      .Method("SetData", &B::SetData)
      .Method("Refresh", &B::Refresh)
      .Method("BuildNodes", &B::BuildNodes)
      .Method("ShowRules", &B::ShowRules)
      .Method("ShowRank", &B::ShowRank)
      .Method("ResetAttempts", &B::ResetAttempts)
      .Method("ConfirmReset", &B::ConfirmReset)
      .Method("Close", &B::Close);
  using N = OneStoneChapter;
  ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(N::kClassName)))
      .Method("SetData", &N::SetData)
      .Method("Refresh", &N::Refresh)
      .Method("OnTap", &N::OnTap)
      .Property("state", &N::state);
  using M = PanelStoneChapterMap;
  ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(M::kClassName)))
      .Method("SetData", &M::SetData)
      .Method("BuildLevels", &M::BuildLevels)
      .Method("Refresh", &M::Refresh)
      .Property("chapterId", &M::chapterId);
  using L = OneStoneLevel;
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(L::kClassName)))
      .Method("SetData", &L::SetData)
      .Method("Refresh", &L::Refresh)
      .Method("OnPanelClick", &L::OnPanelClick);
  using P = PanelStoneChapter;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("SetData", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("NextChapter", &P::NextChapter)
      .Method("SlideToChapter", &P::SlideToChapter)
      .Method("FinishSlide", &P::FinishSlide)
      .Method("OnChapterButton", &P::OnChapterButton)
      .Method("ShowChestPreview", &P::ShowChestPreview)
      .Method("Close", &P::Close)
      .Property("chapterId", &P::chapterId);
  using C = PopupStoneChest;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("SetData", &C::SetData)
      .Method("Claim", &C::Claim)
      .Method("Close", &C::Close);
}

}  // namespace game::campaign

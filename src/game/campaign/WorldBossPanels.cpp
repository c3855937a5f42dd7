// The world boss screen: PanelWorldBoss (the map of the seven bosses, the progress, the event's and the next
// challenge's countdowns, the paged damage ranking), its sub-panels PanelWorldBossEntry (challenge, paid skip of
// the wait, the chest) and PanelWorldBossInfo (name, hit points, rewards), the boss dot OneWorldBossEntry, the rank
// row OneWorldBossRank and the boss chest PopupWorldBossChest.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/ModeRules.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "game/protocol/WorldBossCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/WorldBossRules.h"
#include "net/DynNetGroup.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::campaign {

using core::Value;
namespace boss = rules::boss;
namespace wb = protocol::worldboss;

namespace {

constexpr std::string_view ST_WorldBoss = "ST_WorldBoss";
// These names equal the kClassName of the classes registered at the end of the file, and
// NewInstance and ShowOnPop look them up as text.
constexpr std::string_view kEntryTemplate = "OneWorldBossEntry", kRankTemplate = "OneWorldBossRank";
constexpr std::string_view kChestPopup = "PopupWorldBossChest";
constexpr std::string_view kRankRewardPopup = "PanelHuoDongRankReward";
// The list the rank reward pop-up shows: 1 the world boss's ranking (0 the all-server hunt's).
constexpr std::string_view kRankRewardListInt = "_IReJ";
constexpr std::string_view kFolder = "WorldBoss", kBackground = "WorldBossBg.png";
constexpr std::string_view kBossMap = "battlemap_011.png", kBossMapMini = "battlemap_011_Mini.png";
// The line-up's entry: the world boss fight and its boss.
constexpr std::string_view kWorldBossIndex = "worldBossIndex";
constexpr int32_t kWorldBossBattleType = 11;
// The rank list's x position in its slid-out state; its other position is 0, and slide_ holds one
// of these two values.
constexpr float kSlide = 270;

// An empty cell and a cell that fails to read as a number both give 0, so a caller cannot tell
// either from a stored 0.
int32_t BossInt(int32_t index, std::string_view column) {
  const std::string row = std::to_string(index);
  if (ui::GlobalStore().GetCsvString(ST_WorldBoss, row, column).empty()) return 0;
  auto v = ui::GlobalStore().GetCsvInt(ST_WorldBoss, row, column);
  return v ? v.value() : 0;
}
// Same rule as BossInt for list columns: an empty or unreadable cell gives an empty list, which
// makes the loops over rewards do nothing.
std::vector<int32_t> BossList(int32_t index, std::string_view column) {
  const std::string row = std::to_string(index);
  if (ui::GlobalStore().GetCsvString(ST_WorldBoss, row, column).empty()) return {};
  auto v = ui::GlobalStore().GetCsvIntList(ST_WorldBoss, row, column);
  return v ? v.value() : std::vector<int32_t>{};
}
// The boss's general (its battle's "Boss_id").
int32_t BossGeneral(int32_t index) {
  return BattleInt(BossInt(index, "battleId"), "Boss_id");
}
// The marks are a map keyed by the boss index as decimal text, so boss 3 is read under "3". A null
// record or a missing key counts as unmarked.
int32_t MarkOf(const net::DynNetObject* record, int32_t index) {
  return record ? record->GetMapInt(boss::bossMarks, std::to_string(index), 0) : 0;
}
// Seconds until the event's start (negative after it); none without the schedule.
std::optional<int32_t> UntilStart() {
  // A missing record or member gives none instead of 0, because 0 would mean the event starts
  // right now. OnChallenge refuses on none, and the screen's tick shows the event as ended.
  auto* record = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
  if (!record || !record->Has(boss::startTimeMember)) return std::nullopt;
  return record->GetTimeLeft(boss::startTimeMember, 0);
}
std::string TwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}
void ShowObject(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
ui::QoScirptBehaviour* BehaviourOf(engine::GameObject* object) {
  return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}
// Ignoring a null target here lets callers pass lookup results straight in. The member is found by
// its registered name when the delay is over, not by a C++ pointer.
void Delayed(ui::QoScirptBehaviour* target, std::string_view member, std::vector<Value> args, float delay) {
  if (target) target->MemberCallDelayed(std::string(member), std::move(args), delay);
}

}  // namespace

// ---- a boss dot on the map ----

class OneWorldBossEntry : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneWorldBossEntry";
  // The enumerators are positions in the texs, sprites and similar lists that ListItem indexes,
  // here and in the other panels below. Reordering them without reordering the lists puts pictures
  // on the wrong widgets.
  enum Tex : size_t { kHead, kMini };
  enum Label : size_t { kName };
  enum Sprite : size_t { kBeaten, kMark, kLocked, kUnclaimed };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The toggle reports to the script behaviour by the text "OnToggle", so the method has to stay
    // registered under exactly that name.
    if (auto* toggle = Toggle()) toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "OnToggle");
  }

  void SetData(int32_t index) {
    index_ = index;
    LoadPicture(folder::BattleMap, kBossMapMini, ListItem<engine::ui::UITexture>(texs, kMini));
    const int32_t general = BossGeneral(index);
    SetLabel(kName, CharText(general, "name"));
    LoadPicture(folder::CharHead, CharText(general, "CharHead"), ListItem<engine::ui::UITexture>(texs, kHead));
  }

  // Compares the dot's own index with the current boss. With current boss 3, dots 1 and 2 are
  // beaten, dot 3 is the one in play, and dots from 4 on are locked. SetData must have run first,
  // since index_ is 0 until then.
  void ApplyBossRecord(const Value& value) {
    auto* record = net::AsRecord(value);
    // A value that is not a record leaves the dot and its stored record as they were.
    if (!record) return;
    record_ = value;
    const int32_t current = record->GetInt(boss::currentBoss, 0);
    const bool marked = MarkOf(record, index_) != 0;
    if (index_ < current) {
      Selectable(true);
      Beaten(marked);
    } else if (index_ == current) {
      ShowSprite(kLocked, false);
      Selectable(true);
      if (auto* toggle = Toggle()) toggle->Set(true, false);
      // The current boss's dot feeds the action panel itself, so that panel is filled without a
      // click each time a new record arrives.
      Delayed(PanelBehaviour(), "ShowBossEntry", {Value(index_)}, 0.1f);
      // The boss in play can already be dead, for instance the last one, which has no successor to
      // move on to. It then gets the beaten look, as soon as either the alive flag or the hit
      // points are down to 0.
      if (record->GetInt(boss::alive, 0) > 0 && record->GetInt(boss::bossHealth, 0) > 0)
        ShowSprite(kMark, false);
      else
        Beaten(marked);
    } else {
      // A boss still to come: dimmed and locked, not selectable.
      Selectable(false);
      ShowSprite(kMark, true);
      ShowSprite(kLocked, true);
      // Clears what an earlier record may have shown, so that a dot falling back from beaten to
      // locked does not keep the old sprites.
      ShowSprite(kBeaten, false), ShowSprite(kUnclaimed, false);
    }
  }

  void OnToggle(bool ticked) {
    // Choosing one dot of the radio group unticks another, which also reports here. Without this
    // return the dot being left would ask for its own boss too.
    if (!ticked) return;
    auto* screen = PanelBehaviour();
    Delayed(screen, "ShowBossEntry", {Value(index_)}, 0.1f);
    // The info view is reached through the object that PanelWorldBoss stores under "bossInfoView"
    // in its OnPanelInit. It receives the record last given to ApplyBossRecord, so a click shows
    // the same state as the dot.
    if (auto* info = screen ? screen->GetObject("bossInfoView").ObjectAs<engine::GameObject>() : nullptr)
      Delayed(BehaviourOf(info), "SetData", {record_, Value(index_)}, 0.1f);
  }

  int32_t index() const { return index_; }

 private:
  engine::ui::UIToggle* Toggle() const {
    return gameObject() ? gameObject()->GetComponent<engine::ui::UIToggle>() : nullptr;
  }
  // Works through the box collider, which is what receives clicks: a disabled one leaves the dot
  // visible but dead to input.
  void Selectable(bool on) {
    if (auto* o = gameObject())
      if (auto* collider = o->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(on);
  }
  // For a beaten boss the mark and the unclaimed sprite are opposites: exactly one of them is
  // shown, depending on whether the record holds a mark for this index.
  void Beaten(bool marked) {
    ShowSprite(kBeaten, true);
    ShowSprite(kMark, marked);
    ShowSprite(kUnclaimed, !marked);
    ShowSprite(kLocked, false);
  }
  void ShowSprite(size_t index, bool shown) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }
  // Looked up on every use instead of being kept, so a closed screen yields a null that the
  // callers handle rather than a stale pointer.
  static ui::QoScirptBehaviour* PanelBehaviour() {
    return ui::QoScirptBehaviour::FindHotUpdatePanel(wb::PanelWorldBoss);
  }

  int32_t index_ = 0;
  Value record_;
};

// ---- the selected boss's action ----

class PanelWorldBossEntry : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelWorldBossEntry";
  enum Tex : size_t { kHead, kMap };
  enum Object : size_t { kPay, kChallenge };
  enum Sprite : size_t { kFace, kClaimedMark };
  enum Label : size_t { kPayText };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Sets the index and the pictures, but not the buttons. SetRecord decides those and compares
  // against index_, so it has to run after this.
  void SetData(int32_t index) {
    index_ = index;
    LoadPicture(folder::Char, CharText(BossGeneral(index), "headicon"), ListItem<engine::ui::UITexture>(texs, kHead));
    LoadPicture(folder::BattleMap, kBossMap, ListItem<engine::ui::UITexture>(texs, kMap));
  }

  // Turns the record into one of the BossEntry states and derives the buttons, the mark, the chest
  // state and the meaning of the shared button from it. Every flag is recomputed on each call, so
  // a new record fully replaces the old state.
  void SetRecord(const Value& value) {
    auto* record = net::AsRecord(value);
    if (!record) return;
    record_ = value;
    current_ = record->GetInt(boss::currentBoss, 0);
    const int32_t alive = record->GetInt(boss::alive, 0);
    // Waiting applies to the current boss alone, while it is alive and at least one full second is
    // left. With boss 3 current and alive and 40 seconds left, index 3 waits, but index 2 does
    // not.
    waiting_ = index_ == current_ && alive > 0 && record->GetTimeLeft(boss::nextTime, 0) >= 1;
    const BossEntry state = BossEntryState(index_, current_, alive, MarkOf(record, index_) != 0, waiting_);
    // One button serves both the paid skip and the claim, so it is visible in either state. The
    // challenge button takes over when neither applies and the state is Challenge.
    ShowObject(GameObjectAt(kPay), state == BossEntry::Waiting || state == BossEntry::Claim);
    ShowObject(GameObjectAt(kChallenge), state == BossEntry::Challenge);
    ShowMark(state == BossEntry::Claimed);
    // The same codes PopupWorldBossChest::SetData reads: 1 offers the claim, 2 says it was
    // claimed, 0 just shows the rewards.
    chestState_ = state == BossEntry::Claim ? 1 : state == BossEntry::Claimed ? 2 : 0;
    payAction_ = state == BossEntry::Waiting;
    // Text and face are set in the two states that show the button; in the others it is hidden and
    // keeps its old look.
    if (state == BossEntry::Waiting) {
      SetLabel(kPayText, Format(Msg(msg::bossPay), {std::to_string(boss::kSkipWaitPrice)}));
      Face("btRed");
    } else if (state == BossEntry::Claim) {
      SetLabel(kPayText, Msg(msg::bossClaim));
      Face("btOrange");
    }
  }

  // The pay / claim button: one member, its meaning by the state shown.
  void AskPayWait() {
    if (!payAction_) {
      OpenChest();
      return;
    }
    // The confirm box gets the member's name and the behaviour to call it on, so ConfirmPay has to
    // stay registered under this text.
    app::QoMain::ShowConfirmBoxForScript("ConfirmPay",
                                         Format(Msg(msg::bossPay), {std::to_string(boss::kSkipWaitPrice)}), dsb());
  }
  void ConfirmPay() {
    // The two balances are added, so one can make up for a shortfall in the other. The check runs
    // at confirmation, not when the question is asked, so it uses the balance of that moment.
    if (AccountInt(rules::account::gmoney) + AccountInt(rules::account::gmoneyFree) < boss::kSkipWaitPrice) {
      Tip(Msg(msg::bossNoGold));
      return;
    }
    CallNetwork("RequestWorldBossChallenge", {Value(index_)});
  }
  void OpenChest() {
    if (auto* popup = ShowOnPop(kChestPopup, {0, 0, -500}))
      popup->MemberCall("SetData", std::vector<Value>{Value(index_), Value(chestState_)});
  }

  // Switches from paying to challenging once the wait runs out, without a new record from the
  // server. Clearing waiting_ makes the switch happen once, after which the first line ends each
  // tick early.
  void OnPanelTick(float) {
    if (!waiting_) return;
    auto* record = net::AsRecord(record_);
    if (!record || index_ == 0) return;
    if (record->GetTimeLeft(boss::nextTime, 0) < 1) {
      // payAction_ goes down together with waiting_, otherwise AskPayWait would still offer to
      // skip a wait that is over.
      waiting_ = payAction_ = false;
      ShowObject(GameObjectAt(kPay), false);
      ShowObject(GameObjectAt(kChallenge), true);
    }
  }

  // The checks run from general to specific: event time, player level, boss already beaten, boss
  // not reached, wait still running. The first that fails gives its message and ends the call, so
  // the line-up opens when all have passed.
  void OnChallenge() {
    // An unknown schedule is treated like a closed window, so nothing can be started before the
    // global record has arrived.
    const auto left = UntilStart();
    if (!left || !boss::ChallengeWindowOpen(*left)) {
      Tip(Msg(msg::bossEventTime));
      return;
    }
    if (Level() < boss::kChallengeLevel) {
      Tip(Format(Msg(msg::questLevelLocked), {std::to_string(boss::kChallengeLevel)}));
      return;
    }
    if (index_ < current_) {
      Tip(Msg(msg::bossBeaten));
      return;
    }
    if (index_ > current_) {
      Tip(Msg(msg::bossAhead));
      return;
    }
    auto* record = net::AsRecord(record_);
    // One question for the paid skip (its OK pays at once).
    if (record && record->GetTimeLeft(boss::nextTime, 0) >= 1) {
      // AskPayWait opens the chest when payAction_ is false. Setting it here guarantees the
      // payment question, even if the last SetRecord left the flag down.
      payAction_ = true;
      AskPayWait();
      return;
    }
    auto& global = ui::GlobalStore();
    // The line-up panel takes no arguments here. What to fight is left in the store, and it has to
    // be there before ShowOnMain opens the panel.
    global.SetInt(protocol::pvp::pendingBattleFlag, 1);
    global.SetInt(protocol::pvp::activeBattleType, kWorldBossBattleType);
    global.SetInt(kWorldBossIndex, index_);
    // The city is told about the line-up when it really opened; a failed open leaves the city as
    // it was.
    if (ShowOnMain(kPanelFormation, {0, 0, -500})) TellMainCity(kPanelFormation);
  }

  int32_t chestState() const { return chestState_; }

 private:
  static constexpr std::string_view kPanelFormation = "PanelFormation";
  void ShowMark(bool shown) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kClaimedMark)) s->gameObject()->SetActive(shown);
  }
  void Face(std::string_view name) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kFace)) s->SetSpriteName(std::string(name));
  }
  // index_ 0 means no boss has been set yet, and OnPanelTick leaves early on it.
  int32_t index_ = 0, current_ = 0, chestState_ = 0;
  bool waiting_ = false, payAction_ = false;
  Value record_;
};

// ---- the selected boss's name, hit points and rewards ----

class PanelWorldBossInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelWorldBossInfo";
  enum Label : size_t { kPercent, kName };
  enum Object : size_t { kHealth, kRewards };

  // Runs when another boss is to be shown. The old reward cells are destroyed at once and the new
  // ones built by a delayed call, so the two sets never stand in the row together.
  void SetData(const Value& record, int32_t index) {
    SetLabel(kName, CharText(BossGeneral(index), "name"));
    Refresh(record, index);
    if (auto* rewards = GameObjectAt(kRewards)) app::Global::DestroyChildrenImmediate(rewards);
    if (auto* b = dsb()) b->MemberCallDelayed("BuildRewards", {Value(index)}, 0.1f);
  }
  void Refresh(const Value& value, int32_t index) {
    auto* record = net::AsRecord(value);
    // The record carries hit points for the current boss alone. For any other index, or without a
    // record, BossHealth is told the boss is not being fought and gets zeros instead of another
    // boss's numbers.
    const bool fought = record && record->GetInt(boss::currentBoss, 0) == index;
    const HealthLook look = BossHealth(fought, fought ? record->GetInt(boss::bossHealth, 0) : 0,
                                       fought ? record->GetInt(boss::bossMaxHealth, 0) : 0);
    SetLabel(kPercent, look.text);
    if (auto* bar = GameObjectAt(kHealth))
      if (auto* progress = bar->GetComponent<engine::ui::UIProgressBar>()) progress->SetValue(look.ratio);
  }
  void BuildRewards(int32_t index) {
    auto* parent = GameObjectAt(kRewards);
    if (!parent) return;
    const auto ids = BossList(index, "rewardIds"), counts = BossList(index, "rewardCounts");
    // Ids and counts are paired by position, and the shorter list sets the length: three ids with
    // two counts give two cells.
    for (size_t k = 0; k < std::min(ids.size(), counts.size()); ++k) {
      // Cells stand 100 units apart from x 0, so the third one (k = 2) is at x 200. They are
      // scaled down to 0.6 below.
      auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, parent,
                                                      engine::Vector3{100.0f * static_cast<float>(k), 0, -5});
      if (!cell) continue;
      Value args[] = {Value(ids[k]), Value(counts[k]), Value(0), Value(false), Value(false), Value(false)};
      cell->MemberCall("ShowItem", args);
      if (auto* o = cell->gameObject()) o->SetLocalScale({0.6f, 0.6f, 1});
    }
  }
};

// ---- a rank row ----

class OneWorldBossRank : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneWorldBossRank";
  enum Label : size_t { kRank, kName, kDamage, kLevel };
  // The player's name is another player's text: escaped before it reaches a colour-tagged label.
  void SetData(int32_t level, int32_t rank, const std::string& name, const std::string& damage) {
    SetLabel(kRank, std::to_string(rank));
    SetLabel(kName, engine::render::EscapeMarkup(name));
    SetLabel(kLevel, "Lv." + std::to_string(level));
    SetLabel(kDamage, damage);
  }
};

// ---- the screen ----

class PanelWorldBoss : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelWorldBoss";
  enum Tex : size_t { kBackgroundTex };
  enum Object : size_t {
    kTitle,
    kMap,
    kRankList,
    kProgress,
    kInfo,
    kSlider,
    kMyDamageObject,
    kEventObject,
    kEntry,
    kNextMark
  };
  enum Grid : size_t { kRows };
  enum Label : size_t { kPage, kCount, kMyDamage, kEventTime, kCountdown };
  enum Sprite : size_t { kArrow };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(kFolder, kBackground, ListItem<engine::ui::UITexture>(texs, kBackgroundTex));
    if (auto* b = dsb()) {
      // Must be published before a dot is clicked, since OneWorldBossEntry::OnToggle finds the
      // info view through this name.
      b->SetObject("bossInfoView", Value(core::Ref<engine::GameObject>(GameObjectAt(kInfo))));
      b->MemberCallDelayed("FixMapScale", {}, 0.05f);
    }
  }
  // The map's frame undoes a horizontal stretch of the screen fit (the x scale of the map's great-grandparent).
  void FixMapScale() {
    auto* map = GameObjectAt(kMap);
    auto* frame = map ? map->parent() : nullptr;
    auto* fitted = frame && frame->parent() ? frame->parent()->parent() : nullptr;
    if (!fitted) return;
    // With a fitted x scale of 1.25 the frame gets 0.8, and the product is 1 again. A scale of 0
    // falls back to 1 to avoid dividing by zero.
    const float stretch = fitted->localScale().x;
    frame->SetLocalScale({stretch != 0 ? 1.0f / stretch : 1.0f, 1, 1});
  }
  void OnPanelShow() {
    // The first show can come before Open has drawn anything. From the first successful Refresh
    // on, each later show reads the store again.
    if (!drawn_) return;
    ReloadBossRecord();
    ReloadRanks();
  }
  void OnPanelHide() { CallNetwork("RequestWorldBossRefresh", {}); }

  // The entry point once the boss record is in the store. Unlike ReloadBossRecord it also creates
  // the dots, so it has to run for the map to have any.
  void Open() {
    TakeRecord();
    BuildBossMap();
  }
  void ReloadBossRecord() {
    TakeRecord();
    Refresh();
  }

  // Takes the ranking from the store and derives the page from its end rank and count. The result
  // replaces the page RequestPage assumed in advance.
  void ReloadRanks() {
    auto& g = ui::GlobalStore();
    rows_ = g.GetObject(wb::RankRows, Value());
    endRank_ = g.GetInt(wb::EndRank, 0);
    const RankPages pages = RankPagesFor(endRank_, g.GetInt(wb::RankCount, 0));
    page_ = pages.page, pages_ = pages.pages;
    auto* record = net::AsRecord(record_);
    const int64_t damage = record ? record->GetInt(boss::myDamage, 0) : 0;
    // The damage is divided by 1000 and given two decimals, so 2500 reads 2.50. Without a record
    // it reads 0.00.
    SetLabel(kMyDamage, Format(Msg(msg::bossMyDamage), {TwoDecimals(static_cast<double>(damage) / 1000.0),
                                                        std::to_string(g.GetInt(wb::MyRank, 0))}));
    DrawRanks();
  }

  void ShowBossEntry(int32_t index) {
    auto* entry = BehaviourOf(GameObjectAt(kEntry));
    if (!entry) return;
    // Reloading name and pictures is limited to a change of boss, while the record is passed on
    // every time. SetData is queued ahead of SetRecord because the latter works with the new
    // index.
    if (index != entryIndex_) {
      entryIndex_ = index;
      Delayed(entry, "SetData", {Value(index)}, 0.1f);
    }
    Delayed(entry, "SetRecord", {record_}, 0.1f);
  }

  void ToggleRankList() {
    auto* list = GameObjectAt(kRankList);
    if (!list) return;
    // slide_ starts at 270, so the first press moves the list to x 0 with "arrow_right", and the
    // next one back to 270 with "arrow_left". slide_ holds the target at once, so a press during
    // the 0.3 second tween reverses it.
    const bool open = slide_ != 0;
    slide_ = open ? 0 : kSlide;
    engine::ui::TweenPosition::Begin(list, 0.3f, engine::Vector3{slide_, 0, -5});
    if (auto* arrow = ListItem<engine::ui::UISprite>(sprites, kArrow))
      arrow->SetSpriteName(slide_ == 0 ? "arrow_right" : "arrow_left");
  }
  void ShowRewardsPopup() {
    ui::GlobalStore().SetInt("worldBossRewardsOpened", 1);
    // shownIndex_ is 0 until the first Refresh, so boss 1 is shown in that case. State 0 keeps the
    // claim button hidden.
    if (auto* popup = ShowOnPop(kChestPopup, {0, 0, -500}))
      popup->MemberCall("SetData", std::vector<Value>{Value(std::max(1, shownIndex_)), Value(0)});
  }

  // The ranking's rewards by rank: the pop-up lists the world boss's ranges while the store names them.
  void ShowRankRewards() {
    // Set before the pop-up opens, as the pop-up is given no arguments.
    ui::GlobalStore().SetInt(kRankRewardListInt, 1);
    ShowOnPop(kRankRewardPopup, {0, 0, -500});
  }

  void PrevPage() {
    if (page_ < 2) return;
    RequestPage(page_ - 1);
  }
  void NextPage() {
    if (page_ >= pages_) return;
    RequestPage(page_ + 1);
  }
  // Jumps without a request: it redraws from the rows already held, and endRank_ is cut to one
  // page so the loop in DrawRanks stops there.
  void FirstPage() {
    if (pages_ <= 0) return;
    page_ = 1;
    endRank_ = std::min(endRank_, boss::kRanksPerPage);
    DrawRanks();
  }
  // Also redraws from the held rows. The end rank becomes the full count, so a partly filled last
  // page ends at the last ranked player; positions not held are logged and skipped.
  void LastPage() {
    if (pages_ <= 1 || page_ >= pages_) return;
    page_ = pages_;
    endRank_ = ui::GlobalStore().GetInt(wb::RankCount, 0);
    DrawRanks();
  }

  void OnPanelTick(float) {
    const auto left = UntilStart();
    // UntilStart is negative after the start, so adding the event's length gives the seconds to
    // its end. Started 600 seconds ago with a length of 7200, it leaves 6600. The sum is made in
    // 64 bits so that it cannot overflow.
    const int64_t t = left ? int64_t{*left} + boss::kEventSeconds : 0;
    if (t < 1)
      SetLabel(kEventTime, Msg(msg::bossEnded));
    else
      SetLabel(kEventTime, Msg(msg::bossRemaining) + "\n" + app::Global::FormatClockHms(static_cast<int32_t>(t)));
    auto* record = net::AsRecord(record_);
    if (!record || shownIndex_ == 0) return;
    const int32_t n = record->GetTimeLeft(boss::nextTime, 0);
    // The label is written while at least one second is left; after that it keeps its last text
    // and kNextMark is hidden.
    if (n >= 1) SetLabel(kCountdown, "[CC1F1F]" + std::to_string(n) + "[-]");
    ShowObject(GameObjectAt(kNextMark), n >= 1);
  }

  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(wb::PanelWorldBoss, false);
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel)) {
      // The span points at this local, so it has to be a named variable that outlives the call.
      Value name{std::string(wb::PanelWorldBoss)};
      city->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
  }

  int32_t page() const { return page_; }
  int32_t shownIndex() const { return shownIndex_; }

 private:
  void TakeRecord() { record_ = ui::GlobalStore().GetObject(wb::BossRecord, Value()); }

  void BuildBossMap() {
    auto* map = GameObjectAt(kMap);
    // The dots are created once. Opening again with dots present goes straight to Refresh,
    // otherwise a second set would be stacked on the first.
    if (!map || !entries_.empty()) {
      Refresh();
      return;
    }
    for (int32_t j = 1; j <= boss::kBossCount; ++j) {
      const auto pos = BattleFloats(BossInt(j, "battleId"), "Image_Pos");
      // The position comes from the boss's battle row; with fewer than three numbers the dot is
      // placed at the origin.
      const engine::Vector3 at = pos.size() >= 3 ? engine::Vector3{pos[0], pos[1], pos[2]} : engine::Vector3{};
      auto* entry = ui::QoScirptBehaviour::NewInstance(kEntryTemplate, map, at);
      if (!entry) continue;
      entry->MemberCall("SetData", std::vector<Value>{Value(j)});
      entries_[j] = engine::Handle<ui::QoScirptBehaviour>(entry);
    }
    // Grouping waits until all dots exist, so that one root covers them all. It makes the ticks
    // exclusive, and the true argument includes inactive children.
    for (auto* toggle : map->GetComponentsInChildren<engine::ui::UIToggle>(true)) toggle->SetRadioButtonRoot(map);
    Refresh();
  }

  void Refresh() {
    auto* record = net::AsRecord(record_);
    if (!record) return;
    // Clamped because the index is used for table rows and for the progress: a record without the
    // field gives boss 1, and one past the end gives the last boss.
    const int32_t current = std::clamp(record->GetInt(boss::currentBoss, 1), 1, boss::kBossCount);
    const int32_t alive = record->GetInt(boss::alive, 0);
    auto* info = BehaviourOf(GameObjectAt(kInfo));
    if (current != shownIndex_) {
      shownIndex_ = current;
      if (info) info->MemberCall("SetData", std::vector<Value>{record_, Value(current)});
      // Bosses before the current one are done, and the current one counts as soon as it is dead:
      // boss 4 alive gives 3, boss 4 dead gives 4.
      ShowProgress(alive < 1 ? current : current - 1);
    } else if (shownIndex_ == boss::kBossCount && alive < 1) {
      // The last boss has no successor, so its death does not change the index and the branch
      // above is not taken. This one brings the progress to full.
      ShowProgress(boss::kBossCount);
    }
    if (info) info->MemberCall("Refresh", std::vector<Value>{record_, Value(shownIndex_)});
    // Each dot gets the same record and works out its own look. The dot of the current boss then
    // calls back into ShowBossEntry, which fills the action panel.
    for (auto& [j, entry] : entries_) Delayed(entry.Get(), "ApplyBossRecord", {record_}, 0.1f);
    drawn_ = true;
  }

  void ShowProgress(int32_t done) {
    if (auto* slider = GameObjectAt(kSlider))
      if (auto* bar = slider->GetComponent<engine::ui::UIProgressBar>())
        bar->SetValue(static_cast<float>(done) / static_cast<float>(boss::kBossCount));
    SetLabel(kCount, std::to_string(done) + "/" + std::to_string(boss::kBossCount));
  }

  void RequestPage(int32_t page) {
    // The page is taken over before the answer arrives, so a second quick press counts on from the
    // requested page. The rows and the page label change with the next ReloadRanks.
    page_ = page;
    // The position sent is 5 below the page's end. With 10 ranks a page, page 2 sends 15, which
    // lies within its positions 10 to 19.
    CallNetwork("RequestWorldBossRanks", {Value(boss::kOpenState), Value(boss::kRanksPerPage * page - 5)});
  }

  void DrawRanks() {
    SetLabel(kPage, PageLabel({page_, pages_}));
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRows);
    if (!grid) return;
    if (!rows_.IsMap() || page_ < 1) {
      // Without rows the existing slots are hidden, not destroyed, so they can be used again when
      // a ranking arrives.
      for (auto& [s, row] : slots_) ShowObject(row.Get() ? row.Get()->gameObject() : nullptr, false);
      return;
    }
    const int64_t total = ui::GlobalStore().GetInt(wb::SumDamage, 0);
    int32_t slot = 1;
    // Rows are keyed by their zero-based position in the whole ranking, not in the page. With 10 a
    // page and an end rank of 14, page 2 draws positions 10 to 13, shown as ranks 11 to 14.
    for (int32_t k = boss::kRanksPerPage * (page_ - 1); k < endRank_ && k < boss::kRanksPerPage * page_; ++k) {
      const Value* v = rows_.AsMap().Get(int64_t{k});
      auto* rank = v ? net::AsRecord(*v) : nullptr;
      if (!rank) {
        // A hole in the server's page: its slot stays hidden.
        core::Logger::LogError("PanelWorldBoss: no rank row at position " + std::to_string(k));
        // The slot number does not advance, so later rows close the gap and keep their true rank:
        // with position 3 missing on page 1, slot 4 shows rank 5.
        continue;
      }
      auto* row = Slot(slot, grid);
      if (!row) break;
      const int64_t damage = rank->GetInt(boss::rankDamage, 0);
      const std::string text =
          BossDamageText(damage, Msg(msg::bossThousand)) + "(" + DamageShareText(damage, total) + ")";
      ShowObject(row->gameObject(), true);
      row->MemberCall("SetData", std::vector<Value>{Value(rank->GetInt(boss::rankLevel, 0)), Value(k + 1),
                                                    Value(rank->GetString(boss::rankName, "")), Value(text)});
      ++slot;
    }
    // A shorter page leaves rows of the longer one before it; these are hidden here. Slots never
    // created are passed over.
    for (int32_t s = slot; s <= boss::kRanksPerPage; ++s)
      if (auto it = slots_.find(s); it != slots_.end())
        ShowObject(it->second.Get() ? it->second.Get()->gameObject() : nullptr, false);
    grid->repositionNow = true;
  }

  // Reuses the row of a slot as long as its handle still resolves. A destroyed row is replaced and
  // its handle overwritten, so at most one page of rows is kept.
  ui::QoScirptBehaviour* Slot(int32_t slot, engine::ui::UIGrid* grid) {
    if (auto it = slots_.find(slot); it != slots_.end() && it->second.Get()) return it->second.Get();
    auto* row = ui::QoScirptBehaviour::NewInstance(kRankTemplate, grid->gameObject(), engine::Vector3{});
    if (!row) return nullptr;
    if (auto* o = row->gameObject()) o->SetName("OneWorldBossRank" + std::to_string(slot));
    slots_[slot] = engine::Handle<ui::QoScirptBehaviour>(row);
    grid->repositionNow = true;
    return row;
  }

  Value record_, rows_;
  // page_ counts from 1, and endRank_ is the exclusive end of the positions to draw. For
  // shownIndex_ and entryIndex_, 0 means none yet, which makes the first boss count as a change.
  int32_t shownIndex_ = 0, page_ = 1, pages_ = 1, endRank_ = 0, entryIndex_ = 0;
  float slide_ = kSlide;
  bool drawn_ = false;
  // Both maps are keyed from 1, by boss index and by slot on the page. They hold handles, so a
  // destroyed object reads as null instead of dangling.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> entries_, slots_;
};

// ---- a beaten boss's chest ----

class PopupWorldBossChest : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupWorldBossChest";
  enum Label : size_t { kTitle, kCondition };
  enum Grid : size_t { kItems };
  enum Object : size_t { kClaim };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // State 0 only shows the rewards, 1 offers the claim (5233, once), 2 was claimed.
  void SetData(int32_t index, int32_t state) {
    index_ = std::clamp(index, 1, boss::kBossCount);
    state_ = state;
    SetLabel(kTitle, Format(Msg(msg::bossChestTitle), {CharText(BossGeneral(index_), "name")}));
    SetLabel(kCondition, Msg(state == 2 ? msg::bossClaimed : state == 1 ? msg::bossChestReady : msg::bossChestHint));
    ShowObject(GameObjectAt(kClaim), state == 1);
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kItems), BossList(index_, "rewardIds"),
                  BossList(index_, "rewardCounts"));
  }
  void Claim() {
    if (state_ != 1) return;
    // Set before the request goes out, so a second press ends at the check above and the claim is
    // sent once per opening.
    state_ = 2;
    CallNetwork("RequestWorldBossById", {Value(index_)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  int32_t index_ = 1, state_ = 0;
};

// Binds each class to the names used for calls by text: delayed calls, MemberCall, toggle events
// and the confirm box. Renaming a method means changing its text here and at every caller, since
// the compiler does not check them against each other.
void RegisterWorldBossPanels() {
  using engine::binding::ClassBinding;
  using E = OneWorldBossEntry;
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("SetData", &E::SetData)
      .Method("ApplyBossRecord", &E::ApplyBossRecord)
      .Method("OnToggle", &E::OnToggle);
  using N = PanelWorldBossEntry;
  ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(N::kClassName)))
      .Method("OnPanelInit", &N::OnPanelInit)
      .Method("SetData", &N::SetData)
      .Method("SetRecord", &N::SetRecord)
      .Method("AskPayWait", &N::AskPayWait)
      .Method("ConfirmPay", &N::ConfirmPay)
      .Method("OpenChest", &N::OpenChest)
      .Method("OnPanelTick", &N::OnPanelTick)
      .Method("OnChallenge", &N::OnChallenge);
  using I = PanelWorldBossInfo;
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(I::kClassName)))
      .Method("SetData", &I::SetData)
      .Method("Refresh", &I::Refresh)
      .Method("BuildRewards", &I::BuildRewards);
  using R = OneWorldBossRank;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName))).Method("SetData", &R::SetData);
  using P = PanelWorldBoss;
  // ShowRankRewards is bound under two names, and both lead to the same method.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("FixMapScale", &P::FixMapScale)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("Open", &P::Open)
      .Method("ReloadBossRecord", &P::ReloadBossRecord)
      .Method("ReloadRanks", &P::ReloadRanks)
      .Method("ShowBossEntry", &P::ShowBossEntry)
      .Method("ToggleRankList", &P::ToggleRankList)
      .Method("ShowRewardsPopup", &P::ShowRewardsPopup)
      .Method("ShowRankRewards", &P::ShowRankRewards)
      .Method("_zBUk", &P::ShowRankRewards)
      .Method("PrevPage", &P::PrevPage)
      .Method("NextPage", &P::NextPage)
      .Method("FirstPage", &P::FirstPage)
      .Method("LastPage", &P::LastPage)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("Close", &P::Close);
  using C = PopupWorldBossChest;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("SetData", &C::SetData)
      .Method("Claim", &C::Claim)
      .Method("Close", &C::Close);
}

}  // namespace game::campaign

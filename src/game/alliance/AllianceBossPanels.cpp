// The alliance boss chain: PanelAllyBoss with its selector rows OneAllyBossCheckbox, and the damage rewards
// PanelAllyBossDamageReward with their rows OneAllyBossReward.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "game/alliance/AlliancePanels.h"
#include "game/alliance/AllyPanelParts.h"

namespace game::alliance {

using namespace parts;

namespace {

// Name colours for the picked and unpicked selector rows, then the reddish tint for a killed
// boss's head.
const engine::render::Color kPickedName{1, 0.8392157f, 0.49803922f, 1},
    kIdleName{0.8745098f, 0.6666667f, 0.59607846f, 1}, kKilledHead{1, 0.73333335f, 0.73333335f, 1};
// Hit point fraction at or below which the detail view treats a boss as dead. Such a fraction also
// prints as 0.00%, since 0.00001 * 100 is 0.001 and the text keeps two decimals.
constexpr double kDeadFraction = 0.00001;

// Reads the boss hit points from the stored alliance record. Without a record the list is empty,
// which the selector rows take as a reason to leave their look alone.
std::vector<int64_t> Bosses() {
  auto* a = Stored(store::MyAlly);
  return a ? Int64List(a->GetObject(field::bosses, Value())) : std::vector<int64_t>{};
}
int32_t BossBattle(int32_t boss) {
  return CsvInt(table::ST_AllyBoss, std::to_string(boss), "battleId");
}
// A boss's general is found in two steps: its ST_AllyBoss row gives battleId, and that ST_Battle
// row gives Boss_id. The result is the ST_Char key that CharText takes for names, texts and
// pictures.
int32_t BossGeneral(int32_t boss) {
  return CsvInt(table::ST_Battle, std::to_string(BossBattle(boss)), "Boss_id");
}
std::string CharText(int32_t general, std::string_view column) {
  return ui::GlobalStore().GetCsvString(table::ST_Char, std::to_string(general), column);
}
// A failed table read is logged and gives an empty list, so callers simply have no bosses to walk.
std::vector<int32_t> BossKeys() {
  auto keys = ui::GlobalStore().GetCsvKeys(table::ST_AllyBoss);
  if (!keys) core::Logger::LogError(std::string(table::ST_AllyBoss) + ": " + keys.error());
  return keys ? keys.value() : std::vector<int32_t>{};
}
std::vector<int32_t> DamageKeys() {
  auto keys = ui::GlobalStore().GetCsvKeys(table::ST_AllyBossDamageReward);
  if (!keys) core::Logger::LogError(std::string(table::ST_AllyBossDamageReward) + ": " + keys.error());
  return keys ? keys.value() : std::vector<int32_t>{};
}
int64_t OwnBossDamage() {
  auto* m = Stored(store::MyAllyMember);
  return m ? m->GetInt(field::bossDamage, 0) : 0;
}
// True when some threshold is reached and its bit in the claims counter is still clear. A
// threshold's bit is its position in the table: with thresholds 100, 500, 1000, damage 600 and
// counter 1, position 0 is already claimed, but position 1 (500 <= 600, bit value 2) is clear, so
// a reward is due.
bool DamageRewardDue() {
  const int64_t damage = OwnBossDamage();
  const int32_t claimed = DailyCounter(ally::kDamageClaimsCounter);
  const auto keys = DamageKeys();
  // The limit of 31 keeps the shift within bits 0 to 30, clear of the sign bit.
  for (size_t i = 0; i < keys.size() && i < 31; ++i)
    if (keys[i] <= damage && !(claimed & (1 << i))) return true;
  return false;
}
// A reward cell of the item subsystem: the item's picture and its count.
void AddRewardCell(engine::ui::UIGrid* grid, int32_t id, int32_t count) {
  if (!grid) return;
  auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneShowItemCell, grid->gameObject());
  if (!cell) return;
  Value args[] = {Value(id), Value(count)};
  cell->MemberCall("SetData", args);
}
// Takes the configured attachment id when it is present and positive, otherwise the caller's
// fallback.
int32_t AttachId(std::string_view constant, int32_t fallback) {
  auto v = ui::GlobalStore().GetConstInt(constant);
  return v && v.value() > 0 ? v.value() : fallback;
}

}  // namespace

// ---- the boss panel ----

class PanelAllyBoss : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyBoss;

  // The boss's hit points and their fraction; a number outside the list is 0, logged.
  static int64_t GetBossHp(const std::vector<int64_t>& bosses, int32_t n) {
    // Number 0 gives 0 without a log entry. Callers ask for boss n - 1 to see whether the one
    // before is dead, so boss 1 has a "dead" predecessor and is open from the start.
    if (n <= 0) return 0;
    auto hp = ally::BossHp(bosses, n);
    if (!hp) core::Logger::LogError("PanelAllyBoss: boss " + std::to_string(n) + " is not in the alliance's list");
    return hp.value_or(0);
  }
  static double GetBossHpFraction(const std::vector<int64_t>& bosses, int32_t n) {
    // The lookup here serves only the log. The number 0 is left out because it stands for no boss.
    if (n > 0 && !ally::BossHp(bosses, n))
      core::Logger::LogError("PanelAllyBoss: boss " + std::to_string(n) + " is not in the alliance's list");
    return ally::BossHpFraction(bosses, n);
  }

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* grid = GridAt(gameObject(), "List/Rows");
    const int32_t current = ally::CurrentBoss(Bosses());
    const auto keys = BossKeys();
    for (int32_t id : keys) {
      auto* row = grid ? ui::QoScirptBehaviour::NewInstance(panel::OneAllyBossCheckbox, grid->gameObject()) : nullptr;
      if (!row) continue;
      Value v(id);
      row->MemberCall("SetData", std::span<const Value>(&v, 1));
      // The shared root makes the rows one radio group, so picking one row unpicks the others.
      if (auto* toggle = row->gameObject()->GetComponent<engine::ui::UIToggle>())
        toggle->SetRadioButtonRoot(grid->gameObject());
      rows_.emplace_back(row);
    }
    if (grid) grid->repositionNow = true;
    // Set before the selection below, because SelectBoss refreshes the panel only once this flag
    // is true.
    initialised_ = true;
    // The current boss is counted from 1 and the vectors from 0: current boss 3 uses rows_[2] and
    // keys[2]. A value outside the rows selects nothing and leaves selected_ at its default of 1.
    if (current >= 1 && current <= static_cast<int32_t>(rows_.size()))
      if (auto* row = rows_[static_cast<size_t>(current - 1)].Get())
        if (auto* toggle = row->gameObject()->GetComponent<engine::ui::UIToggle>()) {
          toggle->Set(true);
          // Selects directly as well as through the toggle, so the details are filled without
          // depending on the toggle's event.
          SelectBoss(keys[static_cast<size_t>(current - 1)]);
        }
  }
  void OnPanelShow() {
    // Cleared before the refresh, since the row of the open boss writes its own number back during
    // it. If no row is open, the value stays 0.
    ui::GlobalStore().SetInt(store::AllyBossCurrent, 0);
    if (initialised_) Refresh();
  }
  void OnPanelHide() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelItemShow))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelItemShow, false);
  }
  void OnPanelTick(float) {
    // A latch: once the first boss in the table has lost hit points, the ranking stays open for
    // this panel object and the per-tick table and list reads stop.
    if (rankingOpen_) return;
    const auto keys = BossKeys();
    if (!keys.empty() && ally::BossHpFraction(Bosses(), keys.front()) < 1) rankingOpen_ = true;
  }
  void SelectBoss(int32_t boss) {
    selected_ = boss;
    if (initialised_) Refresh();
  }

  // Redraws the details of the selected boss, then every row, and finally rebuilds the kill
  // rewards through a delayed call. Everything is read again from the stored records and daily
  // counters, so it can be called after any change to them.
  void Refresh() {
    auto* o = gameObject();
    const int32_t n = selected_;
    const int32_t general = BossGeneral(n);
    Text(o, "Detail/Name", CharText(general, "name"));
    Text(o, "Detail/Desc", CharText(general, "desc"));
    Text(o, "Detail/Role", CharText(general, "dingwei"));
    const auto bosses = Bosses();
    const double fraction = GetBossHpFraction(bosses, n);
    char percent[32];
    // A fraction of 0.1234 is shown as 12.34%.
    std::snprintf(percent, sizeof percent, "%.2f%%", fraction * 100);
    Text(o, "Detail/Hp", percent);
    if (auto* bar = SpriteOf(o, "Detail/HpBar")) bar->SetFillAmount(static_cast<float>(fraction));
    const int32_t used = DailyCounter(ally::kBossChallengesCounter);
    const int32_t killMask = DailyCounter(ally::kKillClaimsCounter);
    Text(o, "Detail/Attempts",
         std::to_string(ally::kBossChallengesPerDay - used) + "/" + std::to_string(ally::kBossChallengesPerDay));
    LoadPicture(o, "Detail/Picture", "Char", CharText(general, "headicon"));
    LoadPicture(o, "Map", "BattleMap",
                ui::GlobalStore().GetCsvString(table::ST_Battle, std::to_string(BossBattle(n)), "map"));
    if (auto* role = SpriteOf(o, "Detail/RoleType")) role->SetSpriteName("type" + CharText(general, "Type"));
    // The kill reward: claimable once the boss is dead, marked once claimed.
    const bool dead = fraction <= kDeadFraction;
    // Boss n owns bit n - 1 of the kill claims counter: boss 3 tests 1 << 2, which is 4. The bit
    // counts only while the boss is dead, and the range check keeps the shift valid.
    const bool claimed = dead && n >= 1 && n <= 31 && (killMask & (1 << (n - 1)));
    Show(o, "Detail/KillReward", !claimed);
    Show(o, "Detail/Claimed", claimed);
    if (!claimed) ButtonLook(o, "Detail/KillReward", dead);
    // A challenge needs three things: attempts left today, the selected boss still alive, and the
    // boss before it dead. For boss 1 the last is met because number 0 reads as 0 hit points.
    ButtonLook(o, "Detail/Challenge",
               used < ally::kBossChallengesPerDay && GetBossHp(bosses, n) >= 1 && GetBossHp(bosses, n - 1) <= 0);
    Show(o, "DamageRewards/Dot", DamageRewardDue());
    for (auto& row : rows_)
      if (auto* r = row.Get()) r->MemberCall("Refresh");
    ClearGrid(GridAt(o, "Detail/Rewards"));
    if (auto* d = dsb()) {
      // FillKillRewards only appends cells. Clearing the grid and stopping pending routines before
      // queuing a new fill keeps two quick refreshes from adding the rewards twice.
      d->StopAllRoutines();
      d->MemberCallDelayed("PanelAllyBoss.FillKillRewards", {}, 0);
    }
  }
  // Runs after Refresh has returned and reads selected_ at that moment, so it fills the rewards of
  // the boss selected then.
  void FillKillRewards() {
    auto* grid = GridAt(gameObject(), "Detail/Rewards");
    const std::string key = std::to_string(selected_);
    const auto ids = CsvIntList(table::ST_AllyBoss, key, "rewardIds");
    const auto counts = CsvIntList(table::ST_AllyBoss, key, "rewardCounts");
    // Ids and counts are paired by position. If the lists differ in length, no item is shown
    // rather than items with mismatched counts.
    if (!ids.empty() && ids.size() == counts.size())
      for (size_t i = 0; i < ids.size(); ++i) AddRewardCell(grid, ids[i], counts[i]);
    if (grid) grid->repositionNow = true;
  }

  void Challenge() {
    auto& global = ui::GlobalStore();
    // The launch mode, kind and target are stored before the formation panel opens, so they are in
    // place when it starts. The target is a list holding just the selected boss number.
    global.SetInt(store::BattleLaunchMode, 1);
    global.SetInt(store::BattleLaunchKind, ally::kBossBattleType);
    Value target = Value::MakeList();
    target.AsList().push_back(Value(selected_));
    global.SetObject(store::BattleLaunchTarget, target);
    OpenMain(panel::PanelFormation, -500);
  }
  // Only sends the request. The button and the claimed mark change at a later Refresh, which reads
  // the kill claims counter.
  void ClaimKillReward() { CallNetwork("RequestAllyBossKillReward", {Value(selected_)}); }
  void ShowDamageRanking() {
    // Until the latch in OnPanelTick is set, the player gets a tip and no request is sent.
    if (!rankingOpen_) return Tip(msg::MSG_ALLY_BOSS_NO_RANKING);
    CallNetwork("SendRankListRequest", {Value(kBossDamageRanking), Value(1)});
  }
  void OpenDamageRewards() { OpenPopup(panel::PanelAllyBossDamageReward); }
  void ShowRules() { OpenPopup(panel::PanelStaticInfoC, -300); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t selected() const { return selected_; }
  bool rankingOpen() const { return rankingOpen_; }

 private:
  // Handles rather than plain pointers, so each use asks Get() and skips a row that is gone.
  std::vector<engine::Handle<ui::QoScirptBehaviour>> rows_;
  int32_t selected_ = 1;
  bool initialised_ = false, rankingOpen_ = false;
};

// One selector row. It derives its state from its own hit points and those of the boss before it,
// and reports a pick to PanelAllyBoss by name.
class OneAllyBossCheckbox : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::OneAllyBossCheckbox;
  void OnPanelInit() {
    // The receiver name must match the one bound in RegisterAllianceBossPanels, or toggle changes
    // will not reach OnToggle.
    if (auto* toggle = gameObject()->GetComponent<engine::ui::UIToggle>())
      toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "OneAllyBossCheckbox.OnToggle");
  }
  void SetData(int32_t boss) {
    boss_ = boss;
    char name[40];
    // Padding to two digits makes name order agree with number order: 07 comes before 10.
    std::snprintf(name, sizeof name, "OneAllyBossCheckbox%02d", boss);
    Name(gameObject(), name);
    const int32_t general = BossGeneral(boss);
    Text(gameObject(), "Name", CharText(general, "name"));
    LoadPicture(gameObject(), "Head", "CharHead", CharText(general, "CharHead"));
    Refresh();
  }
  void Refresh() {
    const auto bosses = Bosses();
    // With no boss list the row keeps its present look; going on would read every boss as 0 hit
    // points and show it as killed.
    if (bosses.empty()) return;
    auto* o = gameObject();
    const int64_t hp = PanelAllyBoss::GetBossHp(bosses, boss_);
    const int64_t previous = PanelAllyBoss::GetBossHp(bosses, boss_ - 1);
    engine::render::Color head{1, 1, 1, 1};
    // Full opacity is restored first, because only the killed branch dims the frame and a row may
    // have been dimmed by an earlier refresh.
    if (auto* frame = Root(o, "Frame"))
      if (auto* w = frame->GetComponent<engine::ui::Widget>()) w->SetAlpha(1);
    auto* state = SpriteOf(o, "State");
    // Three states: open, killed, locked. With boss 1 at 0, boss 2 at 500 and boss 3 at 900 hit
    // points, row 1 is killed, row 2 is open because its predecessor is at 0, and row 3 is locked.
    if (hp >= 1 && previous == 0) {
      Show(o, "State", false);
      Clickable(true);
      // On the open boss the dot means attempts are left today; on a killed boss it means the kill
      // reward is unclaimed.
      Show(o, "Dot", DailyCounter(ally::kBossChallengesCounter) < ally::kBossChallengesPerDay);
      ui::GlobalStore().SetInt(store::AllyBossCurrent, boss_);
    } else if (hp == 0) {
      if (state) {
        state->SetSpriteName("killed");
        state->MakePixelPerfect();
      }
      Show(o, "State", true);
      head = kKilledHead;
      if (auto* frame = Root(o, "Frame"))
        if (auto* w = frame->GetComponent<engine::ui::Widget>()) w->SetAlpha(0.5f);
      // A killed boss stays selectable, since its kill reward is claimed from the detail view.
      Clickable(true);
      const int32_t claimed = DailyCounter(ally::kKillClaimsCounter);
      Show(o, "Dot", boss_ >= 1 && boss_ <= 31 && !(claimed & (1 << (boss_ - 1))));
    } else {
      if (state) {
        state->SetSpriteName("locked");
        state->MakePixelPerfect();
      }
      Show(o, "State", true);
      Clickable(false);
      Show(o, "Dot", false);
    }
    Tint(o, "Head", head);
  }
  void OnToggle(bool checked) {
    Tint(gameObject(), "Name", checked ? kPickedName : kIdleName);
    // The row losing the pick only changes its name colour; the newly picked row alone tells the
    // panel.
    if (!checked) return;
    if (auto* p = Panel(panel::PanelAllyBoss)) {
      Value v(boss_);
      p->MemberCall("PanelAllyBoss.SelectBoss", std::span<const Value>(&v, 1));
    }
  }
  int32_t boss() const { return boss_; }

 private:
  void Clickable(bool on) {
    if (auto* collider = gameObject()->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(on);
  }
  int32_t boss_ = 0;
};

// ---- the damage rewards ----

class PanelAllyBossDamageReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyBossDamageReward;
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    next_ = 0;
    // Starts the chain in which each AddNextRow queues the next, spreading row creation over
    // frames. The Refresh below runs with no rows yet and sets the damage text and the claim-all
    // button.
    if (auto* d = dsb()) d->MemberCallDelayed("PanelAllyBossDamageReward.AddNextRow", {}, 0);
    Refresh();
  }
  void OnPanelHide() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelItemShow))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelItemShow, false);
  }
  // One row a frame, in table order, until the table's end.
  void AddNextRow() {
    const auto keys = DamageKeys();
    if (next_ >= keys.size()) return;
    auto* grid = GridAt(gameObject(), "List/Rows");
    auto* row = grid ? ui::QoScirptBehaviour::NewInstance(panel::OneAllyBossReward, grid->gameObject()) : nullptr;
    // Returning here queues no further call, so the chain ends if a row cannot be made.
    if (!row) return;
    // The position passed along is the row's bit in the claims counter, so it must follow the same
    // key order that DamageRewardDue walks.
    Value args[] = {Value(keys[next_]), Value(static_cast<int32_t>(next_))};
    row->MemberCall("SetData", args);
    rows_.emplace_back(row);
    grid->repositionNow = true;
    ++next_;
    auto* d = dsb();
    if (d && next_ < keys.size()) d->MemberCallDelayed("PanelAllyBossDamageReward.AddNextRow", {}, 0);
    // SetData has already run the row's Refresh, which stored this flag. The new row is last in
    // the list, so scrolling to the end brings a claimable one into view once there are more than
    // three.
    if (d && row->GetBool(std::string(store::Claimable)) && rows_.size() > 3)
      d->MemberCallDelayed("PanelAllyBossDamageReward.ScrollToEnd", {}, 0);
  }
  void ScrollToEnd() {
    // The list's scroll position at its end, as its scroll bar's value 1.
    if (auto* list = Root(gameObject(), "List"))
      if (auto* scroll = list->GetComponent<engine::ui::UIScrollView>()) scroll->SetDragAmount(0, 1);
  }
  void Refresh() {
    Text(gameObject(), "Damage", std::to_string(OwnBossDamage()));
    // Each row refreshes after its own random delay of up to 0.1 seconds, which spreads the work
    // instead of doing it all at once.
    for (auto& row : rows_)
      if (auto* r = row.Get()) r->MemberCallDelayed("Refresh", {}, app::Global::RandomRange(0.0f, 0.1f));
    claimable_ = DamageRewardDue();
    Show(gameObject(), "ClaimAll", claimable_);
  }
  void ClaimAll() {
    // Sends 0 where a single row's Claim sends its threshold through the same request.
    CallNetwork("RequestAllyBossDamageReward", {Value(0)});
    // While a guide is running, pressing this button also moves the tutorial on a step, if its
    // panel is found.
    if (ui::GlobalStore().GetInt(store::GuideActive, 0) > 0)
      if (auto* guide = Panel(panel::TutorialGuide)) guide->MemberCall("NextTutorial");
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }

 private:
  std::vector<engine::Handle<ui::QoScirptBehaviour>> rows_;
  size_t next_ = 0;
  bool claimable_ = false;
};

// One damage threshold with its rewards. The threshold doubles as the ST_AllyBossDamageReward key,
// while the index selects the claim bit.
class OneAllyBossReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::OneAllyBossReward;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t threshold, int32_t index) {
    threshold_ = threshold;
    index_ = index;
    char name[48];
    // Nine digits keep name order equal to threshold order: 50000 becomes 000050000.
    std::snprintf(name, sizeof name, "OneAllyBossReward%09d", threshold);
    Name(gameObject(), name);
    Text(gameObject(), "Threshold", std::to_string(threshold));
    Refresh();
  }
  void Refresh() {
    auto* o = gameObject();
    // The row is in one of three states: not reached (button shown, inactive look), reached
    // (button active), or claimed (mark in place of the button).
    const bool reached = OwnBossDamage() >= threshold_;
    const bool claimed =
        reached && index_ >= 0 && index_ < 31 && (DailyCounter(ally::kDamageClaimsCounter) & (1 << index_));
    Show(o, "Claimed", claimed);
    Show(o, "Claim", !claimed);
    if (!claimed) ButtonLook(o, "Claim", reached);
    // Stored on the row so that the list panel can read it back when deciding whether to scroll.
    if (auto* d = dsb()) d->SetBool(std::string(store::Claimable), reached && !claimed);
    if (auto* mark = SpriteOf(o, "Claimed")) mark->MakePixelPerfect();
    // The reward cells, once: money, gold, the items, the personal contribution.
    auto* grid = GridAt(o, "Rewards");
    // Existing children mean the cells were already built, so later refreshes stop here. Anything
    // that must update each time belongs above this line.
    if (!grid || !grid->gameObject()->children().empty()) return;
    const std::string key = std::to_string(threshold_);
    const auto number = [&key](std::string_view column) { return CsvInt(table::ST_AllyBossDamageReward, key, column); };
    // Amounts of zero or less get no cell. Currencies and contribution use attachment ids, so the
    // same cell type shows them alongside items.
    if (int32_t money = number("money"); money > 0) AddRewardCell(grid, AttachId("MAIL_ATTACH_TYPE_MONEY", 1), money);
    if (int32_t gold = number("gmoney"); gold > 0) AddRewardCell(grid, AttachId("MAIL_ATTACH_TYPE_GMONEY", 2), gold);
    const auto ids = CsvIntList(table::ST_AllyBossDamageReward, key, "itemIds");
    const auto counts = CsvIntList(table::ST_AllyBossDamageReward, key, "itemCounts");
    if (!ids.empty() && ids.size() == counts.size())
      for (size_t i = 0; i < ids.size(); ++i) AddRewardCell(grid, ids[i], counts[i]);
    if (int32_t own = number("Contribution"); own > 0)
      AddRewardCell(grid, AttachId("MAIL_ATTACH_TYPE_ALLY_PERSONAL_EXP", 6), own);
    grid->repositionNow = true;
  }
  void Claim() { CallNetwork("RequestAllyBossDamageReward", {Value(threshold_)}); }

 private:
  int32_t threshold_ = 0, index_ = 0;
};

// Binds the methods under the names used by MemberCall, MemberCallDelayed and the toggle receiver.
// These are plain strings, so renaming one here means changing its callers too. ShowHelp is a
// second name for ShowRules.
void RegisterAllianceBossPanels() {
  using engine::binding::ClassBinding;
  using B = PanelAllyBoss;
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(B::kClassName)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("OnPanelShow", &B::OnPanelShow)
      .Method("OnPanelHide", &B::OnPanelHide)
      .Method("OnPanelTick", &B::OnPanelTick)
      .Method("Refresh", &B::Refresh)
      .Method("PanelAllyBoss.SelectBoss", &B::SelectBoss)
      .Method("PanelAllyBoss.FillKillRewards", &B::FillKillRewards)
      .Method("PanelAllyBoss.Challenge", &B::Challenge)
      .Method("PanelAllyBoss.ClaimKillReward", &B::ClaimKillReward)
      .Method("PanelAllyBoss.ShowDamageRanking", &B::ShowDamageRanking)
      .Method("PanelAllyBoss.OpenDamageRewards", &B::OpenDamageRewards)
      .Method("PanelAllyBoss.ShowRules", &B::ShowRules)
      .Method("ShowHelp", &B::ShowRules)
      .Method("selected", &B::selected)
      .Method("rankingOpen", &B::rankingOpen)
      .Method("Close", &B::Close);
  using C = OneAllyBossCheckbox;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("SetData", &C::SetData)
      .Method("Refresh", &C::Refresh)
      .Method("OneAllyBossCheckbox.OnToggle", &C::OnToggle)
      .Method("boss", &C::boss);
  using D = PanelAllyBossDamageReward;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("OnPanelHide", &D::OnPanelHide)
      .Method("Refresh", &D::Refresh)
      .Method("PanelAllyBossDamageReward.AddNextRow", &D::AddNextRow)
      .Method("PanelAllyBossDamageReward.ScrollToEnd", &D::ScrollToEnd)
      .Method("PanelAllyBossDamageReward.ClaimAll", &D::ClaimAll)
      .Method("RowCount", &D::RowCount)
      .Method("Close", &D::Close);
  using R = OneAllyBossReward;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("OneAllyBossReward.Claim", &R::Claim);
}

}  // namespace game::alliance

// The alliance's member activities: the eight skills PanelAllySkill trains, and the day's quests PanelAllyQuest
// lists with its rows OneAllyQuestInfo and its paid refresh.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "game/alliance/AlliancePanels.h"
#include "game/alliance/AllyPanelParts.h"

namespace game::alliance {

using namespace parts;

namespace {

// Skill ids are a cell index plus 801, so the cells 0 to 7 stand for 801 to 808, and index 2 is
// 803. The count also fixes the length of the stored skill list, which must hold three numbers per
// skill, 24 in all.
constexpr int32_t kFirstSkill = 801, kSkillCount = 8;
constexpr float kExpBarWidth = 446, kExpBarHeight = 38;
const engine::render::Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1}, kPlayerLevelMet{1, 0.88235295f, 0.72156864f, 1},
    kAllyLevelMet{1, 0.89411765f, 0.72156864f, 1};

// Without a stored alliance the level counts as 0, so a requirement above 0 shows as unmet.
int32_t AllyLevel() {
  auto* a = Stored(store::MyAlly);
  return a ? a->GetInt(field::LV, 0) : 0;
}
// The item map is looked up by a 64-bit integer key. A missing map, a missing item, an entry that
// is not a record and a negative count all come out as 0, so callers can compare the result
// directly.
int32_t HeldItem(int32_t itemId) {
  Value items = ui::GlobalStore().GetObject(store::ItemMap, Value());
  const Value* item = items.IsMap() ? items.AsMap().Get(int64_t{itemId}) : nullptr;
  auto* record = item ? net::AsRecord(*item) : nullptr;
  return record ? std::max(0, record->GetInt("count", 0)) : 0;
}
std::string Formatted(std::string_view key, std::vector<std::string> values) {
  return protocol::FormatMsg(Msg(key), values);
}
// The label is passed as a weak value to SetBigNumberLabel, which is given the raw number to show.
// A path that finds no object or no label leaves the panel as it is.
void BigNumber(engine::GameObject* panel, std::string_view path, int64_t value) {
  auto* o = Root(panel, path);
  auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
  if (label) CallNetwork("SetBigNumberLabel", {Value::Weak(label), Value(value)});
}

}  // namespace

// ---- skills ----

class PanelAllySkill : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllySkill;

  // The cells are created only when the grid has no children, then gathered in child order. That
  // order matters: a position in cells_ is used everywhere as the skill index, so each child under
  // the grid must be a skill cell.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* grid = GridAt(gameObject(), "Skills");
    if (!grid) return;
    // The cells are the skill icon template's, one per skill, under the grid.
    if (grid->gameObject()->children().empty())
      for (int32_t i = 0; i < kSkillCount; ++i)
        ui::QoScirptBehaviour::NewInstance(panel::OneSkillIcon, grid->gameObject());
    for (auto* child : grid->gameObject()->children())
      if (auto* cell = child->GetComponent<ui::QoScirptBehaviour>()) cells_.emplace_back(cell);
    grid->repositionNow = true;
    // A panel is shown before it is first set up, so the show's refresh found no cells yet.
    Refresh();
  }
  // The detail is drawn by a delayed call for the last selected index, so a panel shown again
  // comes back to the same skill.
  void OnPanelShow() {
    Refresh();
    RefreshRedDots();
    if (auto* d = dsb()) d->MemberCallDelayed("PanelAllySkill.ShowSkill", {Value(selected_)}, 0);
  }
  // Each cell is given its index, not its skill id. A cell whose handle no longer resolves is
  // skipped.
  void Refresh() {
    for (size_t i = 0; i < cells_.size() && i < kSkillCount; ++i)
      if (auto* cell = cells_[i].Get()) cell->MemberCallDelayed("SetData", {Value(static_cast<int32_t>(i))}, 0);
  }
  // Each mark gets its own random delay of up to a tenth of a second, which spreads the eight
  // checks out; each of them reads the item map and the skill list again.
  void RefreshRedDots() {
    auto* d = dsb();
    for (int32_t i = 0; d && i < kSkillCount; ++i)
      d->MemberCallDelayed("PanelAllySkill.UpdateSkillRedDot", {Value(i)}, app::Global::RandomRange(0.0f, 0.1f));
  }
  // The held contribution is read here too: on the first show the marks may come before the detail has read it.
  void UpdateSkillRedDot(int32_t index) {
    // The call arrives later and by name, possibly while cells_ is still empty, so the index is
    // checked against the real number of cells and not against kSkillCount.
    if (index < 0 || static_cast<size_t>(index) >= cells_.size()) return;
    contribution_ = HeldItem(ally::kContributionItem);
    auto* cell = cells_[static_cast<size_t>(index)].Get();
    if (cell) Show(cell->gameObject(), "Dot", Trainable(index));
  }
  // Takes a cell index only, unlike ShowSkill. The highlight and the id to train are set first, so
  // they change even when ShowSkill returns early because the skill list is not complete.
  void SelectSkill(int32_t index) {
    if (index < 0 || index >= kSkillCount) return;
    selectedId_ = index + kFirstSkill;
    for (size_t i = 0; i < cells_.size(); ++i)
      if (auto* cell = cells_[i].Get()) Show(cell->gameObject(), "Selected", static_cast<int32_t>(i) == index);
    ShowSkill(index);
  }

  void ShowSkill(int32_t a) {
    // The list is flat, with id, level and experience for each skill in turn, so the skill at
    // index 2 starts at position 6. With any other length than 24 the panel keeps what it showed
    // before.
    const std::vector<int64_t> skills = Skills();
    if (skills.size() != 3 * kSkillCount) {
      core::Logger::LogError("AllyMember skill error");
      return;
    }
    int32_t index = a;
    // The argument is either a cell index or a skill id, told apart by size: 10 and above is
    // searched for among the ids. An id found at position 6 becomes index 6 / 3 = 2, and one that
    // is not in the list changes nothing.
    if (a >= 10) {
      index = -1;
      for (size_t i = 0; i < skills.size(); i += 3)
        if (skills[i] == a) index = static_cast<int32_t>(i / 3);
      if (index < 0) return;
    }
    if (index < 0 || index >= kSkillCount) return;
    selected_ = index;
    selectedId_ = index + kFirstSkill;
    for (size_t i = 0; i < cells_.size(); ++i)
      if (auto* cell = cells_[i].Get()) Show(cell->gameObject(), "Selected", static_cast<int32_t>(i) == index);
    // The id shown comes from the list, while the id sent for training is computed from the index.
    // The two agree as long as the list is in id order from 801.
    const int32_t id = static_cast<int32_t>(skills[3 * static_cast<size_t>(index)]);
    const int32_t level = static_cast<int32_t>(skills[3 * static_cast<size_t>(index) + 1]);
    const int64_t exp = skills[3 * static_cast<size_t>(index) + 2];
    need_ = Need(id, level);
    exp_ = exp;
    auto* o = gameObject();
    const std::string row = std::to_string(id);
    const std::string name = ui::GlobalStore().GetCsvString(table::ST_Skill, row, "name");
    Text(o, "Detail/Title", name);
    Text(o, "Detail/Name", name);
    Text(o, "Detail/Level", Formatted(msg::MSG_ALLY_SKILL_LEVEL_LINE, {std::to_string(level)}));
    Text(o, "Detail/AllyLevel", Formatted(msg::MSG_ALLY_SKILL_ALLY_LEVEL, {std::to_string(AllyLevel())}));
    Text(o, "ExpLine/Exp", std::to_string(exp) + "/" + std::to_string(need_));
    auto* a2 = Stored(store::MyAlly);
    // The bonus is written beside the level, not added to it: level 12 with a bonus of 5 reads 12%
    // followed by a green (+5%). The bracketed codes start and end the label's colour.
    const int32_t bonus = a2 ? a2->GetInt(field::skillBonusPercent, 0) : 0;
    if (bonus < 1) {
      Text(o, "Detail/Current", std::to_string(level) + "%");
      Text(o, "Detail/Next", std::to_string(level + 1) + "%");
      Text(o, "Detail/Summary", Formatted(msg::MSG_ALLY_SKILL_LEVEL_LINE, {std::to_string(level)}));
    } else {
      const std::string extra = "[00ff00](+" + std::to_string(bonus) + "%)[-]";
      Text(o, "Detail/Current", std::to_string(level) + "%" + extra);
      Text(o, "Detail/Next", std::to_string(level + 1) + "%" + extra);
      Text(o, "Detail/Summary",
           Formatted(msg::MSG_ALLY_SKILL_LEVEL_LINE,
                     {std::to_string(level) + "[00ff00](+" + std::to_string(bonus) + ")[-]"}));
    }
    // The message key is a prefix joined to the skill's addTypes column, so a new value in that
    // column needs a message of its own.
    Text(o, "Detail/Kind",
         Msg(std::string(msg::MSG_ALLY_SKILL_ADDTYPE_) +
             ui::GlobalStore().GetCsvString(table::ST_Skill, row, "addTypes")));
    const int32_t playerLevel = static_cast<int32_t>(AccountNumber(account::LV));
    const int32_t needPlayer = ally::SkillPlayerLevelNeeded(level), needAlly = ally::SkillAllyLevelNeeded(level);
    Text(o, "Detail/NeedPlayer", Formatted(msg::MSG_ALLY_SKILL_NEED_PLAYER, {std::to_string(needPlayer)}));
    // Reaching the needed level exactly counts as met: red is used only when the level is below
    // it.
    Tint(o, "Detail/NeedPlayer", playerLevel < needPlayer ? kRed : kPlayerLevelMet);
    Text(o, "Detail/NeedAlly", Formatted(msg::MSG_ALLY_SKILL_NEED_ALLY, {std::to_string(needAlly)}));
    Tint(o, "Detail/NeedAlly", AllyLevel() < needAlly ? kRed : kAllyLevelMet);
    // This cached count feeds the button looks below and the price AskTrainMax names, so it has to
    // be read before either is used.
    contribution_ = HeldItem(ally::kContributionItem);
    Text(o, "Contribution", std::to_string(contribution_));
    const int64_t money = AccountNumber(account::money);
    BigNumber(o, "Money", money);
    LoadPicture(o, "Detail/Icon", "Skill", ui::GlobalStore().GetCsvString(table::ST_Skill, row, "icon"));
    LoadPicture(o, "ContributionIcon", "Item",
                ui::GlobalStore().GetCsvString(table::ST_Item, std::to_string(ally::kContributionItem), "icon"));
    // The experience bar: hidden at 0, at least a hundredth of its width.
    Show(o, "ExpLine/ExpBar", exp != 0);
    if (auto* bar = Root(o, "ExpLine/ExpBar"); bar && exp != 0) {
      // The bar is sized by scale: 50 of 200 experience gives 0.25, a width of 111.5. Experience
      // of 3 out of 1000 is raised from 0.003 to 0.01, and more than needed stops at full width. A
      // need of 0 or less shows a full bar, which also avoids dividing by zero.
      const float fill = need_ > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need_), 0.01f, 1.0f) : 1;
      engine::ui::TweenScale::Begin(bar, 0.1f, engine::Vector3{kExpBarWidth * fill, kExpBarHeight, 1});
    }
    const bool items = contribution_ > 0;
    ButtonLook(o, "TrainContribution", items);
    // With less than the coins for one point, the two coin buttons look disabled, but the maximum
    // stays enabled while any contribution is held, since it can spend that too.
    if (money < ally::kCoinsPerExperience) {
      ButtonLook(o, "TrainOnce", false);
      ButtonLook(o, "TrainTen", false);
      ButtonLook(o, "TrainMax", items);
    } else {
      ButtonLook(o, "TrainOnce", true);
      ButtonLook(o, "TrainMax", true);
      // On whole numbers this is the same as holding at least ten times the price: one coin less
      // leaves the button disabled.
      ButtonLook(o, "TrainTen", money > 10 * ally::kCoinsPerExperience - 1);
    }
  }

  void TrainWithContribution() { Train(ally::kTrainContribution); }
  void TrainOnce() { Train(1); }
  void TrainTen() { Train(10); }
  // The confirmation names what the maximum spends: the stack's own price of a maximum training.
  void AskTrainMax() {
    // Coins and levels are read at this moment, while the contribution is the count last cached.
    // Nothing is sent yet: the box is given the name PanelAllySkill.TrainMax to call, so that name
    // must stay registered.
    const auto cost = ally::TrainingCost(State(selected_), Held(), ally::kTrainMax);
    app::QoMain::ShowConfirmBoxForScript(
        "PanelAllySkill.TrainMax", Msg(msg::MSG_ALLY_SKILL_MAX_TITLE),
        Formatted(msg::MSG_ALLY_SKILL_MAX_CONFIRM,
                  {std::to_string(cost.contribution), app::QoMain::gGlobal().FormatBigNumber(cost.coins)}),
        Msg(msg::MSG_BOX_OK), Msg(msg::MSG_BOX_CANCEL), dsb());
  }
  void TrainMax() { Train(ally::kTrainMax); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t selected() const { return selected_; }

 private:
  // Without a member record the list is empty, which ShowSkill rejects by its length and State
  // answers with a default state.
  static std::vector<int64_t> Skills() {
    auto* m = Stored(store::MyAllyMember);
    return m ? Int64List(m->GetObject(field::allySkills, Value())) : std::vector<int64_t>{};
  }
  // The experience table is keyed by level, then skill id, so skill 803 at level 5 reads the row
  // 5_803.
  static int64_t Need(int32_t id, int32_t level) {
    return CsvInt(table::ST_Exp, std::to_string(level) + "_" + std::to_string(id), "exp");
  }
  // Levels and coins are read fresh on every call; only the contribution comes from the caller.
  static ally::Holdings HeldNow(int64_t contribution) {
    ally::Holdings held;
    held.playerLevel = static_cast<int32_t>(AccountNumber(account::LV));
    held.allyLevel = AllyLevel();
    held.coins = AccountNumber(account::money);
    held.contribution = contribution;
    return held;
  }
  ally::Holdings Held() const { return HeldNow(contribution_); }
  // Needs the whole triple to be present: index 7 requires 24 numbers. Otherwise the default state
  // is returned.
  static ally::SkillState State(int32_t index) {
    const auto skills = Skills();
    if (index < 0 || skills.size() < 3 * static_cast<size_t>(index) + 3) return {};
    const size_t at = 3 * static_cast<size_t>(index);
    const int32_t level = static_cast<int32_t>(skills[at + 1]);
    return {level, skills[at + 2], Need(static_cast<int32_t>(skills[at]), level)};
  }
  bool Trainable(int32_t index) const { return ally::SkillTrainable(State(index), Held()); }
  // The code is 1 or 10 for a number of trainings, or one of the special codes for contribution
  // and maximum. The request uses selectedId_ and the effect uses selected_, so both must name the
  // same skill. The effect starts without waiting for a reply.
  void Train(int32_t code) {
    CallNetwork("RequestAllySkillLearn", {Value(selectedId_), Value(code)});
    // The training effect on the trained skill's cell.
    const size_t at = static_cast<size_t>(selected_);
    if (at < cells_.size())
      if (auto* cell = cells_[at].Get())
        boot::QoResourceManager::LoadEffect(Msg(msg::MSG_ALLY_SKILL_TRAIN_EFFECT), cell->gameObject(), {0, 0, -10});
  }

  // In grid order, so that the position is the skill index.
  std::vector<engine::Handle<ui::QoScirptBehaviour>> cells_;
  int32_t selected_ = 0, selectedId_ = kFirstSkill;
  // The contribution is a cached count, renewed by ShowSkill and by each red dot update, and Held
  // passes it on as it stands.
  int64_t need_ = 0, exp_ = 0, contribution_ = 0;
};

// ---- quests ----

class OneAllyQuestInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::OneAllyQuestInfo;
  void SetData(int32_t questId) {
    questId_ = questId;
    Refresh();
  }
  // The quest's name and its progress, as the account's offered quests hold it.
  void Refresh() {
    auto* o = gameObject();
    // Quests are numbered from 7001, so quest 7003 is shown as number 3.
    Text(o, "Name", Formatted(msg::MSG_ALLY_QUEST_NAME, {std::to_string(questId_ - kFirstQuestName + 1)}));
    const int32_t progress = QuestProgress(questId_);
    Text(o, "Progress", Formatted(msg::MSG_ALLY_QUEST_PROGRESS, {std::to_string(std::max(0, progress))}));
  }
  int32_t questId() const { return questId_; }

 private:
  static constexpr int32_t kFirstQuestName = 7001;
  // Offered quests are keyed by the id as text, unlike the item map with its integer keys. A
  // missing record, quest or progress field, or one that does not convert to a number, reads as 0.
  static int32_t QuestProgress(int32_t id) {
    auto* record = Stored(store::AccountRecord);
    if (!record) return 0;
    Value quests = record->GetObject(account::allyQuests, Value());
    const Value* quest = quests.IsMap() ? quests.AsMap().Get(std::to_string(id)) : nullptr;
    const Value* progress = quest && quest->IsMap() ? quest->AsMap().Get("progress") : nullptr;
    return progress ? DynNetObject::ToInt(*progress).value_or(0) : 0;
  }
  int32_t questId_ = 0;
};

class PanelAllyQuest : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyQuest;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    Refresh();
    shown_ = true;
  }
  // Rows are built only while there are none. Otherwise the existing rows are told to refresh, and
  // none are added or removed; ShowQuests is the way to replace the set. The counters come last
  // because they also set whether the rows are visible.
  void Refresh() {
    ids_ = OfferedQuests();
    if (!rows_.empty()) {
      for (int32_t id : ids_)
        if (auto it = rows_.find(id); it != rows_.end())
          if (auto* row = it->second.Get()) row->MemberCall("Refresh");
    } else {
      BuildRows();
    }
    RefreshCounters();
  }
  // Replaces the whole list. Handles and grid children are dropped together, so rows_ keeps no
  // entry for a removed row and BuildRows starts from an empty grid. A value that is not a list
  // leaves no rows, and entries that do not convert to a number are left out.
  void ShowQuests(Value ids) {
    rows_.clear();
    ClearGrid(Grid());
    ids_.clear();
    if (ids.IsList())
      for (const Value& v : ids.AsList())
        if (auto id = DynNetObject::ToInt(v)) ids_.push_back(*id);
    BuildRows();
    RefreshCounters();
  }
  void RefreshCounters() {
    auto* o = gameObject();
    // The price follows from how many refreshes today's counter holds. Having exactly the price is
    // enough.
    const int64_t price = ally::QuestRefreshPrice(DailyCounter(ally::kQuestRefreshCounter));
    const bool affordable = AccountNumber(account::money) >= price;
    Text(o, "Refresh/Price", std::to_string(price));
    Tint(o, "Refresh/Price", affordable ? kWhite : kRed);
    if (auto* sprite = SpriteOf(o, "Refresh"))
      sprite->SetColor(affordable ? kWhite : engine::render::Color{0, 0, 0, 1});
    // The text is kept for AskRefresh, which shows it unchanged, so the price it names is the one
    // from the last run of this method.
    confirm_ = Formatted(msg::MSG_ALLY_QUEST_REFRESH_CONFIRM, {std::to_string(price)});
    done_ = DailyCounter(ally::kQuestsDoneCounter);
    Text(o, "Remaining",
         Formatted(msg::MSG_ALLY_QUEST_REMAINING, {std::to_string(std::max(0, ally::kQuestsPerDay - done_))}));
    // Rows are hidden, not destroyed, once the count equals the daily limit, and shown again on
    // the next run where it differs. This must run after the rows are built, or new ones would
    // miss it.
    const bool finished = done_ == ally::kQuestsPerDay;
    for (auto& [id, row] : rows_)
      if (auto* r = row.Get()) r->gameObject()->SetActive(!finished);
    Show(o, "DoneToday", finished);
  }
  void AskRefresh() {
    // The counter is read again here instead of using done_, so quests finished since the last
    // refresh count. At the limit or beyond, only a tip is shown.
    if (DailyCounter(ally::kQuestsDoneCounter) > ally::kQuestsPerDay - 1) return Tip(msg::MSG_ALLY_QUEST_DONE_TODAY);
    app::QoMain::ShowConfirmBoxForScript("PanelAllyQuest.ConfirmRefresh", confirm_, dsb());
  }
  void ConfirmRefresh() { CallNetwork("RequestAllyQuestRefresh"); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }

 private:
  engine::ui::UIGrid* Grid() { return GridAt(gameObject(), "List/Rows"); }
  // The ids are the map's keys, turned from text into numbers. A key that does not begin with a
  // number is skipped, and without a record the list is empty.
  static std::vector<int32_t> OfferedQuests() {
    std::vector<int32_t> ids;
    auto* record = Stored(store::AccountRecord);
    Value quests = record ? record->GetObject(account::allyQuests, Value()) : Value();
    if (quests.IsMap())
      for (const auto& entry : quests.AsMap()) {
        const std::string key = entry.first.ToString();
        int32_t id = 0;
        if (std::from_chars(key.data(), key.data() + key.size(), id).ec == std::errc()) ids.push_back(id);
      }
    return ids;
  }
  // Expects an empty grid and an empty rows_, and distinct ids, because rows_ keeps one handle per
  // id.
  void BuildRows() {
    auto* grid = Grid();
    if (!grid) return;
    for (size_t k = 0; k < ids_.size(); ++k) {
      // Rows start 100 units apart by their place in the list, and the grid is then asked to lay
      // them out itself.
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneAllyQuestInfo, grid->gameObject(),
                                                     engine::Vector3{0, 100.0f * static_cast<float>(k), -5});
      // A row that could not be created is left out, and the remaining quests still get theirs.
      if (!row) continue;
      Value id(ids_[k]);
      row->MemberCall("SetData", std::span<const Value>(&id, 1));
      Name(row->gameObject(), "OneAllyQuestInfo" + std::to_string(ids_[k]));
      rows_[ids_[k]] = engine::Handle<ui::QoScirptBehaviour>(row);
      grid->repositionNow = true;
    }
    grid->repositionNow = true;
  }

  // Keyed by quest id, so a refresh can find the row of an offered quest.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;  // mAllyQuests
  std::vector<int32_t> ids_;
  std::string confirm_;
  int32_t done_ = 0;
  bool shown_ = false;
};

// Binds the methods to the names they are called by. Delayed calls and confirmation boxes in this
// code use these strings, so renaming one here means changing it at the call as well. SelectSkill
// and ShowQuests each answer to two names.
void RegisterAllianceActivityPanels() {
  using engine::binding::ClassBinding;
  using S = PanelAllySkill;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("OnPanelShow", &S::OnPanelShow)
      .Method("Refresh", &S::Refresh)
      .Method("PanelAllySkill.RefreshRedDots", &S::RefreshRedDots)
      .Method("PanelAllySkill.UpdateSkillRedDot", &S::UpdateSkillRedDot)
      .Method("SelectSkill", &S::SelectSkill)
      .Method("PanelAllySkill.SelectSkill", &S::SelectSkill)
      .Method("PanelAllySkill.ShowSkill", &S::ShowSkill)
      .Method("PanelAllySkill.TrainWithContribution", &S::TrainWithContribution)
      .Method("PanelAllySkill.TrainOnce", &S::TrainOnce)
      .Method("PanelAllySkill.TrainTen", &S::TrainTen)
      .Method("PanelAllySkill.AskTrainMax", &S::AskTrainMax)
      .Method("PanelAllySkill.TrainMax", &S::TrainMax)
      .Method("selected", &S::selected)
      .Method("Close", &S::Close);
  using I = OneAllyQuestInfo;
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(I::kClassName)))
      .Method("SetData", &I::SetData)
      .Method("Refresh", &I::Refresh)
      .Method("questId", &I::questId);
  using Q = PanelAllyQuest;
  ClassBinding<Q>(ui::RegisterNativePanel<Q>(std::string(Q::kClassName)))
      .Method("OnPanelInit", &Q::OnPanelInit)
      .Method("OnPanelShow", &Q::OnPanelShow)
      .Method("Refresh", &Q::Refresh)
      .Method("PanelAllyQuest.ShowQuests", &Q::ShowQuests)
      .Method("PanelAllyQuest.ShowNewQuests", &Q::ShowQuests)  // the refresh reply's name for the same list
      .Method("PanelAllyQuest.RefreshCounters", &Q::RefreshCounters)
      .Method("PanelAllyQuest.AskRefresh", &Q::AskRefresh)
      .Method("PanelAllyQuest.ConfirmRefresh", &Q::ConfirmRefresh)
      .Method("RowCount", &Q::RowCount)
      .Method("Close", &Q::Close);
}

}  // namespace game::alliance

// PanelLeaderGrowth: the leader's five growth stages with their quests, preview model and request (4016), and
// PanelChengZhangSuccessMenu, the growth result: the leader before and after with five attributes each.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// Number of stages and also of the quest rows for one stage. ShowDoneCount and StageState compare
// with a written 5, so a change here has to reach them too.
constexpr int32_t kStages = 5;
constexpr std::string_view kTip = "MSG_LEADER_GROWTH_TIP", kBonus = "MSG_LEADER_GROWTH_BONUS",
                           kEffect = "MSG_LEADER_GROWTH_EFFECT", kBadgeEffect = "growthBadgeEffect",
                           kQuestRow = "OneQuestRow";
// Distance between quest rows, going down: row 3 stands at y = -164.
constexpr float kRowStep = 82;
constexpr int kModelDepth = 60;
// Stage colours, 255ths.
constexpr float kColors[kStages][3] = {{25, 255, 0}, {3, 166, 255}, {255, 0, 255}, {230, 180, 0}, {254, 218, 16}};

// Kind 1 is the second leader; any other value gives the first.
int32_t LeaderId() {
  return AccountInt(rules::account::leaderKind) == 1 ? rules::kSecondLeader : rules::kFirstLeader;
}
// Quest id -> done, from the quest records.
std::map<int32_t, int32_t> QuestsDone() {
  std::map<int32_t, int32_t> done;
  // When the store holds no map, the result is empty and no quest is listed as done.
  Value quests = ui::GlobalStore().GetObject(protocol::store::QuestRewardMap, Value());
  if (quests.IsMap())
    for (const auto& [key, value] : quests.AsMap())
      if (auto* q = net::AsRecord(value)) done[q->GetInt("questRewardId", 0)] = q->GetInt("questDone", 0);
  return done;
}

using Widgets = PathWidgets;

// Sets the depth of all skeletons below the root, inactive ones included. A null root is allowed,
// so callers can pass a widget lookup unchecked.
void RaiseModels(engine::GameObject* root, int depth = kModelDepth) {
  if (root)
    for (auto* skeleton : root->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
      skeleton->SetDepth(depth);
}
// The result's models stand in front of its side frames.
constexpr int kResultModelDepth = 95;

// A model of the leader under a holder; the skeleton drawn in front of the panel's pictures.
engine::GameObject* SpawnUnder(engine::GameObject* holder, const std::string& file, engine::Vector3 at, float scale) {
  // Null is returned both for a missing holder and for a model file that does not load.
  // PanelLeaderGrowth::ShowModel uses this to choose its substitute.
  if (!holder) return nullptr;
  auto prefab = boot::QoResourceManager::LoadActor(file);
  if (!prefab) return nullptr;
  engine::GameObject* model = engine::GameObject::Instantiate(prefab->prototype(), engine::Vector3{0, 0, -5}, {});
  // The parent is set before position and scale, since both are meant relative to the holder.
  model->SetParent(holder);
  model->SetLocalPosition(at);
  model->SetLocalScale({scale, scale, 1});
  for (auto* skeleton : model->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
    skeleton->SetDepth(kModelDepth);
  return model;
}

}  // namespace

// Two numbers drive this panel: reachedStage_, the growth the leader has, and stage_, the tab
// being looked at. OnPanelShow reads the leader, builds the rows, refreshes and selects the next
// stage to reach. SelectStage changes everything that depends on the tab, while Refresh reads the
// leader's progress again and keeps the tab. StageState compares the two numbers to decide between
// locked, reached and open for a request.
class PanelLeaderGrowth : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelLeaderGrowth";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (auto [p, file] : {std::pair{"Background", "ChapterRuKouBg.png"},
                           {"Stage/Bg", "czbgTex.png"},
                           {"Preview/Dragon", "dragonBg.png"}})
      if (auto* t = w().Get<engine::ui::UITexture>(p)) boot::QoResourceManager::LoadImage("ChapterImg", file, t);
    for (int32_t i = 1; i <= kStages; ++i)
      if (auto* toggle = w().Get<engine::ui::UIToggle>("Tabs/Tab" + std::to_string(i))) {
        engine::Handle<engine::Component> self(dsb());
        // The callback holds a handle to the behaviour, not a bare pointer, so a toggle firing
        // after the panel is gone finds nothing and does nothing. The call goes by name to the
        // "OnTab1" to "OnTab5" methods made at registration.
        toggle->AddOnChange([self, i](bool on) {
          if (auto* b = static_cast<ui::QoScirptBehaviour*>(self.Get())) {
            Value arg(on);
            b->MemberCall("OnTab" + std::to_string(i), std::span<const Value>(&arg, 1));
          }
        });
      }
  }
  void OnPanelShow() {
    // Kept for the whole show, so that the id, the portraits and the preview model all speak of
    // the same leader.
    leaderKindShown_ = AccountInt(rules::account::leaderKind);
    leaderId_ = leaderKindShown_ == 1 ? rules::kSecondLeader : rules::kFirstLeader;
    // Without a record the three values keep what they held before.
    if (auto* leader = General(leaderId_)) {
      leaderGrade_ = leader->GetInt(gk::shengPin, 0);
      leaderSkinLevel_ = leader->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0);
      reachedStage_ = leader->GetMapInt(gk::extraValues, gk::skinEntry, 0);
    }
    const std::string head = ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(leaderId_), "CharHead");
    // The stage number has to stand before the ending: "x.png" becomes "x", then "x_3.png" for tab
    // 3. A name without that ending is used whole.
    const std::string stem = head.size() > 4 && head.ends_with(".png") ? head.substr(0, head.size() - 4) : head;
    for (int32_t i = 1; i <= kStages; ++i)
      if (auto* t = w().Get<engine::ui::UITexture>("Tabs/Tab" + std::to_string(i) + "/Portrait"))
        boot::QoResourceManager::LoadImage("CharHead", stem + "_" + std::to_string(i) + ".png", t);
    // Has to come before Refresh, which walks through the rows made here.
    BuildRows();
    Refresh();
    // Opens on the stage after the one reached: 2 opens tab 3, and 5 stays on tab 5 because there
    // is no sixth.
    const int32_t tab = std::min(reachedStage_ + 1, kStages);
    if (reachedStage_ >= 0 && reachedStage_ <= kStages) {
      if (auto* toggle = w().Get<engine::ui::UIToggle>("Tabs/Tab" + std::to_string(tab))) toggle->Set(true, false);
      // Does nothing if this stage is already selected. On a repeated show the new rows are still
      // right, as BuildRows has given them stage_.
      SelectStage(tab);
    }
    CallProcessNetwork("RefreshTutorialStep", {});
  }

  void Refresh() {
    if (!Account()) return;
    auto* leader = General(LeaderId());
    // The leader's skin entry doubles as the growth stage reached. No record counts as stage 0.
    reachedStage_ = leader ? leader->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
    for (int32_t i = 1; i <= kStages; ++i) w().Show("Tabs/Tab" + std::to_string(i) + "/Reached", reachedStage_ >= i);
    RefreshView();
    StageState();
  }
  // Updates the quest rows and the count only; the reached marks and the request button are left
  // to Refresh. It is also bound as "RefreshRows".
  void RefreshView() {
    for (auto& row : rows_)
      if (auto* r = row.Get()) r->MemberCall("Refresh");
    ShowDoneCount();
  }

  // Switches the panel to another stage. The same stage again, or one outside 1 to 5, is ignored,
  // which also keeps the colour table below within its bounds.
  void SelectStage(int32_t s) {
    if (s == stage_ || s < 1 || s > kStages) return;
    stage_ = s;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (auto* r = rows_[i].Get()) {
        // Rows are numbered from 1, the vector from 0.
        const Value args[] = {Value(stage_), Value(static_cast<int32_t>(i) + 1)};
        r->MemberCall("SetGrowthQuest", args);
      }
    ShowDoneCount();
    // The bonus shown is twice the stage, so stage 3 shows 6.
    w().Text("Stage/Bonus", Format(ui::GlobalStore().GetMsg(kBonus), {std::to_string(stage_ * 2)}));
    if (auto* sprite = w().Get<engine::ui::UISprite>("Stage/Level")) {
      sprite->SetSpriteName("level" + std::to_string(stage_));
      sprite->MakePixelPerfect();
    }
    StageState();
    // The preview runs one ahead of the stage number: stage 1 shows look 2 and stage 5 look 6. The
    // effect below is numbered in the same way.
    ShowModel(stage_ + 1);
    // The table starts at 0, the stages at 1. Its values are brought to the range 0 to 1 in the
    // next step.
    const float* c = kColors[stage_ - 1];
    w().Color("Stage/Color", {c[0] / 255, c[1] / 255, c[2] / 255, 1});
    if (auto* holder = w().At("Preview/Effect")) {
      app::Global::DestroyChildren(holder);
      boot::QoResourceManager::LoadEffect(ui::GlobalStore().GetMsg(kEffect) + std::to_string(stage_ + 1) + ".P",
                                          holder);
    }
    for (int32_t i = 1; i <= kStages; ++i)
      w().Color("Tabs/Tab" + std::to_string(i) + "/Text",
                i == stage_ ? engine::render::Color{1, 0.9f, 0.2f, 1} : engine::render::Color{1, 1, 1, 1});
  }
  // A toggle reports being switched off as well; only the tab switched on selects a stage.
  void OnTab(int32_t stage, bool on) {
    if (on) SelectStage(stage);
  }

  void RequestGrowth() {
    // The third value is the stage plus 3, so stage 2 sends 2 and 5. Nothing changes in the panel
    // itself here; the new growth shows once Refresh reads the leader's record again.
    CallProcessNetwork("SendPartnerGrowth", {Value(leaderId_), Value(stage_), Value(stage_ + 3)});
  }
  void ShowLockedTip() { Tip(ui::GlobalStore().GetMsg(kTip)); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

  void ShowModel(int32_t n) {
    auto* holder = w().At("Preview/Holder");
    if (!holder) return;
    // The old model goes at once, so two looks never stand in the holder together.
    app::Global::DestroyChildrenImmediate(holder);
    std::string file = LeaderPreviewModel(leaderKindShown_ == 1, n, leaderGrade_, leaderSkinLevel_);
    if (!SpawnUnder(holder, file, {0, -115, -15}, 1.6f)) {
      // The content's leader model stands in for a stage look it lacks.
      SpawnUnder(holder, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(leaderId_), "modle"),
                 {0, -115, -15}, 1.6f);
    }
  }
  int32_t stage() const { return stage_; }
  // Repeated at every tick because a model's skeletons may appear only after ShowModel has
  // returned, and would then keep their own depth.
  void OnPanelTick() { RaiseModels(w().At("Preview/Holder")); }

 private:
  Widgets w() const { return Widgets{gameObject()}; }
  // The five quest rows under the first grid, made again at every show for the stage shown.
  void BuildRows() {
    // The old handles are dropped before the grid is emptied, so a missing grid leaves no rows
    // behind.
    rows_.clear();
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return core::Logger::LogWarning("PanelLeaderGrowth: no quest grid");
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    for (int32_t i = 1; i <= kStages; ++i) {
      auto* row = ui::QoScirptBehaviour::NewInstance(kQuestRow, grid->gameObject(),
                                                     {0, static_cast<float>(i - 1) * -kRowStep, 0});
      if (!row) continue;
      // On the first show stage_ is still 0 here. SelectStage gives the rows their real stage
      // later in OnPanelShow.
      const Value args[] = {Value(stage_), Value(i)};
      row->MemberCall("SetGrowthQuest", args);
      rows_.emplace_back(row);
    }
  }
  void ShowDoneCount() {
    // Refresh gets here before a stage has been selected on the first show, and there is nothing
    // to count then.
    if (stage_ < 1) return;
    const int32_t done = GrowthDoneCount(QuestsDone(), stage_);
    w().Text("Stage/Done", std::to_string(done) + "/5");
    // The bar takes a share from 0 to 1: three quests done give "3/5" and 0.6.
    if (auto* slider = w().Get<engine::ui::UIProgressBar>("Stage/Progress"))
      slider->SetValue(static_cast<float>(done) / 5);
  }
  // With stage 2 reached, tab 2 shows as reached, tab 3 as locked with the request button, and tab
  // 4 as locked without it, since stages are taken one at a time.
  void StageState() {
    const bool ahead = reachedStage_ < stage_;
    w().Show("Stage/Locked", ahead);
    w().Show("Stage/Reached", !ahead);
    w().Show("Stage/RequestButton", ahead && reachedStage_ + 1 == stage_);
    w().Color("Stage/Bonus",
              ahead ? engine::render::Color{0.5f, 0.5f, 0.5f, 1} : engine::render::Color{0.3f, 1, 0.3f, 1});
    // Tinted white once all five quests of the stage are done, black until then.
    w().Color("Stage/AllDone", GrowthDoneCount(QuestsDone(), stage_) >= 5 ? engine::render::Color{1, 1, 1, 1}
                                                                          : engine::render::Color{0, 0, 0, 1});
  }

  // stage_ is 0 until the first selection and from 1 to 5 afterwards. reachedStage_ may be 0,
  // meaning that no growth has been made.
  int32_t leaderId_ = rules::kFirstLeader, leaderKindShown_ = 0, leaderGrade_ = 0, leaderSkinLevel_ = 0,
          reachedStage_ = 0, stage_ = 0;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> rows_;
};

// SetData fills the two sides through Side, one from the list before the growth and one from the
// list after it. A click closes the panel only after the delayed OnTweenPositionEnd, half a second
// later, so a tap meant for the previous screen does not skip the result.
class PanelChengZhangSuccessMenu : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChengZhangSuccessMenu";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Each list holds six numbers: the growth level first, then the five attributes.
  void SetData(int32_t partnerId, int32_t grade, Value before, Value after) {
    // Closed off again for each result, so a panel used a second time also waits for its entry.
    entryDone_ = false;
    Side("Before", IntList(before), "before", partnerId, grade);
    Side("After", IntList(after), "after", partnerId, grade);
    // The entry tween's end: the panel takes clicks after it.
    if (auto* b = dsb()) b->MemberCallDelayed("OnTweenPositionEnd", {}, 0.5f);
  }
  void OnTweenPositionEnd() { entryDone_ = true; }
  void OnPanelClick() {
    if (entryDone_) ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
  }
  bool entryDone() const { return entryDone_; }
  // Models read in the background get their widgets later: they stand in front of the panel's frames.
  void OnPanelTick() { RaiseModels(gameObject(), kResultModelDepth); }

 private:
  void Side(const std::string& side, const std::vector<int32_t>& values, std::string_view name, int32_t id,
            int32_t grade) {
    Widgets w{gameObject()};
    // Any other length leaves the attribute texts as they were and logs a warning; the badge and
    // the model are still made.
    if (values.size() == 6) {
      for (int32_t k = 1; k <= 5; ++k) w.Text(side + "/V" + std::to_string(k), std::to_string(values[k]));
    } else {
      core::Logger::LogWarning("PanelChengZhangSuccessMenu " + std::string(name) + " Count!=6");
    }
    // A list too short draws growth level 0 for its badge and model.
    const int32_t level = values.empty() ? 0 : values[0];
    auto* record = General(id);
    // The attributes are already written at this point, so a general without a record loses only
    // the badge and the model.
    if (!record) {
      core::Logger::LogWarning("PanelChengZhangSuccessMenu: general " + std::to_string(id) + " is not held");
      return;
    }
    const int32_t value42 = record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0);
    auto* holder = w.At(side + "/Holder");
    if (!holder) return;
    // Has to come before the badge and the model, as both are put under this same holder.
    app::Global::DestroyChildrenImmediate(holder);
    // Badge files are numbered one above the growth level: level 0 loads the name ending in "1.P".
    boot::QoResourceManager::LoadEffect(ui::GlobalStore().GetMsg(kBadgeEffect) + std::to_string(level + 1) + ".P",
                                        holder, {-112, -18, 0});
    // The arguments are matched by position, so their order and number must stay as the called
    // method expects.
    CallProcessNetwork("SpawnPartnerModel",
                       {Value::Weak(holder), Value(id), Value(grade), Value(value42), Value(level), Value(0),
                        Value(-115.0), Value(5.0), Value(-15.0), Value(1.5), Value(1.5), Value(1.0)});
    // Covers the skeletons that exist already; OnPanelTick takes care of those that come later.
    RaiseModels(holder, kResultModelDepth);
  }
  bool entryDone_ = false;
};

void RegisterLeaderGrowth() {
  using P = PanelLeaderGrowth;
  auto binding = engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)));
  binding.Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("Refresh", &P::Refresh)
      .Method("RefreshView", &P::RefreshView)
      .Method("RefreshRows", &P::RefreshView)
      .Method("SelectStage", &P::SelectStage)
      .Method("RequestGrowth", &P::RequestGrowth)
      .Method("ShowLockedTip", &P::ShowLockedTip)
      .Method("ShowModel", &P::ShowModel)
      .Method("Close", &P::Close)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Property("stage", &P::stage);
  // The loop variable is captured by value, so each method keeps its own tab number. The names
  // have to match those put together in OnPanelInit.
  for (int32_t i = 1; i <= kStages; ++i)
    binding.Method("OnTab" + std::to_string(i), [i](P& p, bool on) { p.OnTab(i, on); });
  using M = PanelChengZhangSuccessMenu;
  engine::binding::ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(M::kClassName)))
      .Method("OnPanelInit", &M::OnPanelInit)
      .Method("SetData", &M::SetData)
      .Method("OnTweenPositionEnd", &M::OnTweenPositionEnd)
      .Method("OnPanelClick", &M::OnPanelClick)
      .Method("OnPanelTick", &M::OnPanelTick)
      .Property("entryDone", &M::entryDone);
}

}  // namespace game::generals

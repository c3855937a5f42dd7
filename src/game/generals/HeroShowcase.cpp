// PanelNewHeroShow: a general drawn in the recruit panel, shown on the recruit panel's child object as its model
// performing its showcase skill once, with its name, aptitude, type and stars.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Sprite.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// The note of the draw's marked result (the reply's position: its first top-tier draw).
constexpr std::string_view kMarkedDraw = "MSG_DRAW_TOP_TIER";
// Serves both as the pause before the first PlaySkill and as the pause between tries.
constexpr float kSkillRetry = 0.1f;
// A model that never reports an animation is waited for this long (real time), then no skill is tried.
constexpr float kSkillWaitLimit = 3.0f;
// Depth of the model's skeletons; the attack effect is set one higher.
constexpr int kModelDepth = 96;

namespace path {
constexpr std::string_view holder = "Stage/Holder", name = "Name", note = "Note", aptitude = "Aptitude", type = "Type",
                           stars = "Stars";
}

// Reads a field from either form a draw record can take, a network object or a plain map. A
// missing field, a value that is no number and a record of another kind all give 0.
int32_t IntField(const Value& record, std::string_view name) {
  if (auto* object = record.ObjectAs<net::DynNetObject>()) return object->GetInt(name, 0);
  const Value* v = record.IsMap() ? record.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

}  // namespace

// SetData and ShowRecord bring their different inputs into one form and hand it to Fill, which
// sets the texts and calls ShowModel directly, without a delay. From there PlaySkill polls until
// the model has an animation and starts the skill once. Two guards keep late calls out: ShowModel
// compares the show number, PlaySkill the general's id.
class PanelNewHeroShow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelNewHeroShow";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { app::QoMain::PlaySoundSingle(kDrawnShowcaseSound); }

  // A general from the table: its own stars, the grade given.
  void SetData(int32_t generalId, int32_t, int32_t grade) {
    busy_ = true;
    // The -1 hides the note, as a general from the table has no draw position.
    Fill(generalId, CharInt(generalId, "shengXing"), grade, -1, {0, -175, -55});
  }
  // A draw result record: its general, star count and grade; `value` is the reply's marked position, -1 when the
  // draw marks none (no note).
  void ShowRecord(const Value& drawRecord, int32_t value) {
    int32_t stars = IntField(drawRecord, "shengXing");
    // 0 stands for an absent field as well, so the star value is tried next. It may be packed:
    // with a unit of 10000, 50000 becomes 5 below.
    if (stars == 0) stars = IntField(drawRecord, gk::starValue);
    if (stars >= gk::kStarUnit) stars /= gk::kStarUnit;
    Fill(IntField(drawRecord, gk::partnerId), stars, IntField(drawRecord, gk::shengPin), value, {0, -145, -5});
  }

  // Takes the position as three plain numbers because it is also bound by name. Fill passes the
  // current show number, so its own call gets through the check.
  void ShowModel(int32_t show, int32_t generalId, int32_t grade, float x, float y, float z) {
    if (show != shows_) return;  // a later show replaced this one
    auto* holder = PathWidgets{gameObject()}.At(path::holder);
    // A failed spawn is passed over here. PlaySkill then finds no skeleton and ends with a warning
    // at the wait limit.
    if (auto* model = SpawnShowcaseModel(holder, generalId, grade, 0, {x, y, z}, {1.5f, 1.5f, 1}))
      RaiseSkeletons(model, kModelDepth, true);
    skillStarted_ = false;
    // Each model gets the full wait limit, whatever the one before it used up.
    waited_ = 0;
    app::QoMain::CallLaterRealTime(dsb(), "PlaySkill", {Value(generalId)}, kSkillRetry);
    app::QoMain::PlaySound(ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "Char_Sound"));
  }

  void PlaySkill(int32_t generalId) {
    if (skillStarted_ || generalId != generalId_) return;
    auto* holder = PathWidgets{gameObject()}.At(path::holder);
    // The skeleton is looked up under the holder, which works because Fill has cleared the former
    // model away.
    auto* skeleton = ShowcaseSkeleton(holder);
    if (!skeleton || !skeleton->state().GetCurrent(0)) {
      // Counts planned pauses of 0.1, so the limit of 3 is reached after about 30 failed tries.
      // Then only a warning is logged and no further try is scheduled.
      waited_ += kSkillRetry;
      if (waited_ < kSkillWaitLimit)
        app::QoMain::CallLaterRealTime(dsb(), "PlaySkill", {Value(generalId)}, kSkillRetry);
      else
        core::Logger::LogWarning("PanelNewHeroShow: the model of " + std::to_string(generalId) + " plays no animation");
      return;
    }
    // When the skill cannot be played, skillStarted_ stays false, no effect is made and no new try
    // is scheduled.
    if (!PlayShowcaseSkill(*skeleton, dsb())) return;
    skillStarted_ = true;
    if (auto* effect = ShowcaseAttackEffect(ShowcaseSkillOf(generalId), holder)) {
      RaiseSkeletons(effect, kModelDepth + 1, true);
      effect->SetLocalPosition({0, -145, -150});
      effect->SetLocalScale({1.5f, 1.5f, 1});
    }
  }

  void OnSkillEnd() {
    if (auto* skeleton = ShowcaseSkeleton(PathWidgets{gameObject()}.At(path::holder))) {
      skeleton->state().SetAnimation(0, "relex", true);
      // The setup pose takes back what the skill's animation changed on bones and slots and the
      // looping animation does not set itself. Without it, such changes could stay visible.
      skeleton->skeleton().SetToSetupPose();
    }
  }
  bool busy() const { return busy_; }
  bool skillStarted() const { return skillStarted_; }

 private:
  // Common end of both entry points. The show number rises first, so a ShowModel call carrying an
  // older number is refused from here on.
  void Fill(int32_t generalId, int32_t stars, int32_t grade, int32_t value, engine::Vector3 at) {
    const PathWidgets w{gameObject()};
    ++shows_;
    generalId_ = generalId;
    skillStarted_ = false;
    // Cleared at once, not at the end of the frame, as the new model is spawned within this same
    // call.
    app::Global::DestroyChildrenImmediate(w.At(path::holder));
    const std::string name = ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "name");
    w.Text(path::name, name);
    CallProcessNetwork("SetAptitudeSprite",
                       {Value(generalId), Value::Weak(w.Get<engine::ui::UISprite>(path::aptitude))});
    if (auto* type = w.Get<engine::ui::UISprite>(path::type)) {
      type->SetSpriteName("type" + std::to_string(CharInt(generalId, "Type")));
      type->MakePixelPerfect();
    }
    if (auto* row = w.At(path::stars)) {
      // Counts only children that have a sprite, so other objects in the row do not use up a star.
      int32_t i = 0;
      for (auto* star : row->children())
        if (auto* s = star->GetComponent<engine::ui::UISprite>()) s->SetSpriteName(i++ < stars ? "Star" : "StarBg");
    }
    // The position is only tested against -1; the note's text does not contain it.
    w.Show(path::note, value != -1);
    if (value != -1) w.Text(path::note, ui::GlobalStore().GetMsg(kMarkedDraw));
    ShowModel(shows_, generalId, grade, at.x, at.y, at.z);
  }

  // shows_ counts the calls of Fill and tells one show from the next, even when the same general
  // comes twice.
  int32_t generalId_ = 0, shows_ = 0;
  bool busy_ = false, skillStarted_ = false;
  float waited_ = 0;
};

void RegisterNewHeroShow() {
  using P = PanelNewHeroShow;
  // PlaySkill is scheduled under the name given here, so both strings must change together.
  // ShowRecord can be called under two names.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("SetData", &P::SetData)
      .Method("ShowRecord", &P::ShowRecord)
      .Method("_9YYO", &P::ShowRecord)
      .Method("ShowModel", &P::ShowModel)
      .Method("PlaySkill", &P::PlaySkill)
      .Method("OnSkillEnd", &P::OnSkillEnd)
      .Property("busy", &P::busy)
      .Property("skillStarted", &P::skillStarted);
}

}  // namespace game::generals

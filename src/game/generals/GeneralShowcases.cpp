// PanelGeneralObtained: a general just obtained (recruited, won or given) shown as its model performing its
// showcase skill once; closable once the skill started, or after a bounded wait for a model that never plays.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/PartnerDisplay.h"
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

constexpr std::string_view kOwnedConverted = "MSG_GENERAL_OWNED_CONVERTED";
// SetData waits the first value before ShowModel. The second is both the pause before the first
// PlaySkill and the pause between its tries.
constexpr float kModelDelay = 1.0f, kSkillRetry = 0.1f;
// A model that never reports an animation is waited for this long (real time), then the panel may close.
constexpr float kSkillWaitLimit = 3.0f;
// Close moves the tutorial on only while guideStep holds exactly this value.
constexpr int32_t kCloseGuideStep = 64;
// Depth given to the model's skeletons. Skill and hurt effects get one more, so the two never
// share a depth.
constexpr int kModelDepth = 96;

namespace path {
constexpr std::string_view name = "Name", note = "Note", aptitude = "Aptitude", type = "Type", stars = "Stars",
                           holder = "Stage/Holder", newMark = "NewMark", close = "CloseButton", share = "ShareButton",
                           pedestal = "Stage/Pedestal", background = "Background";
}

bool IsLeaderOfAccount(int32_t id) {
  return IsOwnLeader(id);
}

// The leader's skin number (only the leader has skins); a packed id is reduced first.
int32_t LeaderSkin(int32_t id) {
  // An id of 310050007 gives 31005 after the division and 1005 after the remainder. An id of
  // exactly 10000 or less stays as it is.
  if (id > 10000) id = (id / 10000) % 10000;
  auto* record = General(id);
  // A general without a record, or one that is not the leader, gets skin 0.
  return record && IsLeaderOfAccount(id) ? record->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
}

}  // namespace

// The showcases' model name by grade: the table's test model, else the base name (the leader's skin, variants a to
// c) with its grade tier "_1.P".."_8.P"; grade 255 reads the owned general's grade.
std::string ShowcaseModelName(int32_t id, int32_t grade, int32_t variant) {
  const protocol::CharColumns columns = protocol::CharColumnsFromGlobal();
  // A test model in the table wins over skin, variant and grade alike.
  if (std::string test = columns.text(id, "testModle"); !test.empty()) return test;
  const int32_t skin = Account() ? LeaderSkin(id) : 0;
  // Below weapon type 1 the name carries no grade tier, so the variant goes straight to
  // GetModelName and nothing is appended here.
  if (columns.number(id, "weaponType") < 1) return protocol::GetModelName(columns, id, skin, variant);
  // A general that is not owned has no record to read, and its grade then counts as 0.
  if (grade == 255) {
    auto* record = General(id);
    grade = record ? record->GetInt(gk::shengPin, 0) : 0;
  }
  // Variant 0 is asked for because the letter or tier suffix is added below.
  std::string base = protocol::GetModelName(columns, id, skin, 0);
  // Returned before the ending is cut, so the base name keeps its ".P".
  if (variant > 3) return base;
  // The ending is taken off so that the suffix can stand before it: "x.P" becomes "x", then
  // "x_b.P" for variant 2.
  if (const size_t at = base.find(".P"); at != std::string::npos) base.erase(at, 2);
  if (variant >= 1) return base + "_" + static_cast<char>('a' + variant - 1) + ".P";
  return base + "_" + std::to_string(LookTier(grade)) + ".P";
}

// SetData fills the texts and schedules ShowModel, which spawns the model and schedules PlaySkill.
// PlaySkill calls itself again until the model has an animation, then starts the skill and its
// effects, or gives up at the wait limit. Either way it ends in MakeClosable, and Close does
// nothing before that. The delayed calls carry the general's id, and ShowModel and PlaySkill drop
// a call whose id is no longer the one shown.
class PanelGeneralObtained : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelGeneralObtained";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    Picture(path::pedestal, "taizi.png");
    Picture(path::background, "JuYiTai_bg.jpg");
  }
  void OnPanelShow() { app::QoMain::PlaySoundSingle(kDrawnShowcaseSound); }
  // The showcase paused the game while it shows: however it goes (its close or closed by another), time runs again.
  void OnPanelHide() {
    // Only a scale of exactly 0 is changed, so another speed set elsewhere is kept. After Close
    // the scale is already 1 and nothing happens here.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
  }

  // `starCount` may be a plain count or a packed star value, and `value` is used only in the note
  // of mode 3. Each call starts a new showcase, so the close state and the waited time are set
  // back before anything is scheduled.
  void SetData(int32_t generalId, int32_t starCount, int32_t grade, int32_t mode, int32_t value, bool showNote) {
    generalId_ = generalId;
    grade_ = grade;
    closable_ = false;
    waited_ = 0;
    if (auto* old = model_.Get()) app::QoMain::DestoryDelay(old, 0);
    // PlaySkill and OnSkillEnd reach the model only through this handle, so it is emptied together
    // with the old model and stays empty until ShowModel fills it.
    model_ = {};
    // The leader goes by the player's nickname, every other general by the name in the table.
    // Without an account the leader's name is empty.
    const std::string name = IsLeaderOfAccount(generalId)
                                 ? (Account() ? Account()->GetString(rules::account::nickName, "") : std::string())
                                 : ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "name");
    w().Text(path::name, name);
    CallProcessNetwork("SetAptitudeSprite",
                       {Value(generalId), Value::Weak(w().Get<engine::ui::UISprite>(path::aptitude))});
    if (auto* type = w().Get<engine::ui::UISprite>(path::type)) {
      type->SetSpriteName("type" + std::to_string(CharInt(generalId, "Type")));
      type->MakePixelPerfect();
    }
    // The recruit reply names the general's star value (stars x 10000): its stars are shown.
    const int32_t stars = starCount >= gk::kStarUnit ? starCount / gk::kStarUnit : starCount;
    if (auto* row = w().At(path::stars)) {
      // Only children with a sprite are counted. A star value of 30000, reduced to 3 with a unit
      // of 10000, gives three "Star" sprites and "StarBg" for the rest.
      int32_t i = 0;
      for (auto* star : row->children())
        if (auto* s = star->GetComponent<engine::ui::UISprite>()) s->SetSpriteName(i++ < stars ? "Star" : "StarBg");
    }
    // A fresh general (mode 2) never carries the note; an owned one converted (mode 3) always does.
    w().Show(path::note, mode != 2 && (showNote || mode == 3));
    if (mode == 3)
      w().Text(path::note, Format(ui::GlobalStore().GetMsg(kOwnedConverted), {name, std::to_string(value)}));
    w().Show(path::newMark, mode == 2 && NetworkFlag(protocol::store::newMarksEnabled));
    // Both buttons stay hidden until MakeClosable, so a panel used a second time does not show
    // those of the former general.
    w().Show(path::close, false);
    w().Show(path::share, false);
    // Real time is used because the game's time scale may be 0 while this panel shows.
    app::QoMain::CallLaterRealTime(dsb(), "ShowModel", {Value(generalId), Value(grade)}, kModelDelay);
  }

  void ShowModel(int32_t generalId, int32_t grade) {
    auto* holder = w().At(path::holder);
    // A call left over from an earlier SetData for another general ends here and leaves the
    // present one alone.
    if (!holder || generalId != generalId_) return;
    // The holder is emptied at once, before the spawn, so that old models and effects do not stand
    // beside the new one.
    app::Global::DestroyChildrenImmediate(holder);
    engine::GameObject* model = SpawnShowcaseModel(holder, generalId, grade, 0, {0, -145, -55}, {1.5f, 1.5f, 1});
    RaiseSkeletons(model, kModelDepth, true);
    model_ = engine::Handle<engine::GameObject>(model);
    // Reset per model. PlaySkill returns at once while this is true, so a second general would
    // otherwise never play.
    skillStarted_ = false;
    app::QoMain::CallLaterRealTime(dsb(), "PlaySkill", {Value(generalId)}, kSkillRetry);
    app::QoMain::PlaySound(ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "Char_Sound"));
  }

  // Polls for the model's animation and starts the skill once. After a successful start, a further
  // call returns at the first check.
  void PlaySkill(int32_t generalId) {
    if (skillStarted_ || generalId != generalId_) return;
    auto* skeleton = ShowcaseSkeleton(model_.Get());
    // No entry on track 0 means that the model plays nothing yet, so there is no running animation
    // to take over from.
    if (!skeleton || !skeleton->state().GetCurrent(0)) {
      // Adds the planned pause, not measured time. With 0.1 per failed try and a limit of 3, the
      // wait ends after about 30 tries.
      waited_ += kSkillRetry;
      if (waited_ < kSkillWaitLimit) {
        app::QoMain::CallLaterRealTime(dsb(), "PlaySkill", {Value(generalId)}, kSkillRetry);
        return;
      }
      core::Logger::LogWarning("PanelGeneralObtained: the model of " + std::to_string(generalId) +
                               " plays no animation; the panel may close without its skill");
      MakeClosable();
      return;
    }
    // The result is not looked at, so the panel becomes closable below whether or not the skill
    // could be played.
    PlayShowcaseSkill(*skeleton, dsb());
    skillStarted_ = true;
    // With skill 0 there is no attack or hurt effect, and the panel still becomes closable.
    if (const int32_t skill = ShowcaseSkillOf(generalId); skill != 0) {
      if (auto* effect = ShowcaseAttackEffect(skill, w().At(path::holder))) {
        RaiseSkeletons(effect, kModelDepth + 1, true);
        effect->SetLocalPosition({0, -145, -150});
        effect->SetLocalScale({1.5f, 1.5f, 1});
      }
      const std::string row = std::to_string(skill);
      const auto times = ui::GlobalStore().GetCsvFloatList(gk::ST_Skill, row, "ShowHurtTime");
      // Only the first listed time is used. A skill of form 2 gets no hurt effect, while a skill
      // without a form counts as 0 and does get one.
      if (times && !times->empty() && ui::GlobalStore().GetCsvInt(gk::ST_Skill, row, "Form").value_or(0) != 2)
        if (auto* b = dsb()) b->MemberCallDelayed("ShowHurtEffect", {Value(skill)}, (*times)[0]);
    }
    // Reached as soon as the skill has been started, not when it ends, so the player need not
    // watch it through.
    MakeClosable();
  }

  void ShowHurtEffect(int32_t skill) {
    if (ui::GlobalStore().GetCsvStringList(gk::ST_Skill, std::to_string(skill), "EffectHurt").empty()) {
      core::Logger::LogError("effectHurts.Count==0 in" + std::to_string(skill));
      return;
    }
    if (auto* effect = ShowcaseHurtEffect(skill, w().At(path::holder))) {  // a missing effect shows nothing
      effect->SetLocalPosition({230, -120, -350});
      RaiseSkeletons(effect, kModelDepth + 1, true);
    }
  }

  // Puts the model into its looping "relex" animation. A model destroyed in the meantime is
  // skipped.
  void OnSkillEnd() {
    if (auto* skeleton = ShowcaseSkeleton(model_.Get())) skeleton->state().SetAnimation(0, "relex", true);
  }

  void Close() {
    if (!closable_) return;
    // Time runs again before the panel closes and before the tutorial takes its next step.
    engine::Time::SetTimeScale(1);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideStep, 0) == kCloseGuideStep)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
  void Share() {
    if (auto* share = ShowOn(home::MainLayer(), "SharePanel", {0, 0, -5000})) {
      // The span below points at this local value, so the value has to live until the call
      // returns.
      Value id(generalId_);
      share->MemberCall("SetData", std::span<const Value>(&id, 1));
    }
  }
  bool closable() const { return closable_; }

 private:
  // The one place that sets closable_ to true. The tutorial refresh comes last, when both buttons
  // already show.
  void MakeClosable() {
    w().Show(path::close, true);
    w().Show(path::share, true);
    closable_ = true;
    CallProcessNetwork("RefreshTutorialStep", {});
  }
  PathWidgets w() const { return {gameObject()}; }
  void Picture(std::string_view p, std::string_view file) {
    if (auto* t = w().Get<engine::ui::UITexture>(p)) boot::QoResourceManager::LoadImage("DanAnShi", file, t);
  }

  int32_t generalId_ = 0, grade_ = 0;
  bool skillStarted_ = false, closable_ = false;
  // Seconds spent on failed PlaySkill tries for the present general, set back by SetData.
  float waited_ = 0;
  // Can go empty when the model is destroyed, so its content is fetched anew at each use.
  engine::Handle<engine::GameObject> model_;
};

void RegisterShowcases() {
  using P = PanelGeneralObtained;
  // The delayed calls find ShowModel, PlaySkill and ShowHurtEffect by these strings, so a renamed
  // method needs the same change at its caller. SetData answers to a second name as well.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("SetData", &P::SetData)
      .Method("_DT2i", &P::SetData)
      .Method("ShowModel", &P::ShowModel)
      .Method("PlaySkill", &P::PlaySkill)
      .Method("ShowHurtEffect", &P::ShowHurtEffect)
      .Method("OnSkillEnd", &P::OnSkillEnd)
      .Method("Close", &P::Close)
      .Method("Share", &P::Share)
      .Property("closable", &P::closable);
}

}  // namespace game::generals

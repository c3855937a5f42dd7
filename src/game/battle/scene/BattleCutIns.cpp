// The ultimate and combination cut-ins, the staged combination effect and the attachment toggle.
#include "game/battle/scene/BattleCutIns.h"

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/BoneFollower.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleActor.h"
#include "game/battle/scene/HudSupport.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {
// An id or column the table lacks gives whatever GetCsvString returns for it; both callers that
// load or play something test for an empty text first.
std::string SkillText(int64_t skill, std::string_view column) {
  return ui::GlobalStore().GetCsvString(keys::kSkillTable, std::to_string(skill), column);
}
// With no texture or an empty picture name nothing is loaded, so the widget keeps what its
// template shows. The cut-ins differ only in the mask name they pass.
void LoadCharPicture(engine::ui::UITexture* texture, const std::string& picture, std::string_view mask) {
  if (!texture || picture.empty()) return;
  boot::QoResourceManager::LoadImage2("Char", picture, texture, {0, 0, 1, 1}, false, false, "Mask", "Mask", mask);
}
void PlaySkillSound(int64_t skill) {
  const std::string sound = SkillText(skill, "BiShaAndHeTiSound");
  if (!sound.empty()) app::QoMain::PlaySoundSingle(sound);
}
}  // namespace

// The names are string literals, so the returned view stays valid after the call. A type outside 0
// to 3 gives an empty view, which SetData reads as "leave the sprites alone".
std::string_view CutInBackground(int type) {
  switch (type) {
    case 0:
      return "bg-red";
    case 1:
      return "bg-blue";
    case 2:
      return "bg-orange";
    case 3:
      return "bg-green";
    default:
      return {};
  }
}

// ---- PanelSpecialSkillCutIn ----

void PanelSpecialSkillCutIn::SetData(int64_t skillId, const std::string& picture, bool mirrored, int64_t generalId) {
  // The x scale is negated, not set, so the labels' own size is kept: 0.8 becomes -0.8. A second
  // mirrored call on the same panel would turn them back, so it belongs to one SetData per panel.
  if (mirrored) {
    for (size_t i : {kNameLabel, kNameShadowLabel})
      if (auto* label = ListItem<engine::ui::UILabel>(labels, i)) {
        engine::Vector3 s = label->gameObject()->localScale();
        s.x = -s.x;
        label->gameObject()->SetLocalScale(s);
      }
  }
  LoadCharPicture(ListItem<engine::ui::UITexture>(texs, kPictureTexture), picture, "charfull-mask");
  const std::string name = SkillText(skillId, "name");
  SetLabel(kNameLabel, name);
  SetLabel(kNameShadowLabel, name);
  PlaySkillSound(skillId);
  // The background follows the general's Type, not the skill's. A general without a row or a Type
  // has no value here and falls through to the empty name.
  const auto type = ui::GlobalStore().GetCsvInt(keys::kCharTable, std::to_string(generalId), "Type");
  const std::string_view background = type ? CutInBackground(type.value()) : std::string_view();
  if (!background.empty())
    for (size_t i : {kSweepSprite, kSweepLowSprite})
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, i)) sprite->SetSpriteName(std::string(background));
}

void PanelSpecialSkillCutIn::Register() {
  using P = PanelSpecialSkillCutIn;
  // The defaults stand in the order of SetData's parameters: skill, picture, mirrored, general.
  const Value zero(0);
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kClassName)))
      .Method("SetData", &P::SetData)
      .Defaults({zero, Value(""), Value(false), zero});
}

// ---- PanelComboSkillCutIn ----

void PanelComboSkillCutIn::OnPanelInit() {
  // The panel takes no arguments when it opens: the caster's record must already be in the global
  // store under kCurrentComboCaster, and the partners are looked up by its position. Either one
  // missing is logged and leaves the template untouched.
  auto* caster = net::AsRecord(ui::GlobalStore().GetObject(hud::kCurrentComboCaster, Value()));
  if (!caster) {
    core::Logger::LogError("CurrentHetijiMob null");
    return;
  }
  Value partners = SceneComboPartners(caster->GetInt(keys::kPosition, 0));
  if (!partners.IsList() || partners.AsList().size() == 0) {
    core::Logger::LogError("hetijis null or count 0");
    return;
  }
  // A partner that is not a record counts as general 0, which SetData treats as no third head when
  // it stands in the middle.
  auto id = [&](size_t i) -> int64_t {
    auto* r = net::AsRecord(partners.AsList()[i]);
    return r ? r->GetInt(keys::kCharId, 0) : 0;
  };
  const size_t count = partners.AsList().size();
  // Only groups of two or three are shown. The pair passes 0 for the middle, which hides the third
  // head; any other count changes nothing.
  if (count == 2) SetData(id(0), id(1), 0);
  if (count == 3) SetData(id(0), id(1), id(2));
}

// The left general decides the skill: the second entry of its skills column gives both the name
// and the sound. With fewer than three entries in that column the method returns before touching
// any widget.
void PanelComboSkillCutIn::SetData(int64_t left, int64_t right, int64_t middle) {
  auto skills = ui::GlobalStore().GetCsvIntList(keys::kCharTable, std::to_string(left), "skills");
  if (!skills || skills.value().size() < 3) return;
  const int64_t skill = skills.value()[1];
  PlaySkillSound(skill);
  SetLabel(kNameLabel, SkillText(skill, "name"));
  auto head = [](int64_t general) {
    return ui::GlobalStore().GetCsvString(keys::kCharTable, std::to_string(general), "headicon");
  };
  LoadCharPicture(ListItem<engine::ui::UITexture>(texs, kLeftTexture), head(left), "heti-zhezhao-l");
  LoadCharPicture(ListItem<engine::ui::UITexture>(texs, kRightTexture), head(right), "heti-zhezhao-r");
  auto* third = ListItem<engine::ui::UITexture>(texs, kMiddleTexture);
  // The texture's parent is switched, so whatever is grouped with the third picture goes with it.
  // It is switched on as well as off, so a panel filled again with three heads shows the third
  // one.
  if (third && third->gameObject()->parent()) third->gameObject()->parent()->SetActive(middle >= 1);
  if (middle >= 1) LoadCharPicture(third, head(middle), "heti-zhezhao-m");
}

void PanelComboSkillCutIn::Register() {
  using P = PanelComboSkillCutIn;
  const Value zero(0);
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Defaults({zero, zero, zero});
}

// ---- OneHeTiSkillEffect ----

void OneHeTiSkillEffect::SetData(const Value& casters, const std::string& comboSkillId, const Value& targets,
                                 bool ownSide) {
  // Anything that is not a list becomes an empty one, so the AsList calls below have a list to
  // read.
  casters_ = casters.IsList() ? casters : Value::MakeList();
  targets_ = targets.IsList() ? targets : Value::MakeList();
  comboSkillId_ = comboSkillId;
  ownSide_ = ownSide;
  core::Logger::LogWarning(std::string(kClassName) + " casters " + std::to_string(casters_.AsList().size()) +
                           " targets " + std::to_string(targets_.AsList().size()) + " skill " + comboSkillId +
                           " own side " + (ownSide ? "true" : "false"));
  // The name joins the casters' appearance numbers in list order without a separator: appearances
  // 12 and 7 give "HetiEffect127.P", the reverse order "HetiEffect712.P". A caster without a
  // record adds "0"; one without a behaviour adds nothing.
  std::string name(kEffectPrefix);
  for (const Value& caster : casters_.AsList())
    if (auto* b = BehaviourOf(caster)) {
      auto* record = net::AsRecord(b->GetObject(std::string(fighter::kRecord)));
      name += std::to_string(record ? record->GetInt(keys::kAppearance, 0) : 0);
    }
  name += ".P";
  auto* anchor = GameObjectAt(kStageObject);
  auto* effect = boot::QoResourceManager::LoadEffect(name, anchor);
  if (!effect) {
    // No template for this exact group of casters: the combination's own row in ST_HeTiJi names a
    // general effect instead.
    const std::string fallback = ui::GlobalStore().GetCsvString("ST_HeTiJi", comboSkillId, "effect");
    if (!fallback.empty()) effect = boot::QoResourceManager::LoadEffect(fallback, anchor);
  }
  // Returning here leaves every fighter where it stands, though both lists are already stored and
  // EndComboSkill will still walk through them.
  if (!effect) {
    core::Logger::LogError("not exist heti effect of" + comboSkillId);
    return;
  }
  effect_ = engine::Handle<engine::GameObject>(effect);
  effect->SetLocalPosition({0, 0, 0});
  // The enemy side plays the same effect mirrored in x, which is why AttachCaster below is told
  // the side.
  effect->SetLocalScale({ownSide ? 1.0f : -1.0f, 1, 1});
  // Casters are handed over one by one in list order, since the script gives out its anchors by
  // order of call.
  if (auto* script = effect->GetComponentInChildren<ui::QoScirptBehaviour>(true))
    for (const Value& caster : casters_.AsList())
      script->MemberCall("AttachCaster", std::vector<Value>{caster, Value(ownSide)});
  const auto& list = targets_.AsList();
  // Compares objects, not positions or ids. When the first target is itself a caster, it already
  // rides the effect, and moving the targets to slots would pull it off its anchor. Only the first
  // target is tested and decides for the whole list.
  const bool firstIsCaster = list.size() > 0 && [&] {
    for (const Value& caster : casters_.AsList())
      if (caster.ObjectAs<core::Object>() == list[0].ObjectAs<core::Object>()) return true;
    return false;
  }();
  if (list.size() > 0 && !firstIsCaster) {
    auto slots = ui::GlobalStore().GetCsvIntList("ST_HeTiJi", comboSkillId, "targetPoss");
    const std::vector<int32_t> targetSlots = slots ? slots.value() : std::vector<int32_t>{};
    // Target i takes slot i of targetPoss. With three targets and two slots the third is flagged
    // as in the effect but keeps its place; a target without a behaviour is passed over, yet its
    // slot is not given to the next one.
    for (size_t i = 0; i < list.size(); ++i) {
      auto* target = BehaviourOf(list[i]);
      if (!target) continue;
      target->SetBool(std::string(fighter::kInComboEffect), true);
      if (i < targetSlots.size()) {
        // The fighter's own names: its slot jump and its bar reset.
        target->MemberCall("BattleActor.MoveToSlot", std::vector<Value>{Value(targetSlots[i])});
        // The bar is reset 0.05 s later, once the fighter has jumped to its slot.
        target->MemberCallDelayed("BattleActor.ResetBar", {}, 0.05f);
      }
    }
  }
  if (auto* object = gameObject()) object->SetName(std::string(kClassName));
}

// Writes a log line only: SetData has already placed casters and targets.
void OneHeTiSkillEffect::StartComboSkill() {
  core::Logger::LogWarning("OneHeTiSkillEffect:StartHeTiJi");
}

// Undoes SetData's staging. Fighters are put under `parent` before their walk home, because
// MoveHome aims at a place on the field, not on an effect's anchor. Without a parent they stay
// where they hang. The 0.01 s walk is practically a jump.
void OneHeTiSkillEffect::EndComboSkill(const Value& parentValue) {
  auto* parent = parentValue.ObjectAs<engine::GameObject>();
  for (const Value& caster : casters_.IsList() ? casters_.AsList() : Value::MakeList().AsList()) {
    auto* b = BehaviourOf(caster);
    if (!b) continue;
    if (parent && b->gameObject()) b->gameObject()->SetParent(parent, true);
    b->MemberCall("BattleActor.MoveHome", std::vector<Value>{Value(0.01f)});
    // The second flip cancels the one AttachCaster made for the enemy side, so the two must stay
    // paired.
    if (!ownSide_) b->MemberCall("BattleActor.FlipNameLabel");
  }
  for (const Value& target : targets_.IsList() ? targets_.AsList() : Value::MakeList().AsList()) {
    auto* b = BehaviourOf(target);
    // A target flagged kSkipReturn is left entirely alone: no new parent, no walk, and its
    // kInComboEffect flag stays set.
    if (!b || b->GetBool(std::string(fighter::kSkipReturn), false)) continue;
    if (parent && b->gameObject()) b->gameObject()->SetParent(parent, true);
    b->MemberCall("BattleActor.MoveHome", std::vector<Value>{Value(0.01f)});
    b->SetBool(std::string(fighter::kInComboEffect), false);
    b->MemberCallDelayed("BattleActor.ResetBar", {}, 0.05f);
  }
}

void OneHeTiSkillEffect::Register() {
  using E = OneHeTiSkillEffect;
  engine::binding::ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(kClassName)))
      .Method("SetData", &E::SetData)
      .Defaults({Value(), Value(""), Value(), Value(true)})
      .Method("StartComboSkill", &E::StartComboSkill)
      .Method("EndComboSkill", &E::EndComboSkill)
      .Defaults({Value()});
}

// ---- HeTiEffectCasters ----

void HeTiEffectCasters::AttachCaster(const Value& caster, bool ownSide) {
  // Each successful call uses the next anchor. A caster without an object returns before the count
  // goes up, so the following caster takes that anchor.
  auto* b = BehaviourOf(caster);
  auto* object = b ? b->gameObject() : nullptr;
  if (!object) {
    core::Logger::LogWarning(std::string(kClassName) + ": no caster to attach");
    return;
  }
  auto* anchor = GameObjectAt(attached_);
  if (!anchor) {
    core::Logger::LogWarning(std::string(kClassName) + " has no anchor " + std::to_string(attached_));
    // A template with too few anchors still carries the caster, at the centre of the effect
    // itself, and the count goes on.
    anchor = gameObject();
  }
  ++attached_;
  // A walk still running would pull the caster off its anchor.
  for (auto* walk : object->GetComponents<engine::ui::TweenPosition>()) walk->SetEnabled(false);
  // The parent comes first: the zero position is meant relative to the anchor.
  object->SetParent(anchor);
  object->SetLocalPosition({0, 0, 0});
  // The effect is mirrored for the enemy side: the model faces the effect's way, and the name is turned so that it
  // reads under the mirror (the return turns it back); the walk home faces the caster by its side again.
  b->MemberCall("BattleActor.SetFlipped", std::vector<Value>{Value(false)});
  if (!ownSide) b->MemberCall("BattleActor.FlipNameLabel");
}

void HeTiEffectCasters::Register() {
  engine::binding::ClassBinding<HeTiEffectCasters>(ui::RegisterNativePanel<HeTiEffectCasters>(std::string(kClassName)))
      .Method("AttachCaster", &HeTiEffectCasters::AttachCaster)
      .Defaults({Value(), Value(true)});
}

// ---- ActorAttachmentToggle ----

std::vector<engine::GameObject*> ActorAttachmentToggle::Followers() const {
  // Searches depth first below the object, leaving out the object itself, and goes on below a
  // follower once found. std::function is used because the lambda calls itself.
  std::vector<engine::GameObject*> found;
  std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* object) {
    for (auto* child : object->children()) {
      if (child->GetComponent(boot::BoneFollower::kClassName)) found.push_back(child);
      visit(child);
    }
  };
  if (auto* object = gameObject()) visit(object);
  return found;
}

void ActorAttachmentToggle::SetFollowersActive(bool active) {
  for (auto* follower : Followers())
    if (follower->activeSelf() != active) follower->SetActive(active);
}

// The skeleton may appear after this component starts, so it is looked for each tick until found,
// and only while the object is active.
void ActorAttachmentToggle::OnPanelTick() {
  if (!started_) return;
  engine::GameObject* object = gameObject();
  if (!skeleton_.Get() && object && object->activeInHierarchy()) {
    if (auto* found = object->GetComponentInChildren<engine::anim::SkeletonAnimation>(true))
      skeleton_ = engine::Handle<engine::anim::SkeletonAnimation>(found);
  }
  engine::anim::SkeletonAnimation* skeleton = skeleton_.Get();
  // A skeleton not made yet has no materials to count.
  if (!skeleton || !skeleton->valid() || forcedHidden_ || Followers().empty()) return;
  const int n = skeleton->MaterialCount();
  // Works on changes only. The stored count starts at 0, so a first count of 2 shows the
  // followers, 2 to 3 alters nothing visible, and 3 to 1 hides them.
  if (n == lastMaterialCount_) return;
  lastMaterialCount_ = n;
  SetFollowersActive(n != 1);
}

// Takes effect at once instead of at the next tick. Showing also lifts the forced hide, after
// which the next change of the material count decides again.
void ActorAttachmentToggle::SetAttachmentsShown(bool shown) {
  forcedHidden_ = !shown;
  SetFollowersActive(shown);
}

void ActorAttachmentToggle::Register() {
  // A second registration is skipped, so this may be called from several places.
  if (engine::ClassRegistry::Instance().Find(kClassName)) return;
  using T = ActorAttachmentToggle;
  engine::binding::Register<T>()
      .Method("SetAttachmentsShown", &T::SetAttachmentsShown)
      .Defaults({Value(false)})
      .Method("ReleaseForcedHide", &T::ReleaseForcedHide);
}

}  // namespace game::battle::scene

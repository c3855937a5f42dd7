// BattleActor: places and tables, model choice, set-up, animation kinds, hurts, HP, shields, buffs and popups.
#include "game/battle/scene/BattleActor.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/Time.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/HudSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/ClientTweens.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/RealTimeAnimation.h"

namespace game::battle::scene {

using core::Value;
using engine::Vector3;

namespace {

// One row per slot: the home place in the line-up, the start place 600 units further out on the
// fighter's own side, and the wave place 1200 units across the field. Slot 1 has home -152, start
// -752 and wave 1048; slot 11 mirrors this with 171, 771 and -1029. Only x and y are kept, because
// ToFieldPoint derives z.
struct SlotPlaces {
  float homeX, homeY, startX, startY, waveX, waveY;
};
// Slots 1-6 (left) and 11-16 (right); the rest are (0, 0).
constexpr SlotPlaces kPlaces[17] = {
    {0, 0, 0, 0, 0, 0},
    {-152, 93, -752, 93, 1048, 93},
    {-187, 17, -787.2f, 17, 1012.8f, 17},
    {-216, -63, -816, -63, 984, -63},
    {-278, 94, -878, 94, 922, 94},
    {-332, 18, -932, 18, 868, 18},
    {-387, -60, -987, -60, 813, -60},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
    {171, 95, 771, 96, -1029, 96},
    {207, 17.5f, 807, 17.5f, -993, 17.5f},
    {228, -62, 828, -61, -972, -61},
    {290, 96, 890, 96, -910, 96},
    {345, 17.5f, 945, 17.5f, -855, 17.5f},
    {392, -61, 992, -61, -808, -61},
};

// Red, green and blue bytes, picked by the row number that QualityColorIndex returns. That number
// goes up to 8, so the table must keep nine rows.
constexpr std::array<std::array<int, 3>, 9> kQualityColors = {{{230, 255, 255},
                                                               {25, 255, 0},
                                                               {3, 166, 255},
                                                               {255, 0, 255},
                                                               {230, 180, 0},
                                                               {254, 218, 16},
                                                               {255, 94, 94},
                                                               {220, 50, 50},
                                                               {220, 50, 50}}};

std::string CharText(int general, std::string_view column) {
  return ui::GlobalStore().GetCsvString(keys::kCharTable, std::to_string(general), column);
}
// A missing or unreadable cell counts as 0, so callers cannot tell it from a stored 0.
int CharInt(int general, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(keys::kCharTable, std::to_string(general), column).value_or(0);
}
// The player's record of a general, null when the player does not own it.
net::DynNetObject* OwnedGeneral(int general) {
  Value map = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
  if (!map.IsMap()) return nullptr;
  // The map may be keyed by integer or by text, so the integer key is tried first and the decimal
  // string second.
  const Value* found = map.AsMap().Get(int64_t{general});
  if (!found) found = map.AsMap().Get(std::to_string(general));
  return found ? net::AsRecord(*found) : nullptr;
}
bool ListHas(const std::vector<int32_t>& list, int64_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
// A buff row can carry several types. A row without a readable Type list simply has none of them,
// so the answer is false.
bool TypesHave(int buffId, int type) {
  auto types = ui::GlobalStore().GetCsvIntList(keys::kBuffTable, std::to_string(buffId), "Type");
  return types && ListHas(types.value(), type);
}
// The object's own renderer wins over one found below it. The result may be null, and a renderer
// that is found need not have its skeleton ready yet; skeleton() checks that separately.
boot::SkeletonRenderer* RendererUnder(engine::GameObject* object) {
  if (!object) return nullptr;
  if (auto* renderer = object->GetComponent<boot::SkeletonRenderer>()) return renderer;
  return object->GetComponentInChildren<boot::SkeletonRenderer>(true);
}

}  // namespace

// z is tied to y so that fighters lower on the field also differ in depth: y 93 gives z 465 and y
// -63 gives z -315. Distances measured between two field points therefore include this z part.
Vector3 ToFieldPoint(float x, float y) {
  return {x, y, 5 * y};
}
bool IsValidPosition(int p) {
  return (p >= 1 && p <= 6) || (p >= 11 && p <= 16) || (p >= 21 && p <= 26);
}
// Positions 21-26 share the right-hand slots 11-16: position 23 gives 11 + 22 % 10 = 13. Positions
// 1-6 and 11-16 are their own slot, and every other position gives 0, whose places are the origin.
int SlotOf(int p) {
  if (!IsValidPosition(p)) return 0;
  return p <= 19 ? p : 11 + ((p - 1) % 10);
}
// A slot outside 0-16 falls back to row 0, so the table is never read out of bounds and the result
// is the origin.
Vector3 HomePlace(int slot) {
  const auto& s = kPlaces[slot >= 0 && slot < 17 ? slot : 0];
  return ToFieldPoint(s.homeX, s.homeY);
}
Vector3 EntryPlace(int slot) {
  const auto& s = kPlaces[slot >= 0 && slot < 17 ? slot : 0];
  return ToFieldPoint(s.startX, s.startY);
}
// The wave place lies beyond the opposite edge, so a fighter walking there crosses the whole
// field.
Vector3 WaveExitPlace(int slot) {
  const auto& s = kPlaces[slot >= 0 && slot < 17 ? slot : 0];
  return ToFieldPoint(s.waveX, s.waveY);
}
// Linear between y 96 (0.85) and y -61 (1), a span of 157, and flat outside it. For y 17.5 the
// result is 0.85 + 78.5 / 157 * 0.15 = 0.925.
float DepthScale(float y) {
  if (y <= -61) return 1;
  if (y >= 96) return 0.85f;
  return 0.85f + (96 - y) / 157 * 0.14999998f;
}
// The tests run from low to high, so each one relies on those before it. Qualities 1 and 2 are
// taken out first; 0 and 3-5 then share row 2, and anything above 18 ends in row 8.
int QualityColorIndex(int q) {
  if (q == 1 || q == 2) return 1;
  if (q <= 5) return 2;
  if (q <= 9) return 3;
  if (q == 10) return 4;
  if (q == 11) return 5;
  if (q <= 14) return 6;
  if (q <= 18) return 7;
  return 8;
}
// Bytes become shares of 1 with full alpha. Quality 10 picks row 4, (230, 180, 0), which gives
// about (0.90, 0.71, 0, 1).
std::array<float, 4> GetQualityColor(int quality) {
  const auto& c = kQualityColors[static_cast<size_t>(QualityColorIndex(quality))];
  return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
}

// The hurt is packed into decimal digits. Code 12005011 has last digit 1 (knocked down), last two
// digits 11 (above 9, so knocked up), last five digits 05011 (rise after 0.5011 s) and height
// 12005011 / 100000, about 120.05. A negative code leaves the defaults of HurtCode.
HurtCode ParseHurtCode(int64_t code) {
  HurtCode h;
  if (code < 0) return h;
  h.knockDown = code % 10 != 0;
  h.knockUp = code % 100 > 9;
  const int64_t rise = code % 100000;
  // A value up to 99 holds only the two flag digits, so it means no timed rise. Above that the
  // flag digits stay in the sum and add less than 0.01 s.
  h.riseAfter = rise > 99 ? static_cast<float>(rise) / 10000.0f : 0;
  // The division is done in double first, because a large code would lose its low digits as a
  // float.
  h.height = static_cast<float>(static_cast<double>(code) / 100000.0);
  return h;
}

// The look level replaces only a trailing "_1.P", and the variant letter is then put before ".P".
// "hero_1.P" with look level 1 and variant 2 becomes "hero_2.P" and then "hero_2_b.P". Names with
// other endings pass through unchanged.
std::string BaseModelName(std::string_view modle, int lookLevel, int variant) {
  std::string name(modle);
  constexpr std::string_view kBase = "_1.P";
  if (lookLevel > 0 && name.size() >= kBase.size() && name.ends_with(kBase))
    name = name.substr(0, name.size() - kBase.size()) + "_" + std::to_string(lookLevel + 1) + ".P";
  if (variant >= 1 && variant <= 3 && name.ends_with(".P")) {
    static constexpr const char* kVariants[] = {"_a.P", "_b.P", "_c.P"};
    name = name.substr(0, name.size() - 2) + kVariants[variant - 1];
  }
  return name;
}

// Picks the model file in order of priority: the test model, the plain base name for generals
// without a weapon type, the variant letter, the weapon look of an owned general, and last the
// quality. Each step returns or sets the suffix, so moving one changes which look wins.
std::string ModelName(const ModelInputs& in, int quality, int lookLevel, int variant) {
  if (!in.testModle.empty()) return in.testModle;
  // The weapon look counts only for generals the player owns; for others d is 0 and the quality
  // decides.
  const int d = in.owned ? in.weaponLookLevel : 0;
  if (in.weaponType < 1) return BaseModelName(in.modle, lookLevel, variant);
  // 255 asks for the quality of the player's own general. A general that is not owned then counts
  // as quality 0.
  if (quality == 255) quality = in.owned ? in.ownedQuality : 0;
  // The variant is passed as 0 here because the suffix below carries it; passing it on would add
  // the letter twice.
  const std::string base = BaseModelName(in.modle, lookLevel, 0);
  std::string suffix;
  if (variant == 3) {
    suffix = "_c.P";
  } else if (variant == 2) {
    suffix = "_b.P";
  } else if (variant == 1) {
    suffix = "_a.P";
  } else if (variant >= 1) {
    // Variants above 3 have no letter and keep the base name.
    return base;
  } else if (d >= 1 || quality == 1 || quality == 2) {
    // A weapon look beats the quality, so d 5 gives "_sq2.P" whatever the quality is. With d 0
    // this branch is reached only by qualities 1 and 2, which share "_2.P".
    suffix = d < 1     ? "_2.P"
             : d == 1  ? "_sq.P"
             : d <= 4  ? "_sq1.P"
             : d <= 6  ? "_sq2.P"
             : d <= 8  ? "_sq3.P"
             : d <= 10 ? "_sq4.P"
                       : "_sq5.P";
  } else {
    // Only quality 0 gets "_1.P"; 7 gives "_4.P" and 13 gives "_7.P". Negative values and those
    // above 14 end in "_8.P".
    suffix = quality == 0                     ? "_1.P"
             : quality >= 3 && quality <= 5   ? "_3.P"
             : quality >= 6 && quality <= 9   ? "_4.P"
             : quality == 10                  ? "_5.P"
             : quality == 11                  ? "_6.P"
             : quality >= 12 && quality <= 14 ? "_7.P"
                                              : "_8.P";
  }
  // The suffix brings its own ".P", so the old one is cut first: "hero.P" with quality 10 becomes
  // "hero_5.P".
  const std::string stem = base.ends_with(".P") ? base.substr(0, base.size() - 2) : base;
  return stem + suffix;
}

std::string BattleActor::GetBaseModelName(int general, int lookLevel, int variant) {
  return BaseModelName(CharText(general, "modle"), lookLevel, variant);
}

// Gathers the table cells and, if the player owns the general, its quality and weapon look, then
// leaves the choice to ModelName, which reads no store itself. For a general that is not owned the
// defaults of ModelInputs stay.
std::string BattleActor::GetModelName(int general, int quality, int lookLevel, int variant) {
  ModelInputs in;
  in.modle = CharText(general, "modle");
  in.testModle = CharText(general, "testModle");
  in.weaponType = CharInt(general, "weaponType");
  if (auto* owned = OwnedGeneral(general)) {
    in.owned = true;
    in.ownedQuality = owned->GetInt(keys::kGeneralQuality, 0);
    in.weaponLookLevel = owned->GetMapInt(keys::kWeaponLookLevel, "42", 0);
  }
  return ModelName(in, quality, lookLevel, variant);
}

// ---- store, record and calls ----

net::DynNetObject* BattleActor::Record() const {
  // The record is looked up in the behaviour's store on every call instead of being kept as a
  // pointer. It is null before Setup has stored it or when there is no behaviour, so callers have
  // to check.
  auto* b = dsb();
  return b ? net::AsRecord(b->GetObject(std::string(fighter::kRecord))) : nullptr;
}
// 0 stands for no position. SlotOf turns it into slot 0, so places then come out as the origin.
int BattleActor::Position() const {
  auto* b = dsb();
  return b ? b->GetInt(std::string(fighter::kPos), 0) : 0;
}
int BattleActor::Slot() const {
  return SlotOf(Position());
}
void BattleActor::StoreFloat(const std::string& key, float value) {
  if (auto* b = dsb()) b->SetFloat(key, value);
}
void BattleActor::StorePoint(const std::string& key, Vector3 point) {
  if (auto* b = dsb()) b->SetObject(key, engine::binding::Rule<Vector3>::To(point));
}
ui::QoScirptBehaviour* BattleActor::Icon() const {
  auto* b = dsb();
  return b ? BehaviourOf(b->GetObject(std::string(fighter::kPartnerIcon))) : nullptr;
}

// A fighter without a HUD icon simply skips the call. ChangeComboEnergy has to do part of the work
// itself in that case.
void BattleActor::CallIcon(std::string_view member, std::vector<Value> args) {
  if (auto* icon = Icon()) icon->MemberCall(member, args);
}
// The scene panel is searched by template name at each call; with no panel found the call is
// dropped.
void BattleActor::CallScene(std::string_view member, std::vector<Value> args) {
  if (auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(keys::kSceneTemplate)) scene->MemberCall(member, args);
}
// The member is reached by name through the behaviour, so it must be registered in Register under
// exactly the spelling used here. Without a behaviour nothing is scheduled.
void BattleActor::Later(std::string_view member, std::vector<Value> args, float delay) {
  if (auto* b = dsb()) b->MemberCallDelayed(member, std::move(args), delay);
}

// Null until the model exists and both the renderer and its animation are valid, which can be some
// time after Setup when a look is read in the background. Every animation method asks again rather
// than keeping the pointer.
engine::anim::SkeletonAnimation* BattleActor::skeleton() const {
  auto* renderer = RendererUnder(model_.Get());
  if (!renderer || !renderer->valid()) return nullptr;
  auto* widget = renderer->skeletonAnimation();
  return widget && widget->valid() ? widget : nullptr;
}

std::string BattleActor::CurrentAnimation() const {
  auto* s = skeleton();
  if (!s) return {};
  auto entry = s->state().GetCurrent(0);
  return entry && entry->animation ? entry->Name() : std::string();
}

// The animation's own duration at normal speed; SetAnimSpeed is not taken into account. An unknown
// animation or a missing skeleton gives 0, so delays built on it shrink to their fixed part.
float BattleActor::AnimationEnd(const std::string& animation) const {
  auto* s = skeleton();
  if (!s) return 0;
  const auto* found = s->stateData()->SkeletonDataPointer()->FindAnimation(animation);
  return found ? found->duration : 0;
}

// Plays on track 0 without looping. With endCall set, OnAnimEnd follows when the animation
// completes and brings the fighter back to its idle kind. If the skeleton is not ready nothing is
// played or scheduled; the stored kind is replayed once the renderer resets.
void BattleActor::PlayOnce(const std::string& animation, bool endCall) {
  auto* s = skeleton();
  if (!s) return;
  auto entry = s->state().SetAnimation(0, animation, false);
  if (!entry) {
    core::Logger::LogWarning("BattleActor: the model has no animation " + animation);
    // A model that lacks the animation still gets its end call, otherwise the fighter would stay
    // in a kind that nothing finishes.
    if (endCall) Later("BattleActor.OnAnimEnd", {}, 0);
    return;
  }
  if (endCall) {
    // The listener may fire after the fighter is gone, so it holds a handle and not a pointer. It
    // also delays OnAnimEnd, because that sets a new animation on the very state whose listener is
    // running.
    engine::Handle<engine::Component> self(dsb());
    entry->listeners.complete = [self](engine::anim::TrackEntry&) {
      if (auto* b = dynamic_cast<ui::QoScirptBehaviour*>(self.Get()))
        b->MemberCallDelayed("BattleActor.OnAnimEnd", {}, 0);
    };
  }
}

void BattleActor::PlayLoop(const std::string& animation) {
  auto* s = skeleton();
  if (s && !s->state().SetAnimation(0, animation, true))
    core::Logger::LogWarning("BattleActor: the model has no animation " + animation);
}

void BattleActor::TweenFill(size_t index, float target, float duration, bool) {
  // The object must already carry a TweenFillAmount; without one the fill is left as it is.
  auto* object = Object(index);
  if (!object || !object->GetComponent<ui::TweenFillAmount>()) return;
  auto* tween = ui::TweenFillAmount::Begin(object, duration, target);
  if (tween) tween->PlayForward();
}

// ---- set-up ----

void BattleActor::Setup(const Value& value, int fightId) {
  // Setup stores the record's values first, then builds the bars and the model, and places and
  // names the fighter last. Position(), Slot() and Record() read the store, so the later steps
  // depend on the earlier ones.
  auto* b = dsb();
  auto* record = net::AsRecord(value);
  auto* object = gameObject();
  if (!b || !record || !object) {
    core::Logger::LogError("BattleActor.Setup: no fighter record");
    return;
  }
  b->SetObject(std::string(fighter::kRecord), value);
  // The record names its fighter: the HUD icon reaches it there to make the combination button.
  record->SetObject(keys::kActor, Value::Weak(b));
  const int position = record->GetInt(keys::kPosition, 0);
  const int general = record->GetInt(keys::kCharId, 0);
  const int quality = record->GetInt(keys::kQuality, 0);
  const int weaponForm = record->GetInt(keys::kWeaponForm, 0);
  const int skinLevel = record->GetInt(keys::kSkinLevel, 0);
  b->SetInt(std::string(fighter::kSkinLevel), skinLevel);
  b->SetInt(std::string(fighter::kPos), position);
  b->SetInt(std::string(fighter::kCharId), general);
  b->SetInt(std::string(fighter::kWeaponForm), weaponForm);
  b->SetInt(std::string(fighter::kQuality), quality);
  b->SetInt(std::string(fighter::kMaxHp), record->GetInt(keys::kMaxHp, 0));
  b->SetObject(std::string(fighter::kEffectAnchor), ItemValue(gameObjects, kEffectAnchor));
  object->SetName("Actor" + std::to_string(position));
  b->SetInt(std::string(fighter::kIdleKind), aniKind::kIdle);
  // Scale and grow tween.
  auto scale = ui::GlobalStore().GetCsvFloat(keys::kCharTable, std::to_string(general), "scale");
  // A missing, zero or negative scale counts as 1, so a bad table row cannot make the model vanish
  // or mirror it.
  const float s = scale && scale.value() > 0 ? scale.value() : 1.0f;
  b->SetObject(std::string(fighter::kModelScale), Value(s));
  if (auto* holder = Object(kModelHolder)) {
    auto* grow = holder->GetComponent<engine::ui::TweenScale>();
    if (!grow) grow = holder->AddComponent<engine::ui::TweenScale>();
    grow->from = {s, s, 1};
    grow->to = {1.3f * s, 1.3f * s, 1};
    grow->duration = 0.2f;
    // The tween is only prepared here and stays off until PlayGrow or PulseScale starts it.
    grow->SetEnabled(false);
  }
  // Must come after the position and general are stored, because it reads both back from there.
  LoadRelicSkillLooks();
  // Bars.
  const int maxHp = record->GetInt(keys::kMaxHp, 0);
  // A maximum of 0 gives an empty bar instead of a division by zero, and the share is held within
  // 0 to 1.
  const float hpShare =
      maxHp > 0 ? std::clamp(static_cast<float>(record->GetInt(keys::kHp, 0)) / maxHp, 0.0f, 1.0f) : 0;
  // A full bar is a fill amount of 0.5, so 750 of 1000 HP gives 0.375. ResetToRecord and ChangeHp
  // use the same half scale.
  if (auto* hpFill = Object(kHpFill))
    if (auto* sprite = hpFill->GetComponent<engine::ui::UISprite>()) sprite->SetFillAmount(hpShare * 0.5f);
  if (auto* energy = Object(kEnergyFill)) {
    // The energy bar is shown only if the fighter's position has combination partners.
    energy->SetActive(!SceneComboPartners(Position()).AsList().empty());
    if (auto* sprite = energy->GetComponent<engine::ui::UISprite>())
      sprite->SetFillAmount(std::clamp(record->GetInt(keys::kComboEnergy, 0) / 100.0f, 0.0f, 1.0f) * 0.5f);
  }
  if (auto* shieldFill = Object(kShieldFill); shieldFill && shieldFill->parent())
    shieldFill->parent()->SetActive(false);
  // Model.
  const std::string modelName = GetModelName(general, quality, record->GetInt(keys::kLookLevel, 0), weaponForm);
  // An empty name is not even tried, and a failed load falls back to one common model. Only if
  // that fails too does the fighter stay without a model, with an error in the log.
  auto prefab = modelName.empty() ? nullptr : boot::QoResourceManager::LoadActor(modelName);
  if (!prefab) prefab = boot::QoResourceManager::LoadActor(kFallbackModel);
  if (auto* holder = Object(kModelHolder); prefab && holder) {
    engine::GameObject* model = prefab->Instantiate(holder);
    model_ = engine::Handle<engine::GameObject>(model);
    // The default offset applies unless the prefab carries a descriptor with its own.
    Vector3 at{0, 0, -5};
    if (auto* descriptor = model->GetComponent<ui::AnimationPerfabScript>()) at = descriptor->offset;
    model->SetLocalPosition(at);
    model->SetLocalScale({s, s, s});
    if (auto* renderer = RendererUnder(model)) {
      renderer->ignoreTimeScale = false;
      // A handle keeps the listener harmless if the renderer resets after the fighter has been
      // destroyed.
      engine::Handle<engine::Component> self(b);
      // A look read in the background becomes valid later: the current kind then starts on it.
      renderer->resetListeners.push_back([self](boot::SkeletonRenderer&) {
        if (auto* behaviour = dynamic_cast<ui::QoScirptBehaviour*>(self.Get())) {
          const int kind = behaviour->GetInt(std::string(fighter::kAniType), 0);
          // Kind 0 means no animation has been asked for yet, so there is nothing to replay.
          if (kind != 0) behaviour->MemberCallDelayed("BattleActor.ReplayKind", {}, 0);
        }
      });
      auto* colour = model->GetComponentInChildren<boot::SkeletonAnimationColor>(true);
      if (!colour) colour = renderer->gameObject()->AddComponent<boot::SkeletonAnimationColor>();
      colour->Init();
    }
    // Anchors ride with the model.
    for (size_t index : {kBuffAnchor, kGroundBar, kEffectAnchor, kAttachAnchor})
      if (auto* anchor = Object(index)) anchor->SetParent(model, false);
    // Script behaviours inside the model run only for weapon skins.
    if (auto* inner = holder->GetComponentInChildren<ui::QoScirptBehaviour>(true); inner && inner != b)
      inner->SetEnabled(skinLevel != 0);
  } else {
    core::Logger::LogError("BattleActor.Setup: neither " + modelName + " nor " + std::string(kFallbackModel) +
                           " could be loaded");
  }
  // Entry place.
  const Vector3 entry = EntryPlace(Slot());
  // The position, the scale, moveTarget_ and the stored place and depth scale are all set
  // together, so that code reading any of them sees the same spot.
  object->SetLocalPosition(entry);
  const float depth = DepthScale(entry.y);
  object->SetLocalScale({depth, depth, depth});
  b->SetFloat(std::string(fighter::kDepthScale), depth);
  moveTarget_ = entry;
  StorePoint(std::string(fighter::kPlace), entry);
  // Runs after the model is in place because it hands over the renderer. Without a model an empty
  // value is passed instead.
  home::HomeServices::Instance().callNetwork(
      "AttachPartnerBoneEffects",
      {ItemValue(gameObjects, kAttachAnchor), Value(general), Value(quality), Value(skinLevel),
       model_.Get() ? Value::Weak(RendererUnder(model_.Get())) : Value(), Value(weaponForm)});
  // Name.
  std::string name = CharText(general, "name");
  // The shown quality is kept apart from the real one, because a boss may take its name colour
  // from the battle row.
  int nameQuality = quality;
  const std::string battleRow = std::to_string(fightId);
  const int boss = ui::GlobalStore().GetCsvInt(keys::kBattleTable, battleRow, "Boss_id").value_or(0);
  // The battle's boss takes its name and colour quality from the battle table, and general 26001
  // in fight 30003 is treated the same way whatever Boss_id says. Boss_id 0 means no boss and so
  // matches nobody.
  if ((boss != 0 && general == boss) || (general == 26001 && fightId == 30003)) {
    name = ui::GlobalStore().GetCsvString(keys::kBattleTable, battleRow, "showBossName");
    nameQuality = ui::GlobalStore().GetCsvInt(keys::kBattleTable, battleRow, "NPCpzhi").value_or(quality);
  } else if (fightId != 27001 && fightId != 27002 && Slot() <= 9) {
    auto* account = protocol::StoredAccount();
    // Without an account the role stays -1 and neither pair below can match, which is why the
    // account may be used there without another null check.
    const int role = account ? account->GetInt(protocol::field::leaderKind, -1) : -1;
    if ((general == 1003 && role == 0) || (general == 1023 && role == 1))
      name = account->GetString(rules::account::nickName, name);
  }
  if (auto* label = ListItem<engine::ui::UILabel>(labels, kNameLabel)) {
    label->SetLiteralText(name);
    home::HomeServices::Instance().callNetwork("SetPartnerQualityColor",
                                               {Value(nameQuality), Value(), ItemValue(labels, kNameLabel)});
    // The name is prepared but stays hidden at this point.
    label->gameObject()->SetActive(false);
  }
  if (auto* hidden = ListItem<engine::ui::UISprite>(sprites, kHiddenSprite)) hidden->gameObject()->SetActive(false);
  SetFlipped(position > 10);
}

void BattleActor::LoadRelicSkillLooks() {
  // The behaviour is read only when the position is above 0, and Position() returns that only if a
  // behaviour exists. Otherwise the general is 0.
  int general = Position() > 0 ? dsb()->GetInt(std::string(fighter::kCharId), 0) : 0;
  // Long ids are folded back to a base general: 10050001 / 10000 = 1005, % 100 = 5, + 1000 = 1005.
  // PreloadModel uses the same rule.
  if (general > 10000) general = ((general / 10000) % 10000) % 100 + 1000;
  Value index = ui::GlobalStore().GetObject(protocol::EntryStore::kRelicBondIndex, Value());
  if (!index.IsMap()) return;
  const Value* row = index.AsMap().Get(int64_t{general});
  if (!row) return;
  const std::string key = std::to_string(net::DynNetObject::ToInt(*row).value_or(0));
  relicLooksLoaded_ = true;
  auto read = [&](const char* column) {
    std::vector<int64_t> out;
    // A column that cannot be read gives an empty list, and UsesRelicLook then answers false for
    // everything.
    if (auto list = ui::GlobalStore().GetCsvIntList("ST_ActorRelicGuanXiao", key, column))
      for (int32_t v : list.value()) out.push_back(v);
    return out;
  };
  relicAniTypes_ = read("skillAniTypes");
  relicSkillIds_ = read("skillIds");
}

// Both conditions must hold: the animation kind is listed and so is the current skill. The two
// lists are checked separately, so their entries are not treated as pairs.
bool BattleActor::UsesRelicLook(int64_t kind) const {
  return std::find(relicAniTypes_.begin(), relicAniTypes_.end(), kind) != relicAniTypes_.end() &&
         std::find(relicSkillIds_.begin(), relicSkillIds_.end(), curSkillId_) != relicSkillIds_.end();
}

// Instantiates the look under the holder but leaves model_ alone, so skeleton(), fades and effects
// do not act on this model.
void BattleActor::PreloadModel(const Value& value) {
  auto* record = net::AsRecord(value);
  auto* holder = Object(kModelHolder);
  if (!record || !holder) return;
  int general = record->GetInt(keys::kCharId, 0);
  if (general > 10000) general = ((general / 10000) % 10000) % 100 + 1000;
  auto prefab = boot::QoResourceManager::LoadActor(GetModelName(general, record->GetInt(keys::kQuality, 0),
                                                                record->GetInt(keys::kLookLevel, 0),
                                                                record->GetInt(keys::kWeaponForm, 0)));
  if (!prefab) return;
  engine::GameObject* model = prefab->Instantiate(holder);
  model->SetLocalPosition({0, 0, -5});
}

// Brings the fighter back in line with its record: a 0.01 s move home, then the bar, the energy
// and the HUD icon. The ground bar follows at 0.05 s, after the move has ended, so that it is laid
// at the final place. A fighter with less than 1 HP is removed after 0.3 s.
void BattleActor::ResetToRecord() {
  MoveHome(0.01f);
  if (auto* b = dsb()) b->SetBool(std::string(fighter::kLongLinger), false);
  Later("BattleActor.ResetBar", {}, 0.05f);
  auto* record = Record();
  if (!record) return;
  const int maxHp = record->GetInt(keys::kMaxHp, 0);
  const int hp = record->GetInt(keys::kHp, 0);
  if (auto* hpFill = Object(kHpFill))
    if (auto* sprite = hpFill->GetComponent<engine::ui::UISprite>())
      sprite->SetFillAmount(maxHp > 0 ? std::clamp(static_cast<float>(hp) / maxHp, 0.0f, 1.0f) * 0.5f : 0);
  if (auto* energy = Object(kEnergyFill)) {
    energy->SetActive(!SceneComboPartners(Position()).AsList().empty());
    if (auto* sprite = energy->GetComponent<engine::ui::UISprite>())
      sprite->SetFillAmount(std::clamp(record->GetInt(keys::kComboEnergy, 0) / 100.0f, 0.0f, 1.0f) * 0.5f);
  }
  CallIcon("OnHpChanged", {Value(0)});
  CallIcon("ChangeComboEnergy", {Value(0)});
  CallIcon("ChangeRage", {Value(0)});
  if (hp < 1) Later("BattleActor.DestroySelf", {}, 0.3f);
}

void BattleActor::DestroySelf() {
  if (auto* object = gameObject()) engine::Destroy(object);
}

// Once laid on the ground, the bar is a child of the fighter's parent and would outlive the
// fighter, so it is destroyed here unless that is already under way.
void BattleActor::OnPanelRemove() {
  if (auto* bar = Object(kGroundBar); bar && !bar->destroying()) engine::Destroy(bar);
}

// ---- places ----

void BattleActor::PlaceAtEntry(bool atStart) {
  auto* object = gameObject();
  if (!object) return;
  // The entry place is used before a walk-in and the home place otherwise. Only the latter is
  // stored as the home position.
  moveTarget_ = atStart ? EntryPlace(Slot()) : HomePlace(Slot());
  if (!atStart) StorePoint(std::string(fighter::kHomePos), moveTarget_);
  object->SetLocalPosition(moveTarget_);
  StorePoint(std::string(fighter::kPlace), moveTarget_);
  ApplyDepthScale();
}

// Takes the fighter's present y, so it must be called after the position is set.
void BattleActor::ApplyDepthScale() {
  auto* object = gameObject();
  if (!object) return;
  const float s = DepthScale(object->localPosition().y);
  object->SetLocalScale({s, s, s});
  StoreFloat(std::string(fighter::kDepthScale), s);
}

// Does nothing if the stored flag already agrees. The sign of x is set from its absolute value,
// not toggled, so the size is kept and the flag and scale cannot drift apart through repeated
// calls.
void BattleActor::SetFlipped(bool flipped) {
  auto* b = dsb();
  if (!b || b->GetBool(std::string(fighter::kFlipped), false) == flipped) return;
  b->SetBool(std::string(fighter::kFlipped), flipped);
  if (auto* holder = Object(kModelHolder)) {
    Vector3 s = holder->localScale();
    s.x = flipped ? -std::abs(s.x) : std::abs(s.x);
    holder->SetLocalScale(s);
  }
}

// Positions above 10 stand on the right and face left, which is the flipped state.
void BattleActor::FaceBySide() {
  SetFlipped(Position() > 10);
}

// This one does toggle: a second call restores the label.
void BattleActor::FlipNameLabel() {
  if (auto* label = ListItem<engine::ui::UILabel>(labels, kNameLabel)) {
    Vector3 s = label->gameObject()->localScale();
    s.x = -s.x;
    label->gameObject()->SetLocalScale(s);
  }
}

// Puts the fighter straight on its home place and switches it to staged hurts, where PlayHurt uses
// hurtAniName_ and ChangeHp moves that name through three stages.
void BattleActor::StandInPlace() {
  stagedHurt_ = true;
  hurtAniName_ = "hurt";
  PlaceAtEntry(false);
  if (auto* bar = Object(kGroundBar)) bar->SetActive(false);
}

// The sign of v selects its meaning: negative is a duration in seconds, positive is a speed in
// units per second, and 0 moves at once. From x -752 to -152 at speed 500 the walk takes 600 / 500
// = 1.2 s. The duration is returned so that callers can time what follows.
float BattleActor::MoveTo(Vector3 place, float v) {
  auto* object = gameObject();
  if (!object || object->destroying()) return 0;
  moveTarget_ = place;
  const Vector3 from = object->localPosition();
  float duration = 0;
  if (v < 0) {
    duration = std::abs(v);
  } else if (v > 0) {
    const float dx = place.x - from.x, dy = place.y - from.y, dz = place.z - from.z;
    duration = std::sqrt(dx * dx + dy * dy + dz * dz) / v;
  }
  // The fighter turns towards its walking direction. A purely vertical move keeps the facing, and
  // OnWalkEnd restores the facing of its side.
  if (place.x != from.x) {
    auto* b = dsb();
    const bool flipped = b && b->GetBool(std::string(fighter::kFlipped), false);
    if ((place.x < from.x && !flipped) || (place.x > from.x && flipped)) SetFlipped(!flipped);
  }
  SetCurAniType(aniKind::kMove);
  auto* walk = engine::ui::TweenPosition::Begin(object, duration, place);
  if (walk) {
    walk->from = from;
    // The finish callback goes through a handle, since the fighter may be destroyed during the
    // walk.
    engine::Handle<engine::Component> self(dsb());
    walk->SetOnFinished([self](engine::ui::UITweener&) {
      if (auto* b = dynamic_cast<ui::QoScirptBehaviour*>(self.Get())) b->MemberCall("OnWalkEnd");
    });
    walk->PlayForward();
    // An instant move is sampled at its end straight away instead of waiting for the next update.
    if (duration <= 0) walk->Sample(1, true);
  }
  // The scale runs over the same time as the walk, so size and depth change together on the way.
  const float s = DepthScale(place.y);
  if (auto* grow = engine::ui::TweenScale::Begin(object, duration, {s, s, s})) {
    grow->from = object->localScale();
    grow->PlayForward();
  }
  // The stored scale and place are those of the destination from the start of the walk, not of the
  // point reached so far.
  StoreFloat(std::string(fighter::kDepthScale), s);
  StorePoint(std::string(fighter::kPlace), place);
  // One dust effect serves the walk; a new MoveTo during a walk keeps the one already there. A
  // message equal to its own key counts as not configured.
  if (!moveDust_.Get()) {
    const std::string dust = ui::GlobalStore().GetMsg(kMoveDustKey);
    if (!dust.empty() && dust != kMoveDustKey)
      moveDust_ = engine::Handle<engine::GameObject>(
          boot::QoResourceManager::LoadEffect(dust, Object(kBuffAnchor), {0, 0, -10}, 1, 0, false));
  }
  return duration;
}

// Returns to idle only if the fighter is still in the move kind, so a hurt or skill that began
// during the walk is not cut off. The dust goes in any case.
void BattleActor::OnWalkEnd() {
  if (auto* dust = moveDust_.Get()) engine::DestroyImmediate(dust);
  moveDust_ = {};
  auto* b = dsb();
  if (b && b->GetInt(std::string(fighter::kAniType), 0) == aniKind::kMove)
    SetCurAniType(b->GetInt(std::string(fighter::kIdleKind), 1));
  FaceBySide();
}

// The minus sign makes MoveTo read the value as a duration. A duration of 0 becomes an instant
// move.
float BattleActor::MoveHome(float duration) {
  return MoveTo(HomePlace(Slot()), -duration);
}

// The slot counts from the fighter's own side: 3 means slot 3 on the left and 13 on the right. The
// move takes 0.001 s, in effect a jump.
void BattleActor::MoveToSlot(int slot) {
  const int target = Position() > 10 ? slot + 10 : slot;
  MoveTo(HomePlace(SlotOf(target)), -0.001f);
}

void BattleActor::WalkIn() {
  const Vector3 home = HomePlace(Slot());
  // The walk time t drives everything below, so that the bar, the mark and the glow appear on
  // arrival.
  const float t = MoveTo(home, 500);
  StorePoint(std::string(fighter::kHomePos), home);
  Later("BattleActor.LayBarOnGround", {}, t);
  FadeModel(2.5f, 0, 1);
  if (auto* bar = Object(kGroundBar)) {
    if (auto* fade = engine::ui::TweenAlpha::Begin(bar, 0.3f, 1)) {
      fade->from = 0;
      // The 0.3 s fade is timed to end on arrival: for a walk of 1.2 s it starts at 0.9 s. Walks
      // shorter than 0.3 s start it at once.
      fade->delay = std::max(0.0f, t - 0.3f);
      // Sampling the start makes the bar transparent now; otherwise it would stay visible during
      // the delay.
      fade->Sample(0, false);
      fade->PlayForward();
    }
  }
  Later("BattleActor.ShowComboMark", {}, t);
  Later("BattleActor.ShowComboGlow", {}, t);
}

// The wave place is 1200 units from home in x, so at speed 1000 the crossing takes about 1.2 s.
// The bar, mark and glow are hidden at the start because they do not belong to the moving model.
void BattleActor::WalkOut() {
  MoveTo(WaveExitPlace(Slot()), 1000);
  if (auto* bar = Object(kGroundBar)) {
    if (auto* fade = engine::ui::TweenAlpha::Begin(bar, 0.3f, 0)) {
      fade->from = 1;
      fade->PlayForward();
    }
  }
  if (auto* mark = comboMark_.Get()) mark->SetActive(false);
  if (auto* record = Record())
    if (auto* glow = record->GetObject(keys::kComboGlow, Value()).ObjectAs<engine::GameObject>())
      glow->SetActive(false);
}

void BattleActor::ShowComboMark() {
  if (auto* mark = comboMark_.Get()) mark->SetActive(true);
}
void BattleActor::ShowComboGlow() {
  if (auto* record = Record())
    if (auto* glow = record->GetObject(keys::kComboGlow, Value()).ObjectAs<engine::GameObject>()) glow->SetActive(true);
}

// ---- ground bar ----

void BattleActor::LayBarOnGround() {
  auto* bar = Object(kGroundBar);
  auto* object = gameObject();
  if (!bar || !object) return;
  // The bar leaves the model and becomes a sibling of the fighter, so it no longer shakes or flips
  // with the animation. It also stops following the fighter, and ResetBar has to fetch it after a
  // jump.
  bar->SetParent(object->parent(), true);
  Vector3 s = bar->localScale();
  const float fighterX = object->localScale().x;
  // The bar takes the fighter's depth scale and is mirrored on the right side, with the matching
  // angle set below.
  s.x = Position() < 11 ? fighterX : -fighterX;
  bar->SetLocalScale(s);
  bar->SetLocalEulerAngles(Position() < 11 ? Vector3{65, 0, 210} : Vector3{65, 0, 150});
}

void BattleActor::ResetBar() {
  auto* bar = Object(kGroundBar);
  auto* anchor = Object(kEffectAnchor);
  if (!bar || !anchor || !anchor->parent()) return;
  // The bar is put back under the model first so that its local position is relative to the
  // fighter's present place, and is then laid on the ground again from there.
  bar->SetParent(anchor->parent(), false);
  bar->SetLocalPosition({0, 0, 10});
  LayBarOnGround();
}

// ---- animation kinds ----

void BattleActor::SetIdleKind(int kind) {
  // Only stores the kind. It shows the next time OnAnimEnd or OnWalkEnd returns the fighter to
  // idle.
  if (auto* b = dsb()) b->SetInt(std::string(fighter::kIdleKind), kind);
}

// The central switch between animation kinds. It ends any bounce, refuses to leave the dead kind,
// settles HP held back while lying, stores the new kind and then plays it. Dead is therefore
// final, except for ReplayKind, which clears the stored kind first.
void BattleActor::SetCurAniType(int kind) {
  StopBounce();
  auto* b = dsb();
  if (!b) return;
  const int current = b->GetInt(std::string(fighter::kAniType), 0);
  if (current == aniKind::kDead) return;
  // A lying fighter with HP waiting is being revived: the held amount is applied before the next
  // kind starts, and the icon is told. The pending value is cleared first so that it is applied
  // once.
  if (current == aniKind::kLying && b->GetInt(std::string(fighter::kPendingHp), 0) > 0) {
    const int pending = b->GetInt(std::string(fighter::kPendingHp), 0);
    b->SetInt(std::string(fighter::kPendingHp), 0);
    b->SetInt(std::string(fighter::kAniType), 0);  // the held change is not held again
    ChangeHp(pending, false, false, false, false);
    CallIcon("OnRevived", {});
  }
  // Stored before anything is played, so a model that is not ready yet can pick the kind up later
  // through ReplayKind.
  b->SetInt(std::string(fighter::kAniType), kind);
  // Clears what the previous animation left on bones and slots that the next one does not touch.
  if (auto* s = skeleton()) s->skeleton().SetToSetupPose();
  switch (kind) {
    case aniKind::kIdle:
      PlayLoop("relex");
      break;
    case aniKind::kIdleSecond:
      PlayLoop("relex2");
      break;
    case aniKind::kIdleThird:
      PlayLoop("relex3");
      break;
    case aniKind::kSkillA:
      PlayOnce("skill_a", true);
      break;
    case aniKind::kAttack:
      PlayOnce("atk", true);
      break;
    case aniKind::kMove:
      PlayLoop("move");
      break;
    case aniKind::kDead: {
      b->SetBool(std::string(fighter::kDead), true);
      PlayOnce("dead", false);
      const float end = AnimationEnd("dead");
      // The removal delay below uses the unscaled duration. A 1.3 s animation is over after 1.0 s,
      // and the fighter goes after 1.3 + 1.5 = 2.8 s, or 5.3 s with the long linger.
      SetAnimSpeed(1.3f);
      Later("BattleActor.DestroySelf", {}, end + (b->GetBool(std::string(fighter::kLongLinger), false) ? 4.0f : 1.5f));
      if (auto* bar = Object(kGroundBar)) {
        if (auto* fade = engine::ui::TweenAlpha::Begin(bar, end, 0)) {
          fade->from = 1;
          fade->delay = 0.3f;
          fade->method = engine::ui::UITweener::Method::EaseOut;
          fade->PlayForward();
        }
      }
      break;
    }
    case aniKind::kSkillC:
      PlayOnce("skill_c", true);
      break;
    case aniKind::kSkillB:
      PlayOnce("skill_b", true);
      break;
    case aniKind::kToThirdStage:
      PlayOnce("dead2", true);
      break;
    case aniKind::kToSecondStage:
      PlayOnce("relex2", true);
      break;
    // Uses the same animation as death but asks for the end call. OnAnimEnd then switches to the
    // idle kind, and that switch applies any pending HP. The bar fades in here, where the dead
    // kind fades it out.
    case aniKind::kLying: {
      PlayOnce("dead", true);
      SetAnimSpeed(1.3f);
      const float end = AnimationEnd("dead");
      if (auto* bar = Object(kGroundBar)) {
        if (auto* fade = engine::ui::TweenAlpha::Begin(bar, end, 1)) {
          fade->from = 0;
          fade->delay = 0.3f;
          fade->method = engine::ui::UITweener::Method::EaseOut;
          fade->PlayForward();
        }
      }
      const std::string effect = ui::GlobalStore().GetMsg(kLyingEffectKey);
      if (effect != kLyingEffectKey)
        Later("BattleActor.PlayEffect", {Value(effect), Value(false), Value(1.0f), Value(0.0f)}, end / 10);
      break;
    }
    // Other kinds are stored without starting an animation.
    default:
      break;
  }
  if (auto* model = model_.Get())
    if (auto* colour = model->GetComponentInChildren<boot::SkeletonAnimationColor>(true)) colour->Init();
}

// After a hurt a stored follow-up kind above 0 takes precedence; otherwise the fighter returns to
// its idle kind. A dead fighter stays as it is, which also covers end calls that were scheduled
// before it died.
void BattleActor::OnAnimEnd() {
  auto* b = dsb();
  if (!b) return;
  const int kind = b->GetInt(std::string(fighter::kAniType), 0);
  if (kind == aniKind::kDead) return;
  const int after = b->GetInt(std::string(fighter::kAfterHurtKind), 0);
  if (kind == aniKind::kHurt && after > 0) {
    SetCurAniType(after);
    return;
  }
  SetCurAniType(b->GetInt(std::string(fighter::kIdleKind), 1));
}

void BattleActor::SetBuffIdleFlag(bool flag) {
  if (buffIdleFlag_ == flag) return;
  buffIdleFlag_ = flag;
  FollowIdleFlags();
}

void BattleActor::SetExtraIdleFlag(bool flag) {
  if (extraIdleFlag_ == flag) return;
  extraIdleFlag_ = flag;
  FollowIdleFlags();
}

// Either flag is enough for the second idle, and both must be off for the first. The running
// animation changes only if it is the old idle; during a skill or hurt just the stored kind
// changes and shows afterwards.
void BattleActor::FollowIdleFlags() {
  auto* b = dsb();
  if (!b) return;
  const int old = b->GetInt(std::string(fighter::kIdleKind), 1);
  const int now = buffIdleFlag_ || extraIdleFlag_ ? aniKind::kIdleSecond : aniKind::kIdle;
  if (now == old) return;
  SetIdleKind(now);
  if (b->GetInt(std::string(fighter::kAniType), 0) == old) SetCurAniType(now);
}

// The length goes to the store and is 0 if nothing plays, so call it after the animation has been
// started.
void BattleActor::StoreAnimLength() {
  auto* s = skeleton();
  auto entry = s ? s->state().GetCurrent(0) : nullptr;
  StoreFloat(std::string(fighter::kAnimLength), entry && entry->animation ? entry->animation->duration : 0);
}

void BattleActor::SetIgnoreTimeScale(bool ignore) {
  if (auto* s = skeleton()) s->ignoreTimeScale = ignore;
}
void BattleActor::SetAnimSpeed(float speed) {
  if (auto* s = skeleton()) s->timeScale = speed;
}

// ---- hurts ----

void BattleActor::PlayHurt(int64_t code) {
  // Negative codes are ignored, and so are hurts on a dead or lying fighter, which would break off
  // the fall.
  auto* b = dsb();
  if (!b || code < 0) return;
  const int kind = b->GetInt(std::string(fighter::kAniType), 0);
  if (kind == aniKind::kDead || kind == aniKind::kLying) return;
  // The kind is written directly and not through SetCurAniType, because that would end the bounce
  // which a repeated knock-down has to find below.
  b->SetInt(std::string(fighter::kAniType), aniKind::kHurt);
  if (auto* s = skeleton()) s->skeleton().SetToSetupPose();
  const HurtCode hurt = ParseHurtCode(code);
  // Staged fighters play the hurt of their current stage and ignore knock-down and knock-up.
  if (stagedHurt_) {
    PlayOnce(hurtAniName_, true);
  } else if (hurt.knockDown) {
    PlayOnce("down", false);
    // The first knock-down only sets the flag. Another one before the fighter has recovered starts
    // the bounce and jumps to 90% of the fall, so it does not drop from standing again.
    if (bouncing_) {
      StartBounce();
      if (auto* s = skeleton())
        if (auto entry = s->state().GetCurrent(0)) entry->time = 0.9f * AnimationEnd("down");
    } else {
      bouncing_ = true;
    }
    // The fall has no end call, so getting up depends on this delay. With a rise of 0 nothing is
    // scheduled here.
    if (hurt.riseAfter > 0) Later("BattleActor.OnAnimEnd", {}, hurt.riseAfter);
  } else {
    StopBounce();
    PlayOnce("wound", true);
  }
  if (!stagedHurt_ && hurt.knockUp) {
    if (auto* holder = Object(kModelHolder)) {
      const Vector3 at = holder->localPosition();
      // The height is added to the present y, so a hit in mid-air lifts the fighter further. After
      // 0.4 s OnEndJiFei brings the holder back down.
      if (auto* up = engine::ui::TweenPosition::Begin(holder, 0.4f, {0, at.y + hurt.height, 0})) {
        up->from = at;
        engine::Handle<engine::Component> self(b);
        up->SetOnFinished([self](engine::ui::UITweener&) {
          if (auto* behaviour = dynamic_cast<ui::QoScirptBehaviour*>(self.Get())) behaviour->MemberCall("OnEndJiFei");
        });
        up->PlayForward();
      }
    }
  }
  if (auto* model = model_.Get())
    if (auto* colour = model->GetComponentInChildren<boot::SkeletonAnimationColor>(true)) colour->Init();
}

void BattleActor::OnEndJiFei() {
  auto* holder = Object(kModelHolder);
  if (!holder) return;
  if (auto* down = engine::ui::TweenPosition::Begin(holder, 0.3f, {0, 0, 0})) {
    down->from = holder->localPosition();
    // Drops the callback of the rise, so that the end of the fall does not call this method again.
    down->ClearOnFinished();
    down->PlayForward();
  }
}

// The bounce runs on the holder's first child while knock-ups move the holder itself, so both can
// run together. The tween is configured once, when it is first added, and reused later.
void BattleActor::StartBounce() {
  auto* holder = Object(kModelHolder);
  auto* child = holder ? holder->GetChild(0) : nullptr;
  if (!child) return;
  auto* tween = child->GetComponent<engine::ui::TweenPosition>();
  if (!tween) {
    tween = child->AddComponent<engine::ui::TweenPosition>();
    tween->from = {0, 0, 0};
    tween->to = {0, 15, 0};
    tween->duration = 0.2f;
    tween->method = engine::ui::UITweener::Method::BounceOut;
    tween->style = engine::ui::UITweener::Style::PingPong;
  }
  tween->SetEnabled(true);
  tween->PlayForward();
  bouncing_ = true;
}

// Called on every change of kind, so it returns early unless a bounce is on. It rewinds and
// disables the tween and then resets the child, so that no half-finished height remains.
void BattleActor::StopBounce() {
  if (!bouncing_) return;
  bouncing_ = false;
  auto* holder = Object(kModelHolder);
  auto* child = holder ? holder->GetChild(0) : nullptr;
  if (!child) return;
  if (auto* tween = child->GetComponent<engine::ui::TweenPosition>()) {
    tween->ResetToBeginning();
    tween->SetEnabled(false);
  }
  child->SetLocalPosition({0, 0, 0});
}

// ---- HP, shield, rage, energy ----

engine::GameObject* BattleActor::NewNumber(std::string_view templateName, Vector3 local) {
  auto* object = gameObject();
  if (!object) return nullptr;
  // The number is created under the fighter to get its place, then moved up to the grandparent, or
  // the parent if there is none. It therefore neither follows the fighter nor vanishes with it.
  auto* number = ui::QoScirptBehaviour::NewInstance(templateName, object, local);
  if (!number) return nullptr;
  engine::GameObject* target =
      object->parent() && object->parent()->parent() ? object->parent()->parent() : object->parent();
  if (target) number->gameObject()->SetParent(target, true);
  return number->gameObject();
}

// Applies one change in a fixed order: shield, record, bar, side total, number, icon, staged look.
// Nothing happens for 0 or for a fighter without a tweened HP bar.
void BattleActor::ChangeHp(int64_t amount, bool b1, bool b2, bool b3, bool b4) {
  if (amount == 0) return;
  auto* hpFill = Object(kHpFill);
  if (!hpFill || !hpFill->GetComponent<ui::TweenFillAmount>()) return;
  auto* record = Record();
  auto* b = dsb();
  if (!record || !b) return;
  int64_t effective = amount;
  // The shield takes damage first and hands back what it could not absorb. With a shield of 300
  // and a hit of -500, -200 reaches the HP. Healing never touches the shield.
  if (amount < 0 && shield_ > 0) effective = ChangeShield(amount);
  const int64_t maxHp = record->GetInt(keys::kMaxHp, 0);
  const int64_t old = record->GetInt(keys::kHp, 0);
  // HP stays between 0 and the maximum. With 50 HP left and -200 to apply, the result is 0, and
  // the scene and icon are told -50, the real change, so the side total stays right.
  const int64_t hp = std::clamp<int64_t>(old + effective, 0, std::max<int64_t>(maxHp, 0));
  record->SetInt(keys::kHp, static_cast<int32_t>(hp));
  const float share = maxHp > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f) : 0;
  const float oldShare = maxHp > 0 ? std::clamp(static_cast<float>(old) / static_cast<float>(maxHp), 0.0f, 1.0f) : 0;
  TweenFill(kHpFill, share * 0.5f, 0.3f, false);
  // The marker shows below 30%: with a maximum of 1000 it is on at 299 and off at 300.
  if (auto* marker = Object(kLowHpMarker)) marker->SetActive(hp < static_cast<int64_t>(maxHp * 0.3));
  CallScene("BattleField.ChangeSideHp", {Value(hp - old), Value(Position() < 10)});
  // Each new number sits slightly nearer in z, so overlapping numbers do not share a depth.
  numberDepth_ -= 0.01f;
  const Vector3 at{0, 100, numberDepth_ - 200};
  // The number shows the full amount, including what the shield absorbed.
  if (amount < 0) {
    if (auto* number = NewNumber(kHurtNumberTemplate, at))
      if (auto* behaviour = number->GetComponent<ui::QoScirptBehaviour>())
        behaviour->MemberCall(
            "SetData", std::vector<Value>{Value(amount), Value(b1), Value(b2), Value(b3), Value(b4), hurtNumbers_});
  } else if (auto* number = NewNumber(kHealNumberTemplate, at)) {
    if (auto* behaviour = number->GetComponent<ui::QoScirptBehaviour>())
      behaviour->MemberCall("SetData", std::vector<Value>{Value(amount)});
  }
  CallIcon("OnHpChanged", {Value(hp - old)});
  // Only staged fighters go on from here. Above 60% they use the first hurt and idle, above 30%
  // the second, and below that the third.
  if (!stagedHurtEnabled_ || !stagedHurt_) return;
  if (share > 0.6f) {
    hurtAniName_ = "hurt";
    SetIdleKind(aniKind::kIdle);
  } else if (share > 0.3f) {
    hurtAniName_ = "hurt2";
    SetIdleKind(aniKind::kIdleSecond);
    // The transition plays only when this change crosses the border downwards: 70% to 50% plays
    // it, 50% to 40% does not. A drop from 70% to 20% goes straight to the third stage. Healing
    // upwards changes the idle kind without a transition.
    if (oldShare > 0.6f) Later("SetCurAniType", {Value(aniKind::kToSecondStage)}, 0.3f);
  } else {
    hurtAniName_ = "hurt3";
    SetIdleKind(aniKind::kIdleThird);
    if (oldShare > 0.3f) Later("SetCurAniType", {Value(aniKind::kToThirdStage)}, 0.3f);
  }
}

// A positive amount sets a new shield and replaces the old one instead of adding to it; anything
// else uses it up. The result is 0 while the shield holds, or the negative rest that went through.
int64_t BattleActor::ChangeShield(int64_t amount) {
  auto* fill = Object(kShieldFill);
  int64_t left = 0;
  auto* tween = fill ? fill->GetComponent<ui::TweenFillAmount>() : nullptr;
  if (amount >= 1) {
    shield_ = amount;
    shieldMax_ = static_cast<double>(amount);
    if (fill && fill->parent()) fill->parent()->SetActive(true);
    // An earlier shield may still have its hide callback waiting, which would remove the new one.
    if (tween) tween->ClearOnFinished();
  } else {
    shield_ += amount;
    if (tween) {
      tween->ClearOnFinished();
      // The bar is hidden only when its tween has finished, so the player sees it run out.
      if (shield_ < 1) tween->AddOnFinished(engine::Handle<engine::Component>(dsb()), "OnHideDun");
    }
    left = std::min<int64_t>(shield_, 0);
  }
  if (fill && tween) {
    const double share = shieldMax_ > 0 ? static_cast<double>(shield_) / shieldMax_ : 0;
    // The share is held at 0.01 or more, also for a broken shield. Here a full bar is 1, not 0.5:
    // 100 left of 400 gives 0.25.
    auto* run = ui::TweenFillAmount::Begin(fill, 0.3f, static_cast<float>(std::clamp(share, 0.01, 1.0)));
    if (run) run->PlayForward();
  }
  return left;
}

void BattleActor::OnHideDun() {
  core::Logger::LogWarning("OnHideDun");
  if (auto* fill = Object(kShieldFill); fill && fill->parent()) fill->parent()->SetActive(false);
  shield_ = 0;
}

void BattleActor::ChangeRage(int64_t amount) {
  CallIcon("ChangeRage", {Value(amount)});
}

void BattleActor::ChangeComboEnergy(int64_t amount) {
  auto* b = dsb();
  auto* record = Record();
  if (!b || !record) return;
  // With an icon, the change is passed on to it and the record is not touched here. Without one
  // the record is updated directly, within 0 to 100. The bar reads the record afterwards, so the
  // order matters.
  const bool hasIcon = Icon() != nullptr;
  if (hasIcon) {
    CallIcon("ChangeComboEnergy", {Value(amount)});
  } else {
    record->SetInt(keys::kComboEnergy,
                   static_cast<int32_t>(std::clamp<int64_t>(record->GetInt(keys::kComboEnergy, 0) + amount, 0, 100)));
  }
  TweenFill(kEnergyFill, std::clamp(record->GetInt(keys::kComboEnergy, 0) / 100.0f, 0.0f, 1.0f) * 0.5f, 0.3f, false);
}

// ---- buffs and popups ----

void BattleActor::AddBuff(int64_t key, bool flip, float scale) {
  // The same key may arrive again, and its old effect is removed first so that only one exists per
  // key.
  if (auto found = buffEffects_.find(key); found != buffEffects_.end()) {
    if (auto* effect = found->second.Get()) engine::DestroyImmediate(effect);
    buffEffects_.erase(found);
  }
  // The last two digits of the key are not part of the buff id: key 1234501 belongs to buff 12345.
  const int buffId = static_cast<int>(key / 100);
  const std::string effect = ui::GlobalStore().GetCsvString(keys::kBuffTable, std::to_string(buffId), "Effect");
  if (!effect.empty()) {
    if (auto* made = boot::QoResourceManager::LoadBuff(effect, Object(kBuffAnchor), {0, 0, -10}, scale, 0, flip))
      buffEffects_[key] = engine::Handle<engine::GameObject>(made);
  }
  if (TypesHave(buffId, 400) || TypesHave(buffId, 401)) SetBuffIdleFlag(true);
}

void BattleActor::RemoveBuff(int64_t key) {
  if (auto found = buffEffects_.find(key); found != buffEffects_.end()) {
    if (auto* effect = found->second.Get()) engine::DestroyImmediate(effect);
    buffEffects_.erase(found);
  }
  const int buffId = static_cast<int>(key / 100);
  // Type 300 is tied to the shield, so removing such a buff clears the shield at once, whatever is
  // left of it.
  if (TypesHave(buffId, 300)) OnHideDun();
  if (TypesHave(buffId, 400) || TypesHave(buffId, 401)) SetBuffIdleFlag(false);
  if (ui::GlobalStore().GetCsvInt(keys::kBuffTable, std::to_string(buffId), "resetScaleOnRemove").value_or(0) > 0)
    PlayGrow(false);
}

// Forward restarts from the small size, while backward shrinks from the size reached so far.
void BattleActor::PlayGrow(bool forward) {
  auto* holder = Object(kModelHolder);
  auto* grow = holder ? holder->GetComponent<engine::ui::TweenScale>() : nullptr;
  if (!grow) return;
  grow->SetEnabled(true);
  if (forward) {
    grow->ResetToBeginning();
    grow->PlayForward();
  } else {
    grow->PlayReverse();
  }
}

void BattleActor::PulseScale(float k) {
  auto* holder = Object(kModelHolder);
  auto* grow = holder ? holder->GetComponent<engine::ui::TweenScale>() : nullptr;
  auto* b = dsb();
  if (!grow || !b) return;
  const float base = b->GetFloat(std::string(fighter::kPulseBase), 0);
  // The stored base is multiplied by k for this one pulse: base 1 and k 1.2 run from 1.2 to 1.56.
  // OnMobScaleExEnd then puts the normal range back.
  grow->from = {base * k, base * k, 1};
  grow->to = {1.3f * base * k, 1.3f * base * k, 1};
  grow->SetEnabled(true);
  grow->ResetToBeginning();
  grow->SetOnFinished([handle = engine::Handle<engine::Component>(b)](engine::ui::UITweener&) {
    if (auto* behaviour = dynamic_cast<ui::QoScirptBehaviour*>(handle.Get()))
      behaviour->MemberCallDelayed("OnMobScaleExEnd", {}, 0);
  });
  grow->PlayForward();
}

void BattleActor::OnMobScaleExEnd() {
  auto* holder = Object(kModelHolder);
  auto* grow = holder ? holder->GetComponent<engine::ui::TweenScale>() : nullptr;
  auto* b = dsb();
  if (!grow || !b) return;
  const float base = b->GetFloat(std::string(fighter::kPulseBase), 0);
  grow->from = {base, base, 1};
  grow->to = {1.3f * base, 1.3f * base, 1};
  // Without this the callback would stay on the shared tween and fire after every later PlayGrow
  // too.
  grow->ClearOnFinished();
}

bool BattleActor::BuffNameDue() const {
  // The whole seconds from now to the earliest next name, truncated: 0 or more means too early.
  const double now = engine::Time::unscaledTime();
  // The cast truncates towards zero, so half a second past the time still gives 0 and is not due.
  // Only a full second past it gives -1. With the 0.02 s added in ShowBuffNameNow, names are about
  // 1.02 s apart.
  return nextBuffNameTime_ <= 0 || static_cast<int64_t>(nextBuffNameTime_ - now) < 0;
}

void BattleActor::ShowBuffName(int64_t buffId) {
  // At most one name a second or so (by real time): names that come too early wait in this fighter's queue,
  // served in order by one retry every 0.01 s; a full queue drops the newest (logged).
  if (pendingBuffNames_.empty() && BuffNameDue()) {
    ShowBuffNameNow(buffId);
    return;
  }
  if (pendingBuffNames_.size() >= kMaxPendingBuffNames) {
    core::Logger::LogWarning("BattleActor: buff name " + std::to_string(buffId) + " dropped, " +
                             std::to_string(kMaxPendingBuffNames) + " already wait");
    return;
  }
  pendingBuffNames_.push_back(buffId);
  // Only the first waiting name starts the retry. Later ones join the queue, so a single chain of
  // calls runs at a time.
  if (pendingBuffNames_.size() == 1) Later("BattleActor.ShowNextBuffName", {}, 0.01f);
}

void BattleActor::ShowNextBuffName() {
  if (pendingBuffNames_.empty()) return;
  if (BuffNameDue()) {
    const int64_t buffId = pendingBuffNames_.front();
    pendingBuffNames_.pop_front();
    ShowBuffNameNow(buffId);
    // The chain ends with the queue; the next name that has to wait starts a new one.
    if (pendingBuffNames_.empty()) return;
  }
  Later("BattleActor.ShowNextBuffName", {}, 0.01f);
}

void BattleActor::ShowBuffNameNow(int64_t buffId) {
  // Set before the name is looked up, so a buff without a name also uses up its turn.
  nextBuffNameTime_ = engine::Time::unscaledTime() + 0.02;
  const std::string name = ui::GlobalStore().GetCsvString(keys::kBuffTable, std::to_string(buffId), "WuHunName");
  if (name.empty() || !Record()) return;
  auto* anchor = Object(kEffectAnchor);
  auto* object = gameObject();
  if (!anchor || !object) return;
  auto* popup = ui::QoScirptBehaviour::NewInstance(kBuffNameTemplate, anchor, {0, 140, -10});
  if (!popup) return;
  popup->MemberCall("SetData", std::vector<Value>{Value(name)});
  if (object->parent()) popup->gameObject()->SetParent(object->parent(), true);
  popup->gameObject()->SetLocalScale({1, 1, 1});
}

void BattleActor::PlayEffect(const std::string& path, bool flip, float scale, float destroyTime) {
  if (path.empty() || path == "0") return;
  const size_t slash = path.rfind('/');
  // Only the part after the last slash is used: "fx/hit.P" loads "hit.P". A path without a slash
  // is taken whole.
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  boot::QoResourceManager::LoadEffect(file, Object(kEffectAnchor), {0, 0, -10}, scale, destroyTime, flip);
}

// Items fly out alternately to the left and right, 0.13 s apart: three items start at 0, 0.13 and
// 0.26 s with directions -1, 1 and -1. Anything but a list is ignored.
void BattleActor::DropItems(const Value& ids) {
  if (!ids.IsList()) return;
  int direction = -1;
  float delay = 0;
  for (const Value& id : ids.AsList()) {
    Later("BattleActor.DropOneItem", {id, Value(direction)}, delay);
    direction = -direction;
    delay += 0.13f;
  }
}

void BattleActor::DropOneItem(int64_t id, int direction) {
  auto* object = gameObject();
  if (!object) return;
  auto* item = ui::QoScirptBehaviour::NewInstance(kDropItemTemplate, object, {0, 0, 0}, {0.6f, 0.6f, 1});
  if (!item) return;
  item->MemberCall("SetData", std::vector<Value>{Value(id)});
  // Moved to the fighter's parent before the flight is computed, so that the start and end points
  // are in the same space and the item stays if the fighter goes.
  if (object->parent()) item->gameObject()->SetParent(object->parent(), true);
  const int a = app::Global::RandomRange(10, 100), bRange = app::Global::RandomRange(10, 50),
            c = app::Global::RandomRange(1, 10);
  // c decides whether the item flies up or down: above 4 it rises by bRange, otherwise it sinks by
  // it. z changes by a tenth of that.
  const float h = static_cast<float>(c > 4 ? bRange : -bRange);
  const Vector3 from = item->gameObject()->localPosition();
  if (auto* fly = engine::ui::TweenPosition::Begin(item->gameObject(), 0.4f,
                                                   {from.x + a * direction, from.y + h, from.z + 0.1f * h})) {
    fly->from = from;
    fly->PlayForward();
  }
}

void BattleActor::ShowValuePopup(int64_t value, bool flag) {
  if (value == 0) return;
  // The popup is shifted towards the middle of the field: right for fighters on the left, left for
  // the others.
  const Vector3 at{Position() < 10 ? 150.0f : -150.0f, 200, -300};
  if (auto* bar = NewNumber(kValuePopupTemplate, at))
    if (auto* behaviour = bar->GetComponent<ui::QoScirptBehaviour>())
      behaviour->MemberCall("SetData", std::vector<Value>{Value(value), Value(flag), Value(value > 0)});
}

void BattleActor::ShowInfoBar(bool show, const std::string& name, int64_t code) {
  auto* b = dsb();
  const int general = b ? b->GetInt(std::string(fighter::kCharId), 0) : 0;
  // The last two digits must suit the general: 0-9 for 1003 and 4003, 10-19 for 1023 and 4023. The
  // two digits before them are the colour quality, so code 1012 has low 12 and quality 10. If they
  // do not match, the name stays and only the bar is switched.
  const int64_t low = code % 100;
  const bool matches = (low >= 0 && low <= 9 && (general == 1003 || general == 4003)) ||
                       (low >= 10 && low <= 19 && (general == 1023 || general == 4023));
  if (!name.empty() && matches) {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kNameLabel)) {
      label->SetLiteralText(name);
      home::HomeServices::Instance().callNetwork(
          "SetPartnerQualityColor",
          {Value(static_cast<int32_t>((code % 10000) / 100)), Value(), ItemValue(labels, kNameLabel)});
    }
  }
  if (auto* bar = Object(kInfoBar)) bar->SetActive(show);
}

// ---- fades and attachments ----

void BattleActor::FadeModel(float d, float from, float to) {
  auto* model = model_.Get();
  auto* renderer = RendererUnder(model);
  if (!renderer) return;
  // The start alpha is set at once, so the model does not show at its old alpha before the tween's
  // first step. Without a renderer nothing fades.
  renderer->SetAlpha(from);
  if (auto* fade = ui::TweenActorAlpha::Begin(renderer->gameObject(), d, to)) {
    fade->from = from;
    fade->method = engine::ui::UITweener::Method::EaseOut;
    fade->PlayForward();
  }
}

void BattleActor::FadeAlpha(float d, float from, float to, bool withBar) {
  auto* object = gameObject();
  if (!object) return;
  // Covers every skeleton below the fighter, where FadeModel fades just the one of its model.
  for (auto* renderer : object->GetComponentsInChildren<boot::SkeletonRenderer>(true)) {
    renderer->SetAlpha(from);
    if (auto* fade = ui::TweenActorAlpha::Begin(renderer->gameObject(), d, to)) {
      fade->from = from;
      fade->PlayForward();
    }
  }
  if (auto* fade = engine::ui::TweenAlpha::Begin(object, d, to)) fade->PlayForward();
  if (!withBar) return;
  if (auto* bar = Object(kGroundBar))
    if (auto* fade = engine::ui::TweenAlpha::Begin(bar, d, to)) fade->PlayForward();
  // A target of 0.5 or more counts as appearing. The mark and glow then come at the end of the
  // fade and the attachments 0.1 s before it; otherwise the mark and glow go at once and the
  // attachments after 0.5 s.
  if (to >= 0.5f) {
    Later("BattleActor.ShowComboMark", {}, d);
    Later("BattleActor.ShowComboGlow", {}, d);
    Later("BattleActor.RefreshAttachments", {Value(false)}, std::max(0.0f, d - 0.1f));
  } else {
    if (auto* mark = comboMark_.Get()) mark->SetActive(false);
    if (auto* record = Record())
      if (auto* glow = record->GetObject(keys::kComboGlow, Value()).ObjectAs<engine::GameObject>())
        glow->SetActive(false);
    Later("BattleActor.RefreshAttachments", {Value(true)}, 0.5f);
  }
}

void BattleActor::RefreshAttachments(bool remove) {
  auto* anchor = Object(kAttachAnchor);
  if (!anchor) return;
  // Removing empties the anchor but keeps the anchor itself, so a later call with false can fill
  // it again from the stored values.
  if (remove) {
    engine::DestroyChildren(anchor);
    return;
  }
  auto* b = dsb();
  if (!b) return;
  home::HomeServices::Instance().callNetwork(
      "AttachPartnerBoneEffects",
      {ItemValue(gameObjects, kAttachAnchor), Value(b->GetInt(std::string(fighter::kCharId), 0)),
       Value(b->GetInt(std::string(fighter::kQuality), 0)), Value(b->GetInt(std::string(fighter::kSkinLevel), 0)),
       model_.Get() ? Value::Weak(RendererUnder(model_.Get())) : Value(),
       Value(b->GetInt(std::string(fighter::kAttachCode), 0))});
}

// ---- combination mark ----

void BattleActor::CreateComboMark() {
  // A fighter has at most one mark; a second call leaves the existing one.
  if (comboMark_.Get()) return;
  auto* bar = Object(kGroundBar);
  if (!bar || !bar->parent()) return;
  const Vector3 at = bar->localPosition();
  // The mark becomes a sibling of the bar, 10 units before it in z, so it needs the bar to have a
  // parent.
  auto* mark = ui::QoScirptBehaviour::NewInstance(kComboMarkTemplate, bar->parent(), {at.x, at.y, at.z - 10});
  if (!mark) return;
  mark->SetObject("record", dsb() ? dsb()->GetObject(std::string(fighter::kRecord)) : Value());
  mark->SetObject("owner", Value::Weak(dsb()));
  comboMark_ = engine::Handle<engine::GameObject>(mark->gameObject());
  auto* panel = bar->GetComponent<engine::ui::Panel>();
  // If the bar is faded out the mark starts hidden too, and ShowComboMark brings it up later.
  if (panel && panel->alpha() < 0.5f) mark->gameObject()->SetActive(false);
}

void BattleActor::SetComboMark(bool remove) {
  if (!comboMark_.Get()) CreateComboMark();
  if (!remove) return;
  if (auto* mark = comboMark_.Get())
    if (auto* behaviour = mark->GetComponent<ui::QoScirptBehaviour>()) behaviour->MemberCall("Delete");
  comboMark_ = {};
}

// The mark is gone: the next full energy may make a new one (else the combination skill could be cast only once
// a fight).
void BattleActor::ClearComboMark() {
  comboMark_ = {};
  if (auto* b = dsb()) b->SetBool(std::string(fighter::kComboReady), false);
}

// ---- registration ----

namespace {

// Members the playback calls with the class prefix are reached by both spellings, with the same defaults.
template <typename F>
void BothNames(engine::binding::ClassBinding<BattleActor>& binding, const std::string& name, F f,
               std::vector<Value> defaults = {}) {
  // The first registration copies the defaults, because the second one moves them away.
  binding.Method(std::string(BattleActor::kClassName) + "." + name, f).Defaults(defaults);
  binding.Method(name, f).Defaults(std::move(defaults));
}

}  // namespace

// The names given here are what Later, MemberCall and the playback use as text. Renaming a member
// means changing those strings as well, since the compiler does not check them.
void BattleActor::Register() {
  using A = BattleActor;
  engine::binding::ClassBinding<A> b(ui::RegisterNativePanel<A>(std::string(kClassName)));
  const Value no(false), zero(0), one(1.0);
  // These members are registered here under the bare name only, so a delayed SetCurAniType has to
  // be written without the class prefix, as ChangeHp does.
  b.Method("OnPanelClick", &A::OnPanelClick)
      .Method("OnPanelRemove", &A::OnPanelRemove)
      .Method("SetCurAniType", &A::SetCurAniType)
      .Defaults({zero})
      .Method("OnWalkEnd", &A::OnWalkEnd)
      .Method("OnEndJiFei", &A::OnEndJiFei)
      .Method("OnHideDun", &A::OnHideDun)
      .Method("OnMobScaleExEnd", &A::OnMobScaleExEnd);
  BothNames(b, "Setup", &A::Setup, {Value(), zero});
  BothNames(b, "PreloadModel", &A::PreloadModel, {Value()});
  BothNames(b, "ResetToRecord", &A::ResetToRecord);
  BothNames(b, "PlaceAtEntry", &A::PlaceAtEntry, {no});
  BothNames(b, "WalkIn", &A::WalkIn);
  BothNames(b, "WalkOut", &A::WalkOut);
  BothNames(b, "StandInPlace", &A::StandInPlace);
  BothNames(b, "DisableStagedHurt", &A::DisableStagedHurt);
  BothNames(b, "MoveTo", &A::MoveTo, {Value(core::ValueList{zero, zero}), zero});
  BothNames(b, "MoveHome", &A::MoveHome, {zero});
  BothNames(b, "MoveToSlot", &A::MoveToSlot, {zero});
  // The kind stored while the fighter was busy is played again (a hurt kind ends as the animation's end would).
  BothNames(b, "ReplayKind", [](A& a) {
    auto* behaviour = a.dsb();
    if (!behaviour) return;
    const int kind = behaviour->GetInt(std::string(fighter::kAniType), 0);
    // Cleared first because SetCurAniType refuses to leave the dead kind and treats a lying one
    // specially. With 0 stored, those two kinds can start again on the new skeleton.
    behaviour->SetInt(std::string(fighter::kAniType), 0);
    if (kind == aniKind::kHurt)
      a.OnAnimEnd();
    else
      a.SetCurAniType(kind);
  });
  BothNames(b, "PlayHurt", &A::PlayHurt, {zero});
  BothNames(b, "ChangeHp", &A::ChangeHp, {zero, no, no, no, no});
  BothNames(b, "ChangeShield", &A::ChangeShield, {zero});
  BothNames(b, "ChangeRage", &A::ChangeRage, {zero});
  BothNames(b, "ChangeComboEnergy", &A::ChangeComboEnergy, {zero});
  BothNames(b, "AddBuff", &A::AddBuff, {zero, no, one});
  BothNames(b, "RemoveBuff", &A::RemoveBuff, {zero});
  BothNames(b, "ShowBuffName", &A::ShowBuffName, {zero});
  BothNames(b, "ShowNextBuffName", &A::ShowNextBuffName);
  BothNames(b, "PlayEffect", &A::PlayEffect, {Value(""), no, one, zero});
  BothNames(b, "DropItems", &A::DropItems, {Value()});
  BothNames(b, "DropOneItem", &A::DropOneItem, {zero, Value(1)});
  BothNames(b, "ShowInfoBar", &A::ShowInfoBar, {no, Value(""), zero});
  BothNames(b, "FadeAlpha", &A::FadeAlpha, {zero, zero, zero, no});
  BothNames(b, "FadeModel", &A::FadeModel, {zero, zero, zero});
  BothNames(b, "SetCurSkill", &A::SetCurSkill, {zero});
  BothNames(b, "SetComboMark", &A::SetComboMark, {no});
  BothNames(b, "CreateComboMark", &A::CreateComboMark);
  BothNames(b, "ClearComboMark", &A::ClearComboMark);
  BothNames(b, "ShowComboMark", &A::ShowComboMark);
  BothNames(b, "ShowComboGlow", &A::ShowComboGlow);
  BothNames(b, "ResetBar", &A::ResetBar);
  BothNames(b, "LayBarOnGround", &A::LayBarOnGround);
  BothNames(b, "SetFlipped", &A::SetFlipped, {no});
  BothNames(b, "FaceBySide", &A::FaceBySide);
  BothNames(b, "FlipNameLabel", &A::FlipNameLabel);
  BothNames(b, "GetQualityColor",
            [](A&, int quality) {
              // The fixed array is returned as a vector of four floats for the binding.
              const auto c = GetQualityColor(quality);
              return std::vector<float>(c.begin(), c.end());
            },
            {zero});
  BothNames(b, "ToFieldPoint", [](A&, float x, float y) { return ToFieldPoint(x, y); }, {zero, zero});
  BothNames(b, "DepthScale", [](A&, float y) { return DepthScale(y); }, {zero});
  BothNames(b, "ApplyDepthScale", &A::ApplyDepthScale);
  BothNames(b, "SetBuffIdleFlag", &A::SetBuffIdleFlag, {no});
  BothNames(b, "SetExtraIdleFlag", &A::SetExtraIdleFlag, {no});
  BothNames(b, "StoreAnimLength", &A::StoreAnimLength);
  BothNames(b, "PulseScale", &A::PulseScale, {one});
  BothNames(b, "PlayGrow", &A::PlayGrow, {no});
  BothNames(b, "SetIgnoreTimeScale", &A::SetIgnoreTimeScale, {no});
  BothNames(b, "SetAnimSpeed", &A::SetAnimSpeed, {one});
  BothNames(b, "ShowValuePopup", &A::ShowValuePopup, {zero, no});
  BothNames(b, "UsesRelicLook", &A::UsesRelicLook, {zero});
  BothNames(b, "LoadRelicSkillLooks", &A::LoadRelicSkillLooks);
  BothNames(b, "RefreshAttachments", &A::RefreshAttachments, {no});
  BothNames(b, "StartBounce", &A::StartBounce);
  BothNames(b, "StopBounce", &A::StopBounce);
  BothNames(b, "OnAnimEnd", &A::OnAnimEnd);
  BothNames(b, "DestroySelf", &A::DestroySelf);
  BothNames(b, "GetBaseModelName",
            [](A&, int general, int lookLevel, int variant) { return GetBaseModelName(general, lookLevel, variant); },
            {zero, zero, zero});
  BothNames(b, "GetModelName",
            [](A&, int general, int quality, int lookLevel, int variant) {
              return GetModelName(general, quality, lookLevel, variant);
            },
            {zero, zero, zero, zero});
}

}  // namespace game::battle::scene

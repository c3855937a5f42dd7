// Layers by type with the battle guard; the sliding switch.
#include "ui/QoUIManager.h"

#include "app/AppKeys.h"
#include "core/Logger.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Tween.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace ui {

// Maps layer types to the objects a template assigned to the manager, and shows or hides them
// through a class-wide handle that Start sets and OnDestroy clears. Without a registered manager
// the show and hide calls do nothing, while MainLayer and PopLayer fall back to the main scene's
// root. The switch component uses the same handle to pick a parent layer, lets the panel cache
// show its named panel, and moves panels with a position tween. When hiding with a slide it waits
// for the slide and then closes the panel through the cache. Both components receive their fields
// from templates by name.
engine::Handle<QoUIManager> QoUIManager::instance;

namespace {
// The pointer to member lets both roots share one fallback, which applies when there is no manager
// and also when its slot is empty or the object in it is gone.
engine::GameObject* LayerOrSceneRoot(engine::Handle<engine::GameObject> QoUIManager::*slot) {
  if (auto* manager = QoUIManager::instance.Get())
    if (auto* layer = (manager->*slot).Get()) return layer;
  return engine::GameObject::Find(app::SceneName::kMainMenuRoot);
}
}  // namespace

engine::GameObject* MainLayer() {
  return LayerOrSceneRoot(&QoUIManager::goAllMainPanel);
}
engine::GameObject* PopLayer() {
  return LayerOrSceneRoot(&QoUIManager::goAllPopPanel);
}

// Null stands for a slot that is empty or whose object is gone, so callers have to test the
// result. `Main` is the city's own panel; `Other` is the root that MainLayer also returns.
engine::GameObject* QoUIManager::Layer(PanelType type) const {
  switch (type) {
    case PanelType::Main:
      return goPanelMain.Get();
    case PanelType::Battle:
      return goPanelBattle.Get();
    case PanelType::Other:
      return goAllMainPanel.Get();
    case PanelType::Pop:
      return goAllPopPanel.Get();
    case PanelType::Turorial:
      return goPanelTutorial.Get();
    case PanelType::Map:
      return texMap.Get() ? texMap.Get()->gameObject() : nullptr;
  }
  // Reached only by a number outside the enum, which a cast integer can hold.
  return nullptr;
}

void QoUIManager::ShowLayer(PanelType type, bool playTweens) {
  QoUIManager* manager = instance.Get();
  if (!manager) return;
  engine::GameObject* layer = manager->Layer(type);
  if (!layer) return;
  // The main city stays hidden while a battle is shown: the battle scene's object is found only while it is shown.
  if (type == PanelType::Main && engine::GameObject::Find(app::SceneName::kBattleField)) return;
  // A layer already shown is left alone, so its entrance tweens do not start over.
  if (layer->activeSelf()) return;
  layer->SetActive(true);
  if (!playTweens) return;
  // Has to follow SetActive: the search leaves out inactive objects and would find no tweens in a
  // layer still hidden.
  for (auto* tween : layer->GetComponentsInChildren<engine::ui::UITweener>(false)) {
    if (tween->tweenGroup != 1) continue;
    // Rewound first, so a tween that already reached its end plays in full again.
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void QoUIManager::HideLayer(PanelType type) {
  QoUIManager* manager = instance.Get();
  if (!manager) return;
  if (engine::GameObject* layer = manager->Layer(type); layer && layer->activeSelf()) layer->SetActive(false);
}

void QoUIManager::Start() {
  // Until this runs, ShowLayer and HideLayer have no effect. A manager started later takes the
  // handle over from an earlier one.
  instance = engine::Handle<QoUIManager>(this);
  // The fallback size only fills the log line.
  const auto screen = engine::ui::EventSystem::Current() ? engine::ui::EventSystem::Current()->screenSize()
                                                         : engine::render::SizeI{960, 640};
  core::Logger::LogWarning("Screen.width=" + std::to_string(screen.width) +
                           "Screen.height=" + std::to_string(screen.height));
}

void QoUIManager::OnDestroy() {
  // If the next manager started before this one is destroyed, the handle already points to the
  // next one and must stay.
  if (instance.Get() == this) instance.reset();
}

core::Status QoUIManager::SetTemplateField(std::string_view field, const core::Value& value,
                                           engine::ui::TemplateContext& context) {
  // Matched with `names` by index: a new slot goes to the same place in both arrays, or a template
  // field would fill the wrong slot.
  engine::Handle<engine::GameObject>* slots[] = {&goPanelMain,      &goPanelMainCenter, &goPanelMainLeft,
                                                 &goPanelMainRight, &goPanelBattle,     &goAllMainPanel,
                                                 &goAllPopPanel,    &goPanelTutorial};
  static constexpr std::string_view names[] = {"goPanelMain",      "goPanelMainCenter", "goPanelMainLeft",
                                               "goPanelMainRight", "goPanelBattle",     "goAllMainPanel",
                                               "goAllPopPanel",    "goPanelTutorial"};
  for (size_t i = 0; i < std::size(names); ++i) {
    if (field == names[i]) {
      *slots[i] = engine::Handle<engine::GameObject>((value.ObjectAs<engine::GameObject>()
                                                          ? value.ObjectAs<engine::GameObject>()
                                                          : context.ResolveReference(value)));
      return {};
    }
  }
  if (field == "texMap") {
    // The template refers to an object and the texture widget is taken from it. An object without
    // one leaves the handle empty, and the field still counts as set.
    engine::GameObject* object =
        (value.ObjectAs<engine::GameObject>() ? value.ObjectAs<engine::GameObject>() : context.ResolveReference(value));
    texMap = engine::Handle<engine::ui::UITexture>(object ? object->GetComponent<engine::ui::UITexture>() : nullptr);
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

void QoUIManager::RemapReferences(const engine::CloneMap& map) {
  // Turns the handles into those of the copied hierarchy. A new handle field has to be added here
  // as well, or it is not mapped.
  for (auto* slot : {&goPanelMain, &goPanelMainCenter, &goPanelMainLeft, &goPanelMainRight, &goPanelBattle,
                     &goAllMainPanel, &goAllPopPanel, &goPanelTutorial})
    *slot = map.MapHandle(*slot);
  texMap = map.MapHandle(texMap);
}

void QoSwitchPanel::OnShow() {
  // Saved before `pos` becomes the start point of the effect. The new point carries the same z, so
  // repeated shows keep the depth while the template's x and y are lost.
  z = pos.z;
  if (moveEff == MoveEff::TopToBom) pos = {0, 1500, z};
  if (moveEff == MoveEff::RightToLeft) pos = {2000, 0, z};
  QoUIManager* manager = QoUIManager::instance.Get();
  // 0 means the full-screen root, 1 the pop-up root. With another number `obj` stays what the
  // template or an earlier hide made it.
  if (mTransform == 0 || mTransform == 1) {
    engine::GameObject* layer =
        manager ? (mTransform == 0 ? manager->goAllMainPanel.Get() : manager->goAllPopPanel.Get()) : nullptr;
    QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel(panelClassName, layer, pos);
    if (!panel) return;
    obj = engine::Handle<engine::GameObject>(panel->gameObject());
  }
  engine::GameObject* target = obj.Get();
  if (!target) return;
  if (moveEff == MoveEff::RightToLeft) {
    // With the default z of -250, a panel just shown at {2000, 0, -250} slides to {0, 0, -250} in
    // 0.3 s. `from` is then set to where the object stands, so the slide starts there.
    auto* tween = engine::ui::TweenPosition::Begin(target, kSlideSeconds, {0, 0, z});
    if (tween) tween->from = target->localPosition();
    return;
  }
  QoScirptBehaviour::ShowHotUpdatePanel(panelClassName, manager ? manager->goAllMainPanel.Get() : nullptr, pos);
}

void QoSwitchPanel::OnHide() {
  z = pos.z;
  QoScirptBehaviour* panel = QoScirptBehaviour::FindHotUpdatePanel(panelClassName);
  // Hiding a panel that was never opened or is already gone does nothing.
  if (!panel) return;
  obj = engine::Handle<engine::GameObject>(panel->gameObject());
  if (moveEff == MoveEff::None) {
    QoScirptBehaviour::CloseHotUpdatePanel(panelClassName, false);
    return;
  }
  const engine::Vector3 target =
      moveEff == MoveEff::TopToBom ? engine::Vector3{0, 1500, z} : engine::Vector3{2000, 0, z};
  auto* tween = engine::ui::TweenPosition::Begin(obj.Get(), kSlideSeconds, target);
  if (tween) tween->from = obj.Get()->localPosition();
  StartRoutine(CloseAfterSlide());
}

engine::Routine QoSwitchPanel::CloseAfterSlide() {
  // The 0.4 s must stay longer than the 0.3 s slide, or the panel would start closing while it
  // still moves. The panel is looked up by name again afterwards, so one removed in the meantime
  // is simply not found.
  co_await engine::Wait(kCloseSeconds);
  QoScirptBehaviour::CloseHotUpdatePanel(panelClassName, false);
}

core::Status QoSwitchPanel::SetTemplateField(std::string_view field, const core::Value& value,
                                             engine::ui::TemplateContext& context) {
  if (field == "moveEff" || field == "mTransform") {
    auto number = value.ToInt32();
    if (!number) return core::Fail(std::string(field) + " expects a number");
    if (field == "moveEff")
      moveEff = static_cast<MoveEff>(*number);
    else
      mTransform = *number;
    return {};
  }
  if (field == "isShow") {
    // Only a real boolean is taken; a number such as 1 is refused.
    if (!value.IsBool()) return core::Fail("isShow expects true or false");
    isShow = value.AsBool();
    return {};
  }
  if (field == "panelClassName") {
    if (!value.IsString()) return core::Fail("panelClassName expects a text");
    panelClassName = value.AsString();
    return {};
  }
  if (field == "obj") {
    obj = engine::Handle<engine::GameObject>((
        value.ObjectAs<engine::GameObject>() ? value.ObjectAs<engine::GameObject>() : context.ResolveReference(value)));
    return {};
  }
  if (field == "pos") {
    // The length is strict but the entries are not: one that does not convert to a number becomes
    // 0, so a list of 5, null and -250 would give {5, 0, -250} if null has no number form.
    if (!value.IsList() || value.AsList().size() != 3) return core::Fail("pos expects three numbers");
    const auto& list = value.AsList();
    pos = {static_cast<float>(list[0].ToDouble().value_or(0)), static_cast<float>(list[1].ToDouble().value_or(0)),
           static_cast<float>(list[2].ToDouble().value_or(0))};
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

}  // namespace ui

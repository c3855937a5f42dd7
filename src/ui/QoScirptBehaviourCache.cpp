// The class-wide panel framework: templates by file name, the panel cache, rows, the shared ProcessNetwork panel.
#include <set>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/ui/PanelDepth.h"
#include "engine/ui/Tween.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace ui {

// Opens, shows, hides and closes panels by template file name, with at most one cache entry per
// name in a class-wide map of handles. A name first goes through the alias table; the show calls
// then reuse the cached panel, or build one from its template and set its depth. Closing either
// deletes the object without a wait or plays its entrance tweens backwards and leaves a routine to
// hide or delete it. Rows made by NewInstance stay outside the map, and the ProcessNetwork panel
// has a handle of its own. An entry can outlive its object, so the show and close calls look
// panels up through FindHotUpdatePanel, which filters dead ones.
std::map<std::string, engine::Handle<QoScirptBehaviour>, std::less<>> QoScirptBehaviour::allHotUpdatePanels;
engine::Handle<QoScirptBehaviour> QoScirptBehaviour::mDsbProcessNetwork;

namespace {

constexpr engine::Vector3 kDefaultPosition{0, 0, -5};
constexpr engine::Vector3 kRowSpawn{0, 0, 5};
constexpr int kEntranceGroup = 1;

// A file name comes from scripts and replies: it must stay inside the template folders.
bool SafeFileName(std::string_view name) {
  // Two dots are refused anywhere, so "a..b" fails as well as "../a". The colon test also keeps
  // out drive prefixes such as "c:".
  return !name.empty() && name.find("..") == std::string_view::npos && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find(':') == std::string_view::npos;
}

std::shared_ptr<engine::ui::UiTemplate> DefaultTemplateSource(std::string_view fileName) {
  auto& host = app::AppHost::Current();
  // The interface folder wins when both folders hold the name; the prefab folder is tried only
  // after a miss.
  if (auto found = host.LoadBuiltinTemplate(std::string(Name::kInterfaceFolder) + std::string(fileName))) return found;
  return host.LoadBuiltinTemplate(std::string(Name::kInterfacePrefabFolder) + std::string(fileName));
}

std::map<std::string, std::string, std::less<>>& TemplateAliases() {
  // Built on first use, so an alias can be registered before this file's own globals are
  // initialised.
  static std::map<std::string, std::string, std::less<>> aliases;
  return aliases;
}

std::set<std::string, std::less<>>& OverLayerPanels() {
  static std::set<std::string, std::less<>> names;
  return names;
}

// A panel opening (new, or shown again after it was hidden) starts from its own depths: it draws over the raised
// panels it opens after (its opener's pop-ups over a raised opener), and one registered to open over its layer over
// every other panel shown there. A show while it is open moves nothing, so its own pop-ups stay above it.
void PlaceOpened(std::string_view fileName, engine::GameObject* object) {
  // Lifts left from the last opening are dropped before new ones are worked out. The lift over the
  // whole layer comes last and needs a parent, since it is measured among the panels there.
  engine::ui::DropLifts(object);
  engine::ui::KeepOverRaisedPanels(object);
  if (object->parent() && OverLayerPanels().contains(fileName))
    engine::ui::LiftOverPanels(object, object->parent(), nullptr, true);
}

std::vector<engine::ui::UITweener*> GroupTweens(engine::GameObject* object, bool includeInactive) {
  std::vector<engine::ui::UITweener*> found;
  for (auto* tween : object->GetComponentsInChildren<engine::ui::UITweener>(includeInactive))
    if (tween->tweenGroup == kEntranceGroup) found.push_back(tween);
  return found;
}

}  // namespace

// Replaceable at run time. An empty function is allowed and makes LoadHotUpdatePrefab find no
// template; ResetClassState puts the default back.
std::function<std::shared_ptr<engine::ui::UiTemplate>(std::string_view)> QoScirptBehaviour::templateSource =
    DefaultTemplateSource;

void QoScirptBehaviour::AddTemplateAlias(std::string alias, std::string fileName) {
  TemplateAliases().insert_or_assign(std::move(alias), std::move(fileName));
}

void QoScirptBehaviour::OpenOverItsLayer(std::string fileName) {
  // PlaceOpened compares names after alias lookup, so the name to register is the template's file
  // name, not an alias for it.
  OverLayerPanels().insert(std::move(fileName));
}

// Follows one alias step; a name without an alias comes back unchanged. The view points into the
// caller's text or into the alias table, so it must not outlive that text or a new registration of
// the same alias.
std::string_view QoScirptBehaviour::TemplateFileName(std::string_view name) {
  const auto& aliases = TemplateAliases();
  auto it = aliases.find(name);
  return it == aliases.end() ? name : std::string_view(it->second);
}

std::shared_ptr<engine::ui::UiTemplate> QoScirptBehaviour::LoadHotUpdatePrefab(std::string_view fileName) {
  // Resolved before the check, so the target of an alias has to pass the name test too.
  fileName = TemplateFileName(fileName);
  if (!SafeFileName(fileName)) {
    core::Logger::LogWarning("refused template name " + std::string(fileName));
    return nullptr;
  }
  return templateSource ? templateSource(fileName) : nullptr;
}

// Gives null for a name never opened, for a panel whose object is gone and for one already being
// destroyed, so a new panel can be built while the old one is still on its way out.
QoScirptBehaviour* QoScirptBehaviour::FindHotUpdatePanel(std::string_view fileName) {
  fileName = TemplateFileName(fileName);
  auto it = allHotUpdatePanels.find(fileName);
  if (it == allHotUpdatePanels.end()) return nullptr;
  QoScirptBehaviour* panel = it->second.Get();
  return panel && !panel->destroying() ? panel : nullptr;
}

// Works only on a panel already in the cache and leaves its position alone; an unknown name does
// nothing. The overloads with a parent build the panel when it is absent.
void QoScirptBehaviour::ShowHotUpdatePanel(std::string_view fileName) {
  if (QoScirptBehaviour* panel = FindHotUpdatePanel(fileName)) {
    engine::GameObject* object = panel->gameObject();
    // Must be read before SetActive: afterwards the object is active in either case, and a panel
    // shown again would not be placed.
    const bool opening = !object->activeSelf();
    object->SetActive(true);
    app::QoMain::PlayTweens(object, kEntranceGroup, true, true, false);
    if (opening) PlaceOpened(TemplateFileName(fileName), object);
  }
}

QoScirptBehaviour* QoScirptBehaviour::ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent) {
  return ShowHotUpdatePanel(fileName, parent, kDefaultPosition);
}

QoScirptBehaviour* QoScirptBehaviour::ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent,
                                                         engine::Vector3 position) {
  fileName = TemplateFileName(fileName);
  // A cached panel stays under the parent it was built with: `parent` counts only for a new one,
  // while `position` is applied on each call.
  if (QoScirptBehaviour* panel = FindHotUpdatePanel(fileName)) {
    engine::GameObject* object = panel->gameObject();
    const bool opening = !object->activeSelf();
    object->SetActive(true);
    app::QoMain::PlayTweens(object, kEntranceGroup, true, true, false);
    object->SetLocalPosition(position);
    if (opening) PlaceOpened(fileName, object);
    return panel;
  }
  auto prototype = LoadHotUpdatePrefab(fileName);
  if (!prototype) {
    core::Logger::LogWarning(std::string(LogText::kCantLoad) + std::string(fileName));
    return nullptr;
  }
  engine::GameObject* object = engine::GameObject::Instantiate(prototype->prototype(), position, {0, 0, 0});
  if (!object) return nullptr;
  object->SetParent(parent);
  // Set again after SetParent, so that the position is counted in the parent's space.
  object->SetLocalPosition(position);
  object->SetLocalScale(engine::Vector3::One());
  auto* behaviour = object->GetComponent<QoScirptBehaviour>();
  if (!behaviour) return nullptr;
  // A dead handle may still sit under this name, and emplace leaves an existing entry as it is.
  // Without the erase the new panel would never be found.
  allHotUpdatePanels.erase(std::string(fileName));
  allHotUpdatePanels.emplace(std::string(fileName), engine::Handle<QoScirptBehaviour>(behaviour));
  PlaceOpened(fileName, object);
  return behaviour;
}

void QoScirptBehaviour::CloseHotUpdatePanel(std::string_view fileName, bool deleteIt) {
  fileName = TemplateFileName(fileName);
  QoScirptBehaviour* panel = FindHotUpdatePanel(fileName);
  if (!panel) return;
  engine::GameObject* object = panel->gameObject();
  if (deleteIt) {
    // The entry goes first, so a show of the same name right after this builds a fresh panel.
    allHotUpdatePanels.erase(std::string(fileName));
    app::QoMain::DestoryDelay(object, 0);
    return;
  }
  // A panel under a hidden parent is switched off directly, without closing tweens, and its entry
  // stays in the cache.
  if (!object->activeInHierarchy()) {
    object->SetActive(false);
    return;
  }
  // The tweens must be running before the routine starts: it looks for enabled ones and would
  // otherwise close the panel at once.
  for (auto* tween : GroupTweens(object, false)) tween->PlayReverse();
  panel->StartRoutine(panel->CloseAfterTweens());
}

engine::Routine QoScirptBehaviour::CloseAfterTweens() {
  const std::vector<engine::ui::UITweener*> tweens = GroupTweens(gameObject(), false);
  // Handles, because a tween can be destroyed during the wait; it then counts as finished. With no
  // tween in the group the loop is skipped and the panel closes without waiting.
  std::vector<engine::Handle<engine::ui::UITweener>> handles(tweens.begin(), tweens.end());
  auto running = [&] {
    for (const auto& tween : handles)
      if (tween.Get() && tween.Get()->enabled()) return true;
    return false;
  };
  while (running()) co_await engine::Wait(kTweenPollSeconds);
  if (keepInMemory) {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
  } else {
    // A newer panel may hold this name by now. Only an entry that still points to this panel is
    // erased, so the newer one stays reachable.
    auto it = allHotUpdatePanels.find(scriptFileName);
    if (it != allHotUpdatePanels.end() && it->second.Get() == this) allHotUpdatePanels.erase(it);
    app::QoMain::DestoryDelay(gameObject(), 0);
  }
}

bool QoScirptBehaviour::IsHotUpdatePanelShown(std::string_view fileName) {
  QoScirptBehaviour* panel = FindHotUpdatePanel(fileName);
  // Looks at the panel's own switch, not its parents': a panel under a hidden layer still counts
  // as shown.
  return panel && panel->gameObject()->activeSelf();
}
bool QoScirptBehaviour::HasHotUpdatePanel(std::string_view fileName) {
  return FindHotUpdatePanel(fileName) != nullptr;
}
bool QoScirptBehaviour::isNotExist(std::string_view fileName) {
  return !HasHotUpdatePanel(fileName);
}
bool QoScirptBehaviour::IsHotUpdatePanelHidden(std::string_view fileName) {
  // Also true for a panel that does not exist.
  return !IsHotUpdatePanelShown(fileName);
}

QoScirptBehaviour* QoScirptBehaviour::NewInstance(std::string_view fileName, engine::GameObject* parent) {
  return NewInstance(fileName, parent, kDefaultPosition, engine::Vector3::One());
}
QoScirptBehaviour* QoScirptBehaviour::NewInstance(std::string_view fileName, engine::GameObject* parent,
                                                  engine::Vector3 position) {
  return NewInstance(fileName, parent, position, engine::Vector3::One());
}
// Nothing is entered in the cache: each call makes a further object, which the calls by name do
// not find, so the caller has to keep the pointer.
QoScirptBehaviour* QoScirptBehaviour::NewInstance(std::string_view fileName, engine::GameObject* parent,
                                                  engine::Vector3 position, engine::Vector3 scale) {
  auto prototype = LoadHotUpdatePrefab(fileName);
  if (!prototype) {
    core::Logger::LogWarning(std::string(LogText::kCantLoad) + std::string(fileName));
    return nullptr;
  }
  engine::GameObject* object = engine::GameObject::Instantiate(prototype->prototype(), kRowSpawn, {0, 0, 0});
  if (!object) return nullptr;
  object->SetParent(parent);
  object->SetLocalPosition(position);
  object->SetLocalScale(scale);
  auto* behaviour = object->GetComponent<QoScirptBehaviour>();
  if (!behaviour) {
    core::Logger::LogWarning(std::string(fileName) + std::string(LogText::kNewInstanceNull));
    // The caller gets null and could not reach the object, so it is removed here.
    app::QoMain::DestoryDelay(object, 0);
    return nullptr;
  }
  return behaviour;
}

// Tests without creating, unlike ProcessNetworkPanel, which builds the panel when there is none.
bool QoScirptBehaviour::HasProcessNetworkPanel() {
  QoScirptBehaviour* panel = mDsbProcessNetwork.Get();
  return panel && !panel->destroying();
}

QoScirptBehaviour* QoScirptBehaviour::ProcessNetworkPanel() {
  if (HasProcessNetworkPanel()) return mDsbProcessNetwork.Get();
  auto prototype = LoadHotUpdatePrefab(Name::kProcessNetwork);
  if (!prototype) {
    core::Logger::LogWarning(LogText::kCantLoadProcessNetwork);
    return nullptr;
  }
  // Gets no parent and no cache entry, so the sweep in Init passes it by.
  engine::GameObject* object = engine::GameObject::Instantiate(prototype->prototype(), {0, 0, 0}, {0, 0, 0});
  if (!object) return nullptr;
  object->SetLocalScale(engine::Vector3::One());
  auto* behaviour = object->GetComponent<QoScirptBehaviour>();
  mDsbProcessNetwork = engine::Handle<QoScirptBehaviour>(behaviour);
  return behaviour;
}

void QoScirptBehaviour::Init() {
  for (auto& [name, panel] : allHotUpdatePanels)
    if (QoScirptBehaviour* live = panel.Get(); live && !live->destroying())
      app::QoMain::DestoryDelay(live->gameObject(), 0);
  allHotUpdatePanels.clear();
  net::DynNetObject::ClearAll();
}

// Forgets the handles without destroying their objects. Aliases and the names registered to open
// over their layer stay.
void QoScirptBehaviour::ResetClassState() {
  allHotUpdatePanels.clear();
  mDsbProcessNetwork.reset();
  templateSource = DefaultTemplateSource;
}

}  // namespace ui

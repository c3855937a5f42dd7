// Native building blocks without the script host: a single-copy panel base, a row base with a factory (both from
// built-in "Prefab/UI/" templates), and a five-star counter.
#pragma once

#include <array>
#include <string>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "ui/QoUIManager.h"
#include "ui/UiKeys.h"

namespace ui {

// Loads a built-in panel template by class name; names that could leave the folder are refused.
std::shared_ptr<engine::ui::UiTemplate> LoadPrefabUi(std::string_view className);

// Base for a panel class T that passes itself as the template argument. The static handle exists
// once per T, so each such class has its own single copy, and because it is a handle, instance()
// can be tested for null before each use.
template <typename T>
class PanelKT : public engine::Component {
 public:
  bool keepInMemory = false;
  static engine::Handle<T> mSelfInstance;

  static T* instance() { return mSelfInstance.Get(); }
  static bool isActived() {
    T* live = instance();
    return live && live->gameObject()->activeSelf();
  }
  static engine::GameObject* Show(std::string_view className) { return Show(className, {0, 0, -5}); }
  static engine::GameObject* Show(std::string_view className, engine::Vector3 position) {
    // A live copy is reused as it stands: it is switched on if hidden, but className and position
    // are ignored, so it stays where it was.
    if (T* live = instance()) {
      if (!live->gameObject()->activeSelf()) live->gameObject()->SetActive(true);
      return live->gameObject();
    }
    auto prototype = LoadPrefabUi(className);
    if (!prototype) return nullptr;
    engine::GameObject* object = engine::GameObject::Instantiate(prototype->prototype(), {0, 0, -5}, {0, 0, 0});
    if (!object) return nullptr;
    QoUIManager* manager = QoUIManager::instance.Get();
    object->SetParent(manager ? manager->goAllMainPanel.Get() : nullptr);
    // Set after the parent, because the position is relative to it; this value replaces the one
    // given to Instantiate.
    object->SetLocalPosition(position);
    object->SetLocalScale(engine::Vector3::One());
    mSelfInstance = engine::Handle<T>(object->GetComponent<T>());
    return instance() ? instance()->gameObject() : nullptr;
  }
  static void Hide() {
    T* live = instance();
    if (!live) return;
    // A kept panel is only switched off and its handle stays, so the next Show takes the reuse
    // path without loading the template.
    if (live->keepInMemory) {
      if (live->gameObject()->activeSelf()) live->gameObject()->SetActive(false);
      return;
    }
    app::QoMain::DestoryDelay(live->gameObject(), 0);
    // Dropped at once, so a Show that follows builds a new copy instead of finding the object just
    // handed over for destruction.
    mSelfInstance.reset();
  }

 protected:
  PanelKT() = default;
  PanelKT(const PanelKT& other) : engine::Component(other), keepInMemory(other.keepInMemory) {}
};
template <typename T>
engine::Handle<T> PanelKT<T>::mSelfInstance;

// Base for rows that may exist many times. Unlike PanelKT it remembers no instance: each
// NewInstance call builds another object, and the caller must keep the returned pointer if it
// needs the row again.
template <typename T>
class OneKT : public engine::Component {
 public:
  static T* NewInstance(engine::GameObject* parent, std::string_view className) {
    auto prototype = LoadPrefabUi(className);
    if (!prototype) return nullptr;
    engine::GameObject* object = engine::GameObject::Instantiate(prototype->prototype(), {0, 0, 5}, {0, 0, 0});
    if (!object) return nullptr;
    object->SetParent(parent);
    object->SetLocalPosition({0, 0, -5});
    object->SetLocalScale(engine::Vector3::One());
    T* row = object->GetComponent<T>();
    // A template without a T component is no use as a row: its object is handed over for
    // destruction and the caller gets null.
    if (!row) {
      core::Logger::LogWarning(std::string(className) + std::string(LogText::kKtNewInstanceNull));
      app::QoMain::DestoryDelay(object, 0);
    }
    return row;
  }

 protected:
  OneKT() = default;
  OneKT(const OneKT& other) : engine::Component(other) {}
};

class XinNum final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(XinNum)

 public:
  static constexpr int MAX_XIN_COUNT = 5;
  std::array<engine::Handle<engine::ui::UISprite>, MAX_XIN_COUNT> xins;
  int xin() const { return mXin; }
  void SetXin(int value);
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  // Passes each star through the clone map, so that a copied counter can drive the stars of its
  // own copy.
  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& star : xins) star = map.MapHandle(star);
  }

 private:
  // Starts at a value no star count uses, so a first SetXin(0) is seen as a change and hides the
  // stars.
  int mXin = -1;
};

}  // namespace ui

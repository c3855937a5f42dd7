// Singleton: at most one component per class name, created by name on one shared object that survives scene
// changes.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

class Singleton : public Component {
  QO_COMPONENT(Singleton)

 public:
  static bool IsDestroying();
  // False when there is no holder object; else whether a live component is registered under the name.
  static bool IsCreatedInstance(std::string_view Name);
  // The component registered under the name, created on first request from the native class registry
  // (component classes only). Null, with an error logged, when no such component class exists.
  static Component* getInstance(std::string_view Name);
  template <typename T>
  static T* getInstance() {
    return dynamic_cast<T*>(getInstance(T::kClassName));
  }
  // Destroys (at the end of the frame) and unregisters the component.
  static void RemoveInstance(std::string_view Name);
  // Back to the initial class-wide state, for a new engine (tests).
  static void Reset();

  void Awake() override;
  void OnApplicationQuit() override;

 private:
  static Handle<GameObject> m_Container;
  static std::string m_Name;
  static std::map<std::string, Handle<Component>, std::less<>> m_SingletonMap;
  static bool m_IsDestroying;
};

}  // namespace engine

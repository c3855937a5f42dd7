// The Singleton registry.
#include "engine/Singleton.h"

#include "core/Logger.h"
#include "engine/ClassRegistry.h"

namespace engine {

// Maps class names to components that all sit on one holder object, which the first request
// creates. The functions share class-wide state, the holder handle and the map, and without a
// holder lookups report nothing and removal does nothing. An entry counts only while its handle
// still resolves.
Handle<GameObject> Singleton::m_Container;
std::string Singleton::m_Name = "Singleton";
std::map<std::string, Handle<Component>, std::less<>> Singleton::m_SingletonMap;
bool Singleton::m_IsDestroying = false;

bool Singleton::IsDestroying() {
  return m_IsDestroying;
}

bool Singleton::IsCreatedInstance(std::string_view Name) {
  if (!m_Container) return false;
  auto it = m_SingletonMap.find(Name);
  return it != m_SingletonMap.end() && it->second;
}

Component* Singleton::getInstance(std::string_view Name) {
  if (!m_Container) {
    GameObject* holder = GameObject::Create(m_Name);
    if (!holder) return nullptr;
    m_Container = Handle<GameObject>(holder);
    holder->AddComponent<Singleton>();
  }
  auto it = m_SingletonMap.find(Name);
  // An entry whose component was destroyed behind the registry's back counts as absent.
  if (it == m_SingletonMap.end() || !it->second) {
    const NativeClass* type = ClassRegistry::Instance().Find(Name);
    if (type && type->isComponent() && type->canCreate()) {
      Component* component = m_Container.Get()->AddComponent(Name);
      // Assigning through the index also overwrites a dead entry under the same name.
      if (component) m_SingletonMap[std::string(Name)] = Handle<Component>(component);
    }
    it = m_SingletonMap.find(Name);
  }
  // An unknown class, one that is not a component or cannot be created, and a failed AddComponent
  // all end here.
  if (it == m_SingletonMap.end() || !it->second) {
    core::Logger::LogError("Singleton.getInstance: no component class named " + std::string(Name));
    return nullptr;
  }
  return it->second.Get();
}

void Singleton::RemoveInstance(std::string_view Name) {
  if (!m_Container) return;
  auto it = m_SingletonMap.find(Name);
  if (it == m_SingletonMap.end()) return;
  if (Component* component = it->second.Get()) Destroy(component);
  // The destroyed component lingers until the end of the frame, but erasing its entry now lets a
  // request in the same frame create a fresh one.
  m_SingletonMap.erase(it);
}

void Singleton::Reset() {
  m_Container.reset();
  m_Name = "Singleton";
  m_SingletonMap.clear();
  m_IsDestroying = false;
}

void Singleton::Awake() {
  GameObject::DontDestroyOnLoad(gameObject());
}

// The entries stay: the holder is gone, so IsCreatedInstance reads false from now on.
void Singleton::OnApplicationQuit() {
  if (GameObject* holder = m_Container.Get()) Destroy(holder);
  m_Container.reset();
  m_IsDestroying = true;
}

}  // namespace engine

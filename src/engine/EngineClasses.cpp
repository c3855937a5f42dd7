// The engine folder's class bindings: frame time, the application, the screen, platform paths and the preference
// store, each a class of statics.
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"

namespace engine {

namespace {

void BindSceneClasses() {
  // Scene objects cross as weak references: a destroyed one reads as null.
  binding::Register<GameObject>()
      .Constructor([](std::string name) { return GameObject::Create(std::move(name)); })
      .Static("Find", &GameObject::Find)
      .Static("Destroy", [](GameObject* object) { Destroy(object, 0); })
      .Property("name", &GameObject::name, &GameObject::SetName)
      .Property("activeSelf", &GameObject::activeSelf)
      .Property("activeInHierarchy", &GameObject::activeInHierarchy)
      .Method("SetActive", &GameObject::SetActive)
      .Property("localPosition", &GameObject::localPosition, &GameObject::SetLocalPosition)
      .Property("localScale", &GameObject::localScale, &GameObject::SetLocalScale)
      .Property("localEulerAngles", &GameObject::localEulerAngles, &GameObject::SetLocalEulerAngles)
      .Property("position", &GameObject::position, &GameObject::SetPosition)
      .Property("parent", &GameObject::parent, [](GameObject& object, GameObject* parent) { object.SetParent(parent); })
      .Property("root", &GameObject::root)
      .Property("childCount", [](GameObject& object) { return static_cast<int32_t>(object.childCount()); })
      .Property("path", &GameObject::GetPath)
      .Method("GetChild",
              [](GameObject& object, int32_t index) {
                return index < 0 ? nullptr : object.GetChild(static_cast<size_t>(index));
              })
      .Method("FindChild", &GameObject::FindChild)
      .Method("GetComponent", [](GameObject& object, std::string_view name) { return object.GetComponent(name); })
      .Method("AddComponent", [](GameObject& object, std::string_view name) { return object.AddComponent(name); })
      .Method("SendMessage",
              [](GameObject& object, std::string_view name, const core::Value& argument) {
                if (argument.IsNull())
                  object.SendMessage(name);
                else
                  object.SendMessage(name, argument);
              })
      .Defaults({core::Value()});
  binding::RegisterBase<Component>()
      .Property("gameObject", &Component::gameObject)
      .Property("enabled", &Component::enabled, &Component::SetEnabled);
}

}  // namespace

void RegisterEngineClasses() {
  static const bool registered = [] {
    using binding::RegisterStatics;
    BindSceneClasses();
    RegisterStatics("Time")
        .StaticProperty("time", &Time::time)
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("unscaledTime", &Time::unscaledTime)
        .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
        .StaticProperty("frameCount", &Time::frameCount)
        .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale);
    RegisterStatics("Application")
        .StaticProperty("isPlaying", &Application::isPlaying)
        .StaticProperty("isAndroid", &Application::isAndroid)
        .StaticProperty("processorCount", &Application::processorCount)
        .StaticProperty("persistentDataPath", &Application::persistentDataPath);
    RegisterStatics("Screen").StaticProperty("width", &Screen::width).StaticProperty("height", &Screen::height);
    RegisterStatics("DiversePlatformPath")
        .Static("GetLocalDataPath", &DiversePlatformPath::GetLocalDataPath)
        .Static("GetStreamingAssetsPath", &DiversePlatformPath::GetStreamingAssetsPath);
    RegisterStatics("Prefs")
        .Static("GetInt", &Prefs::GetInt)
        .Defaults({core::Value(0)})
        .Static("GetFloat", &Prefs::GetFloat)
        .Defaults({core::Value(0.0f)})
        .Static("GetString", &Prefs::GetString)
        .Defaults({core::Value("")})
        .Static("SetInt", &Prefs::SetInt)
        .Static("SetFloat", &Prefs::SetFloat)
        .Static("SetString", &Prefs::SetString)
        .Static("HasKey", &Prefs::HasKey)
        .Static("DeleteKey", &Prefs::DeleteKey)
        .Static("Save", &Prefs::Save);
    return true;
  }();
  (void)registered;
}

}  // namespace engine

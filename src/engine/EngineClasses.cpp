// The engine folder's class bindings: frame time, the application, the screen, platform paths and the preference
// store, each a class of statics.
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"

namespace engine {

void RegisterEngineClasses() {
  static const bool registered = [] {
    using binding::RegisterStatics;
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

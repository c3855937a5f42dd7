// Application folders and the platform path helpers.
#include "engine/Application.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "engine/Binding.h"
#include "engine/ClassBindings.h"
#include "engine/Engine.h"

namespace engine {
namespace {
// Keeps one process-wide set of folders and answers path, run-state and hardware queries for
// native code and, through the bindings at the end, for scripts. The set is built with the desktop
// layout on first use, and SetPaths replaces it whole. The path helpers read it on each call and
// add the final slash that the stored folders lack. The screen size is held apart from it, in two
// atomics.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The size test keeps a lone "/" intact, while "/data//" becomes "/data".
  return path;
}

std::string ProgramFolder() {
  std::error_code error;
  // The link names the running binary, so the assets are found whatever the working directory is;
  // that directory is only the fallback when the link can't be read.
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error).string();
  return program.parent_path().string();
}

std::string UserDataFolder() {
  // A relative or empty XDG_DATA_HOME is passed over in favour of HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/qo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/qo";
  std::error_code error;
  return (std::filesystem::current_path(error) / "qo-data").string();
}

ApplicationPaths& Current() {
  static ApplicationPaths paths = Application::DesktopPaths();
  return paths;
}
}  // namespace

ApplicationPaths Application::DesktopPaths(std::string_view dataFolder) {
  ApplicationPaths paths;
  std::string folder = dataFolder.empty() ? UserDataFolder() : std::string(dataFolder);
  std::error_code error;
  // A relative folder is fixed against the working directory now, so a later change of directory
  // doesn't move it: "save/" under /work becomes "/work/save/", then loses its slash below.
  if (!folder.empty() && folder.front() != '/') folder = std::filesystem::absolute(folder, error).string();
  folder = WithoutTrailingSlash(std::move(folder));
  paths.dataPath = folder;
  paths.persistentDataPath = folder;
  paths.streamingAssetsPath = ProgramFolder() + "/assets";
  return paths;
}

void Application::SetPaths(ApplicationPaths paths) {
  paths.dataPath = WithoutTrailingSlash(std::move(paths.dataPath));
  paths.persistentDataPath = WithoutTrailingSlash(std::move(paths.persistentDataPath));
  paths.streamingAssetsPath = WithoutTrailingSlash(std::move(paths.streamingAssetsPath));
  // Assigns into the same object, so references handed out earlier by paths() show the new values;
  // the android flag is replaced too.
  Current() = std::move(paths);
}

const ApplicationPaths& Application::paths() {
  return Current();
}

std::string DiversePlatformPath::GetCustomFacePath() {
  return Application::dataPath() + "/";
}

std::string DiversePlatformPath::GetPhotoPath() {
  return Application::dataPath() + "/";
}

std::string DiversePlatformPath::GetLocalDataPath() {
  return Application::persistentDataPath() + "/";
}

std::string DiversePlatformPath::GetStreamingAssetsPath() {
  if (Application::isAndroid()) return "jar:file://" + Application::dataPath() + "!/assets/";
  return "file://" + Application::streamingAssetsPath() + "/";
}

bool Application::isPlaying() {
  Engine* engine = Engine::Current();
  return engine && !engine->quitting();
}

void Application::Quit(int status) {
  // With no current engine the request is dropped.
  if (Engine* engine = Engine::Current()) engine->RequestQuit(status);
}

int Application::systemMemorySize() {
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  long long kilobytes = 0;
  while (meminfo >> label >> kilobytes) {
    if (label == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    // Skips the unit after the number, which would otherwise be read as the next label and end the
    // loop. "MemTotal: 16384000 kB" gives 16000.
    meminfo.ignore(256, '\n');
  }
  return 0;
}

int Application::processorCount() {
  // The library may report 0 when the count is unknown, so callers get at least 1.
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int>(count);
}

namespace {
std::atomic<int> gScreenWidth{960};
std::atomic<int> gScreenHeight{640};
}  // namespace

int Screen::width() {
  return gScreenWidth;
}
int Screen::height() {
  return gScreenHeight;
}
void Screen::SetSize(int width, int height) {
  // One bad dimension rejects both: SetSize(0, 720) leaves the old size.
  if (width > 0 && height > 0) {
    gScreenWidth = width;
    gScreenHeight = height;
  }
}

// The class binding: the members scripts and calls by name reach.
void BindApplicationClasses() {
  using binding::RegisterStatics;
  // Only getters are passed, so this registers no setters; each result type is deduced from the
  // function's signature.
  RegisterStatics("Application")
      .StaticProperty("isPlaying", &Application::isPlaying)
      .StaticProperty("isAndroid", &Application::isAndroid)
      .StaticProperty("processorCount", &Application::processorCount)
      .StaticProperty("persistentDataPath", &Application::persistentDataPath);
  RegisterStatics("Screen").StaticProperty("width", &Screen::width).StaticProperty("height", &Screen::height);
  RegisterStatics("DiversePlatformPath")
      .Static("GetLocalDataPath", &DiversePlatformPath::GetLocalDataPath)
      .Static("GetStreamingAssetsPath", &DiversePlatformPath::GetStreamingAssetsPath);
}

}  // namespace engine

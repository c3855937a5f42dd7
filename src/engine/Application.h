// The application's folders (data, persistent data, built-in streaming assets) and platform facts.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Folders without a trailing "/".
struct ApplicationPaths {
  std::string dataPath;
  std::string persistentDataPath;
  std::string streamingAssetsPath;  // the built-in assets folder of the desktop build
  bool android = false;             // the phone build's layout: streaming assets inside the package
};

class Application {
 public:
  // The desktop layout. Data and persistent data both live in `dataFolder` when given (the --data flag), else in
  // the user's data folder ($XDG_DATA_HOME/qo, or ~/.local/share/qo); streaming assets next to the program.
  static ApplicationPaths DesktopPaths(std::string_view dataFolder = {});
  static void SetPaths(ApplicationPaths paths);
  static const ApplicationPaths& paths();

  static const std::string& dataPath() { return paths().dataPath; }
  static const std::string& persistentDataPath() { return paths().persistentDataPath; }
  static const std::string& streamingAssetsPath() { return paths().streamingAssetsPath; }
  static bool isAndroid() { return paths().android; }

  // An engine runs and has not begun to quit.
  static bool isPlaying();
  // Asks the running engine to quit after this frame.
  static void Quit(int status = 0);
  // Installed memory in MB (0 when unknown).
  static int systemMemorySize();
  static int processorCount();
};

// The drawable size in pixels; the window backend keeps it current (960 x 640 until it does).
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

// The four path helpers of the client, each ending in "/".
class DiversePlatformPath {
 public:
  static std::string GetCustomFacePath();
  static std::string GetPhotoPath();
  static std::string GetLocalDataPath();
  // The phone build: "jar:file://" + data path + "!/assets/". The desktop build has no package, so the URL
  // names its built-in assets folder: "file://" + folder + "/".
  static std::string GetStreamingAssetsPath();
};

}  // namespace engine

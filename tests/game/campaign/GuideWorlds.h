// The worlds the guide road's cases leave and later cases start from, and the campaign stage those roads play
// between guide lines. A saved world lives in the build folder: the stack's data ("stack") and the client's
// ("client"), made by the case named with it and fresh while newer than the test program.
#pragma once

#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/home/RoadSupport.h"

namespace guideworlds {

namespace fs = std::filesystem;

struct SavedWorld {
  std::string_view name, madeBy;
  bool lineRuns = true;  // a login resumes a guide line
};

inline fs::path WorldFolder(std::string_view name) {
  return fs::path(QO_BINARY_DIR) / "guide-road" / name;
}

// A lock on a saved world while it is written or copied (cases of the road may run side by side).
class WorldLock {
 public:
  explicit WorldLock(std::string_view name) {
    fs::create_directories(fs::path(QO_BINARY_DIR) / "guide-road");
    fd_ = ::open((WorldFolder(name).string() + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~WorldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  WorldLock(const WorldLock&) = delete;
  WorldLock& operator=(const WorldLock&) = delete;

 private:
  int fd_ = -1;
};

inline bool Fresh(std::string_view name) {
  std::error_code error;
  const auto made = fs::last_write_time(WorldFolder(name) / "done", error);
  if (error) return false;
  const auto program = fs::last_write_time(fs::read_symlink("/proc/self/exe", error), error);
  return !error && made >= program;
}

// Copies a saved world into a case's root (its "stack" and "data" folders), running the case that makes it first
// when it is missing or stale. One process at a time makes it (the others wait and copy), so cases side by side do
// not play one chain twice. Returns what went wrong, empty when the world is in place.
inline std::string CopyWorld(const SavedWorld& world, const fs::path& root) {
  std::string problem;
  {
    WorldLock making(std::string(world.name) + ".making");
    if (!Fresh(world.name)) {
      const fs::path log = root / "before.log";
      const std::string command = fs::read_symlink("/proc/self/exe").string() +
                                  " --gtest_filter=" + std::string(world.madeBy) + " > " + log.string() + " 2>&1";
      if (std::system(command.c_str()) != 0) {
        problem = std::string(world.madeBy) + " failed";
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
          if (line.find("Failure") != std::string::npos || line.find("error") != std::string::npos ||
              line.find("step") != std::string::npos)
            problem += "\n  " + line;
      }
    }
  }
  WorldLock lock(world.name);
  if (!Fresh(world.name)) return problem.empty() ? "no fresh world " + std::string(world.name) : problem;
  std::error_code error;
  fs::copy(WorldFolder(world.name) / "stack", root / "stack", fs::copy_options::recursive, error);
  if (!error) fs::copy(WorldFolder(world.name) / "client", root / "data", fs::copy_options::recursive, error);
  if (error) return "copying " + std::string(world.name) + ": " + error.message();
  return {};
}

// Saves a case's root as the named world (its stack already stopped). Returns what went wrong, empty when saved.
inline std::string SaveWorld(std::string_view name, const fs::path& root) {
  WorldLock lock(name);
  const fs::path folder = WorldFolder(name);
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  fs::copy(root / "stack", folder / "stack", fs::copy_options::recursive, error);
  if (!error) fs::copy(root / "data", folder / "client", fs::copy_options::recursive, error);
  if (!error) std::ofstream(folder / "done") << name << "\n";
  return error ? "saving " + std::string(name) + ": " + error.message() : std::string();
}

// A campaign stage the guide leaves to the player, from the chapter selection or the chapter's pages: the level-up
// and new-chapter summaries of the victory before tapped away, the chapter's card, its node (on the page on the
// screen, the arrow pressed until it is: pages side by side hold the next chapter's nodes off it), its detail's
// fight and its victory closed. The highest stage's node may fight by itself the first time the map builds it.
inline void Stage(std::vector<roadtest::Step>& steps, roadtest::RoadTools& tools, int32_t id) {
  using namespace roadtest;
  static constexpr std::string_view kPages = "PanelCampaignChapters", kChapters = "PanelChapterSelect",
                                    kScene = "PanelBattle", kDetail = "PanelStageDetail";
  const std::string name = "stage " + std::to_string(id);
  const std::string chapter = std::to_string(1000 + (id - 10001) / 5);
  const std::string node = "Drag/Pages/OneChapter" + chapter + "/Normal/OneFuBen" + std::to_string(id);
  auto fighting = [] { return Shown(kScene); };
  steps.push_back({name + ": the campaign's screens",
                   OnStack([] { return !Shown(kScene) && (Shown(kPages) || Shown(kChapters)); })});
  for (std::string_view popup : {"PopupLevelUp", "PanelNewChapterOpen"}) {
    steps.push_back({name + ": popups settle", tools.Settle(15)});
    steps.push_back({name + ": " + std::string(popup) + " closed", [&tools, popup] {
                       return !Shown(popup) || (tools.PressObjectAt(PanelObject(popup), std::string(popup)), false);
                     }});
  }
  steps.push_back({name + ": the chapter's card", [&tools, chapter] {
                     return Shown(kPages) || tools.PressAt(kChapters, "Strip/Cards/OneChapter" + chapter);
                   }});
  steps.push_back({name + ": the pages settle", tools.Settle(15)});
  auto waited = std::make_shared<int>(0);
  steps.push_back({name + ": its node shown", [&tools, node, waited, fighting] {
                     if (fighting()) return true;
                     if (ObjectShown(kPages, node) && std::abs(guidetest::DesignOf(Child(kPages, node)).x) < 440)
                       return true;
                     if (++*waited % 40 == 0) tools.PressAt(kPages, "Next");
                     return false;
                   }});
  steps.push_back(
      {name + ": the node settles", [fighting, settle = tools.Settle(15)] { return fighting() || settle(); }});
  steps.push_back({"screenshot " + name + "'s page", [&tools, name] { return tools.Shoot(name + "-page"); }});
  steps.push_back(
      {name + ": its node", [&tools, node, fighting] { return fighting() || tools.PressAt(kPages, node); }});
  steps.push_back({name + ": its detail", OnStack([fighting] { return fighting() || Shown(kDetail); })});
  steps.push_back(
      {name + ": the detail settles", [fighting, settle = tools.Settle(15)] { return fighting() || settle(); }});
  steps.push_back({name + ": fight", [&tools, fighting] { return fighting() || tools.PressAt(kDetail, "Fight"); }});
  steps.push_back({name + ": the scene", OnStack(fighting)});
  steps.push_back({name + ": the victory", [] { return ObjectShown(kScene, "VictoryWindow/Hint"); }});
  steps.push_back({"screenshot " + name + "'s victory", [&tools, name] { return tools.Shoot(name); }});
  steps.push_back({name + ": the victory closed", [&tools] { return tools.PressAt(kScene, "VictoryWindow/Shade"); }});
}

}  // namespace guideworlds

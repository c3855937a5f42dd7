// Two clients of one stack in one country war, each with its own session: the east player's client runs in this
// process over the stack on loopback; the west player's client is this test program run again as a child process
// with its own data folder (its own account), driven by its own steps. The west player changes camp through the
// player info's camp pop-up, both found alliances and enter the field, both join and take the middle line; each
// sees the other camp's actor facing it and marching at it at the march's pace, the west client seeing the field
// mirrored; the two meet and fight, and each client's field after the fight agrees with the world. The war's end
// reaches both.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "core/Log.h"
#include "engine/Time.h"
#include "game/pvp/PvpKeys.h"
#include "net/DynNetObject.h"
#include "tests/WallClock.h"
#include "tests/game/pvp/CountryWarRoadSupport.h"
#include "ui/QoScirptBehaviour.h"

extern char** environ;

namespace {

using namespace cwroad;

constexpr const char* kWestTest = "CountryWarWestClient.DISABLED_PlaysTheWestCampOnItsParentsStack";
// What the parent hands the west client: the stack's gateway, the client's folders, where it reports, and the uid
// of the east player's actor it is to watch.
constexpr const char *kEnvGateway = "QO_WEST_CLIENT_GATEWAY", *kEnvData = "QO_WEST_CLIENT_DATA",
                     *kEnvAssets = "QO_WEST_CLIENT_ASSETS", *kEnvReport = "QO_WEST_CLIENT_REPORT",
                     *kEnvShots = "QO_WEST_CLIENT_SHOTS", *kEnvFoe = "QO_WEST_CLIENT_FOE";
constexpr float kMiddleY = cw::kPathPoints[1].y;

// An actor row as a client shows it: its place, the sign of its figure's facing, its overlay and its record's state.
struct RowView {
  bool present = false;
  float x = 0, y = 0, facing = 0;
  bool overlay = false;
  int state = -1;
};
RowView ViewRow(int64_t uid) {
  RowView v;
  auto* row = Child(kField, ActorPath(uid));
  if (!row) return v;
  v.present = true;
  v.x = row->localPosition().x;
  v.y = row->localPosition().y;
  if (auto* figure = row->FindChild("Figure")) v.facing = figure->localScale().x;
  auto* overlay = row->FindChild("Overlay");
  v.overlay = overlay && overlay->activeSelf();
  auto* behaviour = row->GetComponent<ui::QoScirptBehaviour>();
  if (auto* record =
          behaviour ? net::AsRecord(behaviour->GetObject(std::string(game::pvp::countrywar::rowRecord))) : nullptr)
    v.state = record->GetInt(cw::field::actorState, -1);
  return v;
}

// One march sample: a client's time and the watched row's place and facing.
struct Sample {
  double t = 0;
  float x = 0, y = 0, facing = 0;
};
// The watched row marched as the rule says: from `startX` (when the samples begin with the march) straight along
// the middle line towards `towards` (-1 leftwards), at 120 units a second of the watching client's time, facing
// `towards`.
void ExpectMarch(const std::vector<Sample>& samples, std::optional<float> startX, float towards, const std::string& who,
                 RoadTools& tools) {
  tools.Check(samples.size() >= 10, who + ": " + std::to_string(samples.size()) + " march samples");
  if (samples.size() < 10) return;
  // The first sample is the first frame the row's record said it marches: a frame's march at most.
  if (startX)
    tools.Check(
        std::abs(samples.front().x - *startX) < 30,
        who + ": the march starts at " + std::to_string(samples.front().x) + ", not " + std::to_string(*startX));
  // The pace over the samples that moved: the first and the last frames of the march.
  size_t first = 0;
  while (first + 1 < samples.size() && samples[first + 1].x == samples[first].x) ++first;
  const Sample &a = samples[first], &b = samples.back();
  const double pace = (b.x - a.x) * towards / std::max(1e-6, b.t - a.t);
  // The two clients' clocks agree only as far as each keeps its frames to a thirtieth of a real second; a sanitized
  // build's frames can take longer than that, so its bound is wider.
  const double bound = testclock::kSlowdown > 1 ? 0.4 : 0.15;
  tools.Check(b.t - a.t > 1 && std::abs(pace - cw::kMarchSpeed) < bound * cw::kMarchSpeed,
              who + ": marched at " + std::to_string(pace) + " units/s over " + std::to_string(b.t - a.t) + " s");
  for (size_t i = 1; i < samples.size(); ++i) {
    tools.Check((samples[i].x - samples[i - 1].x) * towards >= 0,
                who + ": the march turned back at " + std::to_string(samples[i].x));
    tools.Check(std::abs(samples[i].y - kMiddleY) < 1,
                who + ": off the middle line at y " + std::to_string(samples[i].y));
    tools.Check(samples[i].facing * towards > 0, who + ": faces away from its march");
  }
}

// The west client's report, one line a fact: "problem TEXT", "view NAME VALUES...", "sample T X Y FACING",
// "reached NAME"; read by the parent as the file grows.
class Report {
 public:
  explicit Report(const std::string& file) : out_(file, std::ios::app) {}
  void Line(const std::string& line) {
    out_ << line << '\n';
    out_.flush();
  }

 private:
  std::ofstream out_;
};
std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
std::string ViewLine(const std::string& name, const RowView& v) {
  std::ostringstream out;
  out << "view " << name << ' ' << v.present << ' ' << v.x << ' ' << v.y << ' ' << v.facing << ' ' << v.overlay << ' '
      << v.state;
  return out.str();
}
std::map<std::string, RowView> ReadViews(const std::vector<std::string>& lines) {
  std::map<std::string, RowView> views;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string word, name;
    RowView v;
    if (in >> word >> name && word == "view" && in >> v.present >> v.x >> v.y >> v.facing >> v.overlay >> v.state)
      views[name] = v;
  }
  return views;
}

class CountryWarTwoClientsTest : public CountryWarRoad {
 protected:
  void TearDown() override {
    if (west_ > 0) {
      // A west client still running after the test failed: its own pid, stopped and reaped.
      if (waitpid(west_, nullptr, WNOHANG) == 0) {
        kill(west_, SIGKILL);
        waitpid(west_, nullptr, 0);
      }
      west_ = 0;
    }
    CountryWarRoad::TearDown();
  }
  // This program again, running only the west client's test, with the stack's gateway and its own data folder.
  bool StartWestClient(int64_t foe) {
    const fs::path data = root() / "west-data";
    fs::create_directories(data);
    if (!devstack::WriteClientTrust(data, key_)) return false;
    const std::vector<std::string> extra = {std::string(kEnvGateway) + "=" + stack().gateway->BaseUrl(),
                                            std::string(kEnvData) + "=" + data.string(),
                                            std::string(kEnvAssets) + "=" + (root() / "assets").string(),
                                            std::string(kEnvReport) + "=" + Reported().string(),
                                            std::string(kEnvShots) + "=" + shots_.string(),
                                            std::string(kEnvFoe) + "=" + std::to_string(foe)};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const std::string& e : extra) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") + kWestTest;
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--gtest_also_run_disabled_tests"),
                               const_cast<char*>(filter.c_str()), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = (root() / "west-client.log").string();
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    const int spawned = posix_spawn(&west_, program.c_str(), &files, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0;
  }
  fs::path Reported() const { return root() / "west-client.txt"; }
  bool WestReached(std::string_view what) {
    for (const std::string& line : ReadLines(Reported()))
      if (line == "reached " + std::string(what)) return true;
    return false;
  }
  // The west client ended: its exit status, or -1 while it runs.
  int WestEnded() {
    if (westStatus_ >= 0) return westStatus_;
    int status = 0;
    if (west_ > 0 && waitpid(west_, &status, WNOHANG) == west_) {
      west_ = 0;
      westStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    return westStatus_;
  }

  pid_t west_ = 0;
  int westStatus_ = -1;
};

TEST_F(CountryWarTwoClientsTest, EachCampSeesTheOtherMarchingMirroredForTheWestAndTheirFightAgrees) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 280;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  int64_t east = 0, west = 0;
  std::vector<Sample> seen;  // this client's view of the west actor's march
  bool eastLost = false, marchShot = false;

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"the west client starts", [&] {
                     east = OwnUid();
                     check(StartWestClient(east), "the west client did not start");
                     return true;
                   }});
  FoundAlliance(steps, tools, "Tigers");
  EnterCountryWar(steps, tools);
  // The west player logs in, changes camp, founds its alliance, enters, joins and waits on the middle line's
  // button for this player's join.
  steps.push_back({"the west player's actor chooses its line", OnStack(
                                                                   [&] {
                                                                     if (WestEnded() >= 0) return true;
                                                                     for (int64_t p = 1; p < 100 && !west; ++p)
                                                                       if (p != east && War(p).state >= 0) west = p;
                                                                     return west &&
                                                                            War(west).state == cw::kChoosingLine;
                                                                   },
                                                                   50)});
  steps.push_back({"the west player is of the west camp", [&] {
                     check(WestEnded() < 0, "the west client ended early");
                     check(IntOf(Account(west), "campSide") == cw::kWest, "the west player's camp is not west");
                     return true;
                   }});
  // The west player's join reaches this field as the stack's push.
  steps.push_back({"the west actor shows in this view", OnStack([&] { return ViewRow(west).present; })});
  steps.push_back({"the west actor in this view: at its camp's start, facing east", [&] {
                     const RowView v = ViewRow(west);
                     check(v.present && std::abs(v.x - cw::CampStart(cw::kWest).x) < 1 && v.facing < 0,
                           ViewLine("west-from-east", v));
                     return true;
                   }});
  JoinCountryWar(steps, tools);
  // The west client takes the middle line once it sees this player's actor choose; then this one does.
  // From here the war's clock runs with this client's frames at the pace of the west client's, which take real
  // time: each client's rows and the world march together.
  steps.push_back({"the west actor marches in the world",
                   Marching([&] { return WestEnded() >= 0 || cw::Marches(War(west).state); }, true)});
  steps.push_back({"take the middle line", [&] { return tools.PressAt(kField, "Action/Lines/Line2"); }});
  steps.push_back({"this actor marches in the world", Marching([&] { return cw::Marches(War(east).state); }, true)});
  steps.push_back({"both march until they meet", Marching(
                                                     [&] {
                                                       if (Shown(kScene)) return true;
                                                       const RowView v = ViewRow(west);
                                                       const WorldActor w = War(west);
                                                       if (cw::Marches(w.state) && cw::Marches(v.state)) {
                                                         seen.push_back({engine::Time::time(), v.x, v.y, v.facing});
                                                         if (!marchShot && std::abs(v.x - ViewRow(east).x) < 300)
                                                           marchShot =
                                                               tools.Shoot("country-war-two-clients-east-march");
                                                         check(std::abs(v.x - static_cast<float>(w.x)) < 90,
                                                               "the west actor shows at " + std::to_string(v.x) +
                                                                   ", the world has it at " + std::to_string(w.x));
                                                       }
                                                       return false;
                                                     },
                                                     /*realTime=*/true)});
  steps.push_back({"the west actor marched at this one", [&] {
                     ExpectMarch(seen, std::nullopt, -1, "the west actor seen from the east", tools);
                     return true;
                   }});
  steps.push_back({"the fight's result", Marching([] { return FightResultShown(); }, true)});
  steps.push_back({"the result settles", tools.Settle(30)});
  steps.push_back({"the result agrees with the world", [&] {
                     eastLost = ObjectShown(kScene, "DefeatWindow");
                     check(eastLost == (War(east).state >= cw::kOut), "this client's result and the world disagree");
                     check(eastLost != (War(west).state >= cw::kOut), "both or neither actor is out after the fight");
                     return true;
                   }});
  steps.push_back({"close the result", [&] { return CloseFightResult(tools); }});
  steps.push_back({"back on the field", OnStack([] { return !Shown(kScene) && Shown(kField); })});
  steps.push_back({"the field settles", tools.Settle(20)});
  steps.push_back({"this field after the fight", [&] {
                     const RowView own = ViewRow(east), other = ViewRow(west);
                     check(ObjectShown(kField, "Action/Revive") == eastLost, "the revive area after the fight");
                     // The loser's row is out and hidden on both sides; the own row is never culled.
                     check((own.state >= cw::kOut) == eastLost && own.overlay == !eastLost,
                           ViewLine("east-own-after", own));
                     check((other.state >= cw::kOut) == !eastLost && (eastLost || !other.overlay),
                           ViewLine("west-from-east-after", other));
                     return tools.Shoot("country-war-two-clients-east");
                   }});
  steps.push_back({"the west client's field after the fight",
                   OnStack([&] { return WestEnded() >= 0 || WestReached("after"); }, 50)});
  steps.push_back({"the war's hour is over", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kStart + cw::kWarSeconds + 1));
                     return true;
                   }});
  steps.push_back({"the end overlay", Marching([] { return ObjectShown(kField, "EndOverlay"); })});
  steps.push_back({"the west client sees the end and quits", OnStack([&] { return WestEnded() >= 0; }, 50)});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kField});

  // What the west client saw and checked.
  EXPECT_EQ(WestEnded(), 0) << "the west client failed; its log is " << (root() / "west-client.log");
  const auto lines = ReadLines(Reported());
  std::vector<Sample> westSaw;
  for (const std::string& line : lines) {
    if (line.starts_with("problem ")) ADD_FAILURE() << "west client: " << line.substr(8);
    std::istringstream in(line);
    std::string word;
    Sample s;
    if (in >> word && word == "sample" && in >> s.t >> s.x >> s.y >> s.facing) westSaw.push_back(s);
  }
  if (WestEnded() != 0) {
    std::ifstream in(root() / "west-client.log");
    std::cout << in.rdbuf();
  }
  // Mirrored: the east actor starts at its camp's point on the right of the west view and marches leftwards.
  RoadTools westTools(run, shots_);
  ExpectMarch(westSaw, cw::ViewX(cw::CampStart(cw::kEast).x, cw::kWest), -1, "the east actor seen from the west",
              westTools);
  for (const auto& problem : westTools.problems) ADD_FAILURE() << problem;
  auto views = ReadViews(lines);
  const RowView entryOwn = views["west-own"], entryFoe = views["east-from-west"];
  EXPECT_TRUE(entryOwn.present && std::abs(entryOwn.x - cw::ViewX(cw::CampStart(cw::kWest).x, cw::kWest)) < 1 &&
              entryOwn.facing > 0)
      << ViewLine("west-own", entryOwn);
  EXPECT_TRUE(entryFoe.present && std::abs(entryFoe.x - cw::ViewX(cw::CampStart(cw::kEast).x, cw::kWest)) < 1 &&
              entryFoe.facing < 0)
      << ViewLine("east-from-west", entryFoe);
  // The west field after the fight: the loser's row out and hidden, the revive area by its own loss.
  const RowView afterOwn = views["west-own-after"], afterFoe = views["east-from-west-after"];
  EXPECT_TRUE(afterOwn.present && (afterOwn.state >= cw::kOut) == !eastLost && afterOwn.overlay == eastLost)
      << ViewLine("west-own-after", afterOwn);
  EXPECT_TRUE(afterFoe.present && (afterFoe.state >= cw::kOut) == eastLost && (!eastLost || !afterFoe.overlay))
      << ViewLine("east-from-west-after", afterFoe);
  std::string westResult, westRevive;
  for (const std::string& line : lines) {
    if (line.starts_with("reached result ")) westResult = line.substr(15);
    if (line.starts_with("revive ")) westRevive = line.substr(7);
  }
  EXPECT_EQ(westResult, eastLost ? "won" : "lost");
  EXPECT_EQ(westRevive, eastLost ? "0" : "1");
}

// The west client: runs only as the child of the test above, which hands it the stack and its folders.
TEST(CountryWarWestClient, DISABLED_PlaysTheWestCampOnItsParentsStack) {
  for (const char* name : {kEnvGateway, kEnvData, kEnvAssets, kEnvReport, kEnvShots, kEnvFoe})
    if (!std::getenv(name)) GTEST_SKIP() << "runs as the two-client test's west client only";
  Report out(std::getenv(kEnvReport));
  const int64_t foe = std::atoll(std::getenv(kEnvFoe));
  RoadRun run;
  run.timeoutSeconds = 270;
  RoadTools tools(run, std::getenv(kEnvShots));
  std::vector<Sample> samples;
  bool marchShot = false;
  auto reached = [&](const std::string& what) {
    return [&out, what] {
      out.Line("reached " + what);
      return true;
    };
  };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  // The change of camp: the player info's camp pop-up, its change button and the typed confirmation.
  steps.push_back({"press the head", [&] { return tools.PressAt("PanelMainLeft", "HeadButton"); }});
  steps.push_back({"the player info", [] { return Shown("PanelMyPlayerInfo"); }});
  steps.push_back({"it settles", tools.Settle(8)});
  steps.push_back({"press the camp", [&] { return tools.PressAt("PanelMyPlayerInfo", "SideButton"); }});
  steps.push_back({"the camps", [] { return Shown("OneCountryWarSides"); }});
  steps.push_back({"they settle", tools.Settle(8)});
  steps.push_back({"press change", [&] { return tools.PressAt("OneCountryWarSides", "ChangeButton"); }});
  steps.push_back({"the typed confirmation", [] { return Shown("PanelTypedConfirm"); }});
  steps.push_back({"it settles", tools.Settle(8)});
  steps.push_back({"type the name and confirm", [&] {
                     auto* account = ClientAccount();
                     TypeInto("PanelTypedConfirm", "TypedInput", account ? account->GetString("nickName", "") : "");
                     return tools.PressAt("PanelTypedConfirm", "ConfirmButton");
                   }});
  steps.push_back({"the west camp", OnStack([] {
                     auto* account = ClientAccount();
                     return account && account->GetInt("campSide", cw::kEast) == cw::kWest &&
                            !Shown("OneCountryWarSides") && !Shown("PanelTypedConfirm");
                   })});
  steps.push_back({"close the player info", [&] { return tools.PressAt("PanelMyPlayerInfo", "CloseButton"); }});
  steps.push_back({"the city", [] { return !Shown("PanelMyPlayerInfo"); }});
  steps.push_back({"it settles", tools.Settle(8)});
  FoundAlliance(steps, tools, "Wolves");
  EnterCountryWar(steps, tools);
  steps.push_back({"the field as the west sees it", [&] {
                     out.Line(ViewLine("west-own", ViewRow(OwnUid())));
                     out.Line(ViewLine("east-from-west", ViewRow(foe)));
                     return tools.Shoot("country-war-two-clients-west-entry");
                   }});
  JoinCountryWar(steps, tools);
  steps.push_back({"the east actor joins", OnStack([&] { return ViewRow(foe).state == cw::kChoosingLine; })});
  steps.push_back({"take the middle line", [&] { return tools.PressAt(kField, "Action/Lines/Line2"); }});
  steps.push_back({"the east actor marches until the fight", [&] {
                     const RowView v = ViewRow(foe);
                     if (cw::Marches(v.state) && !Shown(kScene)) {
                       samples.push_back({engine::Time::time(), v.x, v.y, v.facing});
                       std::ostringstream line;
                       line << "sample " << samples.back().t << ' ' << v.x << ' ' << v.y << ' ' << v.facing;
                       out.Line(line.str());
                       // Once, while the two stand near enough to share the screen.
                       if (!marchShot && std::abs(v.x - ViewRow(OwnUid()).x) < 300)
                         marchShot = tools.Shoot("country-war-two-clients-west-march");
                     }
                     return Shown(kScene);
                   }});
  steps.push_back({"the fight's result", [] { return FightResultShown(); }});
  steps.push_back({"the result settles", tools.Settle(30)});
  steps.push_back({"the result", [&] {
                     out.Line(std::string("reached result ") + (ObjectShown(kScene, "DefeatWindow") ? "lost" : "won"));
                     return tools.Shoot("country-war-two-clients-west-fight");
                   }});
  steps.push_back({"close the result", [&] { return CloseFightResult(tools); }});
  steps.push_back({"back on the field", [] { return !Shown(kScene) && Shown(kField); }});
  steps.push_back({"the field settles", tools.Settle(20)});
  steps.push_back({"the field after the fight", [&] {
                     out.Line(ViewLine("west-own-after", ViewRow(OwnUid())));
                     out.Line(ViewLine("east-from-west-after", ViewRow(foe)));
                     out.Line(std::string("revive ") + (ObjectShown(kField, "Action/Revive") ? "1" : "0"));
                     return tools.Shoot("country-war-two-clients-west");
                   }});
  steps.push_back({"tell the parent", reached("after")});
  steps.push_back({"the war's end", [] { return ObjectShown(kField, "EndOverlay"); }});
  steps.push_back({"the end settles", tools.Settle(20)});
  steps.push_back({"screenshot the end", [&] { return tools.Shoot("country-war-two-clients-west-end"); }});

  Player road(std::move(steps), 30 * 280);
  core::LogSink::Capture log(/*forward_to_output=*/true);
  const RoadRun::Place place{std::getenv(kEnvData), std::getenv(kEnvAssets), std::getenv(kEnvGateway)};
  const int status = run.Run(place, road);
  if (status != 0) out.Line("problem the client's run ended with status " + std::to_string(status));
  if (!road.finished()) out.Line("problem " + road.failure() + " (step " + std::to_string(road.reached()) + ")");
  for (const auto& problem : tools.problems) out.Line("problem " + problem);
  EXPECT_TRUE(road.finished() && status == 0 && tools.problems.empty());
}

}  // namespace

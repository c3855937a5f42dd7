// Whole fights: the document reader, the output document, and the same fight played frame by frame through
// BattleServer's members under a manual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "core/Json.h"
#include "core/Log.h"
#include "engine/crypto/Digest.h"
#include "fixtures/TestFiles.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleServer.h"
#include "tests/game/battle/BattleFixture.h"

namespace game::battle {
namespace {

using core::Value;

using testfiles::ReadFile;

// Reads the fight document with three waves that the longer fights share. The function returns a
// value, so a fatal ASSERT cannot be used here: a document that does not parse records a failure,
// and the caller goes on with a default FightInput.
FightInput ThreeWaves() {
  auto input = ReadFight(ReadFile(std::string(QO_SOURCE_DIR) + "/tests/game/battle/data/three_waves.json"));
  EXPECT_TRUE(input.ok()) << input.error();
  return input.ok() ? std::move(input.value()) : FightInput{};
}

// Looks up one key and gives a shared null value when it is absent, so a missing field can be
// tested with IsNull. The result refers into the map passed in, so that value has to outlive it;
// callers keep the output in a local for this reason.
const Value& Get(const Value& map, const char* key) {
  static const Value kNull;
  const Value* v = map.AsMap().Get(core::MapKey(key));
  return v ? *v : kNull;
}

TEST(FightTest, ThreeWaveFightRunsToAReportedEnd) {
  FightInput input = ThreeWaves();
  Value out = RunFight(input, true);
  const std::string outcome = Get(out, "outcome").AsString();
  // Fatal, because an unfinished fight has a null result and the conversions below would have no
  // integer to take.
  ASSERT_NE(outcome, "unfinished");
  const int64_t star = Get(out, "star").ToInt64().value();
  const int64_t result = Get(out, "result").ToInt64().value();
  // The digest runs over one leading character, the stars, the battle id, the result and the check
  // value, joined without separators. With 3 stars and result 0 the hashed text is "q3101077".
  const std::string digest = engine::crypto::Md5Hex("q" + std::to_string(star) + "101" + std::to_string(result) + "77");
  // The report is compared as text, so the order of its keys and the lack of spaces count as well
  // as the values.
  EXPECT_EQ(Get(out, "report").AsString(), "{\"func\":1102,\"star\":" + std::to_string(star) +
                                               ",\"battleId\":101,\"result\":" + std::to_string(result) + ",\"m\":\"" +
                                               digest + "\"}");
  // Both later waves came on. A kind-8 record closes the group flushed at once with the step's records so far;
  // the step's own flush that follows hands over an empty group.
  int waveRecords = 0;
  const core::ValueList& groups = Get(out, "records").AsList();
  for (size_t g = 0; g < groups.size(); ++g) {
    const core::ValueList& group = groups[g].AsList();
    for (size_t r = 0; r < group.size(); ++r) {
      if (group[r].AsMap().Contains("recordKind")) {
        ++waveRecords;
        EXPECT_EQ(r + 1, group.size());
        // Fatal, since the next line reads the group after this one; a wave record in the last
        // group would lead past the end of the list.
        ASSERT_LT(g + 1, groups.size());
        EXPECT_TRUE(groups[g + 1].AsList().empty());
      }
    }
  }
  // The first wave stands on the field from the start, so winning against three waves takes two
  // changes. A lost fight may end before the later waves come on, and then no count is demanded.
  if (outcome == "victory") {
    EXPECT_EQ(waveRecords, 2);
  }
  EXPECT_EQ(Get(out, "own").AsList().size(), 6u);
  EXPECT_EQ(Get(out, "waves").AsList().size(), 3u);
  // The same document and seed give the same fight; another seed another one.
  EXPECT_EQ(core::ToJson(RunFight(input, true)), core::ToJson(out));
  // Only the seed changes. The repeated run above used the same input object, so RunFight also has
  // to leave its input as it found it.
  input.seed = 12345;
  EXPECT_NE(core::ToJson(RunFight(input, true)), core::ToJson(out));
}

// A fight cut off by maxFrames still gives a full document: the outcome is "unfinished", the
// result and the report are null, the stars are 0 and the frame count equals the bound.
TEST(FightTest, FrameBoundLeavesTheFightUnfinished) {
  FightInput input = ThreeWaves();
  input.maxFrames = 40;
  Value out = RunFight(input, true);
  EXPECT_EQ(Get(out, "outcome").AsString(), "unfinished");
  EXPECT_TRUE(Get(out, "result").IsNull());
  EXPECT_TRUE(Get(out, "report").IsNull());
  EXPECT_EQ(Get(out, "star").ToInt64().value(), 0);
  EXPECT_EQ(Get(out, "frames").ToInt64().value(), 40);
}

// Follows a document small enough to work out by hand. The table gives maxTurn as the text "3" and
// is accepted, while an actor's hp given as text is refused in the next test. The fighter at
// position 9 is not placed: it is listed under "dropped" with its zero-based index and is missing
// from "own".
TEST(FightTest, SmallFightDocumentEndToEnd) {
  auto input = ReadFight(R"({
    "battleId": 5, "seed": 7,
    "globals": {"reportCheckValue": 9},
    "ownTeam": [{"charId": 1, "position": 1, "hp": 100, "maxHp": 100, "attribute1": 50, "normalSkillId": 1},
                {"charId": 2, "position": 9, "hp": 100, "maxHp": 100}],
    "waves": [[{"charId": 3, "position": 11, "hp": 40, "maxHp": 40, "normalSkillId": 1}]],
    "tables": {"ST_Battle": {"5": {"maxTurn": "3"}},
               "ST_Skill": {"1": {"Form": 0, "AtkPercentSt": 10000, "TargetRange": 1, "SkillEffectTime": 1}}}})");
  ASSERT_TRUE(input.ok()) << input.error();
  Value out = RunFight(input.value(), true);
  // Turn 1: 1 hits 11 for 50 (40 left lost: 100 % -> +22 rage), a kill: victory with 3 stars.
  EXPECT_EQ(Get(out, "outcome").AsString(), "victory");
  EXPECT_EQ(Get(out, "star").ToInt64().value(), 3);
  EXPECT_EQ(Get(out, "turn").ToInt64().value(), 1);
  EXPECT_EQ(core::ToJson(Get(out, "dropped")), R"([{"group":"own","index":1,"position":9}])");
  // The rage of 32 is 10 for the kill plus 22 from the target's loss.
  EXPECT_EQ(core::ToJson(Get(out, "own")),
            R"([{"charId":1,"position":1,"hp":100,"rage":32,"comboEnergy":0,"buffs":[]}])");
  const Value& records = Get(out, "records");
  // The start-buff step (frame 3) hands nothing over; the first action (frame 4, clock 0.08) one group.
  ASSERT_EQ(records.AsList().size(), 1u);
  // A rage change is written as amount x 100 + position: 2211 is +22 for 11, 1001 is +10 for 1 and
  // 2201 is +22 for 1. The amount of -50 is the whole hit, although the target had only 40 left.
  EXPECT_EQ(core::ToJson(records.AsList()[0]),
            R"([{"timeMs":80,"turn":1,"numberTargets":[11],"numberAmounts":[-50],"numberKinds":[3],)"
            R"("buffsAdded":[],"buffsRemoved":[],"buffsAddedBy":[],"buffsRemovedBy":[],)"
            R"("rageChanges":[2211,1001,2201],"comboChanges":[],"actorPosition":1,"skillId":1}])");
  // The hashed text is "x3509": the prefix used when the document names none, 3 stars, battle 5,
  // result 0 and the check value 9.
  EXPECT_EQ(Get(out, "report").AsString(), "{\"func\":1102,\"star\":3,\"battleId\":5,\"result\":0,\"m\":\"" +
                                               engine::crypto::Md5Hex("x35"
                                                                      "0"
                                                                      "9") +
                                               "\"}");
}

// Each bad document must fail with an error that contains the given fragment. Looking for a
// fragment leaves the rest of the wording free but fixes the path to the bad value, whose list
// indices count from 0: waves[0][0].startBuffIds[1] is the second id of the first enemy in the
// first wave.
TEST(FightTest, MalformedDocumentsAreClearErrors) {
  struct Case {
    const char* json;
    const char* fragment;
  } cases[] = {
      {"", "fight document"},
      {"[]", "expected an object"},
      {R"({"ownTeam": {}})", "ownTeam: expected a list"},
      {R"({"ownTeam": [1]})", "ownTeam[0]: expected an actor record"},
      {R"({"ownTeam": [{"hp": "12"}]})", "ownTeam[0].hp: expected an integer"},
      {R"({"ownTeam": [{"hp": 1.5}]})", "ownTeam[0].hp"},
      {R"({"waves": [[{"startBuffIds": [1, "x"]}]]})", "waves[0][0].startBuffIds[1]"},
      {R"({"waves": [{}]})", "waves[0]: expected a list"},
      {R"({"seed": -1})", "seed"},
      {R"({"seed": "0x1g"})", "seed"},
      {R"({"seed": "18446744073709551616"})", "seed: out of range"},
      {R"({"frameSeconds": "fast"})", "frameSeconds"},
      {R"({"maxFrames": -1})", "maxFrames"},
      {R"({"globals": {"digestPrefix": "ab"}})", "digestPrefix"},
      {R"({"globals": {"reportCheckValue": true}})", "globals.reportCheckValue"},
      {R"({"tables": {"ST_Skill": []}})", "tables.ST_Skill"},
      {R"({"tables": {"ST_Skill": {"1": 5}}})", "tables.ST_Skill.1"},
  };
  for (const Case& c : cases) {
    auto input = ReadFight(c.json);
    // Fatal, because there is no error text to search when the reader accepts the document.
    ASSERT_FALSE(input.ok()) << c.json;
    EXPECT_NE(input.error().find(c.fragment), std::string::npos) << c.json << " -> " << input.error();
  }
  // Seeds may be written as text, in hexadecimal after 0x or in decimal, and cover the whole
  // unsigned 64-bit range. The next decimal value, 18446744073709551616, is the one refused as out
  // of range above.
  auto seeds = ReadFight(R"({"seed": "0x0123456789abcdef"})");
  ASSERT_TRUE(seeds.ok());
  EXPECT_EQ(seeds.value().seed, 0x0123456789abcdefULL);
  EXPECT_EQ(ReadFight(R"({"seed": "18446744073709551615"})").value().seed, UINT64_MAX);
  // The prefix is one character, not one byte: "é" takes two bytes in UTF-8 and is accepted, while
  // "ab" is refused above.
  EXPECT_EQ(ReadFight(R"({"globals": {"digestPrefix": "é"}})").value().digestPrefix, "é");
}

// The game side: a store, delayed by-name calls under a manual clock, and a scene that opens, reports ready and
// plays records.
class FakeGame : public BattleServerHost {
 public:
  // A key that was never set gives the caller's fallback. The view is copied into a string because
  // the map compares plain std::string keys.
  int64_t GetInt(std::string_view key, int64_t fallback) override {
    auto it = ints.find(std::string(key));
    return it == ints.end() ? fallback : it->second;
  }
  void SetInt(std::string_view key, int64_t value) override { ints[std::string(key)] = value; }
  float GetFloat(std::string_view key, float fallback) override {
    auto it = floats.find(std::string(key));
    return it == floats.end() ? fallback : it->second;
  }
  void SetFloat(std::string_view key, float value) override { floats[std::string(key)] = value; }
  Value GetObject(std::string_view) override { return Value(); }
  // Scene calls are only noted down with their due time and the frame they were made in; RunDue
  // carries them out later. The server is thus never entered again from inside its own call.
  void CallScene(std::string_view member, std::vector<Value> args, float delay) override {
    pending.push_back({true, std::string(member), std::move(args), now + delay, frame});
  }
  void CallSelf(std::string_view member, float delay) override {
    pending.push_back({false, std::string(member), {}, now + delay, frame});
  }
  // Keeps the latest text. The optional stays empty until something is sent, which is how
  // BuildOutput is told whether there was a report.
  void SendComman(const std::string& text) override { report = text; }
  void ShowWaiting(float, bool) override {}

  // Runs the delayed calls that are due: a 0 s call runs in the next frame.
  void RunDue(BattleServer& server) {
    std::vector<Pending> due;
    std::vector<Pending> rest;
    // Both conditions must hold. A call with 0 s delay made in frame 7 is already due by the
    // clock, but its frame number holds it back until frame 8. Calls run in the order they were
    // made, not by due time.
    for (Pending& p : pending) (p.frame < frame && p.due <= now ? due : rest).push_back(std::move(p));
    // The waiting calls are put back before any due call runs, because a call into the server may
    // add new ones to pending. Those stay for a later frame, and the loop below walks a list that
    // does not change.
    pending = std::move(rest);
    for (Pending& p : due) {
      if (!p.scene) {
        server.Call(p.member);
      } else if (p.member == "BeginBattle") {
        // The scene reports ready at once and then stops the server for the opening. The play loop
        // watches the opening flag to learn that this has happened.
        SetInt(keys::kSceneReady, 1);
        Value stop[] = {Value(true)};
        server.Call("SetStopped", stop);  // the opening
        opening = true;
      } else if (p.member == "QueueTurnRecords") {
        // Groups are collected in order of arrival, as BuildOutput needs them. Scene calls other
        // than the two handled here have no effect.
        groups.AsList().push_back(p.args.at(0));
      }
    }
  }

  struct Pending {
    bool scene;
    std::string member;
    std::vector<Value> args;
    float due;
    int64_t frame;
  };
  std::map<std::string, int64_t> ints;
  std::map<std::string, float> floats;
  std::vector<Pending> pending;
  Value groups = Value::MakeList();
  std::optional<std::string> report;
  // The clock and the frame number stand still unless the test's loop moves them.
  float now = 0;
  int64_t frame = 0;
  bool opening = false;
};

// Turns read actors back into the records StartBattle takes, in the same order. The partner list
// is removed where the input gave none, so that "no list" does not turn into "an empty list" on
// the way.
Value ActorsToValue(const std::vector<Actor>& group) {
  Value list = Value::MakeList();
  for (const Actor& a : group) {
    Value v = BattleServer::ActorToValue(a);
    // Input records carry no partner list unless they say so.
    if (!a.hasComboPartnerIds) v.AsMap().Erase(core::MapKey(keys::kComboPartnerIds));
    list.AsList().push_back(v);
  }
  return list;
}

// Plays the document twice, once through RunFight and once member by member with FakeGame as the
// scene, and demands equal output down to the frame count.
TEST(FightTest, FrameByFrameThroughBattleServerGivesTheSameDocument) {
  core::LogSink::Capture quiet;
  FightInput input = ThreeWaves();
  const Value expected = RunFight(input, true);

  FakeGame game;
  // The settings RunFight takes from the input reach the server through the game's store, so they
  // are copied there first; the digest prefix has a setter of its own.
  game.SetInt(keys::kAutoBattle, input.autoBattle);
  game.SetInt(keys::kStageProgress, input.stageProgress);
  game.SetInt(keys::kStageProgressAlt, input.stageProgressAlt);
  game.SetInt(keys::kReportCheckValue, input.reportCheckValue);
  BattleServer server(&input.tables, &game);
  server.SetDigestPrefix(input.digestPrefix);
  server.Call("OnPanelInit");
  Value waves = Value::MakeList();
  for (const auto& wave : input.waves) waves.AsList().push_back(ActorsToValue(wave));
  // The seed as the stack's reply carries it: decimal text.
  Value start[] = {ActorsToValue(input.ownTeam), waves, Value(input.battleId), Value(std::to_string(input.seed))};
  ASSERT_TRUE(server.Call("StartBattle", start).AsBool());

  const float dt = input.frameSeconds;
  int64_t frames = 0;
  bool playing = false;
  // The guard keeps a fight that never reports from hanging the run; the check on resultSent after
  // the loop then fails.
  for (int guard = 0; guard < 3000000 && !server.engine().resultSent; ++guard) {
    // The frame number and clock move before the due calls run, so calls made in the last frame
    // can be taken in this one.
    ++game.frame;
    game.now = game.now + dt;
    game.RunDue(server);
    if (!playing) {
      // The opening ends once the engine has found the scene ready; the play clock starts then.
      if (game.opening && !server.engine().paused) {
        game.SetFloat(keys::kBattleClock, 0.0f);
        Value go[] = {Value(false)};
        server.Call("SetStopped", go);
        playing = true;
      }
      // Frames of the opening neither advance the play clock nor count in frames, which has to
      // match the number RunFight gives.
      continue;
    }
    if (!server.engine().running) {
      Value go[] = {Value(false)};
      server.Call("SetStopped", go);  // the boss show has ended
    }
    // The play clock rises and the wait timer falls before the tick, so the tick sees this frame's
    // values.
    game.SetFloat(keys::kBattleClock, game.GetFloat(keys::kBattleClock, 0) + dt);
    game.SetFloat(keys::kBattleWaitTimer, game.GetFloat(keys::kBattleWaitTimer, 0) - dt);
    Value tick[] = {Value(dt)};
    server.Call("OnPanelTick", tick);
    ++frames;
  }
  // Records handed over in the final tick carry that frame's number and would never be taken once
  // the loop has ended. One more frame, a full second later, brings them in.
  ++game.frame;
  game.now = game.now + 1.0f;
  game.RunDue(server);  // the last records arrive a frame later
  ASSERT_TRUE(server.engine().resultSent);
  const Value actual = BuildOutput(server.engine(), game.groups, game.report, frames);
  EXPECT_EQ(core::ToJson(actual, true), core::ToJson(expected, true));

  // And the command-line tool prints that same document, when it has been built next to this test.
  const std::string tool = std::string(QO_BINARY_DIR) + "/qo-battle";
  // Skipping leaves the test here, after the comparison above has been made.
  if (!std::ifstream(tool)) GTEST_SKIP() << "qo-battle not built";
  const std::string command =
      tool + " run " + std::string(QO_SOURCE_DIR) + "/tests/game/battle/data/three_waves.json 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[65536];
  // Reads until the tool closes its output. The buffer is not zero-terminated, so the byte count
  // decides how much is appended.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, n);
  // pclose waits for the tool and gives its exit status; anything but 0 fails here, before the
  // text is parsed.
  ASSERT_EQ(pclose(pipe), 0);
  auto document = core::ParseJson(printed);
  ASSERT_TRUE(document.ok()) << document.error();
  // The printed text is parsed and written out again, so its spacing does not matter, only its
  // content.
  EXPECT_EQ(core::ToJson(document.value(), true), core::ToJson(actual, true));
}

// Calls by name do not throw on bad input. Wrong arguments and unknown members give null, and
// StartBattle gives false when its first argument is no list; the log holds the reason.
TEST(FightTest, ServerMembersCheckTheirArguments) {
  core::LogSink::Capture log;
  FakeGame game;
  ValueTables tables;
  BattleServer server(&tables, &game);
  Value bad[] = {Value("x")};
  EXPECT_TRUE(server.Call("SetPaused", bad).IsNull());
  EXPECT_TRUE(server.Call("NoSuchMember").IsNull());
  Value start[] = {Value(5), Value::MakeList(), Value(1)};
  EXPECT_FALSE(server.Call("StartBattle", start).AsBool());
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "BattleServer.SetPaused: bad arguments"));
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "ownTeam: expected a list"));
  std::vector<std::string> names;
  for (const auto& entry : BattleServer::Members()) names.push_back(entry.name);
  // The names only have to be present, so members can be added without touching this list.
  for (const char* name : {"StartBattle", "SetPaused", "SetStopped", "SkipToEnd", "QueueRageSkill", "QueueComboSkill",
                           "FillRage", "FillComboEnergy", "ChangeHp", "OnPanelTick"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

}  // namespace
}  // namespace game::battle

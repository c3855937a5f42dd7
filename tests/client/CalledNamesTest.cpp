// Every operation that src/ calls on the session object by name, at once or delayed, is registered by the client,
// or belongs to a later feature and is listed below with it; every member src/ calls by name on a panel or object
// is registered by that panel's class (or, where the receiver is not named at the call, by some class).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/Global.h"
#include "client/ClientHost.h"
#include "client/ClientMainScene.h"
#include "engine/ClassRegistry.h"
#include "fixtures/TestFiles.h"
#include "game/protocol/ProcessNetwork.h"
#include "tests/client/LaterFeatures.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// The shapes in which a name reaches the session object: its own calls (at once, delayed, retried), the loading
// screen's and the main screen's calls through their hosts, the account follow-ups' table and the activity kinds.
const std::regex kCallShapes(
    R"re(\b(?:Call|CallDelayed|callDelayed|CallProcessNetwork|callNetwork|Retry|Op|Check)\(\s*"([A-Za-z_][A-Za-z_0-9]*)")re"
    R"re(|\{"([A-Za-z_][A-Za-z_0-9]*)", Extra::)re");

// The sources of src/, by path relative to the source root.
std::map<std::string, std::string> Sources() {
  std::map<std::string, std::string> sources;
  const fs::path root(QO_SOURCE_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")) continue;
    sources.emplace(fs::relative(entry.path(), root).string(), testfiles::ReadFile(entry.path()));
  }
  return sources;
}

std::set<std::string> CalledNames() {
  std::set<std::string> names;
  for (const auto& [path, source] : Sources())
    for (std::sregex_iterator it(source.begin(), source.end(), kCallShapes), end; it != end; ++it)
      names.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  return names;
}

// Calls by name on a panel named at the call (a template key, literal or a named constant): at once, delayed,
// when shown; and calls on an object at hand, whose class the call does not name.
const std::regex kPanelCallShapes(
    R"re(\b(?:CallPanel|CallPanelDelayed|CallIfShown|CallIfCached|Poke|Later|Call|Shown|Cached|ShownAfter)\(\s*)re"
    R"re(([A-Za-z_][\w:]*|"[^"]+")\s*,\s*)re"
    R"re("([A-Za-z_][\w.]*)")re");
const std::regex kObjectCallShapes(R"re(\bMemberCall(?:Delayed)?\(\s*(?:[A-Za-z_]\w*\s*,\s*)?"([A-Za-z_][\w.]*)")re");
// Named text constants (kMainCity = "MainCityPanel", also in lists of several).
const std::regex kTextConstant(R"re(\b([A-Za-z_]\w*)\s*=\s*"([^"]*)")re");

using Values = std::map<std::string, std::set<std::string>>;  // constant name -> the texts it is given

Values TextConstants(const std::string& source) {
  Values values;
  for (std::sregex_iterator it(source.begin(), source.end(), kTextConstant), end; it != end; ++it)
    values[(*it)[1].str()].insert((*it)[2].str());
  return values;
}

// The class a call's receiver names: a literal key, or a constant with one text (the call's own file first).
std::string ReceiverClass(const std::string& receiver, const Values& own, const Values& everywhere) {
  if (receiver.front() == '"') return receiver.substr(1, receiver.size() - 2);
  const std::string name = receiver.substr(receiver.rfind(':') == std::string::npos ? 0 : receiver.rfind(':') + 1);
  for (const Values* values : {&own, &everywhere}) {
    auto found = values->find(name);
    if (found == values->end()) continue;
    return found->second.size() == 1 ? *found->second.begin() : std::string();
  }
  return {};
}

bool AnyClassHas(std::string_view member) {
  const auto& registry = engine::ClassRegistry::Instance();
  for (const auto& [name, type] : registry.classes())
    if (registry.FindMember(name, member)) return true;
  return false;
}

TEST(CalledNamesTest, EveryNameCalledOnTheSessionObjectResolves) {
  app::Global global;
  prototest::RecordingHost host;
  game::protocol::ProcessNetwork network(global, host);
  RegisterSessionOperations(network);
  const std::set<std::string> later = clienttest::LaterFeatureOperations();

  const std::set<std::string> called = CalledNames();
  ASSERT_FALSE(called.empty());
  for (const std::string& name : called) {
    if (network.HasOperation(name)) {
      EXPECT_FALSE(later.count(name)) << name << " is registered now: take it off the later features' list";
      continue;
    }
    EXPECT_TRUE(later.count(name)) << name << " is called by name but nothing registers it";
  }
  // The list names only what is called.
  for (const std::string& name : later) EXPECT_TRUE(called.count(name)) << name << " is listed but never called";
}

TEST(CalledNamesTest, EveryMemberCalledByNameOnAPanelResolves) {
  RegisterPanelClasses();
  // The session object is reached by name as an object too.
  app::Global global;
  prototest::RecordingHost host;
  game::protocol::ProcessNetwork network(global, host);
  RegisterSessionOperations(network);
  // "Class.Member", or "?.Member" where the call does not name its receiver.
  const auto check = [&](bool resolves, const std::string& call, const std::string& where) {
    EXPECT_TRUE(resolves) << where << ": " << call << " is called by name but nothing registers it";
  };
  const auto& registry = engine::ClassRegistry::Instance();
  const auto sources = Sources();
  Values everywhere;
  for (const auto& [path, source] : sources)
    for (auto& [name, texts] : TextConstants(source)) everywhere[name].insert(texts.begin(), texts.end());

  size_t targeted = 0, untargeted = 0;
  for (const auto& [path, source] : sources) {
    const Values own = TextConstants(source);
    for (std::sregex_iterator it(source.begin(), source.end(), kPanelCallShapes), end; it != end; ++it) {
      const std::string member = (*it)[2].str();
      const std::string owner = ReceiverClass((*it)[1].str(), own, everywhere);
      if (owner.empty()) {
        ++untargeted;
        check(AnyClassHas(member), "?." + member, path);
        continue;
      }
      ++targeted;
      // A template key that is not its behaviour's class name (the battle scene's) is checked against every class.
      check(registry.Find(owner) ? registry.FindMember(owner, member) != nullptr : AnyClassHas(member),
            owner + "." + member, path);
    }
    for (std::sregex_iterator it(source.begin(), source.end(), kObjectCallShapes), end; it != end; ++it) {
      ++untargeted;
      const std::string member = (*it)[1].str();
      check(AnyClassHas(member) || network.HasOperation(member), "?." + member, path);
    }
  }
  EXPECT_GT(targeted, 100u);
  EXPECT_GT(untargeted, 100u);
}

}  // namespace
}  // namespace client

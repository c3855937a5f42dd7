// Every operation that src/ calls on the session object by name, at once or delayed, is registered by the client,
// or belongs to a later feature and is listed below with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/Global.h"
#include "client/ClientMainScene.h"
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

std::set<std::string> CalledNames() {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(QO_SOURCE_DIR) / "src")) {
    if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), kCallShapes), end; it != end; ++it)
      names.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  }
  return names;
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

}  // namespace
}  // namespace client

#include "fixtures/TestFiles.h"
// The stack's refusal codes: each number means one refusal and the client has its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testfiles::ReadFile;

// Every `kRet...` constant of the stack's headers, by code: the headers each number their own refusals, so two of
// them can take one number without the compiler noticing.
std::multimap<int, std::string> RefusalCodes() {
  std::multimap<int, std::string> codes;
  const std::regex constant(R"(constexpr\s+int32_t\s+(kRet\w+)\s*=\s*(-\d+)\s*;)");
  for (const auto& entry : fs::directory_iterator(fs::path(QO_SOURCE_DIR) / "devstack")) {
    if (entry.path().extension() != ".h") continue;
    const std::string text = ReadFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
      codes.emplace(std::stoi((*it)[2]), entry.path().filename().string() + " " + (*it)[1].str());
  }
  return codes;
}

TEST(RefusalCodes, EachCodeIsOneRefusalWithItsMessageRow) {
  const auto codes = RefusalCodes();
  ASSERT_GT(codes.size(), 20u) << "the stack's headers were not found or their constants changed shape";

  const std::string table = ReadFile(fs::path(QO_SOURCE_DIR) / "content/packages/Csv/tables/ST_Localization.csv");
  std::set<std::string> keys;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) keys.insert(line.substr(0, line.find(',')));

  for (auto it = codes.begin(); it != codes.end();) {
    const auto [first, last] = codes.equal_range(it->first);
    if (std::distance(first, last) > 1) {
      std::string names;
      for (auto same = first; same != last; ++same) names += " " + same->second;
      ADD_FAILURE() << "code " << it->first << " is taken by" << names;
    }
    const std::string key = "MSG_CB_SENDCOMMAN_ERROR" + std::to_string(-it->first);
    EXPECT_TRUE(keys.count(key)) << it->second << ": no row " << key << " for the client to show";
    it = last;
  }
}

}  // namespace

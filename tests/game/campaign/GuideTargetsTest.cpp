// Where ST_Tutorial's rows point: every row names its control (a panel's template path) or a control the panel
// builds at run time; a template control exists and the row's cut-out centre lies on its collider, with the panel at
// the layout's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Json.h"
#include "fixtures/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using core::Value;

const fs::path kContent = fs::path(QO_SOURCE_DIR) / "content/packages";

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, by);) cells.push_back(cell);
  return cells;
}

const Value* Member(const Value& table, std::string_view name) {
  return table.IsMap() ? table.AsMap().Get(name) : nullptr;
}
float Number(const Value* list, size_t index) {
  if (!list || !list->IsList() || list->AsList().size() <= index) return 0;
  return list->AsList()[index].ToFloat().value_or(0);
}

// A template object found by its path under the root, with its place summed over its parents (none is scaled in
// these templates) and its collider's size.
struct Control {
  bool found = false;
  float x = 0, y = 0, width = 0, height = 0;
};
Control FindControl(const std::string& panel, const std::string& path) {
  Control control;
  fs::path file;
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "Interface"))
    if (entry.path().filename() == panel + ".prefab.json") file = entry.path();
  if (file.empty()) return control;
  const auto parsed = core::ParseJson(testfiles::ReadFile(file));
  if (!parsed) return control;
  const Value& prefab = parsed.value();
  const Value* object = Member(prefab, "root");
  if (!object) object = &prefab;
  for (const std::string& name : Split(path, '/')) {
    const Value* children = Member(*object, "children");
    const Value* next = nullptr;
    if (children && children->IsList())
      for (const Value& child : children->AsList())
        if (const Value* n = Member(child, "name"); n && n->IsString() && n->AsString() == name) next = &child;
    if (!next) return control;
    object = next;
    const Value* position = Member(*object, "position");
    control.x += Number(position, 0), control.y += Number(position, 1);
  }
  if (const Value* components = Member(*object, "components"); components && components->IsList())
    for (const Value& component : components->AsList())
      if (const Value* type = Member(component, "type"); type && type->IsString() && type->AsString() == "BoxCollider")
        control.width = Number(Member(component, "size"), 0), control.height = Number(Member(component, "size"), 1);
  control.found = true;
  return control;
}

TEST(GuideTargets, EveryRowPointsAtItsControl) {
  std::ifstream in(kContent / "Csv/tables/ST_Tutorial.csv");
  ASSERT_TRUE(in) << "no ST_Tutorial";
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Split(line, ',');
  auto column = [&](std::string_view name) {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return size_t{0};
  };
  const size_t target = column("Target"), cpx = column("CPX"), cpy = column("CPY");
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Split(line, ',');
    ASSERT_GT(cells.size(), target) << line;
    const std::string& row = cells[0];
    const std::string& named = cells[target];
    EXPECT_FALSE(named.starts_with("centre: ")) << "row " << row << " points at no control: " << named;
    if (named.starts_with("runtime: ")) {
      EXPECT_GT(named.size(), std::string("runtime: ").size() + 3) << "row " << row << " gives no reason";
      continue;
    }
    const size_t colon = named.find(':');
    ASSERT_NE(colon, std::string::npos) << "row " << row << " names no control: " << named;
    const Control control = FindControl(named.substr(0, colon), named.substr(colon + 1));
    ASSERT_TRUE(control.found) << "row " << row << ": no " << named;
    EXPECT_GT(control.width * control.height, 0) << "row " << row << ": " << named << " takes no press";
    const float x = std::stof(cells[cpx]), y = std::stof(cells[cpy]);
    EXPECT_LE(std::abs(x - control.x), control.width / 2) << "row " << row << " cut-out beside " << named;
    EXPECT_LE(std::abs(y - control.y), control.height / 2) << "row " << row << " cut-out beside " << named;
  }
}

// The rows over a campaign stage node (built by the chapter page at the stage's ST_Battle "Image_Pos") put their
// cut-out on that node: the normal page's first stages and the elite page's first stage.
TEST(GuideTargets, StageRowsLieOnTheNodesThePagePlaces) {
  std::map<std::string, std::pair<float, float>> places;
  {
    std::ifstream in(kContent / "Csv/tables/ST_Battle.csv");
    ASSERT_TRUE(in) << "no ST_Battle";
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = Split(line, ',');
    const size_t pos = std::find(header.begin(), header.end(), "Image_Pos") - header.begin();
    ASSERT_LT(pos, header.size());
    while (std::getline(in, line)) {
      const std::vector<std::string> cells = Split(line, ',');
      if (cells.size() <= pos) continue;
      const std::vector<std::string> xyz = Split(cells[pos], '|');
      if (xyz.size() >= 2) places[cells[0]] = {std::stof(xyz[0]), std::stof(xyz[1])};
    }
  }
  std::ifstream in(kContent / "Csv/tables/ST_Tutorial.csv");
  ASSERT_TRUE(in) << "no ST_Tutorial";
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Split(line, ',');
  auto column = [&](std::string_view name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  const size_t target = column("Target"), cpx = column("CPX"), cpy = column("CPY"), w = column("CPWidth"),
               h = column("CPHeight");
  ASSERT_LT(target, header.size());
  std::vector<std::string> checked;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Split(line, ',');
    ASSERT_GT(cells.size(), target) << line;
    const size_t node = cells[target].find("/OneFuBen");
    if (!cells[target].starts_with("runtime: ") || node == std::string::npos) continue;
    const std::string stage = cells[target].substr(node + 9, 5);
    ASSERT_TRUE(places.count(stage)) << "row " << cells[0] << ": no stage " << stage;
    const auto [x, y] = places[stage];
    EXPECT_LE(std::abs(std::stof(cells[cpx]) - x), std::stof(cells[w]) / 2) << "row " << cells[0];
    EXPECT_LE(std::abs(std::stof(cells[cpy]) - y), std::stof(cells[h]) / 2) << "row " << cells[0];
    checked.push_back(cells[0]);
  }
  EXPECT_EQ(checked, (std::vector<std::string>{"22", "31", "52", "92", "141"}));
}

}  // namespace

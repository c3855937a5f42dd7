// Where ST_Tutorial's rows point: every row names its control (a panel's template path) or a control the panel
// builds at run time; a template control exists and the row's cut-out centre lies on its collider, with the panel at
// the layout's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

float Scalar(const Value* value) {
  return value ? value->ToFloat().value_or(0) : 0;
}

// A template object found by its path under the root, with its place summed over its parents (none is scaled in
// these templates) and its collider's size.
struct Control {
  bool found = false;
  float x = 0, y = 0, width = 0, height = 0;
};
std::optional<Value> LoadPrefab(const std::string& panel) {
  fs::path file;
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "Interface"))
    if (entry.path().filename() == panel + ".prefab.json") file = entry.path();
  if (file.empty()) return std::nullopt;
  auto parsed = core::ParseJson(testfiles::ReadFile(file));
  if (!parsed) return std::nullopt;
  return std::move(parsed).value();
}

Control FindControl(const std::string& panel, const std::string& path) {
  Control control;
  const std::optional<Value> parsed = LoadPrefab(panel);
  if (!parsed) return control;
  const Value& prefab = *parsed;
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

struct Rect {
  float x, y, width, height;
  bool Overlaps(const Rect& o) const {
    return std::abs(x - o.x) * 2 < width + o.width && std::abs(y - o.y) * 2 < height + o.height;
  }
};

// A panel's headings: its labels of fixed text named Title or Caption at its top or in its title bar, in a
// heading's size.
std::vector<Rect> Headings(const Value& prefab) {
  std::vector<Rect> found;
  const Value* root = Member(prefab, "root");
  if (!root) root = &prefab;
  auto look = [&found](const Value& object, float x, float y) {
    const Value* name = Member(object, "name");
    const Value* active = Member(object, "active");
    if (!name || !name->IsString() || (name->AsString() != "Title" && name->AsString() != "Caption")) return;
    if (active && active->IsBool() && !active->AsBool()) return;
    if (const Value* components = Member(object, "components"); components && components->IsList())
      for (const Value& c : components->AsList()) {
        const Value* type = Member(c, "type");
        const Value* text = Member(c, "text");
        const Value* size = Member(c, "fontSize");
        if (type && type->IsString() && type->AsString() == "UILabel" && text && text->IsString() &&
            text->AsString().starts_with("MSG_") && Scalar(size) >= 22)
          found.push_back({x, y, Scalar(Member(c, "width")), Scalar(Member(c, "height"))});
      }
  };
  if (const Value* children = Member(*root, "children"); children && children->IsList())
    for (const Value& top : children->AsList()) {
      const Value* at = Member(top, "position");
      const float x = Number(at, 0), y = Number(at, 1);
      look(top, x, y);
      const Value* name = Member(top, "name");
      if (const Value* bar = Member(top, "children");
          bar && bar->IsList() && name && name->IsString() && name->AsString() == "TitleBar")
        for (const Value& child : bar->AsList())
          look(child, x + Number(Member(child, "position"), 0), y + Number(Member(child, "position"), 1));
    }
  return found;
}

// The message box says what to do over the panel it points into: it leaves the panel's heading (a pop-up's
// title) readable and its control free to press.
TEST(GuideTargets, TheMessageBoxLeavesItsPanelsHeadingAndControlClear) {
  std::ifstream in(kContent / "Csv/tables/ST_Tutorial.csv");
  ASSERT_TRUE(in) << "no ST_Tutorial";
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Split(line, ',');
  auto column = [&](std::string_view name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  const size_t target = column("Target"), shown = column("IsShowMessage"), mx = column("MessageX"),
               my = column("MessageY"), cpx = column("CPX"), cpy = column("CPY"), w = column("CPWidth"),
               h = column("CPHeight");
  ASSERT_LT(target, header.size());
  size_t checked = 0;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Split(line, ',');
    ASSERT_GT(cells.size(), target) << line;
    if (cells[shown] != "1" || cells[target].starts_with("runtime: ")) continue;
    const float x = std::stof(cells[mx]), y = std::stof(cells[my]);
    // The box with the portrait at its left end.
    const Rect box{x, y, 620, 150}, portrait{x - 310, y + 23, 150, 150};
    const Rect control{std::stof(cells[cpx]), std::stof(cells[cpy]), std::stof(cells[w]), std::stof(cells[h])};
    EXPECT_FALSE(box.Overlaps(control) || portrait.Overlaps(control)) << "row " << cells[0] << " covers its control";
    const std::optional<Value> prefab = LoadPrefab(cells[target].substr(0, cells[target].find(':')));
    ASSERT_TRUE(prefab) << "row " << cells[0];
    for (const Rect& heading : Headings(*prefab))
      EXPECT_FALSE(box.Overlaps(heading) || portrait.Overlaps(heading))
          << "row " << cells[0] << " covers the heading of " << cells[target] << " at y " << heading.y;
    ++checked;
  }
  EXPECT_GT(checked, 60u);
}

}  // namespace

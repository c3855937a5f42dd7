// Where ST_Tutorial's rows point: every row names its control (a panel's template path) or a control the panel
// builds at run time; a template control exists and the row's cut-out centre lies on its collider, with the panel at
// the layout's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Json.h"
#include "fixtures/TestFiles.h"
#include "game/campaign/TutorialKeys.h"
#include "net/CsvTable.h"

namespace {

namespace fs = std::filesystem;
using core::Value;

namespace column = game::campaign::tutorial::column;

const fs::path kContent = fs::path(QO_SOURCE_DIR) / "content/packages";
// The content authors' note of what a row points at: "panel:path", or "runtime: " and why.
constexpr std::string_view kTarget = "Target", kRuntime = "runtime: ";

// The guide's rows in their order, with their cells as text and as numbers.
struct TutorialRows {
  net::CsvTable table = testfiles::ContentTable(game::campaign::tutorial::kTutorialTable);
  const std::vector<std::string>& Keys() const { return table.RowKeys(); }
  std::string Cell(const std::string& row, std::string_view name) const { return table.GetString(row, name); }
  float Float(const std::string& row, std::string_view name) const { return std::stof(Cell(row, name)); }
  bool Has(std::initializer_list<std::string_view> names) const {
    bool all = !Keys().empty();
    for (std::string_view name : names)
      if (table.ColumnIndex(name) < 0) {
        ADD_FAILURE() << "no column " << name;
        all = false;
      }
    return all;
  }
};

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
  const TutorialRows rows;
  ASSERT_TRUE(rows.Has({kTarget, column::CPX, column::CPY}));
  for (const std::string& row : rows.Keys()) {
    const std::string named = rows.Cell(row, kTarget);
    EXPECT_FALSE(named.starts_with("centre: ")) << "row " << row << " points at no control: " << named;
    if (named.starts_with(kRuntime)) {
      EXPECT_GT(named.size(), kRuntime.size() + 3) << "row " << row << " gives no reason";
      continue;
    }
    const size_t colon = named.find(':');
    ASSERT_NE(colon, std::string::npos) << "row " << row << " names no control: " << named;
    const Control control = FindControl(named.substr(0, colon), named.substr(colon + 1));
    ASSERT_TRUE(control.found) << "row " << row << ": no " << named;
    EXPECT_GT(control.width * control.height, 0) << "row " << row << ": " << named << " takes no press";
    const float x = rows.Float(row, column::CPX), y = rows.Float(row, column::CPY);
    EXPECT_LE(std::abs(x - control.x), control.width / 2) << "row " << row << " cut-out beside " << named;
    EXPECT_LE(std::abs(y - control.y), control.height / 2) << "row " << row << " cut-out beside " << named;
  }
}

// The rows over a campaign stage node (built by the chapter page at the stage's ST_Battle "Image_Pos") put their
// cut-out on that node: the normal page's first stages and the elite page's first stage.
TEST(GuideTargets, StageRowsLieOnTheNodesThePagePlaces) {
  const net::CsvTable stages = testfiles::ContentTable("ST_Battle");
  ASSERT_GE(stages.ColumnIndex("Image_Pos"), 0);
  const TutorialRows rows;
  ASSERT_TRUE(rows.Has({kTarget, column::CPX, column::CPY, column::CPWidth, column::CPHeight}));
  std::vector<std::string> checked;
  for (const std::string& row : rows.Keys()) {
    const std::string target = rows.Cell(row, kTarget);
    const size_t node = target.find("/OneFuBen");
    if (!target.starts_with(kRuntime) || node == std::string::npos) continue;
    const std::string stage = target.substr(node + 9, 5);
    const std::vector<std::string> xyz = Split(stages.GetString(stage, "Image_Pos"), '|');
    ASSERT_GE(xyz.size(), 2u) << "row " << row << ": no stage " << stage;
    const float x = std::stof(xyz[0]), y = std::stof(xyz[1]);
    EXPECT_LE(std::abs(rows.Float(row, column::CPX) - x), rows.Float(row, column::CPWidth) / 2) << "row " << row;
    EXPECT_LE(std::abs(rows.Float(row, column::CPY) - y), rows.Float(row, column::CPHeight) / 2) << "row " << row;
    checked.push_back(row);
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
  const TutorialRows rows;
  ASSERT_TRUE(rows.Has({kTarget, column::IsShowMessage, column::MessageX, column::MessageY, column::CPX, column::CPY,
                        column::CPWidth, column::CPHeight}));
  size_t checked = 0;
  for (const std::string& row : rows.Keys()) {
    const std::string target = rows.Cell(row, kTarget);
    if (rows.Cell(row, column::IsShowMessage) != "1" || target.starts_with(kRuntime)) continue;
    const float x = rows.Float(row, column::MessageX), y = rows.Float(row, column::MessageY);
    // The box with the portrait at its left end.
    const Rect box{x, y, 620, 150}, portrait{x - 310, y + 23, 150, 150};
    const Rect control{rows.Float(row, column::CPX), rows.Float(row, column::CPY), rows.Float(row, column::CPWidth),
                       rows.Float(row, column::CPHeight)};
    EXPECT_FALSE(box.Overlaps(control) || portrait.Overlaps(control)) << "row " << row << " covers its control";
    const std::optional<Value> prefab = LoadPrefab(target.substr(0, target.find(':')));
    ASSERT_TRUE(prefab) << "row " << row;
    for (const Rect& heading : Headings(*prefab))
      EXPECT_FALSE(box.Overlaps(heading) || portrait.Overlaps(heading))
          << "row " << row << " covers the heading of " << target << " at y " << heading.y;
    ++checked;
  }
  EXPECT_GT(checked, 60u);
}

}  // namespace

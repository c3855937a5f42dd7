// Long clipped lists draw and hit-test only their visible rows.
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

class Culling : public UiFixture {
 protected:
  // A clipped panel (300 x 200) holding a grid of `rows` rows 50 high, each a sprite, a label and a collider.
  GameObject* MakeList(int rows) {
    GameObject* root = MakeRoot();
    GameObject* list = GameObject::Create("List", root);
    auto* panel = list->AddComponent<Panel>();
    panel->SetClipping(Panel::Clipping::SoftClip);
    // Centred on the panel, the clip reaches from y = -100 to 100.
    panel->SetBaseClipRegion({0, 0, 300, 200});
    GameObject* gridObject = GameObject::Create("Grid", list);
    // The first row's centre: the clip's top at 100 less half a cell of 25. Row i then sits at 75
    // - 50 * i.
    gridObject->SetLocalPosition({0, 75, 0});
    auto* grid = gridObject->AddComponent<UIGrid>();
    grid->SetCellWidth(300);
    grid->SetCellHeight(50);
    grid->SetMaxPerLine(1);
    for (int i = 0; i < rows; ++i) {
      GameObject* row = GameObject::Create("Row" + std::to_string(i), gridObject);
      row->AddComponent<UISprite>()->SetDimensions(280, 44);
      row->AddComponent<BoxCollider>()->SetSize({280, 44, 0});
      GameObject* text = GameObject::Create("Label", row);
      text->AddComponent<UILabel>()->SetText("Row " + std::to_string(i));
    }
    // Rows are placed when this runs, so it has to follow the loop that creates them.
    grid->Reposition();
    return root;
  }
};

TEST_F(Culling, AThousandRowsCostWhatTheVisibleRowsCost) {
  MakeList(1000);
  Step();
  const UiRenderer::Stats& stats = ui->renderer().stats();
  // Rows 0 to 3, centred at 75, 25, -25 and -75, lie in the clip and make eight widgets. Row 4 at
  // -125 reaches up to -103 and is already outside. The bound of 12 leaves room for two more rows.
  EXPECT_LE(stats.widgetsDrawn, 12) << "about four rows of two widgets are in view";
  EXPECT_GE(stats.widgetsDrawn, 8);
  EXPECT_GE(stats.subtreesSkipped, 990u);
  EXPECT_LT(ui->renderer().lastWalk().widgets().size(), 20u) << "skipped rows are not even visited";
}

TEST_F(Culling, VisibilityFollowsTheClipAndActivity) {
  GameObject* root = MakeList(10);
  Step();
  auto* first = root->FindChild("List/Grid/Row0")->GetComponent<UISprite>();
  // Row 9 sits at 75 - 450 = -375, far below the clip's lower edge.
  auto* far = root->FindChild("List/Grid/Row9")->GetComponent<UISprite>();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(far->isVisible());
  first->gameObject()->SetActive(false);
  // The visible state is brought up to date by a frame, so a change of activity is checked after a
  // step.
  Step();
  EXPECT_FALSE(first->isVisible());
}

TEST_F(Culling, RowsOutsideTheClipCannotBeHit) {
  MakeList(20);
  Step();
  // y = 75 is the centre of row 0.
  GameObject* visible = ui->events().Raycast(Pixel(0, 75));
  ASSERT_NE(visible, nullptr);
  EXPECT_EQ(visible->name(), "Row0");
  // Row 5 sits at y = -175, below the clip: nothing is hit there.
  EXPECT_EQ(ui->events().Raycast(Pixel(0, -175)), nullptr);
}

TEST_F(Culling, ClippedTablesSkipRowsOutOfViewToo) {
  GameObject* root = MakeRoot();
  GameObject* list = GameObject::Create("List", root);
  auto* panel = list->AddComponent<Panel>();
  panel->SetClipping(Panel::Clipping::SoftClip);
  panel->SetBaseClipRegion({0, 0, 300, 200});
  GameObject* tableObject = GameObject::Create("Table", list);
  // The table is placed by its top left corner, here the corner of the clip, whereas the grid
  // above is placed by the centre of its first cell.
  tableObject->SetLocalPosition({-150, 100, 0});
  auto* table = tableObject->AddComponent<UITable>();
  table->SetColumns(1);
  for (int i = 0; i < 500; ++i) {
    GameObject* row = GameObject::Create("Row" + std::to_string(i), tableObject);
    // A pair of rows is 100 high, so the first four fill the clip's 200 exactly. Unequal heights
    // mean that a row's place cannot be found by multiplying its index by one height.
    row->AddComponent<UISprite>()->SetDimensions(280, i % 2 == 0 ? 40 : 60);  // rows of two heights
  }
  table->Reposition();
  Step();
  const UiRenderer::Stats& stats = ui->renderer().stats();
  EXPECT_GE(stats.widgetsDrawn, 4);
  EXPECT_LE(stats.widgetsDrawn, 12);
  EXPECT_GE(stats.subtreesSkipped, 480u);
  EXPECT_TRUE(root->FindChild("List/Table/Row0")->GetComponent<UISprite>()->isVisible());
  EXPECT_FALSE(root->FindChild("List/Table/Row100")->GetComponent<UISprite>()->isVisible());
  // Scrolled by moving the table: far rows come into view where they now are.
  tableObject->SetLocalPosition({-150, 100 + 100 * 50, 0});
  // No Reposition is called after the move. The 100 rows above Row100 add up to 5000, so raising
  // the table by 5000 puts Row100 where Row0 was.
  Step();
  EXPECT_TRUE(root->FindChild("List/Table/Row100")->GetComponent<UISprite>()->isVisible());
  EXPECT_FALSE(root->FindChild("List/Table/Row0")->GetComponent<UISprite>()->isVisible());
  // A row added after the layout is never culled before it has a cell.
  GameObject* late = GameObject::Create("Late", tableObject);
  late->AddComponent<UISprite>()->SetDimensions(10, 10);
  // In the panel this is 5100 - 5050 = 50, inside the clip, though the table has not laid this row
  // out.
  late->SetLocalPosition({0, -100 * 50 - 50, 0});
  Step();
  EXPECT_TRUE(late->GetComponent<UISprite>()->isVisible());
}

}  // namespace
}  // namespace engine::ui::testing

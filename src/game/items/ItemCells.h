// The item cells: the standard reward cell PanelItemShow and the special-purpose cells that show one item.
#pragma once

#include <cstdint>

#include "engine/GameObject.h"
#include "ui/PanelInstance.h"

namespace game::items {

class PanelItemShow : public ui::PanelBase {
 public:
  // Display modes: 0 count shown unless a general card, 1 name without count, 2 count and name under it, 3 no count.
  void SetData(int32_t id, int32_t count, int32_t mode);
  void ShowItemInfo(int32_t id, int32_t count, int32_t mode);
  void ShowItemInfoNoEffect(int32_t id, int32_t count, int32_t mode);
  void ShowItemWithStyle(int32_t id, int32_t count, int32_t mode, bool recharge, bool raised);
  void SetDataWithStyle(int32_t id, int32_t count, int32_t mode, bool recharge, bool raised);
  void ShowNumber(int64_t n);
  void ShowVipTitle(int32_t n);
  void ClearEffect();
  void OnPanelPress(bool pressed);
  void OnPanelHide();
  void DrawItem(int32_t id, int32_t count, int32_t mode, bool mark, bool recharge, bool raised);
  void PlaceName();
  int32_t tipKind() const { return tipKind_; }
  int32_t tipId() const { return tipId_; }

 private:
  void ShowDesc2(int32_t id);
  void HideStars();
  void ShowStars(int32_t stars);

  int32_t tipKind_ = 0;
  int32_t tipId_ = 0;
  bool effectAllowed_ = true;
  engine::Handle<engine::GameObject> effect_;
};

void RegisterPanelItemShow();
void RegisterItemCellFamily();

}  // namespace game::items

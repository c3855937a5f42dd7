// The relic panel PanelRelic: the generals (lineup first), three tabs (compose, equip, strengthen), the compose view
// of a weapon type with its material strip, and the relic list of the selected general's weapon type with the equip
// and strengthen views. PanelRelic.cpp holds the opening, general list, tabs and compose; PanelRelicDress.cpp the
// relic list, equip and strengthen.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "game/generals/PanelSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace engine::ui {
class UITexture;
}

namespace game::gear {

class PanelRelic : public ui::PanelBase {
 public:
  static constexpr int32_t kWeaponTypes = 7;
  enum Tab : int32_t { kCompose = 0, kEquip = 1, kStrengthen = 2 };

  // ---- opening, general list, tabs and compose (PanelRelic.cpp) ----
  void OnPanelShow();
  void OnPanelInit();
  void SelectPartner(int32_t id);
  void ShowTab();
  void SelectWeaponType(int32_t type);
  void RefreshPartnerDots();
  void Refresh();
  void AddNextPartnerCell();
  void ShowTabDots();
  void ShowComposeTab();
  void ShowCompose();
  bool CanCompose();
  void OnCompose();
  void OnTab(int32_t tab, bool on);
  void ToggleOverlay();
  void HideOverlay();
  void OpenExtraPanel();
  void Close();

  // ---- relic list, equip and strengthen (PanelRelicDress.cpp) ----
  void Init();
  void SortRelicsByType();
  void RefreshRelicRows();
  void RebuildRelicList();
  void ShowRelic(const core::Value& relic);
  int32_t GetMaxLV(int32_t type) const;
  void ShowEquipTab();
  void ShowStrengthenTab();
  void ResetRelicScroll();
  void ShowEquipRelic(const core::Value& relic);
  void SetEquipButton();
  void ShowStrengthenRelic(const core::Value& relic);
  void OnEquip();
  void OnReplace();
  void OnRemove();
  void OnEquipAction();
  void OnStrengthen();
  void EnableStrengthenButton();

  // What the road and its checks read.
  int32_t selectedPartnerId() const { return selected_; }
  int32_t currentTab() const { return tab_; }
  int32_t weaponType() const { return weaponType_; }
  int32_t equipUid() const { return equipUid_; }
  int32_t strengthenUid() const { return strengthenUid_; }
  int32_t partnerCellCount() const { return static_cast<int32_t>(cells_.size()); }
  std::string equipButtonSprite() const { return equipButton_; }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  ui::QoScirptBehaviour* self() const { return dsb(); }
  // The weapon type (1..7) of a relic item, 0 for none.
  int32_t TypeOfItem(int32_t itemId) const;
  int32_t TypeOfRelic(const core::Value& relic) const;
  // The relic map of a weapon type (null outside 1..7).
  const std::map<int64_t, core::Value>* RelicsOf(int32_t type) const;
  void ShowGroups();
  void StrengthenMaterials(const std::vector<int32_t>& ids, const std::vector<int32_t>& nums);
  void ShowRelicInList(int32_t type, Tab tab);

  int32_t selected_ = 0, tab_ = kCompose, weaponType_ = 1;
  std::map<int32_t, core::Value> pending_;                          // mInitPartner
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> cells_;  // mAllPartner
  int32_t cellsMade_ = 0, selectedPosition_ = 0, builderRounds_ = 0;
  std::map<int32_t, int32_t> weaponOfItem_;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> strip_;  // allCompoundItems
  std::vector<int32_t> stripIds_;
  std::vector<int32_t> composeIds_, composeNums_;
  int32_t composeMoney_ = 0;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> composeCells_;  // the result cell, then the materials
  bool overlayShown_ = false;

  std::array<std::map<int64_t, core::Value>, kWeaponTypes> relics_;  // allDressRelicType1..7
  std::map<int64_t, engine::Handle<ui::QoScirptBehaviour>> rows_;    // mCureentAllDressRelic
  int32_t equipUid_ = 0, strengthenUid_ = 0;
  core::Value equipRelic_, strengthenRelic_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> materialCells_;
  std::string equipButton_;
  int32_t refreshRounds_ = 0;
};

// What the relic panels share: the item-id-to-weapon-type map of the level-0 rows of families 100..700 (entries
// already there stay), a relic's icon (hidden without one when `hideWithout`), level stars painted white up to the
// level and black after.
void FillRelicWeaponMap(std::map<int32_t, int32_t>& map);
void LoadRelicIcon(engine::ui::UITexture* texture, int32_t itemId, bool hideWithout);
void PaintRelicStars(engine::GameObject* stars, int32_t level);

// Registers the relic panel, its rows, the weapon-type tab, the strengthen result and the relic card.
void RegisterRelicPanels();

}  // namespace game::gear

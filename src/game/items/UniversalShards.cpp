// PanelUniversalShardUse: the universal shards of a general's aptitude turned into that general's fragments, one
// or up to ten at a time, with the shards and fragments held and a bar towards the fragments needed.
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/rules/ItemRules.h"
#include "ui/QoScirptBehaviour.h"

namespace game::items {

using core::Value;

namespace {
// Upper limit of one UseMany request; UseOne sends a fixed 1 instead.
constexpr int32_t kShardsAtOnce = 10;
constexpr float kBarWidth = 300, kBarHeight = 22;
}  // namespace

// The bar's width for the fragments held against those needed: at least a hundredth, at most whole; a need of 0
// fills it only when fragments are held.
float ShardBarWidth(int32_t held, int32_t needed) {
  // Testing needed first keeps a need of 0 out of the division. With 30 held of 120 the fraction
  // is 0.25 and the width 75; 0 of 120 gives 3, and 150 of 120 stops at 300.
  const float fraction = needed > 0 ? static_cast<float>(held) / static_cast<float>(needed) : (held > 0 ? 1.0f : 0);
  return kBarWidth * std::clamp(fraction, 0.01f, 1.0f);
}

// SetData has to run before Refresh, UseOne and UseMany, since they work from the general and
// shard ids it stores.
class PanelUniversalShardUse : public ui::PanelBase {
  static constexpr size_t kShardsLabel = 0, kFragmentsLabel = 1, kProgressLabel = 2, kTitleLabel = 3;
  // These constants index two separate lists, sprites for the first three and texs for the last
  // two, so equal numbers do not clash.
  static constexpr size_t kBarSprite = 0, kShardFrame = 1, kFragmentFrame = 2, kShardIcon = 0, kHead = 1;
  static constexpr size_t kHeadObject = 1;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t generalId, int32_t needed) {
    generalId_ = generalId;
    needed_ = needed;
    const int32_t aptitude = CharInt(generalId, column::zizhi);
    // The shard item follows from the general's aptitude alone; the icon, the frame, the count and
    // the limit in UseMany all depend on this id.
    shard_ = rules::UniversalShardOfAptitude(aptitude);
    SetLabel(kTitleLabel, Msg(std::string(msg::SHARD_TITLE) + std::to_string(aptitude)));
    LoadItemIcon(ListItem<engine::ui::UITexture>(texs, kShardIcon), shard_);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kShardFrame), QualityFrame(ItemInt(shard_, column::quality)));
    LoadCharHead(ListItem<engine::ui::UITexture>(texs, kHead), generalId);
    SetActive(GameObjectAt(kHeadObject), true);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFragmentFrame),
              QualityFrame(ItemInt(generalId, column::quality)));
    Refresh();
  }
  void Refresh() {
    // The general's id is also the item id of that general's fragments, so it serves for the count
    // here and for the quality lookup in SetData.
    const int32_t shards = HeldCount(shard_), fragments = HeldCount(generalId_);
    SetLabel(kShardsLabel, std::to_string(shards));
    SetLabel(kFragmentsLabel, std::to_string(fragments));
    SetLabel(kProgressLabel, std::to_string(fragments) + "/" + std::to_string(needed_));
    // The bar is sized through its scale: the tween runs from the present scale to the new width,
    // with the height held at 22.
    if (auto* bar = ListItem<engine::ui::UISprite>(sprites, kBarSprite))
      engine::ui::TweenScale::Begin(bar->gameObject(), 0.3f, {ShardBarWidth(fragments, needed_), kBarHeight, 1});
  }
  void UseOne() { CallNetwork("SendUseUniversalShards", {Value(generalId_), Value(1)}); }
  void UseMany() {
    // With 7 shards held the request is for 7, with 23 it is for 10. The count is read at the
    // press, not taken from the label.
    CallNetwork("SendUseUniversalShards", {Value(generalId_), Value(std::min(HeldCount(shard_), kShardsAtOnce))});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelUniversalShardUse, false); }

 private:
  int32_t generalId_ = 0, needed_ = 0, shard_ = 0;
};

void RegisterUniversalShards() {
  using P = PanelUniversalShardUse;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelUniversalShardUse)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("UseOne", &P::UseOne)
      .Method("UseMany", &P::UseMany)
      .Method("Close", &P::Close);
}

}  // namespace game::items

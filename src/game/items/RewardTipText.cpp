// RewardTipText: the long-press tip of a reward cell, placed beside the pointer: icon, name, description, held amount.
#include <string>

#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ItemCells.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::items {

using core::Value;

namespace {

// The held amount of a currency kind as the tip writes it.
std::string HeldAmount(const AttachmentKind& kind) {
  // Single amounts come back as plain numbers. Alliance experience is a pair, for example 120 of
  // 500 as "120/500". A player without an alliance or member record gets "0", as does a kind with
  // no stored amount.
  switch (kind.held) {
    case HeldSource::Coins:
      return std::to_string(AccountInt(account::money));
    case HeldSource::Diamonds:
      return std::to_string(Diamonds());
    case HeldSource::Experience:
      return std::to_string(AccountInt(account::exp));
    case HeldSource::Counter:
      return std::to_string(Counter(kind.counter));
    case HeldSource::AllyExp: {
      auto* record = AllyRecord();
      if (!record) return "0";
      return std::to_string(record->GetInt(ally::exp, 0)) + "/" + std::to_string(record->GetInt(ally::needExp, 0));
    }
    case HeldSource::MemberField: {
      auto* member = AllyMember();
      return member ? std::to_string(member->GetInt(kind.memberField, 0)) : "0";
    }
    case HeldSource::None:
      break;
  }
  return "0";
}

std::string HeldKey(const AttachmentKind& kind) {
  // Kinds 10 to 14 have their own run of texts numbered from 0, so kind 12 uses number 2; the
  // others use the held-amount text with the kind's own number.
  if (kind.kind >= 10 && kind.kind <= 14) return std::string(msg::SHIP_INFO) + std::to_string(kind.kind - 10);
  return std::string(msg::HELD_AMOUNT) + std::to_string(kind.kind);
}

}  // namespace

class RewardTipText : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0;
  static constexpr size_t kNameLabel = 0, kDescLabel = 1, kHeldLabel = 3;
  static constexpr size_t kFrameSprite = 1, kGeneralSprite = 2, kVipSprite = 3;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Places the tip by the pointer's position at the moment of the call, then leaves the content to
  // BuildTip, which can also be called alone to fill the tip without moving it.
  void SetData(int32_t kind, int32_t id, const std::string& extraA, const std::string& extraB) {
    const TipPlace place = TipPlacement(app::QoMain::GetPointerX(), app::QoMain::GetPointerY());
    if (auto* object = gameObject()) {
      object->SetLocalPosition({place.x, place.y, -2000});
      object->SetLocalScale(engine::Vector3::One());
    }
    BuildTip(kind, id, extraA, extraB);
  }

  // Here `kind` selects the sort of tip: 2 a VIP title, 1 a general, 0 a reward id. Reward ids
  // split again into currencies below kFirstItemId and items from there on.
  void BuildTip(int32_t kind, int32_t id, const std::string& extraA, const std::string& extraB) {
    auto* held = ListItem<engine::ui::UILabel>(labels, kHeldLabel);
    auto* name = ListItem<engine::ui::UILabel>(labels, kNameLabel);
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    auto* vip = ListItem<engine::ui::UISprite>(sprites, kVipSprite);
    auto* frame = ListItem<engine::ui::UISprite>(sprites, kFrameSprite);
    // Hidden first, so that the branches that return early do not show the amount of an earlier
    // tip; the currency and item branches turn it on themselves.
    SetActive(held, false);
    if (vip) SetActive(vip->gameObject(), kind == 2);
    if (icon) SetActive(icon->gameObject(), kind != 2);
    if (kind == 2) {
      // The sprite number is the id's distance from the title base: 10000003 gives "vip3". The
      // texts use the whole id.
      SetSprite(vip, "vip" + std::to_string(id - kVipTitleBase), true);
      SetLabel(kNameLabel, Msg(std::string(msg::VIP_TITLE_NAME) + std::to_string(id)));
      if (name) name->gameObject()->SetLocalPosition({-20, 98, -15});
      SetLabel(kDescLabel, Msg(std::string(msg::VIP_TITLE_INFO) + std::to_string(id)));
      if (frame) SetActive(frame->gameObject(), false);
      return;
    }
    if (frame) SetActive(frame->gameObject(), true);
    if (kind == 1) {
      LoadCharHead(icon, id);
      SetLabel(kNameLabel, CharText(id, column::name));
      SetLabel(kDescLabel, CharText(id, column::desc) + "\n" + extraB);
      return;
    }
    // Other kinds get no text or icon of their own; only the visibility set above applies to them.
    if (kind != 0) return;
    int32_t quality = 0;
    if (id < kFirstItemId) {
      // The currency kinds as the value constants name them.
      const int32_t constantKind =
          MailAttachKind(id, [](std::string_view key) { return ui::GlobalStore().GetConstInt(key).value_or(0); });
      // An id that the constants do not name comes back as 0 and is then looked up as a kind
      // directly, which is how kinds above 8 are reached.
      auto entry = AttachmentKindOf(constantKind != 0 ? constantKind : id);
      if (entry) {
        LoadItemIcon(icon, entry->displayItem);
        SetLabel(kNameLabel, ItemText(entry->displayItem, column::name));
        SetLabel(kDescLabel, ItemText(entry->displayItem, column::desc1) + "\n\n" + extraB + "\n" + extraA);
        SetLabel(kHeldLabel, Fmt(HeldKey(*entry), {HeldAmount(*entry)}));
        // The frame's quality comes from frameItem, which is a separate entry from displayItem,
        // the source of the icon and texts.
        quality = ItemInt(entry->frameItem, column::quality);
        SetSprite(frame, QualityFrame(quality));
      }
      SetActive(held, true);
      return;
    }
    const int32_t gender = Gender();
    // Quality and type are read with the id as passed in. For a general the id may be replaced
    // just below, and the name, description and held count then follow the replaced one.
    quality = ItemInt(id, column::quality);
    auto* general = ListItem<engine::ui::UISprite>(sprites, kGeneralSprite);
    const int32_t type = ItemInt(id, column::Type);
    if (type == kTypeGeneral) {
      // The placeholder 1000 becomes 1003 for gender 0 or 1023 for gender 1; other ids pass
      // unchanged.
      id = ResolveOwnLordItem(id, gender);
      CallNetwork("LoadOwnPartnerImage", {Value(id), ItemValue(texs, kIconTexture), Value(0)});
      if (general) SetActive(general->gameObject(), true);
    } else {
      // A card shows the head of its general, for example 11005 the head of 1005, but id itself
      // stays the card's, so the texts and the count are those of the card.
      if (type == kTypeGeneralCard)
        LoadCharHead(icon, CardGeneral(id, gender));
      else
        LoadItemIcon(icon, id);
      if (general) SetActive(general->gameObject(), false);
    }
    SetLabel(kNameLabel, ItemName(id));
    ColorByQuality(name, quality);
    SetLabel(kDescLabel, ItemDesc1(id) + "\n" + ItemText(id, column::desc2) + "\n" + extraB + "\n" + extraA);
    const int32_t count = HeldCount(id);
    SetLabel(kHeldLabel, Fmt(msg::HELD_COUNT, {std::to_string(count)}));
    // Unlike a currency, whose amount is shown even at zero, an item's count appears only when the
    // player holds at least one.
    SetActive(held, count > 0);
    SetSprite(frame, QualityFrame(quality));
  }
};

void RegisterRewardTip() {
  using P = RewardTipText;
  auto& type = ui::RegisterNativePanel<P>(std::string(panel::RewardTipText));
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(panel::RewardTipTextAlias), std::string(panel::RewardTipText));
  auto binding = engine::binding::ClassBinding<P>(type);
  binding.Method("OnPanelInit", &P::OnPanelInit);
  // Both names lead to the same method. The two extra texts may be left out and are then empty, so
  // callers can pass just the kind and the id.
  for (const char* name : {"SetData", kSetDataAlias})
    binding.Method(name, &P::SetData).Defaults({Value(""), Value("")});
  binding.Method("BuildTip", &P::BuildTip).Defaults({Value(""), Value("")});
}

}  // namespace game::items

// The welfare cards and the VIP unlock list: PanelWelfareCard shows whether each monthly card runs and buys one
// that does not, PanelVipWelfare the days left of a card or the weekly welfare pack, PanelVipUnlocks a row for
// what each VIP level unlocks.
#include <string>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/Purchases.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;

namespace {

// The server's feature switch that puts the cards on sale.
constexpr int32_t kCardsOnSaleBit = 11;
// The kind travels through OpenVipWelfare to PanelVipWelfare::SetData, which also appends it to
// the title's message key, so the numbers must stay in step with the texts.
constexpr int32_t kWelfareKind = 1, kSupremeKind = 2, kWeeklyKind = 3;

// A kind other than kWelfareKind reads the supreme card's time. Without a stored account the
// answer is 0 seconds.
int64_t CardSecondsLeft(int32_t kind) {
  auto* account = StoredAccount();
  if (!account) return 0;
  return account->GetTimeLeft(kind == kWelfareKind ? rules::account::vipFLTime : rules::account::vipZZFLTime, 0);
}
// The fallback stands in whenever the reply cannot be read as an integer.
int32_t AskInt(std::string_view op, int32_t fallback) {
  return net::DynNetObject::ToInt(CallNetwork(op)).value_or(fallback);
}
// The panel is shown first and then told its kind by name, so SetData must stay bound under
// exactly that name. If the panel does not open, nothing is sent.
void OpenVipWelfare(int32_t kind) {
  if (auto* welfare = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelVipWelfare, ui::PopLayer(), {0, 0, 0})) {
    Value arg(kind);
    welfare->MemberCall("SetData", std::span<const Value>(&arg, 1));
  }
}

}  // namespace

class PanelWelfareCard : public ui::PanelBase {
  static constexpr size_t kWelfareBlock = 0, kSupremeBlock = 1;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage("HuoDongSystem", "fuli.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage("HuoDongSystem", "fulizhizun.png", ListItem<engine::ui::UITexture>(texs, 1));
    boot::QoResourceManager::LoadImage("HuoDong", "HengTiao.png", ListItem<engine::ui::UITexture>(texs, 2));
    const auto* server = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, core::Value()));
    // Without a server record all switches count as off, which hides both cards.
    const int32_t switches = server ? server->GetInt(protocol::field::switchBits, 0) : 0;
    // The shift brings bit 11 down to the lowest place: 2048 >> 11 is 1 and leaves the blocks
    // alone, 1024 >> 11 is 0 and hides them. The switch is read only at init; Refresh never shows
    // or hides a block.
    if (((switches >> kCardsOnSaleBit) & 1) == 0) {
      SetActive(GameObjectAt(kWelfareBlock), false);
      SetActive(GameObjectAt(kSupremeBlock), false);
    }
  }
  void OnPanelShow() { Refresh(); }
  void Refresh() {
    // The three numbers are the state sprite, the second sprite and the text label. The welfare
    // card uses sprites 0 and 2 with label 0, the supreme card sprites 1 and 3 with label 1.
    DrawCard(kWelfareKind, 0, 2, 0);
    DrawCard(kSupremeKind, 1, 3, 1);
  }
  // A card that runs shows its days; one that does not is bought. The state is read at the press: a card bought
  // since the last refresh shows its days at once.
  void BuyOrShowWelfareCard() { BuyOrShow(kWelfareKind); }
  void BuyOrShowSupremeCard() { BuyOrShow(kSupremeKind); }
  // The namespace qualifier is needed: a bare BuyChargePack would find this member and call itself
  // without end.
  void BuyChargePack(int32_t id) { items::BuyChargePack(id); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelWelfareCard, false); }

 private:
  void DrawCard(int32_t kind, size_t stateSprite, size_t secondSprite, size_t textLabel) {
    const bool active = CardActive(CardSecondsLeft(kind));
    SetSprite(ListItem<engine::ui::UISprite>(sprites, stateSprite), active ? "activey" : "activen");
    if (auto* second = ListItem<engine::ui::UISprite>(sprites, secondSprite))
      second->SetColor(active ? engine::ui::Color::Black() : engine::ui::Color::White());
    SetLabel(textLabel, Msg(active ? msg::CARD_ACTIVE : msg::CARD_INACTIVE));
  }
  void BuyOrShow(int32_t kind) {
    // Redrawing before the decision keeps the cards on screen in line with the state the next test
    // reads.
    Refresh();
    if (CardActive(CardSecondsLeft(kind))) {
      OpenVipWelfare(kind);
      return;
    }
    // The row to buy depends on the client's edition, so it is looked up at the time of purchase.
    const CardRows rows = WelfareCardRows(ClientEdition());
    items::BuyChargePack(kind == kWelfareKind ? rows.welfare : rows.supreme);
  }
};

class PanelVipWelfare : public ui::PanelBase {
  static constexpr size_t kTitleLabel = 0, kTextLabel = 1, kStateSprite = 0, kCardSprite = 1;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The two monthly cards are judged by the seconds left on the account, the weekly pack by
  // comparing week ids. Both branches end in the same state sprite, title and text.
  void SetData(int32_t kind) {
    bool active = false;
    std::string text;
    if (kind == kWelfareKind || kind == kSupremeKind) {
      const int64_t seconds = CardSecondsLeft(kind);
      active = CardActive(seconds);
      text = active ? Fmt(msg::CARD_DAYS_LEFT, {std::to_string(CardDaysLeft(seconds))}) : Msg(msg::CARD_NOT_ACTIVATED);
      SetSprite(ListItem<engine::ui::UISprite>(sprites, kCardSprite), kind == kWelfareKind ? "fl" : "zzfl", true);
    } else {
      // Every kind other than the two cards is shown as the weekly pack. Resetting it to 3 matters
      // for the title key built below.
      kind = kWeeklyKind;
      const int32_t days = AskInt("GetDaysSinceServerOpen", 0);
      const int32_t current = AskInt("GetWeekWelfareId", 1000);
      const int32_t bought = Counter(kWeekPackCounter);
      // The weekly pack is active only while the week id held in the counter is the one the server
      // names now; a pack from an earlier week counts as not activated.
      active = bought == current;
      // The opening day is looked up by the week held. When the pack is active that is also the
      // current week, and only then is the result shown.
      const int32_t opens =
          ui::GlobalStore().GetCsvInt(kWeekWelfareTable, std::to_string(bought), "openWeekDay").value_or(0);
      // The days left after today of the week held.
      const int32_t left = rules::activity::WelfareWeekLastDay(opens) - days;
      text = active ? Fmt(msg::CARD_DAYS_LEFT, {std::to_string(left)}) : Msg(msg::CARD_NOT_ACTIVATED);
      SetSprite(ListItem<engine::ui::UISprite>(sprites, kCardSprite), "weekfl", true);
    }
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kStateSprite), active ? "jh" : "wjh", true);
    SetLabel(kTitleLabel, Msg(std::string(msg::CARD_TITLE) + std::to_string(kind)));
    SetLabel(kTextLabel, text);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelVipWelfare, false); }
};

// One VIP level's unlocks: the level's text, marked when the player has reached it.
class OneVipUnlockRow : public ui::PanelBase {
  static constexpr size_t kTextLabel = 0, kReachedSprite = 0, kBackgroundSprite = 1;

 public:
  // The index sets only the band: rows 0, 2 and 4 show it, rows 1 and 3 hide it. The level picks
  // the text, and reached picks the colour and the mark.
  void SetData(int32_t level, bool reached, int32_t index) {
    SetLabel(kTextLabel, Msg(std::string(msg::OPEN_VIP) + std::to_string(level)));
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kTextLabel))
      label->SetColor(reached ? engine::ui::Color::FromBytes(90, 58, 26) : engine::ui::Color::FromBytes(150, 140, 130));
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kReachedSprite), reached ? "open" : "not");
    // Every other row on a light band.
    if (auto* band = ListItem<engine::ui::UISprite>(sprites, kBackgroundSprite))
      SetActive(band->gameObject(), index % 2 == 0);
  }
};

class PanelVipUnlocks : public ui::PanelBase {
  static constexpr size_t kRowsObject = 0;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The cap is read once at init and kept, so a later change of the stored value does not reach
    // a panel that is already set up.
    maxLevel_ = ui::GlobalStore().GetInt(global::maxVipLevel, rules::kDefaultVipCap);
  }
  // The rows start from an empty list on every refresh.
  void Refresh() {
    auto* parent = GameObjectAt(kRowsObject);
    if (!parent) return;
    // The old rows must be gone before new ones are added under the same parent, or a second
    // refresh would leave both sets there.
    app::Global::DestroyChildrenImmediate(parent);
    // A level without a text of its own (the key comes back unchanged) is skipped.
    const auto rows = VipUnlockRows(AccountInt(account::vip), maxLevel_, [](int32_t level) {
      const std::string key = std::string(msg::OPEN_VIP) + std::to_string(level);
      const std::string text = Msg(key);
      // This test decides which levels get a row; it builds the same key that
      // OneVipUnlockRow::SetData uses, so a level that passes has a text to show.
      return !text.empty() && text != key;
    });
    for (const VipUnlockRow& row : rows)
      if (auto* instance =
              ui::QoScirptBehaviour::NewInstance(panel::OneVipUnlockRow, parent, {0, -static_cast<float>(row.y), -5})) {
        // The order has to match the parameters of OneVipUnlockRow::SetData, because the call goes
        // by name with a plain list of values.
        Value args[] = {Value(row.level), Value(row.reached), Value(row.index)};
        instance->MemberCall("SetData", args);
        // The label keeps its width and takes the row's height less 4, so a row 60 high gets a
        // label of 56 and neighbouring texts stay apart.
        if (auto* text = instance->gameObject()->FindChild("Text"))
          if (auto* label = text->GetComponent<engine::ui::UILabel>())
            label->SetDimensions(label->width(), row.height - 4);
      }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelVipUnlocks, false); }

  int32_t maxLevel() const { return maxLevel_; }

 private:
  int32_t maxLevel_ = rules::kDefaultVipCap;
};

void RegisterWelfareCards() {
  using engine::binding::ClassBinding;
  using W = PanelWelfareCard;
  ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(panel::PanelWelfareCard)))
      .Method("OnPanelInit", &W::OnPanelInit)
      .Method("OnPanelShow", &W::OnPanelShow)
      .Method("Refresh", &W::Refresh)
      .Method("BuyOrShowWelfareCard", &W::BuyOrShowWelfareCard)
      .Method("BuyOrShowSupremeCard", &W::BuyOrShowSupremeCard)
      .Method("BuyChargePack", &W::BuyChargePack)
      .Method("Close", &W::Close);
  using V = PanelVipWelfare;
  ClassBinding<V>(ui::RegisterNativePanel<V>(std::string(panel::PanelVipWelfare)))
      .Method("OnPanelInit", &V::OnPanelInit)
      .Method("SetData", &V::SetData)
      .Method("Close", &V::Close);
  ClassBinding<OneVipUnlockRow>(ui::RegisterNativePanel<OneVipUnlockRow>(std::string(panel::OneVipUnlockRow)))
      .Method("SetData", &OneVipUnlockRow::SetData);
  using U = PanelVipUnlocks;
  // OnPanelShow is bound straight to Refresh, so the list is rebuilt each time the panel is shown,
  // and a click on the panel closes it.
  ClassBinding<U>(ui::RegisterNativePanel<U>(std::string(panel::PanelVipUnlocks)))
      .Method("OnPanelInit", &U::OnPanelInit)
      .Method("OnPanelShow", &U::Refresh)
      .Method("Refresh", &U::Refresh)
      .Method("OnPanelClick", &U::Close)
      .Method("Close", &U::Close);
}

}  // namespace game::items

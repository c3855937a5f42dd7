// Records, tables, texts and drawing shared by the item and shop panels.
#include "game/items/ItemDisplay.h"

#include "app/AppKeys.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/protocol/LabelDisplay.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;
namespace store = protocol::store;

// Returns the one shared set of hooks, built by the lambda on the first call and then kept for the
// life of the program. CallNetwork and ShowTip read it on every call, and because the reference is
// mutable, a replaced hook takes effect at once for every user of those two functions.
ItemServices& ItemServices::Instance() {
  static ItemServices services = [] {
    ItemServices s;
    s.callNetwork = [](std::string_view op, std::vector<Value> args) {
      Value result;
      auto* network = ui::QoScirptBehaviour::ProcessNetworkPanel();
      // Without the panel there is nobody to call, so the operation is logged and the caller gets
      // a null Value, which it must be ready to handle.
      if (!network) {
        core::Logger::LogError("no ProcessNetwork panel for " + std::string(op));
        return result;
      }
      app::QoMain::MemberCall(network, op, args, &result);
      return result;
    };
    s.tips = [](std::string_view text) { app::QoMain::ShowTips(text); };
    return s;
  }();
  return services;
}

Value CallNetwork(std::string_view op, std::vector<Value> args) {
  auto& services = ItemServices::Instance();
  // An emptied callNetwork hook yields a null Value; calling an empty std::function would throw
  // std::bad_function_call.
  return services.callNetwork ? services.callNetwork(op, std::move(args)) : Value();
}

void ShowTip(std::string_view text) {
  if (auto& tips = ItemServices::Instance().tips) tips(text);
}

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}

std::string Fmt(std::string_view key, std::initializer_list<std::string> args) {
  // The span only borrows the list's strings. They live until the caller's full expression ends,
  // which covers this formatting call.
  return protocol::FormatMsg(ui::GlobalStore().GetMsgView(key),
                             std::span<const std::string>(args.begin(), args.size()));
}

net::DynNetObject* AllyMember() {
  return net::AsRecord(ui::GlobalStore().GetObject(store::AllyMemberRecord, Value()));
}
net::DynNetObject* AllyRecord() {
  return net::AsRecord(ui::GlobalStore().GetObject(store::AllyRecord, Value()));
}

int32_t AccountInt(std::string_view field) {
  auto* account = StoredAccount();
  return account ? account->GetInt(field, 0) : 0;
}

int64_t Diamonds() {
  // Each balance is clamped at 0 first, so a negative one cannot eat into the other. The first
  // operand is widened before the addition: 2,000,000,000 + 1,500,000,000 gives 3,500,000,000,
  // which an int32_t sum could not hold.
  return int64_t{std::max(0, AccountInt(account::gmoney))} + std::max(0, AccountInt(account::gmoneyFree));
}

int32_t Counter(int32_t number) {
  auto* account = StoredAccount();
  // The map is keyed by decimal text, so Counter(12) reads entry "12". A missing account and a
  // missing entry both read 0.
  return account ? account->GetMapInt(account::counters, std::to_string(number), 0) : 0;
}

int32_t Gender() {
  return AccountInt(account::gender);
}

std::string PlayerName() {
  auto* account = StoredAccount();
  return account ? account->GetString(account::name, "") : std::string();
}

Value HeldItemRecord(int32_t itemId) {
  const Value items = ui::GlobalStore().GetObject(store::ItemMap, Value());
  const Value* entry = items.IsMap() ? items.AsMap().Get(std::to_string(itemId)) : nullptr;
  // The map may be keyed by text or by integer. Text wins: item 205 is looked up as "205" and only
  // then as the integer 205.
  if (!entry && items.IsMap()) entry = items.AsMap().Get(int64_t{itemId});
  // An entry that is not a record counts as not held, so callers get either a usable record or
  // null.
  return entry && net::AsRecord(*entry) ? *entry : Value();
}

int32_t HeldCount(int32_t itemId) {
  auto* record = net::AsRecord(HeldItemRecord(itemId));
  return record ? std::max(0, record->GetInt(protocol::field::count, 0)) : 0;
}

bool OwnsGeneral(int32_t generalId) {
  const Value partners = ui::GlobalStore().GetObject(store::PartnerMap, Value());
  if (!partners.IsMap()) return false;
  // Only the key's presence counts, under either key form; the entry's contents are not examined.
  return partners.AsMap().Get(std::to_string(generalId)) || partners.AsMap().Get(int64_t{generalId});
}

bool ItemKnown(int32_t itemId) {
  auto items = ui::GlobalStore().GetCsvTable(table::Item);
  // Tests for the row itself, which ItemInt cannot do: its 0 may be a real cell value or a missing
  // one.
  return items && items->HasRow(std::to_string(itemId));
}
std::string ItemText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(table::Item, std::to_string(id), column);
}
int32_t ItemInt(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(table::Item, std::to_string(id), column).value_or(0);
}
std::vector<int32_t> ItemIntList(int32_t id, std::string_view column) {
  // A list that cannot be read comes back empty, so callers can loop over the result without a
  // separate check.
  return ui::GlobalStore().GetCsvIntList(table::Item, std::to_string(id), column).value_or(std::vector<int32_t>{});
}
std::string CharText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(table::Char, std::to_string(id), column);
}
int32_t CharInt(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(table::Char, std::to_string(id), column).value_or(0);
}

namespace {
// The own lord's texts: the general's table name inside them replaced by the player's (escaped for colour tags).
std::string WithOwnName(int32_t id, std::string text) {
  if (!IsOwnLord(id, Gender())) return text;
  const std::string general = CharText(id, column::name);
  const std::string player = engine::render::EscapeMarkup(PlayerName());
  // Both names must be non-empty. An empty general name would match at every position and the loop
  // below would never end; an empty player name would cut the general's name out of the text.
  if (general.empty() || player.empty()) return text;
  // The search resumes after the inserted name, so a player name that contains the general's is
  // not replaced again. With general "Li" and player "Lina", "Li and Li" becomes "Lina and Li",
  // the search goes on from index 4, and the result is "Lina and Lina".
  for (size_t at = text.find(general); at != std::string::npos; at = text.find(general, at + player.size()))
    text.replace(at, general.size(), player);
  return text;
}
}  // namespace

std::string ItemName(int32_t id) {
  return WithOwnName(id, ItemText(id, column::name));
}
std::string ItemDesc1(int32_t id) {
  return WithOwnName(id, ItemText(id, column::desc1));
}

void LoadItemIcon(engine::ui::UITexture* texture, int32_t itemId) {
  if (!texture) return;
  boot::QoResourceManager::LoadImage(folder::Item, ItemText(itemId, column::icon), texture);
}

void LoadCharHead(engine::ui::UITexture* texture, int32_t generalId) {
  if (!texture) return;
  boot::QoResourceManager::LoadImage(folder::CharHead, CharText(generalId, column::CharHead), texture);
}

void LoadIcon(engine::ui::UITexture* texture, int32_t id) {
  if (!texture) return;
  // A missing Type reads 0 and so falls to the default case, the plain item icon.
  switch (ItemInt(id, column::Type)) {
    case kTypeGeneral:
      // The texture travels as a weak reference, so the argument list does not keep the widget
      // alive.
      CallNetwork("LoadOwnPartnerImage", {Value(id), Value::Weak(texture), Value(0)});
      break;
    case kTypeGeneralCard:
      // A card's id is not a general's id; CardGeneral maps it, using the player's gender, before
      // the ST_Char lookup.
      LoadCharHead(texture, CardGeneral(id, Gender()));
      break;
    default:
      LoadItemIcon(texture, id);
  }
}

void ColorByQuality(engine::ui::UILabel* label, int32_t quality) {
  if (label) label->SetColor(protocol::ItemQualityColor(quality));
}

void SetSprite(engine::ui::UISprite* sprite, std::string_view name, bool pixelPerfect) {
  if (!sprite) return;
  sprite->SetSpriteName(std::string(name));
  if (pixelPerfect) sprite->MakePixelPerfect();
}

void SetActive(engine::GameObject* object, bool active) {
  // Skips the call when the object's own flag already matches, so panels can repeat this on every
  // refresh without toggling anything.
  if (object && object->activeSelf() != active) object->SetActive(active);
}
void SetActive(engine::ui::UILabel* label, bool active) {
  if (label) SetActive(label->gameObject(), active);
}

void SetButtonEnabled(engine::GameObject* root, bool enabled) {
  if (!root) return;
  const auto colour = enabled ? engine::ui::Color::White() : engine::ui::Color::Black();
  for (auto* widget : root->GetComponentsInChildren<engine::ui::Widget>(true)) {
    // Labels are widgets too, so they must be picked out before the general tint. Without the
    // continue, a disabled button's text would turn black along with its background.
    if (auto* label = dynamic_cast<engine::ui::UILabel*>(widget)) {
      label->SetColor(engine::ui::Color::White());
      label->SetEffectStyle(enabled ? engine::ui::UILabel::Effect::Shadow : engine::ui::UILabel::Effect::None);
      label->SetEffectDistance(3);
      continue;
    }
    widget->SetColor(colour);
  }
  for (auto* collider : root->GetComponentsInChildren<engine::ui::BoxCollider>(true)) collider->SetEnabled(enabled);
}

void OpenRewardTip(int32_t kind, int32_t id, std::string_view extraA, std::string_view extraB) {
  // A tip that is already up keeps its content; a second press neither refills it nor opens
  // another.
  if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::RewardTipText)) return;
  auto* tip = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::RewardTipText, ui::PopLayer());
  if (!tip) return;
  Value args[] = {Value(kind), Value(id), Value(extraA), Value(extraB), Value(), Value()};
  tip->MemberCall("SetData", args);
}

void CloseRewardTip() {
  if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::RewardTipText))
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::RewardTipText, false);
}

ui::QoScirptBehaviour* ShowOnMain(std::string_view key, float z) {
  auto* shown = ui::QoScirptBehaviour::ShowHotUpdatePanel(key, ui::MainLayer(), engine::Vector3{0, 0, z});
  // The main screen may not be open, in which case only the panel is shown. It receives the same
  // key the panel was opened with.
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
    Value name(key);
    city->MemberCall("SetData", std::span<const Value>(&name, 1));
  }
  return shown;
}

void ResetScroll(engine::GameObject* scroll, engine::Vector3 position, float clipX, float clipY, float clipWidth,
                 float clipHeight) {
  if (!scroll) return;
  // The scroll view is reset before the position is set, so that the caller's position is the one
  // that stands.
  if (auto* view = scroll->GetComponent<engine::ui::UIScrollView>()) view->ResetPosition();
  scroll->SetLocalPosition(position);
  if (auto* panel = scroll->GetComponent<engine::ui::Panel>()) {
    panel->SetBaseClipRegion({clipX, clipY, clipWidth, clipHeight});
    // The offset shifts the clip region, so a leftover one from earlier scrolling would move the
    // range set just above.
    panel->SetClipOffset({0, 0});
  }
}

}  // namespace game::items

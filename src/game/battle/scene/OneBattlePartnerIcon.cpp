// OneBattlePartnerIcon: filling the icon, its bars and effects, death and revival, casting the ultimate.
#include "game/battle/scene/OneBattlePartnerIcon.h"

#include <algorithm>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/HudSupport.h"
#include "game/home/HomePanels.h"
#include "net/DynNetObject.h"
#include "ui/ClientTweens.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

// Runs one fighter's HUD icon. SetPartner keeps the fighter's record in the panel's data and draws
// everything from it; ChangeRage and ChangeComboEnergy later write new values back into that
// record and move the bars. OnHpChanged puts rage and energy aside when the fighter falls, and
// OnRevived gives them back. Full rage sets ultimateReady_, which CastUltimate requires and
// UseUltimateLook clears. The combination mark needs the partners in the team, while firing it
// needs them standing.
bool ComboPartnersPresent(const std::vector<int32_t>& partners, const std::vector<int32_t>& ownIds) {
  auto has = [&](int32_t id) { return std::find(ownIds.begin(), ownIds.end(), id) != ownIds.end(); };
  // Counts down to index 1, so the first entry is not checked and a list with fewer than two
  // entries passes.
  for (size_t i = partners.size(); i-- > 1;) {
    const int32_t entry = partners[i];
    // An entry of 10000 or more holds two ids, and either will do: 120034 is met by 12 or by 34. A
    // smaller entry is one id that must be in the team.
    if (entry >= 10000 && has(entry / 10000)) continue;
    const int32_t candidate = entry >= 10000 ? entry % 10000 : entry;
    if (!has(candidate)) return false;
  }
  return true;
}

net::DynNetObject* OneBattlePartnerIcon::Record() const {
  auto* b = dsb();
  return b ? net::AsRecord(b->GetObject(hud::kRecord)) : nullptr;
}

void OneBattlePartnerIcon::OnPanelInit() {
  if (auto* object = gameObject()) object->SetName(std::string(kClassName));
}

void OneBattlePartnerIcon::LoadHead(bool grey) {
  auto* texture = ListItem<engine::ui::UITexture>(texs, kHeadTexture);
  if (!texture) return;
  const std::string head = ui::GlobalStore().GetCsvString(keys::kCharTable, std::to_string(generalId_), "CharHead");
  // Without a picture name in the table, the texture keeps what it shows.
  if (head.empty()) return;
  boot::QoResourceManager::LoadImage2("CharHead", head, texture, {0, 0, 1, 1}, grey, false,
                                      grey ? "MaskHeibai" : "Mask", "Mask", "battlePartnerMask");
}

void OneBattlePartnerIcon::TweenBar(size_t index, float target, float delay, float duration) {
  auto* object = GameObjectAt(index);
  if (!object) return;
  if (auto* tween = ui::TweenFillAmount::Begin(object, duration, std::clamp(target, 0.0f, 1.0f))) {
    tween->delay = delay;
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void OneBattlePartnerIcon::SetPartner(const Value& value, const Value& ownTeam) {
  auto* record = net::AsRecord(value);
  auto* b = dsb();
  if (!record || !b) return;
  // OnHpChanged saves only while both values are 0, so leftovers from an earlier fighter would
  // keep this one's rage and energy from being saved.
  b->SetInt(hud::kSavedRage, 0);
  b->SetInt(hud::kSavedComboEnergy, 0);
  b->SetObject(hud::kRecord, value);
  ShowDigits(ListItem<engine::ui::UIGrid>(grids, kLevelGrid), std::to_string(record->GetInt(keys::kLevel, 0)), "");
  if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kLevelGrid)) {
    const size_t digits = std::to_string(record->GetInt(keys::kLevel, 0)).size();
    grid->gameObject()->SetLocalPosition({LevelGridX(digits), 20, 0});
    grid->Reposition();
  }
  core::ValueList diamonds;
  for (size_t i : kDiamondSprites) diamonds.push_back(ItemValue(sprites, i));
  home::HomeServices::Instance().callNetwork(
      "SetBattleQualityFrame",
      {Value(record->GetInt(keys::kQuality, 0)),
       Value(core::ValueList{ItemValue(sprites, kFrameSprite), ItemValue(sprites, kInnerFrameSprite)}),
       Value(std::move(diamonds)), ItemValue(gameObjects, kFrameRow)});
  // A star value of 60000 is 6 stars: 4 in the first grid and 2 in the second, which takes at most
  // 3.
  const int stars = record->GetInt(keys::kStarValue, 0) / 10000;
  ShowFirst(ListItem<engine::ui::UIGrid>(grids, kStarGrid), std::min(stars, 4), 4);
  ShowFirst(ListItem<engine::ui::UIGrid>(grids, kHighStarGrid), std::clamp(stars - 4, 0, 3), 3);
  generalId_ = record->GetInt(keys::kCharId, 0);
  if (auto* badge = ListItem<engine::ui::UISprite>(sprites, kTypeSprite))
    badge->SetSpriteName("type" + ui::GlobalStore().GetCsvString(keys::kCharTable, std::to_string(generalId_), "Type"));
  LoadHead(false);
  const int rage = record->GetInt(keys::kRage, 0);
  // Set directly and without a tween, so a newly filled icon shows its true rage at once.
  if (auto* bar = GameObjectAt(kRageBar))
    if (auto* sprite = bar->GetComponent<engine::ui::UISprite>())
      sprite->SetFillAmount(std::clamp(rage / 100.0f, 0.0f, 1.0f));
  SetLabel(kRageLabel, std::to_string(rage) + "/100");
  SetLabel(kHpLabel,
           std::to_string(record->GetInt(keys::kHp, 0)) + "/" + std::to_string(record->GetInt(keys::kMaxHp, 0)));
  if (auto* bar = GameObjectAt(kHpBar))
    if (auto* sprite = bar->GetComponent<engine::ui::UISprite>())
      sprite->SetFillAmount(ShareOf(record->GetInt(keys::kHp, 0), record->GetInt(keys::kMaxHp, 0)));
  // ChangeRage arms the ultimate only when rage crosses 100 from below, so a fighter who arrives
  // with full rage has to be armed here.
  if (rage > 99) {
    readyEffect_ = engine::Handle<engine::GameObject>(
        boot::QoResourceManager::LoadEffect(hud::kReadyEffect, gameObject(), {0, 0, -100}, 1));
    RestartPulse(gameObject());
    ultimateReady_ = true;
  }
  Value team = ownTeam;
  // The team may come as a group object; GroupList turns it into a list so that the loop below
  // handles both forms.
  if (auto* object = team.ObjectAs<core::Object>(); object && !team.IsList()) team = GroupList(team);
  ownGeneralIds_.clear();
  if (team.IsList())
    for (const Value& child : team.AsList())
      if (auto* member = net::AsRecord(child); member && member->GetInt(keys::kCharId, 0) > 0)
        ownGeneralIds_.push_back(member->GetInt(keys::kCharId, 0));
  if (generalId_ >= 1 && !ownGeneralIds_.empty()) RefreshCombinationMark(generalId_, ownGeneralIds_);
}

void OneBattlePartnerIcon::RefreshCombinationMark(int32_t generalId, const std::vector<int32_t>& ownIds) {
  auto partners = ui::GlobalStore().GetCsvIntList(keys::kCharTable, std::to_string(generalId), "partnersHeTi");
  auto* bar = GameObjectAt(kComboBar);
  // Hidden first and shown again only when the partners are all in the team, so a general without
  // partners or with one missing has no combination bar.
  if (bar && bar->parent()) bar->parent()->SetActive(false);
  const std::vector<int32_t> list = partners ? partners.value() : std::vector<int32_t>{};
  if (list.empty()) return;
  auto* mark = ListItem<engine::ui::UISprite>(sprites, kComboMarkSprite);
  if (!ComboPartnersPresent(list, ownIds)) {
    // Black marks a combination whose partners are not all in the team.
    if (mark) mark->SetColor(engine::ui::Color{0, 0, 0, 1});
    return;
  }
  if (mark) mark->SetColor(engine::ui::Color::White());
  if (bar && bar->parent()) bar->parent()->SetActive(true);
  auto* record = Record();
  TweenBar(kComboBar, record ? record->GetInt(keys::kComboEnergy, 0) / 100.0f : 0, 0, 0.3f);
}

// The passed change is not used: HP is read from the record, so the record must hold the new HP
// before this is called.
void OneBattlePartnerIcon::OnHpChanged(int64_t) {
  auto* record = Record();
  auto* b = dsb();
  if (!record || !b) return;
  const int hp = record->GetInt(keys::kHp, 0), maxHp = record->GetInt(keys::kMaxHp, 0);
  TweenBar(kHpBar, ShareOf(hp, maxHp), 0.3f, 0.3f);
  SetLabel(kHpLabel, std::to_string(hp) + "/" + std::to_string(maxHp));
  if (hp > 0) return;
  SetHeadTint(0, 0, 0, true);
  CallAllIcons("AreComboPartnersAlive");
  // Guards against a further HP change on a fallen fighter, which would otherwise save the emptied
  // values over the real ones.
  if (b->GetInt(hud::kSavedRage, 0) == 0 && b->GetInt(hud::kSavedComboEnergy, 0) == 0) {
    // Must be saved before the two changes below, which write 0 into the record. A change of -1000
    // reaches 0 from any value up to 100.
    b->SetInt(hud::kSavedRage, record->GetInt(keys::kRage, 0));
    b->SetInt(hud::kSavedComboEnergy, record->GetInt(keys::kComboEnergy, 0));
    ChangeRage(-1000);
    ChangeComboEnergy(-1000);
  }
}

void OneBattlePartnerIcon::OnRevived() {
  auto* b = dsb();
  if (!b) return;
  SetHeadTint(1, 1, 1, false);
  CallAllIcons("AreComboPartnersAlive");
  // The fall left both values at 0, so adding the saved ones restores them. A saved rage of 100
  // crosses the threshold again and arms the ultimate, provided the record already shows at least
  // 1 HP.
  ChangeRage(b->GetInt(hud::kSavedRage, 0));
  ChangeComboEnergy(b->GetInt(hud::kSavedComboEnergy, 0));
  // Cleared after use so that the next fall can save again.
  b->SetInt(hud::kSavedRage, 0);
  b->SetInt(hud::kSavedComboEnergy, 0);
}

void OneBattlePartnerIcon::CallAllIcons(std::string_view member) {
  auto* b = dsb();
  if (!b) return;
  Value icons = b->GetObject(hud::kAllIcons);
  if (!icons.IsList()) return;
  // Icons are called by member name, and list entries that carry no behaviour are passed over.
  for (const Value& icon : icons.AsList())
    if (auto* other = BehaviourOf(icon)) other->MemberCall(member);
}

void OneBattlePartnerIcon::SetHeadTint(float r, float g, float bl, bool grey) {
  auto* object = gameObject();
  if (!object) return;
  // Each widget keeps its own alpha, so see-through parts stay so.
  for (auto* widget : object->GetComponentsInChildren<engine::ui::Widget>(true))
    widget->SetColor(engine::ui::Color{r, g, bl, widget->color().a});
  // The head goes back to white after the tint, because its grey look comes from the picture
  // LoadHead fetches and a black tint would hide it.
  if (auto* texture = ListItem<engine::ui::UITexture>(texs, kHeadTexture))
    texture->SetColor(engine::ui::Color::White());
  LoadHead(grey);
}

void OneBattlePartnerIcon::ChangeRage(int64_t change) {
  auto* record = Record();
  if (!record) return;
  const int64_t old = record->GetInt(keys::kRage, 0);
  int64_t now = old + change;
  // Empty rage ends both looks, ready and used, so the icon starts clean for the next filling. The
  // handles are cleared along with the objects.
  if (now < 1) {
    now = 0;
    if (auto* e = usedEffect_.Get()) engine::Destroy(e);
    if (auto* e = readyEffect_.Get()) engine::Destroy(e);
    usedEffect_ = {};
    readyEffect_ = {};
    StopPulse(gameObject());
    ultimateReady_ = false;
  } else if (now > 100) {
    now = 100;
  }
  // Written before the readiness test, and held to 0..100, because CastUltimate compares the
  // record's rage with exactly 100.
  record->SetInt(keys::kRage, static_cast<int32_t>(now));
  TweenBar(kRageBar, static_cast<float>(now) / 100.0f, 0.3f, 0.3f);
  SetLabel(kRageLabel, std::to_string(now) + "/100");
  // Only the step up to 100 counts: 80 plus 30 arms the ultimate, while a gain at 100 loads no
  // second effect. A fallen fighter is not armed.
  if (old < 100 && now >= 100 && record->GetInt(keys::kHp, 0) >= 1) {
    readyEffect_ = engine::Handle<engine::GameObject>(
        boot::QoResourceManager::LoadEffect(hud::kReadyEffect, GameObjectAt(kEffectAnchor), {0, 0, -100}, 1));
    RestartPulse(gameObject());
    ultimateReady_ = true;
  }
}

void OneBattlePartnerIcon::ChangeComboEnergy(int64_t change) {
  auto* record = Record();
  if (!record) return;
  const int64_t old = record->GetInt(keys::kComboEnergy, 0);
  // Kept apart from the bounded value: 90 plus 30 gives a sum of 120 and a new energy of 100. The
  // mark needs a full sum and a real rise, so both are compared below.
  const int64_t sum = std::max<int64_t>(old + change, 0);
  const int64_t now = std::min<int64_t>(sum, 100);
  record->SetInt(keys::kComboEnergy, static_cast<int32_t>(now));
  TweenBar(kComboBar, static_cast<float>(now) / 100.0f, 0, 0.3f);
  if (sum > 99 && record->GetInt(keys::kHp, 0) > 0 && old < now && AreComboPartnersAlive()) {
    auto* actor = BehaviourOf(record->GetObject(keys::kActor, Value()));
    // The flag lives on the actor and is set before the mark is created, so one actor does not get
    // a second mark while it is set.
    if (actor && !actor->GetBool("comboReady", false)) {
      actor->SetBool("comboReady", true);
      actor->MemberCall("BattleActor.CreateComboMark");
      boot::QoResourceManager::LoadEffect(hud::kComboFullEffect, GameObjectAt(kComboEffectAnchor));
      return;
    }
  }
  // A drop in energy, such as the -1000 on a fall, ends here and removes the full effect under the
  // anchor.
  if (auto* anchor = GameObjectAt(kComboEffectAnchor)) engine::DestroyChildren(anchor);
}

bool OneBattlePartnerIcon::AreComboPartnersAlive() const {
  auto* record = Record();
  return record && ComboPartnersStanding(SceneComboPartners(record->GetInt(keys::kPosition, 0)));
}

void OneBattlePartnerIcon::UseUltimateLook() {
  if (auto* e = readyEffect_.Get()) engine::Destroy(e);
  readyEffect_ = {};
  StopPulse(gameObject());
  // Brings the scale to 1 whatever the pulse left, also when there is no tween to reset.
  if (auto* object = gameObject()) object->SetLocalScale({1, 1, 1});
  // Loaded only when none is alive, so MarkUltimateUsed after CastUltimate does not stack a second
  // effect.
  if (!usedEffect_.Get())
    usedEffect_ = engine::Handle<engine::GameObject>(
        boot::QoResourceManager::LoadEffect(hud::kUsedEffect, GameObjectAt(kEffectAnchor), {0, 0, -100}, 1));
  ultimateReady_ = false;
}

void OneBattlePartnerIcon::CastUltimate() {
  auto* record = Record();
  // The flag matters beside the rage: casting does not lower rage here, so the record can still
  // read 100 after a cast, and only the cleared flag stops a second one.
  if (!record || record->GetInt(keys::kHp, 0) <= 0 || record->GetInt(keys::kRage, 0) != 100 || !ultimateReady_) return;
  const int type = ui::GlobalStore().GetInt(hud::kBattleType, 0);
  const int position = record->GetInt(keys::kPosition, 0);
  // Leaves before the sound and the used look, so the icon stays ready.
  if (type == hud::kTypeNoManualSkills) return;
  // Stage fights queue the skill in the engine panel by position; other types send the battle type
  // and position over the network service.
  if (type == hud::kTypeClientStage) {
    CallEngine("QueueRageSkill", position);
  } else {
    home::HomeServices::Instance().callNetwork("SendPvpUltimate", {Value(type), Value(position)});
  }
  app::QoMain::PlaySoundSingle(hud::kCastSound);
  // Shown at once on the cast, without waiting for the skill to be played; it also clears
  // ultimateReady_.
  UseUltimateLook();
  AdvanceGuide(5);
}

void OneBattlePartnerIcon::MarkUltimateUsed() {
  // Changes the look only: no skill is queued or sent, no sound plays and the guide does not move.
  UseUltimateLook();
}

void OneBattlePartnerIcon::ShowComboTip() {
  ComboTip(true);
}
void OneBattlePartnerIcon::HideComboTip() {
  ComboTip(false);
}

// The scene draws the tip, so it gets the general, the team's ids as SetPartner gathered them, and
// the icon's local position as three numbers. An icon without an object passes a default position.
void OneBattlePartnerIcon::ComboTip(bool shown) {
  Value ids = Value::MakeList();
  for (int32_t id : ownGeneralIds_) ids.AsList().push_back(Value(id));
  auto* object = gameObject();
  const engine::Vector3 at = object ? object->localPosition() : engine::Vector3{};
  if (auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(keys::kSceneTemplate))
    scene->MemberCall("ShowComboTip",
                      std::vector<Value>{Value(generalId_), ids, Value(shown),
                                         Value(core::ValueList{Value(at.x), Value(at.y), Value(at.z)})});
}

void OneBattlePartnerIcon::Register() {
  using P = OneBattlePartnerIcon;
  const Value zero(0);
  // Other panels reach these methods by the strings given here, so renaming one means changing its
  // callers too. Defaults belongs to the Method before it and lists one value per parameter, in
  // order, so a changed signature needs both changed.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelClick", &P::OnPanelClick)
      .Method("OnPanelPress", &P::OnPanelPress)
      .Defaults({Value(false)})
      .Method("SetPartner", &P::SetPartner)
      .Defaults({Value(), Value()})
      .Method("RefreshCombinationMark", &P::RefreshCombinationMark)
      .Defaults({zero, Value(core::ValueList{})})
      .Method("OnHpChanged", &P::OnHpChanged)
      .Defaults({zero})
      .Method("ChangeRage", &P::ChangeRage)
      .Defaults({zero})
      .Method("ChangeComboEnergy", &P::ChangeComboEnergy)
      .Defaults({zero})
      .Method("OnRevived", &P::OnRevived)
      .Method("AreComboPartnersAlive", &P::AreComboPartnersAlive)
      .Method("CastUltimate", &P::CastUltimate)
      .Method("MarkUltimateUsed", &P::MarkUltimateUsed)
      .Method("ShowComboTip", &P::ShowComboTip)
      .Method("HideComboTip", &P::HideComboTip);
}

}  // namespace game::battle::scene

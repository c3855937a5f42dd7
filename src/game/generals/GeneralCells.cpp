// The general cells other panels place in their lists: OneGeneralHead (head, name and stars), OneGeneralCard (the
// full picture card), OneMainPartner (a row of the general list with its recruit state and hint mark),
// OneGeneralSlot (a model holder), OneSkillIcon (an alliance skill) and GeneralModelView (the fighters of a combined
// skill).
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};
// The rarest aptitude's frame is the top frame tinted red.
const engine::render::Color kRareTint{1, 0.392f, 0.392f, 1};

// Recolours the sprites, textures and labels of the panel's lists alike, so callers must set any
// differing colour after this call, not before.
void Tint(const ui::PanelBase& panel, engine::render::Color color) {
  for (const Value* list : {&panel.sprites, &panel.texs})
    if (list->IsList())
      for (const Value& item : list->AsList()) {
        // An item may be either kind of widget; the cast that does not fit yields null and is
        // skipped.
        if (auto* s = item.ObjectAs<engine::ui::UISprite>()) s->SetColor(color);
        if (auto* t = item.ObjectAs<engine::ui::UITexture>()) t->SetColor(color);
      }
  if (panel.labels.IsList())
    for (const Value& item : panel.labels.AsList())
      if (auto* l = item.ObjectAs<engine::ui::UILabel>()) l->SetColor(color);
}

// Switches `count` consecutive sprites starting at `first`: the leading `shown` go on and the rest
// off. Setting both states lets a cell be filled again with fewer stars.
void ShowFirst(const ui::PanelBase& panel, size_t first, int32_t count, int32_t shown) {
  for (int32_t i = 0; i < count; ++i)
    if (auto* s = panel.ListItem<engine::ui::UISprite>(panel.sprites, first + static_cast<size_t>(i)))
      s->gameObject()->SetActive(i < shown);
}

}  // namespace

// Aptitudes 20 and 22 share frame 4 and differ by the tint flag alone. An aptitude not listed gets
// the plain frame 0.
CardFrame CardFrameOf(int32_t aptitude) {
  switch (aptitude) {
    case 14:
      return {1, false};
    case 16:
      return {2, false};
    case 18:
      return {3, false};
    case 20:
      return {4, false};
    case 22:
      return {4, true};
    default:
      return {0, false};
  }
}

// Aptitude 14 has no rarity here, although CardFrameOf gives it frame 1. With no value,
// OneMainPartner leaves its badge and frame sprites as they were.
std::optional<Rarity> RarityOf(int32_t aptitude) {
  switch (aptitude) {
    case 16:
      return Rarity{"r", "partnerBg2", false};
    case 18:
      return Rarity{"sr", "partnerBg3", false};
    case 20:
      return Rarity{"ssr", "partnerBg4", false};
    case 22:
      return Rarity{"xr", "partnerBg4", true};
    default:
      return std::nullopt;
  }
}

// A needed count of 0 is never ready, however many are held. Holding 30 of 50 gives "30/50" and
// not ready.
RecruitState RecruitStateOf(int32_t held, int32_t needed) {
  return {std::to_string(held) + "/" + std::to_string(needed), needed > 0 && held >= needed};
}

// Centres the row of stars: each star short of the maximum moves the grid right by half a cell.
// Two short with cells 30 wide gives 30 x 2 x 0.5 - 25 = 5.
float HeadStarsOffset(float cellWidth, int32_t stars) {
  return cellWidth * static_cast<float>(gk::kMaxStars - stars) * 0.5f - 25;
}

// Shows an owned general from the player's record, and one not owned from the character table with
// the picture blacked out.
class OneGeneralHead : public ui::PanelBase {
  static constexpr size_t kTypeSprite = 0, kFirstStar = 1, kNameLabel = 0, kHeadTexture = 0, kStarGrid = 0;

 public:
  void SetData(int32_t generalId, int32_t) {
    SetSpriteAt(sprites, kTypeSprite, "type" + std::to_string(CharInt(generalId, "Type")));
    int32_t stars = 0;
    if (auto* record = General(generalId)) {
      SetLabel(kNameLabel, DisplayName(*record, generalId));
      // Whole-number division drops progress towards the next star.
      stars = record->GetInt(gk::starValue, 0) / gk::kStarUnit;
      Tint(*this, kWhite);
    } else {
      SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "name"));
      stars = CharInt(generalId, "shengXing");
      Tint(*this, kBlack);
    }
    // Clamped before use, because the count drives both the number of star sprites and the grid's
    // offset.
    stars = std::clamp(stars, 0, gk::kMaxStars);
    // The black tint also covers the name label, so it is set back to white to stay readable.
    if (auto* name = ListItem<engine::ui::UILabel>(labels, kNameLabel)) name->SetColor(kWhite);
    ShowFirst(*this, kFirstStar, gk::kMaxStars, stars);
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kStarGrid)) {
      // The offset depends on the star count, so the grid is moved each time the cell is filled
      // and then laid out again.
      grid->gameObject()->SetLocalPosition({HeadStarsOffset(grid->cellWidth(), stars), -25, -20});
      grid->Reposition();
    }
    CallProcessNetwork("LoadOwnPartnerImage", {Value(generalId), ItemValue(texs, kHeadTexture), Value(0)});
  }
};

// Draws from the character table alone, so a general's card looks the same whether or not the
// player owns him, and his grown stars do not appear.
class OneGeneralCard : public ui::PanelBase {
  static constexpr size_t kFirstStar = 0, kAptitudeSprite = 7, kFrameSprite = 8, kTypeSprite = 9;
  static constexpr size_t kNameLabel = 0, kBodyTexture = 0;

 public:
  void SetData(int32_t generalId, int32_t, bool) {
    SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "name"));
    CallProcessNetwork("SetAptitudeSprite", {Value(generalId), ItemValue(sprites, kAptitudeSprite)});
    const CardFrame frame = CardFrameOf(CharInt(generalId, "zizhi"));
    SetSpriteAt(sprites, kFrameSprite, "partnerBg" + std::to_string(frame.index));
    // The white branch matters as much as the tint: it clears the red left by an earlier general
    // when the card is filled again.
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kFrameSprite)) s->SetColor(frame.tinted ? kRareTint : kWhite);
    if (auto* body = ListItem<engine::ui::UITexture>(texs, kBodyTexture)) body->gameObject()->SetActive(true);
    CallProcessNetwork("LoadOwnPartnerImage", {Value(generalId), ItemValue(texs, kBodyTexture), Value(2)});
    // Leaders take a fixed star count instead of the table's cell, as the general list does for a
    // leader without a record.
    const int32_t stars = gk::IsLeader(generalId) ? gk::kLeaderStars : CharInt(generalId, "shengXing");
    ShowFirst(*this, kFirstStar, gk::kMaxStars, std::clamp(stars, 0, gk::kMaxStars));
    SetSpriteAt(sprites, kTypeSprite, "type" + std::to_string(CharInt(generalId, "Type")));
  }
};

// The owner calls SetGeneralId, and SetRecord if it has a record at hand, before Init, which names
// the row, loads its head and draws it. Later changes need only Refresh, which does not reload the
// head picture.
class OneMainPartner : public ui::PanelBase {
  static constexpr size_t kTypeSprite = 0, kRaritySprite = 1, kFrameSprite = 2, kFirstStar = 3, kLineupMark = 10,
                          kRecruitMark = 11, kHintMark = 12;
  static constexpr size_t kNameLabel = 0, kFragmentsLabel = 1, kHeadTexture = 0, kLevelGrid = 0, kPowerGrid = 1;
  static constexpr size_t kOwnedBlock = 0, kRecruitBlock = 1;

 public:
  // Anything that is not a record is stored as an empty value, which makes Refresh look the
  // general up by id.
  void SetRecord(const Value& record) { record_ = net::AsRecord(record) ? record : Value(); }
  void SetGeneralId(int32_t id) { id_ = id; }
  void Init() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The id in the name tells the rows apart, as in "OneMainPartner1005".
    if (auto* object = gameObject()) object->SetName("OneMainPartner" + std::to_string(id_));
    CallProcessNetwork("LoadOwnPartnerImage", {Value(id_), ItemValue(texs, kHeadTexture), Value(0)});
    Refresh();
  }

  void Refresh() {
    auto* record = net::AsRecord(record_);
    // The lookup runs on each Refresh, so a row without a stored record turns from its recruit
    // state to its owned state once the general has joined.
    if (!record) record = General(id_);
    SetSpriteAt(sprites, kTypeSprite, "type" + std::to_string(CharInt(id_, "Type")));
    auto rarity = RarityOf(CharInt(id_, "zizhi"));
    if (rarity) {
      SetSpriteAt(sprites, kRaritySprite, rarity->badge);
      SetSpriteAt(sprites, kFrameSprite, rarity->frame);
    }
    // The owned and recruit blocks exclude each other, so both are set on each redraw.
    Show(kOwnedBlock, record != nullptr);
    Show(kRecruitBlock, record == nullptr);
    int32_t stars = 0;
    bool dark = false;
    if (record) {
      stars = record->GetInt(gk::starValue, 0) / gk::kStarUnit;
      ShowSprite(kLineupMark, InLineup(id_));
      // Cleared here because the same row may have shown the mark before the general was summoned.
      ShowSprite(kRecruitMark, false);
      SetLabel(kNameLabel, DisplayName(*record, id_));
      if (auto* level = ListItem<engine::ui::UIGrid>(grids, kLevelGrid))
        app::Global::ShowDigitSprites(level->gameObject(), record->GetInt(gk::level, 0), 0);
      if (auto* power = ListItem<engine::ui::UIGrid>(grids, kPowerGrid))
        app::Global::ShowDigitSprites(power->gameObject(), record->GetInt(gk::power, 0), 0);
    } else {
      stars = gk::IsLeader(id_) ? gk::kLeaderStars : CharInt(id_, "shengXing");
      ShowSprite(kLineupMark, false);
      SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id_), "name"));
      // Fragments are the items that carry the general's own id, counted against the table's
      // "recruit" cell.
      const RecruitState recruit = RecruitStateOf(ItemCount(id_), CharInt(id_, "recruit"));
      SetLabel(kFragmentsLabel, recruit.text);
      ShowSprite(kRecruitMark, recruit.ready);
      // Only a general who is neither owned nor ready to be summoned is darkened.
      dark = !recruit.ready;
    }
    // This must come before the colours below, since it repaints each listed sprite, texture and
    // label, including the name, the fragment count and the frame.
    Tint(*this, dark ? kBlack : kWhite);
    if (auto* name = ListItem<engine::ui::UILabel>(labels, kNameLabel)) name->SetColor(dark ? kGrey : kWhite);
    // The fragment count stays white on a dark row too, so the player can read how many are
    // missing.
    if (auto* fragments = ListItem<engine::ui::UILabel>(labels, kFragmentsLabel)) fragments->SetColor(kWhite);
    // The tint above has just reset the frame, so the rarest one gets its red again, except on a
    // dark row, where it stays black.
    if (rarity && rarity->tinted && !dark)
      if (auto* frame = ListItem<engine::ui::UISprite>(sprites, kFrameSprite)) frame->SetColor(kRareTint);
    ShowFirst(*this, kFirstStar, gk::kMaxStars, std::clamp(stars, 0, gk::kMaxStars));
    // The test for a record comes first because the hints are worked out from it; a general not
    // owned shows no hint mark.
    ShowSprite(kHintMark, record && !DevelopHintsOf(id_, *record, false).empty());
  }
  // The general list passes on the dot a development row found for this general, without a redraw.
  void SetHint(bool hint) { ShowSprite(kHintMark, hint); }

  // An owned general opens the partner menu, one ready to be summoned sends the summon request,
  // and for any other the click does nothing.
  void OnPanelClick() {
    // Ownership is looked up by id here, not taken from the record given to SetRecord.
    if (General(id_)) {
      // While a guide is active the click moves the tutorial on and opens nothing. If the guide's
      // panel cannot be found, the click falls through to the normal opening.
      if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0) {
        if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide)) {
          guide->MemberCall("NextTutorial");
          return;
        }
      }
      // Stored before the menu is shown, so the choice is already in place when the menu panel
      // starts.
      ui::GlobalStore().SetInt(protocol::generalstore::selectedGeneralId, id_);
      ShowOn(home::MainLayer(), key::PanelPartnerMenu, {0, 0, -300});
      // The top bar is told which panel is now current; without a top bar this step is skipped.
      if (auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar)) {
        Value current{std::string(key::PanelPartnerMenu)};
        top->MemberCall("SetData", std::span<const Value>(&current, 1));
      }
      ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
      return;
    }
    // The same test that lights the recruit mark guards the request, so too few fragments send
    // nothing.
    if (summonable()) CallProcessNetwork("SendSummonPartner", {Value(id_)});
  }
  // A general not owned yet whose fragments are enough to summon him.
  bool summonable() const { return !General(id_) && RecruitStateOf(ItemCount(id_), CharInt(id_, "recruit")).ready; }

 private:
  void ShowSprite(size_t index, bool shown) const {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }
  void Show(size_t index, bool shown) const {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }

  // Empty unless the owner supplied a record; it takes precedence over the lookup by id when the
  // row is drawn.
  Value record_;
  int32_t id_ = 0;
};

// Holds one general's model and replaces it on each SetData.
class OneGeneralSlot : public ui::PanelBase {
  static constexpr size_t kModelHolder = 0;

 public:
  void SetData(int32_t generalId) {
    auto* holder = GameObjectAt(kModelHolder);
    // A slot without a holder object uses itself as the parent of the model.
    if (!holder) holder = gameObject();
    if (!holder) return;
    // The old model has to go before the new one is spawned, or both would stand in the slot. When
    // the slot itself is the holder, its other children go too.
    app::Global::DestroyChildrenImmediate(holder);
    auto* record = General(generalId);
    // Without a record the grade and the three look values are 0, so a general the player does not
    // own is still spawned.
    const int32_t grade = record ? record->GetInt(gk::shengPin, 0) : 0;
    const int32_t look = record ? record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0) : 0;
    const int32_t skin = record ? record->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
    const int32_t lookGrade = record ? record->GetMapInt(gk::extraValues, gk::lookGradeEntry, 0) : 0;
    CallProcessNetwork("SpawnPartnerModel",
                       {Value::Weak(holder), Value(generalId), Value(grade), Value(look), Value(skin), Value(lookGrade),
                        Value(0.0), Value(0.0), Value(-5.0), Value(1.0), Value(1.0), Value(1.0)});
  }
};

// Shows one of the player's alliance skills by its place in the member record, and on a press
// selects the same place in the alliance skill panel.
class OneSkillIcon : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kLevelLabel = 1, kIconTexture = 0;

 public:
  static constexpr std::string_view kAllianceSkillPanel = "PanelAllySkill";
  void SetData(int32_t index) {
    // Kept because a later press has to report the same index.
    index_ = index;
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* member = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::AllyMemberRecord, Value()));
    const std::vector<int32_t> skills =
        member ? IntList(member->GetObject("allySkills", Value())) : std::vector<int32_t>{};
    // The list is flat, three numbers to a skill, with the id first and the level second: index 2
    // reads entries 6 and 7.
    const int32_t skillId = At(skills, 3 * index);
    const int32_t level = At(skills, 3 * index + 1);
    const std::string row = std::to_string(skillId);
    SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "name"));
    SetLabel(kLevelLabel, Format(ui::GlobalStore().GetMsg(msg::allySkillLevel), {std::to_string(level)}));
    const std::string icon = ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "icon");
    // A skill without an icon name starts no load, so the texture keeps what it had.
    if (auto* texture = ListItem<engine::ui::UITexture>(texs, kIconTexture); texture && !icon.empty())
      boot::QoResourceManager::LoadImage("Skill", icon, texture);
  }
  void OnPanelPress(bool pressed) {
    // Acts on the press and not on the release, and only while the alliance skill panel is on
    // screen.
    if (!pressed || !ui::QoScirptBehaviour::IsHotUpdatePanelShown(kAllianceSkillPanel)) return;
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kAllianceSkillPanel)) {
      const Value index(index_);
      panel->MemberCall("SelectSkill", std::span<const Value>(&index, 1));
    }
  }

 private:
  int32_t index_ = 0;
};

// Actors are added one by one and take the holders in that order. Later calls address them by that
// order, counted from 1 and passed as text.
class GeneralModelView : public ui::PanelBase {
 public:
  void AddActor(const Value& actorValue, bool facingLeft) {
    auto* actor = ObjectOf(actorValue);
    if (!actor) return;
    // Must run before the actor is moved: it reads the position under the old parent, which the
    // steps below reset to zero. Only the first actor sets the layout.
    if (actors_.empty()) LayOut(*actor, facingLeft);
    // The number of actors so far picks the holder: the first takes holder 0, the second holder 1.
    auto* holder = GameObjectAt(kFirstHolder + actors_.size());
    // An actor without a holder is not recorded and keeps its old parent, so it cannot be
    // addressed later.
    if (!holder) {
      core::Logger::LogError("GeneralModelView: no holder for actor " + std::to_string(actors_.size() + 1));
      return;
    }
    actor->SetParent(holder);
    // Position and scale tweens still running would overwrite the place and size set below.
    for (auto* tween : actor->GetComponents<engine::ui::TweenPosition>()) tween->SetEnabled(false);
    for (auto* tween : actor->GetComponents<engine::ui::TweenScale>()) tween->SetEnabled(false);
    actor->SetLocalPosition({0, 0, 0});
    actor->SetLocalScale({1, 1, 1});
    // Facing: by the fighter's side, or turned to the right with its name label mirrored back; then it stands.
    if (auto* behaviour = actor->GetComponent<ui::QoScirptBehaviour>()) {
      if (facingLeft) {
        behaviour->MemberCall("FaceBySide");
      } else {
        const Value unflipped(false);
        behaviour->MemberCall("SetFlipped", std::span<const Value>(&unflipped, 1));
        behaviour->MemberCall("FlipNameLabel");
      }
      // Sent after the facing calls, so the actor ends up in the standing animation whichever way
      // it was turned.
      const Value standing(kStandingAnimation);
      behaviour->MemberCall("SetCurAniType", std::span<const Value>(&standing, 1));
    }
    // Recorded last, once it is placed, which keeps actor n matched to holder n - 1.
    actors_.push_back(engine::Handle<engine::GameObject>(actor));
  }
  // Both arguments arrive as text; a type that is not a number is sent as 0.
  void SetCurAniType(const std::string& index, const std::string& type) {
    auto* actor = ActorAt(index);
    if (!actor) return;
    if (auto* behaviour = actor->GetComponent<ui::QoScirptBehaviour>()) {
      Value arg(net::DynNetObject::ToInt(Value(type)).value_or(0));
      behaviour->MemberCall("SetCurAniType", std::span<const Value>(&arg, 1));
    }
  }
  void LoadEffect(const std::string& index, const std::string& effect) {
    // ActorAt has already logged a bad index, so nothing is loaded and no further message is
    // needed.
    if (auto* actor = ActorAt(index)) boot::QoResourceManager::LoadEffect(effect, actor);
  }

 private:
  static constexpr size_t kFirstHolder = 0, kLayoutHolder = 3;
  static constexpr int32_t kStandingAnimation = 1;
  // Callers may pass the fighter's object or any component on it; other values give null, and
  // AddActor ignores them.
  static engine::GameObject* ObjectOf(const Value& value) {
    if (auto* object = value.ObjectAs<engine::GameObject>()) return object;
    if (auto* component = value.ObjectAs<engine::Component>()) return component->gameObject();
    return nullptr;
  }
  // The first actor's combined skill decides: a skill placed at 0 keeps the fighters where the first stands.
  void LayOut(engine::GameObject& actor, bool facingLeft) {
    auto* behaviour = actor.GetComponent<ui::QoScirptBehaviour>();
    // An actor without a behaviour counts as general 0.
    const int32_t general = behaviour ? behaviour->GetInt("generalId") : 0;
    const std::vector<int32_t> skills = CharList(general, "skills");
    // With fewer than three skills the holders stay where they are, although it is the second one
    // that is checked.
    if (skills.size() <= 2) return;
    // A missing "place" cell reads as -1 and so does not count as 0.
    if (ui::GlobalStore().GetCsvInt(gk::ST_Skill, std::to_string(skills[1]), "place").value_or(-1) != 0) return;
    engine::Vector3 at = actor.localPosition();
    // The position is mirrored for an actor turned to the right: x = -120 becomes 120.
    if (!facingLeft) at.x = -at.x;
    if (auto* first = GameObjectAt(kFirstHolder)) first->SetLocalPosition(at);
    // The fourth holder is moved to the same point as the first.
    if (auto* fourth = GameObjectAt(kLayoutHolder))
      fourth->SetLocalPosition(at);
    else
      core::Logger::LogError("SetPos size");
  }
  engine::GameObject* ActorAt(const std::string& index) {
    const int32_t n = net::DynNetObject::ToInt(Value(index)).value_or(0);
    // "1" is the first actor. Text that is not a number becomes 0 and is refused, like an index
    // above the number added.
    if (n < 1 || static_cast<size_t>(n) > actors_.size()) {
      core::Logger::LogWarning("index error");
      return nullptr;
    }
    // Callers test the result for null before using it.
    return actors_[static_cast<size_t>(n - 1)].Get();
  }

  // In the order of adding; an actor's position here is its index less one.
  std::vector<engine::Handle<engine::GameObject>> actors_;
};

// Makes the cells known by name and binds the methods that can be called on them by name, so the
// quoted names must match those that callers use.
void RegisterGeneralCells() {
  using engine::binding::ClassBinding;
  // The default fills the second argument, so SetData may be called with the id alone.
  ClassBinding<OneGeneralHead>(ui::RegisterNativePanel<OneGeneralHead>("OneGeneralHead"))
      .Method("SetData", &OneGeneralHead::SetData)
      .Defaults({Value(0)});
  ClassBinding<OneGeneralCard>(ui::RegisterNativePanel<OneGeneralCard>("OneGeneralCard"))
      .Method("SetData", &OneGeneralCard::SetData)
      .Defaults({Value(0), Value(false)});
  using M = OneMainPartner;
  // These are the calls the list needs to fill a row, redraw it, pass on a hint and ask whether it
  // can be summoned.
  ClassBinding<M>(ui::RegisterNativePanel<M>("OneMainPartner"))
      .Method("SetRecord", &M::SetRecord)
      .Method("SetGeneralId", &M::SetGeneralId)
      .Method("Init", &M::Init)
      .Method("Refresh", &M::Refresh)
      .Method("SetHint", &M::SetHint)
      .Method("OnPanelClick", &M::OnPanelClick)
      .Method("summonable", &M::summonable);
  ClassBinding<OneGeneralSlot>(ui::RegisterNativePanel<OneGeneralSlot>("OneGeneralSlot"))
      .Method("SetData", &OneGeneralSlot::SetData);
  // OnPanelPress has to be bound as well, or a press could not reach the cell by name.
  ClassBinding<OneSkillIcon>(ui::RegisterNativePanel<OneSkillIcon>("OneSkillIcon"))
      .Method("SetData", &OneSkillIcon::SetData)
      .Method("OnPanelPress", &OneSkillIcon::OnPanelPress);
  using V = GeneralModelView;
  // AddActor without a side takes the fighter as facing right.
  ClassBinding<V>(ui::RegisterNativePanel<V>("GeneralModelView"))
      .Method("AddActor", &V::AddActor)
      .Defaults({Value(false)})
      .Method("SetCurAniType", &V::SetCurAniType)
      .Method("LoadEffect", &V::LoadEffect);
}

}  // namespace game::generals

// Another player's general, PanelOtherPartnerDetail: the model, the coloured name, type, rarity, stars, power,
// aptitude, speed, the figures, six relations, the skill rows and the equipment, stepping through that player's
// generals.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/generals/GeneralPanels.h"
#include "game/rules/SoulRules.h"
#include "game/social/SocialKeys.h"
#include "game/social/SocialPanels.h"
#include "game/social/SocialRules.h"
#include "game/social/SocialWidgets.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/ClientTweens.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::social {

using core::Value;
namespace op = otherpartner;

namespace {

// Reads past the end as 0, so lists shorter than the view expects show zeros. It overloads the
// widget lookup of the same name, which takes an object and a path.
int64_t At(const std::vector<int64_t>& list, size_t i) {
  return i < list.size() ? list[i] : 0;
}
// The character table is keyed by the id written as decimal text.
std::string CharText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(op::ST_Char, std::to_string(id), column);
}
// A missing row or cell reads as 0.
int32_t CharInt(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(op::ST_Char, std::to_string(id), column).value_or(0);
}
// The pointers belong to the stored group. They are for immediate use; anything kept longer is
// wrapped in a Ref, as Refresh does with the shown general.
std::vector<net::DynNetObject*> Generals() {
  std::vector<net::DynNetObject*> out;
  const Value stored = ui::GlobalStore().GetObject(op::OtherPlayerPartners, Value());
  if (auto* group = net::AsGroup(stored))
    for (const auto& child : group->mDatas)
      if (child) out.push_back(child.get());
  return out;
}
// Accepts a null grid or one without a grid component, so callers need no test of their own.
void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr) g->repositionNow = true;
}

}  // namespace

class PanelOtherPartnerDetail : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = op::PanelOtherPartnerDetail;

  void OnPanelInit() {
    if (auto* o = gameObject()) o->SetName(std::string(kClassName));
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage("Partner", "PartnerBg.jpg", Get<engine::ui::UITexture>(gameObject(), "Bg"));
    boot::QoResourceManager::LoadImage("Partner", "PartnerDragon.png",
                                       Get<engine::ui::UITexture>(gameObject(), "Dragon"));
  }
  void OnPanelShow() {
    ui::GlobalStore().SetInt(op::OtherPartnerDetailOpen, 1);
    // Comes before Refresh, because the skill rows that Refresh starts read these store entries.
    ShowOthersSkills(true);
    Refresh();
  }
  void OnPanelHide() {
    ui::GlobalStore().SetInt(op::OtherPartnerDetailOpen, 0);
    // Switches the skill rows' source off again, so the other player's generals do not stay in the
    // store after the panel closes.
    ShowOthersSkills(false);
    ClearRows();
    // The pop-ups opened from this panel describe its general, so they close with it.
    for (std::string_view popup : {op::kRelationsPopup, op::kHelpPopup})
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(popup)) ui::QoScirptBehaviour::CloseHotUpdatePanel(popup, false);
  }
  // Redraws everything for the general selected in the store. Skill and soul rows are appended
  // without emptying their grids, so a caller changing the general runs ClearRows first.
  void Refresh() {
    // Stops delayed row and model calls left from an earlier refresh, which would otherwise go on
    // adding to the new general's view.
    if (auto* b = dsb()) b->StopAllRoutines();
    fullId_ = ui::GlobalStore().GetInt(op::SelectedOtherPartnerId, 0);
    tableId_ = OtherPartnerTableId(fullId_);
    // An id without a table entry leaves the panel's contents as they are.
    if (tableId_ == 0) return;
    engine::GameObject* root = gameObject();
    // The shown record and the player's generals in group order.
    ids_.clear();
    net::DynNetObject* shown = nullptr;
    for (auto* g : Generals()) {
      const int64_t id = g->GetInt64(op::generalTypeId, 0);
      // Step walks this list, so it is rebuilt from the same group that supplies the shown record.
      ids_.push_back(id);
      if (id == fullId_) shown = g;
    }
    // Held as a counted reference because the delayed BuildModel and AddSoulRow calls use it on
    // later frames. It is empty when the group lacks the selected general.
    shown_ = shown ? Value(core::Ref<net::DynNetObject>(shown)) : Value();
    const int32_t quality = shown ? shown->GetInt(op::quality, 0) : 0;
    SetText(root, "Name", ColouredName(tableId_, quality));
    if (auto* type = Get<engine::ui::UISprite>(root, "Type"))
      type->SetSpriteName("type" + std::to_string(CharInt(tableId_, "Type")));
    // The model is built on the next frame (a refresh before then asks again); its id is kept once it stands.
    if (modelId_ != fullId_) {
      // The previous model goes at once, so it does not stand under the new general's name until
      // the next frame.
      if (auto* holder = At(root, "ModelHolder")) app::Global::DestroyChildren(holder);
      if (auto* b = dsb()) b->MemberCallDelayed("BuildModel", {shown_}, 0);
    }
    // Without a record the power is passed as -1, which hides the digit sprites, while the text
    // label further down shows 0.
    ShowPower(shown ? shown->GetInt(op::power, 0) : -1);
    ShowRarity(CharInt(tableId_, "zizhi"));
    // The stored star value carries the count in its upper digits: 50003 / 10000 gives 5 by
    // integer division. Without a record the table's own star count is used.
    int32_t stars = shown ? shown->GetInt(op::star, 0) / 10000 : CharInt(tableId_, "shengXing");
    // The two leader ids get four stars when there is no record to read.
    if (!shown && (tableId_ == 1003 || tableId_ == 1023)) stars = 4;
    // With 4 stars, S0 to S3 are shown and the later ones hidden.
    for (int32_t k = 0; k < op::kStars; ++k) Show(root, "Stars/S" + std::to_string(k), stars >= k + 1);
    SetText(root, "Aptitude", std::to_string(CharInt(tableId_, "zizhi")));
    SetText(root, "Speed", std::to_string(CharInt(tableId_, "speed")));
    SetText(root, "PowerLabel", std::to_string(shown ? shown->GetInt(op::power, 0) : 0));
    const auto statRows = shown ? IntValues(shown->GetObject(op::partnerStatRows, Value())) : std::vector<int64_t>{};
    for (int32_t i = 0; i < op::kStatRows; ++i)
      SetText(root, "Stats/S" + std::to_string(i) + "/Value", std::to_string(At(statRows, static_cast<size_t>(i))));
    // The skill rows depend on the relations having been drawn; the soul rows and the equipment go
    // on either way.
    if (ShowRelations(shown)) ScheduleSkillRows();
    if (auto* b = dsb()) b->MemberCallDelayed("AddSoulRow", {Value(1)}, 0);
    ShowEquipment(shown);
  }
  // One skill row a frame: rows 0 to 5 of the shown general.
  void AddSkillRow(int32_t row) {
    // Ends the chain: the call after the last row returns without scheduling another.
    if (row >= op::kSkillRows) return;
    if (auto* grid = At(gameObject(), "Skills"))
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(op::kSkillRow, grid))
        cell->MemberCall("SetData", std::vector<Value>{Value(tableId_), Value(row)});
    // Laid out after each cell, so the list is in order while it is still growing.
    Reposition(At(gameObject(), "Skills"));
    if (auto* b = dsb()) b->MemberCallDelayed("AddSkillRow", {Value(row + 1)}, 0);
  }
  // The second list, one cell a frame: slots 1 to 8 of the general's martial soul, each with its book or empty.
  void AddSoulRow(int32_t number) {
    if (number < 1 || number > op::kSoulRows) return;
    auto* grid = At(gameObject(), "Rows");
    // Returning here also stops the chain, as the next call is scheduled at the very end.
    if (!grid) return;
    auto* shown = net::AsRecord(shown_);
    // `number` counts from 1 while the entries count from 0, so slot 1 reads entry 0. No record or
    // no entry gives 0, an empty slot.
    const int32_t book = shown ? shown->GetMapInt(op::extraValues, rules::soul::SkillEntry(number - 1), 0) : 0;
    if (auto* cell = ui::QoScirptBehaviour::NewInstance(op::kSoulCell, grid, {0, 0, 0},
                                                        {op::kSoulCellScale, op::kSoulCellScale, 1})) {
      if (book > 0)
        cell->MemberCall("ShowBook", std::vector<Value>{Value(book), Value(false)});
      else  // an empty slot, drawn open: another player's beast levels are not shown
        cell->MemberCall("ShowPanelSlot",
                         std::vector<Value>{Value(0), Value(rules::soul::kTopLevel * 4), Value(number - 1)});
    }
    Reposition(grid);
    if (auto* b = dsb()) b->MemberCallDelayed("AddSoulRow", {Value(number + 1)}, 0);
  }
  // The general's relations in full, over the pop-up root.
  void OpenRelations() {
    // The table id is -1 before the first Refresh and 0 when the selected general has no table
    // entry; neither opens the pop-up.
    if (tableId_ <= 0) return;
    if (auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(op::kRelationsPopup, home::PopLayer(), {0, 0, -800}))
      panel->MemberCall("SetData", std::vector<Value>{Value(tableId_)});
  }
  // What the view's figures, relation colours and rows mean, over the pop-up root.
  void OpenHelp() {
    ShowTitledText(op::kHelpPopup, op::MSG_OTHER_GENERAL_HELP_TITLE, op::MSG_OTHER_GENERAL_HELP, -300);
  }
  // The coloured name into a label: colour code + name + enhancement suffix.
  void SetColouredName(int32_t id, int32_t quality, Value label) {
    // A value that does not hold a label is ignored.
    if (auto* l = label.ObjectAs<engine::ui::UILabel>()) l->SetText(ColouredName(id, quality));
  }
  // The head skin of the leader general: the player's head code / 100000000 when the skin map holds the id.
  int32_t LeaderHeadSkin(int32_t id) {
    auto* player = net::AsRecord(ui::GlobalStore().GetObject(op::OtherPlayerRecord, Value()));
    // Any general other than the leader, or a missing player record, gives 0.
    if (!player || id != LeaderOf(*player)) return 0;
    const Value skins = ui::GlobalStore().GetObject(op::OtherPlayerSkins, Value());
    // The map may be keyed by number or by text, so both forms of the id are tried.
    const bool held = skins.IsMap() && (skins.AsMap().Get(int64_t{id}) || skins.AsMap().Get(std::to_string(id)));
    // Integer division keeps the part above eight decimal digits: 700000012 gives 7. The code is
    // read as 64 bits because it can exceed a 32-bit value.
    return held ? static_cast<int32_t>(player->GetInt64(op::headCode, 0) / 100000000) : 0;
  }
  // Builds the general's actor under the holder from the record and the table. Without a record it
  // uses the selected id, with zero for quality, variant, kind and weapon look.
  void BuildModel(Value record) {
    auto* r = net::AsRecord(record);
    auto* holder = At(gameObject(), "ModelHolder");
    if (!holder) return;
    const int64_t id = r ? r->GetInt64(op::generalTypeId, fullId_) : fullId_;
    const int32_t table = OtherPartnerTableId(id);
    // The weapon look: the value of the last gear in 13001..13999.
    int32_t weapon = 0;
    if (r) {
      const auto gears = IntValues(r->GetObject(op::gearIds, Value())),
                 values = IntValues(r->GetObject(op::gearValues, Value()));
      // The two lists run in parallel and the loop does not stop at the first match. Gears 13005,
      // 20000, 13010 with values 7, 8, 9 give the look 9.
      for (size_t i = 0; i < gears.size(); ++i)
        if (gears[i] >= 13001 && gears[i] <= 13999) weapon = static_cast<int32_t>(At(values, i));
    }
    // Gathers what decides the model name; OtherPartnerModelName makes the choice.
    ModelInputs in;
    in.id = table;
    in.quality = r ? r->GetInt(op::quality, 0) : 0;
    in.weaponLook = weapon;
    in.variant = r ? r->GetInt(op::modelVariant, 0) : 0;
    in.kind = r ? r->GetInt(op::modelKind, 0) : 0;
    in.testModel = CharText(table, "testModle");
    in.model = CharText(table, "modle");
    in.weaponType = CharInt(table, "weaponType");
    const std::string name = OtherPartnerModelName(in);
    // A look the content lacks stands as the table's own model, and failing that as the default actor.
    auto prefab = name.empty() ? nullptr : boot::QoResourceManager::LoadActor(name);
    // The table's model is tried only if it is named and differs from the one that has just failed
    // to load.
    if (!prefab && !in.model.empty() && in.model != name) prefab = boot::QoResourceManager::LoadActor(in.model);
    if (!prefab) {
      core::Logger::LogWarning("PanelOtherPartnerDetail: no model " + name + " for general " + std::to_string(table));
      prefab = boot::QoResourceManager::LoadActor(op::kDefaultActor);
    }
    // With no actor at all the id below is not stored, so the next Refresh asks for the model
    // again.
    if (!prefab) return;
    // Cleared here as well as in Refresh, since this method is bound and can be called by itself;
    // two models must not stand in one holder.
    app::Global::DestroyChildren(holder);
    // From here on a Refresh for the same general leaves the standing model alone.
    modelId_ = id;
    engine::GameObject* model = prefab->Instantiate(holder);
    model->SetLocalPosition({0, -15, -5});
    model->SetLocalScale({1.5f, 1.5f, 1});
    // Drawn over the panel's backgrounds, looping its idle as the game's time runs.
    for (auto* skeleton : model->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true)) {
      skeleton->SetDepth(op::kModelDepth);
      skeleton->ignoreTimeScale = false;
      // The animation state is touched only on a valid skeleton.
      if (skeleton->valid()) skeleton->state().SetAnimation(0, op::kIdle, true);
    }
    // Fades the model in from alpha 0 to 1 over 0.3 s.
    ui::TweenActorAlpha::Begin(model, 0.3f, 1)->from = 0;
    // The model is passed weakly, so the call does not keep it alive if the panel clears the
    // holder meanwhile.
    CallNetwork("AttachPartnerBoneEffects",
                {Value::Weak(model), Value(table), Value(in.quality), Value(weapon), Value(), Value(in.kind)});
  }
  void ShowPrevious() { Step(false); }
  void ShowNext() { Step(true); }
  // Jumps to one of three fixed places in the scroll: 1 and 2 have their own, and other values go
  // to the start.
  void ScrollTo(int32_t n) {
    if (auto* bar = Get<engine::ui::UIScrollBar>(gameObject(), "ScrollBar"))
      bar->SetValue(n == 2 ? 0.956f : n == 1 ? 0.224f : 0.0f);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t tableId() const { return tableId_; }

 private:
  // The skill rows read this player's generals (their skill levels), not the viewer's own.
  static void ShowOthersSkills(bool shown) {
    // The list is filled only when switching on. Switching off stores an empty value and lets go
    // of the references to the other player's generals.
    Value list = Value::MakeList();
    if (shown)
      for (auto* g : Generals()) list.AsList().push_back(Value(core::Ref<net::DynNetObject>(g)));
    ui::GlobalStore().SetInt(generals::menustore::otherPlayerSkillView, shown ? 1 : 0);
    ui::GlobalStore().SetObject(generals::menustore::otherPlayerSkillGenerals, shown ? list : Value());
  }
  // The name of the leader general is the player's; the label is colour code + name + enhancement suffix.
  static int32_t LeaderOf(const net::DynNetObject& player) {
    // A leader sex of 0 means table id 1003, anything else 1023.
    return player.GetInt(op::leaderSex, 0) != 0 ? 1023 : 1003;
  }
  std::string ColouredName(int32_t id, int32_t quality) const {
    auto* player = net::AsRecord(ui::GlobalStore().GetObject(op::OtherPlayerRecord, Value()));
    // The leader is shown under the player's own name. That is free text and is escaped, while
    // table names are used as they are.
    const std::string name = player && id == LeaderOf(*player)
                                 ? engine::render::EscapeMarkup(player->GetString(op::playerName, ""))
                                 : CharText(id, "name");
    const NameColour colour = OtherPartnerNameColour(quality);
    return colour.code + name + colour.suffix;
  }
  // Draws the power as one sprite per digit, from the left. A negative value hides the whole grid.
  void ShowPower(int32_t power) {
    auto* grid = At(gameObject(), "PowerGrid");
    if (!grid) return;
    grid->SetActive(power >= 0);
    if (power < 0) return;
    const std::string digits = std::to_string(power);
    for (int32_t i = 0; i < op::kPowerDigits; ++i) {
      // For 4096, D0 to D3 show 4, 0, 9 and 6, and the sprites after them are hidden.
      const bool shown = i < static_cast<int32_t>(digits.size());
      Show(grid, "D" + std::to_string(i), shown);
      if (shown)
        if (auto* s = Get<engine::ui::UISprite>(grid, "D" + std::to_string(i)))
          s->SetSpriteName(std::string(1, digits[static_cast<size_t>(i)]));
    }
    // The x position depends on the number of digits; y and z stay as they are.
    grid->SetLocalPosition(
        {OtherPartnerPowerX(static_cast<int32_t>(digits.size())), grid->localPosition().y, grid->localPosition().z});
  }
  // Maps the table's aptitude to a sprite name, for example 18 to "sr". Values outside the table
  // give null, and then no sprite is set.
  void ShowRarity(int32_t aptitude) {
    const char* name = aptitude == 14   ? "n"
                       : aptitude == 16 ? "r"
                       : aptitude == 18 ? "sr"
                       : aptitude == 20 ? "ssr"
                       : aptitude == 22 ? "xr"
                                        : nullptr;
    if (name)
      if (auto* s = Get<engine::ui::UISprite>(gameObject(), "Rarity")) s->SetSpriteName(name);
  }
  // False when the table's relation names do not match the labels: the relations and the skill rows are left.
  bool ShowRelations(const net::DynNetObject* shown) {
    const auto names = ui::GlobalStore().GetCsvStringList(op::ST_Char, std::to_string(tableId_), "relationNames");
    // The loop below indexes the names up to kRelations, so a list of another length is refused
    // before it starts.
    if (static_cast<int32_t>(names.size()) != op::kRelations) {
      core::Logger::LogError("_RefreshRelation count wrong");
      return false;
    }
    const auto partners = ui::GlobalStore().GetCsvIntList(op::ST_Char, std::to_string(tableId_), "relationPartners");
    const auto lineup = IntValues(ui::GlobalStore().GetObject(op::OtherPlayerLineupIds, Value()));
    const auto states = shown ? IntValues(shown->GetObject(op::relationStates, Value())) : std::vector<int64_t>{};
    for (int32_t i = 0; i < op::kRelations; ++i) {
      bool active = false;
      if (i < 3) {
        // A partner column that is absent or too short reads as 0, which never counts as active.
        const int64_t partner = partners && static_cast<size_t>(i) < partners.value().size() ? partners.value()[i] : 0;
        // The first three relations are active when the partner named in the table stands in the
        // other player's line-up.
        active = partner > 0 && std::find(lineup.begin(), lineup.end(), partner) != lineup.end();
      } else if (i == 3) {
        // The fourth relation reads element 0 of the states, not element 3; the last two read the
        // element of their own index.
        active = At(states, 0) > 0;
      } else {
        active = At(states, static_cast<size_t>(i)) > 0;  // relations 5 and 6: elements 4 and 5
      }
      if (auto* label = Get<engine::ui::UILabel>(gameObject(), "Relations/R" + std::to_string(i))) {
        label->SetText(names[static_cast<size_t>(i)]);
        // Green for an active relation, grey for an inactive one.
        label->SetColor(active ? engine::render::Color{0.1f, 0.9f, 0.19f, 1}
                               : engine::render::Color{0.5f, 0.5f, 0.5f, 1});
      }
    }
    return true;
  }
  // Starts the chain at row 0 on the next frame; AddSkillRow then schedules its own successors.
  void ScheduleSkillRows() {
    if (auto* b = dsb()) b->MemberCallDelayed("AddSkillRow", {Value(0)}, 0);
  }
  void ShowEquipment(const net::DynNetObject* shown) {
    auto* grid = At(gameObject(), "Equips");
    if (!grid) return;
    app::Global::DestroyChildren(grid);
    const auto equips = shown ? IntValues(shown->GetObject(op::equipIds, Value())) : std::vector<int64_t>{};
    int32_t cells = 0;
    // Ids of 0 or less are empty slots: they get no cell but still count in the list's size for
    // the position below.
    for (int64_t id : equips)
      if (id > 0)
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(op::kItemCell, grid, {0, 0, 0}, {0.8f, 0.8f, 1})) {
          cell->MemberCall("SetData", std::vector<Value>{Value(id), Value(false)});
          ++cells;
        }
    // Each entry without a cell moves the grid 29 to the right. Six entries with four cells give
    // (6 - 4) * 29 - 142 = -84; with all six filled it stays at -142.
    grid->SetLocalPosition({static_cast<float>((static_cast<int32_t>(equips.size()) - cells) * 29 - 142), -206, -20});
    Reposition(grid);
  }
  void ClearRows() {
    // Stopped before the grids are emptied, so that no waiting call puts a row back in. A model
    // build stopped here is asked for again by the next Refresh, because modelId_ has not changed.
    if (auto* b = dsb()) b->StopAllRoutines();
    for (const char* path : {"Skills", "Rows", "Equips"})
      if (auto* grid = At(gameObject(), path)) {
        app::Global::DestroyChildren(grid);
        Reposition(grid);
      }
  }
  // Moves to the neighbouring general in the order that the last Refresh collected.
  void Step(bool forward) {
    const int64_t next = StepGeneral(ids_, fullId_, forward);
    // Zero means there is no general to step to, and the view stays as it is.
    if (next == 0) return;
    // Refresh takes its general from the store, so the new choice is written there before it runs.
    ui::GlobalStore().SetInt(op::SelectedOtherPartnerId, static_cast<int32_t>(next));
    // Empties the skill and soul lists, which Refresh only adds to.
    ClearRows();
    Refresh();
  }

  // The id in the character table, derived from fullId_ on each Refresh; -1 until the first one.
  int32_t tableId_ = -1;
  // The selected general's full id and the id of the model now standing. They differ while a build
  // is pending, and that difference makes Refresh ask for one.
  int64_t fullId_ = -1, modelId_ = -1;
  std::vector<int64_t> ids_;
  // The shown general's record, or empty when the group does not hold it.
  Value shown_;
};

void RegisterOtherPartnerDetail() {
  using P = PanelOtherPartnerDetail;
  // Kept in a variable so that the macro below can go on adding to the same binding.
  auto panel = engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)));
  panel.Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("AddSkillRow", &P::AddSkillRow)
      .Method("AddSoulRow", &P::AddSoulRow)
      .Method("OpenRelations", &P::OpenRelations)
      .Method("OpenHelp", &P::OpenHelp)
      .Method("Close", &P::Close)
      .Property("tableId", &P::tableId);
// Binds each method twice, under its plain name and with the class name in front: Refresh answers
// to "Refresh" and to "PanelOtherPartnerDetail.Refresh".
#define QO_OTHER_MEMBER(name) panel.Method(#name, &P::name).Method("PanelOtherPartnerDetail." #name, &P::name)
  QO_OTHER_MEMBER(Refresh);
  QO_OTHER_MEMBER(ShowPrevious);
  QO_OTHER_MEMBER(ShowNext);
  QO_OTHER_MEMBER(ScrollTo);
  // Refresh reaches this method through a delayed call by its plain name, so that binding has to
  // stay.
  QO_OTHER_MEMBER(BuildModel);
  QO_OTHER_MEMBER(SetColouredName);
  QO_OTHER_MEMBER(LeaderHeadSkin);
#undef QO_OTHER_MEMBER
}

}  // namespace game::social

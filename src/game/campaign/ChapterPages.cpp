// A chapter's page and its stage nodes: PanelChapterWorldMap (the nodes of one mode, one a step, the dotted path,
// the mode layers), PanelFuBenStageMap (one node: cleared, current or locked, its stars, chest and tap),
// OneThreePipIndicator (three stars) and OneNpcTalk (the talk bubble).
#include <algorithm>
#include <map>
#include <string>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/home/HomePanels.h"
#include "game/rules/StageRules.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace column = rules::column;
namespace chapter = rules::chapter;

namespace {
// The dark look of a locked node: dark enough to read as closed, light enough to show what it is.
const engine::render::Color kBlack{0.3f, 0.3f, 0.3f, 1}, kWhite{1, 1, 1, 1},
    kGuideCyan{23 / 255.0f, 245 / 255.0f, 1, 1};
// Only these stages carry a target mark, and only in mode 1. ShowTarget builds a message key from
// the id, so an id added here needs its own message.
constexpr int32_t kGuidedStages[] = {10001, 10002, 10004, 10006, 10008, 10010, 10012, 10013};
// Delays between two steps of the page's chains: one for nodes, one for dots. Spreading the
// instances out keeps a page from making them all in one go.
constexpr float kNodeStep = 0.01f, kDotStep = 0.02f;

bool Guided(int32_t battleId) {
  return std::find(std::begin(kGuidedStages), std::end(kGuidedStages), battleId) != std::end(kGuidedStages);
}

// Takes null, so a lookup such as GameObjectAt can be passed in directly and tested once at the
// end.
template <typename T>
T* On(engine::GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

// ---- three stars ----

class OneThreePipIndicator : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneThreePipIndicator";
  // Pips below the count are lit: 2 lights the first two, 0 and the locked node's -1 light none.
  // The cast to a signed number matters, because -1 compared as size_t would light all three.
  void SetLitCount(int32_t lit) {
    for (size_t i = 0; i < 3; ++i)
      if (auto* pip = ListItem<engine::ui::UISprite>(sprites, i))
        pip->SetSpriteName(static_cast<int32_t>(i) < lit ? "pip_on" : "pip_off");
  }
};

// ---- a dot of a page's path (nothing to do but be drawn) ----

class OneChapterDot : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneChapterDot";
};

// ---- the talk bubble ----

class OneNpcTalk : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneNpcTalk";
  enum Label : size_t { kText };
  void SetData(const std::string& text) {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kText)) l->SetLiteralText(text);
  }
};

// ---- a stage node ----

class PanelFuBenStageMap : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelFuBenStageMap";
  // Positions in the sprites list, so the order here must follow the order of that list. The same
  // holds for the labels, objects and textures below.
  enum Sprite : size_t {
    kFrame,
    kGlow,
    kChest,
    kTargetMark,
    kShadow,
    kStar1,
    kStar2,
    kStar3,
    kBadge,
    kPicture,
    kHardBg
  };
  enum Label : size_t { kNameWithPos, kTargetText, kStageName, kOrdinal };
  enum Object : size_t { kPips, kHead, kChestGroup, kTarget, kRoute, kNew };
  enum Tex : size_t { kHeadTexture };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // A node that is shown before SetData has battle id 0, and CheckGuidedFight then leaves without
  // doing anything.
  void OnPanelShow() { CheckGuidedFight(); }

  // Lays the node out for its mode from the stage's table row, then lets Refresh apply what
  // depends on progress. The fields are set first because ShowRouteMarks and Refresh read them.
  void SetData(const Value& recordValue, int32_t battleId, int32_t mode, int32_t chapterId, int32_t index) {
    auto* record = AsChapterRecord(recordValue, "PanelFuBenStageMap.SetData");
    // The call is dropped only when both the record and the id are missing. With an id the node is
    // still laid out from the tables.
    if (!record && battleId == 0) return;
    index_ = index, record_ = recordValue, chapterId_ = chapterId, battleId_ = battleId, mode_ = mode;
    if (auto* o = gameObject()) o->SetName("OneFuBen" + std::to_string(battleId));
    rewardItems_ = BattleList(battleId, column::reward_Items);
    if (mode == 1) ShowRouteMarks();
    const auto place = BattleFloats(battleId, "Image_Pos");
    // Fewer than three numbers leave the node where its parent put it.
    if (place.size() >= 3 && gameObject()) gameObject()->SetLocalPosition({place[0], place[1], place[2]});
    const int32_t fbType = BattleInt(battleId, column::FB_Type);
    if (mode == 3 || mode == 2) {
      // Stage type 3 in mode 3 has a frame of its own, so the head picture, the pips and the
      // bounce range all move to fit it.
      if (mode == 3 && fbType == 3) {
        SetSprite(kFrame, "boxLDY");
        SetSprite(kHardBg, "dyBG");
        ShowSprite(kHardBg, true);
        MoveWidget(ItemValue(sprites, kHardBg), {5, -20, 0});
        MoveWidget(ItemValue(texs, kHeadTexture), {5, -20, -3});
        if (auto* pips = GameObjectAt(kPips)) pips->SetLocalPosition({5, -48, 0});
        // This only sets the range, a bob of 15 units between y 65 and y 50. Bounce switches the
        // tween on when the node is the current one.
        if (auto* tween = On<engine::ui::TweenPosition>(GameObjectAt(kHead))) {
          tween->from = {-4, 65, 0};
          tween->to = {-4, 50, 0};
        }
      } else {
        // In this branch only a type 3 stage of mode 2 gets boxH; the other stages of modes 2 and
        // 3 share boxLJY.
        SetSprite(kFrame, mode == 2 && fbType == 3 ? "boxH" : "boxLJY");
        if (mode == 2)
          if (auto* pips = GameObjectAt(kPips)) pips->SetLocalPosition({0, -38, 0});
      }
      // Badge and picture belong to the mode 1 look. Modes 2 and 3 show the head texture and one
      // label that joins name and position.
      ShowSprite(kBadge, false);
      ShowSprite(kPicture, false);
      MoveWidget(ItemValue(sprites, kStar1), {-20, -11, -10});
      MoveWidget(ItemValue(sprites, kStar2), {0, -23, -10});
      MoveWidget(ItemValue(sprites, kStar3), {20, -11, -10});
      ShowLabel(kNameWithPos, true);
      ShowLabel(kStageName, false);
      SetLabel(kNameWithPos, BattleText(battleId, "name") + "(" + BattleText(battleId, "pos") + ")");
    } else {
      // The target mark hangs off the star position: with {10, 20, 0} the pips go to (10, 20, 0)
      // and the target to (30, -25, 0). The third number is used for the target alone.
      const auto sp = BattleFloats(battleId, "Star_pos");
      if (sp.size() > 2) {
        if (auto* pips = GameObjectAt(kPips)) pips->SetLocalPosition({sp[0], sp[1], 0});
        if (auto* target = GameObjectAt(kTarget)) target->SetLocalPosition({sp[0] + 20, sp[1] - 45, sp[2]});
      }
      ShowLabel(kStageName, true);
      SetLabel(kStageName, BattleText(battleId, "name"));
      // Two numbers are enough to move the label. A fourth one above 0 also widens it to 450; the
      // third is not read, and the label keeps its own z.
      const auto namePos = BattleFloats(battleId, "FuBenName_pos");
      if (namePos.size() >= 2)
        if (auto* l = ListItem<engine::ui::UILabel>(labels, kStageName)) {
          if (namePos.size() >= 4 && namePos[3] > 0) l->SetWidth(450);
          const auto z = l->gameObject()->localPosition().z;
          l->gameObject()->SetLocalPosition({namePos[0], namePos[1], z});
        }
      ShowSprite(kPicture, true);
      const int32_t atlasType = BattleInt(battleId, "AtlasType");
      // The pager is handed the picture sprite and its atlas type before the sprite name is set
      // below. Keep that order, since a sprite name is looked up in the sprite's atlas.
      if (auto* pager = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelCampaignChapters)) {
        Value args[] = {Value(chapterId), Value(atlasType), ItemValue(sprites, kPicture)};
        pager->MemberCall("SetNodeAtlas", args);
      }
      // Type 0 gives a picture per stage, such as FuBen10001; type 3 gives the sprite named 3,
      // which stages can share.
      SetSprite(kPicture, atlasType < 1 ? "FuBen" + std::to_string(battleId) : std::to_string(atlasType));
      ShowSprite(kFrame, false);
      // The index counts from 0, so the first stage of the list reads "1.".
      SetLabel(kOrdinal, std::to_string(index + 1) + ".");
      ShowSprite(kBadge, true);
    }
    SetSprite(kGlow, "yellowlight");
    bossId_ = BattleInt(battleId, "Boss_id");
    const auto rp = BattleFloats(battleId, column::reward_Pos);
    if (auto* chest = GameObjectAt(kChestGroup)) {
      if (rp.size() >= 3) chest->SetLocalPosition({rp[0], rp[1], rp[2]});
      chest->SetActive(rp.size() >= 3);
    }
    Refresh(recordValue);
  }

  // Works out the whole look again from the record and the highest stage of the mode, so it can
  // run any number of times. It needs SetData first, for the id, the mode and the reward list. The
  // page calls it by name whenever a new record comes.
  void Refresh(const Value& recordValue) {
    record_ = recordValue;
    auto* record = AsChapterRecord(recordValue, "PanelFuBenStageMap.Refresh");
    const int32_t s = StageEntry(record, chapter::stageStars, battleId_);
    const auto claimed = ClaimedStageChests(record);
    bool cleared = false;
    // The state rests on three things: this stage's id, the highest stage of the node's own mode
    // and the stars in the record. The branches below only draw the result.
    const NodeLook look = NodeLookFor(battleId_, HighestStage(mode_), s);
    // Mode 1 nodes use neither glow, frame nor hard background, so these are switched off whatever
    // the state. Bounce(false) also puts the head back to its resting place.
    if (mode_ == 1) {
      ShowSprite(kGlow, false);
      ShowSprite(kFrame, false);
      ShowSprite(kHardBg, false);
      Bounce(false);
      if (look.state == NodeState::Cleared) {
        stars_ = look.stars;
        Spin(false);
        SetHeadLook(true);
        Show(kPips, true), Show(kNew, false), Show(kTarget, false);
        DestroyHandle(talk_), DestroyHandle(guide_);
        cleared = true;
      } else if (look.state == NodeState::Locked) {
        DestroyHandle(guide_);
        // The count -1 marks a locked node, as against 0 for one that is open without stars. Both
        // leave the pips unlit, but here the pips are hidden as well.
        stars_ = -1;
        Spin(false);
        SetHeadLook(false);
        Show(kPips, false), Show(kNew, false);
        // A locked guided stage still shows its target, with the mark darkened and the text in
        // cyan, so the player sees what lies ahead.
        ShowTarget(kBlack, true);
        DestroyHandle(talk_);
      } else {
        // The arrow is made once and kept while its handle lives, so repeated refreshes do not
        // stack arrows. It needs a tutorial line above 7, no guide running and a level of at most
        // 19; at level 20 no arrow is made.
        if (!guide_.Get() && AccountInt("serverTutorialLine") > 7 && GlobalInt(store::guideActive) == 0 &&
            Level() <= 19) {
          if (auto* arrow =
                  boot::QoResourceManager::LoadEffect(Msg(msg::guideHintEffect), gameObject(), {-5, 35, -150})) {
            arrow->SetLocalEulerAngles({0, 0, 180});
            guide_ = engine::Handle<engine::GameObject>(arrow);
          }
        }
        // The current stage has no stars yet: its pips are shown, all of them off.
        stars_ = 0;
        Spin(true);
        SetHeadLook(true);
        Colour(ItemValue(sprites, kChest), kWhite), Colour(ItemValue(sprites, kBadge), kWhite);
        Show(kPips, true), Show(kNew, true);
        PlaceNewMarker();
        ShowTarget(kWhite, false);
      }
    } else if (mode_ == 2 || mode_ == 3) {
      if (look.state == NodeState::Cleared) {
        stars_ = look.stars;
        Spin(false), Bounce(false);
        SetHeadLook(true);
        ShowSprite(kGlow, false);
        Show(kPips, true);
        DestroyHandle(talk_);
        cleared = true;
      } else if (look.state == NodeState::Current) {
        stars_ = 0;
        Spin(true), Bounce(true);
        SetHeadLook(true);
        Colour(ItemValue(sprites, kChest), kWhite);
        ShowSprite(kGlow, true);
        Show(kPips, true);
        const std::string talk = BattleText(battleId_, "npctalk");
        // The handle test keeps later refreshes from adding a second bubble. The bubble is a child
        // of the head, so it moves along with the bounce. A stage without talk text gets none.
        if (!talk_.Get() && !talk.empty())
          if (auto* bubble = ui::QoScirptBehaviour::NewInstance(key::OneNpcTalk, GameObjectAt(kHead),
                                                                engine::Vector3{60, -10, -5})) {
            Value text(talk);
            bubble->MemberCall("SetData", std::span<const Value>(&text, 1));
            talk_ = engine::Handle<engine::GameObject>(bubble->gameObject());
          }
      } else {
        stars_ = -1;
        Spin(false), Bounce(false);
        SetHeadLook(false);
        ShowSprite(kGlow, false);
        Show(kPips, false);
        DestroyHandle(talk_);
      }
    }
    // The pips are a panel of their own and are reached by method name. This runs after the
    // branches because each of them settles stars_ first.
    if (auto* pips = On<ui::QoScirptBehaviour>(GameObjectAt(kPips))) {
      Value lit(stars_);
      pips->MemberCall("SetLitCount", std::span<const Value>(&lit, 1));
    }
    auto* chestGroup = GameObjectAt(kChestGroup);
    // A list that is empty or starts with 0 or less means the stage has no chest. The group is
    // hidden and the rest of the chest work is left out.
    if (rewardItems_.empty() || rewardItems_.front() <= 0) {
      if (chestGroup) chestGroup->SetActive(false);
      return;
    }
    auto* chestSprite = ListItem<engine::ui::UISprite>(sprites, kChest);
    // The chest has three cases: claimed is still and uses the L sprite, cleared but unclaimed
    // pulses with an effect, and not yet cleared uses the H sprite without a pulse.
    if (std::find(claimed.begin(), claimed.end(), battleId_) != claimed.end()) {
      SetSprite(kChest, mode_ == 1 ? "fubenGiftL" : "fubenJYGiftL");
      Pulse(false);
      DestroyHandle(chestEffect_);
    } else {
      SetSprite(kChest, mode_ == 1 ? "fubenGiftH" : "fubenJYGiftH");
      if (cleared) {
        Pulse(true);
        if (!chestEffectMade_) {
          DestroyHandle(chestEffect_);
          if (auto* effect = boot::QoResourceManager::LoadEffect(Msg(msg::chestEffect), chestGroup, {0, 0, -20})) {
            effect->SetName(std::string(kChestEffectName));
            chestEffect_ = engine::Handle<engine::GameObject>(effect);
          } else {
            core::Logger::LogWarning("UI-fuben-bx-td-eff==null");
          }
          // The flag goes up even when the effect could not be loaded, so the warning is logged
          // once for the node and not again at each refresh.
          chestEffectMade_ = true;
        }
      } else {
        Pulse(false);
        if (look.state == NodeState::Current && mode_ <= 2) DestroyHandle(chestEffect_);
      }
    }
    // Comes after the sprite name is settled, because the widget takes its size from the sprite it
    // shows at that moment.
    if (chestSprite) chestSprite->MakePixelPerfect();
    if (chestGroup) chestGroup->SetActive(true);
  }

  // Stages up to the highest one may be entered, by plain comparison of ids. With 10004 as the
  // highest, 10002 and 10004 pass, while 10006 is refused with a tip that names stage 10004. A
  // mode outside 1 to 3 is always refused.
  bool CanEnter() {
    const int32_t highest = mode_ >= 1 && mode_ <= 3 ? HighestStage(mode_) : 0;
    if (mode_ >= 1 && mode_ <= 3 && highest >= battleId_) return true;
    Tip(Format(Msg(msg::clearFirst), {BattleText(highest, "name")}));
    return false;
  }

  void OnClick() {
    auto* pager = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelCampaignChapters);
    // The next panel opens 500 below the pager in z: a pager at -100 gives -600, and no pager
    // gives -500.
    const float z = (pager && pager->gameObject() ? pager->gameObject()->localPosition().z : 0) - 500;
    // Checked before the guide step is hidden, so a refused tap leaves the guide on screen.
    if (!CanEnter()) return;
    if (GlobalInt(store::guideActive) > 0)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(key::TutorialGuide)) guide->MemberCall("HideStep");
    // Modes 2 and 3 open the same stage panel and differ in the method called on it and in the key
    // told to the main city. Mode 1 goes on to the stage detail below.
    if (mode_ == 2 || mode_ == 3) {
      if (auto* stages = ShowOnMain(key::PanelChapterStages, {0, 0, z})) {
        Value args[] = {record_, Value(battleId_), Value(chapterId_)};
        stages->MemberCall(mode_ == 3 ? "SetHardStage" : "SetEliteStage", args);
      }
      TellMainCity(mode_ == 3 ? key::PanelDYFuBenBattleMenu : key::PanelChapterStages);
      return;
    }
    if (auto* detail = ShowOnMain(key::PanelStageDetail, {0, 0, z})) {
      Value args[] = {Value(battleId_), Value(stars_), Value(bossId_)};
      detail->MemberCall("SetStageWithStars", args);
    }
    TellMainCity(key::PanelStageDetail);
  }

  // Does not ask CanEnter, so the popup opens for a locked node too. The record passed on is the
  // one from the last SetData or Refresh.
  void OnChestClick() {
    if (auto* popup = ShowOnPop(key::PopupChestRewards, {0, 0, -600})) {
      Value args[] = {record_, Value(battleId_), Value(chapterId_), Value(mode_)};
      popup->MemberCall("ShowStageChest", args);
    }
  }

  // Starts the guided fight by itself when the node of the highest mode 1 stage is shown. It needs
  // a loaded account, a stage that belongs to a chapter and the campaign standing in mode 1.
  void CheckGuidedFight() {
    if (AccountInt("UID") == 0 || BattleInt(battleId_, column::chapter) < 1 || battleId_ < 1) return;
    auto* account = protocol::StoredAccount();
    // A missing entry reads as 0, which counts as not done; any other value keeps the fight from
    // starting again.
    if (!account || account->GetMapInt("values", rules::kGuidedFightEntry, 0) != 0) return;
    if (GlobalInt(store::CampaignMode) == 1 && battleId_ == HighestStage(1))
      if (auto* b = dsb()) b->MemberCallDelayed("StartGuidedFight", {}, 0.2f);
  }

  // Reached by name through the delayed call, so it has to stay registered under this name.
  void StartGuidedFight() {
    CallNetwork("SendStageMapBattle", {Value(battleId_)});
    boot::QoResourceManager::LoadEffect(Msg(msg::guidedFightEffect), GameObjectAt(kHead), {0, 0, -10}, 1, 2);
  }

  int32_t stars() const { return stars_; }

 private:
  void ShowRouteMarks() {
    auto* route = GameObjectAt(kRoute);
    if (!route || route->children().empty()) return;
    const auto marks = route->children();
    // The first chapter turns marks on and later ones turn them off, three places further along.
    // Index 2 shows mark 2 in the first chapter and hides mark 5 in another. An index past the end
    // changes nothing.
    if (chapterId_ == rules::kFirstChapter) {
      if (static_cast<size_t>(index_) < marks.size()) marks[static_cast<size_t>(index_)]->SetActive(true);
    } else if (static_cast<size_t>(index_ + 3) < marks.size()) {
      marks[static_cast<size_t>(index_ + 3)]->SetActive(false);
    }
  }

  // Stages outside the guided list have the target hidden. With colourText false the text keeps
  // the colour it has.
  void ShowTarget(const engine::render::Color& mark, bool colourText) {
    if (!Guided(battleId_)) {
      Show(kTarget, false);
      return;
    }
    Colour(ItemValue(sprites, kTargetMark), mark);
    SetLabel(kTargetText, Msg(std::string(msg::guidedTarget) + std::to_string(battleId_)));
    if (colourText)
      if (auto* l = ListItem<engine::ui::UILabel>(labels, kTargetText)) l->SetColor(kGuideCyan);
    Show(kTarget, true);
  }

  // Puts the marker at the picture's right or left edge, at half its width: a width of 200 gives x
  // 100 or -100. Without a picture the width counts as 100.
  void PlaceNewMarker() {
    auto* marker = GameObjectAt(kNew);
    auto* picture = ListItem<engine::ui::UISprite>(sprites, kPicture);
    if (!marker) return;
    const float w = picture ? static_cast<float>(picture->width()) : 100;
    const float z = marker->localPosition().z;
    if (BattleInt(battleId_, "SpriteNew_pos") != 0) {
      marker->SetLocalScale({1, 1, 1});
      marker->SetLocalPosition({w * 0.5f, 48, z});
    } else {
      marker->SetLocalScale({-1, 1, 1});
      // The marker is mirrored to point the other way, and its first child is mirrored once more.
      // The two flips cancel out, so what the child shows is not reversed.
      if (!marker->children().empty()) marker->children().front()->SetLocalScale({-1, 1, 1});
      marker->SetLocalPosition({w * -0.5f, 48, z});
    }
  }

  // Bright is for cleared and current nodes, dark for locked ones. Mode 1 shows a stage picture in
  // place of a boss head, so it hides the head texture and loads nothing.
  void SetHeadLook(bool bright) {
    bossId_ = BattleInt(battleId_, "Boss_id");
    const auto& colour = bright ? kWhite : kBlack;
    for (size_t s : {kFrame, kChest, kBadge}) Colour(ItemValue(sprites, s), colour);
    Colour(ItemValue(sprites, kPicture), colour);
    auto* head = ListItem<engine::ui::UITexture>(texs, kHeadTexture);
    if (mode_ == 1) {
      if (head) head->gameObject()->SetActive(false);
      return;
    }
    LoadPicture(folder::CharHead, CharText(bossId_, "CharHead"), head, 0, 0, 1, 1, bright ? "Mask" : "MaskHeibai",
                "HeadIconMask", !bright);
    // The locked head is tinted 0.45 and not 0.3 like the sprites, on top of the other mask it was
    // loaded with.
    if (head) head->SetColor(bright ? kWhite : engine::render::Color{0.45f, 0.45f, 0.45f, 1});
  }

  // The tween is made the first time it is needed, one full turn in 4 seconds, and is only
  // switched on and off after that. Switching off leaves the glow at the angle it had reached.
  void Spin(bool on) {
    auto* glow = ListItem<engine::ui::UISprite>(sprites, kGlow);
    if (!glow) return;
    auto* tween = glow->gameObject()->GetComponent<engine::ui::TweenRotation>();
    if (!on) {
      if (tween) tween->SetEnabled(false);
      return;
    }
    if (!tween) {
      tween = engine::ui::UITweener::Begin<engine::ui::TweenRotation>(glow->gameObject(), 4);
      if (!tween) return;
      tween->from = {0, 0, 0};
      tween->to = {0, 0, -360};
      tween->style = engine::ui::UITweener::Style::Loop;
    }
    tween->SetEnabled(true);
  }

  // Unlike Spin and Pulse this makes no tween: a head without one stays still. Switching off moves
  // the head back to x 0 and y 0, since a stopped tween would leave it halfway.
  void Bounce(bool on) {
    auto* head = GameObjectAt(kHead);
    auto* tween = On<engine::ui::TweenPosition>(head);
    if (!on) {
      if (tween) tween->SetEnabled(false);
      if (head) head->SetLocalPosition({0, 0, head->localPosition().z});
      return;
    }
    if (tween) {
      tween->style = engine::ui::UITweener::Style::PingPong;
      tween->SetEnabled(true);
    }
  }

  void Pulse(bool on) {
    auto* chest = ListItem<engine::ui::UISprite>(sprites, kChest);
    if (!chest) return;
    auto* tween = chest->gameObject()->GetComponent<engine::ui::TweenScale>();
    // A disabled tween leaves the chest at whatever size it had reached, so the scale is set back
    // to 1 here.
    if (!on) {
      if (tween) tween->SetEnabled(false);
      chest->gameObject()->SetLocalScale({1, 1, 1});
      return;
    }
    if (!tween) {
      tween = engine::ui::UITweener::Begin<engine::ui::TweenScale>(chest->gameObject(), 0.6f);
      if (!tween) return;
      tween->from = {1, 1, 1};
      // The largest size takes a chest of 72 by 54 to 82 by 64, ten units more each way, which is
      // why the two factors differ.
      tween->to = {82.0f / 72, 64.0f / 54, 1};
      tween->style = engine::ui::UITweener::Style::PingPong;
      tween->ignoreTimeScale = true;
    }
    tween->SetEnabled(true);
  }

  // Does nothing for an empty handle. Emptying it afterwards lets the tests on talk_ and guide_
  // make a new object the next time the node becomes current.
  void DestroyHandle(engine::Handle<engine::GameObject>& handle) {
    if (auto* o = handle.Get()) engine::Destroy(o);
    handle = {};
  }
  static void MoveWidget(const Value& widget, engine::Vector3 position) {
    if (auto* c = widget.ObjectAs<engine::Component>())
      if (auto* o = c->gameObject()) o->SetLocalPosition(position);
  }
  static void Colour(const Value& widget, const engine::render::Color& colour) {
    if (auto* w = widget.ObjectAs<engine::ui::Widget>()) w->SetColor(colour);
  }
  // This and the small helpers around it skip a widget that is not there, so a node lacking some
  // parts still draws the rest.
  void SetSprite(size_t index, const std::string& name) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->SetSpriteName(name);
  }
  void ShowSprite(size_t index, bool shown) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }
  void ShowLabel(size_t index, bool shown) {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, index)) l->gameObject()->SetActive(shown);
  }
  void Show(size_t index, bool shown) {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }

  // stars_ holds -1 for locked, 0 for current, and the count from the node's look once cleared.
  // OnClick passes it on to the detail panel.
  int32_t battleId_ = 0, chapterId_ = 0, mode_ = 1, index_ = 0, bossId_ = 0, stars_ = -1;
  Value record_;
  std::vector<int32_t> rewardItems_;
  bool chestEffectMade_ = false;
  // Handles and not plain pointers, because these objects may be destroyed by others, for instance
  // together with their parent.
  engine::Handle<engine::GameObject> chestEffect_, talk_, guide_;
};

// ---- a chapter's page ----

class PanelChapterWorldMap : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChapterWorldMap";
  // Mode 1 places its nodes straight under kNormal. The other two modes have a layer that is shown
  // and slid, and separate parents for nodes and dots.
  enum Object : size_t {
    kNormal,
    kEliteLayer,
    kEliteNodes,
    kEliteDots,
    kDecoration,
    kHardLayer,
    kHardNodes,
    kHardDots
  };
  // SetChapter picks the elite and hard backgrounds by the plain numbers 1 and 2, so this order
  // must hold.
  enum Tex : size_t { kNormalBg, kEliteBg, kHardBg };

  // Can be called again to turn the page to another chapter, as Clear first drops all that the old
  // one left. Nodes and dots are then built by two separate chains of delayed calls.
  void SetChapter(int32_t chapterId, int32_t mode) {
    Clear();
    chapterId_ = chapterId;
    mode_ = mode;
    if (auto* o = gameObject()) o->SetName("OneChapter" + std::to_string(chapterId));
    // With an unknown mode the stage list stays empty. BuildNodes then places no nodes, and once
    // the record is there it hides every layer and marks the page built.
    if (mode < 1 || mode > 3) {
      BuildNodes();
      return;
    }
    list_ = ChapterStages(chapterId, mode);
    if (mode == 1) {
      LoadPicture(folder::ChapterImg, picture::chapterBg, ListItem<engine::ui::UITexture>(texs, kNormalBg));
    } else {
      if (auto* o = gameObject()) o->SetLocalScale({1.15f, 1.15f, 1});
      LoadPicture(folder::ChapterImg, ChapterText(chapterId, mode == 2 ? "Chapter_JYImg" : "Chapter_DYImg"),
                  ListItem<engine::ui::UITexture>(texs, mode == 2 ? 1 : 2));
    }
    BuildNodes();
    if (mode != 1) {
      const auto dots = ui::GlobalStore().GetCsvVector2List(ST_Chapter, std::to_string(chapterId),
                                                            mode == 2 ? "JYDotPos" : "DYDotPos");
      if (dots && !dots.value().empty()) {
        for (const auto& p : dots.value()) dots_.push_back({p.x, p.y});
        PlaceDots();
      }
    }
  }

  void RefreshNodes(const Value& recordValue) {
    auto* record = AsChapterRecord(recordValue, "PanelChapterWorldMap.RefreshNodes");
    // A record of another chapter is ignored, so this can be called on every page with the same
    // record.
    if (!record || RecordChapterId(record) != chapterId_) return;
    for (auto& [id, node] : nodes_)
      if (auto* n = node.Get()) n->MemberCall("Refresh", std::span<const Value>(&recordValue, 1));
    // A page made while the campaign was hidden lost its build's delayed calls with it: the build goes on.
    if (next_ < list_.size()) BuildNodes();
  }

  void ShowMode(int32_t mode) {
    Show(kNormal, mode == 1), Show(kDecoration, mode == 1);
    Show(kEliteLayer, mode == 2);
    Show(kHardLayer, mode == 3);
    SlideMode(mode);
  }
  void HideElite() { Show(kEliteLayer, false); }
  void HideThird() { Show(kHardLayer, false); }
  // Hides the elite layer and puts it back at y 640, the point where its slide starts.
  void ResetElite() {
    Show(kNormal, true);
    if (auto* elite = GameObjectAt(kEliteLayer)) {
      elite->SetActive(false);
      elite->SetLocalPosition({0, 640, 5});
    }
  }

  // Places one node and books itself for the next, so the progress lives in next_ and not in a
  // loop. The index moves on before a node is made, so two calls that overlap never place the same
  // entry.
  void BuildNodes() {
    auto* record = ChapterRecord(chapterId_);
    if (!record) return;  // the page stays empty until the chapter's record comes
    // Only the first step after SetChapter shows the mode; without the flag the layer would slide
    // in again with each node.
    if (!started_) {
      started_ = true;
      ShowMode(mode_);
    }
    while (mode_ >= 1 && mode_ <= 3 && next_ < list_.size()) {
      const size_t i = next_++;
      const int32_t id = list_[i];
      // An id of 0 or less, or one already on the page, is logged and passed over, and the loop
      // goes straight on to the next entry.
      if (id <= 0 || nodes_.count(id)) {
        core::Logger::LogWarning("CorInitChapterData:" + std::to_string(id));
        continue;
      }
      auto* parent = GameObjectAt(mode_ == 1 ? kNormal : mode_ == 2 ? kEliteNodes : kHardNodes);
      auto* node = parent ? ui::QoScirptBehaviour::NewInstance(key::PanelFuBenStageMap, parent) : nullptr;
      if (!node) return;
      nodes_[id] = engine::Handle<ui::QoScirptBehaviour>(node);
      // Only mode 1 uses the index, for the ordinal and the route marks. It is the place in the
      // list, so a skipped entry leaves a gap: in {10001, 0, 10002} the last stage reads "3.".
      Value args[] = {ChapterRecordValue(chapterId_), Value(id), Value(mode_), Value(chapterId_),
                      Value(mode_ == 1 ? static_cast<int32_t>(i) : 0)};
      node->MemberCall("SetData", args);
      // The flag only brings the delay down to 0 for modes 2 and 3; it is still one node per call.
      const bool atOnce = mode_ != 1 && GlobalInt(store::buildAtOnce) >= 1;
      if (auto* b = dsb()) b->MemberCallDelayed("BuildNodes", {}, atOnce ? 0.0f : kNodeStep);
      return;
    }
    // The flag serves one build and is cleared when the list is done. An empty list gets here too,
    // so such a page also counts as built.
    if (GlobalInt(store::buildAtOnce) > 0) SetGlobalInt(store::buildAtOnce, 0);
    if (auto* b = dsb()) b->SetInt("built", 1);
  }

  // Works like BuildNodes with its own index, and the call that finds no dot left ends the chain.
  void PlaceDots() {
    auto* parent = GameObjectAt(mode_ == 3 ? kHardDots : kEliteDots);
    if (!parent || nextDot_ >= dots_.size()) return;
    const auto [x, y] = dots_[nextDot_];
    if (auto* dot = ui::QoScirptBehaviour::NewInstance(key::OneChapterDot, parent, engine::Vector3{x, y, 0}))
      dot->gameObject()->SetName("dot_" + std::to_string(nextDot_));
    // Moves on even when the dot could not be made, so one failure does not hold up the rest of
    // the path.
    ++nextDot_;
    if (auto* b = dsb()) b->MemberCallDelayed("PlaceDots", {}, kDotStep);
  }

  size_t nodeCount() const { return nodes_.size(); }

 private:
  void Clear() {
    nodes_.clear();
    list_.clear();
    dots_.clear();
    next_ = 0;
    nextDot_ = 0;
    started_ = false;
    // Stops what the old chapter still has running before its objects go, so that no step of the
    // old build works on the new lists.
    if (auto* b = dsb()) b->StopAllRoutines();
    // Every child of these parents is destroyed, including whatever else may sit under kNormal.
    for (size_t o : {kNormal, kEliteNodes, kHardNodes, kEliteDots, kHardDots})
      if (auto* parent = GameObjectAt(o)) app::Global::DestroyChildren(parent);
  }

  // For modes 2 and 3 the layer drops in from y 640 to 0 in 0.3 seconds. It is placed at the start
  // before being switched on, so it does not flash at its old place, and the tween is rewound so
  // that it plays each time.
  void SlideMode(int32_t mode) {
    if (mode == 2 || mode == 3) {
      auto* layer = GameObjectAt(mode == 2 ? kEliteLayer : kHardLayer);
      if (!layer) return;
      layer->SetLocalPosition({0, 640, 5});
      if (auto* tween = layer->GetComponent<engine::ui::TweenPosition>()) {
        tween->from = {0, 640, 5};
        tween->to = {0, 0, 5};
        tween->duration = 0.3f;
        tween->ResetToBeginning();
        tween->PlayForward();
      }
      layer->SetActive(true);
    } else if (auto* elite = GameObjectAt(kEliteLayer)) {
      if (auto* tween = elite->GetComponent<engine::ui::TweenPosition>(); tween && elite->activeSelf()) {
        tween->from = {0, 0, 5};
        tween->to = {0, 780, 5};
        tween->duration = 0.3f;
        tween->ResetToBeginning();
        tween->PlayForward();
      }
    }
  }

  void Show(size_t index, bool shown) {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }

  int32_t chapterId_ = 0, mode_ = 1;
  bool started_ = false;
  std::vector<int32_t> list_;
  // Keyed by stage id, which is how BuildNodes notices a stage listed twice. RefreshNodes skips a
  // handle whose node is gone.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> nodes_;
  size_t next_ = 0;  // the list's next entry to place
  std::vector<std::pair<float, float>> dots_;
  size_t nextDot_ = 0;
};

// Must run before a page is made: panels call each other by these names, and a renamed method has
// to change in the calls too. BuildNodes, PlaceDots and StartGuidedFight are listed because their
// delayed calls go by name.
void RegisterChapterPages() {
  using engine::binding::ClassBinding;
  using I = OneThreePipIndicator;
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(I::kClassName))).Method("SetLitCount", &I::SetLitCount);
  using D = OneChapterDot;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)));
  using T = OneNpcTalk;
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(T::kClassName))).Method("SetData", &T::SetData);
  using N = PanelFuBenStageMap;
  ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(N::kClassName)))
      .Method("OnPanelInit", &N::OnPanelInit)
      .Method("OnPanelShow", &N::OnPanelShow)
      .Method("SetData", &N::SetData)
      .Method("Refresh", &N::Refresh)
      .Method("OnClick", &N::OnClick)
      .Method("OnChestClick", &N::OnChestClick)
      .Method("StartGuidedFight", &N::StartGuidedFight);
  using W = PanelChapterWorldMap;
  ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(W::kClassName)))
      .Method("SetChapter", &W::SetChapter)
      .Method("RefreshNodes", &W::RefreshNodes)
      .Method("ShowMode", &W::ShowMode)
      .Method("HideElite", &W::HideElite)
      .Method("HideThird", &W::HideThird)
      .Method("ResetElite", &W::ResetElite)
      .Method("BuildNodes", &W::BuildNodes)
      .Method("PlaceDots", &W::PlaceDots);
}

}  // namespace game::campaign

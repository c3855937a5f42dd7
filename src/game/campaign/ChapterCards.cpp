// The campaign's entrance: PanelChapterSelect (the strip of normal chapter cards with the elite and hard buttons)
// and PanelChapterMap (one card: number, names, boss, stars, gift box, lock and current marker, tap to open).
#include <algorithm>
#include <map>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/rules/StageRules.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace column = rules::column;

namespace {
// The distance between neighbouring cards. CardX, Refresh and the slide all count in it, and the
// focus bounds in PanelChapterSelect (300 and 600) are one and two of these steps written out, so
// a new spacing has to be carried over there.
constexpr float kCardSpacing = 300;
constexpr int32_t kHardLevel = 80;
// Matches the button pulse: PlayButtonTween runs 0.15 s out and 0.15 s back, so the panel opens
// when the button has returned to its own size.
constexpr float kOpenDelay = 0.3f;
const engine::render::Color kBlack{0, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1};

// Tints the whole widget tree under root. With skipNamedOne, sprites whose object is named "1"
// keep their colour; labels have no such exception.
void SetWidgetsColour(engine::GameObject* root, const engine::render::Color& sprites,
                      const engine::render::Color& labels, bool skipNamedOne) {
  if (!root) return;
  for (auto* s : root->GetComponentsInChildren<engine::ui::UISprite>(true))
    if (!skipNamedOne || s->gameObject()->name() != "1") s->SetColor(sprites);
  for (auto* l : root->GetComponentsInChildren<engine::ui::UILabel>(true)) l->SetColor(labels);
}

// The gift box's pulse: a ping-pong scale on the box group.
void Animate(engine::GameObject* box, bool on) {
  if (!box) return;
  auto* tween = box->GetComponent<engine::ui::TweenScale>();
  // Disabling the tween leaves the box at whatever scale it had reached in the pulse, so the scale
  // is put back to 1 by hand.
  if (!on) {
    if (tween) tween->SetEnabled(false);
    box->SetLocalScale({1, 1, 1});
    return;
  }
  // A running pulse is left alone. RefreshGift calls this on each refresh, and a new Begin would
  // restart the movement from the middle.
  if (tween && tween->enabled()) return;
  tween = engine::ui::TweenScale::Begin(box, 0.5f, {1.15f, 1.15f, 1});
  if (tween) tween->style = engine::ui::UITweener::Style::PingPong;
}
}  // namespace

// ---- a card ----

class PanelChapterMap : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChapterMap";
  enum Sprite : size_t { kBody, kTitle, kLine, kNumberBg, kDigit1, kDigit2, kStarIcon, kFrame, kNameLine, kGift };
  enum Label : size_t { kChapterText, kChapterName, kBossName, kStars };
  enum Tex : size_t { kPortrait };
  enum Object : size_t { kGiftGroup };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Fills a freshly made card; MakeCard calls it by name right after creating the instance.
  // chapterId_ has to be stored first, because RefreshGift, RefreshCurrent and Lock read it
  // instead of taking a parameter.
  void SetChapter(int32_t chapterId) {
    chapterId_ = chapterId;
    RefreshGift();
    RefreshCurrent();
    const int32_t pos = ChapterInt(chapterId, column::Chapter_Pos);
    const int32_t s = CardStyle(pos);
    SetSprite(kBody, "chapter" + std::to_string(s));
    SetSprite(kTitle, "title" + std::to_string(s));
    SetSprite(kNumberBg, "numberBg" + std::to_string(s));
    const auto [first, second] = CardDigits(pos);
    SetSprite(kDigit1, first);
    SetSprite(kDigit2, second);
    const auto stages = ChapterStages(chapterId, 1);
    // The boss is the one of the chapter's last normal stage, or 0 when the chapter has no stages.
    // It must be set before LoadPortrait, which looks up the head picture by this id.
    bossCharId_ = stages.empty() ? 0 : BattleInt(stages.back(), "Boss_id");
    SetLabel(kBossName, stages.empty() ? std::string() : BattleText(stages.back(), "showBossName"));
    const std::string title = ChapterTitle(chapterId);
    const std::string name = ChapterText(chapterId, column::Chapter_Name);
    const CardLock lock = Lock();
    // A locked card gets the bare texts and a tint over all its widgets. An open card gets the
    // prefixes of its style in front of name and title and keeps the colours its sprites came
    // with.
    if (lock.locked) {
      SetLabel(kChapterName, name);
      SetLabel(kChapterText, title);
      SetWidgetsColour(gameObject(), kBlack, kGrey, false);
    } else {
      const CardColours colours = CardColoursFor(s);
      SetLabel(kChapterName, std::string(colours.name) + name);
      SetLabel(kChapterText, std::string(colours.number) + title);
    }
    LoadPortrait(lock.portraitMask, lock.locked);
    PlaceLabels();
  }

  // Brings an existing card up to date after progress. Once the highest normal chapter reaches
  // this one, the locked tint is replaced by white and the portrait is loaded again without grey.
  // The level is not asked here, and the name texts stay as SetChapter wrote them.
  void Refresh() {
    RefreshGift();
    RefreshCurrent();
    if (HighestChapter(1) >= chapterId_) {
      SetWidgetsColour(gameObject(), kWhite, kWhite, true);
      LoadPortrait("Mask", false);
    }
  }

  void ShowCurrentEffect(bool shown) {
    // Only the first child is switched. The effect's root and the handle stay, so RefreshCurrent
    // still finds the effect and does not load a second one.
    if (auto* effect = currentEffect_.Get(); effect && !effect->children().empty())
      effect->children().front()->SetActive(shown);
  }

  void PlaceLabels() {
    // Cards of chapters below 1020 carry their texts higher: chapter 1019 has its title at y 150
    // and its name at 62, chapter 1020 at 140 and 42.
    const bool early = chapterId_ < 1020;
    Place(ItemValue(labels, kChapterText), {-10, early ? 150.0f : 140.0f, -30});
    Place(ItemValue(sprites, kNameLine), {-10, early ? 89.0f : 64.0f, -20});
    Place(ItemValue(labels, kChapterName), {-10, early ? 62.0f : 42.0f, -30});
  }

  // Progress is checked before level, so a player who lacks both is told about the locked chapter
  // first. Only when both hold does the chapter screen open.
  void OnPanelClick() {
    if (HighestChapter(1) < chapterId_) {
      Tip(Msg(msg::chapterLocked));
    } else if (Level() < ChapterLevel(chapterId_, 1)) {
      Tip(Format(Msg(msg::chapterNeedLevel), {std::to_string(ChapterLevel(chapterId_, 1))}));
    } else {
      SetGlobalInt(store::campaignEntry, 1);
      // Must be stored before the chapter screen gets SetData, which takes its mode from this
      // value and not from an argument.
      SetGlobalInt(store::CampaignMode, 1);
      if (auto* pager = ShowOnMain(key::PanelCampaignChapters, {0, 0, -350})) {
        Value chapter(chapterId_);
        pager->MemberCall("SetData", std::span<const Value>(&chapter, 1));
        TellMainCity(key::PanelCampaignChapters);
      }
    }
    if (GlobalInt(store::guideActive) > 0) NextGuideStep();
  }

  int32_t chapterId() const { return chapterId_; }

 private:
  CardLock Lock() const { return CardLockFor(chapterId_, HighestChapter(1), Level(), ChapterLevel(chapterId_, 1)); }

  // Recomputes the star text and the gift box from the player's record. The text counts three
  // stars a stage: 12 stars in a chapter of 10 stages read "12/30".
  void RefreshGift() {
    auto* record = ChapterRecord(chapterId_);
    const auto stages = ChapterStages(chapterId_, 1);
    const int32_t stars = StarsOf(record, 1);
    SetLabel(kStars, std::to_string(stars) + "/" + std::to_string(3 * static_cast<int32_t>(stages.size())));
    bool unclaimed = false;
    // Looks for one stage chest still to be fetched. A stage counts when its first reward is above
    // 0, its id is strictly below the highest stage and it is not in the claimed list. One hit is
    // enough, so the loop stops there; without a record nothing counts.
    if (record) {
      const auto claimed = ClaimedStageChests(record);
      const int32_t highest = HighestStage(1);
      for (int32_t id : stages) {
        const auto rewards = BattleList(id, column::reward_Items);
        if (!rewards.empty() && rewards.front() > 0 && id < highest &&
            std::find(claimed.begin(), claimed.end(), id) == claimed.end()) {
          unclaimed = true;
          break;
        }
      }
    }
    const GiftBoxLook look = CardGiftBox(record != nullptr, chapterId_ == rules::kFirstChapter, stars,
                                         StarThresholds(chapterId_, 1), GiftStatesOf(record, 1), unclaimed);
    SetSprite(kGift, std::string(look.sprite));
    // Comes after the sprite change, because the widget takes its size from the sprite it shows at
    // that moment.
    if (auto* box = ListItem<engine::ui::UISprite>(sprites, kGift)) box->MakePixelPerfect();
    Animate(GameObjectAt(kGiftGroup), look.animate);
    if (auto* group = GameObjectAt(kGiftGroup)) group->SetLocalPosition({66, -115, 0});
  }

  // Decides whether this card is the current one and adds or removes the marker effects. It has to
  // run after RefreshGift, since it may switch off the pulse that RefreshGift has just started.
  void RefreshCurrent() {
    // Starts at the highest normal chapter, or the first one if there is no progress, and steps
    // back while the player's level is too low. If 1012 needs level 50 and 1011 needs 45, a player
    // of level 46 has 1011 as current.
    int32_t current = std::max(rules::kFirstChapter, HighestChapter(1));
    while (current > rules::kFirstChapter && Level() < ChapterLevel(current, 1)) --current;
    if (current == chapterId_) {
      // The handle check keeps it at one effect a card, however often the card is refreshed.
      if (!currentEffect_.Get()) {
        currentEffect_ = engine::Handle<engine::GameObject>(
            boot::QoResourceManager::LoadEffect(kCurrentChapterEffect, gameObject(), {0, 0, -5}));
      }
      // The hint is added only for players up to level 19 who have at least 8 in guideHints and no
      // guide running.
      if (!hintEffect_.Get() && AccountInt("guideHints") >= 8 && GlobalInt(store::guideActive) == 0 && Level() <= 19) {
        if (auto* hint = boot::QoResourceManager::LoadEffect(Msg(msg::guideHintEffect), gameObject(), {-5, 35, -150})) {
          hint->SetLocalEulerAngles({0, 0, 180});
          hintEffect_ = engine::Handle<engine::GameObject>(hint);
        }
      }
      return;
    }
    // Cards behind the current chapter do not pulse, whatever CardGiftBox decided.
    if (chapterId_ > current) Animate(GameObjectAt(kGiftGroup), false);
    // The card is not the current one, so both effects go. Clearing the handles lets a later
    // refresh load them again if the card becomes current.
    for (auto* handle : {&currentEffect_, &hintEffect_}) {
      if (auto* effect = handle->Get()) engine::Destroy(effect);
      *handle = {};
    }
  }

  void LoadPortrait(std::string_view material, bool grey) {
    const std::string head = CharText(bossCharId_, "headicon");
    LoadPicture(folder::Char, head, ListItem<engine::ui::UITexture>(texs, kPortrait), 0, 0, 1, 1, material,
                "zhangjie-mask", grey);
  }
  void SetSprite(size_t index, const std::string& name) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->SetSpriteName(name);
  }
  // Skips a value that holds no component, so a card with a missing widget still gets its other
  // labels placed.
  static void Place(const Value& widget, engine::Vector3 position) {
    if (auto* component = widget.ObjectAs<engine::Component>())
      if (auto* object = component->gameObject()) object->SetLocalPosition(position);
  }

  int32_t chapterId_ = 0;
  int32_t bossCharId_ = 0;
  engine::Handle<engine::GameObject> currentEffect_, hintEffect_;
};

// ---- the strip ----

class PanelChapterSelect : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChapterSelect";
  enum Tex : size_t { kBackground };
  enum Grid : size_t { kCards };
  // The order matters beyond the names: PlayButtonTween is called with 2 and 3, and OpenHarder
  // resets the objects 1 to 3 by number.
  enum Object : size_t { kStrip, kButtons, kEliteButton, kHardButton };

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(folder::ChapterImg, picture::ChapterRuKouBg, ListItem<engine::ui::UITexture>(texs, kBackground));
    eliteLockText_ = EliteLockText();
    // The resting place of the strip. OnPanelTick measures the drag as the distance from this x,
    // so it is read before the player can move the strip.
    if (auto* strip = GameObjectAt(kStrip)) stripStartX_ = strip->localPosition().x;
  }

  void OnPanelShow() {
    // The list is built on the first show only. Later shows keep the cards, and changes reach them
    // through Refresh and RefreshCard.
    if (firstShow_) {
      firstShow_ = false;
      SetGlobalInt(store::CampaignMode, 1);
      BuildList();
      // The strip's grid lays out once when it starts: the cards follow a frame later, at their own places.
      if (auto* b = dsb()) b->MemberCallDelayed("BuildNextCard", {}, 0.05f);
    }
    // While the chapter screen is open or the guide is at step 10, the tutorial step is left alone
    // and dragging stays on. Otherwise a running guide holds the strip still.
    const bool pagerOpen = ui::QoScirptBehaviour::HasHotUpdatePanel(key::PanelCampaignChapters);
    bool drag = true;
    if (!pagerOpen && GlobalInt(store::guideStep) != 10) {
      RefreshTutorialStep();
      drag = GlobalInt(store::guideActive) < 1;
    }
    if (auto* strip = GameObjectAt(kStrip))
      if (auto* scroll = strip->GetComponent<engine::ui::UIScrollView>()) scroll->dragEnabled = drag;
  }

  // Hides the focused card's marker when the strip is dragged too far and shows it again on
  // return. With the bounds -300 and 300, an offset of -310 hides it and -300 shows it. The card
  // is called only when the state changes, not on each tick.
  void OnPanelTick() {
    auto* strip = GameObjectAt(kStrip);
    auto* card = focusedCard_.Get();
    if (!strip || !card) return;
    const float x = strip->localPosition().x - stripStartX_;
    const bool inView = x >= boundLow_ && x <= boundHigh_;
    if (inView == focusedInView_) return;
    focusedInView_ = inView;
    Value shown(inView);
    card->MemberCall("ShowCurrentEffect", std::span<const Value>(&shown, 1));
  }

  // Makes one card and schedules itself again with no delay until waiting_ is empty, which spreads
  // the loading over frames. A missing strip or grid ends the chain as well.
  void BuildNextCard() {
    auto* cards = GameObjectAt(kStrip) ? GridObject() : nullptr;
    if (waiting_.empty() || !cards) return;
    const int32_t c = *waiting_.begin();
    waiting_.erase(waiting_.begin());
    MakeCard(c, CardX(c));
    if (auto* b = dsb()) b->MemberCallDelayed("BuildNextCard", {}, 0.0f);
  }

  // Called when chapter c has opened: it makes sure the card exists, refreshes it, prepares the
  // next one and slides the strip by one card. The first two chapters are only refreshed, since
  // their cards already stand in view without a slide.
  void Refresh(int32_t c) {
    if (c < rules::kFirstChapter + 2) {
      RefreshCard(c);
      return;
    }
    auto found = cards_.find(c);
    if (found == cards_.end() || !found->second.Get()) {
      // A chapter whose one before opened while the strip was not shown has no card yet: it joins after that one.
      auto before = cards_.find(c - 1);
      if (before == cards_.end() || !before->second.Get()) return;
      // Placed from the neighbour's actual position and not by CardX, because earlier slides may
      // have moved the cards away from the places CardX gives.
      MakeCard(c, before->second.Get()->gameObject()->localPosition().x + kCardSpacing);
      found = cards_.find(c);
      if (found == cards_.end() || !found->second.Get()) return;
    }
    found->second.Get()->MemberCall("Refresh");
    // The following card is made before the slide so that it moves along. With focused_ 1005 and c
    // 1006, the card of 1007 starts at 900 and slides to 600, next to 1006 at 300.
    const int32_t next = c + 1;
    if (next <= rules::kLastChapter - 1 && !cards_.count(next))
      MakeCard(next, static_cast<float>(c - focused_ + 2) * kCardSpacing);
    if (c <= rules::kLastChapter - 1) {
      for (auto& [id, handle] : cards_)
        if (auto* card = handle.Get()) {
          auto p = card->gameObject()->localPosition();
          engine::ui::TweenPosition::Begin(card->gameObject(), 0.15f, {p.x - kCardSpacing, p.y, p.z});
        }
    }
    // Opening the last chapter causes no slide, so its card rests at the right end and takes the
    // same bounds as in BuildList.
    if (c == rules::kLastChapter) boundLow_ = -600, boundHigh_ = 0;
    focusedCard_ = found->second;
  }

  void RefreshCard(int32_t c) {
    auto found = cards_.find(c);
    if (found != cards_.end())
      if (auto* card = found->second.Get()) card->MemberCall("Refresh");
  }

  // Elite counts as locked while its highest chapter is 0. Otherwise the button pulses first, and
  // JYbuttonTweenFinsh is called by name after the delay, so the spelling has to match the
  // registered one.
  void OnEliteButton() {
    if (HighestChapter(2) == 0) {
      Tip(eliteLockText_);
      return;
    }
    PlayButtonTween(2);
    if (auto* b = dsb()) b->MemberCallDelayed("JYbuttonTweenFinsh", {}, kOpenDelay);
  }

  void OnHardButton() {
    if (Level() < kHardLevel) {
      Tip(Format(Msg(msg::hardLocked), {std::to_string(kHardLevel)}));
      return;
    }
    PlayButtonTween(3);
    if (auto* b = dsb()) b->MemberCallDelayed("DYbuttonTweenFinsh", {}, kOpenDelay);
  }

  // The relic dungeon in front of the entrance; the back key closes it first.
  void OnRelicButton() {
    if (ShowOnMain(key::PanelRelicDungeon, {0, 0, -350})) TellMainCity(key::PanelRelicDungeon);
  }

  void JYbuttonTweenFinsh() { OpenHarder(2); }
  void DYbuttonTweenFinsh() { OpenHarder(3); }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelChapterSelect, false); }

  size_t cardCount() const { return cards_.size(); }

 private:
  void BuildList() {
    // A requested chapter is used once: it is read and then set to 0, so the next opening falls
    // back to the highest chapter.
    focused_ = GlobalInt(store::JumpChapterNormal);
    if (focused_ >= 1) {
      SetGlobalInt(store::JumpChapterNormal, 0);
    } else {
      focused_ = HighestChapter(1);
    }
    // A chapter without a record falls back to the first one; then the focus steps down until the
    // player's level is enough.
    if (!ChapterRecord(focused_)) focused_ = rules::kFirstChapter;
    while (focused_ > rules::kFirstChapter && Level() < ChapterLevel(focused_, 1)) --focused_;
    waiting_.clear();
    // All chapters from the focus down to the first get a card, and later ones fill up to three.
    // With the focus on the first chapter the list is that one and the next two.
    for (int32_t c = focused_; c >= rules::kFirstChapter; --c) waiting_.push_back(c);
    for (int32_t c = focused_ + 1; waiting_.size() < 3 && c <= rules::kLastChapter; ++c) waiting_.push_back(c);
    // From the third chapter on the list is already full, so the card after the focus is added
    // here. The search prevents a second entry for it.
    if (focused_ >= rules::kFirstChapter + 2 && focused_ <= rules::kLastChapter - 1 &&
        std::find(waiting_.begin(), waiting_.end(), focused_ + 1) == waiting_.end())
      waiting_.push_back(focused_ + 1);
    std::sort(waiting_.begin(), waiting_.end());
    // The bounds keep the focused card within 0 to 600. It starts at 0 for the first chapter, at
    // 300 in the middle and at 600 for the last, which gives 0 to 600, -300 to 300 and -600 to 0.
    if (focused_ == rules::kFirstChapter) boundLow_ = 0, boundHigh_ = 600;
    if (focused_ == rules::kLastChapter) boundLow_ = -600, boundHigh_ = 0;
  }

  // Puts the focus in the left, middle or right place depending on whether it is the first, a
  // middle or the last chapter. With the focus on 1005 in the middle, 1004 stands at 0, 1005 at
  // 300 and 1006 at 600.
  float CardX(int32_t c) const {
    if (focused_ == rules::kFirstChapter) return static_cast<float>(c - focused_) * kCardSpacing;
    if (focused_ == rules::kLastChapter) return static_cast<float>(c - focused_ + 2) * kCardSpacing;
    return static_cast<float>(c - focused_ + 1) * kCardSpacing;
  }

  engine::GameObject* GridObject() const {
    auto* grid = ListItem<engine::Component>(grids, kCards);
    return grid ? grid->gameObject() : nullptr;
  }

  // A card enters cards_ only once it exists. After a failed creation the chapter still counts as
  // missing, and Refresh can try it again.
  void MakeCard(int32_t c, float x) {
    auto* parent = GridObject();
    if (!parent) return;
    auto* card = ui::QoScirptBehaviour::NewInstance(key::PanelChapterMap, parent, engine::Vector3{x, 0, 0});
    if (!card) return;
    Value chapter(c);
    card->MemberCall("SetChapter", std::span<const Value>(&chapter, 1));
    card->gameObject()->SetName("OneChapter" + std::to_string(c));
    cards_[c] = engine::Handle<ui::QoScirptBehaviour>(card);
    if (c == focused_) focusedCard_ = cards_[c];
  }

  void PlayButtonTween(size_t object) {
    if (auto* button = GameObjectAt(object)) {
      auto* tween = engine::ui::TweenScale::Begin(button, 0.15f, {1.1f, 1.1f, 1});
      if (tween) tween->style = engine::ui::UITweener::Style::PingPong;
    }
  }

  // The mode is stored before the chapter screen opens, because SetData reads it from there. The
  // jump value may be 0; the screen then picks the highest chapter of the mode itself.
  void OpenHarder(int32_t mode) {
    SetGlobalInt(store::CampaignMode, mode);
    const std::string_view jump = mode == 3 ? store::JumpChapterHard : store::JumpChapterElite;
    if (auto* pager = ShowOnMain(key::PanelCampaignChapters, {0, 0, -350})) {
      Value chapter(GlobalInt(jump));
      pager->MemberCall("SetData", std::span<const Value>(&chapter, 1));
    }
    TellMainCity(mode == 3 ? key::PanelDYFuBenMenu : key::PanelJYFuBenMenu);
    // The pulse started by PlayButtonTween has no end of its own. It is stopped here and the scale
    // reset, so that the buttons are at normal size when the strip is seen again.
    for (size_t object : {size_t{1}, size_t{2}, size_t{3}}) {
      if (auto* o = GameObjectAt(object)) {
        if (auto* tween = o->GetComponent<engine::ui::TweenScale>()) tween->SetEnabled(false);
        o->SetLocalScale({1, 1, 1});
      }
    }
    if (mode == 2 && GlobalInt(store::guideActive) > 0) NextGuideStep();
  }

  // Set by BuildList and not moved by Refresh, so CardX refers to the layout of the first build.
  int32_t focused_ = rules::kFirstChapter;
  std::vector<int32_t> waiting_;
  // The handles do not keep a card alive, so each use has to check Get() even when the chapter is
  // in the map.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> cards_;
  engine::Handle<ui::QoScirptBehaviour> focusedCard_;
  bool firstShow_ = true, focusedInView_ = true;
  float boundLow_ = -300, boundHigh_ = 300, stripStartX_ = 0;
  std::string eliteLockText_;
};

// MemberCall and MemberCallDelayed find methods by the strings bound here. Renaming a method means
// changing its string here and at the callers together.
void RegisterChapterCards() {
  using engine::binding::ClassBinding;
  using M = PanelChapterMap;
  ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(M::kClassName)))
      .Method("OnPanelInit", &M::OnPanelInit)
      .Method("SetChapter", &M::SetChapter)
      .Method("Refresh", &M::Refresh)
      .Method("ShowCurrentEffect", &M::ShowCurrentEffect)
      .Method("PlaceLabels", &M::PlaceLabels)
      .Method("OnPanelClick", &M::OnPanelClick);
  using S = PanelChapterSelect;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("OnPanelShow", &S::OnPanelShow)
      .Method("OnPanelTick", &S::OnPanelTick)
      .Method("BuildNextCard", &S::BuildNextCard)
      .Method("Refresh", &S::Refresh)
      .Method("RefreshCard", &S::RefreshCard)
      .Method("OnEliteButton", &S::OnEliteButton)
      .Method("OnHardButton", &S::OnHardButton)
      .Method("OnRelicButton", &S::OnRelicButton)
      .Method("JYbuttonTweenFinsh", &S::JYbuttonTweenFinsh)
      .Method("DYbuttonTweenFinsh", &S::DYbuttonTweenFinsh)
      .Method("Close", &S::Close);
}

}  // namespace game::campaign

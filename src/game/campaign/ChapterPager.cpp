// PanelCampaignChapters, the campaign screen of one mode: a window of at most three chapter pages (one built a
// frame) slid by the arrows, the chapter's stars and gifts, the dots of what is left to claim before and after, the
// chapter chest, the next chapter's lock, the clearance reward and the new-chapter announcement; with
// PanelNewChapterOpen (the announcement) and OneChapterStarGift (a chapter's star thresholds).
#include <algorithm>
#include <map>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/TutorialKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/StageRules.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace column = rules::column;
namespace chapter = rules::chapter;

namespace {
// The distance between two pages. A page stands at its chapter's distance from the current one
// times this width: with 1005 current, 1004 is at -1140 and 1006 at 1140.
constexpr float kPageWidth = 1140;
// The rest after a slide is longer than the slide itself. SlidePages takes the pages' present
// positions as its starting point, so a second slide during the movement would leave them off
// their places.
constexpr float kSlideSeconds = 0.15f, kSwipeRest = 0.25f, kClickRest = 0.3f;
constexpr int32_t kFirst = rules::kFirstChapter;
// The elite guide line, whose rows point at the first elite chapter's first stage.
constexpr int32_t kEliteGuideLine = 14;
// The stars of these stages are handed to ChapterChestDot in addition to the chapter's own stages.
constexpr int32_t kSpecialStages[] = {20118, 10234};

// Anything but 2 and 3, also an unset 0, counts as normal mode.
int32_t ModeOf(int32_t stored) {
  return stored == 2 || stored == 3 ? stored : 1;
}
}  // namespace

// SetData chooses mode and chapter, BuildList plans the window, and BuildNextChapterPage makes the
// pages one by one and ends in RefreshChapters. Sliding then changes current_, window_ and pages_
// together. window_ says which chapters should have a page, pages_ holds those that do.
class PanelCampaignChapters : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelCampaignChapters";
  static constexpr std::string_view kStageClearPopup = "OneStageClearReward";
  // kGift1 to kGift3 must keep the values 1 to 3, as ShowChapterStars uses the gift's number as
  // the sprite index.
  enum Sprite : size_t { kBackground, kGift1, kGift2, kGift3, kClearanceDot, kEliteGift, kPrevDot, kNextDot };
  // The thresholds must stay at 2 to 4: ShowChapterStars reaches them as gift number plus 1.
  enum Label : size_t {
    kTitle,
    kLockText,
    kThreshold1,
    kThreshold2,
    kThreshold3,
    kNormalStars,
    kNextLock,
    kEliteStars,
    kClearance
  };
  enum Tex : size_t { kClearanceIcon, kBackFrame };
  // The three gift groups have to follow one another, because they are addressed by counting up
  // from kGiftGroup1.
  enum Object : size_t {
    kPrev,
    kNext,
    kLock,
    kNormalSlider,
    kDrag,
    kGiftGroup1,
    kGiftGroup2,
    kGiftGroup3,
    kModes,
    kClearanceButton,
    kPages,
    kEliteSlider,
    kEliteGiftGroup,
    kNormalBar,
    kEliteBar,
    kChestDot
  };

  // ---- hooks ----
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    UseChapterAtlas(ListItem<engine::ui::UISprite>(sprites, kBackground), 0, true);
    LoadPicture(folder::HuoDongSystem, picture::clearanceIcon, ListItem<engine::ui::UITexture>(texs, kClearanceIcon));
    LoadPicture(folder::ChapterImg, picture::ChapterRuKouBg, ListItem<engine::ui::UITexture>(texs, kBackFrame));
  }
  void OnPanelShow() {
    // A chapter opened while the panel was hidden (a fight's victory, its level-up) gets its page.
    if (refreshNeeded_) {
      refreshNeeded_ = false;
      RefreshChapters();
    }
    // Normal mode is checked for a new chapter here, when the panel comes back into view. The
    // other modes are checked in RefreshChapters.
    if (mode_ == 1) NewChapterCheck(1);
    RefreshTutorialStep();
  }
  // Compares the highest chapter of each mode with the last known one and remembers a difference
  // for the next show. BuildList records only the mode it builds and the others start at 0, so the
  // first hide may ask for a refresh that changes nothing.
  void OnPanelHide() {
    for (int32_t m = 1; m <= 3; ++m) {
      if (HighestChapter(m) != topSnapshot_[m - 1]) {
        topSnapshot_[m - 1] = HighestChapter(m);
        refreshNeeded_ = true;
      }
    }
  }

  // ---- entry ----
  void SetData(int32_t chapterId) {
    current_ = chapterId;
    Validate();
    mode_ = ModeOf(GlobalInt(store::CampaignMode));
    BuildList(mode_);
    ShowChapterStars(current_);
    ShowNextChapterLock();
    ShowClearanceReward();
    BuildNextChapterPage();
    RefreshChestDot();
  }

  // Makes one page a call and schedules itself for the next one. When nothing is waiting, the
  // final RefreshChapters fills the nodes of all pages.
  void BuildNextChapterPage() {
    // The lock text stays hidden while pages are being made; ShowNextChapterLock decides about it
    // again at the end of the chain.
    if (auto* l = LabelAt(kNextLock)) l->gameObject()->SetActive(false);
    if (waiting_.empty()) {
      RefreshChapters();
      return;
    }
    const int32_t c = waiting_.begin()->second;
    waiting_.erase(waiting_.begin());
    if (!pages_.count(c)) MakePage(c, static_cast<float>(c - current_) * kPageWidth);
    if (auto* b = dsb()) b->MemberCallDelayed("BuildNextChapterPage", {}, 0.0f);
  }

  // Redraws what depends on progress: stars, locks, title and the nodes of each page. It runs
  // after the pages are built, after a slide and when the panel returns with new chapters.
  void RefreshChapters() {
    Validate();
    // SetData and SwitchNormalElite have just drawn the stars when the page chain ends here for
    // the first time, so that pass skips them.
    if (firstRefresh_) {
      firstRefresh_ = false;
    } else {
      ShowChapterStars(current_);
      ShowClearanceReward();
    }
    ShowNextChapterLock();
    // Applies when exactly one chapter has opened behind the window and the player stands on the
    // window's last page, for example with pages 1004 to 1006, current 1006 and highest 1007.
    if (window_.maxChapter + 1 == HighestChapter(mode_) && current_ == window_.maxChapter) AppendNewestPage();
    if (mode_ != 1) NewChapterCheck(mode_);
    // The switch between normal and elite is not offered in hard mode.
    if (auto* modes = GameObjectAt(kModes)) modes->SetActive(mode_ != 3);
    const std::string name = ChapterText(current_, mode_ == 3 ? column::Chapter_DYName : column::Chapter_Name);
    SetLabel(kTitle, ChapterTitle(current_) + " " + name);
    for (auto& [c, page] : pages_) {
      auto* record = ChapterRecord(c);
      if (!record || !page.Get()) continue;
      Value r = ChapterRecordValue(c);
      page.Get()->MemberCall("RefreshNodes", std::span<const Value>(&r, 1));
    }
  }

  // ---- stars, gifts and dots ----
  void ShowChapterStars(int32_t c) {
    // This can be called by name with any chapter; one that is not on screen is ignored.
    if (c != current_) return;
    auto* record = ChapterRecord(c);
    if (!record) {
      core::Logger::LogWarning("ShowChapterStars: no record of chapter " + std::to_string(c));
      return;
    }
    const int32_t maximum = 3 * static_cast<int32_t>(ChapterStages(c, mode_).size());
    thresholds_ = StarThresholds(c, mode_);
    stars_ = StarsOf(record, mode_);
    const GiftStates states = GiftStatesOf(record, mode_);
    // n is the gift's number from 1, while states and thresholds count from 0. A gift glows when
    // it is unclaimed and its threshold is reached: with thresholds 10, 20 and 30, 22 stars light
    // the first two. A missing threshold gives no glow.
    auto giftLook = [&](size_t sprite, int32_t n, size_t effectParent) {
      const bool claimed = states.gift[n - 1] == rules::kGiftClaimed;
      SetSprite(sprite, claimed ? "chapterGiftL" : "chapterGiftH");
      const bool glow = !claimed && static_cast<int32_t>(thresholds_.size()) >= n &&
                        stars_ >= thresholds_[static_cast<size_t>(n - 1)];
      GiftEffect(n - 1, effectParent, glow);
    };
    // All three groups are hidden first, because each case below shows only the ones it uses.
    for (size_t g : {kGiftGroup1, kGiftGroup2, kGiftGroup3}) Show(g, false);
    // Elite and hard chapters have a single gift with a star bar of its own.
    if (mode_ != 1) {
      Show(kEliteGiftGroup, true);
      giftLook(kEliteGift, 1, kEliteGiftGroup);
      Show(kNormalBar, false);
      Show(kEliteBar, true);
    } else {
      Show(kEliteGiftGroup, false);
      // The first chapter has one gift, drawn in the third place but with the state and threshold
      // of gift 1. OpenLastGift makes the same exception, and the two must agree.
      if (c == kFirst) {
        Show(kGiftGroup3, true);
        giftLook(kGift3, 1, kGiftGroup3);
        SetLabel(kThreshold3, thresholds_.empty() ? std::string() : std::to_string(thresholds_[0]));
      } else {
        for (int32_t n = 1; n <= 3; ++n) {
          Show(kGiftGroup1 + static_cast<size_t>(n - 1), true);
          giftLook(static_cast<size_t>(n), n, kGiftGroup1 + static_cast<size_t>(n - 1));
          SetLabel(static_cast<size_t>(n + 1), static_cast<int32_t>(thresholds_.size()) >= n
                                                   ? std::to_string(thresholds_[static_cast<size_t>(n - 1)])
                                                   : std::string());
        }
      }
      Show(kNormalBar, true);
      Show(kEliteBar, false);
      // The same chapter's card in the strip shows these stars too, so it is refreshed along with
      // them if the strip is on screen.
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelChapterSelect))
        if (auto* select = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelChapterSelect)) {
          Value chapterValue(c);
          select->MemberCall("RefreshCard", std::span<const Value>(&chapterValue, 1));
        }
    }
    // A chapter without stages has a maximum of 0; the bar is then empty and no ratio is taken.
    const float ratio = maximum > 0 ? StarRatio(stars_, maximum) : 0.0f;
    for (size_t slider : {kNormalSlider, kEliteSlider})
      if (auto* o = GameObjectAt(slider))
        if (auto* bar = o->GetComponent<engine::ui::UIProgressBar>()) bar->SetValue(ratio);
    const std::string text = std::to_string(stars_) + "/" + std::to_string(maximum);
    SetLabel(kNormalStars, text);
    SetLabel(kEliteStars, text);
    ShowSprite(kPrevDot, HasClaimableBefore());
    ShowSprite(kNextDot, HasClaimableAfter());
    RefreshChestDot();
  }

  // On the first chapter the range ends before it starts, so nothing is found and the dot stays
  // off. Earlier chapters are searched without a check of reached stages, later ones with it.
  bool HasClaimableBefore() const { return ClaimableIn(kFirst, current_ - 1, false); }
  bool HasClaimableAfter() const { return ClaimableIn(current_ + 1, rules::kLastChapter, true); }

  // Collects what ChapterChestDot needs to decide whether the chapter chest has something to
  // claim. Without a record the dot is off. The result is kept in chestDot_ for ClaimChapterChest.
  void RefreshChestDot() {
    auto* record = ChapterRecord(current_);
    bool dot = false;
    if (record) {
      ChapterChests chests;
      chests.mode = mode_;
      chests.firstChapter = current_ == kFirst;
      // Each mode stores its state differently: normal has three gift states, hard has one that
      // goes into the first slot, and elite leaves the slots at 0 and reports a ready flag
      // instead.
      if (mode_ == 1) {
        chests.gifts = {{record->GetInt(chapter::normalGift1State, 0), record->GetInt(chapter::normalGift2State, 0),
                         record->GetInt(chapter::normalGift3State, 0)}};
      } else {
        chests.gifts.gift[0] = mode_ == 3 ? record->GetInt(chapter::hardGiftState, 0) : 0;
        chests.eliteChestReady = mode_ == 2 && record->GetInt(chapter::eliteChestReady, 0) == 1;
      }
      chests.highest = HighestStage(mode_);
      for (int32_t id : ChapterStages(current_, mode_))
        chests.stages.push_back({id, BattleFloats(id, column::reward_Pos).size() > 2});
      chests.claimed = ClaimedStageChests(record);
      for (int32_t id : kSpecialStages)
        chests.specialStars.emplace_back(id, StageEntry(record, chapter::stageStars, id));
      dot = ChapterChestDot(chests);
    }
    chestDot_ = dot;
    Show(kChestDot, dot);
  }

  void ClaimChapterChest() {
    // Relies on the last RefreshChestDot: no request is sent while the dot is off.
    if (!chestDot_) return;
    CallNetwork("SendChapterChestClaim", {Value(current_), Value(mode_)});
  }

  // The first number is the gift as the pop-up counts it, from 1; the second is its index in
  // thresholds_, from 0.
  void OpenGift1() { OpenGift(1, 0); }
  void OpenGift2() { OpenGift(2, 1); }
  void OpenLastGift() {
    if (GlobalInt(store::guideActive) > 0 && GlobalInt(store::guideStep) == 53) NextGuideStep();
    // Where a chapter has a single gift, the last button stands for gift 1 with the first
    // threshold; elsewhere it is gift 3 with the third.
    if (mode_ != 1 || current_ == kFirst)
      OpenGift(1, 0);
    else
      OpenGift(3, 2);
  }

  // ---- the lock and the clearance reward ----
  void ShowNextChapterLock() {
    Show(kPrev, current_ > kFirst);
    // At least the first chapter counts as reached, so a mode without progress has no next page.
    const bool hasNext = current_ < std::max(kFirst, HighestChapter(mode_));
    Show(kNext, hasNext);
    bool locked = false;
    if (hasNext && !IsChapterOpen(current_ + 1, mode_)) {
      locked = true;
      const std::string level = std::to_string(ChapterLevel(current_ + 1, mode_));
      SetLabel(kLockText, Format(Msg(msg::chapterLockLabel), {level}));
      SetLabel(kNextLock, Format(Msg(msg::chapterNeedLevel), {level}));
    }
    Show(kLock, locked);
    if (auto* l = LabelAt(kNextLock)) l->gameObject()->SetActive(locked);
  }

  void ShowClearanceReward() {
    const int32_t row = 1;
    const int32_t finish =
        ui::GlobalStore().GetCsvInt(ST_HuoDongSystemReward, std::to_string(row), "finishValue").value_or(0);
    // The highest normal stage drives this display in all modes, since the reward belongs to
    // normal progress.
    const int32_t next = HighestStage(1);
    const auto [progress, target] = ClearanceProgress(finish, next);
    // The stage id less 10000 is compared with the target: at 10025 a target of 25 is met and one
    // of 26 is not. A met target is written in green by the label's colour tags.
    const bool done = next - 10000 >= target;
    SetLabel(kClearance, std::string(done ? "[00ff00]" : "") + std::to_string(progress) + "/" + std::to_string(target) +
                             (done ? "[-]" : ""));
    // Without a finish value in the table the button and its dot stay hidden; once the reward is
    // claimed the button goes as well.
    Show(kClearanceButton, finish > 0 && AccountClaimed("44") == 0);
    ShowSprite(kClearanceDot, finish > 0 && finish < next);
  }
  // The clearance event's reward pop-up, drawn and claimed by the activities.
  void OpenClearanceReward() {
    auto* popup = ShowOnPop(kStageClearPopup, {0, 0, 0});
    if (!popup) return;
    Value unused(false);
    popup->MemberCall("RefreshProgressBar", std::span<const Value>(&unused, 1));
  }

  // ---- sliding ----
  void NextChapter() {
    if (!clickReady_ || !swipeReady_ || current_ > window_.maxChapter) return;
    clickReady_ = false;
    if (auto* b = dsb()) b->MemberCallDelayed("ClickReady", {}, kClickRest);
    if (current_ >= std::max(kFirst, HighestChapter(mode_))) return;
    if (!IsChapterOpen(current_ + 1, mode_)) {
      Tip(Format(Msg(msg::chapterNeedLevel), {std::to_string(ChapterLevel(current_ + 1, mode_))}));
      return;
    }
    if (current_ + 1 == HighestChapter(mode_) && !AnnouncementShown(mode_, current_ + 1)) NewChapterCheck(mode_);
    SlidePages(true);
  }
  // Going back needs no level check and no click rest; only a slide still in progress holds it up.
  void PrevChapter() {
    if (current_ > kFirst && swipeReady_) SlidePages(false);
  }
  void ClickReady() { clickReady_ = true; }
  void SwipeReady() { swipeReady_ = true; }

  // Changes the mode in place without closing the panel. The current chapter is chosen anew by
  // BuildList, from a pending jump or the highest chapter of the new mode.
  void SwitchNormalElite(bool normal) {
    const int32_t mode = normal ? 1 : 2;
    if (!normal && HighestChapter(2) == 0) {
      Tip(EliteLockText());
      return;
    }
    SetGlobalInt(store::CampaignMode, mode);
    mode_ = mode;
    // The map holds only handles, so the page objects are destroyed before it is cleared;
    // otherwise the old mode's pages would stay on screen.
    for (auto& [c, page] : pages_)
      if (auto* p = page.Get()) engine::Destroy(p->gameObject());
    pages_.clear();
    firstRefresh_ = true;
    BuildList(mode_);
    ShowChapterStars(current_);
    BuildNextChapterPage();
  }
  void SwitchToNormal() { SwitchNormalElite(true); }
  void SwitchToElite() { SwitchNormalElite(false); }

  // Announces a chapter once. Normal mode looks at the chapter after the current one and returns
  // to the strip; elite and hard look at the current chapter and stay on this screen.
  void NewChapterCheck(int32_t type) {
    if (type == 1) {
      const int32_t next = current_ + 1;
      // The next chapter must be the highest, open for the player's level and not announced yet.
      // The first three chapters are passed over without an announcement.
      if (next <= kFirst + 2 || next != HighestChapter(1) || AnnouncementShown(1, next) || !IsChapterOpen(next, 1))
        return;
      current_ = next;
      // Marked before anything is shown, so a further check during the panel changes below does
      // not announce it again.
      MarkAnnouncement(1, next);
      ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelCampaignChapters, false);
      // The strip is told the new chapter, so that its card is refreshed and brought into focus
      // behind the announcement.
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelChapterSelect))
        if (auto* select = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelChapterSelect)) {
          Value c(next);
          select->MemberCall("Refresh", std::span<const Value>(&c, 1));
        }
      TellMainCity(key::PanelChapterSelect);
      Announce(1);
      return;
    }
    if (current_ != HighestChapter(type) || AnnouncementShown(type, current_)) return;
    MarkAnnouncement(type, current_);
    Announce(type);
  }

  void SetAtlas(int32_t chapterPos, int32_t common, const Value& sprite) {
    UseChapterAtlas(sprite.ObjectAs<engine::ui::UISprite>(), chapterPos, common >= 1);
  }
  // The node's picture atlas by chapter id and atlas type: the chapter's own below 1, else the common one.
  void SetNodeAtlas(int32_t chapterId, int32_t atlasType, const Value& sprite) {
    SetAtlas(ChapterInt(chapterId, column::Chapter_Pos), atlasType, sprite);
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelCampaignChapters, false);
    TellMainCity(key::PanelChapterSelect);
  }

  int32_t currentChapter() const { return current_; }
  const PageWindow& window() const { return window_; }
  size_t pageCount() const { return pages_.size(); }

 private:
  // Keeps current_ on a chapter the player has a record of, falling back to the first one. Callers
  // run it again whenever current_ may have changed.
  void Validate() {
    if (!ChapterRecord(current_)) current_ = kFirst;
  }

  // Plans the pages of a mode without making any: it fills waiting_ and window_ and settles
  // current_. The jump value of the mode is used up here.
  void BuildList(int32_t mode) {
    waiting_.clear();
    window_ = {};
    window_.current = current_;
    int order = 0;
    std::vector<int32_t> list;
    if (mode == 1) {
      SetSprite(kBackground, "");
      ShowSprite(kBackground, false);
      int32_t top = GlobalInt(store::JumpChapterNormal);
      if (top >= 1)
        SetGlobalInt(store::JumpChapterNormal, 0);
      else
        top = HighestChapter(1);
      if (!ChapterRecord(top)) top = kFirst;
      // Records the progress this list is based on, so OnPanelHide can tell whether a chapter has
      // opened since.
      topSnapshot_[0] = HighestChapter(1);
      SetGlobalInt(store::CampaignMode, 1);
      list = NormalChapterList(top, current_);
      Validate();
      if (GlobalInt(store::guideActive) > 0 && GlobalInt(store::guideStep) == 50) current_ = kFirst;
      if (auto* b = dsb()) b->SetInt("currentChapter", current_);
    } else {
      SetSprite(kBackground, mode == 3 ? "dybg" : "jybg");
      ShowSprite(kBackground, true);
      const std::string_view jump = mode == 3 ? store::JumpChapterHard : store::JumpChapterElite;
      // In these modes the chapter given to SetData is dropped: a jump value of 1 or more wins,
      // otherwise the highest chapter is taken.
      current_ = GlobalInt(jump);
      if (current_ >= 1)
        SetGlobalInt(jump, 0);
      else
        current_ = HighestChapter(mode);
      Validate();
      // The elite guide points at the first elite chapter's first stage.
      if (mode == 2 && GlobalInt(store::guideActive) > 0 && GlobalInt(tutorial::kTutorialLine) == kEliteGuideLine)
        current_ = kFirst;
      topSnapshot_[mode - 1] = HighestChapter(mode);
      list = HarderChapterList(current_, [mode](int32_t c) { return IsChapterOpen(c, mode); });
    }
    // The running number keeps the order of the list, so BuildNextChapterPage makes its first
    // chapter first.
    for (int32_t c : list) {
      waiting_[order++] = c;
      window_.pages.insert(c);
    }
    // Set a second time, because the branches above may have moved current_ since the window was
    // reset.
    window_.current = current_;
    // An empty list has no smallest or largest element to read, so the window then keeps its
    // default limits.
    if (!list.empty()) {
      window_.minChapter = *std::min_element(list.begin(), list.end());
      window_.maxChapter = *std::max_element(list.begin(), list.end());
    }
    Validate();
  }

  // A page is recorded only after it was created, so a failed one still counts as missing. The
  // mode goes along with the chapter, because one page class serves all three modes.
  void MakePage(int32_t c, float x) {
    auto* parent = GameObjectAt(kPages);
    if (!parent) return;
    auto* page = ui::QoScirptBehaviour::NewInstance(key::PanelChapterWorldMap, parent, engine::Vector3{x, 0, 0});
    if (!page) return;
    Value args[] = {Value(c), Value(mode_)};
    page->MemberCall("SetChapter", args);
    page->gameObject()->SetName("OneChapter" + std::to_string(c));
    pages_[c] = engine::Handle<ui::QoScirptBehaviour>(page);
  }

  // Moves the screen by one chapter. Pages go left when moving forward and right when moving back.
  // The caller has checked that the target chapter may be entered.
  void SlidePages(bool forward) {
    swipeReady_ = false;
    for (auto& [c, page] : pages_) {
      if (auto* p = page.Get()) {
        auto pos = p->gameObject()->localPosition();
        engine::ui::TweenPosition::Begin(p->gameObject(), kSlideSeconds,
                                         {pos.x + (forward ? -kPageWidth : kPageWidth), pos.y, pos.z});
      }
    }
    // With three pages the window itself moves and pages are exchanged. With one or two, all of
    // them already exist, and only current_ changes.
    if (pages_.size() > 2) {
      window_.current = current_;
      ShiftPageWindow(window_, forward, HighestChapter(mode_), [this](int32_t c) { return IsChapterOpen(c, mode_); });
      current_ = window_.current;
      // The pages the window left go, the ones it took are made beside the current one.
      for (auto it = pages_.begin(); it != pages_.end();) {
        if (!window_.pages.count(it->first)) {
          if (auto* p = it->second.Get()) engine::Destroy(p->gameObject());
          it = pages_.erase(it);
        } else {
          ++it;
        }
      }
      // current_ already has its new value, so a new page is made at its final place while the
      // others slide. With 1006 now current, a page for 1007 is made at 1140.
      for (int32_t c : window_.pages)
        if (!pages_.count(c)) MakePage(c, static_cast<float>(c - current_) * kPageWidth);
    } else {
      current_ += forward ? 1 : -1;
      Validate();
      window_.current = current_;
    }
    Validate();
    if (auto* b = dsb()) b->MemberCallDelayed("SwipeReady", {}, kSwipeRest);
    // Comes last, since title, stars, arrows and nodes are all drawn for the new current_.
    RefreshChapters();
  }

  // Adds the page of the chapter just behind the window, if progress and level allow it.
  // RefreshChapters calls it only when the current chapter is the window's last.
  void AppendNewestPage() {
    if (window_.maxChapter >= HighestChapter(mode_) || !IsChapterOpen(window_.maxChapter + 1, mode_)) return;
    // Keeps the count at three by giving up the lowest page first.
    if (pages_.size() > 2) {
      auto found = pages_.find(window_.minChapter);
      if (found != pages_.end()) {
        if (auto* p = found->second.Get()) engine::Destroy(p->gameObject());
        pages_.erase(found);
        window_.pages.erase(window_.minChapter);
      }
    }
    const int32_t c = window_.maxChapter + 1;
    // One width to the right is correct because the current chapter is the window's last at this
    // point.
    if (!pages_.count(c)) MakePage(c, kPageWidth);
    window_.pages.insert(c);
    window_.maxChapter = c;
    // With pages 1004 to 1006 and current 1006, 1004 goes and 1007 comes, so the lowest becomes
    // 1005. If there are now two pages, nothing was dropped and the old lowest still holds.
    if (pages_.size() != 2) window_.minChapter = current_ - 1;
  }

  // True as soon as one chapter from from to to, both included, has a star gift or a stage chest
  // to claim. Chapters without a record are passed over, and an empty range gives false.
  bool ClaimableIn(int32_t from, int32_t to, bool onlyReached) const {
    const int32_t next = HighestStage(mode_);
    for (int32_t c = from; c <= to; ++c) {
      auto* record = ChapterRecord(c);
      if (!record) continue;
      if (GiftClaimable(mode_, c == kFirst, StarsOf(record, mode_), StarThresholds(c, mode_),
                        GiftStatesOf(record, mode_)))
        return true;
      const auto claimed = ClaimedStageChests(record);
      for (int32_t id : ChapterStages(c, mode_)) {
        const auto rewards = BattleList(id, column::reward_Items);
        if (rewards.empty() || rewards.front() < 1) continue;
        if (std::find(claimed.begin(), claimed.end(), id) != claimed.end()) continue;
        // With onlyReached a chest counts only if its stage lies strictly below the highest one,
        // so stages still ahead do not light the dot.
        if (!onlyReached || id < next) return true;
      }
    }
    return false;
  }

  // Uses the stars and thresholds of the last ShowChapterStars, which belong to the current
  // chapter. A threshold the chapter lacks is passed as 0.
  void OpenGift(int32_t gift, size_t threshold) {
    auto* popup = ShowOnPop(key::PopupChestRewards, {0, 0, -600});
    if (!popup) return;
    Value args[] = {ChapterRecordValue(current_),
                    Value(gift),
                    Value(mode_),
                    Value(current_),
                    Value(stars_),
                    Value(threshold < thresholds_.size() ? thresholds_[threshold] : 0)};
    popup->MemberCall("ShowStarGift", args);
  }

  // Keeps at most one glow for each gift. Showing it again while it exists does nothing; after a
  // failed load the handle stays empty and the next refresh tries again.
  void GiftEffect(int32_t index, size_t parent, bool shown) {
    auto& handle = giftEffects_[index];
    if (!shown) {
      if (auto* effect = handle.Get()) engine::Destroy(effect);
      handle = {};
      return;
    }
    if (handle.Get()) return;
    if (auto* effect = boot::QoResourceManager::LoadEffect(Msg(msg::giftEffect), GameObjectAt(parent), {0, 0, -2}))
      handle = engine::Handle<engine::GameObject>(effect);
  }

  // The key holds mode, chapter, account and server, so another account on the same device gets
  // its own announcements. The clamp keeps the index within the three key texts.
  std::string AnnouncementKey(int32_t type, int32_t c) const {
    return std::string(kAnnouncementKeys[std::clamp(type, 1, 3) - 1]) + std::to_string(c) + "_" +
           std::to_string(AccountInt("UID")) + "_" + std::to_string(ui::GlobalStore().gServerId);
  }
  bool AnnouncementShown(int32_t type, int32_t c) const {
    return engine::Prefs::GetInt(AnnouncementKey(type, c), 0) == 1;
  }
  void MarkAnnouncement(int32_t type, int32_t c) const {
    engine::Prefs::SetInt(AnnouncementKey(type, c), 1);
    // Saved at once, so the mark is not lost if the game ends soon after.
    engine::Prefs::Save();
  }
  void Announce(int32_t type) {
    if (auto* popup = ShowOnPop(key::PanelNewChapterOpen, {0, 0, -700})) {
      Value t(type);
      popup->MemberCall("ShowNewChapter", std::span<const Value>(&t, 1));
    }
  }
  static int32_t AccountClaimed(std::string_view entry) {
    auto* account = protocol::StoredAccount();
    return account ? account->GetMapInt("claimed", entry, 0) : 0;
  }

  engine::ui::UILabel* LabelAt(size_t index) const { return ListItem<engine::ui::UILabel>(labels, index); }
  void SetSprite(size_t index, std::string_view name) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index); s && !name.empty())
      s->SetSpriteName(std::string(name));
  }
  void ShowSprite(size_t index, bool shown) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }
  void Show(size_t index, bool shown) {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }

  int32_t current_ = kFirst, mode_ = 1, stars_ = 0;
  std::vector<int32_t> thresholds_;
  PageWindow window_;
  std::map<int32_t, int32_t> waiting_;  // build order -> chapter
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> pages_;
  // swipeReady_ and clickReady_ are put back by delayed calls; if such a call did not arrive, the
  // arrows would stay blocked.
  bool swipeReady_ = true, clickReady_ = true, firstRefresh_ = true, chestDot_ = false, refreshNeeded_ = false;
  // Indexed by mode less 1, so slot 0 is normal, 1 elite and 2 hard.
  int32_t topSnapshot_[3] = {0, 0, 0};
  engine::Handle<engine::GameObject> giftEffects_[3];
};

// ---- the announcement ----

class PanelNewChapterOpen : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelNewChapterOpen";
  enum Label : size_t { kBannerName };
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void ShowNewChapter(int32_t type) {
    // 255 stands for normal mode. It has to be handled before the clamp, which would turn it into
    // 3.
    if (type == 255) type = 1;
    const int32_t mode = std::clamp(type, 1, 3);
    // The name shown is that of the mode's highest chapter at this moment, not of a chapter handed
    // over by the caller.
    const int32_t c = std::max(kFirst, HighestChapter(mode));
    SetLabel(kBannerName,
             ChapterTitle(c) + ":" + ChapterText(c, mode == 3 ? column::Chapter_DYName : column::Chapter_Name));
    if (auto* banner = gameObject() ? gameObject()->FindChild("Banner") : nullptr)
      if (auto* tween = banner->GetComponent<engine::ui::TweenScale>()) {
        // A tween that has already run stands at its end, so it is put back first; otherwise the
        // banner would not move the next time.
        tween->ResetToBeginning();
        tween->PlayForward();
      }
    app::QoMain::PlaySoundSingle(kNewChapterSound);
  }
  // Closed, a level guide whose gate the victory before reached may start.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelNewChapterOpen, false);
    CallNetwork("StartDueLevelGuide", {});
  }
};

// ---- a chapter's star thresholds ----

class OneChapterStarGift : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneChapterStarGift";
  void SetData(const Value& recordValue, int32_t type) {
    auto* record = AsChapterRecord(recordValue, "OneChapterStarGift.SetData");
    // Works for normal (1) and elite (2) chapters only; with another type or no valid record the
    // slots stay as they are.
    if (!record || (type != 1 && type != 2)) return;
    const std::string row = std::to_string(RecordChapterId(record));
    // The table is loaded on first use, because the threshold texts below are read from it.
    if (!ui::GlobalStore().GetCsvTable(KT_Chapter)) ui::GlobalStore().loadCsv(KT_Chapter, "Chapter_ID");
    const int32_t count = type == 2 ? ui::GlobalStore().GetCsvInt(KT_Chapter, row, "Chapter_JY_Count").value_or(0)
                                    : ui::GlobalStore().GetCsvInt(ST_Chapter, row, "Chapter_PT_Count").value_or(0);
    const int32_t shown = StarGiftSlots(count);
    // All five slots are visited so that ones left from a longer chapter are switched off. With
    // three to show, slots 0 to 2 take the columns numbered 1 to 3, and slots 3 and 4 are hidden.
    for (int32_t i = 1; i <= 5; ++i) {
      if (auto* slot = GameObjectAt(static_cast<size_t>(i - 1))) slot->SetActive(i <= shown);
      if (i <= shown)
        SetLabel(static_cast<size_t>(i - 1),
                 ui::GlobalStore().GetCsvString(KT_Chapter, row,
                                                (type == 2 ? "Chapter_JYStar" : "Chapter_PTStar") + std::to_string(i)));
    }
  }
};

// The strings are what other panels and the delayed calls use, such as "BuildNextChapterPage" and
// "SwipeReady". A method that is dropped or renamed here can no longer be reached by them.
void RegisterChapterPager() {
  using engine::binding::ClassBinding;
  using P = PanelCampaignChapters;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("SetData", &P::SetData)
      .Method("BuildNextChapterPage", &P::BuildNextChapterPage)
      .Method("RefreshChapters", &P::RefreshChapters)
      .Method("ShowChapterStars", &P::ShowChapterStars)
      .Method("RefreshChestDot", &P::RefreshChestDot)
      .Method("ClaimChapterChest", &P::ClaimChapterChest)
      .Method("OpenGift1", &P::OpenGift1)
      .Method("OpenGift2", &P::OpenGift2)
      .Method("OpenLastGift", &P::OpenLastGift)
      .Method("OpenClearanceReward", &P::OpenClearanceReward)
      .Method("NextChapter", &P::NextChapter)
      .Method("PrevChapter", &P::PrevChapter)
      .Method("ClickReady", &P::ClickReady)
      .Method("SwipeReady", &P::SwipeReady)
      .Method("SwitchNormalElite", &P::SwitchNormalElite)
      .Method("SwitchToNormal", &P::SwitchToNormal)
      .Method("SwitchToElite", &P::SwitchToElite)
      .Method("NewChapterCheck", &P::NewChapterCheck)
      .Method("SetAtlas", &P::SetAtlas)
      .Method("SetNodeAtlas", &P::SetNodeAtlas)
      .Method("Close", &P::Close);
  using N = PanelNewChapterOpen;
  ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(N::kClassName)))
      .Method("OnPanelInit", &N::OnPanelInit)
      .Method("ShowNewChapter", &N::ShowNewChapter)
      .Method("Close", &N::Close);
  using G = OneChapterStarGift;
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(G::kClassName))).Method("SetData", &G::SetData);
}

}  // namespace game::campaign

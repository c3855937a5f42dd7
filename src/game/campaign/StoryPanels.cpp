// The guide's story scenes: PanelStoryDialogue (one line: portrait sliding in, bubble popping up, voice),
// PanelStoryDialog (story n of the story table, line by line, then the guide's next step) and PanelOpeningStory
// (the typed introduction and nine tapped picture steps before the role creation).
#include "game/campaign/StoryPanels.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "core/Utf.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/TutorialKeys.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign::tutorial {

using core::Value;

namespace {

// Reads a conversation from the story and character tables and plays it tap by tap, and runs a
// scripted opening sequence of text, pictures and sounds. StoryLines turns table rows into
// StoryLine records, and ShowLine hands one record to a dialogue panel's SetData through its
// script behaviour, so both the story player and step 4 of the opening share that panel. The
// opening is a state machine: TypeNext reschedules itself until the text is out, then RunStep
// moves on by timer or tap. Its delayed calls carry a generation number, and a stale one does
// nothing. Delayed calls find methods by their registered names.
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Keys are built from the story number, so story 3 reads rows "301", "302" and so on, to "399" at
// most, and never reaches story 4's rows. A row with empty text ends the story even if later rows
// exist. An unknown story gives an empty list, which PlayStory handles.
std::vector<StoryLine> StoryLines(int32_t story) {
  std::vector<StoryLine> lines;
  auto& global = ui::GlobalStore();
  for (int32_t index = 1; index < 100; ++index) {
    const std::string key = std::to_string(story * 100 + index);
    const std::string text = global.GetCsvString(kStoryTable, key, column::text);
    if (text.empty()) break;
    StoryLine line;
    // The speaker cell is itself a row key of the character table, which supplies both picture and
    // name.
    const std::string speaker = global.GetCsvString(kStoryTable, key, column::speaker);
    line.portrait = global.GetCsvString(kCharTable, speaker, column::headicon);
    line.name = global.GetMsg(global.GetCsvString(kCharTable, speaker, column::name));
    line.text = global.GetMsg(text);
    line.right = global.GetCsvInt(kStoryTable, key, column::right).value_or(0) > 0;
    line.voice = global.GetCsvString(kStoryTable, key, column::voice);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Works on UTF-16 so that a character outside the basic plane, stored as two units, stays whole.
// For "a" followed by an emoji the three units give two entries: i = 0 takes one unit, i = 1 takes
// two.
std::vector<std::string> TypedCharacters(std::string_view text) {
  std::vector<std::string> characters;
  const std::u16string wide = core::Utf8ToUtf16Lossy(text);
  for (size_t i = 0; i < wide.size(); ++i) {
    size_t n = 1;
    if (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size()) n = 2;
    characters.push_back(core::Utf16ToUtf8(std::u16string_view(wide).substr(i, n)));
    // The loop's own ++i covers one unit, so only the extra unit of a pair is added here.
    i += n - 1;
  }
  return characters;
}

namespace {

// One line of a story conversation: object 0 the portrait holder, object 1 the bubble; texture 0 the portrait,
// label 0 the speaker, label 1 the text.
class PanelStoryDialogue : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelStoryDialogue";
  enum Object : size_t { kPortraitHolder, kBubble };

  void SetData(const std::string& portrait, const std::string& name, const std::string& text, bool right,
               int32_t unused, bool keepPlace, const std::string& voice) {
    (void)unused;
    // Stored before anything moves, because From and To choose their side by it, and Hide later
    // slides the portrait back out on the same side.
    right_ = right;
    // Reset leaves the object inactive, so each new line has to switch it on again.
    if (auto* object = gameObject()) object->SetActive(true);
    if (!voice.empty()) app::QoMain::PlaySoundSingle(voice);
    // With keepPlace the portrait and bubble stay where they are and only the texts, picture and
    // voice change.
    if (!keepPlace) {
      if (auto* holder = GameObjectAt(kPortraitHolder)) {
        holder->SetLocalPosition(From());
        engine::ui::TweenPosition::Begin(holder, 0.2f, To());
      }
      if (auto* bubble = GameObjectAt(kBubble)) {
        bubble->SetLocalScale({0, 0, 1});
        auto* pop = engine::ui::TweenScale::Begin(bubble, 0.1f, {1, 1, 1});
        // The bubble starts at 0.15 s, just before the portrait's 0.2 s slide ends, and is full
        // size at 0.25 s.
        if (pop) pop->delay = 0.15f;
      }
    }
    SetLabel(0, name);
    SetLabel(1, text);
    auto* texture = ListItem<engine::ui::UITexture>(texs, 0);
    if (texture) {
      texture->gameObject()->SetActive(!portrait.empty());
      if (!portrait.empty()) LoadPicture(kCharFolder, portrait, texture);
    }
  }

  // Plays the entrance backwards. Reset is delayed by the same 0.2 s as the slide, since
  // deactivating the object earlier would cut the movement short.
  void Hide() {
    if (auto* bubble = GameObjectAt(kBubble)) engine::ui::TweenScale::Begin(bubble, 0.1f, {0, 0, 1});
    if (auto* holder = GameObjectAt(kPortraitHolder)) engine::ui::TweenPosition::Begin(holder, 0.2f, From());
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("Reset", {}, 0.2f);
  }

  // Leaves the bubble at zero size and the whole line inactive, ready for the next SetData.
  void Reset() {
    if (auto* bubble = GameObjectAt(kBubble)) {
      bubble->SetLocalScale({0, 0, 1});
      if (auto* pop = bubble->GetComponent<engine::ui::TweenScale>()) pop->delay = 0.1f;
    }
    if (auto* object = gameObject()) object->SetActive(false);
  }

 private:
  // A line with right set slides from x = -500 to 100, any other from 270 to -10. The depth
  // differs too, 5 against 4, but stays constant during the slide.
  engine::Vector3 From() const { return right_ ? engine::Vector3{-500, 0, 5} : engine::Vector3{270, 0, 4}; }
  engine::Vector3 To() const { return right_ ? engine::Vector3{100, 0, 5} : engine::Vector3{-10, 0, 4}; }
  bool right_ = false;
};

// Calls SetData by name, so the order and kinds of these values must follow its parameter list;
// the 0 fills its unused integer. Without a holder or a behaviour on it, nothing is shown.
void ShowLine(engine::GameObject* holder, const StoryLine& line, bool keepPlace) {
  auto* dialogue = holder ? holder->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  if (!dialogue) return;
  const Value args[] = {Value(line.portrait), Value(line.name), Value(line.text), Value(line.right), Value(0),
                        Value(keepPlace),     Value(line.voice)};
  dialogue->MemberCall("SetData", args);
}

// The guide's story player: story n's lines one per tap, then the guide's next step. Object 0 is the dialogue
// line, label 0 the "tap to go on" hint.
class PanelStoryDialog : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelStoryDialog";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void PlayStory(int32_t story) {
    story_ = story;
    lines_ = StoryLines(story);
    // Must be back at 0 before ShowNext, which takes it as the index of the line to show.
    next_ = 0;
    if (lines_.empty()) {
      core::Logger::LogError("PanelStoryDialog: story " + std::to_string(story) + " has no lines");
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelStoryDialog, false);
      return;
    }
    ShowNext();
  }

  // PlayStory has already shown the first line, so a story of three lines takes two taps to show
  // the rest and a third to close the panel and advance the guide.
  void OnPanelClick() {
    if (lines_.empty()) return;
    if (next_ < lines_.size()) return ShowNext();
    // An empty list makes further taps return at once, so NextTutorial is asked for once per
    // story.
    lines_.clear();
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelStoryDialog, false);
    if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::TutorialGuide))
      guide->MemberCall("NextTutorial");
  }

  int32_t story() const { return story_; }
  // The index of the next line equals the count of lines shown, so this is 1 while the first line
  // is on screen and 0 before it.
  int32_t shownLine() const { return static_cast<int32_t>(next_); }

 private:
  // Needs next_ to be below the number of lines; both callers check this first.
  void ShowNext() {
    // Name and side must both match the previous line for the portrait to stay put. The same
    // speaker on the other side slides in again, as does the first line of a story.
    const bool sameSpeaker =
        next_ > 0 && lines_[next_ - 1].name == lines_[next_].name && lines_[next_ - 1].right == lines_[next_].right;
    ShowLine(GameObjectAt(0), lines_[next_], sameSpeaker);
    ++next_;
  }

  int32_t story_ = 0;
  std::vector<StoryLine> lines_;
  size_t next_ = 0;
};

// The opening story. Labels: 0 the typed text, 1 the caption, 2 to 4 fixed texts; sprite 0 the cursor;
// textures 0 the step picture, 1 and 2 the final pictures; objects 0 to 8 the step groups (6 a dialogue line).
class PanelOpeningStory : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelOpeningStory";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void OnPanelShow() {
    characters_ = TypedCharacters(ui::GlobalStore().GetMsg(msg::openingIntro));
    typed_.clear();
    typing_ = 0;
    typingActive_ = true;
    typingFinished_ = fast_ = tapsAccepted_ = false;
    elapsed_ = 0;
    // -1 means no picture step has run yet.
    step_ = -1;
    SetLabel(0, "");
    if (auto* music = app::QoMain::musicSource.Get()) music->Stop();
    app::QoMain::PlaySoundSingle("firstMove1");
    Later("TypeNext", 0.0f);
  }

  // Types one character per call and schedules the next call itself. It stops when the generation
  // has moved on or SkipTyping has cleared typingActive_.
  void TypeNext(int32_t generation) {
    if (generation != generation_ || !typingActive_) return;
    if (typing_ >= characters_.size()) {
      typingFinished_ = true;
      typingActive_ = false;
      // Holds the introduction for about 13 s in all, counting the scheduled delays. 100
      // characters at 0.07 s take 7 s, so step 0 waits 6 s more; 200 characters take 14 s and the
      // wait is 0.
      Later("RunStep", std::max(0.0f, 13.0f - elapsed_), 0);
      return;
    }
    typed_ += characters_[typing_];
    SetLabel(0, typed_);
    if (auto* cursor = Sprite(0)) {
      auto p = cursor->localPosition();
      cursor->SetLocalPosition({p.x + 30, p.y, p.z});
    }
    // Indexes 21 and 44 are the 22nd and 45th characters, after which the cursor returns to the
    // left edge and the label moves up. The positions are fixed and not measured from the text, so
    // a change to the introduction's wording or line lengths has to be matched here.
    if (typing_ == 21 || typing_ == 44) {
      if (auto* cursor = Sprite(0)) cursor->SetLocalPosition({-396, -7, -15});
      if (auto* label = Label(0))
        label->SetLocalPosition(typing_ == 21 ? engine::Vector3{-400, 30, -15} : engine::Vector3{-399, 65, -15});
    }
    ++typing_;
    const float delay = fast_ ? 0.005f : 0.07f;
    elapsed_ += delay;
    Later("TypeNext", delay);
  }

  void SkipTyping() {
    fast_ = true;
    typingFinished_ = false;
    // The pending TypeNext still has the current generation, so this flag is what stops it.
    typingActive_ = false;
    RunStep(generation_, 0);
  }

  void OnPanelClick() {
    // The text is complete and step 0 is waiting on its timer. Raising the generation drops that
    // timer, so step 0 runs once, now. Taps while the text is still being typed match no branch
    // and are ignored.
    if (typingFinished_) {
      fast_ = true;
      typingFinished_ = false;
      ++generation_;
      RunStep(generation_, 0);
      return;
    }
    if (!tapsAccepted_) return;
    ++generation_;  // every pending delayed call of the panel stops
    if (step_ == 0) return RunStep(generation_, 1);
    // step_ changes only when RunStep runs, so two taps before the delayed call both ask for the
    // same next step, and the first request is dropped as stale.
    if (step_ >= 1 && step_ <= 8) return Later("RunStep", 0.0f, step_ + 1);
    if (step_ == 9) {
      if (!app::QoMain::soundSources.empty())
        if (auto* first = app::QoMain::soundSources.front().Get()) first->Stop();
      if (auto* music = app::QoMain::musicSource.Get()) music->Play();
      // Closes the tap handling before the panel goes, so the role creation is not opened twice.
      tapsAccepted_ = false;
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelOpeningStory, false);
      if (!ShowOnMain(panel::RoleCreationPanel, {0, 0, -1500}))
        core::Logger::LogError("PanelOpeningStory: role creation could not be shown");
    }
  }

  // Steps 0 and 1 advance by themselves after 14 s and 1.8 s unless a tap comes first; steps 2 to
  // 8 wait for a tap, and 9 is the last.
  void RunStep(int32_t generation, int32_t step) {
    if (generation != generation_) return;
    step_ = step;
    switch (step) {
      case 0:
        tapsAccepted_ = true;
        // When the timer starts step 0 this flag is still set, and a tap would then run step 0
        // again instead of moving to step 1.
        typingFinished_ = false;
        Show(0, false), Show(1, true);
        if (auto* label = Label(0)) label->SetActive(false);
        SetLabel(1, ui::GlobalStore().GetMsg(msg::openingCaption1));
        Picture("move1.jpg");
        app::QoMain::PlaySoundSingle("firstMove2");
        Later("RunStep", 14.0f, 1);
        break;
      case 1:
        if (auto* picture = Texture(0)) {
          // Sets the starting opacity, from which the tween brings the picture to full in one
          // second.
          for (auto* widget : picture->GetComponents<engine::ui::Widget>()) widget->SetAlpha(0.4f);
          engine::ui::TweenAlpha::Begin(picture, 1.0f, 1.0f);
          picture->SetLocalScale({1140.0f / 1140.0f, 1, 1});
          if (auto* w = picture->GetComponent<engine::ui::Widget>()) w->SetDimensions(1140, 640);
        }
        Show(4, false), Show(5, true);
        Picture("move2.jpg");
        if (auto* label = Label(4)) label->SetActive(false);
        app::QoMain::PlaySoundSingle("firstMove3");
        Later("RunStep", 1.8f, 2);
        break;
      case 2:
        tapsAccepted_ = true;
        Show(2, true);
        break;
      case 3:
        Show(2, false), Show(3, true);
        app::QoMain::PlaySoundSingle("firstMove4");
        break;
      case 4: {
        Show(3, false);
        Picture("move3.jpg");
        Show(6, true);
        auto& global = ui::GlobalStore();
        // The values follow StoryLine's field order. SetData plays the voice, which is why this
        // step starts no sound of its own.
        StoryLine line{global.GetCsvString(kCharTable, "1002", column::headicon),
                       global.GetMsg(global.GetCsvString(kCharTable, "1002", column::name)),
                       global.GetMsg(msg::openingLine), true, std::string(kOpeningLineVoice)};
        ShowLine(GameObjectAt(6), line, false);
        break;
      }
      case 5:
        Show(6, false), Show(8, true);
        app::QoMain::PlaySoundSingle("firstMove7");
        break;
      case 6:
        Show(8, false), Show(4, true);
        SetLabel(1, ui::GlobalStore().GetMsg(msg::openingCaption2));
        if (auto* picture = Texture(0))
          if (auto* w = picture->GetComponent<engine::ui::Widget>()) w->SetDimensions(1140, 500);
        Picture("move4.jpg");
        app::QoMain::PlaySoundSingle("firstMove8");
        break;
      case 7:
        if (auto* label = Label(2)) label->SetActive(false);
        Show(4, false), Show(7, true);
        app::QoMain::PlaySoundSingle("firstMove9");
        break;
      case 8:
        if (auto* label = Label(2)) label->SetActive(true);
        Show(1, false), Show(7, false);
        break;
      case 9:
        Show(7, false);
        // The two halves of the final picture use textures 1 and 2, so the single step picture is
        // switched off.
        if (auto* picture = Texture(0)) picture->SetActive(false);
        if (auto* label = Label(3)) label->SetActive(true);
        if (auto* label = Label(2)) label->SetActive(false);
        for (size_t index : {1, 2}) {
          auto* texture = ListItem<engine::ui::UITexture>(texs, index);
          if (!texture) continue;
          texture->gameObject()->SetActive(true);
          LoadPicture(kFirstMoveFolder, index == 1 ? "move5L.png" : "move5R.png", texture);
        }
        app::QoMain::PlaySoundSingle("firstMove10");
        break;
      default:
        break;
    }
  }

  int32_t step() const { return step_; }
  std::string typed() const { return typed_; }
  bool tapsAccepted() const { return tapsAccepted_; }

 private:
  // Stamps the call with the generation at the time of scheduling. The step is appended only when
  // given, because TypeNext takes one argument and RunStep two.
  void Later(std::string_view member, float seconds, int32_t step = -1) {
    auto* behaviour = dsb();
    if (!behaviour) return;
    std::vector<Value> args{Value(generation_)};
    if (step >= 0) args.emplace_back(step);
    behaviour->MemberCallDelayed(member, std::move(args), seconds);
  }
  void Show(size_t index, bool shown) { SetActive(GameObjectAt(index), shown); }
  // Returns the label's game object, not the label, and null when the list has none at that index.
  engine::GameObject* Label(size_t index) const {
    auto* label = ListItem<engine::ui::UILabel>(labels, index);
    return label ? label->gameObject() : nullptr;
  }
  engine::GameObject* Sprite(size_t index) const {
    auto* sprite = ListItem<engine::ui::UISprite>(sprites, index);
    return sprite ? sprite->gameObject() : nullptr;
  }
  engine::GameObject* Texture(size_t index) const {
    auto* texture = ListItem<engine::ui::UITexture>(texs, index);
    return texture ? texture->gameObject() : nullptr;
  }
  void Picture(std::string_view file) {
    if (auto* texture = ListItem<engine::ui::UITexture>(texs, 0)) {
      texture->gameObject()->SetActive(true);
      LoadPicture(kFirstMoveFolder, file, texture);
    }
  }

  std::vector<std::string> characters_;
  std::string typed_;
  size_t typing_ = 0;
  // typingFinished_ holds only between the last character and step 0; tapsAccepted_ holds from
  // step 0 until the closing tap.
  bool typingActive_ = false, typingFinished_ = false, fast_ = false, tapsAccepted_ = false;
  float elapsed_ = 0;
  int32_t step_ = -1;
  // Only ever raised, never reset. A call scheduled under 3 returns at once when a tap has made it
  // 4.
  int32_t generation_ = 0;
};

}  // namespace

// The strings are what MemberCall and MemberCallDelayed look up, so renaming "SetData", "Reset",
// "TypeNext" or "RunStep" here means changing the callers above as well.
void RegisterStoryPanels() {
  using engine::binding::ClassBinding;
  {
    using P = PanelStoryDialogue;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
        .Method("SetData", &P::SetData)
        .Method("Hide", &P::Hide)
        .Method("Reset", &P::Reset);
  }
  {
    using P = PanelStoryDialog;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("PlayStory", &P::PlayStory)
        .Method("OnPanelClick", &P::OnPanelClick)
        .Method("story", &P::story)
        .Method("shownLine", &P::shownLine);
  }
  {
    using P = PanelOpeningStory;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("OnPanelShow", &P::OnPanelShow)
        .Method("TypeNext", &P::TypeNext)
        .Method("SkipTyping", &P::SkipTyping)
        .Method("OnPanelClick", &P::OnPanelClick)
        .Method("RunStep", &P::RunStep)
        .Method("step", &P::step)
        .Method("typed", &P::typed)
        .Method("tapsAccepted", &P::tapsAccepted);
  }
}

}  // namespace game::campaign::tutorial

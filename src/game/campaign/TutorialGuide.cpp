// TutorialGuide (the guide controller over its step machine) and PanelTutorialGuide (the overlay that draws a step:
// message box with portrait, pointing hand, cut-out and mask, and the step's voice).
#include "game/campaign/TutorialGuide.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/AppKeys.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/campaign/TutorialKeys.h"
#include "game/campaign/TutorialSteps.h"
#include "game/home/HomePanels.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::campaign::tutorial {

using core::Value;

namespace {

constexpr int32_t kScaledRows[] = {10,  20,  23,  31,  32,  33,  41,  50,  52,  53,  60,  70,  71,  80,  90,  92,  93,
                                   101, 102, 103, 111, 112, 121, 122, 130, 131, 132, 140, 141, 150, 151, 170, 171, 172,
                                   180, 190, 191, 192, 200, 220, 221, 230, 231, 232, 240, 241, 242, 250, 251, 252, 260,
                                   261, 262, 280, 281, 282, 290, 291, 292, 293, 294, 295, 296, 300, 310, 320};
constexpr float kNarrowScale = 0.88f;
constexpr float kGuideZ = -300, kFrontRowZ = -650, kPos4Z = -30;
constexpr int32_t kFrontRow = 300;
constexpr int32_t kFirstLeaderId = 1003, kSecondLeaderId = 1023;
constexpr float kPlaceRetrySeconds = 0.1f, kPlaceWaitSeconds = 5.0f, kFollowSeconds = 1.0f;
// A list still laying out its rows (a slow device builds one a frame) keeps a live row's wait and its following
// open, for at most this long in all.
constexpr float kLayoutWaitSeconds = 30.0f;
// The rows that point at the leader standing on the city.
constexpr int32_t kLeaderHeadRows[] = {40, 100, 110, 120, 280};
// The rows that point at a control the fight builds for a fighter: the general's skill icon at position 2, the
// combination mark over the fighter at position 1.
struct FightTarget {
  int32_t row;
  std::string_view panelClass;
  int32_t position;
};
constexpr FightTarget kFightTargets[] = {{24, "OneBattlePartnerIcon", 2}, {33, "OneComboSkillButton", 1}};
// A fight control's store entry of its fighter record, and the record's place.
constexpr std::string_view kFighterRecord = "record";
constexpr std::string_view kFighterPosition = "position";
// The rows that point at one of the rows a shown panel builds as it runs, found when the step is drawn: under the
// panel's holder, the rows of their class that take a press now (their press object shown, and the member `wanted`
// true when named) in the order they stand on the screen, top to bottom and left to right; the row at `index` of
// them. `press` names the row's child that takes the press (empty: the row's own collider).
struct LiveTarget {
  int32_t row;
  std::string_view panel, holder, rowClass, press, wanted;
  size_t index;
};
constexpr LiveTarget kLiveTargets[] = {
    // Line 6: a general whose fragments are enough to summon him.
    {71, "PanelPartnerList", "Scroll/NotOwned", "OneMainPartner", "", "summonable", 0},
    // Line 7: a general not in the line-up yet, then the next one (the first is still out while its tap draws the
    // next row).
    {81, "PanelFormation", "Picker/Scroll/Grid", "OneFormatPartner", "", "outOfLineup", 0},
    {82, "PanelFormation", "Picker/Scroll/Grid", "OneFormatPartner", "", "outOfLineup", 1},
    // Line 51: a rival the player can challenge now (not a top player to worship, not the player).
    {171, "PanelArena", "Rows/Grid", "OneJingJiChangRank", "Action", "challengeable", 0},
    // Lines 56 and 60: the challenge hub's cards (the tiers first, the underground hall second).
    {221, "PanelChallengeHub", "Cards", "OneChallengeEntry", "", "", 1},
    {251, "PanelChallengeHub", "Cards", "OneChallengeEntry", "", "", 0},
    // Line 59: the first book of the skill-book catalogue.
    {296, "PanelSoulSkillBook", "Catalogue/Clip/Grid", "OneSoulSkillCell", "", "", 0},
};
// The rows a shown panel places on its own controls (hand and cut-out), through its member.
struct PanelPlacedRows {
  int32_t first, last;
  std::string_view panel, member;
};
constexpr PanelPlacedRows kPanelPlaced[] = {{291, 295, "PanelHeroWuHun", "PlaceGuideMarkers"},
                                            {299, 299, "PanelHeroWuHun", "PlaceGuideMarkers"}};

bool IsLeaderHeadRow(int32_t row) {
  return std::find(std::begin(kLeaderHeadRows), std::end(kLeaderHeadRows), row) != std::end(kLeaderHeadRows);
}
const FightTarget* FightTargetOf(int32_t row) {
  for (const FightTarget& target : kFightTargets)
    if (target.row == row) return &target;
  return nullptr;
}
const LiveTarget* LiveTargetOf(int32_t row) {
  for (const LiveTarget& target : kLiveTargets)
    if (target.row == row) return &target;
  return nullptr;
}
const PanelPlacedRows* PanelPlacedOf(int32_t row) {
  for (const PanelPlacedRows& rows : kPanelPlaced)
    if (row >= rows.first && row <= rows.last) return &rows;
  return nullptr;
}
// A shown panel's behaviour, none while it is not shown.
ui::QoScirptBehaviour* ShownPanel(std::string_view name) {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(name);
  return panel && panel->gameObject() && panel->gameObject()->activeInHierarchy() ? panel : nullptr;
}
// A control's press lands on its collider: the object that carries it, else the control itself.
engine::GameObject* PressObject(engine::GameObject* control) {
  if (!control) return nullptr;
  for (auto* box : control->GetComponentsInChildren<engine::ui::BoxCollider>()) return box->gameObject();
  return control;
}

// The overlay's next look for a row's control, a tenth of a second later in real time; a row drawn since
// drops it.
engine::Routine RetryPlacing(ui::QoScirptBehaviour* overlay, int32_t generation, int32_t row) {
  co_await engine::WaitRealtime(kPlaceRetrySeconds);
  const Value args[] = {Value(generation), Value(row)};
  overlay->MemberCall("PlaceOnControlAgain", args);
}

bool Narrow(float w, float h) {
  return h > 0 && w / h < 1.5f;
}

std::string RowKey(int32_t row) {
  return std::to_string(row);
}
int32_t RowInt(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(kTutorialTable, RowKey(row), column).value_or(0);
}
float RowFloat(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvFloat(kTutorialTable, RowKey(row), column).value_or(0);
}
bool RowBool(int32_t row, std::string_view column) {
  return RowInt(row, column) > 0;
}
std::string RowText(int32_t row, std::string_view column) {
  return ui::GlobalStore().GetCsvString(kTutorialTable, RowKey(row), column);
}

bool SecondLeader() {
  auto* account = protocol::StoredAccount();
  return account && account->GetInt(kSecondLeader, 0) == 1;
}

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

float OffsetX(float w, float h) {
  if (h <= 0) return 0;
  return (w - h / 640.0f * 960.0f) * 0.5f * 640.0f / h;
}

bool IsScaledRow(int32_t row) {
  return std::find(std::begin(kScaledRows), std::end(kScaledRows), row) != std::end(kScaledRows);
}

RowPlacement PlaceRow(int32_t row, int32_t pos, float offscale, float w, float h) {
  RowPlacement placed;
  placed.position = {0, 0, row == kFrontRow ? kFrontRowZ : kGuideZ};
  placed.scale = Narrow(w, h) && IsScaledRow(row) ? kNarrowScale : 1.0f;
  const float o = OffsetX(w, h);
  if (pos == 1)
    placed.position = {-o * offscale, 0, kGuideZ};
  else if (pos == 2)
    placed.position = {o * offscale, 0, kGuideZ};
  else if (pos == 4 && o < 0.001f)
    placed.position = {-o * offscale, 0, kPos4Z};
  else if (pos == 5 && o < 0.001f)
    placed.position = {o * offscale, 0, kGuideZ};
  return placed;
}

engine::Vector3 NarrowScreenShift(int32_t row, float w, float h) {
  if (!Narrow(w, h)) return {0, 0, 0};
  if (row == 71) return {-60, 50, 0};
  if (row == 140) return {-95, 35, 0};
  return {0, 0, 0};
}

std::string PortraitFor(std::string_view file, bool secondLeader) {
  if (secondLeader && file == "Char003.png") return "Char023.png";
  return std::string(file);
}

namespace {

// The overlay: object 0 the hand, 1 the cut-out, 2 the message box, 3 the mask layer; label 0 the message text,
// texture 0 the portrait, texture 1 the hand's picture.
class PanelTutorialGuide : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelTutorialGuide";
  enum Object : size_t { kHand, kCutOut, kMessageBox, kMask };
  enum Label : size_t { kText };
  enum Texture : size_t { kPortrait, kHandPicture };

  void SetData(int32_t row) {
    if (row == 0) return;
    row_ = row;
    ++generation_;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // The hand's picture, unturned under the hand: row 33 points at a fighter, the others at a control (the
    // pictures' names are texts).
    if (auto* picture = ListItem<engine::ui::UITexture>(texs, kHandPicture)) {
      picture->gameObject()->SetLocalEulerAngles({0, 0, 0});
      LoadPicture(kGuideFolder, ui::GlobalStore().GetMsg(row == 33 ? msg::guideHandFighter : msg::guideHand), picture);
    }
    DrawMessage(row);
    engine::Vector3 hand{RowFloat(row, column::HandX), RowFloat(row, column::HandY), 0};
    engine::Vector3 cut{RowFloat(row, column::CPX), RowFloat(row, column::CPY), 0};
    const engine::Vector3 shift = NarrowScreenShift(row, w, h);
    hand = hand + shift;
    cut = cut + shift;
    if (auto* o = GameObjectAt(kHand)) {
      o->SetLocalPosition(hand);
      o->SetLocalEulerAngles({0, 0, RowFloat(row, column::HandRZ)});
    }
    PlaceCutOut(cut, RowFloat(row, column::CPWidth), RowFloat(row, column::CPHeight));
    if (IsLeaderHeadRow(row) || FightTargetOf(row) || LiveTargetOf(row) || PanelPlacedOf(row)) {
      placeSince_ = placeStarted_ = engine::Time::unscaledTime();
      followed_ = {};
      placed_ = false;
      layout_ = {};
      PlaceOnControl(row);
      return;
    }
    Finish(row);
  }

  // A row whose control a running panel builds (the leader standing on the city, a fighter's control in the
  // fight, a row of a list): the control is looked for every 0.1 s for at most 5 s, in real time as the guide
  // pauses the fight under its step, and the hand, the cut-out and both masks' holes go onto it. Without it a city
  // row is drawn at its own place; a fight row is skipped, as the paused fight would otherwise wait for a control
  // that never comes. A list's row found is followed for a second while its list lays out. A live row's list that
  // is still changing (rows added, scrolled) restarts both, for at most 30 s in all.
  void PlaceOnControl(int32_t row) {
    if (row != row_) return;
    // The waits below count from the list's last change.
    if (ListLaidOutAgain(row) && engine::Time::unscaledTime() - placeStarted_ < kLayoutWaitSeconds)
      placeSince_ = engine::Time::unscaledTime();
    if (placed_) {
      // A followed row its list scrolled off the screen gives way to one on it.
      auto target = FollowedPlace();
      if (auto* followed = followed_.Get(); followed && !OnScreen(followed))
        if (auto again = ControlPlace(row)) target = again;
      if (target) PlaceOn(row, *target);
      if (engine::Time::unscaledTime() - placeSince_ < kFollowSeconds)
        if (auto* behaviour = dsb()) behaviour->StartRoutine(RetryPlacing(behaviour, generation_, row));
      return;
    }
    if (auto target = ControlPlace(row)) {
      PlaceOn(row, *target);
      placed_ = true;
      Finish(row);
      if (followed_.Get())
        if (auto* behaviour = dsb()) behaviour->StartRoutine(RetryPlacing(behaviour, generation_, row));
      return;
    }
    if (engine::Time::unscaledTime() - placeSince_ >= kPlaceWaitSeconds) {
      if (const FightTarget* target = FightTargetOf(row)) {
        core::Logger::LogWarning("PanelTutorialGuide: no " + std::string(target->panelClass) + " for row " +
                                 std::to_string(row) + "; the step is skipped and the fight goes on");
        if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::TutorialGuide))
          guide->MemberCall("NextTutorial");
        return;
      }
      core::Logger::LogWarning("PanelTutorialGuide: no control for row " + std::to_string(row) +
                               "; the step stays at its own place");
      Finish(row);
      return;
    }
    if (auto* behaviour = dsb()) behaviour->StartRoutine(RetryPlacing(behaviour, generation_, row));
  }

  void PlaceOnControlAgain(int32_t generation, int32_t row) {
    if (generation == generation_) PlaceOnControl(row);
  }

  void Reveal(int32_t generation) {
    if (generation != generation_) return;
    if (auto* hand = GameObjectAt(kHand)) {
      hand->SetActive(true);
      engine::ui::FadeWidgetsUnder(hand, 0.5f, 0, 1);
    }
    SetActive(GameObjectAt(kMessageBox), RowBool(row_, column::IsShowMessage));
    SetActive(GameObjectAt(kMask), false);
  }

  void PlayVoice(int32_t generation) {
    if (generation != generation_) return;
    const std::string sound = RowText(row_, column::sound);
    if (!sound.empty()) app::QoMain::PlaySoundSingle(sound);
    if (row_ == 161) SetActive(GameObjectAt(kHand), false);
  }

  int32_t row() const { return row_; }

 private:
  void DrawMessage(int32_t row) {
    auto* box = GameObjectAt(kMessageBox);
    if (!RowBool(row, column::IsShowMessage)) {
      SetActive(box, false);
      return;
    }
    const bool mirrored = RowBool(row, column::MessageMirror);
    const engine::Vector3 turned{0, mirrored ? 180.0f : 0.0f, 0};
    if (box) {
      box->SetActive(true);
      box->SetLocalPosition({RowFloat(row, column::MessageX), RowFloat(row, column::MessageY), -10});
      if (auto* frame = box->FindChild("Frame")) frame->SetLocalEulerAngles(turned);
    }
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kText)) {
      label->SetLiteralText(ui::GlobalStore().GetMsg(RowText(row, column::Txt)));
      // The text is not turned with its box: it reads the same on either side.
      label->gameObject()->SetLocalPosition(mirrored ? engine::Vector3{0, 3, 15} : engine::Vector3{-200, 5, -15});
    }
    if (auto* portrait = ListItem<engine::ui::UITexture>(texs, kPortrait)) {
      portrait->gameObject()->SetLocalPosition(mirrored ? engine::Vector3{-310, 23, 15}
                                                        : engine::Vector3{-310, 23, -15});
      const std::string file = PortraitFor(RowText(row, column::CharIco), SecondLeader());
      portrait->gameObject()->SetActive(!file.empty());
      if (!file.empty()) LoadPicture(kCharFolder, file, portrait);
    }
  }

  // The cut-out frame and the mask around it: four blocking pieces leave the target's rectangle free.
  void PlaceCutOut(engine::Vector3 centre, float width, float height) {
    if (auto* cut = GameObjectAt(kCutOut)) {
      cut->SetLocalPosition(centre);
      const bool shown = width > 0 && height > 0;
      cut->SetLocalScale({shown ? width : 1.0f, shown ? height : 1.0f, 1});
      cut->SetActive(shown);
      // The frame's bars keep their thickness: they are laid out at the rectangle's size under the scaled object.
      if (auto* frame = cut->FindChild("Frame"); frame && shown) {
        frame->SetLocalScale({1 / width, 1 / height, 1});
        constexpr float kBar = 4;
        const float w = width / 2 + kBar / 2, h = height / 2 + kBar / 2;
        auto bar = [frame](const char* name, float x, float y, float barWidth, float barHeight) {
          auto* piece = frame->FindChild(name);
          if (!piece) return;
          piece->SetLocalPosition({x, y, 0});
          if (auto* widget = piece->GetComponent<engine::ui::Widget>())
            widget->SetDimensions(static_cast<int>(std::lround(barWidth)), static_cast<int>(std::lround(barHeight)));
        };
        bar("Top", 0, h, width + 2 * kBar, kBar);
        bar("Bottom", 0, -h, width + 2 * kBar, kBar);
        bar("Left", -w, 0, kBar, height);
        bar("Right", w, 0, kBar, height);
      }
    }
    PlaceHole(GameObjectAt(kMask), centre, width, height);
  }

  void Finish(int32_t row) {
    const int32_t generation = generation_;
    auto* behaviour = dsb();
    if (RowBool(row, column::IsAlpha)) {
      SetActive(GameObjectAt(kMask), true);
      SetActive(GameObjectAt(kHand), false);
      SetActive(GameObjectAt(kMessageBox), false);
      if (behaviour) behaviour->MemberCallDelayed("Reveal", {Value(generation)}, RowFloat(row, column::delay));
    } else {
      SetActive(GameObjectAt(kHand), true);
      SetActive(GameObjectAt(kMask), KeepsMask(row));
    }
    const float voiceDelay = RowFloat(row, column::dalaySound);
    if (voiceDelay > 0 && behaviour)
      behaviour->MemberCallDelayed("PlayVoice", {Value(generation)}, voiceDelay);
    else
      PlayVoice(generation);
  }

  // The hand, the cut-out and both masks' holes onto the row's control; the hand keeps its place beside the
  // cut-out that the row gives.
  void PlaceOn(int32_t row, engine::Vector3 target) {
    const engine::Vector3 handOffset{RowFloat(row, column::HandX) - RowFloat(row, column::CPX),
                                     RowFloat(row, column::HandY) - RowFloat(row, column::CPY), 0};
    const engine::Vector3 handAt = IsLeaderHeadRow(row) ? target : target + handOffset;
    if (auto* hand = GameObjectAt(kHand)) hand->SetLocalPosition({handAt.x, handAt.y, hand->localPosition().z});
    const float width = RowFloat(row, column::CPWidth), height = RowFloat(row, column::CPHeight);
    PlaceCutOut(target, width, height);
    if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::TutorialGuide))
      guide->MemberCall("PlaceMaskHole",
                        std::vector<Value>{Value(target.x), Value(target.y), Value(width), Value(height)});
  }

  // Whether a live row's list changed since the last look: rows added or taken away, or the list scrolled.
  bool ListLaidOutAgain(int32_t row) {
    const LiveTarget* live = LiveTargetOf(row);
    auto* holder = live ? LiveHolder(*live) : nullptr;
    if (!holder) return false;
    ListLayout now{holder->children().size(), holder->position(), {}};
    for (auto* child : holder->children())
      if (child->activeInHierarchy()) now.last = child->position();
    const bool changed =
        layout_ && (layout_->rows != now.rows || !Same(layout_->at, now.at) || !Same(layout_->last, now.last));
    layout_ = now;
    return changed;
  }
  static bool Same(const engine::Vector3& a, const engine::Vector3& b) {
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
  }

  // Where the followed list row is now; none once it went.
  std::optional<engine::Vector3> FollowedPlace() const {
    auto* control = followed_.Get();
    auto* frame = GameObjectAt(kCutOut) ? GameObjectAt(kCutOut)->parent() : nullptr;
    if (!control || !frame || !control->activeInHierarchy()) return std::nullopt;
    const engine::Vector3 at = frame->InverseTransformPoint(control->position());
    return engine::Vector3{at.x, at.y, 0};
  }

  // Where the row's control is, in the overlay's frame; none while the control is not there.
  std::optional<engine::Vector3> ControlPlace(int32_t row) {
    if (IsLeaderHeadRow(row)) {
      engine::GameObject* icon = LeaderHead();
      if (!icon) return std::nullopt;
      const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
      const engine::Vector3 at = icon->localPosition();
      return engine::Vector3{at.x + 30, at.y + (Narrow(w, h) ? 105.0f : 135.0f), 0};
    }
    if (const PanelPlacedRows* placed = PanelPlacedOf(row)) return PlacedByPanel(row, *placed);
    const FightTarget* wanted = FightTargetOf(row);
    const LiveTarget* live = LiveTargetOf(row);
    engine::GameObject* control = wanted ? FightControl(*wanted) : live ? LiveControl(*live) : nullptr;
    auto* frame = GameObjectAt(kCutOut) ? GameObjectAt(kCutOut)->parent() : nullptr;
    if (!control || !frame) return std::nullopt;
    if (live) followed_ = engine::Handle<engine::GameObject>(control);
    const engine::Vector3 at = frame->InverseTransformPoint(control->position());
    return engine::Vector3{at.x, at.y, 0};
  }

  // The panel moves the hand and the cut-out onto its control; the cut-out's new place is the target.
  std::optional<engine::Vector3> PlacedByPanel(int32_t row, const PanelPlacedRows& placed) const {
    auto* panel = ShownPanel(placed.panel);
    auto* cut = GameObjectAt(kCutOut);
    if (!panel || !cut) return std::nullopt;
    const Value args[] = {Value(row), Value::Weak(GameObjectAt(kHand)), Value::Weak(cut)};
    Value done;
    if (!panel->InvokeMember(placed.member, args, done) || !done.IsBool() || !done.AsBool()) return std::nullopt;
    const engine::Vector3 at = cut->localPosition();
    return engine::Vector3{at.x, at.y, 0};
  }

  // Whether an object's centre lies on the screen (the design height fills it; the width follows the screen's).
  static bool OnScreen(engine::GameObject* object) {
    engine::GameObject* root = object;
    while (root && !root->GetComponent<engine::ui::UIRoot>()) root = root->parent();
    if (!root) return true;
    const engine::Vector3 at = root->InverseTransformPoint(object->position());
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float halfWidth = h > 0 ? engine::ui::UIRoot::kDesignHeight * 0.5f * w / h : 0;
    return std::abs(at.x) <= halfWidth && std::abs(at.y) <= engine::ui::UIRoot::kDesignHeight * 0.5f;
  }

  // The object under a shown panel that holds a live row's list; none while the panel is not shown.
  static engine::GameObject* LiveHolder(const LiveTarget& wanted) {
    auto* panel = ShownPanel(wanted.panel);
    return panel ? panel->gameObject()->FindChild(wanted.holder) : nullptr;
  }
  static engine::GameObject* LiveControl(const LiveTarget& wanted) {
    auto* holder = LiveHolder(wanted);
    if (!holder) return nullptr;
    std::vector<engine::GameObject*> pressable;
    for (auto* child : holder->children()) {
      auto* behaviour = child->GetComponent<ui::QoScirptBehaviour>();
      if (!behaviour || behaviour->scriptFileName != wanted.rowClass || !child->activeInHierarchy()) continue;
      auto* press = wanted.press.empty() ? child : child->FindChild(wanted.press);
      if (!press || !press->activeInHierarchy()) continue;
      if (!wanted.wanted.empty()) {
        Value answer;
        if (!behaviour->InvokeMember(wanted.wanted, {}, answer) || !answer.IsBool() || !answer.AsBool()) continue;
      }
      if (!OnScreen(press)) continue;  // a long list scrolled to the player's place holds rows far off it
      pressable.push_back(PressObject(press));
    }
    std::stable_sort(pressable.begin(), pressable.end(), [](engine::GameObject* a, engine::GameObject* b) {
      const engine::Vector3 pa = a->position(), pb = b->position();
      if (std::lround(pa.y) != std::lround(pb.y)) return pa.y > pb.y;
      return pa.x < pb.x;
    });
    return wanted.index < pressable.size() ? pressable[wanted.index] : nullptr;
  }

  static engine::GameObject* FightControl(const FightTarget& wanted) {
    auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelBattle);
    if (!scene || !scene->gameObject() || !scene->gameObject()->activeInHierarchy()) return nullptr;
    for (auto* behaviour : scene->gameObject()->GetComponentsInChildren<ui::QoScirptBehaviour>()) {
      if (behaviour->scriptFileName != wanted.panelClass) continue;
      auto* record = net::AsRecord(behaviour->GetObject(std::string(kFighterRecord)));
      if (!record || record->GetInt(kFighterPosition, 0) != wanted.position) continue;
      return PressObject(behaviour->gameObject());
    }
    return nullptr;
  }

  engine::GameObject* LeaderHead() const {
    auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel);
    if (!city || !city->gameObject() || !city->gameObject()->activeInHierarchy()) return nullptr;
    Value heads = city->GetObject(std::string(home::kLeaderHeads));
    if (!heads.IsMap()) return nullptr;
    const std::string id = std::to_string(SecondLeader() ? kSecondLeaderId : kFirstLeaderId);
    const Value* icon = heads.AsMap().Get(id);
    return icon ? icon->ObjectAs<engine::GameObject>() : nullptr;
  }

 public:
  // A mask object's four pieces ("Top", "Bottom", "Left", "Right") around a free rectangle; a zero rectangle
  // closes the hole.
  static void PlaceHole(engine::GameObject* mask, engine::Vector3 centre, float width, float height) {
    if (!mask) return;
    constexpr float kFar = 800;
    width = std::max(width, 0.0f), height = std::max(height, 0.0f);
    const float left = centre.x - width / 2, right = centre.x + width / 2;
    const float bottom = centre.y - height / 2, top = centre.y + height / 2;
    auto place = [mask](const char* name, float x0, float y0, float x1, float y1) {
      auto* piece = mask->FindChild(name);
      if (!piece) return;
      piece->SetLocalPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
      const int width = static_cast<int>(std::lround(x1 - x0)), height = static_cast<int>(std::lround(y1 - y0));
      if (auto* widget = piece->GetComponent<engine::ui::Widget>()) widget->SetDimensions(width, height);
      if (auto* box = piece->GetComponent<engine::ui::BoxCollider>())
        box->SetSize({static_cast<float>(width), static_cast<float>(height), 0});
    };
    place("Top", -kFar, top, kFar, kFar);
    place("Bottom", -kFar, -kFar, kFar, bottom);
    place("Left", -kFar, bottom, left, top);
    place("Right", right, bottom, kFar, top);
  }

 private:
  int32_t row_ = 0;
  int32_t generation_ = 0;
  double placeSince_ = 0, placeStarted_ = 0;
  // A live row's list as last seen: its number of rows, its place and its last shown row's place.
  struct ListLayout {
    size_t rows = 0;
    engine::Vector3 at, last;
  };
  std::optional<ListLayout> layout_;
  // The list row a live row was placed on, and whether the row's step was drawn.
  engine::Handle<engine::GameObject> followed_;
  bool placed_ = false;
};

// The guide controller: its template's object 0 is the overlay, object 1 the mask layer.
class TutorialGuide : public ui::PanelBase, public GuideWorld {
 public:
  static constexpr std::string_view kClassName = "TutorialGuide";
  enum Object : size_t { kStepDisplay, kMaskLayer };

  void StartLine(int32_t line) { machine_.StartLine(line); }
  void NextTutorial() { machine_.NextTutorial(); }
  void ContinueWaitingStep() { machine_.ContinueWaitingStep(); }
  void HideStep() { machine_.HideStep(); }
  void HideMask() { machine_.HideMask(); }
  // Run by the guide's own delayed call after step 85: only while the line still waits there.
  void FinishAtLine9() { machine_.DelayedStep(); }
  void SetLine(int32_t line) { machine_.SetLine(line); }
  void SetStep(int32_t step) { machine_.SetStep(step); }
  void SetLineAndStep(int32_t line, int32_t step) { machine_.SetLine(line), machine_.SetStep(step); }
  void FinishLine16IfPending() { machine_.FinishLine16IfPending(); }
  int32_t ToUnixSeconds(int64_t dateTime) {
    const int64_t epoch8 = core::Ticks::kUnixEpoch + app::Global::kDisplayZoneSeconds * core::Ticks::kPerSecond;
    return static_cast<int32_t>((dateTime - epoch8) / core::Ticks::kPerSecond);
  }
  int32_t line() const { return machine_.line(); }
  int32_t step() const { return machine_.step(); }

  // GuideWorld over the engine.
  int32_t GetInt(std::string_view key) override { return ui::GlobalStore().GetInt(key, 0); }
  void SetInt(std::string_view key, int32_t value) override { ui::GlobalStore().SetInt(key, value); }
  void ShowRow(int32_t argument, int32_t row) override {
    ++rowCall_;
    shownArgument_ = argument, shownRow_ = row, covered_ = false;
    DrawRow(argument, row);
    WatchCover(rowCall_);
  }
  // While a row is up, a summary that opens in front of it (a fight's level-up, shown a moment after the result
  // closed) would hide the box and the hand: the step goes behind the whole mask until the player taps the summary
  // away, then the row is drawn again.
  void WatchCover(int32_t call) {
    if (call != rowCall_) return;
    const bool covered = PanelShown(panel::PopupLevelUp);
    if (covered && !covered_) {
      covered_ = true;
      SetActive(GameObjectAt(kStepDisplay), false);
      PanelTutorialGuide::PlaceHole(GameObjectAt(kMaskLayer), {0, 0, 0}, 0, 0);
      SetActive(GameObjectAt(kMaskLayer), true);
    } else if (!covered && covered_) {
      covered_ = false;
      DrawRow(shownArgument_, shownRow_);
    }
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("WatchCover", {Value(call)}, kCoverPollSeconds);
  }
  void DrawRow(int32_t argument, int32_t row) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const RowPlacement placed = PlaceRow(row, RowInt(row, column::Pos), RowFloat(row, column::offscale), w, h);
    if (auto* object = gameObject()) {
      object->SetLocalPosition(placed.position);
      object->SetLocalScale({placed.scale, placed.scale, 1});
    }
    if (ui::GlobalStore().GetCsvString(kTutorialTable, RowKey(row), column::Txt).empty() &&
        ui::GlobalStore().GetCsvString(kTutorialTable, RowKey(row), column::HandX).empty())
      core::Logger::LogWarning("TutorialGuide: ST_Tutorial has no row " + std::to_string(row));
    // The guide's mask leaves the row's target free (a step its panel places moves the hole after).
    PanelTutorialGuide::PlaceHole(GameObjectAt(kMaskLayer),
                                  engine::Vector3{RowFloat(row, column::CPX), RowFloat(row, column::CPY), 0},
                                  RowFloat(row, column::CPWidth), RowFloat(row, column::CPHeight));
    auto* display = GameObjectAt(kStepDisplay);
    if (display) {
      display->SetActive(true);
      if (auto* overlay = display->GetComponent<ui::QoScirptBehaviour>()) {
        Value arg(row);
        overlay->MemberCall("SetData", std::span<const Value>(&arg, 1));
      }
    }
    if (RowBool(row, column::IsAlpha)) {
      if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("HideMask", {}, RowFloat(row, column::delay));
      return;
    }
    ShowMask(KeepsMask(argument));
  }
  void ShowStep(bool shown) override {
    ++rowCall_;  // the row shown last is gone: its watch ends
    SetActive(GameObjectAt(kStepDisplay), shown);
    // A hidden step's mask is whole: no hole stays over the control the step pointed at.
    if (!shown) PanelTutorialGuide::PlaceHole(GameObjectAt(kMaskLayer), {0, 0, 0}, 0, 0);
  }
  void ShowMask(bool shown) override {
    if (!shown) return SetActive(GameObjectAt(kMaskLayer), false);
    SetActive(GameObjectAt(kMaskLayer), true);
  }
  void PlayStory(int32_t story) override {
    // A story covers the whole screen: the mask's hole closes under it.
    PanelTutorialGuide::PlaceHole(GameObjectAt(kMaskLayer), {0, 0, 0}, 0, 0);
    auto* player = ShowOnPop(panel::PanelStoryDialog, {0, 0, -500});
    if (!player) {
      core::Logger::LogWarning("TutorialGuide: no story player for story " + std::to_string(story));
      return;
    }
    Value arg(story);
    player->MemberCall("PlayStory", std::span<const Value>(&arg, 1));
  }
  void ClosePanel(std::string_view name) override { ui::QoScirptBehaviour::CloseHotUpdatePanel(name, false); }
  bool PanelCached(std::string_view name) override { return ui::QoScirptBehaviour::HasHotUpdatePanel(name); }
  bool PanelShown(std::string_view name) override { return ui::QoScirptBehaviour::IsHotUpdatePanelShown(name); }
  void CallPanel(std::string_view name, std::string_view member, std::vector<std::string> args) override {
    auto* target = ui::QoScirptBehaviour::FindHotUpdatePanel(name);
    if (!target) return;
    std::vector<Value> values;
    for (auto& text : args) values.emplace_back(std::move(text));
    target->MemberCall(member, values);
  }
  void OpenPanel(std::string_view name, float z, int32_t setData) override {
    auto* opened = ShowOnMain(name, {0, 0, z});
    if (!opened) {
      // A panel of a later feature: the step moves on without it.
      core::Logger::LogInfo("TutorialGuide: " + std::string(name) + " not opened");
      return;
    }
    if (setData != 0) {
      Value arg(setData);
      opened->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }
  void ShowMainLayer(bool shown) override {
    if (shown)
      ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    else
      ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  void PlayNormalMusic() override {
    if (auto* music = app::QoMain::gMusicControl.Get()) app::QoMain::MemberCall(music, "PlayNormalBGM", {});
  }
  void Send(int32_t func, int32_t value) override {
    const char* op = func == 4014   ? "SendTutorialStep"
                     : func == 4020 ? "SendLevelGuideStep"
                                    : "SendLevelGuideBranchStep";
    CallNetwork(op, {Value(value)});
  }
  void CallDelayed(std::string_view member, float seconds) override {
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed(member, {}, seconds);
  }
  void CallBattle(std::string_view member, float seconds) override {
    auto* scene = engine::GameObject::Find(app::SceneName::kBattleField);
    auto* field = scene ? scene->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    if (!field) return;
    if (seconds <= 0) return field->MemberCall(member);
    // Delayed by the guide itself, so the call is dropped once the player has answered the step: a quick answer
    // resumes the fight first, and a later pause would then freeze it for good.
    if (auto* self = dsb())
      self->MemberCallDelayed("CallBattleAtStep", {Value(std::string(member)), Value(GetInt(kTutorialStep))}, seconds);
  }
  // The mask layer's hole over a control that its own panel placed.
  void PlaceMaskHole(float x, float y, float width, float height) {
    PanelTutorialGuide::PlaceHole(GameObjectAt(kMaskLayer), {x, y, 0}, width, height);
  }
  void CallBattleAtStep(const std::string& member, int32_t step) {
    if (GetInt(kTutorialStep) == step) CallBattle(member, 0);
  }
  std::optional<int32_t> AccountInt(std::string_view field) override {
    auto* account = protocol::StoredAccount();
    if (!account) return std::nullopt;
    return static_cast<int32_t>(account->GetObject(field, Value()).ToInt64().value_or(0));
  }
  std::optional<int32_t> AccountCounter(std::string_view entry) override {
    auto* account = protocol::StoredAccount();
    if (!account) return std::nullopt;
    return account->GetMapInt(kAccountCounters, entry, 0);
  }
  void SetAccountCounter(std::string_view entry, int32_t value) override {
    if (auto* account = protocol::StoredAccount()) account->SetMapInt(kAccountCounters, entry, value);
  }
  int32_t ServerSwitchBits() override {
    auto* server = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
    return server ? static_cast<int32_t>(server->GetObject(kSwitchBits, Value()).ToInt64().value_or(0)) : 0;
  }
  int64_t NowSeconds() override {
    // The client's clock corrected by the server's offset, back in the server's frame.
    return (app::Global::GetDisplayNow() - core::Ticks::kUnixEpoch) / core::Ticks::kPerSecond -
           app::Global::kDisplayZoneSeconds;
  }

 private:
  static constexpr float kCoverPollSeconds = 0.1f;
  TutorialMachine machine_{*this};
  // The row shown last (for its redraw once uncovered), the call that showed it, and whether a summary covers it.
  int32_t shownArgument_ = 0, shownRow_ = 0, rowCall_ = 0;
  bool covered_ = false;
};

}  // namespace

void RegisterTutorialGuide() {
  using engine::binding::ClassBinding;
  {
    using G = TutorialGuide;
    ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(G::kClassName)))
        .Method("StartLine", &G::StartLine)
        .Method("NextTutorial", &G::NextTutorial)
        .Method("ContinueWaitingStep", &G::ContinueWaitingStep)
        .Method("HideStep", &G::HideStep)
        .Method("_4NRX", &G::HideStep)
        .Method("HideMask", &G::HideMask)
        .Method("FinishAtLine9", &G::FinishAtLine9)
        .Method("SetLine", &G::SetLine)
        .Method("SetStep", &G::SetStep)
        .Method("SetLineAndStep", &G::SetLineAndStep)
        .Method("FinishLine16IfPending", &G::FinishLine16IfPending)
        .Method("ToUnixSeconds", &G::ToUnixSeconds)
        .Method("CallBattleAtStep", &G::CallBattleAtStep)
        .Method("WatchCover", &G::WatchCover)
        .Method("PlaceMaskHole", &G::PlaceMaskHole)
        .Method("line", &G::line)
        .Method("step", &G::step);
  }
  {
    using O = PanelTutorialGuide;
    ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(O::kClassName)))
        .Method("SetData", &O::SetData)
        .Method("PlaceOnControl", &O::PlaceOnControl)
        .Method("PlaceOnLeaderHead", &O::PlaceOnControl)
        .Method("PlaceOnControlAgain", &O::PlaceOnControlAgain)
        .Method("Reveal", &O::Reveal)
        .Method("PlayVoice", &O::PlayVoice)
        .Method("row", &O::row);
  }
}

}  // namespace game::campaign::tutorial

// The guide's step machine: the transition table (one row per line, step and trigger, with its effects and next
// step over a small effect vocabulary), the lines' first steps, and the machine that walks it over a world seam.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::campaign::tutorial {

// What makes a row run: S the line's first step (run by StartLine), P the player's action (NextTutorial from a
// panel), W a panel change (ContinueWaitingStep), D a delayed call of the guide on itself.
enum Trigger : uint8_t { kStart = 1, kPlayer = 2, kWait = 4, kDelayed = 8 };

enum class Effect : uint8_t {
  Row,            // ShowRow(a)
  NextRow,        // ShowRow(0)
  Hide,           // the step display goes, the mask stays
  NoMask,         // the mask goes too
  MaskShown,      // the mask layer shown
  Story,          // story a
  Save,           // tutorialLine = a, tutorialStep = b
  StepIs,         // tutorialStep = a
  LineIs,         // tutorialLine = a
  Close,          // close template `name` without deleting it
  MainBack,       // RestoreMain on the city when cached (a 0) or shown (a 1); the main layer shown with its tween
  RestoreMain,    // RestoreMain on the city when cached (a 0) or shown (a 1)
  ShowMain,       // the main layer shown with its tween
  HideMain,       // the main layer hidden
  NormalMusic,    // the normal music
  CloseList,      // the fixed list of panels closed
  LevelNext,      // a pending level guide, else finish (saving (a, b) first when a is not -1)
  Send4014,       // SendTutorialStep(a)
  Send4020,       // SendLevelGuideStep(a)
  Send4021,       // SendLevelGuideBranchStep(a)
  Mark,           // levelGuideMark = a
  Bits,           // branchGuideBits |= a
  Open,           // template `name` on the main layer at z b (SetData(a) after when a is not 0)
  CitySetData,    // the city's SetData with template `name` (the city opened when needed)
  CityOpened,     // the city's OnSubPanelOpened with template `name`
  CallDelayed,    // the guide's member `name` after b seconds
  BattleDelayed,  // the battle scene's member `name` after b seconds
  Battle,         // the battle scene's member `name` now
  Finish,         // FinishGuide
  FinishAtLine9,  // save (9, 90), finish
  OnlyWhenLine,   // the rest of the row runs only while tutorialLine is a (the step stays otherwise)
  Interlude,      // line 10's end: the optional interlude (line 11) or 4014 {12} and a level guide
  ChapterSelect,  // line 14's start: the chapter selection shown over the city
};

struct Op {
  Effect effect;
  int32_t a = 0;
  int32_t b = 0;
  std::string_view name = {};
};

// The next state a row leaves: line (kKeep leaves it) and step (kKeep: the row's effects decided).
inline constexpr int32_t kKeep = -1000;
struct StepRow {
  int32_t line;
  int32_t step;
  uint8_t triggers;
  std::vector<Op> ops;
  int32_t nextLine = kKeep;
  int32_t nextStep = kKeep;
};

// Every row of the table, in the order of the lines.
const std::vector<StepRow>& StepTable();
// The row for (line, step) run by `trigger`; null when the table has none.
const StepRow* FindStep(int32_t line, int32_t step, Trigger trigger);
// The first step of a line that StartLine runs; none for lines outside the table.
std::optional<int32_t> FirstStep(int32_t line);
// The rows whose mask stays shown after the step is drawn (for any other argument the mask goes).
bool KeepsMask(int32_t row);

// What the machine acts on; the guide panel implements it over the engine, the tests record it.
class GuideWorld {
 public:
  virtual ~GuideWorld() = default;
  virtual int32_t GetInt(std::string_view key) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void ShowRow(int32_t argument, int32_t row) = 0;  // the argument (0 or a row) and the row it resolved to
  virtual void ShowStep(bool shown) = 0;                    // object 0
  virtual void ShowMask(bool shown) = 0;                    // object 1
  virtual void PlayStory(int32_t story) = 0;
  virtual void ClosePanel(std::string_view name) = 0;
  virtual bool PanelCached(std::string_view name) = 0;
  virtual bool PanelShown(std::string_view name) = 0;
  virtual void CallPanel(std::string_view name, std::string_view member, std::vector<std::string> textArguments) = 0;
  virtual void OpenPanel(std::string_view name, float z, int32_t setDataArgument) = 0;
  virtual void ShowMainLayer(bool shown) = 0;
  virtual void PlayNormalMusic() = 0;
  virtual void Send(int32_t func, int32_t value) = 0;
  virtual void CallDelayed(std::string_view member, float seconds) = 0;
  virtual void CallBattle(std::string_view member, float seconds) = 0;
  // The account record's fields; none when there is no account record.
  virtual std::optional<int32_t> AccountInt(std::string_view field) = 0;
  virtual std::optional<int32_t> AccountCounter(std::string_view entry) = 0;
  virtual void SetAccountCounter(std::string_view entry, int32_t value) = 0;
  virtual int32_t ServerSwitchBits() = 0;
  // Unix seconds of the server-corrected clock.
  virtual int64_t NowSeconds() = 0;
};

// The panels CloseGuidePanels closes, in its order.
std::span<const std::string_view> GuidePanels();

// The account's age in days at `nowSeconds` for its creation stamp, both in the fixed UTC+8 zone (day 1 is the
// creation day).
int32_t AccountAgeDays(int64_t createTime, int64_t nowSeconds);

class TutorialMachine {
 public:
  explicit TutorialMachine(GuideWorld& world) : world_(world) {}

  int32_t line() const { return line_; }
  int32_t step() const { return step_; }
  int32_t row() const { return row_; }

  void StartLine(int32_t line);
  void NextTutorial();
  void ContinueWaitingStep();
  void DelayedStep();  // the table's D rows (the guide's own delayed calls)
  void HideStep();
  void HideMask();
  void FinishGuide();
  void FinishAtLine9();
  void SaveProgress(int32_t line, int32_t step);
  bool StartPendingLevelGuide();
  int32_t GetAccountAgeDays();
  void CloseGuidePanels();
  void ShowRow(int32_t row);
  void SetLine(int32_t line) { line_ = line; }
  void SetStep(int32_t step) { step_ = step; }
  void FinishLine16IfPending();

 private:
  void Run(Trigger trigger);
  // False when the rest of the row is not to run.
  bool Apply(const Op& op);

  GuideWorld& world_;
  int32_t line_ = -1, step_ = -1, row_ = 0;
  bool started_ = false;  // a row started a line: its own next step is not applied
};

}  // namespace game::campaign::tutorial

// PanelYongDuoQiBao: a game position of a stone chapter, played against its general by rock-paper-scissors or a
// dice duel for the position's rewards. The first try is free, later ones are paid after a confirmation, a won
// position is closed; the stack plays the bout and the panel shows its outcome.
#include <algorithm>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/GearGems.h"
#include "game/rules/StoneChapterRules.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace sc = rules::stonechapter;

namespace {

namespace path {
// Child paths below the panel's own object, resolved through w(). The prompts, answers and choices
// sit under Hands or Dice, so showing or hiding one of those two switches a whole view.
constexpr std::string_view title = "Title", handsPrompt = "Hands/Prompt", dicePrompt = "Dice/Prompt", hands = "Hands",
                           dice = "Dice", rewards = "Rewards", mine = "Hands/Answer/Mine", answer = "Hands/Answer",
                           theirHand = "Hands/Answer/Theirs", diceAnswer = "Dice/Answer",
                           theirDie = "Dice/Answer/Theirs", myDie = "Dice/Answer/Mine", choices = "Hands/Choices";
}
namespace boutmsg {
// Text keys passed to Msg. paidTry is filled with the retry price; diceEffect and handEffect are
// filled with a die or hand number, and the resulting text is what LoadEffect gets as the effect
// to load.
constexpr std::string_view titleHands = "MSG_TREASURE_TITLE_HANDS", titleDice = "MSG_TREASURE_TITLE_DICE",
                           pickHand = "MSG_TREASURE_PICK_HAND", rollPrompt = "MSG_TREASURE_ROLL_PROMPT",
                           won = "MSG_TREASURE_WON_ALREADY", paidTry = "MSG_TREASURE_PAID_TRY",
                           diceEffect = "MSG_TREASURE_DICE_EFFECT", handEffect = "MSG_TREASURE_HAND_EFFECT",
                           resultWon = "MSG_TREASURE_RESULT_WON", resultLost = "MSG_TREASURE_RESULT_LOST",
                           resultTie = "MSG_TREASURE_RESULT_TIE";
}
// Registration, the template alias and Close all use this one name, so the panel is closed under
// the same name it was registered with.
constexpr std::string_view kPanel = protocol::gempanel::PanelYongDuoQiBao;
// Seconds between showing both sides' answers and running ShowRewards and Refresh. Closing stays
// refused for the same time.
constexpr float kResultAfter = 2.0f;
// The reward cells' row starts at kRewardOrigin of their holder, one cell step apart; the result text stands at
// kResultAt of each view.
constexpr engine::Vector3 kRewardOrigin{6, 7, -10}, kResultAt{-5, 50, -30};
constexpr float kRewardStep = 100;
// Method names in the order of the choice toggles. They are looked up as text, so they must match
// the names bound in RegisterYongDuoQiBao.
constexpr const char* kPickMembers[] = {"PickStone", "PickShear", "PickCloth"};

// Any value other than cloth or shear gives the stone sprite, including 0 for no pick, so
// ShowRoundResult tests for 0 before calling this.
std::string_view HandSprite(int32_t hand) {
  return hand == sc::kCloth ? "cloth" : (hand == sc::kShear ? "shear" : "stone");
}

}  // namespace

// One instance serves both games, with type_ choosing the view and the message sent. SetData must
// run first, since the table lookups, the price and the request all read the ids it stores. A bout
// then goes from Challenge to SendBout, and the reply enters at ShowRoundResult, which blocks
// closing until the delayed Refresh.
class PanelYongDuoQiBao : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The index is capped at 2, so a toggle beyond the third would bind to PickCloth instead of
    // reading past the array.
    generals::BindToggles(dsb(), w().At(path::choices),
                          [](int32_t i) { return std::string(kPickMembers[std::min(i, 2)]); });
  }

  // Resets the panel for one position. The fields are stored before anything is drawn because
  // FillRewards reads chapterId_ and position_ through the table helpers.
  void SetData(int32_t type, int32_t generalId, int32_t chapterId, int32_t position) {
    type_ = type, generalId_ = generalId, chapterId_ = chapterId, position_ = position;
    hand_ = 0;
    closeAllowed_ = true;
    // A type that is neither game leaves the title and background as they were and hides both
    // views.
    const bool hands = type == sc::kRockPaperScissors;
    if (type == sc::kRockPaperScissors || type == sc::kDice) {
      w().Text(path::title, Msg(hands ? boutmsg::titleHands : boutmsg::titleDice));
      LoadPicture(gameObject(), "Bg", "YongDuoQiBao", "bg.png");
    }
    // The picture's object takes the picture's name once loaded, so the texture is kept, not found by its path.
    if (!opponent_.Get())
      if (auto* body = w().Get<engine::ui::UITexture>("Opponent"))
        opponent_ = engine::Handle<engine::ui::UITexture>(body);
    if (auto* body = opponent_.Get())
      boot::QoResourceManager::LoadImage("CharFull", CharText(generalId, "bodyicon"), body);
    // Needs the new chapter and position, so it cannot move above the assignments at the top.
    FillRewards();
    w().Show(path::hands, hands);
    w().Show(path::dice, type == sc::kDice);
    // The answers of an earlier bout stay hidden until ShowRoundResult shows the one for the
    // current type.
    w().Show(path::answer, false);
    w().Show(path::diceAnswer, false);
    w().Text(path::handsPrompt, Msg(boutmsg::pickHand));
    w().Text(path::dicePrompt, Msg(boutmsg::rollPrompt));
    for (auto p : {path::handsPrompt, path::dicePrompt}) w().Show(p, true);
  }

  // The games among the chapter's positions up to this one name its reward columns.
  int32_t CountBattlesBefore() const { return sc::GamesUpTo(Battles(), position_); }
  int32_t GameOrdinal() const { return sc::GameOrdinal(Battles(), position_); }
  // The chapter's position value selects an account entry, whose id comes as text and is turned
  // into a number. One entry covers several games, and GameOrdinal picks out this one's count.
  int32_t GetPaidTries() const {
    return sc::PaidTries(AccountEntry(std::stoi(sc::PaidTriesEntry(ChapterPos()))), GameOrdinal());
  }
  int32_t RetryPrice() const { return sc::RetryPrice(GetPaidTries()); }

  void PickStone(bool on) { Pick(on, sc::kStone); }
  void PickShear(bool on) { Pick(on, sc::kShear); }
  void PickCloth(bool on) { Pick(on, sc::kCloth); }

  // The order of the tests matters. A clear free-try bit sends the bout at once, with no question.
  // Once that bit is set, a won position only gets a tip, and one not yet won goes on to the paid
  // confirmation.
  void Challenge() {
    const int64_t flags = AccountEntry(std::stoi(sc::FlagsEntry(ChapterPos())));
    if ((flags & sc::FreeTryBit(position_)) == 0) return SendBout();
    if ((flags & sc::WonBit(position_)) != 0) return generals::Tip(Msg(boutmsg::won));
    ConfirmPaidTry();
  }
  void ConfirmPaidTry() {
    // The box receives the method's name and calls it on this panel's script object, so SendBout
    // must stay bound under that name. The price appears only in the text; the request itself does
    // not carry it.
    app::QoMain::ShowConfirmBoxForScript("SendBout", Msg(boutmsg::paidTry, {std::to_string(RetryPrice())}), dsb());
  }
  void SendBout() {
    // Positions count from 0 here and from 1 in the request: position_ 2 in chapter 5 is sent as 5
    // and 3. Only the hand game adds a third value, the current pick.
    if (type_ == sc::kDice) generals::CallProcessNetwork("SendStoneDice", {Value(chapterId_), Value(position_ + 1)});
    if (type_ == sc::kRockPaperScissors)
      generals::CallProcessNetwork("SendStoneRockPaperScissors",
                                   {Value(chapterId_), Value(position_ + 1), Value(hand_)});
  }

  // The stack's answer: both sides' dice, or the house's hand beside the one picked here, then 2 s later the result
  // text and the rewards.
  void ShowRoundResult(int32_t result, const Value& ids, const Value& counts, int32_t mine, int32_t theirs) {
    // Close does nothing from here until Refresh sets the flag again.
    closeAllowed_ = false;
    result_ = result;
    if (type_ == sc::kDice) {
      // Removes the dice of the previous bout first, otherwise the new effects would be added
      // beside them.
      for (auto p : {path::theirDie, path::myDie})
        if (auto* holder = w().At(p)) app::Global::DestroyChildrenImmediate(holder);
      w().Show(path::dicePrompt, false);
      w().Show(path::diceAnswer, true);
      boot::QoResourceManager::LoadEffect(Msg(boutmsg::diceEffect, {std::to_string(theirs)}), w().At(path::theirDie),
                                          {0, 0, -10});
      boot::QoResourceManager::LoadEffect(Msg(boutmsg::diceEffect, {std::to_string(mine)}), w().At(path::myDie),
                                          {0, 0, -10});
    } else if (type_ == sc::kRockPaperScissors) {
      if (auto* holder = w().At(path::theirHand)) app::Global::DestroyChildrenImmediate(holder);
      w().Show(path::handsPrompt, false);
      w().Show(path::answer, true);
      // The player's side shows the hand picked on this panel; the reply only decides the outcome.
      if (auto* sprite = w().Get<engine::ui::UISprite>(path::mine); sprite && hand_ != 0)
        sprite->SetSpriteName(std::string(HandSprite(hand_)));
      boot::QoResourceManager::LoadEffect(Msg(boutmsg::handEffect, {std::to_string(theirs)}), w().At(path::theirHand),
                                          {0, 0, -10});
    }
    // ShowRewards is called later without arguments, so the lists wait in these fields.
    pendingIds_ = ids, pendingCounts_ = counts;
    if (auto* b = dsb()) {
      // The popup is queued only when both values are non-empty lists; a bout without rewards goes
      // straight to Refresh.
      if (ids.IsList() && counts.IsList() && !ids.AsList().empty() && !counts.AsList().empty())
        b->MemberCallDelayed("ShowRewards", {}, kResultAfter);
      b->MemberCallDelayed("Refresh", {Value(result)}, kResultAfter);
    }
  }
  void ShowRewards() {
    if (auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelGetRewardsShow, home::PopLayer(),
                                                                engine::Vector3{0, 0, -150})) {
      std::vector<Value> args{pendingIds_, pendingCounts_};
      popup->MemberCall("SetData", args);
    }
  }
  // Ends the bout: closing is allowed again and the prompts are reused for the result. A result
  // that is neither won nor lost reads as a tie.
  void Refresh(int32_t result) {
    closeAllowed_ = true;
    const std::string text = Msg(result == sc::kWon    ? boutmsg::resultWon
                                 : result == sc::kLost ? boutmsg::resultLost
                                                       : boutmsg::resultTie);
    // Both prompts get the text, so no test of the type is needed; the one inside the hidden view
    // is not seen.
    for (auto p : {path::handsPrompt, path::dicePrompt}) {
      w().Show(p, true);
      if (auto* label = w().At(p)) label->SetLocalPosition(kResultAt);
      w().Text(p, text);
    }
  }
  void Close() {
    if (closeAllowed_) ui::QoScirptBehaviour::CloseHotUpdatePanel(kPanel, false);
  }

  int32_t hand() const { return hand_; }
  bool closeAllowed() const { return closeAllowed_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  // Read from the table on each call, so it follows chapterId_ after a new SetData. A missing row
  // or column gives an empty list.
  std::vector<int32_t> Battles() const {
    return ui::GlobalStore()
        .GetCsvIntList(sc::ST_StoneChapter, std::to_string(chapterId_), sc::battle)
        .value_or(std::vector<int32_t>{});
  }
  int32_t ChapterPos() const {
    return ui::GlobalStore().GetCsvInt(sc::ST_StoneChapter, std::to_string(chapterId_), sc::chapterPos).value_or(0);
  }
  // A toggle switching off also reports here; ignoring it keeps the new pick whichever of the two
  // toggles reports first.
  void Pick(bool on, int32_t hand) {
    if (on) hand_ = hand;
  }
  void FillRewards() {
    auto* holder = w().At(path::rewards);
    if (!holder) return;
    // Clearing comes before the checks below, so a position without usable rewards shows an empty
    // row, not the previous position's cells.
    app::Global::DestroyChildrenImmediate(holder);
    // The game count is the suffix of the column names: with a count of 2, the ids come from the
    // rewardIds column ending in 2 and the amounts from the rewardNums column ending in 2.
    const std::string n = std::to_string(CountBattlesBefore()), row = std::to_string(chapterId_);
    const auto ids = ui::GlobalStore().GetCsvIntList(sc::ST_StoneChapter, row, std::string(sc::rewardIds) + n);
    const auto nums = ui::GlobalStore().GetCsvIntList(sc::ST_StoneChapter, row, std::string(sc::rewardNums) + n);
    // Equal lengths are required because the loop uses one index for both lists.
    if (!ids || !nums || ids.value().empty() || ids.value().size() != nums.value().size()) return;
    for (size_t k = 0; k < ids.value().size(); ++k) {
      engine::Vector3 at = kRewardOrigin;
      // Cells run to the right from the origin: x is 6, 106, 206 for the first three.
      at.x += kRewardStep * static_cast<float>(k);
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneItemShow, holder, at)) {
        std::vector<Value> args{Value(ids.value()[k]), Value(nums.value()[k]), Value(0)};
        cell->MemberCall("SetData", args);
      }
    }
  }

  int32_t type_ = 0, generalId_ = 0, chapterId_ = 0, position_ = 0, hand_ = 0, result_ = 0;
  bool closeAllowed_ = true;
  Value pendingIds_, pendingCounts_;
  engine::Handle<engine::ui::UITexture> opponent_;
};

// Apart from OnPanelInit, each method is bound under two names that lead to the same function, so
// a change to one binding belongs in its pair too. The two properties have getters only.
void RegisterYongDuoQiBao() {
  using P = PanelYongDuoQiBao;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kPanel)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("_rd_v", &P::SetData)
      .Method("CountBattlesBefore", &P::CountBattlesBefore)
      .Method("_bOyN", &P::CountBattlesBefore)
      .Method("GameOrdinal", &P::GameOrdinal)
      .Method("_hEyw", &P::GameOrdinal)
      .Method("GetPaidTries", &P::GetPaidTries)
      .Method("_4Lmp", &P::GetPaidTries)
      .Method("RetryPrice", &P::RetryPrice)
      .Method("_tYKl", &P::RetryPrice)
      .Method("PickStone", &P::PickStone)
      .Method("_vuKp", &P::PickStone)
      .Method("PickShear", &P::PickShear)
      .Method("_SkJ3", &P::PickShear)
      .Method("PickCloth", &P::PickCloth)
      .Method("_5qS0", &P::PickCloth)
      .Method("Challenge", &P::Challenge)
      .Method("_zeC9", &P::Challenge)
      .Method("ConfirmPaidTry", &P::ConfirmPaidTry)
      .Method("_bTFZ", &P::ConfirmPaidTry)
      .Method("SendBout", &P::SendBout)
      .Method("_CJam", &P::SendBout)
      .Method("ShowRoundResult", &P::ShowRoundResult)
      .Method("_AN_d", &P::ShowRoundResult)
      .Method("ShowRewards", &P::ShowRewards)
      .Method("_dofb", &P::ShowRewards)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("Close", &P::Close)
      .Method("_UDEP", &P::Close)
      .Property("hand", &P::hand)
      .Property("closeAllowed", &P::closeAllowed);
  ui::QoScirptBehaviour::AddTemplateAlias("_ou1n", std::string(kPanel));
}

}  // namespace game::minigames

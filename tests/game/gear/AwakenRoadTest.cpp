// From login to the shop's awakening box against the local stack, headless and in-process: the free opening, ten
// boxes with keys, ten more for gold from the result's "again", the charge shop when the gold runs short (from the
// result and from the box), the two notes, the shard shop, the drop preview, and a quest claimed from the quest
// list; each checked in the world.
#include <cctype>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "engine/ui/Texture.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/AwakenRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace aw = game::rules::awaken;

// Builds one long list of named steps that press through the awakening box and compares what the
// panels show with the account and items held in the world. Steps written as a bare condition hold
// the road until that state is reached, while check() calls inside a step note a mismatch and
// leave the step's own result alone. The order is part of the test: keys, gold and the opening
// count carry over from step to step, so an added or moved opening changes the numbers expected
// after it. The fixture sets the starting stock, and the single test spends it down until a ten
// can no longer be paid.
constexpr std::string_view kBox = "PanelJueXingBox";
constexpr std::string_view kResult = "PanelAwakenReward";
constexpr std::string_view kQuests = "PanelAwakenQuestList";
constexpr std::string_view kPreview = "PanelAwakenDropPreview";
constexpr std::string_view kCharge = "PanelChargeShop";
constexpr std::string_view kRefreshShop = "PanelRefreshShop";
constexpr std::string_view kChatStrip = "PanelMainChatBar";

// Reads the world's account and the panels for the road below. The numbers given in Arrange are
// the base of the sums the steps expect, so change them together.
class AwakenRoadTest : public GeneralsRoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    // 1000 gold pays for one ten at 680 and leaves 320, which is too little for a second. The free
    // part starts at 0, so the total is exactly 1000.
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"money":200000,"gmoney":1000,"gmoneyFree":0})");
    // Twelve keys cover one ten and leave two, which takes the next ten over to gold while a
    // single opening can still be paid with a key.
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(aw::kKeyItem)}, {"count", Value(12)}}));
    // The draw source is a plain counter: 0, 1, 2 and so on, kept inside the lambda. The drawn
    // numbers therefore repeat from run to run.
    options.boxDraw = [n = uint64_t{0}]() mutable { return n++; };
  }
  std::string ShotsFolder() const override { return "gear"; }
  // Reads one number from the awakening entries nested in the world's account, not from the
  // client's own store, so a step sees what the stack has really recorded.
  int Entry(std::string_view entry) { return Nested(WorldAccount(), aw::kAccountEntries, entry); }
  // The states are keyed by the quest number written as text, hence to_string.
  int QuestState(int quest) { return Nested(WorldAccount(), aw::awakenQuestStates, std::to_string(quest)); }
  // Adds both kinds of gold, so the steps need not know which of the two a purchase draws from
  // first.
  int Gold() { return WorldAccount("gmoney") + WorldAccount("gmoneyFree"); }
  // The name of the texture object of a price's icon: the loader names it after the folder and the image it shows.
  static std::string PriceIcon(std::string_view panel, std::string_view price) {
    // A missing panel, price or texture gives an empty name. ShowsImage then says no, so the check
    // fails with a readable message and not with a crash.
    auto* object = Child(panel, price);
    auto* texture = object ? object->GetComponentInChildren<engine::ui::UITexture>(true) : nullptr;
    return texture ? texture->gameObject()->name() : "";
  }
  // True when the name starts with "Item" plus the image and no further digit follows. For image
  // "item900" the prefix is "Itemitem900": a name "Itemitem900_x" matches, while "Itemitem9001"
  // does not, since it belongs to a longer number.
  static bool ShowsImage(const std::string& name, const std::string& image) {
    const std::string prefix = "Item" + image;
    return name.rfind(prefix, 0) == 0 && (name.size() == prefix.size() || !std::isdigit(name[prefix.size()]));
  }
  // Looks at the whole chain of parents, so an object switched on under a hidden parent counts as
  // not active. A path that is not found gives false as well.
  static bool Active(std::string_view panel, std::string_view path) {
    auto* object = Child(panel, path);
    return object && object->activeInHierarchy();
  }
};

// The lambdas here capture locals by reference and run later, inside run.Run. Anything they use
// has to be declared in this scope and outlive that call, as tools, row and coins do.
TEST_F(AwakenRoadTest, BoxesOpenForFreeWithKeysAndGoldAndAQuestIsClaimed) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // Wraps the tool without passing a result on, so a step that calls it goes on to its remaining
  // checks and its screenshot.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto msg = [](std::string_view key) { return ui::GlobalStore().GetMsg(key); };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Shop", "PanelShop", 10);
  steps.push_back({"press the box tab", [&] { return press("PanelShop", "Tabs/ShopTab6"); }});
  steps.push_back({"the box panel shown", [&] { return Shown(kBox); }});
  steps.push_back({"the box settles", settle(20)});
  steps.push_back({"a free opening waits", [&] {
                     check(LabelText(kBox, "OneTitle") == msg("MSG_AWAKEN_BOX_FREE_TITLE"),
                           "title " + LabelText(kBox, "OneTitle"));
                     // The label reads held over needed: 12 keys held, 10 needed for a ten.
                     check(LabelText(kBox, "TenPrice/Label") == "12/10", "ten " + LabelText(kBox, "TenPrice/Label"));
                     check(Active(kBox, "TenHint"), "ten hint");
                     auto* showcase = Child(kBox, "Showcase");
                     check(showcase && showcase->children().size() == 5, "five showcase cells");
                     return tools.Shoot("awaken-box");
                   }});
  steps.push_back({"the free box", [&] { return press(kBox, "OpenOne"); }});
  // Three facts together prove the opening was free: the free use is recorded, gold is still 1000
  // and all 12 keys are left.
  steps.push_back({"the free opening used, nothing paid",
                   [&] { return Entry(aw::freeUsedEntry) == 1 && Gold() == 1000 && WorldItem(aw::kKeyItem) == 12; }});
  steps.push_back({"one result shown", [&] { return Shown(kResult) && Active(kResult, "Result/One"); }});
  steps.push_back({"the result settles", settle(20)});
  steps.push_back({"still one opening", [&] {
                     check(Entry(aw::progressEntry) == 1, "progress " + std::to_string(Entry(aw::progressEntry)));
                     // The next single opening is priced in keys, one needed out of the 12 that
                     // the free opening left untouched.
                     check(LabelText(kResult, "Result/Price/Label") == "12/1",
                           "price " + LabelText(kResult, "Result/Price/Label"));
                     return tools.Shoot("awaken-result-one");
                   }});
  steps.push_back({"close the result", [&] { return press(kResult, "Result/CloseButton"); }});
  // Waits for both the result to go and the title to change, because the box must have taken in
  // the used free opening before the next press.
  steps.push_back({"back at the box, the free opening gone",
                   [&] { return !Shown(kResult) && LabelText(kBox, "OneTitle") == msg("MSG_AWAKEN_BOX_OPEN_ONE"); }});
  steps.push_back({"ten with keys", [&] { return press(kBox, "OpenTen"); }});
  // 12 - 10 = 2 keys, and the count goes from 1 to 1 + 10 = 11.
  steps.push_back({"ten keys spent", [&] { return WorldItem(aw::kKeyItem) == 2 && Entry(aw::progressEntry) == 11; }});
  steps.push_back({"ten results shown", [&] { return Shown(kResult) && Active(kResult, "Result/Ten"); }});
  steps.push_back({"the ten settle", settle(20)});
  steps.push_back(
      {"ten cells and the gold price", [&] {
         // With two keys left a ten can't be paid in keys, so the price turns from a held/needed
         // pair into a plain amount of gold.
         check(LabelText(kResult, "Result/Price/Label") == "680", "price " + LabelText(kResult, "Result/Price/Label"));
         check(LabelText(kResult, "Result/AgainButton/Caption") == msg("MSG_AWAKEN_RESULT_AGAIN_TEN"), "again caption");
         return tools.Shoot("awaken-result-ten");
       }});
  steps.push_back({"ten again, for gold", [&] { return press(kResult, "Result/AgainButton"); }});
  // 1000 - 680 = 320 gold, and the count goes from 11 to 21. The two keys stay, as the icon check
  // below and the key count after the quest claim rely on.
  steps.push_back({"680 gold spent", [&] { return Gold() == 320 && Entry(aw::progressEntry) == 21; }});
  steps.push_back(
      {"the box's prices change currency", [&] {
         // The two buttons choose their currency separately: two keys still cover one opening, so
         // that price keeps the key's icon, while the ten has moved to gold.
         check(ShowsImage(PriceIcon(kBox, "OnePrice"), "item4104"), "one price icon " + PriceIcon(kBox, "OnePrice"));
         check(ShowsImage(PriceIcon(kBox, "TenPrice"), "item900"), "ten price icon " + PriceIcon(kBox, "TenPrice"));
         return true;
       }});
  steps.push_back({"a fresh result", [&] { return Shown(kResult) && Active(kResult, "Result/Ten"); }});
  steps.push_back({"the fresh result settles", settle(20)});
  // 320 gold and two keys pay for no ten: the result's "again" asks to go to the charge shop.
  auto answerOk = [&](const std::string& what) {
    // The message box is looked up when the step runs, since none exists while the list is being
    // built and two different ones are answered on this road. With no box open, PressObjectAt gets
    // a null object.
    auto* box = app::QoMain::messageBoxGo.Get();
    return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, what);
  };
  // Appends the same four steps at the place where it is called. It runs while the list is built,
  // once for the way in from the result and once for the way in from the box.
  auto closeChargeShop = [&] {
    steps.push_back({"the charge shop settles", settle(20)});
    steps.push_back({"the charge shop covers the box", [&] { return tools.DrawsAbove(kCharge, kBox); }});
    steps.push_back({"close the charge shop", [&] { return press(kCharge, "CloseButton"); }});
    steps.push_back({"the charge shop closed", [&] { return !Shown(kCharge); }});
  };
  steps.push_back({"ten again without the gold", [&] { return press(kResult, "Result/AgainButton"); }});
  steps.push_back({"the result's charge question", [&] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"settle the result's question", settle(10)});
  steps.push_back({"go to the charge shop from the result", [&] { return answerOk("result charge OK"); }});
  // The result has to be removed altogether, not just hidden, which is why HasHotUpdatePanel is
  // asked and not Shown. Gold at 320 and the count at 21 show that the refused ten cost and opened
  // nothing.
  steps.push_back({"the charge shop over the box, the result removed", [&] {
                     return Shown(kCharge) && !ui::QoScirptBehaviour::HasHotUpdatePanel(kResult) && Shown(kBox) &&
                            Gold() == 320 && Entry(aw::progressEntry) == 21;
                   }});
  closeChargeShop();
  steps.push_back({"the box settles again", settle(10)});
  // A quest can be claimed by now: 901 needs one opening and 21 have been made.
  steps.push_back({"the quest hint lit", [&] { return Active(kBox, "QuestButton/Hint"); }});
  // The box's own ten button asks the same.
  steps.push_back({"ten from the box without the gold", [&] { return press(kBox, "OpenTen"); }});
  steps.push_back({"the box's charge question", [&] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"settle the box's question", settle(10)});
  steps.push_back({"go to the charge shop from the box", [&] { return answerOk("box charge OK"); }});
  // Gold and count are compared again because this refusal goes through the box's own button, a
  // different path from the result's "again".
  steps.push_back({"the charge shop, nothing opened",
                   [&] { return Shown(kCharge) && Gold() == 320 && Entry(aw::progressEntry) == 21; }});
  closeChargeShop();
  // The two notes show and hide themselves.
  steps.push_back({"the first note", [&] { return press(kBox, "Note1Button"); }});
  steps.push_back({"the first note shown", [&] { return Active(kBox, "Note1") && !Active(kBox, "Note2"); }});
  steps.push_back({"screenshot the note", [&] { return tools.Shoot("awaken-note"); }});
  // No press comes between this step and the one that saw the note, so it passes when the note
  // goes away by itself.
  steps.push_back({"the first note hides itself", [&] { return !Active(kBox, "Note1"); }});
  steps.push_back({"the second note", [&] { return press(kBox, "Note2Button"); }});
  steps.push_back({"the second note shown", [&] { return Active(kBox, "Note2"); }});
  steps.push_back({"the second note hides itself", [&] { return !Active(kBox, "Note2"); }});
  // The shard shop.
  steps.push_back({"the shard shop", [&] { return press(kBox, "ShardShopButton"); }});
  // The panel's name alone doesn't tell which shop is open, so the shop id in the global store is
  // compared too. The default 0 stands for no id stored.
  steps.push_back({"the shard shop shown", [&] {
                     return Shown(kRefreshShop) && ui::GlobalStore().GetInt("refreshShopId", 0) == aw::kShardShop;
                   }});
  steps.push_back({"the shard shop settles", settle(20)});
  steps.push_back({"the shard shop's goods", [&] {
                     auto* goods = Child(kRefreshShop, "Scroll/Goods");
                     check(goods && goods->childCount() > 0, "shard shop goods");
                     return tools.Shoot("awaken-shard-shop");
                   }});
  steps.push_back({"the shard shop covers the box", [&] { return tools.DrawsAbove(kRefreshShop, kBox); }});
  // A full-screen panel over the main screen covers its chat strip as well.
  steps.push_back({"the shard shop covers the chat strip", [&] { return tools.DrawsAbove(kRefreshShop, kChatStrip); }});
  steps.push_back({"the box covers the chat strip", [&] { return tools.DrawsAbove(kBox, kChatStrip); }});
  steps.push_back({"close the shard shop", [&] { return press(kRefreshShop, "CloseButton"); }});
  // The box must still be shown underneath, as the next steps press its buttons.
  steps.push_back({"the shard shop closed", [&] { return !Shown(kRefreshShop) && Shown(kBox); }});

  steps.push_back({"the drop preview", [&] { return press(kBox, "PreviewButton"); }});
  steps.push_back({"the preview shown", [&] { return Shown(kPreview); }});
  steps.push_back({"the preview settles", settle(10)});
  steps.push_back({"tiers 1 and 2 listed", [&] {
                     auto* grid = Child(kPreview, "List/Clip/Grid");
                     check(grid && grid->children().size() == 11, "eleven drops");
                     return tools.Shoot("awaken-preview");
                   }});
  steps.push_back({"close the preview", [&] { return press(kPreview, "CloseButton"); }});
  steps.push_back({"the preview closed", [&] { return !Shown(kPreview); }});

  // The cell's name ends in the quest number. The string is used by several later steps through a
  // reference.
  const std::string row = "List/Clip/Grid/OneJueXingBoxQuest901";
  steps.push_back({"the quest list", [&] { return press(kBox, "QuestButton"); }});
  steps.push_back({"the list shown", [&] { return Shown(kQuests); }});
  steps.push_back({"the list settles", settle(10)});
  steps.push_back({"two quests claimable", [&] {
                     check(Active(kQuests, row + "/ClaimButton"), "901 claimable");
                     check(LabelText(kQuests, row + "/Progress") == "1/1",
                           "901 " + LabelText(kQuests, row + "/Progress"));
                     // The 21 is the same total as the progress entry: 1 free, 10 for keys and 10
                     // for gold. It falls short of 30, so this quest must offer no claim button.
                     check(LabelText(kQuests, "List/Clip/Grid/OneJueXingBoxQuest903/Progress") == "21/30", "903");
                     check(!Active(kQuests, "List/Clip/Grid/OneJueXingBoxQuest903/ClaimButton"), "903 open");
                     return tools.Shoot("awaken-quests");
                   }});
  int coins = 0;
  steps.push_back({"claim 901", [&] {
                     // The money is read just before the press, so the next step can test the gain
                     // of 5000 without knowing the balance.
                     coins = WorldAccount("money");
                     return press(kQuests, row + "/ClaimButton");
                   }});
  // All three must hold in the world: the quest's state, 5000 more money, and one more key on the
  // two left, which makes 3.
  steps.push_back({"claimed in the world", [&] {
                     return QuestState(901) == aw::kClaimed && WorldAccount("money") == coins + 5000 &&
                            WorldItem(aw::kKeyItem) == 3;
                   }});
  // Here the client is tested after the world: the rewards panel is up, and the row has swapped
  // its button for the stamp.
  steps.push_back({"the rewards and the claimed stamp", [&] {
                     return Shown("PanelGetRewardsShow") && !Active(kQuests, row + "/ClaimButton") &&
                            Active(kQuests, row + "/Stamp");
                   }});
  steps.push_back({"the rewards settle", settle(30)});
  steps.push_back({"screenshot the claim", [&] { return tools.Shoot("awaken-quest-claimed"); }});
  steps.push_back({"close the rewards", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"close the list", [&] { return press(kQuests, "CloseButton"); }});
  steps.push_back({"the list closed", [&] { return !Shown(kQuests); }});
  // The steps are moved into the player, so the list must be complete before this line.
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  // The capture has to exist before the run starts, because the final check gets the log along
  // with the player and the tools.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  ExpectRoadFinished(status, player, log, tools, {kBox, kResult, kQuests, kPreview, "OneAwakenQuest"});
}

}  // namespace

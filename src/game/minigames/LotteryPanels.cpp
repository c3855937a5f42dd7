// The draw, wheel and vote panels registered by class name.
#include "game/minigames/LotteryPanels.h"

#include <string>
#include <utility>

#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

// Gathers the registration of the draw, wheel, vote and other event panels behind one call, then
// gives templates further names. The registrars are declared here rather than in the header, so
// code including the header sees only RegisterLotteryPanels. That function runs them first and
// then hands its alias pairs to QoScirptBehaviour one by one, as plain text on both sides.
void RegisterDrawLotsEvent();
void RegisterRecruitPanels();
void RegisterHeroShowcase();
void RegisterLuckyWheel();
void RegisterFortuneWheel();
void RegisterHeroVote();
void RegisterBoardGame();
void RegisterYongDuoQiBao();
void RegisterWhackAMole();
void RegisterProtectionFee();
void RegisterAllServerHunt();

// In each pair the alias comes first and the template name second; two aliases lead to
// PanelHeroShowcase. A constant's text can differ from its identifier: OneItemShow holds
// PanelItemShow, so _yci_ maps to PanelItemShow. Literals are wrapped in string_view because the
// braced list needs one pair type throughout. A new panel needs its registrar declared above and
// called here.
void RegisterLotteryPanels() {
  RegisterDrawLotsEvent();
  RegisterRecruitPanels();
  RegisterHeroShowcase();
  RegisterLuckyWheel();
  RegisterFortuneWheel();
  RegisterHeroVote();
  RegisterBoardGame();
  RegisterYongDuoQiBao();
  RegisterWhackAMole();
  RegisterProtectionFee();
  RegisterAllServerHunt();
  // The names the guide's table and the content call the templates by.
  for (const auto& [alias, name] : {std::pair{panel::kHallGuideAlias, panel::PanelHeroShowcase},
                                    std::pair{std::string_view("_w7jj"), panel::PanelHeroShowcase},
                                    std::pair{std::string_view("_h7df"), panel::PanelDrawLotsEvent},
                                    std::pair{std::string_view("_pvjn"), panel::PanelRecruit},
                                    std::pair{std::string_view("_rrlz"), panel::PanelLuckyWheel},
                                    std::pair{std::string_view("_wwa5"), panel::PanelFortuneWheel},
                                    std::pair{std::string_view("_l0vv"), std::string_view("PanelHeroVote")},
                                    std::pair{std::string_view("_jikc"), std::string_view("OneVoteCandidateRow")},
                                    // Templates of other panels these open by their opaque names.
                                    std::pair{std::string_view("_sojl"), panel::PanelGeneralObtained},
                                    std::pair{std::string_view("_fez0"), panel::PanelTreasureCatalog},
                                    std::pair{std::string_view("_yci_"), panel::OneItemShow},
                                    std::pair{std::string_view("_rglv"), panel::PanelGetRewardsShow},
                                    std::pair{std::string_view("_8aax"), panel::PanelItemSource},
                                    std::pair{std::string_view("_b2ro"), panel::TutorialGuide},
                                    std::pair{std::string_view("_xdkr"), panel::MainCityPanel}})
    ui::QoScirptBehaviour::AddTemplateAlias(std::string(alias), std::string(name));
}

}  // namespace game::minigames

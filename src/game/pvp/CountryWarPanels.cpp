// The country war's camp pop-up OneCountryWarSides: the player's own camp and the other side by side, a caption by the
// player's camp, and the change of camp through the typed confirmation.
#include <string>
#include <string_view>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CountryWarRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::pvp {

using core::Value;
namespace cw = rules::countrywar;

namespace {

constexpr std::string_view kSides = "OneCountryWarSides", kTypedConfirm = "PanelTypedConfirm";
// The camps' names (by camp) and the caption for a player of each camp.
constexpr std::string_view kCampNames[2] = {"MSG_ROLE_AREA_0", "MSG_ROLE_AREA_1"};
constexpr std::string_view kCaptions[2] = {"MSG_COUNTRY_SIDES_CAPTION_EAST", "MSG_COUNTRY_SIDES_CAPTION_WEST"};
constexpr std::string_view kEmblems[2] = {"east", "west"};

class OneCountryWarSides : public ui::PanelBase {
  enum Label : size_t { kOwnName, kOtherName, kCaption };
  enum Sprite : size_t { kOwnEmblem, kOtherEmblem };

 public:
  static constexpr std::string_view kClassName = kSides;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { ShowSides(); }
  // Position 0 is the player's own camp, 1 the other.
  void ShowSides() {
    auto* account = protocol::StoredAccount();
    if (!account) return;
    const int32_t own = account->GetInt(rules::account::campSide, cw::kEast) == cw::kWest ? cw::kWest : cw::kEast;
    const int32_t other = own == cw::kWest ? cw::kEast : cw::kWest;
    auto& store = ui::GlobalStore();
    SetLabel(kOwnName, store.GetMsg(kCampNames[own]));
    SetLabel(kOtherName, store.GetMsg(kCampNames[other]));
    SetLabel(kCaption, store.GetMsg(kCaptions[own]));
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kOwnEmblem)) s->SetSpriteName(std::string(kEmblems[own]));
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kOtherEmblem)) s->SetSpriteName(std::string(kEmblems[other]));
  }
  // The typed confirmation sends the change and closes both pop-ups.
  void OpenChangeSide() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kTypedConfirm, home::MainLayer(), engine::Vector3{0, 0, -500});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kSides, false); }
};

}  // namespace

void RegisterCountryWarPanels() {
  RegisterCountryWarField();
  using S = OneCountryWarSides;
  engine::binding::ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("OnPanelShow", &S::OnPanelShow)
      .Method("ShowSides", &S::ShowSides)
      .Method("OpenChangeSide", &S::OpenChangeSide)
      .Method("Close", &S::Close)
      .Method("CloseSides", &S::Close);
}

}  // namespace game::pvp

// PanelTournamentLineup: one side plate of the battle scene (name, head in its battle frame, level digits, the
// tournament title and top-three tip), filled once when a fight begins, from the account, the opponent of the
// fight's kind, the watched tournament match or the stage's boss.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::pvp {

using core::Value;

namespace {

// Widgets under the plate.
constexpr std::string_view kName = "Name", kCaption = "Caption", kTip = "Tip", kFrame = "Frame",
                           kInnerFrame = "InnerFrame", kTitle = "Title", kTitleBack = "TitleBack",
                           kLevelRow = "Level/Digits", kDiamondRow = "Diamonds", kHighlight = "Highlight",
                           kHead = "Head";
constexpr int kDiamonds = 5;
// Store entries the plate reads: the duel's opponent and the watched tournament match.
constexpr std::string_view kDuelBannerRecord = protocol::pvp::duelBannerRecord, kWatchWest = "tourneyWatchWest",
                           kWatchEast = "tourneyWatchEast", kWatchGroup = "tourneyWatchGroup";
constexpr std::string_view kTopTipKey = "MSG_WANZHEDAHUI_TIPS_TOP_";
constexpr std::string_view kBattleTable = "ST_Battle", kCharTable = "ST_Char";
constexpr std::string_view kAppearance = "appearance", kNickName = "nickName", kLevel = "level";

net::DynNetObject* StoredRecord(std::string_view key) {
  return net::AsRecord(ui::GlobalStore().GetObject(key, Value()));
}

// The general of a packed appearance code.
int32_t GeneralOf(int64_t v) {
  if (v <= 10000) return static_cast<int32_t>(v);
  const int64_t g = (v / 10000) % 10000;
  return static_cast<int32_t>(1000 + g % 100);
}

}  // namespace

class PanelTournamentLineup : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelTournamentLineup";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(int64_t battleType, int64_t battleId, std::string name, int64_t headCode, int64_t level, bool leftSide) {
    const PanelWidgets w{gameObject()};
    const int64_t watchGroup = ui::GlobalStore().GetInt(kWatchGroup, 0);
    const std::string row = std::to_string(battleId);
    auto battleText = [&](std::string_view column) {
      return ui::GlobalStore().GetCsvString(kBattleTable, row, column);
    };
    skin_ = 0;
    modelId_ = 0;
    if (leftSide) {
      w.Show(kCaption, false);
      if (battleType == 8 && watchGroup >= 1) {
        if (auto* r = StoredRecord(kWatchWest)) {
          w.Text(kName, EscapeTags(r->GetString(kNickName, "")));
          FillLevel(r->GetInt(kLevel, 0), 10, true);
          FromAppearance(r->GetInt(kAppearance, 0));
          Frame(0);
        }
      } else if (auto* a = protocol::StoredAccount()) {
        w.Text(kName, EscapeTags(a->GetString(rules::account::nickName, "")));
        ShowTitleOf(a);
        const bool second = a->GetInt(rules::account::leaderKind, 0) != 0;
        const int64_t appearance = a->GetInt(kAppearance, 0);
        // An account without a look code shows its lead general.
        if (appearance > 0)
          FromAppearance(appearance);
        else
          modelId_ = second ? rules::kSecondLeader : rules::kFirstLeader;
        Frame(LeaderQuality(second ? rules::kSecondLeader : rules::kFirstLeader));
        FillLevel(a->GetInt(rules::account::LV, 0), 10, true);
      }
    } else if (battleType == 2 || battleType == 9 || battleType == 10) {
      if (auto* r = StoredRecord(protocol::pvp::pvpTarget)) {
        w.Show(kLevelRow, true);
        w.Show(kCaption, false);
        w.Text(kName, EscapeTags(r->GetString(kNickName, "")));
        ShowTitleOf(r);
        const int64_t appearance = r->GetInt(kAppearance, 0);
        FromAppearance(appearance);
        FillLevel(r->GetInt(kLevel, 0), 0, false);
        Frame(static_cast<int>((appearance % 10000) / 100));
      }
    } else if (battleType == 1 || (battleType == 7 && watchGroup == 0)) {
      w.Show(kLevelRow, false);
      w.Show(kCaption, true);
      Frame(0);
      w.Text(kName, battleText("name"));
      modelId_ = static_cast<int32_t>(battleType == 7 ? battleId - 1 : battleId);
    } else if (battleType == 8 && watchGroup >= 1) {
      if (auto* r = StoredRecord(kWatchEast)) {
        w.Show(kLevelRow, true);
        w.Show(kCaption, false);
        w.Text(kName, EscapeTags(r->GetString(kNickName, "")));
        FillLevel(r->GetInt(kLevel, 0), 0, false);
        FromAppearance(r->GetInt(kAppearance, 0));
        Frame(0);
      }
    } else if (name.empty() || battleType == 6 || battleType == 14) {
      // A boss or a stage: the stage's boss head, its shown name and its frame.
      w.Show(kCaption, true);
      w.Show(kLevelRow, false);
      modelId_ = ui::GlobalStore().GetCsvInt(kBattleTable, row, "Boss_id").value_or(0);
      // A stage without a named boss shows the stage's own name.
      const std::string boss = battleText("showBossName");
      w.Text(kName, boss.empty() ? battleText("name") : boss);
      Frame(ui::GlobalStore().GetCsvInt(kBattleTable, row, "NPCpzhi").value_or(0));
    } else {
      w.Show(kLevelRow, true);
      w.Show(kCaption, false);
      FillLevel(level, 0, false);
      modelId_ = static_cast<int32_t>(headCode / 10000);
      skin_ = static_cast<int32_t>(headCode % 10);
      w.Text(kName, EscapeTags(name));
      Frame(static_cast<int>((headCode % 10000) / 100));
    }
    LoadHead(skin_);
  }

  void ShowOwnPlayer() {
    auto* r = StoredRecord(kDuelBannerRecord);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    w.Show(kLevelRow, true);
    w.Show(kCaption, false);
    w.Text(kName, EscapeTags(r->GetString(kNickName, "")));
    const int64_t v = r->GetInt(kAppearance, 0);
    modelId_ = GeneralOf(v);
    skin_ = static_cast<int32_t>(v % 10);
    Frame(static_cast<int>((v % 10000) / 100));
    FillLevel(r->GetInt(kLevel, 0), 0, false);
    const int64_t look = v % 100;
    const bool ownSkin = (modelId_ == rules::kFirstLeader && look >= 0 && look <= 9) ||
                         (modelId_ == rules::kSecondLeader && look >= 10 && look <= 19);
    LoadHead(ownSkin ? skin_ : 0);
  }

  void ShowTitle(const Value& record) { ShowTitleOf(net::AsRecord(record)); }

  void Flash() {
    PanelWidgets{gameObject()}.Show(kHighlight, true);
    if (auto* b = dsb()) app::QoMain::CallLaterRealTime(b, "HideFlash", {}, 1.0f);
  }
  void HideFlash() { PanelWidgets{gameObject()}.Show(kHighlight, false); }

  int32_t modelId() const { return modelId_; }
  int32_t skin() const { return skin_; }

 private:
  void ShowTitleOf(const net::DynNetObject* r) {
    if (!r) return;
    const PanelWidgets w{gameObject()};
    const int64_t appearance = r->GetInt(kAppearance, 0);
    auto* title = w.Get<engine::ui::UISprite>(kTitle);
    CallNetwork("SetTitleSprite", {Value(appearance), Value::Weak(title), Value(false)});
    if (title) w.Show(kTitleBack, title->gameObject()->activeSelf());
    if (appearance >= 100000000 && appearance < 400000000)
      w.Text(kTip, ui::GlobalStore().GetMsg(std::string(kTopTipKey) + std::to_string(appearance / 100000000)));
  }

  void FromAppearance(int64_t v) {
    modelId_ = GeneralOf(v);
    skin_ = static_cast<int32_t>(v % 10);
  }

  static int LeaderQuality(int32_t general) {
    const Value map = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    const Value* entry = map.IsMap() ? map.AsMap().Get(std::to_string(general)) : nullptr;
    auto* record = entry ? net::AsRecord(*entry) : nullptr;
    return record ? record->GetInt("quality", 0) : 0;
  }

  void FillLevel(int64_t level, float shift, bool placeFirst) {
    auto* row = PanelWidgets{gameObject()}.At(kLevelRow);
    if (!row) return;
    if (placeFirst) row->SetLocalPosition({1, 0, 0});
    app::Global::ShowDigitSprites(row, static_cast<int32_t>(level), shift);
  }

  void Frame(int quality) {
    const PanelWidgets w{gameObject()};
    core::ValueList frames{Value::Weak(w.Get<engine::ui::UISprite>(kFrame)),
                           Value::Weak(w.Get<engine::ui::UISprite>(kInnerFrame))};
    core::ValueList diamonds;
    for (int i = 0; i < kDiamonds; ++i)
      diamonds.push_back(Value::Weak(w.Get<engine::ui::UISprite>(std::string(kDiamondRow) + "/D" + std::to_string(i))));
    CallNetwork("SetBattleQualityFrame",
                {Value(quality), Value(std::move(frames)), Value(std::move(diamonds)), Value::Weak(w.At(kDiamondRow))});
  }

  // The head: ST_Char's "CharHead" of the general, with a leader's skin number before ".png".
  void LoadHead(int32_t skin) {
    auto* texture = PanelWidgets{gameObject()}.Get<engine::ui::UITexture>(kHead);
    if (!texture) return;
    std::string file = ui::GlobalStore().GetCsvString(kCharTable, std::to_string(modelId_), "CharHead");
    // Without a head picture the plate shows no empty frame either.
    const PanelWidgets w{gameObject()};
    for (std::string_view frame : {kFrame, kInnerFrame}) w.Show(frame, !file.empty());
    texture->gameObject()->SetActive(!file.empty());
    if (file.empty()) return;
    if ((modelId_ == rules::kFirstLeader || modelId_ == rules::kSecondLeader) && skin >= 1) {
      if (const size_t dot = file.find(".png"); dot != std::string::npos)
        file.replace(dot, 4, "_" + std::to_string(skin) + ".png");
    }
    boot::QoResourceManager::LoadImage2("CharHead", file, texture, {0, 0, 1, 1}, false, false, "Mask", "Mask",
                                        "battlePartnerMask");
  }

  int32_t modelId_ = 0;
  int32_t skin_ = 0;
};

void RegisterTournamentLineup() {
  using P = PanelTournamentLineup;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("ShowOwnPlayer", &P::ShowOwnPlayer)
      .Method("ShowStoredOpponent", &P::ShowOwnPlayer)
      .Method("ShowTitle", &P::ShowTitle)
      .Method("Flash", &P::Flash)
      .Method("HideFlash", &P::HideFlash)
      .Property("modelId", &P::modelId)
      .Property("skin", &P::skin);
}

}  // namespace game::pvp

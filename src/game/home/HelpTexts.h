// The help table: the rules texts the rules pop-up shows by number, and the help windows opened by name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game::home::help {

inline constexpr std::string_view PopupHelpText = "PopupHelpText";
inline constexpr std::string_view PanelAllyWarHelp = "PanelAllyWarHelp";
inline constexpr std::string_view PanelWhackAMoleHelp = "PanelWhackAMoleHelp";
inline constexpr std::string_view PanelProtectionFeeHelp = "PanelProtectionFeeHelp";
inline constexpr std::string_view PanelFortuneWheelRules = "PanelFortuneWheelRules";

// Help entry numbers the openers pass to SetData.
inline constexpr int32_t kMonopolyHelp = 1, kAllyWarFieldHelp = 11, kBiddingHelp = 12;

struct HelpEntry {
  int32_t id;
  std::string_view titleKey, textKey;
};

inline constexpr std::array kHelpEntries = {
    HelpEntry{kMonopolyHelp, "MSG_BOARD_TITLE", "MSG_BOARD_HELP"},
    HelpEntry{kAllyWarFieldHelp, "MSG_HELP_ALLY_WAR_TITLE", "MSG_HELP_ALLY_WAR_TEXT"},
    HelpEntry{kBiddingHelp, "MSG_HELP_BIDDING_TITLE", "MSG_HELP_BIDDING_TEXT"},
};
// What an unknown number shows.
inline constexpr HelpEntry kMissingHelp{0, "MSG_HELP_MISSING_TITLE", "MSG_HELP_MISSING_TEXT"};

// Null when the table has no entry `id`.
const HelpEntry* FindHelpEntry(int32_t id);

// The opaque names the help windows are also opened by.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kHelpAliases = {{
    {"_put9", PopupHelpText},
    {"_4pof", PanelFortuneWheelRules},
    {"_fqon", PanelWhackAMoleHelp},
    {"_xyh5", PanelProtectionFeeHelp},
}};

}  // namespace game::home::help

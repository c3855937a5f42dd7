// The draw, wheel and vote requests (4001, 4045, 4052, 5501, 5503, 5505) and the vote family's replies (5500).
#pragma once

#include <span>
#include <string_view>

#include "app/Global.h"

namespace game::protocol {

class ProcessNetwork;

// The opaque spellings content calls the keys of the draws, wheels and vote by: each answers what its readable key
// holds, in the global stores and the records' getters of its kind, or (kind Count) in ProcessNetwork's bool store.
struct KeyAlias {
  app::KeyMapKind kind;
  std::string_view alias, key;
};
std::span<const KeyAlias> LotteryKeyAliases();
// Makes every alias of the table answer (the protocol's registration does it for its ProcessNetwork).
void RegisterLotteryKeyAliases(ProcessNetwork& processNetwork);

namespace lotterypanel {
inline constexpr std::string_view PanelHeroVote = "PanelHeroVote";
}  // namespace lotterypanel
namespace lotterystore {
// The global int store: the rows leading the vote, first to fourth, as the vote-info reply left them.
inline constexpr std::string_view kVoteLeaders[] = {"voteLeader1", "voteLeader2", "voteLeader3", "voteLeader4"};
// A draw result record's fields (what the stack's draw reply carries; the count is the item count field).
namespace result {
inline constexpr std::string_view kind = "kind", id = "id", value1 = "value1", value2 = "value2";
}  // namespace result
// ProcessNetwork's bool store: the last draw check's answer.
inline constexpr std::string_view kDrawAllowed = "DrawAllowed";
}  // namespace lotterystore

// Registers RequestRecruitDraw, SendLuckyWheel, SendFortuneWheelSpin, SendVoteInfoRequest, SendVote and
// SendVoteBuy, and the handlers CB_VoteInfo (5502), CB_Vote (5504) and CB_VoteBuy (5506).
void RegisterLotteryProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol

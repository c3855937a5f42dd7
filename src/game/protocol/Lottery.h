// The draw, wheel and vote requests (4001, 4045, 4052, 5501, 5503, 5505) and the vote family's replies (5500).
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace lotterypanel {
inline constexpr std::string_view PanelHeroVote = "PanelHeroVote";
}  // namespace lotterypanel
namespace lotterystore {
// The global int store: the rows leading the vote, first to fourth, as the vote-info reply left them.
inline constexpr std::string_view kVoteLeaders[] = {"voteLeader1", "voteLeader2", "voteLeader3", "voteLeader4"};
}  // namespace lotterystore

// Registers RequestRecruitDraw, SendLuckyWheel, SendFortuneWheelSpin, SendVoteInfoRequest, SendVote and
// SendVoteBuy, and the handlers CB_VoteInfo (5502), CB_Vote (5504) and CB_VoteBuy (5506).
void RegisterLotteryProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol

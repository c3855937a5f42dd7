// The whack-a-mole (family 4100) and protection fee (family 4110) requests, registered on ProcessNetwork by their
// readable names and their template member names.
#pragma once

namespace game::protocol {

class ProcessNetwork;
void RegisterMiniGameSenders(ProcessNetwork& processNetwork);
// The whack-a-mole replies (family 4100): the run's turns, its result, the logs, a bought try, the opening.
void RegisterWhackAMoleReplies(ProcessNetwork& processNetwork);
// The protection fee replies (family 4110): the chapter list, a station's and a collect's chapter record.
void RegisterProtectionFeeReplies(ProcessNetwork& processNetwork);

}  // namespace game::protocol

// The alliance activity family of ProcessNetwork: the patrol, its quiz and dice (requests 5271-5281; replies and
// pushes 5272-5282 under CB_AllyPatrolSystem).
#pragma once

namespace game::protocol {

class ProcessNetwork;

// SendAllyPatrolInfoRequest ... SendAllyPatrolDice and the handlers of family 5270.
void RegisterAllianceActivityProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol

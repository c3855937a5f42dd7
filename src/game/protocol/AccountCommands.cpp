// Role creation, the server-opening event and the activity day request.
#include "game/protocol/AccountCommands.h"

#include <string>

#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"

namespace game::protocol {

using core::Value;

namespace {

// The member constants are string views, which do not turn into std::string by themselves, so
// payload keys go through here.
std::string Name(std::string_view member) {
  return std::string(member);
}

}  // namespace

void RegisterAccountCommands(ProcessNetwork& pn) {
  // The handlers below outlive this call and copy this pointer, so the network object must stay
  // alive at its address while they can be called.
  ProcessNetwork* network = &pn;
  namespace Func = rules::Func;
  // The typed name goes as one JSON string, escaped by the encoder: quotes and backslashes arrive as typed.
  pn.RegisterOperation("SendCreateRole", [network](std::string nickName, int32_t actorId, int32_t area) {
    network->SendCommand(network->MakeFuncJson(Func::kSendCreateRole, {{Name(member::nickName), Value(nickName)},
                                                                       {Name(member::actorId), Value(actorId)},
                                                                       {Name(member::area), Value(area)}}));
  });
  // Sends no command: the host gets the log tag directly, so SendCreateRole and this log are two
  // separate calls for the caller.
  pn.RegisterOperation("LogCreateRole", [network] { network->host().LogAccount(accountcmd::kCreateRoleLog); });
  pn.RegisterOperation("RequestServerOpenEvent",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestServerOpenEvent)); });
  // Shows the panel without requesting anything; RequestServerOpenEvent is the separate call that
  // does. The waiting state ends before the panel comes up.
  pn.RegisterOperation("OpenServerOpenEvent", [network] {
    network->host().CloseWaiting(true);
    network->host().ShowPanel(accountcmd::PanelServerOpenEvent, PanelLayer::Main,
                              PanelPosition{0, 0, accountcmd::kServerOpenEventZ});
  });
  // The day travels beside the entry's id, so one command serves every day of an entry.
  pn.RegisterOperation("SendActivityDayRequest", [network](int32_t id, int32_t day) {
    network->SendCommand(network->MakeFuncJson(Func::kSendActivityDayRequest,
                                               {{Name(member::id), Value(id)}, {Name(member::day), Value(day)}}));
  });
}

}  // namespace game::protocol

// Role creation, the skill requests of the general menu, the server-opening event and the activity day request.
#include "game/protocol/AccountCommands.h"

#include <string>

#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"

namespace game::protocol {

using core::Value;

namespace {

std::string Name(std::string_view member) {
  return std::string(member);
}

}  // namespace

void RegisterAccountCommands(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  using Args = std::span<const Value>;
  namespace Func = rules::Func;
  // The typed name goes as one JSON string, escaped by the encoder: quotes and backslashes arrive as typed.
  pn.RegisterOperation("SendCreateRole", [network](Args a) {
    network->SendCommand(network->MakeFuncJson(Func::kSendCreateRole, {{Name(member::nickName), Value(ArgText(a, 0))},
                                                                       {Name(member::actorId), Value(ArgInt(a, 1))},
                                                                       {Name(member::area), Value(ArgInt(a, 2))}}));
    return Value();
  });
  pn.RegisterOperation("LogCreateRole", [network](Args) {
    network->host().LogAccount(accountcmd::kCreateRoleLog);
    return Value();
  });
  pn.RegisterOperation("SendPartnerSkillLevelsRequest", [network](Args a) {
    network->SendCommand(
        network->MakeFuncJson(Func::kSendPartnerSkillLevelsRequest, {{Name(member::partnerId), Value(ArgInt(a, 0))}}));
    return Value();
  });
  pn.RegisterOperation("SendStarSkillUp", [network](Args a) {
    network->SendCommand(
        network->MakeFuncJson(Func::kSendStarSkillUp, {{Name(member::partnerId), Value(ArgInt(a, 0))},
                                                       {Name(member::skillId), Value(ArgInt(a, 1))},
                                                       {Name(member::modeType), Value(ArgInt(a, 2))}}));
    return Value();
  });
  pn.RegisterOperation("RequestServerOpenEvent", [network](Args) {
    network->SendCommand(network->MakeFuncJsonEmpty(Func::kRequestServerOpenEvent));
    return Value();
  });
  pn.RegisterOperation("OpenServerOpenEvent", [network](Args) {
    network->host().CloseWaiting(true);
    network->host().ShowPanel(accountcmd::PanelServerOpenEvent, PanelLayer::Main,
                              PanelPosition{0, 0, accountcmd::kServerOpenEventZ});
    return Value();
  });
  pn.RegisterOperation("SendActivityDayRequest", [network](Args a) {
    network->SendCommand(
        network->MakeFuncJson(Func::kSendActivityDayRequest,
                              {{Name(member::id), Value(ArgInt(a, 0))}, {Name(member::day), Value(ArgInt(a, 1))}}));
    return Value();
  });
}

}  // namespace game::protocol

// Whack-a-mole and protection fee requests: each shows the waiting panel, lists go as one comma-joined text.
#include "game/protocol/MiniGames.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Value.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/CommandIds.h"

namespace game::protocol {

namespace {

using core::Value;
namespace F = game::rules::Func;

// Registers one sender under its readable name and the member name the templates call.
template <typename F>
void Sender(ProcessNetwork& pn, const char* name, const char* member, const F& send) {
  pn.RegisterOperation(name, send);
  pn.RegisterOperation(member, send);
}

}  // namespace

void RegisterMiniGameSenders(ProcessNetwork& pn) {
  ProcessNetwork* self = &pn;
  struct Empty {
    const char* name;
    const char* member;
    int32_t func;
  };
  const Empty empty[] = {{"SendWhackAMoleStart", "_BNRM", F::kSendWhackAMoleStart},
                         {"SendWhackAMoleLogs", "_PXMM", F::kSendWhackAMoleLogs},
                         {"SendWhackAMoleBuyTry", "_MdAd", F::kSendWhackAMoleBuyTry},
                         {"SendWhackAMoleOpen", "_8gKo", F::kSendWhackAMoleOpen},
                         {"SendProtectionFeeOpen", "_WPSK", F::kSendProtectionFeeOpen}};
  for (const Empty& e : empty) {
    const int32_t func = e.func;
    Sender(pn, e.name, e.member, [self, func]() { self->SendCommand(self->MakeFuncJsonEmpty(func)); });
  }
  Sender(pn, "SendWhackAMoleReport", "_4EZL", [self](std::vector<int32_t> ids, std::vector<int32_t> results) {
    self->SendCommand(self->MakeFuncJson(
        F::kSendWhackAMoleReport,
        {{"ids", Value(app::Global::JoinComma(ids))}, {"results", Value(app::Global::JoinComma(results))}}));
  });
  Sender(pn, "SendProtectionFeeStation", "_0WTx", [self](int32_t chapter, std::vector<int32_t> generals) {
    self->SendCommand(
        self->MakeFuncJson(F::kSendProtectionFeeStation,
                           {{"chapterId", Value(chapter)}, {"partnerIds", Value(app::Global::JoinComma(generals))}}));
  });
  Sender(pn, "SendProtectionFeeCollect", "_HwL4", [self](int32_t chapter) {
    self->SendCommand(self->MakeFuncJson(F::kSendProtectionFeeCollect, {{"chapterId", Value(chapter)}}));
  });
}

}  // namespace game::protocol

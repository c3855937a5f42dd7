// Fuzz target: the account records kept per SDK account and the SDK's "#"-split answers (login result, local
// prices); what parses writes back to a text that parses the same, and a refused login says why.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "boot/PlatformSdkBridge.h"
#include "boot/UserSystem.h"

namespace {

// Runs one text through the readers of account records, login results and local prices, each in
// its own check. What a reader accepts is written back and must read the same again, and rules on
// the parsed values are tested along the way. A broken rule aborts the run.
void CheckAccountRecords(std::string_view text) {
  size_t skipped = 0;
  const auto records = boot::ParseAccountRecords(text, skipped);
  // Commas plus one, so "a,b," counts three pieces with the empty last one. Each piece must end up
  // as a record or in skipped, so a repeated server has to be counted as skipped.
  const size_t pieces = text.empty() ? 0 : static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1;
  if (records.size() + skipped != pieces) std::abort();
  for (size_t i = 0; i < records.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (records[i].first == records[j].first) std::abort();  // one record per server
    }
    int32_t level = 0, head = 0, grade = 0, stars = 0;
    (void)boot::UserSystem::ParseRecord(records[i].second, level, head, grade, stars);
  }
  size_t skippedAgain = 0;
  // Text written from accepted records must lose nothing, hence the zero skipped on the second
  // pass.
  if (boot::ParseAccountRecords(boot::AccountRecordsText(records), skippedAgain) != records || skippedAgain != 0) {
    std::abort();
  }
}

void CheckLogin(std::string_view text) {
  auto login = boot::ParseSdkLoginResult(text);
  if (!login) {
    if (login.error().empty()) std::abort();
    return;
  }
  if (login->uid.empty()) std::abort();
  // A "#" inside a field would shift the fields after it, which the comparison below would catch.
  auto again = boot::ParseSdkLoginResult(login->uid + "#" + login->password + "#" + login->channel + "#" +
                                         std::to_string(login->accountType));
  if (!again || again->uid != login->uid || again->password != login->password || again->channel != login->channel ||
      again->accountType != login->accountType) {
    std::abort();
  }
}

void CheckPrices(std::string_view text) {
  const auto prices = boot::ParseLocalPrices(text);
  std::string written;
  for (const auto& [product, price] : prices) {
    if (product.find_first_of(",#") != std::string::npos || price.find_first_of(",#") != std::string::npos) {
      std::abort();
    }
    written += (written.empty() ? "" : ",") + product + "#" + price;
  }
  // With no prices the written text is empty and must again parse to none.
  if (boot::ParseLocalPrices(written) != prices) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckAccountRecords(text);
  CheckLogin(text);
  CheckPrices(text);
  return 0;
}

// Global's time, number, list, formula, text, bit and object helpers.
#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdio>

#include "app/AppKeys.h"
#include "app/Global.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/Text.h"
#include "core/Utf.h"
#include "engine/GameObject.h"
#include "engine/assets/Package.h"
#include "engine/ui/Sprite.h"
#include "net/CsvTable.h"

namespace app {
namespace {

core::Result<core::CivilTime> ServerCivil(int32_t t) {
  auto date = Global::ServerTimeToDate(static_cast<uint32_t>(t));
  if (!date) return core::Fail(date.error());
  return core::ToCivil(*date);
}

}  // namespace

core::Result<int64_t> Global::ServerTimeToDate(uint32_t t) {
  const uint32_t shifted = t + static_cast<uint32_t>(kDisplayZoneSeconds);  // modulo 2^32
  const int64_t ticks = core::Ticks::kUnixEpoch + gClockOffsetTicks + int64_t{shifted} * core::Ticks::kPerSecond;
  if (ticks < 0 || ticks > core::Ticks::kMax) return core::Fail("server time " + std::to_string(t) + " out of range");
  return ticks;
}

int64_t Global::GetNow() {
  return core::WallClock::Default().NowLocalTicks();
}

int64_t Global::GetDisplayNow() {
  return core::WallClock::Default().NowLocalTicks() - gClockOffsetTicks;
}

void Global::MeasureClockOffset(uint32_t serverTime) {
  const int64_t display = core::Ticks::kUnixEpoch +
                          int64_t{static_cast<uint32_t>(serverTime + kDisplayZoneSeconds)} * core::Ticks::kPerSecond;
  gClockOffsetTicks = gLoginClientTime - display;
}

int32_t Global::SecondsBetweenDates(int64_t dt1, int64_t dt2) {
  return static_cast<int32_t>((dt1 - dt2) / core::Ticks::kPerSecond);
}

core::Result<int32_t> Global::SecondsBetween(uint32_t t, int64_t dt) {
  auto date = ServerTimeToDate(t);
  if (!date) return core::Fail(date.error());
  return SecondsBetweenDates(*date, dt);
}

core::Result<int32_t> Global::SecondsBetween(int64_t dt, uint32_t t) {
  auto date = ServerTimeToDate(t);
  if (!date) return core::Fail(date.error());
  return SecondsBetweenDates(dt, *date);
}

core::Result<int32_t> Global::GetMonthIndex(int32_t t) {
  auto civil = ServerCivil(t);
  if (!civil) return core::Fail(civil.error());
  return civil->month - 1;
}

core::Result<int32_t> Global::DaysInMonth(int32_t t) {
  auto civil = ServerCivil(t);
  if (!civil) return core::Fail(civil.error());
  return core::DaysInMonth(civil->year, civil->month);
}

core::Result<int32_t> Global::GetYear(int32_t t) {
  auto civil = ServerCivil(t);
  if (!civil) return core::Fail(civil.error());
  return civil->year;
}

core::Result<int32_t> Global::GetDayOfMonth(int32_t t) {
  auto civil = ServerCivil(t);
  if (!civil) return core::Fail(civil.error());
  return civil->day;
}

std::string Global::FormatHms(int32_t s) {
  std::string out;
  core::AppendHms(out, s);
  return out;
}

std::string Global::FormatMs(int32_t s) {
  std::string out;
  core::AppendTwoDigits(out, s % 3600 / 60);
  out += ':';
  core::AppendTwoDigits(out, s % 60);
  return out;
}

std::string Global::FormatClockHms(int32_t s) {
  return FormatHms(s % 86400);
}

std::string Global::FormatBigNumber(int64_t n) {
  if (n < 100000000) return std::to_string(n);
  return std::to_string(n / 100000000) + GetMsg(MsgKey::kCnNum100000000);
}

std::string Global::ColorCode(const Colorf& color) {
  auto channel = [](float value) {
    int v = static_cast<int>(value * 255.0f);
    return std::clamp(v, 0, 255);
  };
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "[%02X%02X%02X]", channel(color.r), channel(color.g), channel(color.b));
  return buffer;
}

std::string Global::JoinComma(const std::vector<int32_t>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

std::string Global::JoinComma(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += list[i];
  }
  return out;
}

core::Result<std::vector<int32_t>> Global::ParseIntList(std::string_view text) {
  std::vector<int32_t> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(',', start);
    auto item = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    auto value = net::CsvTable::ParseInt(item);
    if (!value) return core::Fail("int list \"" + std::string(text) + "\": " + value.error());
    out.push_back(*value);
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

core::Result<std::map<int32_t, int32_t>> Global::ParseIntPairs(std::string_view text) {
  std::map<int32_t, int32_t> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(' ', start);
    auto piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    auto ints = ParseIntList(piece);
    if (!ints) return core::Fail(ints.error());
    if (ints->size() < 2) return core::Fail("int pair \"" + std::string(piece) + "\" has fewer than two numbers");
    if (!out.emplace((*ints)[0], (*ints)[1]).second)
      return core::Fail("int pairs: " + std::to_string((*ints)[0]) + " used twice");
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

int32_t Global::SumList(const std::vector<int32_t>& list) {
  int64_t sum = 0;
  for (int32_t v : list) sum += v;
  return static_cast<int32_t>(sum);
}

int32_t Global::AverageList(const std::vector<int32_t>& list) {
  if (list.empty()) return 0;
  return SumList(list) / static_cast<int32_t>(list.size());
}

int32_t Global::CalcPromotionValue(int32_t grade, int32_t base) {
  if (grade < 1) return 0;
  int64_t sum = 0;
  for (int32_t k = 1; k <= grade; ++k) sum += k + 2;
  return static_cast<int32_t>(sum * base);
}

int32_t Global::CalcAwakeningValue(int32_t grade, int32_t base) {
  if (grade < 1) return 0;
  int64_t sum = 0;
  for (int32_t k = 1; k <= grade; ++k) sum += k + 1;
  return static_cast<int32_t>(3 * int64_t{base} * sum);
}

int32_t Global::CalcLevelValue(int32_t level, int32_t base) {
  return level >= 1 ? level * base : base;
}

int32_t Global::DisplayWidth(std::string_view text) {
  int32_t width = 0;
  wchar_t one[1];
  for (char16_t unit : core::Utf8ToUtf16Lossy(text)) {
    one[0] = static_cast<wchar_t>(unit);
    width += std::regex_match(one, one + 1, re) ? 2 : 1;
  }
  return width;
}

void Global::ShowDigitSprites(engine::GameObject* root, int32_t value, float oneLength) {
  if (root == nullptr) return;
  auto sprites = root->GetComponentsInChildren<engine::ui::UISprite>(true);
  const std::string digits = std::to_string(value);
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (i < digits.size()) {
      sprites[i]->SetSpriteName(std::string(1, digits[i]));
      sprites[i]->gameObject()->SetActive(true);
    } else {
      sprites[i]->gameObject()->SetActive(false);
    }
  }
  auto position = root->localPosition();
  position.x += oneLength * (static_cast<float>(sprites.size()) - static_cast<float>(digits.size()));
  root->SetLocalPosition(position);
}

core::Result<std::string> Global::GetLocalIp() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return core::Fail("host name not available");
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  addrinfo* list = nullptr;
  if (int rc = getaddrinfo(host, nullptr, &hints, &list); rc != 0)
    return core::Fail(std::string("cannot resolve ") + host + ": " + gai_strerror(rc));
  std::string last;
  for (addrinfo* entry = list; entry; entry = entry->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = entry->ai_family == AF_INET
                              ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr)
                              : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr);
    if (inet_ntop(entry->ai_family, address, text, sizeof text)) last = text;
  }
  freeaddrinfo(list);
  if (last.empty()) return core::Fail(std::string("no address for ") + host);
  return last;
}

std::string Global::BytesToText(const std::vector<uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

core::Result<int32_t> Global::byte2int(const std::vector<uint8_t>& bytes, size_t index) {
  if (index > bytes.size() || bytes.size() - index < 4) return core::Fail("byte2int: index out of range");
  uint32_t word = 0;
  for (int b = 3; b >= 0; --b) word = (word << 8) | bytes[index + static_cast<size_t>(b)];
  return static_cast<int32_t>(word);
}

std::optional<std::vector<std::string>> Global::LoadBundleTextAssets(const engine::assets::Package* package) {
  if (package == nullptr) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto* entry : package->EntriesOfType(engine::assets::AssetType::Text))
    if (auto text = package->Read(*entry)) texts.emplace_back(*text);
  if (texts.empty()) return std::nullopt;
  return texts;
}

std::vector<std::string> Global::NewStringArray(int32_t length) {
  return std::vector<std::string>(static_cast<size_t>(std::max(length, 0)));
}

int32_t Global::RandomRange(int32_t from, int32_t to) {
  return core::Random::Default().NextInt(from, to);
}
float Global::RandomRange(float from, float to) {
  return core::Random::Default().NextFloat(from, to);
}

void Global::DestroyChildrenImmediate(engine::GameObject* parent) {
  if (parent == nullptr) return;
  engine::DestroyChildrenImmediate(parent);
}

}  // namespace app

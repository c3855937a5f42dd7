// Fuzz target: any template text parses to a template or a clean failure, never a crash; errors are logged only.
#include <cstdint>
#include <string_view>

#include "core/Log.h"
#include "engine/ui/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::LogSink::Capture quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = engine::ui::UiTemplate::Parse(text, "Fuzz", QO_SOURCE_DIR "/content/builtin/ui-test");
  if (!parsed.ok() && parsed.error().empty()) __builtin_trap();
  return 0;
}

// Fuzz target: image decoding from arbitrary bytes; a decoded image has a size and exactly its pixels.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/Image.h"

namespace {

// The PNG library prints every broken stream to stderr itself: it is pointed at /dev/null while decoding
// only, so that the fuzzer's and sanitizers' own reports still show.
class QuietStderr {
 public:
  QuietStderr() {
    static const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    saved_ = ::dup(2);
    if (null >= 0) ::dup2(null, 2);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto image = [&] {
    QuietStderr quiet;
    return engine::render::DecodeImage(std::span<const uint8_t>(data, size));
  }();
  if (!image) {
    if (image.error().empty()) std::abort();  // refused without a reason
    return 0;
  }
  if (image->Empty() || image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4) std::abort();
  (void)engine::render::MakeGreyscale(*image);
  return 0;
}

// POSIX file helpers: fsync before rename so an accepted file survives a power cut whole.
#include "engine/assets/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine::assets {
namespace {

// Loops because write may take only part of the buffer: if 4 of 10 bytes go out first, the next
// call starts at byte 4 and asks for 6. Empty input makes no call and succeeds; after a failure,
// the bytes already written stay in the file.
core::Status WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal that came before anything was written is no failure, so the same range is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return core::Fail("cannot write " + path.string() + ": " + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
  return {};
}

}  // namespace

core::Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return core::Fail("cannot open " + path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return core::Fail("cannot read " + path.string());
  return bytes;
}

core::Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  auto temp = path;
  // Process id and counter give each call its own temporary name beside the target, so two writers
  // do not share one and the rename stays within one folder.
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return core::Fail("cannot create " + temp.string() + ": " + std::strerror(errno));
  auto status = WriteAll(fd, bytes, temp);
  if (status && ::fsync(fd) != 0) status = core::Fail("cannot flush " + temp.string() + ": " + std::strerror(errno));
  ::close(fd);
  if (status) {
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) status = core::Fail("cannot rename " + temp.string() + ": " + error.message());
  }
  // A failed write, flush or rename ends here; the removal's own error is dropped so that the
  // caller gets the first one.
  if (!status) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
  }
  return status;
}

core::Status AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_APPEND puts the bytes at the current end, so the caller must know that the file's length is
  // where they belong.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return core::Fail("cannot open " + path.string() + ": " + std::strerror(errno));
  auto status = WriteAll(fd, bytes, path);
  ::close(fd);
  return status;
}

}  // namespace engine::assets

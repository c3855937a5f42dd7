// The process-wide log sink: leveled lines from any thread, capturable by tests.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  using Output = std::function<void(LogLevel, std::string_view)>;

  static LogSink& Instance();

  // Hands the line to every active capture, or to the output when none is active. Safe from any thread.
  void Write(LogLevel level, std::string_view text);
  // Replaces the output (default: standard error); an empty function restores the default.
  void SetOutput(Output output);

  // Collects every line written while it lives (nested captures all collect). By default the lines are not
  // also sent to the output, so tests stay quiet.
  class Capture {
   public:
    explicit Capture(bool forward_to_output = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    // Whether any line contains the fragment (at the given level when one is named).
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

   private:
    friend class LogSink;
    void Add(LogLevel level, std::string_view text);
    bool forward_;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
  };

 private:
  LogSink() = default;
  std::mutex mutex_;
  Output output_;
  std::vector<Capture*> captures_;
};

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace core

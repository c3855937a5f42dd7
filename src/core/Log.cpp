// The process-wide log sink and its test capture.
#include "core/Log.h"

#include <algorithm>
#include <cstdio>

namespace core {

// Sends every line through one shared sink, which holds an output function and a list of live
// captures. A capture joins that list on construction and leaves it on destruction; while the list
// is not empty, a line reaches the output only if a listed capture forwards. The sink's mutex
// guards the list and the output, and each capture's own mutex guards its lines; Write takes the
// sink's first, then the capture's.
std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
  }
  return "Info";
}

LogSink& LogSink::Instance() {
  static LogSink* sink = new LogSink();  // never destroyed: threads may log during shutdown
  return *sink;
}

void LogSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> guard(mutex_);
  // With no captures the loop is skipped and the line goes out. With two captures, the second
  // forwarding, both collect the line and it is output once.
  bool forward = captures_.empty();
  for (Capture* capture : captures_) {
    capture->Add(level, text);
    forward = forward || capture->forward_;
  }
  if (!forward) return;
  // The output runs with mutex_ held, so it must not log, call SetOutput or create a Capture:
  // std::mutex is not recursive.
  if (output_) {
    output_(level, text);
    return;
  }
  const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "[warning] " : "[error] ";
  // The precision bounds the read, since a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void LogSink::SetOutput(Output output) {
  std::lock_guard<std::mutex> guard(mutex_);
  output_ = std::move(output);
}

LogSink::Capture::Capture(bool forward_to_output) : forward_(forward_to_output) {
  LogSink& sink = Instance();
  std::lock_guard<std::mutex> guard(sink.mutex_);
  sink.captures_.push_back(this);
}

// Taking the sink's mutex waits out a Write in progress, so no line can be added once the capture
// is off the list.
LogSink::Capture::~Capture() {
  LogSink& sink = Instance();
  std::lock_guard<std::mutex> guard(sink.mutex_);
  sink.captures_.erase(std::remove(sink.captures_.begin(), sink.captures_.end(), this), sink.captures_.end());
}

void LogSink::Capture::Add(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> guard(mutex_);
  lines_.push_back(LogLine{level, std::string(text)});
}

std::vector<LogLine> LogSink::Capture::Lines() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lines_;
}

std::vector<std::string> LogSink::Capture::Texts() const {
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const LogLine& line : lines_) texts.push_back(line.text);
  return texts;
}

bool LogSink::Capture::Contains(std::string_view fragment) const {
  std::lock_guard<std::mutex> guard(mutex_);
  for (const LogLine& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogSink::Capture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard<std::mutex> guard(mutex_);
  for (const LogLine& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogSink::Capture::Count(LogLevel level) const {
  std::lock_guard<std::mutex> guard(mutex_);
  size_t count = 0;
  for (const LogLine& line : lines_) count += line.level == level;
  return count;
}

void LogSink::Capture::Clear() {
  std::lock_guard<std::mutex> guard(mutex_);
  lines_.clear();
}

void LogInfo(std::string_view text) {
  LogSink::Instance().Write(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
  LogSink::Instance().Write(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
  LogSink::Instance().Write(LogLevel::Error, text);
}

}  // namespace core

// The exception every interpreter failure travels as, tagged with the script-visible exception class.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace script {

// The exception classes scripts can catch; each maps to a registered native exception type.
enum class ErrorKind {
  Exception,        // the base class
  NullReference,
  InvalidCast,
  InvalidArgument,
  NotImplemented,
  NotSupported,
};

class ExceptionObject;  // the script-visible object of a thrown error (NativeObjects.h)

class ScriptError : public std::exception {
 public:
  ScriptError(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
  explicit ScriptError(std::string message) : ScriptError(ErrorKind::Exception, std::move(message)) {}

  ErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // The object a script `throw` raised, or the one made for this error when a catch clause first binds it;
  // shared so that rethrowing keeps the very same object.
  const std::shared_ptr<void>& payload() const { return payload_; }
  void set_payload(std::shared_ptr<void> payload) { payload_ = std::move(payload); }

 private:
  ErrorKind kind_;
  std::string message_;
  std::shared_ptr<void> payload_;
};

[[noreturn]] inline void Fail(std::string message) { throw ScriptError(ErrorKind::Exception, std::move(message)); }
[[noreturn]] inline void FailNull(std::string message) {
  throw ScriptError(ErrorKind::NullReference, std::move(message));
}
[[noreturn]] inline void FailCast(std::string message) {
  throw ScriptError(ErrorKind::InvalidCast, std::move(message));
}
[[noreturn]] inline void FailArgument(std::string message) {
  throw ScriptError(ErrorKind::InvalidArgument, std::move(message));
}
[[noreturn]] inline void FailNotImplemented(std::string message = "") {
  throw ScriptError(ErrorKind::NotImplemented, std::move(message));
}
[[noreturn]] inline void FailNotSupported(std::string message = "") {
  throw ScriptError(ErrorKind::NotSupported, std::move(message));
}

}  // namespace script

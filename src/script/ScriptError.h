// The exception every interpreter failure travels as, tagged with the script-visible exception class.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "core/Value.h"
#include "script/NativeType.h"

namespace script {

// The exception classes scripts can catch; each maps to a registered native exception type.
enum class ErrorKind {
  Exception,  // the base class
  NullReference,
  InvalidCast,
  InvalidArgument,
  NotImplemented,
  NotSupported,
  Stopped,  // the environment's stop flag was raised: no catch clause takes it
};

class ScriptError : public std::exception {
 public:
  ScriptError(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
  explicit ScriptError(std::string message) : ScriptError(ErrorKind::Exception, std::move(message)) {}

  ErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // The object a script `throw` raised, or the one made for this error when a catch clause first binds it;
  // shared so that rethrowing keeps the very same object.
  const core::Value& payload() const { return payload_; }
  void set_payload(core::Value payload) { payload_ = std::move(payload); }
  // The exception class a catch clause matches against: the payload's class, else the kind's.
  const NativeType* ErrorClass() const;
  // The payload, made on first use as an exception object of the kind's class.
  const core::Value& Object();

 private:
  ErrorKind kind_;
  std::string message_;
  core::Value payload_;
};

// The object scripts see for an error: its class and message.
class ExceptionObject : public NativeObject {
 public:
  ExceptionObject(const NativeType* type, std::string message) : type_(type), message_(std::move(message)) {}
  const NativeType* nativeType() const override { return type_; }
  const std::string& Message() const { return message_; }

 private:
  const NativeType* type_;
  std::string message_;
};

const NativeType* ExceptionClassOf(ErrorKind kind);

[[noreturn]] inline void Fail(std::string message) {
  throw ScriptError(ErrorKind::Exception, std::move(message));
}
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
// The run unwinds to its caller because its environment was asked to stop.
[[noreturn]] void FailStopped();
[[noreturn]] inline void FailNotSupported(std::string message = "") {
  throw ScriptError(ErrorKind::NotSupported, std::move(message));
}

}  // namespace script

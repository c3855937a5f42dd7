// Mapping of error kinds to the exception classes scripts catch.
#include "script/ScriptError.h"

namespace script {

// Links an error kind to the native class that scripts see, and builds the exception object late.
// An error raised by native code starts with only a kind and a message. ErrorClass() answers from
// the kind until a native payload is set, and Object() fills the payload from the same mapping.
const NativeType* ExceptionClassOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Exception:
      return types::Exception();
    case ErrorKind::NullReference:
      return types::NullReferenceException();
    case ErrorKind::InvalidCast:
      return types::InvalidCastException();
    case ErrorKind::InvalidArgument:
      return types::ArgumentException();
    case ErrorKind::NotImplemented:
      return types::NotImplementedException();
    case ErrorKind::NotSupported:
      return types::NotSupportedException();
    case ErrorKind::Stopped:
      return types::Exception();
  }
  return types::Exception();
}

void FailStopped() {
  throw ScriptError(ErrorKind::Stopped, "stopped");
}

const NativeType* ScriptError::ErrorClass() const {
  // A payload that is not a native object falls through to the kind's class.
  if (auto* native = payload_.ObjectAs<NativeObject>()) return native->nativeType();
  return ExceptionClassOf(kind_);
}

const core::Value& ScriptError::Object() {
  // Stored in the error, so a second call returns the same object.
  if (payload_.IsNull()) payload_ = core::Value(core::MakeRef<ExceptionObject>(ExceptionClassOf(kind_), message_));
  return payload_;
}

}  // namespace script

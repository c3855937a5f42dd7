// Registrations a script of this language expects beyond the environment's built-ins.
#pragma once

namespace script {

class QXqo_Environment;

// The exception classes that `catch` names: Exception and its descendants for null references, invalid casts,
// invalid arguments, and not implemented or not supported operations.
void RegisterExceptionTypes(QXqo_Environment& environment);

// The members of strings, List<T>, Dictionary<K,V> and arrays; process-wide, installed once.
void InstallNativeMembers();

// Everything a script of this language expects to find: the exception classes and the standard native types.
void RegisterStandardTypes(QXqo_Environment& environment);

}  // namespace script

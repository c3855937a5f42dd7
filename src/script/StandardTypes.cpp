// Standard registrations: the exception classes.
#include "script/StandardTypes.h"

#include "script/Environment.h"
#include "script/RegHelperType.h"

namespace script {

void RegisterExceptionTypes(QXqo_Environment& environment) {
  for (const NativeType* type : {types::Exception(), types::NullReferenceException(), types::InvalidCastException(),
                                 types::ArgumentException(), types::NotImplementedException(),
                                 types::NotSupportedException()}) {
    environment.RegType(RegHelper_Type::MakeType(type, type->Name()));
  }
}

void RegisterStandardTypes(QXqo_Environment& environment) { RegisterExceptionTypes(environment); }

}  // namespace script

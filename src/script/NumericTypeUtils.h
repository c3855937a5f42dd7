// Number semantics of the script language: every conversion, operation and comparison as if in the 128-bit
// decimal, with the promotion order of the primitive number types; failure is a flag, never a wrap-around.
#pragma once

#include "core/Decimal.h"
#include "core/Result.h"
#include "script/Interfaces.h"

namespace script {

class NumericTypeUtils {
 public:
  static NumberIndex IndexOf(const NativeType* type) { return type ? type->number() : T_None; }
  static NumberIndex IndexOf(TypeHandle handle) { return handle && handle->type() ? handle->type()->number() : T_None; }

  static NumberIndex GetReturnType_Math2Value(NumberIndex left, NumberIndex right);

  // `value` read as the number type (a null value reads as zero), as a decimal.
  static core::Result<core::Decimal> GetDecimalValue(NumberIndex type, const core::Value& value);
  static core::Result<core::Value> Decimal2TargetType(NumberIndex type, const core::Decimal& value);

  // The payload of a number of type `type` holding `value` (narrow types share the 32-bit kinds).
  static core::Value Box(NumberIndex type, int64_t value);

  static core::Value TryConvertTo(NumberIndex type, const core::Value& src, TypeHandle targetType,
                                  bool& convertSuccess);
  // +, - and * of a double with a double or an int whose payloads are exactly short decimals (whole numbers and
  // binary fractions of at most 14 digits and 12 places): the decimal rule's exact result is the one the doubles'
  // correctly rounded operation gives, so it is computed that way. False when that does not hold (or gives a zero,
  // whose sign is the rule's): Math2Value decides.
  static bool ExactDoubleArithmetic(NumberIndex left, const core::Value& leftValue, NumberIndex right,
                                    const core::Value& rightValue, char opCode, double& out);
  static core::Value Math2Value(NumberIndex type, char opCode, const core::Value& left, const ScriptValue& right,
                                TypeHandle& returntype, bool& math2ValueSuccess);
  static bool MathLogic(NumberIndex type, logictoken logicCode, const core::Value& left, const ScriptValue& right,
                        bool& mathLogicSuccess);
};

}  // namespace script

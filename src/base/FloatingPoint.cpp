/*
 * Turns raised invalid, divide-by-zero or overflow flags of the calling thread into their
 * exceptions.
 */
#include "base/FloatingPoint.h"

#include "base/Exceptions.h"

namespace pixtrel {

void ClearFloatingPointFlags() { feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }

void CheckFloatingPointFlags() {
  const int raised = fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) return;
  // Flags are cleared before throwing, so the next operation starts clean.
  ClearFloatingPointFlags();
  if (raised & FE_INVALID) throw EInvalidOp("Invalid floating point operation");
  if (raised & FE_DIVBYZERO) throw EZeroDivide("Floating point division by zero");
  throw EOverflow("Floating point overflow");
}

}  // namespace pixtrel

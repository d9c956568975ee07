#pragma once
// Floating-point faults as errors without hardware traps: an operation clears the flags when it
// starts (and each worker block does), and checks them when it ends.
#include <cfenv>

namespace pixtrel {

// Clears invalid, division-by-zero and overflow flags of the calling thread.
void ClearFloatingPointFlags();

// Raises EInvalidOp "Invalid floating point operation", EZeroDivide "Floating point division
// by zero" or EOverflow "Floating point overflow" (in that priority) if the flag is set.
void CheckFloatingPointFlags();

// Saves the calling thread's exception flags and restores them when it goes out of scope.
class FloatingPointFlagsSaver {
public:
  FloatingPointFlagsSaver() { fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
  ~FloatingPointFlagsSaver() { fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
  FloatingPointFlagsSaver(const FloatingPointFlagsSaver&) = delete;
  FloatingPointFlagsSaver& operator=(const FloatingPointFlagsSaver&) = delete;

private:
  fexcept_t saved_;
};

}  // namespace pixtrel

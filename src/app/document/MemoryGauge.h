#pragma once
// Where the undo list learns how much memory is still free, so that tests can stage memory
// pressure and force snapshots out to temporary files.
#include <cstdint>

namespace pixtrel {

class TMemoryGauge {
public:
  virtual ~TMemoryGauge() = default;
  // Bytes the program may still use before it should move snapshots out of memory.
  virtual int64_t FreeMemory() const = 0;
};

// The process's own figure (AvailableMemory of the temporary storage).
const TMemoryGauge& SystemMemoryGauge();

}  // namespace pixtrel

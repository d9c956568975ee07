/*
 * Provides the process-wide memory gauge, one static instance whose FreeMemory reports
 * AvailableMemory from temporary storage.
 */
#include "app/document/MemoryGauge.h"

#include "base/TemporaryStorage.h"

namespace pixtrel {

namespace {

class TSystemMemoryGauge : public TMemoryGauge {
public:
  int64_t FreeMemory() const override { return AvailableMemory(); }
};

}  // namespace

const TMemoryGauge& SystemMemoryGauge() {
  static const TSystemMemoryGauge gauge;
  return gauge;
}

}  // namespace pixtrel

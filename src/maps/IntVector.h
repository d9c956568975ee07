#pragma once
// TIntVector: a growable list of 32-bit integers counted from 1, saved as a dynamic list.
#include <cstdint>

#include "streams/DynamicLists.h"

namespace pixtrel {

class TIntVector : public TDynamicList {
public:
  TIntVector() : TDynamicList(4, &values_) {}
  explicit TIntVector(int32_t count) : TIntVector() { SetCount(count); }

  int32_t Get(int32_t i) const noexcept { return values_[i - 1]; }
  void Set(int32_t i, int32_t value) noexcept { values_[i - 1] = value; }
  // To a TMatrix: one column of the values as doubles; anything else inherited.
  void AssignTo(TAssignObject& dest) const override;
  const char* ClassName() const noexcept override { return "TIntVector"; }

private:
  int32_t* values_ = nullptr;
};

}  // namespace pixtrel

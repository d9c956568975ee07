#pragma once
// The host's side of LibLoadImageInto: a bitmap allocated when the library asks for it, whose
// rows the library decodes into, so the image needs no copy from the library's buffer. The
// request is outside input and is checked like a loaded container (format, size, load limits)
// before anything is allocated.
#include "image/LinearBitmap.h"
#include "pixtrel/plugin.h"

namespace pixtrel {

class THostPixelAllocation {
public:
  // The allocator to hand to the library; valid while this object lives.
  const TPixelAllocator* Allocator() { return &allocator_; }
  // The decoded image after the library reported success. Raises ELinearBitmap "Error in bitmap
  // data" when the library never allocated or changed what the host set in the container.
  TLinearBitmap Take(const TImageContainer& filled);

private:
  static int32_t Allocate(void* host, TImageContainer* image);
  bool AllocateFor(TImageContainer& image);

  TPixelAllocator allocator_{this, &THostPixelAllocation::Allocate};
  TLinearBitmap bitmap_;
  TImageContainer given_{};
  bool allocated_ = false;
};

}  // namespace pixtrel

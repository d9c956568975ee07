#pragma once
// Hands out the clip regions a metafile makes, shared between the drawing state and the states
// it saved, and keeps the memory of the regions still alive under a ceiling: a file of many
// saves and clips must not pile up regions without end.
#include <cstdint>
#include <memory>

#include "formats/metafile/ClipRegion.h"

namespace pixtrel {

class TClipRegionKeeper {
public:
  explicit TClipRegionKeeper(int64_t maxLiveBytes);

  // Raises EMetafileLimit when Region would take the regions alive past the ceiling.
  std::shared_ptr<const TClipRegion> Keep(TClipRegion region);

private:
  std::shared_ptr<int64_t> liveBytes_;
  int64_t maxLiveBytes_;
};

}  // namespace pixtrel

#include "formats/metafile/ClipRegionKeeper.h"

#include "base/Exceptions.h"

namespace pixtrel {

TClipRegionKeeper::TClipRegionKeeper(int64_t maxLiveBytes)
    : liveBytes_(std::make_shared<int64_t>(0)), maxLiveBytes_(maxLiveBytes) {}

std::shared_ptr<const TClipRegion> TClipRegionKeeper::Keep(TClipRegion region) {
  const int64_t bytes = region.MemoryBytes();
  if (bytes > maxLiveBytes_ - *liveBytes_) RaiseErrorInBitmapData();
  *liveBytes_ += bytes;
  // The count outlives the keeper for as long as any region does.
  std::shared_ptr<int64_t> live = liveBytes_;
  return std::shared_ptr<const TClipRegion>(new TClipRegion(std::move(region)), [live, bytes](const TClipRegion* kept) {
    *live -= bytes;
    delete kept;
  });
}

}  // namespace pixtrel

#include "processing/filters/RecursiveBitmapFilters.h"

#include <functional>
#include <vector>

#include "base/Arithmetic.h"
#include "base/multicore/MultiCoreProcessing.h"
#include "image/GammaTable.h"
#include "image/LinearBitmap.h"
#include "image/ProgressUpdate.h"
#include "image/RowProgress.h"
#include "maps/FloatMap.h"
#include "maps/filters/RecursiveFilters.h"
#include "processing/color/ColorPlanes.h"
#include "processing/filters/FilterOutput.h"
#include "processing/manipulation/ByteImage.h"

namespace pixtrel {

namespace {

using TPlaneFilter = std::function<void(TLinearBitmap& plane)>;

// Runs Filter on the one plane of an 8-bit image or on the three planes of a 24-bit image side
// by side, into a new bitmap that is delivered only at the end. Progress: 2 at the start, up to
// 98 as the planes end, 100 when delivered (an aborted preview stops at one of these).
void FilterEachPlane(TLinearBitmap& source, TLinearBitmap* dest, const TPlaneFilter& filter) {
  RequireByteImage(source);
  TLinearBitmap result(source);
  if (source.HasImage()) {
    ProgressUpdate(2);
    if (source.PixelFormat() == TPixelFormat::Indexed8) {
      filter(result);
    } else {
      TPlaneTriple planes = SplitPlanes(source);
      TRowProgress progress(3, 2, 98);
      auto filterPlane = [&](void* argument) {
        filter(*static_cast<TLinearBitmap*>(argument));
        progress.StepDone();
      };
      std::vector<TParallelTask> tasks;
      for (TLinearBitmap& plane : planes) tasks.push_back({filterPlane, &plane});
      ParallelRun(tasks);
      MergeRGB(planes[0], planes[1], planes[2], result);
    }
    ProgressUpdate(100);
  }
  DeliverFilterResult(result, source, dest);
}

TFloatMap PlaneToMap(const TLinearBitmap& plane, const TGammaTable* gamma) {
  TFloatMap map(plane.Width(), plane.Height());
  for (int32_t y = 0; y < plane.Height(); ++y) {
    const uint8_t* bytes = plane.Row(y);
    double* values = map.RowAt(y);
    for (int32_t x = 0; x < plane.Width(); ++x) values[x] = gamma ? gamma->ToLinear(bytes[x]) : bytes[x];
  }
  return map;
}

void MapToPlane(const TFloatMap& map, TLinearBitmap& plane, const TGammaTable* gamma) {
  for (int32_t y = 0; y < plane.Height(); ++y) {
    const double* values = map.RowAt(y);
    uint8_t* bytes = plane.Row(y);
    for (int32_t x = 0; x < plane.Width(); ++x) bytes[x] = gamma ? gamma->FromLinear(values[x]) : ClampByte(values[x]);
  }
}

// Renders Map linearly over Min ... Max into Plane, keeping Plane's palette.
void RenderInto(const TFloatMap& map, TLinearBitmap& plane, double min, double max) {
  TLinearBitmap rendered;
  map.ToBitmap(rendered, kRenderLinear, max, min);
  for (int32_t y = 0; y < plane.Height(); ++y)
    for (int32_t x = 0; x < plane.Width(); ++x) plane.Row(y)[x] = rendered.Row(y)[x];
}

}  // namespace

void SmoothBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, double gamma, double size) {
  const bool linearLight = gamma != 1;
  const TGammaTable table(gamma);
  FilterEachPlane(source, dest, [&](TLinearBitmap& plane) {
    TFloatMap map = PlaneToMap(plane, linearLight ? &table : nullptr);
    Smooth(map, direction, size);
    MapToPlane(map, plane, linearLight ? &table : nullptr);
  });
}

void HighpassBitmap(TLinearBitmap& source, int32_t direction, TLinearBitmap* dest, bool absoluteValue, double x) {
  if (!(x > 0)) {  // no strength: the range below would be empty
    RequireByteImage(source);
    TLinearBitmap copy(source);
    DeliverFilterResult(copy, source, dest);
    return;
  }
  FilterEachPlane(source, dest, [&](TLinearBitmap& plane) {
    TFloatMap map = PlaneToMap(plane, nullptr);
    if (absoluteValue) {
      EdgeMagnitude(map, direction, nullptr, nullptr, x);
      RenderInto(map, plane, 0, x * 255 / (x + 1));
    } else {
      HighPass(map, direction, nullptr, nullptr, x);
      const double d = 10 * x * x / (x + 1);
      RenderInto(map, plane, -d, d);
    }
  });
}

}  // namespace pixtrel

/*
 * Keeps one CGLS run between preview computations. A mutex guards it, so the main thread can read
 * the step lengths and the filter kernel. Compute continues the run when the settings match and
 * the total has not fallen below the iterations already done; otherwise it builds a new filter and
 * run.
 */
#include "app/operations/dialogs/RestorationPreview.h"

#include "image/LinearBitmap.h"
#include "processing/restoration/ImageRestoration.h"

namespace pixtrel {

void TRestorationPreview::Compute(const TLinearBitmap& original, TLinearBitmap& dest,
                                  const TRestorationSettings& settings, int32_t total) {
  // Dest starts as a copy, so a total of 0 leaves it as the original.
  dest = original;
  if (total <= 0) return;
  TLuminancePlanes planes(original);
  const std::lock_guard lock(mutex_);
  // For example, with 5 iterations done, a total of 8 continues with 3 more, while a total of 3
  // restarts and runs 3.
  const bool continues = run_ && settings == settings_ && static_cast<size_t>(total) >= run_->StepLengths().size();
  if (!continues) {
    run_.reset();
    const TMatrix observed = ObservedPlane(planes);
    TRestorationFilter filter = RestorationFilterFor(settings, observed);
    filterDisplay_ = filter.Combined();
    run_ = std::make_unique<TCglsRestoration>(observed, std::move(filter));
    settings_ = settings;
  }
  // When continuing to an equal total, this runs 0 iterations and rewrites the same estimate.
  run_->Iterate(total - static_cast<int32_t>(run_->StepLengths().size()));
  WriteEstimate(run_->Estimate(), planes, dest);
}

std::vector<double> TRestorationPreview::StepLengths() const {
  const std::lock_guard lock(mutex_);
  return run_ ? run_->StepLengths() : std::vector<double>{};
}

TMatrix TRestorationPreview::FilterDisplay() const {
  const std::lock_guard lock(mutex_);
  return filterDisplay_;
}

}  // namespace pixtrel

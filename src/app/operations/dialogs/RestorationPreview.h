#pragma once
// The restoration dialog's previews: each "Do iteration" asks for a larger total of iterations
// with the same settings, and the run continues where the last preview stopped instead of
// starting over. Used from the preview worker, one computation at a time; the plot data is read
// from the main thread afterwards.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "maps/Matrix.h"
#include "processing/restoration/CglsRestoration.h"

namespace pixtrel {

class TLinearBitmap;

class TRestorationPreview {
public:
  // Dest := Original restored with Settings and Total iterations (Total 0: Original itself).
  void Compute(const TLinearBitmap& original, TLinearBitmap& dest, const TRestorationSettings& settings, int32_t total);

  // The step length of every iteration of the current run, and its filter as one kernel.
  std::vector<double> StepLengths() const;
  TMatrix FilterDisplay() const;

private:
  mutable std::mutex mutex_;
  TRestorationSettings settings_;
  std::unique_ptr<TCglsRestoration> run_;
  TMatrix filterDisplay_;
};

}  // namespace pixtrel

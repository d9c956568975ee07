/*
 * Turns a job into a call of one of two fill routines: the neighbourhood fill, or the masked
 * texture synthesis. For the latter, the method is resolved from the job's index, its random match
 * error and whether it has sources.
 */
#include "app/operations/handlers/TextureSynthesisJob.h"

#include "base/Exceptions.h"
#include "processing/texture/NeighborhoodFill.h"

namespace pixtrel {

namespace {

TTextureMethod MatchMethod(double randomError, bool hasSource) {
  // An error of exactly 0.1 is not above the threshold, so it still takes the best window.
  if (randomError > kRandomMatchThreshold) {
    if (!hasSource) throw Exception("A random match error needs a texture source");
    return TTextureMethod::RandomSourceMatch;
  }
  return hasSource ? TTextureMethod::SourceMatch : TTextureMethod::BlockMatch;
}

}  // namespace

TLinearBitmap HoleWhere(const TLinearBitmap& mask, bool anyNonZero, uint8_t value) {
  TLinearBitmap hole(mask.Width(), mask.Height(), TPixelFormat::Indexed8);
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint8_t* from = mask.Row(y);
    uint8_t* to = hole.Row(y);
    // With anyNonZero, every non-zero value marks the hole; otherwise only pixels equal to value
    // do.
    for (int32_t x = 0; x < mask.Width(); ++x) to[x] = (anyNonZero ? from[x] != 0 : from[x] == value) ? 255 : 0;
  }
  return hole;
}

TLinearBitmap CenterPixelHole(int32_t width, int32_t height) {
  TLinearBitmap hole(width, height, TPixelFormat::Indexed8);
  hole.Fill(255);
  // For example, a 5 x 4 image leaves pixel (2, 2) unfilled.
  hole.Row(height / 2)[width / 2] = 0;
  return hole;
}

void RunTextureSynthesisJob(TLinearBitmap& image, const TTextureSynthesisJob& job,
                            const TTextureProgressCallback& progress) {
  if (job.Method == kTextureNeighborhood) {
    FillFromNeighborhood(image, job.Hole, progress, job.CandidateBudget);
    return;
  }
  // The OR with 1 makes the size odd: 14 becomes 15, and 15 stays 15.
  TTextureSynthesisOptions options{.TexelSize = job.TexelSize | 1,
                                   .MatchTolerance = job.RandomMatchError,
                                   .Sources = job.Sources,
                                   .CandidateBudget = job.CandidateBudget,
                                   .Seed = job.Seed,
                                   .Progress = progress};
  // Only the source-match index is resolved here; the other indices are cast to TTextureMethod as
  // they stand.
  options.Method = job.Method == kTextureSourceMatch ? MatchMethod(job.RandomMatchError, !job.Sources.empty())
                                                     : static_cast<TTextureMethod>(job.Method);
  TextureSynthesisOverMask(image, job.Hole, options);
}

}  // namespace pixtrel

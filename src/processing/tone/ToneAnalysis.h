#pragma once
// Settings found from a histogram: the gamma that comes closest to equalising it, and the
// threshold that splits it into two compact classes.
#include <cstdint>

#include "image/Histogram.h"

namespace pixtrel {

// The gamma among 512 equally spaced values Low..High whose table is nearest (sum of squared
// differences) to the equalising table of Histogram; the first on ties.
double BestGamma(const THistogram& histogram, double high = 2.5, double low = 0.6);

// The split level c in First+1..Last-1 with the smallest sum of the within-class variances of
// First..c and c..Last (an empty class counts 1e50); the first on ties; 127 when the range holds
// no split.
int32_t BestThreshold(const THistogram& histogram, int32_t first = 0, int32_t last = 255);

}  // namespace pixtrel

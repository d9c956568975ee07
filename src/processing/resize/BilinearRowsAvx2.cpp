#include "processing/resize/BilinearRowsAvx2.h"

#include <immintrin.h>

#include <algorithm>

#include "base/ProcessorFeatures.h"

namespace pixtrel {

namespace {

constexpr int32_t kLanes = 8;
constexpr int32_t kLoadBytes = 16;
// Ten times the largest difference between the float and the double value (see the header).
constexpr float kUncertainMargin = 1.0f / 1024;

// Vector Index of a row, or false when its samples do not fit one load inside the source row.
bool PlanVector(const std::vector<TAxisSample>& columns, int32_t sourceWidth, int32_t channels, int32_t index,
                TBilinearVector& vector) {
  int32_t left[kLanes], right[kLanes];
  for (int32_t lane = 0; lane < kLanes; ++lane) {
    const int32_t value = index * kLanes + lane;
    const TAxisSample& column = columns[static_cast<size_t>(value / channels)];
    left[lane] = column.lower * channels + value % channels;
    right[lane] = column.upper * channels + value % channels;
    vector.restX[lane] = static_cast<float>(1 - column.fraction);
    vector.fx[lane] = static_cast<float>(column.fraction);
  }
  vector.base = *std::min_element(left, left + kLanes);
  if (*std::max_element(right, right + kLanes) - vector.base >= kLoadBytes) return false;
  if (vector.base + kLoadBytes > sourceWidth * channels) return false;
  for (int32_t lane = 0; lane < kLanes; ++lane) {
    vector.shuffle[lane] = static_cast<uint8_t>(left[lane] - vector.base);
    vector.shuffle[lane + kLanes] = static_cast<uint8_t>(right[lane] - vector.base);
  }
  return true;
}

// Values 8 .. 15 of a 16-byte register as floats.
__attribute__((target("avx2"))) inline __m256 HighBytes(__m128i bytes) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_unpackhi_epi64(bytes, bytes)));
}

__attribute__((target("avx2"))) inline __m256 LowBytes(__m128i bytes) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
}

// Values in eight lanes rounded to the nearest integer; the lanes within the margin of a half
// set their bits in Uncertain.
__attribute__((target("avx2"))) inline __m256i RoundedLanes(__m256 values, int& uncertain) {
  const __m256 rounded = _mm256_round_ps(values, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m256 distance = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(values, rounded));
  uncertain = _mm256_movemask_ps(_mm256_cmp_ps(distance, _mm256_set1_ps(0.5f - kUncertainMargin), _CMP_GT_OQ));
  return _mm256_cvttps_epi32(rounded);
}

__attribute__((target("avx2"))) inline __m256i BlendDown(const float* top, const float* bottom, __m256 restY, __m256 fy,
                                                         int& uncertain) {
  const __m256 value =
      _mm256_add_ps(_mm256_mul_ps(restY, _mm256_loadu_ps(top)), _mm256_mul_ps(fy, _mm256_loadu_ps(bottom)));
  return RoundedLanes(value, uncertain);
}

void NoteUncertain(int lanes, int32_t first, std::vector<int32_t>& uncertain) {
  for (int32_t lane = 0; lanes != 0; ++lane, lanes >>= 1)
    if (lanes & 1) uncertain.push_back(first + lane);
}

}  // namespace

bool HasBilinearRowsAvx2() { return ProcessorHasAvx2(); }

TBilinearVectorPlan MakeBilinearVectorPlan(const std::vector<TAxisSample>& columns, int32_t sourceWidth,
                                           int32_t channels) {
  TBilinearVectorPlan plan;
  const int32_t count = static_cast<int32_t>(columns.size()) * channels / kLanes;
  plan.vectors.reserve(static_cast<size_t>(count));
  TBilinearVector vector{};
  for (int32_t index = 0; index < count && PlanVector(columns, sourceWidth, channels, index, vector); ++index)
    plan.vectors.push_back(vector);
  return plan;
}

__attribute__((target("avx2"))) void BilinearAcrossAvx2(const TBilinearVectorPlan& plan, const uint8_t* sourceRow,
                                                        float* across) {
  for (const TBilinearVector& vector : plan.vectors) {
    const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceRow + vector.base)),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(vector.shuffle)));
    const __m256 left = _mm256_mul_ps(_mm256_load_ps(vector.restX), LowBytes(bytes));
    const __m256 right = _mm256_mul_ps(_mm256_load_ps(vector.fx), HighBytes(bytes));
    _mm256_storeu_ps(across, _mm256_add_ps(left, right));
    across += kLanes;
  }
}

__attribute__((target("avx2"))) void BilinearDownAvx2(const TBilinearVectorPlan& plan, const float* top,
                                                      const float* bottom, double fy, uint8_t* out,
                                                      std::vector<int32_t>& uncertain) {
  const __m256 restYLanes = _mm256_set1_ps(static_cast<float>(1 - fy)),
               fyLanes = _mm256_set1_ps(static_cast<float>(fy));
  const int32_t count = plan.ValueCount();
  int32_t i = 0;
  for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
    int first = 0, second = 0;
    const __m256i low = BlendDown(top + i, bottom + i, restYLanes, fyLanes, first);
    const __m256i high = BlendDown(top + i + kLanes, bottom + i + kLanes, restYLanes, fyLanes, second);
    // The 32-bit packing works within each 128-bit half; the permutation restores the order.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xD8);
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    if ((first | second) != 0) NoteUncertain(first | (second << kLanes), i, uncertain);
  }
  if (i < count) {
    int lanes = 0;
    const __m256i values = BlendDown(top + i, bottom + i, restYLanes, fyLanes, lanes);
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(values, values), 0xD8);
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_castsi256_si128(words));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
    if (lanes != 0) NoteUncertain(lanes, i, uncertain);
  }
}

}  // namespace pixtrel

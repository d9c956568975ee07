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
// With gamma, in 1/256 steps of the linear value: five times the largest difference
// (6 x 2^-24 x 255 x 256 < 0.025).
constexpr float kGammaMargin = 1.0f / 8;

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

// The vector's eight left samples in bytes 0 .. 7, its eight right ones in bytes 8 .. 15.
__attribute__((target("avx2"))) inline __m128i VectorSamples(const TBilinearVector& vector, const uint8_t* sourceRow) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceRow + vector.base)),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(vector.shuffle)));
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

// (1 - fy) x Top + fy x Bottom in eight lanes.
__attribute__((target("avx2"))) inline __m256 Blend(const float* top, const float* bottom, __m256 restY, __m256 fy) {
  return _mm256_add_ps(_mm256_mul_ps(restY, _mm256_loadu_ps(top)), _mm256_mul_ps(fy, _mm256_loadu_ps(bottom)));
}

__attribute__((target("avx2"))) inline __m256i BlendDown(const float* top, const float* bottom, __m256 restY, __m256 fy,
                                                         int& uncertain) {
  return RoundedLanes(Blend(top, bottom, restY, fy), uncertain);
}

// Eight lanes of linear values (0..255) written to Out as bytes through the gamma table (Table,
// its FromLinearTable); returns the lanes whose byte is uncertain, as bits. The double value's
// table index lies between the indices of the float value less and plus kGammaMargin, which
// are one index or two neighbours; the byte is certain unless they are two with different
// bytes. One 32-bit load per lane reads both neighbouring bytes (the table is padded for it).
__attribute__((target("avx2"))) inline int GammaBytes(__m256 values, const uint8_t* table, uint8_t* out) {
  const __m256 scaled = _mm256_mul_ps(values, _mm256_set1_ps(256.0f));
  const __m256 margin = _mm256_set1_ps(kGammaMargin);
  const __m256i lower = _mm256_cvtps_epi32(_mm256_max_ps(_mm256_sub_ps(scaled, margin), _mm256_setzero_ps()));
  const __m256i upper = _mm256_cvtps_epi32(
      _mm256_min_ps(_mm256_add_ps(scaled, margin), _mm256_set1_ps(static_cast<float>(TGammaTable::kFromLinearLast))));
  const __m256i pairs = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), lower, 1);
  const __m256i bytes = _mm256_and_si256(pairs, _mm256_set1_epi32(0xFF));
  const __m256i nextBytes = _mm256_and_si256(_mm256_srli_epi32(pairs, 8), _mm256_set1_epi32(0xFF));
  const __m256i twoIndices = _mm256_cmpgt_epi32(upper, lower);
  const __m256i differ = _mm256_andnot_si256(_mm256_cmpeq_epi32(bytes, nextBytes), twoIndices);
  const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(bytes, bytes), 0xD8);
  const __m128i low = _mm256_castsi256_si128(words);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, low));
  return _mm256_movemask_ps(_mm256_castsi256_ps(differ));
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
    const __m128i bytes = VectorSamples(vector, sourceRow);
    const __m256 left = _mm256_mul_ps(_mm256_load_ps(vector.restX), LowBytes(bytes));
    const __m256 right = _mm256_mul_ps(_mm256_load_ps(vector.fx), HighBytes(bytes));
    _mm256_storeu_ps(across, _mm256_add_ps(left, right));
    across += kLanes;
  }
}

__attribute__((target("avx2"))) void BilinearAcrossLinearAvx2(const TBilinearVectorPlan& plan, const uint8_t* sourceRow,
                                                              const float* toLinear, float* across) {
  for (const TBilinearVector& vector : plan.vectors) {
    const __m128i bytes = VectorSamples(vector, sourceRow);
    // Gathers from the 1 KB table: faster here than a linear copy of the row and lane shuffles.
    const __m256 leftValues = _mm256_i32gather_ps(toLinear, _mm256_cvtepu8_epi32(bytes), 4);
    const __m256 rightValues = _mm256_i32gather_ps(toLinear, _mm256_cvtepu8_epi32(_mm_unpackhi_epi64(bytes, bytes)), 4);
    const __m256 left = _mm256_mul_ps(_mm256_load_ps(vector.restX), leftValues);
    const __m256 right = _mm256_mul_ps(_mm256_load_ps(vector.fx), rightValues);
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

__attribute__((target("avx2"))) void BilinearDownGammaAvx2(const TBilinearVectorPlan& plan, const float* top,
                                                           const float* bottom, double fy, const TGammaTable& gamma,
                                                           uint8_t* out, std::vector<int32_t>& uncertain) {
  const __m256 restYLanes = _mm256_set1_ps(static_cast<float>(1 - fy)),
               fyLanes = _mm256_set1_ps(static_cast<float>(fy));
  const int32_t count = plan.ValueCount();
  for (int32_t i = 0; i < count; i += kLanes) {
    const int lanes = GammaBytes(Blend(top + i, bottom + i, restYLanes, fyLanes), gamma.FromLinearTable(), out + i);
    if (lanes != 0) NoteUncertain(lanes, i, uncertain);
  }
}

}  // namespace pixtrel

#pragma once
// A tiny writer of enhanced metafiles for tests: a header whose device bounds give the picture
// size, the records a test asks for, and the end record.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"

namespace pixtrel::testing {

class TEMFWriter {
public:
  using TBytes = std::vector<uint8_t>;
  using TPoints = std::vector<std::pair<int32_t, int32_t>>;

  // A picture of Width x Height pixels (the frame is left empty, so the bounds decide).
  TEMFWriter(int32_t width, int32_t height, uint16_t handleCount = 8) : bytes_(kHeaderBytes, 0) {
    Put(0, 1), Put(4, kHeaderBytes), Put(16, width - 1), Put(20, height - 1);
    Put(40, 0x464D4520), Put(44, 0x10000);
    bytes_[56] = static_cast<uint8_t>(handleCount), bytes_[57] = static_cast<uint8_t>(handleCount >> 8);
  }

  // A record of 32-bit fields after its type and size.
  TEMFWriter& Record(uint32_t type, std::initializer_list<int32_t> fields) { return Fields(type, fields); }
  TEMFWriter& Fields(uint32_t type, const std::vector<int32_t>& fields) {
    Append(type), Append(static_cast<int32_t>(8 + 4 * fields.size()));
    for (int32_t field : fields) Append(field);
    return *this;
  }

  // A polygon or polyline record: empty bounds, the stated count, then the points, 16-bit for
  // the record types from 85 on. Count defaults to the number of points.
  TEMFWriter& Points(uint32_t type, const TPoints& points, int64_t count = -1) {
    const bool shortPoints = type >= 85;
    Append(type), Append(static_cast<int32_t>(28 + points.size() * (shortPoints ? 4 : 8)));
    for (int i = 0; i < 4; ++i) Append(0);
    Append(static_cast<int32_t>(count < 0 ? static_cast<int64_t>(points.size()) : count));
    AppendPoints(points, shortPoints);
    return *this;
  }

  // A poly-polygon or poly-polyline record with the given counts of each list and total.
  TEMFWriter& PointLists(uint32_t type, const std::vector<int32_t>& counts, int32_t total, const TPoints& points) {
    const bool shortPoints = type >= 85;
    Append(type);
    Append(static_cast<int32_t>(32 + counts.size() * 4 + points.size() * (shortPoints ? 4 : 8)));
    for (int i = 0; i < 4; ++i) Append(0);
    Append(static_cast<int32_t>(counts.size())), Append(total);
    for (int32_t count : counts) Append(count);
    AppendPoints(points, shortPoints);
    return *this;
  }

  // A mixed path record: the points as Points writes them, then a kind byte for each, padded
  // to whole fields.
  TEMFWriter& PolyDraw(uint32_t type, const TPoints& points, const std::vector<uint8_t>& kinds) {
    const bool shortPoints = type >= 85;
    const size_t kindFields = (kinds.size() + 3) / 4;
    Append(type), Append(static_cast<int32_t>(28 + points.size() * (shortPoints ? 4 : 8) + kindFields * 4));
    for (int i = 0; i < 4; ++i) Append(0);
    Append(static_cast<int32_t>(points.size()));
    AppendPoints(points, shortPoints);
    std::vector<uint8_t> padded(kinds);
    padded.resize(kindFields * 4, 0);
    bytes_.insert(bytes_.end(), padded.begin(), padded.end());
    return *this;
  }

  TBytes Bytes() const {
    TBytes all = bytes_;
    for (int32_t field : {14, 20, 0, 16, 20}) {
      const size_t at = all.size();
      all.resize(at + 4);
      WriteLE32(all.data() + at, static_cast<uint32_t>(field));
    }
    return all;
  }

private:
  static constexpr int32_t kHeaderBytes = 88;

  void Put(size_t offset, int32_t value) { WriteLE32(bytes_.data() + offset, static_cast<uint32_t>(value)); }
  void Append(int32_t value) {
    bytes_.resize(bytes_.size() + 4);
    Put(bytes_.size() - 4, value);
  }
  void Append(uint32_t value) { Append(static_cast<int32_t>(value)); }
  void AppendPoints(const TPoints& points, bool shortPoints) {
    for (const auto& [x, y] : points) {
      if (!shortPoints) {
        Append(x), Append(y);
        continue;
      }
      Append(static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint16_t>(x))));
    }
  }

  TBytes bytes_;
};

}  // namespace pixtrel::testing

#pragma once
// Doubling: source pixel x lands on destination column 2x + 1 and the gaps take means of the
// neighbours, so the last source column appears unchanged at column 2W - 1.
#include <cstdint>
#include <memory>

#include "image/LinearBitmap.h"
#include "image/RowStream.h"

namespace pixtrel {

// Dest becomes 2W x 2H. Row 2y + 1 holds source row y with means of two between its pixels;
// row 2y + 2 the means of rows y and y + 1 (means of four between pixels); row 0 repeats row 1
// and row 2H - 1 repeats row 2H - 2. Plain means (a + b + 1) shr 1 and (a + b + c + d + 2) shr 2
// for Gamma = 1, gamma-correct ones otherwise. 8-bit grey and 24-bit only (ELinearBitmap
// "Unsupported pixel format"). Dest must not be Source.
void DoubleBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma);

// The rows of DoubleBitmap made one at a time from a stream of source rows (Channels bytes a
// pixel), for sources too large to hold: the same bytes, reading two source rows at a time.
class TDoubledRows final : public TRowByRow<uint8_t> {
public:
  TDoubledRows(TRowStream<uint8_t>& source, int32_t channels, double gamma);
  ~TDoubledRows() override;

  class TMeans;  // the means of two and four, plain or gamma-correct

protected:
  void MakeRow(int32_t y, uint8_t* out) override;

private:
  TRowStream<uint8_t>& source_;
  int32_t channels_;
  std::unique_ptr<const TMeans> means_;
};

}  // namespace pixtrel

#pragma once
// Bytes through a 256-entry table: the inner loop of every lookup-table operation (tone maps,
// inversion with a gamma, palette index remapping), as fast as the processor allows.
#include <array>
#include <cstdint>

namespace pixtrel {

class TLinearBitmap;

// Target[i] = Table[Source[i]] for Count bytes. Source and Target may be the same buffer.
void MapBytes(const std::array<uint8_t, 256>& table, const uint8_t* source, uint8_t* target, int64_t count);

// Whether runs of bytes may go through the processor's wide byte permutes where it has them
// (the default); off, the portable loop maps them. Both give the same bytes: tests compare
// them. Returns the previous setting.
bool AllowWideTableLookup(bool allowed);

// Every pixel byte of Bitmap (not the row padding) through Table, in place; rows split over the
// cores for images above 2 MiB.
void MapImageBytes(const std::array<uint8_t, 256>& table, TLinearBitmap& bitmap);

}  // namespace pixtrel

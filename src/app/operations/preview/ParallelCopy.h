#pragma once
// The copy of the whole image every handler preview starts from, with its rows split over the
// cores: on one core alone, copying 24 MP into a new buffer (whose pages the system must first
// clear) is a sizeable part of a quick operation's preview.
namespace pixtrel {

class TLinearBitmap;

// Copy := Source (pixels, format and palette; packed rows), as the copy constructor gives it.
void CopyBitmapInParallel(const TLinearBitmap& source, TLinearBitmap& copy);

}  // namespace pixtrel

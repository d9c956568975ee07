#pragma once
// Applying the current tool of a brush once at a point (a dab) and along a line (a stroke).
// Footprint positions outside the bitmap are skipped when writing; reads are clamped to it.
#include "processing/painting/PenSetup.h"

namespace pixtrel {

// Samples[i] := the colour at (X + DX_i, Y + DY_i), clamped into Bitmap.
void PickSamples(TPenSetup& pen, const TLinearBitmap& bitmap, TPaintPoint at);

// The current tool once at At on Bitmap (the image, or the selection mask for the mask tools).
// Curves are the colour-curve tool's tables (unused by the other tools). The clone tool with
// no source raises "Hold Ctrl to set clone source"; an unknown tool "Not implemented".
void Dab(TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint at, TPaintButton button,
         const TCurveTables* curves = nullptr);

// Dabs along the line From -> To, one step at a time from one step after From, at every rounded
// position that differs from the one before. A long stroke on a grey (Indexed8, GrayImage) image
// paints in 24 bits and converts back once, instead of matching every colour to the palette.
void Stroke(TPenSetup& pen, TLinearBitmap& bitmap, TPaintPoint from, TPaintPoint to, TPaintButton button,
            bool grayImage, const TCurveTables* curves = nullptr);

}  // namespace pixtrel

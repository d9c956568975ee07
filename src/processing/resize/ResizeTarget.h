#pragma once
// What the resize building blocks share: the formats they take and the sizing of their result.
#include <cstdint>
#include <functional>

#include "image/LinearBitmap.h"

namespace pixtrel {

// 8-bit grey (a grey-ramp palette) or 24-bit colour: the formats that are resampled per channel.
bool IsGrayOrColor(const TLinearBitmap& bitmap);
// Raises ELinearBitmap "Unsupported pixel format" unless IsGreyOrColour.
void RequireGrayOrColor(const TLinearBitmap& bitmap);

// Gives Dest an image of Width x Height in Source's pixel format with Source's palette.
// Dest must not be Source.
void AllocateLike(const TLinearBitmap& source, TLinearBitmap& dest, int32_t width, int32_t height);

// Body(y) for the destination rows First..Last: on all cores in blocks of at least
// MinBlockSize rows, or in one block on the calling thread when Dest is a file-mapped bitmap
// backed by its file, whose row addresses are only valid until its next Row call.
void ForEachDestRow(const TLinearBitmap& dest, int32_t first, int32_t last, const std::function<void(int32_t)>& body,
                    int32_t minBlockSize);

}  // namespace pixtrel

#pragma once
// What the format plug-ins share: the pixel buffer of a container they fill (freed again by
// LibFreeImage), the size check every reader makes before it allocates, and the options text.
#include <cstdint>
#include <string>
#include <string_view>

#include "pixtrel/plugin.h"

namespace pixtrel::plugin {

// No file describes more pixels per byte of its data than this (the host's own rule), so a
// header declaring more is refused before anything is allocated.
constexpr int64_t kMaxPixelsPerInputByte = int64_t{1} << 14;
// The largest buffer a container may hold (the host's image limit).
constexpr int64_t kMaxImageBytes = 0x7FFFFFFE;

// Whether an image of width x height pixels of pixelBytes each may be built from a file of
// fileBytes bytes.
bool DeclaredImageFits(int64_t width, int64_t height, int64_t pixelBytes, int64_t fileBytes);

// Size of the file at path, or -1.
int64_t FileSizeOf(const char* path);

// Gives container a zeroed buffer of height rows of bytesPerLine (and a 768-byte palette when
// withPalette). False when memory runs out; the container is then untouched.
bool AllocateContainer(TImageContainer& container, int32_t width, int32_t height, int32_t bytesPerLine,
                       int32_t pixelFormat, bool withPalette);
// The same with the host's memory (LibLoadImageInto): the host decides BytesPerLine and gives
// the palette of an 8-bit image. False when the host refuses the image. Such a container is the
// host's: it is never given to FreeContainer.
bool AllocateHostContainer(TImageContainer& container, int32_t width, int32_t height, int32_t pixelFormat,
                           const TPixelAllocator& allocator);
// Frees what AllocateContainer gave.
void FreeContainer(TImageContainer& container);
// Moves the image of own (from AllocateContainer) into the host's memory and frees own; own
// then describes the host's container. False, with own freed, when the host refuses the image.
bool MoveIntoHostContainer(TImageContainer& own, const TPixelAllocator& allocator);

// True for a null palette and for the grey ramp (entry i = i, i, i).
bool IsGrayRamp(const uint8_t* palette);

// ASCII comparison without regard to case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The value of key in an options text of "key=value" words separated by blanks, commas or
// semicolons (keys ignore case); a word without "=" is a key with the value "1". Empty when
// absent.
std::string OptionValue(const char* options, std::string_view key);

}  // namespace pixtrel::plugin

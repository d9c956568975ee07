/* A format library whose answers the host's tests choose by extension:
 *   YC  - a 2x1 Bgr24 image and Options set to "YCbCr"
 *   P4  - a 2x1 image of 32-bit pixels (code 4)
 *   F7  - result code 7
 *   NUL - a container without pixels
 *   SHT - rows shorter than the pixels they claim
 *   PAL - a 2x1 palette image, palette entry i = (i, 255 - i, 7)
 * It counts LibFreeImage calls (FakeFreeCount) and, built with FAKE_SAVE_ONLY, exports no
 * LibLoadImage; with FAKE_NO_FREE no LibFreeImage; with FAKE_VERSION another interface version.
 * Built with FAKE_DIRECT it also exports LibLoadImageInto, which gives the same YC and PAL images
 * in the host's memory, and for
 *   BIG   - asks for an image of 100000 x 100000
 *   TWICE - asks for memory twice (a refused second request fails the load)
 *   MOVE  - moves Pixels after the host set it
 *   NONE  - reports success without asking for memory */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pixtrel/plugin.h"

#ifndef FAKE_VERSION
#define FAKE_VERSION PIXTREL_PLUGIN_INTERFACE_VERSION
#endif

static int freeCount = 0;

#ifndef FAKE_SAVE_ONLY
/* Entry i = (i, 255 - i, 7). */
static void FillPalette(uint8_t* palette) {
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = (uint8_t)i;
    palette[i * 3 + 1] = (uint8_t)(255 - i);
    palette[i * 3 + 2] = 7;
  }
}
#endif

PIXTREL_PLUGIN_EXPORT int32_t PixtrelPluginInterfaceVersion(void) { return FAKE_VERSION; }
PIXTREL_PLUGIN_EXPORT int32_t FakeFreeCount(void) { return freeCount; }

#ifndef FAKE_SAVE_ONLY
PIXTREL_PLUGIN_EXPORT const char* LibGetLoadFilter(void) {
  return "Fake (*.yc;*.p4;*.f7)|*.yc;*.p4;*.f7|Broken (*.nul;*.sht)|*.nul;*.sht;*.yc|Palette|*.pal|"
         "Direct|*.big;*.twice;*.move;*.none";
}

static int32_t Fill(TImageContainer* image, int32_t format, int32_t bytesPerLine) {
  image->Width = 2;
  image->Height = 1;
  image->PixelFormat = format;
  image->BytesPerLine = bytesPerLine;
  image->Pixels = calloc(1, 16);
  return 0;
}

PIXTREL_PLUGIN_EXPORT int32_t LibLoadImage(const char* fileName, char* extension, TImageContainer* image) {
  (void)fileName;
  if (strcmp(extension, "F7") == 0) return 7;
  if (strcmp(extension, "P4") == 0) {
    Fill(image, 4, 8);
    memcpy(image->Pixels, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    return 0;
  }
  if (strcmp(extension, "NUL") == 0) {
    image->Width = 2;
    image->Height = 1;
    image->BytesPerLine = 6;
    image->PixelFormat = 3;
    return 0;
  }
  if (strcmp(extension, "SHT") == 0) return Fill(image, 3, 4);
  if (strcmp(extension, "PAL") == 0) {
    Fill(image, 1, 2);
    ((uint8_t*)image->Pixels)[0] = 10;
    ((uint8_t*)image->Pixels)[1] = 200;
    image->Palette = malloc(768);
    FillPalette(image->Palette);
    return 0;
  }
  static char ycbcr[] = "YCbCr";
  /* YC: luma 128 and 255 with neutral chroma, stored as Y in red, Cb in green, Cr in blue. */
  Fill(image, 3, 6);
  memcpy(image->Pixels, "\x80\x80\x80\x80\x80\xff", 6);
  image->Options = ycbcr;
  return 0;
}
#endif

PIXTREL_PLUGIN_EXPORT const char* LibGetSaveFilter(void) { return "Saved (*.sav)|*.sav;*.f7"; }

PIXTREL_PLUGIN_EXPORT int32_t LibSaveImage(const char* fileName, char* extension, TImageContainer* image) {
  if (strcmp(extension, "F7") == 0) return 7;
  FILE* file = fopen(fileName, "wb");
  if (file == NULL) return 2;
  fprintf(file, "%dx%d %d %s", image->Width, image->Height, image->PixelFormat, image->Options);
  fclose(file);
  return 0;
}

#ifdef FAKE_DIRECT
static int32_t AskHost(TImageContainer* image, const TPixelAllocator* allocator, int32_t width, int32_t height,
                       int32_t format) {
  image->Width = width;
  image->Height = height;
  image->PixelFormat = format;
  return allocator->Allocate(allocator->Host, image);
}

PIXTREL_PLUGIN_EXPORT int32_t LibLoadImageInto(const char* fileName, char* extension, TImageContainer* image,
                                               const TPixelAllocator* allocator) {
  (void)fileName;
  if (strcmp(extension, "F7") == 0) return 7;
  if (strcmp(extension, "NONE") == 0) return 0;
  if (strcmp(extension, "BIG") == 0) return AskHost(image, allocator, 100000, 100000, 3) ? 0 : 3;
  if (strcmp(extension, "TWICE") == 0)
    return AskHost(image, allocator, 2, 1, 3) && AskHost(image, allocator, 2, 1, 3) ? 0 : 3;
  if (strcmp(extension, "MOVE") == 0) {
    if (!AskHost(image, allocator, 2, 1, 3)) return 3;
    image->Pixels = (uint8_t*)image->Pixels + 1;
    return 0;
  }
  if (strcmp(extension, "PAL") == 0) {
    if (!AskHost(image, allocator, 2, 1, 1)) return 3;
    ((uint8_t*)image->Pixels)[0] = 10;
    ((uint8_t*)image->Pixels)[1] = 200;
    FillPalette(image->Palette);
    return 0;
  }
  static char ycbcr[] = "YCbCr";
  if (!AskHost(image, allocator, 2, 1, 3)) return 3;
  memcpy(image->Pixels, "\x80\x80\x80\x80\x80\xff", 6);
  image->Options = ycbcr;
  return 0;
}
#endif

#ifndef FAKE_NO_FREE
PIXTREL_PLUGIN_EXPORT int32_t LibFreeImage(TImageContainer* image) {
  ++freeCount;
  free(image->Pixels);
  free(image->Palette);
  return 0;
}
#endif

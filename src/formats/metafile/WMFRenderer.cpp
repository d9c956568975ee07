#include "formats/metafile/WMFRenderer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>

#include "base/Exceptions.h"
#include "formats/metafile/MetafileStretch.h"
#include "formats/metafile/WMFPlayContext.h"
#include "formats/metafile/WMFShapeBudget.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

// The raster device's picture type and its destructor (declared in the library's own copy of
// its raster header, which is not on the include path).
struct gdImageStruct;
extern "C" void gdImageDestroy(gdImageStruct* image);

namespace pixtrel {

namespace {

constexpr double kPixelsPerInch = 96.0;

// One player instance; destroying it frees everything the player allocated, the drawing
// surface included.
class TPlayer {
public:
  TPlayer() {
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
      Destroy();
      RaiseOutOfMemory();
    }
  }
  ~TPlayer() { Destroy(); }
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  wmfAPI* Api() const noexcept { return api_; }

private:
  void Destroy() noexcept {
    if (api_ != nullptr) wmf_api_destroy(api_);
    api_ = nullptr;
  }
  wmfAPI* api_ = nullptr;
};

// A placeable header may say that one unit is an inch: a few records may rightly fill a large
// picture, but not one far beyond what the file's bytes could describe.
TPictureSize DisplaySize(wmfAPI* api, size_t fileBytes) {
  unsigned int width = 0;
  unsigned int height = 0;
  if (wmf_display_size(api, &width, &height, kPixelsPerInch, kPixelsPerInch) != wmf_E_None)
    RaiseUnsupportedFileFormat();
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) RaiseInvalidBitmapSize();
  const int64_t pixels = int64_t{width} * height;
  CheckPixelLimit(pixels);
  if (!DeclaredPixelsFit(pixels, static_cast<int64_t>(fileBytes))) RaiseInvalidBitmapSize();
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// The player counts bitmap rows from the bottom.
TLinearBitmap CopyCrop(wmfAPI* api, wmfBMP_Draw_t* draw) {
  TLinearBitmap pixels(draw->crop.w, draw->crop.h, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < pixels.Height(); ++y) {
    uint8_t* dest = pixels.Row(y);
    const unsigned int sourceY = draw->bmp.height - 1u - (draw->crop.y + static_cast<unsigned int>(y));
    for (int32_t x = 0; x < pixels.Width(); ++x, dest += 3) {
      wmfRGB color{};
      wmf_ipa_bmp_color(api, &draw->bmp, &color, draw->crop.x + static_cast<unsigned int>(x), sourceY);
      dest[0] = color.b, dest[1] = color.g, dest[2] = color.r;
    }
  }
  return pixels;
}

// The raster device stretches bitmaps with an interpolation that blurs them even at their own
// size. Bitmaps are therefore kept out of it and drawn by nearest pixel over its picture
// afterwards, so a bitmap drawn at its size comes out exactly (in a file that draws lines over
// a bitmap, the bitmap then covers them).
void RecordBitmap(wmfAPI* api, wmfBMP_Draw_t* draw) {
  TPlayContext& context = ContextOf(api);
  if (context.failure || draw->bmp.data == nullptr || draw->crop.w == 0 || draw->crop.h == 0 ||
      uint32_t{draw->crop.x} + draw->crop.w > draw->bmp.width ||
      uint32_t{draw->crop.y} + draw->crop.h > draw->bmp.height) {
    return;
  }
  try {
    context.budget.Spend(int64_t{draw->crop.w} * draw->crop.h);
    const double scaleX = context.ScaleX();
    const double scaleY = context.ScaleY();
    const double left = (draw->pt.x - context.bounds.TL.x) * scaleX;
    const double top = (draw->pt.y - context.bounds.TL.y) * scaleY;
    context.bitmaps.push_back({CopyCrop(api, draw), left, top, left + draw->crop.w * draw->pixel_width * scaleX,
                               top + draw->crop.h * draw->pixel_height * scaleY});
  } catch (...) {
    StopPlay(api);
  }
}

void DrawRecordedBitmaps(TPlayContext& context, TLinearBitmap& picture) {
  for (const TRecordedBitmap& bitmap : context.bitmaps) {
    const TLinearBitmap& pixels = bitmap.pixels;
    DrawStretched({pixels, 0, 0, pixels.Width(), pixels.Height(), bitmap.left, bitmap.top, bitmap.right, bitmap.bottom},
                  picture, context.budget);
  }
}

// The raster device's picture when the play begins: the first member of its device data. The
// device makes it public only once the play is over, but it clears it to white at the start,
// which is when the background has to be painted.
void* StartingSurface(wmfAPI* api) { return *static_cast<void**>(WMF_GD_GetData(api)->gd_data); }

void BeginOnBackground(wmfAPI* api) {
  TPlayContext& context = ContextOf(api);
  if (context.device.device_begin != nullptr) context.device.device_begin(api);
  context.paintedSurface = StartingSurface(api);
  if (context.paintedSurface == nullptr) return;
  int* pixels = wmf_gd_image_pixels(context.paintedSurface);
  std::fill_n(pixels, int64_t{context.size.width} * context.size.height,
              static_cast<int>(ColorToBgr(context.background)));
}

// The surface's pixels are 0x00RRGGBB.
void CopyPixels(const int* pixels, TLinearBitmap& picture) {
  for (int32_t y = 0; y < picture.Height(); ++y) {
    const int* source = pixels + static_cast<ptrdiff_t>(y) * picture.Width();
    uint8_t* dest = picture.Row(y);
    for (int32_t x = 0; x < picture.Width(); ++x, dest += 3) {
      const auto value = static_cast<uint32_t>(source[x]);
      dest[0] = static_cast<uint8_t>(value);
      dest[1] = static_cast<uint8_t>(value >> 8);
      dest[2] = static_cast<uint8_t>(value >> 16);
    }
  }
}

}  // namespace

void RenderWMF(wmf::TCheckedWMF metafile, size_t fileBytes, TColor background, TLinearBitmap& picture) {
  // The player keeps process-wide state (its font engine and font maps) and is not documented
  // as safe on two threads at once; the open dialog's preview thread loads while the main
  // thread does, so one play runs at a time.
  static std::mutex playing;
  const std::lock_guard<std::mutex> lock(playing);
  TPlayer player;
  wmfAPI* api = player.Api();
  if (wmf_mem_open(api, metafile.bytes.data(), static_cast<long>(metafile.bytes.size())) != wmf_E_None)
    RaiseUnsupportedFileFormat();
  wmfD_Rect bounds{};
  if (wmf_scan(api, 0, &bounds) != wmf_E_None) RaiseUnsupportedFileFormat();
  const TPictureSize size = DisplaySize(api, fileBytes);

  TPlayContext context(bounds, size, background);
  api->user_data = &context;
  ChargeShapeDrawing(api);
  auto& functions = *static_cast<wmfFunctionReference*>(api->function_reference);
  functions.bmp_draw = RecordBitmap;
  functions.device_begin = BeginOnBackground;

  wmf_gd_t* device = WMF_GD_GetData(api);
  device->type = wmf_gd_image;
  device->bbox = bounds;
  device->width = static_cast<unsigned int>(size.width);
  device->height = static_cast<unsigned int>(size.height);
  const wmf_error_t played = wmf_play(api, 0, &bounds);
  // The picture is handed to us to free, on every path.
  const std::unique_ptr<gdImageStruct, void (*)(gdImageStruct*)> surface(static_cast<gdImageStruct*>(device->gd_image),
                                                                         [](gdImageStruct* image) {
                                                                           if (image != nullptr) gdImageDestroy(image);
                                                                         });
  if (context.failure) std::rethrow_exception(context.failure);
  if (played != wmf_E_None || !surface) RaiseUnsupportedFileFormat();
  // The background went onto the picture the device hands back, or the device is not laid
  // out as this file expects.
  if (surface.get() != context.paintedSurface) RaiseErrorInBitmapData();

  TLinearBitmap rendered(size.width, size.height, TPixelFormat::Bgr24);
  CopyPixels(wmf_gd_image_pixels(surface.get()), rendered);
  DrawRecordedBitmaps(context, rendered);
  picture.MoveFrom(rendered);
}

}  // namespace pixtrel

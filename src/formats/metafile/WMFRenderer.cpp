#include "formats/metafile/WMFRenderer.h"

#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>

#include "base/Exceptions.h"
#include "formats/metafile/MetafileStretch.h"
#include "image/LinearBitmap.h"
#include "image/LoadLimits.h"

// The raster device's picture type and its destructor (declared in the library's own copy of
// its raster header, which is not on the include path).
struct gdImageStruct;
extern "C" void gdImageDestroy(gdImageStruct* image);

namespace pixtrel {

namespace {

constexpr double kPixelsPerInch = 96.0;

[[noreturn]] void RefuseFormat() { throw EUnsupportedFileFormat("Unsupported file format"); }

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
      throw ELinearBitmap("Out of memory");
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

struct TPictureSize {
  int32_t width;
  int32_t height;
};

TPictureSize DisplaySize(wmfAPI* api) {
  unsigned int width = 0;
  unsigned int height = 0;
  if (wmf_display_size(api, &width, &height, kPixelsPerInch, kPixelsPerInch) != wmf_E_None) RefuseFormat();
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) throw ELinearBitmap("Invalid bitmap size");
  CheckPixelLimit(int64_t{width} * height);
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// A bitmap the metafile draws, taken out of the player to be drawn once the play is over.
struct TRecordedBitmap {
  TLinearBitmap pixels;             // Bgr24, rows from the top
  double left, top, right, bottom;  // in picture pixels
};

// What the replacement of the device's bitmap drawing needs; hung on the player's user data
// for the length of one play.
struct TPlayContext {
  TPlayContext(const wmfD_Rect& bounds, const TPictureSize& size)
      : bounds(bounds), size(size), budget(int64_t{size.width} * size.height) {}
  wmfD_Rect bounds;
  TPictureSize size;
  TDrawingBudget budget;
  std::vector<TRecordedBitmap> bitmaps;
  // An exception may not cross the player (C code): it waits here until the play returns.
  std::exception_ptr failure;
};

TPlayContext& ContextOf(wmfAPI* api) { return *static_cast<TPlayContext*>(api->user_data); }

// The player counts bitmap rows from the bottom.
TLinearBitmap CopyCrop(wmfAPI* api, wmfBMP_Draw_t* draw) {
  TLinearBitmap pixels(draw->crop.w, draw->crop.h, TPixelFormat::Bgr24);
  for (int32_t y = 0; y < pixels.Height(); ++y) {
    uint8_t* dest = pixels.Row(y);
    const unsigned int sourceY = draw->bmp.height - 1u - (draw->crop.y + static_cast<unsigned int>(y));
    for (int32_t x = 0; x < pixels.Width(); ++x, dest += 3) {
      wmfRGB colour{};
      wmf_ipa_bmp_color(api, &draw->bmp, &colour, draw->crop.x + static_cast<unsigned int>(x), sourceY);
      dest[0] = colour.b, dest[1] = colour.g, dest[2] = colour.r;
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
    const double scaleX = context.size.width / static_cast<double>(context.bounds.BR.x - context.bounds.TL.x);
    const double scaleY = context.size.height / static_cast<double>(context.bounds.BR.y - context.bounds.TL.y);
    const double left = (draw->pt.x - context.bounds.TL.x) * scaleX;
    const double top = (draw->pt.y - context.bounds.TL.y) * scaleY;
    context.bitmaps.push_back({CopyCrop(api, draw), left, top, left + draw->crop.w * draw->pixel_width * scaleX,
                               top + draw->crop.h * draw->pixel_height * scaleY});
  } catch (...) {
    context.failure = std::current_exception();
    api->err = wmf_E_UserExit;
  }
}

void DrawRecordedBitmaps(TPlayContext& context, TLinearBitmap& picture) {
  for (const TRecordedBitmap& bitmap : context.bitmaps) {
    const TLinearBitmap& pixels = bitmap.pixels;
    DrawStretched({pixels, 0, 0, pixels.Width(), pixels.Height(), bitmap.left, bitmap.top, bitmap.right, bitmap.bottom},
                  picture, context.budget);
  }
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

void RenderWMF(wmf::TCheckedWMF metafile, TLinearBitmap& picture) {
  // The player keeps process-wide state (its font engine and font maps) and is not documented
  // as safe on two threads at once; the open dialog's preview thread loads while the main
  // thread does, so one play runs at a time.
  static std::mutex playing;
  const std::lock_guard<std::mutex> lock(playing);
  TPlayer player;
  wmfAPI* api = player.Api();
  if (wmf_mem_open(api, metafile.bytes.data(), static_cast<long>(metafile.bytes.size())) != wmf_E_None) RefuseFormat();
  wmfD_Rect bounds{};
  if (wmf_scan(api, 0, &bounds) != wmf_E_None) RefuseFormat();
  const TPictureSize size = DisplaySize(api);

  TPlayContext context(bounds, size);
  static_cast<wmfFunctionReference*>(api->function_reference)->bmp_draw = RecordBitmap;
  api->user_data = &context;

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
  if (played != wmf_E_None || !surface) RefuseFormat();

  TLinearBitmap rendered(size.width, size.height, TPixelFormat::Bgr24);
  CopyPixels(wmf_gd_image_pixels(surface.get()), rendered);
  DrawRecordedBitmaps(context, rendered);
  picture.MoveFrom(rendered);
}

}  // namespace pixtrel

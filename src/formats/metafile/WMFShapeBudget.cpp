#include "formats/metafile/WMFShapeBudget.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <libwmf/ipa.h>

#include "formats/metafile/WMFPlayContext.h"

namespace pixtrel {

namespace {

constexpr uint16_t kPenStyleMask = 0x000F;
constexpr uint16_t kNullPen = 5;

// A point of the player's units as a picture pixel position.
struct TPixelPoint {
  double x, y;
};

TPixelPoint ToPixels(const TPlayContext& context, const wmfD_Coord& point) {
  return {(point.x - context.bounds.TL.x) * context.ScaleX(), (point.y - context.bounds.TL.y) * context.ScaleY()};
}

// The pixels of the box between two corners that lie on the picture.
double ClippedArea(const TPlayContext& context, const wmfD_Coord& corner1, const wmfD_Coord& corner2) {
  const TPixelPoint a = ToPixels(context, corner1);
  const TPixelPoint b = ToPixels(context, corner2);
  const auto span = [](double from, double to, double limit) {
    return std::max(0.0, std::min(std::max(from, to), limit) - std::max(std::min(from, to), 0.0));
  };
  // A box of fractions still touches a pixel; rounding up keeps zero-size shapes from being free.
  return std::ceil(span(a.x, b.x, context.size.width)) * std::ceil(span(a.y, b.y, context.size.height)) + 1;
}

// The pen's width in pixels (the wider scale, as the device may stretch it by either); zero
// for a pen that draws nothing.
double PenPixels(const TPlayContext& context, const wmfDC* dc) {
  if (dc == nullptr || dc->pen == nullptr || (dc->pen->lopnStyle & kPenStyleMask) == kNullPen) return 0;
  const double scale = std::max(context.ScaleX(), context.ScaleY());
  return std::max({1.0, std::abs(dc->pen->width) * scale, std::abs(dc->pen->height) * scale});
}

double PenCost(const TPlayContext& context, const wmfDC* dc, const wmfD_Coord& from, const wmfD_Coord& to) {
  const double width = PenPixels(context, dc);
  if (width == 0) return 0;
  const TPixelPoint a = ToPixels(context, from);
  const TPixelPoint b = ToPixels(context, to);
  return (std::hypot(b.x - a.x, b.y - a.y) + 1) * width * width;
}

// The pen around the box between two corners.
double OutlineCost(const TPlayContext& context, const wmfDC* dc, const wmfD_Coord& corner1, const wmfD_Coord& corner2) {
  const wmfD_Coord corner3{corner1.x, corner2.y};
  return 2 * (PenCost(context, dc, corner1, corner3) + PenCost(context, dc, corner3, corner2));
}

double PointsCost(const TPlayContext& context, const wmfDC* dc, const wmfD_Coord* points, size_t count, bool filled) {
  if (points == nullptr || count == 0) return 0;
  double cost = 0;
  wmfD_Coord low = points[0];
  wmfD_Coord high = points[0];
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) cost += PenCost(context, dc, points[i - 1], points[i]);
    low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
    high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
  }
  if (filled) cost += PenCost(context, dc, points[count - 1], points[0]) + ClippedArea(context, low, high);
  return cost;
}

double Cost(const TPlayContext& context, const wmfFlood_t&) {
  return static_cast<double>(context.size.width) * context.size.height;
}
double Cost(const TPlayContext&, const wmfDrawPixel_t&) { return 1; }
double Cost(const TPlayContext& context, const wmfDrawArc_t& arc) {
  return ClippedArea(context, arc.TL, arc.BR) + OutlineCost(context, arc.dc, arc.TL, arc.BR);
}
double Cost(const TPlayContext& context, const wmfDrawLine_t& line) {
  return PenCost(context, line.dc, line.from, line.to);
}
double Cost(const TPlayContext& context, const wmfPolyLine_t& line) {
  return PointsCost(context, line.dc, line.pt, line.count, false);
}
double Cost(const TPlayContext& context, const wmfPolyPoly_t& polygons) {
  double cost = 0;
  for (size_t i = 0; polygons.pt != nullptr && polygons.count != nullptr && i < polygons.npoly; ++i)
    cost += PointsCost(context, polygons.dc, polygons.pt[i], polygons.count[i], true);
  return cost;
}
double Cost(const TPlayContext& context, const wmfDrawRectangle_t& rectangle) {
  return ClippedArea(context, rectangle.TL, rectangle.BR) +
         OutlineCost(context, rectangle.dc, rectangle.TL, rectangle.BR);
}
double Cost(const TPlayContext& context, const wmfPolyRectangle_t& rectangles) {
  double cost = 0;
  for (size_t i = 0; rectangles.TL != nullptr && rectangles.BR != nullptr && i < rectangles.count; ++i)
    cost += ClippedArea(context, rectangles.TL[i], rectangles.BR[i]);
  return cost;
}
double Cost(const TPlayContext& context, const wmfROP_Draw_t& rop) { return ClippedArea(context, rop.TL, rop.BR); }
// Each glyph is drawn in a square of the font's height, whether or not it lands on the picture.
double Cost(const TPlayContext& context, const wmfDrawText_t& text) {
  const double height = std::abs(text.font_height) * std::max(context.ScaleX(), context.ScaleY()) + 1;
  const double characters = text.str == nullptr ? 0 : static_cast<double>(std::strlen(text.str));
  return characters * height * height * std::max(1.0, std::abs(text.font_ratio)) +
         ClippedArea(context, text.bbox.TL, text.bbox.BR);
}

int64_t WholePixels(double cost) {
  // A cost that is not a number comes from coordinates that are not numbers: refuse it.
  constexpr double kMost = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
  return cost < kMost ? static_cast<int64_t>(std::ceil(cost)) : static_cast<int64_t>(kMost);
}

// Pays for one call, then passes it to the device's own function Member.
template <class TCall, void (*wmfFunctionReference::*Member)(wmfAPI*, TCall*)>
void Charged(wmfAPI* api, TCall* call) {
  TPlayContext& context = ContextOf(api);
  if (context.failure) return;
  try {
    context.shapeBudget.Spend(WholePixels(Cost(context, *call)));
  } catch (...) {
    StopPlay(api);
    return;
  }
  (context.device.*Member)(api, call);
}

// The device draws glyphs stretched very wide (a font whose width is a hundred times its
// height, some thousands of pixels across) from a glyph image the font engine did not make,
// and crashes. Such text is not drawn; real text is nowhere near that wide.
constexpr double kWidestGlyphPixels = 1024;

void ChargedText(wmfAPI* api, wmfDrawText_t* text) {
  const TPlayContext& context = ContextOf(api);
  const double glyphWidth = std::abs(text->font_height * text->font_ratio) * context.ScaleX();
  if (!(glyphWidth <= kWidestGlyphPixels)) return;
  Charged<wmfDrawText_t, &wmfFunctionReference::draw_text>(api, text);
}

template <class TCall, void (*wmfFunctionReference::*Member)(wmfAPI*, TCall*)>
void Charge(wmfFunctionReference& functions) {
  if (functions.*Member != nullptr) functions.*Member = Charged<TCall, Member>;
}

}  // namespace

void ChargeShapeDrawing(wmfAPI* api) {
  auto& functions = *static_cast<wmfFunctionReference*>(api->function_reference);
  ContextOf(api).device = functions;
  Charge<wmfFlood_t, &wmfFunctionReference::flood_interior>(functions);
  Charge<wmfFlood_t, &wmfFunctionReference::flood_exterior>(functions);
  Charge<wmfDrawPixel_t, &wmfFunctionReference::draw_pixel>(functions);
  Charge<wmfDrawArc_t, &wmfFunctionReference::draw_pie>(functions);
  Charge<wmfDrawArc_t, &wmfFunctionReference::draw_chord>(functions);
  Charge<wmfDrawArc_t, &wmfFunctionReference::draw_arc>(functions);
  Charge<wmfDrawArc_t, &wmfFunctionReference::draw_ellipse>(functions);
  Charge<wmfDrawLine_t, &wmfFunctionReference::draw_line>(functions);
  Charge<wmfPolyLine_t, &wmfFunctionReference::poly_line>(functions);
  Charge<wmfPolyLine_t, &wmfFunctionReference::draw_polygon>(functions);
  Charge<wmfPolyPoly_t, &wmfFunctionReference::draw_polypolygon>(functions);
  Charge<wmfDrawRectangle_t, &wmfFunctionReference::draw_rectangle>(functions);
  Charge<wmfROP_Draw_t, &wmfFunctionReference::rop_draw>(functions);
  if (functions.draw_text != nullptr) functions.draw_text = ChargedText;
  Charge<wmfPolyRectangle_t, &wmfFunctionReference::region_frame>(functions);
  Charge<wmfPolyRectangle_t, &wmfFunctionReference::region_paint>(functions);
}

}  // namespace pixtrel

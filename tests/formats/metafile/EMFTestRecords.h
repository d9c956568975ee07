#pragma once
// Record types and field values of enhanced metafiles as the file format numbers them, written
// out here for the tests on their own, so that a wrong constant in the reader fails a test.
#include <cstdint>

#include "image/Color.h"

namespace pixtrel::testing {

enum : uint32_t {
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolyPolygon = 8,
  kSetWindowExt = 9,
  kSetWindowOrg = 10,
  kSetViewportExt = 11,
  kSetViewportOrg = 12,
  kSetPixelV = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetRop2 = 20,
  kSetTextAlign = 22,
  kSetMetaRgn = 23,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kOffsetClipRgn = 26,
  kMoveTo = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kSaveDC = 33,
  kRestoreDC = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrush = 39,
  kDeleteObject = 40,
  kAngleArc = 41,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kLineTo = 54,
  kArcTo = 55,
  kPolyDraw = 56,
  kSetArcDirection = 57,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kSelectClipPath = 67,
  kAbortPath = 68,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kSetDIBitsToDevice = 80,
  kStretchDIBits = 81,
  kExtCreateFontW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolygon16 = 91,
  kPolyDraw16 = 92,
  kExtCreatePen = 95,
  kSmallTextOut = 108,
};

// Field values: map modes, fill modes, stock objects, raster operations, region operations,
// background modes and text alignment.
enum : int32_t {
  kAnisotropic = 8,
  kIsotropic = 7,
  kAlternate = 1,
  kWinding = 2,
  kNullBrush = static_cast<int32_t>(0x80000005u),
  kBlackPen = static_cast<int32_t>(0x80000007u),
  kNullPen = static_cast<int32_t>(0x80000008u),
  kBlackBrush = static_cast<int32_t>(0x80000004u),
  kCounterClockwise = 1,
  kClockwise = 2,
  kGeometric = 0x10000,
  kSrcCopy = 0x00CC0020,
  kSrcPaint = 0x00EE0086,
  kSrcAnd = 0x008800C6,
  kSrcInvert = 0x00660046,
  kSrcErase = 0x00440328,
  kNotSrcCopy = 0x00330008,
  kNotSrcErase = 0x001100A6,
  kMergeCopy = 0x00C000CA,
  kMergePaint = 0x00BB0226,
  kPatCopy = 0x00F00021,
  kPatPaint = 0x00FB0A09,
  kPatInvert = 0x005A0049,
  kDstInvert = 0x00550009,
  kBlackness = 0x00000042,
  kWhiteness = 0x00FF0062,
  kRgnAnd = 1,
  kRgnOr = 2,
  kRgnXor = 3,
  kRgnDiff = 4,
  kRgnCopy = 5,
  kTransparent = 1,
  kOpaque = 2,
  kAlignUpdateCp = 1,
  kAlignRight = 2,
  kAlignCentre = 6,
  kAlignBottom = 8,
  kAlignBaseline = 24,
};

// Options of the text records.
enum : uint32_t {
  kEtoOpaque = 0x2,
  kEtoClipped = 0x4,
  kEtoNoRect = 0x100,
  kEtoSmallChars = 0x200,
};

constexpr TColor kWhite = MakeColor(255, 255, 255);
constexpr TColor kBlack = MakeColor(0, 0, 0);
constexpr TColor kRed = MakeColor(255, 0, 0);
constexpr TColor kBlue = MakeColor(0, 0, 255);
// Colour references as files store them: red in the low byte.
constexpr int32_t kRedRef = 0x0000FF;
constexpr int32_t kGreenRef = 0x00FF00;
constexpr int32_t kBlueRef = 0xFF0000;

}  // namespace pixtrel::testing

#pragma once
// Plays the vector records of an enhanced metafile onto the picture: the drawing state, the
// pens and brushes, and lines, rectangles, ellipses and polygons.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "formats/metafile/ClipRegionKeeper.h"
#include "formats/metafile/EMFDeviceContext.h"
#include "formats/metafile/EMFObjectTable.h"
#include "formats/metafile/EMFPath.h"
#include "formats/metafile/EMFPictureMapping.h"
#include "formats/metafile/EMFRecordPoints.h"
#include "formats/metafile/EMFTextOut.h"
#include "formats/metafile/MetafileFont.h"
#include "formats/metafile/PaintTarget.h"

namespace pixtrel {

class TDrawingBudget;

class TEMFVectorPainter {
public:
  TEMFVectorPainter(const TPictureMapping& picturePlace, const TDeviceMetrics& metrics, uint16_t handleCount,
                    TLinearBitmap& picture, TDrawingBudget& budget);

  // Plays Record when it is one of the vector records drawn here and tells whether it was.
  // Raises EInOutError "Read less than expected" for a record too short for its fields or
  // points, EUnsupportedFileFormat "Unsupported file format" for inconsistent counts or an
  // object index outside the header's handle count, ELinearBitmap for a bitmap that cannot be
  // decoded, and EMetafileLimit once the drawing work of the file exceeds its budget.
  bool Play(uint32_t type, const TEMFRecord& record);

private:
  bool PlayState(uint32_t type, const TEMFRecord& record);
  bool PlayObject(uint32_t type, const TEMFRecord& record);
  bool PlayShape(uint32_t type, const TEMFRecord& record);
  // World transforms and raster operations.
  bool PlayDrawingMode(uint32_t type, const TEMFRecord& record);
  bool PlayPath(uint32_t type, const TEMFRecord& record);
  bool PlayClip(uint32_t type, const TEMFRecord& record);
  // Bitmaps and single pixels.
  bool PlayBitmap(uint32_t type, const TEMFRecord& record);
  bool PlayText(uint32_t type, const TEMFRecord& record);

  void SaveState();
  void RestoreState(int32_t relative);
  void Select(uint32_t index);

  struct TDeviceBox {
    double left, top, right, bottom;
  };
  TDeviceBox DeviceBox(const TEMFRecord& record) const;
  void Rectangle(const TEMFRecord& record);
  void Ellipse(const TEMFRecord& record);
  // Every shape ends up as figures in logical units: filled and outlined, outlined only, or
  // filled in a colour of its own (text).
  void LineTo(const TLogicalFigure& points);
  void Polygons(const std::vector<TLogicalFigure>& contours);
  void Polylines(const std::vector<TLogicalFigure>& lines);
  void StrokeFigure(const TLogicalFigure& figure, bool closed);
  void FillFigures(const std::vector<TLogicalFigure>& figures, TFillRule rule, TColor color);
  // The figures as picture outlines through pixel corners, their points spent from the budget.
  std::vector<TContour> FillOutlines(const std::vector<TLogicalFigure>& figures);

  // While a path is being recorded, shapes add their figures to it instead of drawing.
  bool Recording() const { return recordingPath_; }
  void RecordFigures(const std::vector<TLogicalFigure>& figures, bool closed);
  void MoveTo(const TLogicalPointF& p);
  void FillPathFigures();
  void StrokePathFigures();
  void ClipToPath(uint32_t mode);
  // Joins Region to the clip in use; Copy replaces it.
  void CombineClip(const TClipRegion& region, TRegionOperation operation);
  // The pixels whose centre lies in the logical rectangle Left ... Right, Top ... Bottom.
  TClipRegion LogicalRectangleRegion(const TEMFRecord& record);
  void SelectClipRegion(const TEMFRecord& record);
  void OffsetClip(const TLogicalPointF& offset);
  void SetClip(std::shared_ptr<const TClipRegion> clip);
  // The clip in use becomes the meta region; the records' own clip starts anew.
  void SetMetaRegion();
  void SetPixel(const TEMFRecord& record);
  // The picture seen through the clip, mixed by Operation (the pens' and brushes' by default).
  TPaintTarget Target() const { return TPaintTarget(picture_, state_.paintClip.get(), state_.rasterOperation); }
  TPaintTarget CopyTarget() const { return TPaintTarget(picture_, state_.paintClip.get()); }
  // Picture pixels per logical unit along the longer of the axes: how finely to cut curves.
  double PictureUnitsPerLogical() const;
  TLogicalFigure LogicalEllipse(const TLogicalPointF& from, const TLogicalPointF& to) const;
  // The picture corners of a bitmap: where its first pixel starts, where its first row and
  // first column end, and the far corner.
  struct TPlacement {
    TPointF origin, across, down, far;
  };
  TPlacement Place(double x, double y, double width, double height) const;
  // A part of a record's bitmap; Y counts from the top row, or from the bottom row of a
  // bottom-up bitmap when FromBottom.
  struct TBitmapSource {
    int64_t x, y, width, height;
    bool fromBottom;
  };
  // Draws the part of a record's bitmap mixed in by Operation (a raster operation's code).
  void DrawBitmap(const std::vector<uint8_t>& packed, const TBitmapSource& part, const TPlacement& place,
                  uint8_t operation);
  // How a bitmap mixes in under Operation with the brush selected; none when it needs a brush
  // and none is.
  std::optional<TBitmapMix> BitmapMix(uint8_t operation) const;
  // A block transfer without a bitmap over the logical Box.
  void FillWithoutBitmap(const TLogicalFigure& box, uint8_t operation);
  void StretchDIBits(const TEMFRecord& record);
  void BlockTransfer(const TEMFRecord& record, bool stretched);
  void SetDIBitsToDevice(const TEMFRecord& record);

  void Fill(const std::vector<TContour>& contours);
  // Hatched brushes (EMFHatchFill.cpp).
  void FillHatched(const std::vector<TContour>& contours);
  void PaintHatchRun(TPaintTarget& target, int64_t y, int64_t from, int64_t to, bool onLine);
  // How wide the selected pen draws: device pixels per logical unit along the pen, its width in
  // device pixels, picture pixels per device pixel and half its width in the picture.
  struct TPenMeasure {
    double devicePerLogical = 1, deviceWidth = 1, picturePerDevice = 1, halfWidth = 0.5;
  };
  TPenMeasure PenMeasure() const;
  void Stroke(const std::vector<TPointF>& points, bool closed);
  // Window and viewport only, without the world transform: for sizes along one axis.
  double DeviceX(double logical) const { return state_.mapping.DeviceX(logical); }
  double DeviceY(double logical) const { return state_.mapping.DeviceY(logical); }
  // A logical point through the world transform, window and viewport.
  TPointF DevicePoint(const TLogicalPointF& p) const;
  // The corner of a device pixel, where fills begin and end.
  TPointF Corner(double deviceX, double deviceY) const;
  // The centre of a device pixel, where the pen runs.
  TPointF Centre(double deviceX, double deviceY) const;
  // The same for a logical point: the one place where logical units become picture pixels.
  TPointF CornerOf(const TLogicalPointF& p) const;
  TPointF CentreOf(const TLogicalPointF& p) const;

  // Curves, arcs, pies and rounded rectangles (EMFCurveRecords.cpp).
  bool PlayCurve(uint32_t type, const TEMFRecord& record);
  void PolyBezier(const TEMFRecord& record, TPointSize size);
  void PolyBezierTo(const TEMFRecord& record, TPointSize size);
  void PolyDraw(const TEMFRecord& record, TPointSize size);
  // A figure of a mixed path: where it starts, then its points, and whether it was closed.
  struct TDrawnFigure {
    TLogicalFigure points;
    bool closed;
  };
  void RecordDrawnFigures(const std::vector<TDrawnFigure>& figures);
  void AppendBeziers(TLogicalFigure& path, const TLogicalFigure& controls);
  void ArcShape(uint32_t type, const TEMFRecord& record);
  void RoundRect(const TEMFRecord& record);
  void AngleArc(const TEMFRecord& record);
  void FillAndOutline(const TLogicalFigure& fill, const TLogicalFigure& outline);
  TLogicalBox PenBox(const TLogicalBox& box) const;
  TFlattening CurveFlattening() const;
  TArcDirection DeviceArcDirection() const;
  // Strokes Points in the dashes of the pen's style and tells whether it did; solid pens are
  // left to the caller (EMFDashedStroke.cpp).
  bool StrokeDashed(const std::vector<TPointF>& points, bool closed, const TPenMeasure& pen, TPaintTarget& target);

  // Text, in EMFTextRecords.cpp.
  void DrawText(const TEMFTextOut& text);
  std::shared_ptr<const TFontFace> SelectedFace();
  // Whether any of Figure's box lies on the picture.
  bool ShowsInPicture(const TLogicalFigure& figure) const;

  TPictureMapping picturePlace_;
  TEMFDeviceContext state_;
  std::vector<TEMFDeviceContext> savedStates_;
  TEMFObjectTable objects_;
  bool recordingPath_ = false;
  TEMFPath path_;
  TClipRegionKeeper regions_;
  TLinearBitmap& picture_;
  TDrawingBudget& budget_;
  // The fonts this file has asked for, so that a file of many names cannot make matching slow.
  std::vector<TFontRequest> fontsAsked_;
};

}  // namespace pixtrel

#pragma once
// Plays the vector records of an enhanced metafile onto the picture: the drawing state, the
// pens and brushes, and lines, rectangles, ellipses and polygons.
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/metafile/EMFDeviceContext.h"
#include "formats/metafile/EMFObjectTable.h"
#include "formats/metafile/EMFPictureMapping.h"
#include "formats/metafile/EMFRecordPoints.h"
#include "formats/metafile/EMFTextOut.h"
#include "formats/metafile/MetafileFont.h"

namespace pixtrel {

class TLinearBitmap;
class TDrawingBudget;

class TEMFVectorPainter {
public:
  TEMFVectorPainter(const TPictureMapping& picturePlace, const TDeviceMetrics& metrics, uint16_t handleCount,
                    TLinearBitmap& picture, TDrawingBudget& budget);

  // Plays Record when it is one of the vector records drawn here and tells whether it was.
  // Raises EInOutError "Read less than expected" for a record too short for its fields or
  // points, EUnsupportedFileFormat "Unsupported file format" for inconsistent counts or an
  // object index outside the header's handle count, and ELinearBitmap "Error in bitmap data"
  // once the drawing work of the file exceeds its budget.
  bool Play(uint32_t type, const TEMFRecord& record);

private:
  bool PlayState(uint32_t type, const TEMFRecord& record);
  bool PlayObject(uint32_t type, const TEMFRecord& record);
  bool PlayShape(uint32_t type, const TEMFRecord& record);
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

  void Fill(const std::vector<TContour>& contours);
  void Stroke(const std::vector<TPointF>& points, bool closed);
  double DeviceX(double logical) const { return state_.mapping.DeviceX(logical); }
  double DeviceY(double logical) const { return state_.mapping.DeviceY(logical); }
  // The corner of a device pixel, where fills begin and end.
  TPointF Corner(double deviceX, double deviceY) const;
  // The centre of a device pixel, where the pen runs.
  TPointF Centre(double deviceX, double deviceY) const;
  // The same for a logical point: the one place where logical units become picture pixels.
  TPointF CornerOf(const TLogicalPointF& p) const;
  TPointF CentreOf(const TLogicalPointF& p) const;

  // Text, in EMFTextRecords.cpp.
  void DrawText(const TEMFTextOut& text);
  std::shared_ptr<const TFontFace> SelectedFace();
  // Whether any of Figure's box lies on the picture.
  bool ShowsInPicture(const TLogicalFigure& figure) const;

  TPictureMapping picturePlace_;
  TEMFDeviceContext state_;
  std::vector<TEMFDeviceContext> savedStates_;
  TEMFObjectTable objects_;
  TLinearBitmap& picture_;
  TDrawingBudget& budget_;
  // The fonts this file has asked for, so that a file of many names cannot make matching slow.
  std::vector<TFontRequest> fontsAsked_;
};

}  // namespace pixtrel

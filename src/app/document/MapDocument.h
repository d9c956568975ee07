#pragma once
// TMapDocument: everything a map window holds, without the window. A complex map, how it is
// shown (plane, scale, range, palette) and the 8-bit view rendered from it, its description
// line, the file it belongs to, a change counter and a short undo history of whole maps. The Qt
// map window shows one; the tests drive it directly.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/MapRepresentation.h"
#include "app/operations/handlers/OperationDocument.h"
#include "app/view/SelectionKinds.h"
#include "image/Color.h"
#include "image/LinearBitmap.h"
#include "maps/ComplexMap.h"

namespace pixtrel {

class TMapDocument {
public:
  TMapDocument();
  // A new document (a transform, a paste, a conversion) taking over Map: counted as one
  // change, no file yet.
  TMapDocument(TComplexMap&& map, TMapRepresentation representation, std::string name);
  // Moving hands the map's buffer over (maps themselves only copy).
  TMapDocument(TMapDocument&& other) noexcept;
  TMapDocument& operator=(TMapDocument&& other) noexcept;
  TMapDocument(const TMapDocument&) = delete;
  TMapDocument& operator=(const TMapDocument&) = delete;

  TComplexMap& Map() { return map_; }
  const TComplexMap& Map() const { return map_; }
  const TMapRepresentation& Representation() const { return representation_; }
  // Shows the map anew with Representation.
  void SetRepresentation(const TMapRepresentation& representation);
  // Replaces the map (the result of a command) and shows it with Representation.
  void TakeMap(TComplexMap& map, const TMapRepresentation& representation);
  std::string Description() const { return DescriptionLine(representation_); }
  // "Minimum <plane>: <min>", a line break and "Maximum <plane>: <max>" of the plane Part,
  // the values as the expression evaluator shows them.
  std::string PlaneRangeText(int32_t part) const;

  // The 8-bit view: Indexed8 through the visualization palette. A NaN element shows as level 0;
  // infinities clamp to the ends of a fixed range.
  const TLinearBitmap& View() const { return view_; }
  const TPalette& Palette() const { return palette_; }
  // A new palette for the view; the map and its rendering stay.
  void SetPalette(const TPalette& palette);
  // Renders the view from the map with the current representation, keeping the palette.
  void Render();

  // --- File ------------------------------------------------------------------------------
  const std::string& FileName() const { return fileName_; }
  bool LoadedFromFile() const { return loadedFromFile_; }
  int32_t ChangeCount() const { return changeCount_; }
  bool IsChanged() const { return changeCount_ != 0; }
  void MarkChanged() { ++changeCount_; }
  // Loads a map or matrix file (MAP, MAT, anything else as text) as the document's file. On
  // any error the document is as it was and the error passes on.
  void Load(const std::string& fileName);
  // A 16-bit grey image loaded from FileName: its samples become the real parts, shown over
  // their own range.
  void TakeGray16(const TLinearBitmap& image, const std::string& fileName);
  // Saves to FileName: PNG as a 16-bit grey rendering of the shown plane (real maps only,
  // else "Unsupported file format for complex data"), MAP and TXT as the map itself, anything
  // else "Unsupported file format". A failed save leaves the file and the document as they were.
  // Returns false, saving nothing, when the document does not belong to a file yet.
  bool Save();
  // Saves under a new name, which the document then belongs to; after a failure it keeps its
  // old name and state.
  void SaveAs(std::string fileName);

  // --- Undo ------------------------------------------------------------------------------
  // Keeps the map and its representation under Name before a command changes them. The oldest
  // steps go once the history holds more than kUndoBytes (the newest step always stays).
  void RecordUndo(std::string_view name);
  // Forgets the step just recorded (the command was cancelled).
  void DropUndo();
  bool CanUndo() const { return !undo_.empty(); }
  const std::string& UndoName() const;
  // Goes back to the newest step's map and representation; one change less.
  void Undo();

  // --- Selection -------------------------------------------------------------------------
  const TSelectionRect& Selection() const { return selection_; }
  // The selection: Rect itself, or (kSelectionShapeEllipse) the ellipse inscribed in it.
  void SetSelection(TSelectionRect rect, uint8_t shape = kSelectionShapeRectangle) {
    selection_ = rect;
    selectionShape_ = shape;
  }
  uint8_t SelectionShape() const { return selectionShape_; }
  bool HasSelection() const { return selection_.Exists(); }

  // Zeroes (0 + 0i) the elements of the inclusive rectangle Left ... Right, Top ... Bottom
  // (clipped to the map) for which Inside holds, and their display pixels, without rendering
  // anew. Counts no change: the caller records the undo step and the change.
  void ZeroElements(TSelectionRect area, const std::function<bool(int32_t x, int32_t y)>& inside);

  static constexpr int64_t kUndoBytes = int64_t{512} << 20;

private:
  // A map read from FileName, shown as Part over its own range, as the file's content.
  void TakeFileMap(TComplexMap& map, int32_t part, const std::string& fileName);

  struct TUndoStep {
    std::string name;
    TComplexMap map;
    TMapRepresentation representation;
  };

  TComplexMap map_;
  TMapRepresentation representation_;
  TPalette palette_;
  TLinearBitmap view_;
  std::string fileName_;
  bool loadedFromFile_ = false;
  int32_t changeCount_ = 0;
  std::vector<TUndoStep> undo_;
  TSelectionRect selection_;
  uint8_t selectionShape_ = kSelectionShapeRectangle;
};

// The Save as dialog's panel: dimensions, "Real" or "Complex" and the uncompressed size.
std::string MapSaveAsPanelText(const TComplexMap& map);

// Message of a save that would lose the imaginary parts.
extern const char* const kComplexDataNotSupported;

}  // namespace pixtrel

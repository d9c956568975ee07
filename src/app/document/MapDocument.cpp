/*
 * Implements the map document. The complex map is what counts; the 8-bit view is derived from it,
 * and TakeMap, SetRepresentation and Render re-render it whenever map or representation is
 * replaced. Load reads into a map of its own before TakeFileMap takes it over. SaveAs restores the
 * old name and file flag if Save throws. RecordUndo keeps whole copies of the map, trimmed from
 * the oldest while their total exceeds kUndoBytes.
 */
#include "app/document/MapDocument.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/document/VisualizationPalette.h"
#include "app/translation/ResourceStrings.h"
#include "base/Exceptions.h"
#include "base/FileNameExtension.h"
#include "base/TextFormat.h"
#include "expr/ExpressionResultFormat.h"
#include "image/LoaderRegistry.h"
#include "maps/FloatMap.h"

namespace pixtrel {

const char* const kComplexDataNotSupported = "Unsupported file format for complex data";

TMapDocument::TMapDocument() : palette_(GrayscaleVisualization()) {}

TMapDocument::TMapDocument(TComplexMap&& map, TMapRepresentation representation, std::string name)
    : representation_(representation), palette_(GrayscaleVisualization()), fileName_(std::move(name)), changeCount_(1) {
  map_.MoveFrom(map);
  Render();
}

// The palette is set here, and the move assignment below then takes every other member from Other.
TMapDocument::TMapDocument(TMapDocument&& other) noexcept : palette_(other.palette_) { *this = std::move(other); }

TMapDocument& TMapDocument::operator=(TMapDocument&& other) noexcept {
  if (this == &other) return *this;
  map_.MoveFrom(other.map_);
  representation_ = other.representation_;
  palette_ = other.palette_;
  view_ = std::move(other.view_);
  fileName_ = std::move(other.fileName_);
  loadedFromFile_ = other.loadedFromFile_;
  changeCount_ = other.changeCount_;
  undo_ = std::move(other.undo_);
  selection_ = other.selection_;
  selectionShape_ = other.selectionShape_;
  return *this;
}

void TMapDocument::SetRepresentation(const TMapRepresentation& representation) {
  representation_ = representation;
  Render();
}

void TMapDocument::TakeMap(TComplexMap& map, const TMapRepresentation& representation) {
  map_.MoveFrom(map);
  SetRepresentation(representation);
}

void TMapDocument::SetPalette(const TPalette& palette) {
  palette_ = palette;
  if (view_.HasImage()) std::copy(palette_.begin(), palette_.end(), view_.Palette());
}

// Renders into a local bitmap and moves it in, so View is replaced only once ToBitmap has
// returned. The range goes maximum first, then minimum, and an inverted pair means the automatic
// range.
void TMapDocument::Render() {
  TLinearBitmap view;
  map_.ToBitmap(view, representation_.part, representation_.rangeMax, representation_.rangeMin,
                representation_.scaleMode);
  if (view.HasImage()) std::copy(palette_.begin(), palette_.end(), view.Palette());
  view_ = std::move(view);
}

void TMapDocument::ZeroElements(TSelectionRect area, const std::function<bool(int32_t x, int32_t y)>& inside) {
  // View pixels are zeroed only while the view has the map's size; otherwise only the elements
  // change. The loop bounds clip Area: left -3 and right 2 on a 10-wide map scan x 0 ... 2.
  const bool viewed = view_.Width() == map_.Width() && view_.Height() == map_.Height();
  for (int32_t y = std::max(area.top, 0); y <= std::min(area.bottom, map_.Height() - 1); ++y)
    for (int32_t x = std::max(area.left, 0); x <= std::min(area.right, map_.Width() - 1); ++x) {
      if (!inside(x, y)) continue;
      map_.ElementAt(x, y) = {0, 0};
      if (viewed) view_.Row(y)[x] = 0;
    }
}

std::string TMapDocument::PlaneRangeText(int32_t part) const {
  TFloatMap values;
  values.FromComplex(map_, part);
  double min = 0, max = 0;
  values.MinMax(min, max);
  std::string name = PartName(part);
  // Lowercases the plane name, giving for example "Minimum real part: …".
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "Minimum " + name + ": " + FormatExpressionValue(min) + "\nMaximum " + name + ": " +
         FormatExpressionValue(max);
}

// --- File ----------------------------------------------------------------------------------------

void TMapDocument::Load(const std::string& fileName) {
  TComplexMap loaded;
  loaded.LoadFromFile(fileName);  // into a map of its own: a failed load leaves this document alone
  // A real file is shown as its real part; a complex one keeps the plane currently shown.
  TakeFileMap(loaded, loaded.IsReal() ? kPartReal : representation_.part, fileName);
}

void TMapDocument::TakeGray16(const TLinearBitmap& image, const std::string& fileName) {
  TComplexMap samples;
  samples.Assign(image);
  TakeFileMap(samples, kPartReal, fileName);
}

// Resets range to automatic and content to Plain but keeps the scale mode, and counts the document
// as unchanged.
void TMapDocument::TakeFileMap(TComplexMap& map, int32_t part, const std::string& fileName) {
  TMapRepresentation representation = representation_;
  representation.part = part;
  representation.SetAutomaticRange();
  representation.content = TMapContent::Plain;
  TakeMap(map, representation);
  fileName_ = fileName;
  loadedFromFile_ = true;
  changeCount_ = 0;
}

bool TMapDocument::Save() {
  if (!loadedFromFile_) return false;
  // PNG stores a 16-bit linear rendering of the shown plane over the representation's range, so it
  // holds rendered levels rather than the raw values.
  if (UpperCaseExtension(fileName_) == "PNG") {
    if (!map_.IsReal()) throw EUnsupportedFileFormat(kComplexDataNotSupported);
    TLinearBitmap samples;
    map_.ToBitmap(samples, representation_.part, representation_.rangeMax, representation_.rangeMin, kScaleLinear16);
    SaveBitmapFile(samples, fileName_, TSaveOptions{});
  } else {
    map_.SaveToFile(fileName_);  // refuses other extensions before the file is touched
  }
  // Reached only when the save returned without throwing, so a failed save keeps the change count.
  changeCount_ = 0;
  return true;
}

void TMapDocument::SaveAs(std::string fileName) {
  // Sets the new name and the loaded flag before Save, which would otherwise return false for a
  // document that has no file yet.
  std::string oldName = std::exchange(fileName_, std::move(fileName));
  const bool wasLoaded = std::exchange(loadedFromFile_, true);
  try {
    Save();
  } catch (...) {
    fileName_ = std::move(oldName);
    loadedFromFile_ = wasLoaded;
    throw;
  }
}

std::string MapSaveAsPanelText(const TComplexMap& map) {
  const bool real = map.IsReal();
  const int64_t elements = int64_t{map.Width()} * map.Height();
  // 8 bytes per element when real, 16 when complex, rounded to the nearest kilobyte: 100 x 100
  // complex gives (160000 + 512) / 1024 = 156.
  const int64_t kilobytes = ((real ? 8 : 16) * elements + 512) / 1024;
  return LoadResString(TResId::SDimensions) + " " + IntToStr(map.Width()) + " x " + IntToStr(map.Height()) + "\n\n" +
         LoadResString(TResId::SPixelFormat) + " " + (real ? "Real" : "Complex") + "\n\n" +
         LoadResString(TResId::SUncompressedSize) + " " + IntToStr(kilobytes) + " kb";
}

// --- Undo ----------------------------------------------------------------------------------------

void TMapDocument::RecordUndo(std::string_view name) {
  // The step holds a full copy of the map. Trimming then drops the oldest steps while the total is
  // over the limit, but never the last one, so a single map larger than kUndoBytes still stays.
  undo_.push_back(TUndoStep{std::string(name), map_, representation_});
  int64_t bytes = 0;
  for (const TUndoStep& step : undo_) bytes += step.map.Size();
  while (undo_.size() > 1 && bytes > kUndoBytes) {
    bytes -= undo_.front().map.Size();
    undo_.erase(undo_.begin());
  }
}

void TMapDocument::DropUndo() {
  if (!undo_.empty()) undo_.pop_back();
}

const std::string& TMapDocument::UndoName() const {
  // A static empty string lets the method return a reference when there is no step.
  static const std::string none;
  return undo_.empty() ? none : undo_.back().name;
}

void TMapDocument::Undo() {
  if (undo_.empty()) return;
  TUndoStep step = std::move(undo_.back());
  undo_.pop_back();
  // Restores both map and representation, and with them the rendered view.
  TakeMap(step.map, step.representation);
  --changeCount_;
}

}  // namespace pixtrel

#include "processing/expression/ImageExpressions.h"

#include <charconv>
#include <limits>
#include <string>

#include "base/Arithmetic.h"
#include "base/Exceptions.h"
#include "expr/ExpressionScanner.h"
#include "expr/WorkerSymbolTable.h"
#include "image/ProgressUpdate.h"
#include "processing/color/ColorPlanes.h"
#include "processing/expression/ElementLoop.h"

namespace pixtrel {
namespace {

TSymbolTable& TableOrGlobal(TSymbolTable* table) { return table != nullptr ? *table : GlobalSymbolTable(); }

void RequireIndexed8(const TLinearBitmap& bitmap) {
  if (bitmap.PixelFormat() != TPixelFormat::Indexed8) throw ELinearBitmap("Unsupported pixel format");
}

// The bytes of an Indexed8 bitmap, values rounded and clamped.
void StoreBytes(const TFloatMap& values, TLinearBitmap& bitmap) {
  for (int32_t y = 0; y < values.Height(); ++y) {
    const double* source = values.RowAt(y);
    uint8_t* row = bitmap.Row(y);
    for (int32_t x = 0; x < values.Width(); ++x) row[x] = ClampByte(source[x]);
  }
}

// The user's text with "][" after character Position (1-based), as an error message shows it.
std::string MarkedText(std::string_view text, int32_t position) {
  const size_t at = std::min(static_cast<size_t>(std::max(position, 0)), text.size());
  return std::string(text.substr(0, at)) + "][" + std::string(text.substr(at));
}

// Updates one plane of values in place; Source as in TransformMapByExpression.
void TransformValues(TFloatMap& map, std::string_view text, TSymbolTable& table, const TFloatMap* source) {
  // "P" reads a copy, so the update never reads what it has written (the result is separate
  // anyway, but the caller may pass the map itself as the source).
  TElementBindings bindings{map.Width(), map.Height(), std::make_shared<const TFloatMap>(source ? *source : map), &map};
  TFloatMap result;
  try {
    EvaluateForEveryElement(result, text, table, bindings);
  } catch (const EExpressionError& e) {
    throw Exception(e.Message() + " \"" + MarkedText(text, e.Position()) + "\"");
  }
  map.MoveFrom(result);
}

}  // namespace

bool TryIntegerShortcut(std::string_view text, int32_t& value) {
  size_t pos = 0;
  expr_scanner::SkipBlanks(text, pos);
  text.remove_prefix(pos);
  if (!text.empty() && text[0] == '$') {
    // 1..8 hex digits: a 32-bit pattern, read as two's complement like the language's literals.
    text.remove_prefix(1);
    if (text.empty() || text.size() > 8) return false;
    uint32_t bits = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return false;
    value = static_cast<int32_t>(bits);
    return true;
  }
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return false;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

void FillMapFromExpression(TFloatMap& map, std::string_view text, TSymbolTable* table) {
  int32_t constant;
  if (TryIntegerShortcut(text, constant)) {
    map.Fill(constant);
  } else {
    TFloatMap result;
    EvaluateForEveryElement(result, text, TableOrGlobal(table), {map.Width(), map.Height(), nullptr});
    map.MoveFrom(result);
  }
  ProgressUpdate(100);
}

void FillBitmapFromExpression(TLinearBitmap& bitmap, std::string_view text, TSymbolTable* table) {
  RequireIndexed8(bitmap);
  TFloatMap values(bitmap.Width(), bitmap.Height());
  int32_t constant;
  if (TryIntegerShortcut(text, constant))
    values.Fill(ClampByte(static_cast<int64_t>(constant)));
  else
    EvaluateForEveryElement(values, text, TableOrGlobal(table), {bitmap.Width(), bitmap.Height(), nullptr});
  StoreBytes(values, bitmap);
  ProgressUpdate(100);
}

void TransformMapByExpression(TFloatMap& map, std::string_view text, TSymbolTable* table, const TFloatMap* source) {
  int32_t constant;
  if (TryIntegerShortcut(text, constant))
    map.Fill(constant);
  else
    TransformValues(map, text, TableOrGlobal(table), source);
  ProgressUpdate(100);
}

namespace {

// An 8-bit plane updated as the map of its indices; it is written only when every element is
// computed.
void TransformPlane(TLinearBitmap& plane, std::string_view text) {
  TFloatMap values;
  values.Assign(plane);
  TransformMapByExpression(values, text);
  values.AssignTo(plane);
}

}  // namespace

void TransformBitmapByExpression(TLinearBitmap& bitmap, std::string_view text) {
  if (bitmap.PixelFormat() == TPixelFormat::Indexed8) {
    TransformPlane(bitmap, text);
    return;
  }
  TLinearBitmap colors;
  colors.Assign(bitmap);
  colors.ConvertTo(TPixelFormat::Bgr24);
  TPlaneTriple planes = SplitPlanes(colors);
  for (TLinearBitmap& plane : planes) TransformPlane(plane, text);
  MergeRGB(planes[0], planes[1], planes[2], bitmap);
}

void CheckUpdateExpression(std::string_view text, int32_t width, int32_t height) {
  int32_t constant;
  if (TryIntegerShortcut(text, constant)) return;
  const std::unique_ptr<TSymbolTable> table = CopySymbolTableForWorker(GlobalSymbolTable());
  const auto firstElement = std::make_shared<TFloatMap>(1, 1);
  firstElement->Fill(0);
  EvaluateAtFirstElement(text, *table, {width, height, firstElement, firstElement.get()});
}

}  // namespace pixtrel

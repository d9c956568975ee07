#pragma once
// What the Resize and Repeat image dialogs do, without widgets: the fields and how they follow
// each other, when OK is allowed, and what is remembered until the program ends. The Qt forms
// only mirror this state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "processing/resize/ResizeMethods.h"

namespace pixtrel {

class TTemporaryBinding;  // expr/SymbolTable.h

class TResizeDialogModel {
public:
  enum TField : int32_t { Width = 0, Height = 1, WidthPercent = 2, HeightPercent = 3 };

  // For an image of Width x Height. While the model lives, "w", "h" and "r" (width, height,
  // width / height) are defined in the global symbol table, so fields accept expressions.
  TResizeDialogModel(int32_t width, int32_t height, bool colorPalette, double gamma);
  ~TResizeDialogModel();
  TResizeDialogModel(const TResizeDialogModel&) = delete;
  TResizeDialogModel& operator=(const TResizeDialogModel&) = delete;

  // The user typed Text into Field: a valid pixel size updates its percentage, a valid
  // percentage its pixel size, and with the aspect kept the other side follows.
  void Edit(TField field, std::string_view text);
  const std::string& Text(TField field) const { return texts_[field]; }
  bool Valid(TField field) const { return valid_[field]; }
  bool OkEnabled() const;

  bool KeepAspect() const { return keepAspect_; }
  void SetKeepAspect(bool keep) { keepAspect_ = keep; }
  // "Maintain aspect &ratio r=" and the ratio as "0.#####".
  std::string AspectCaption() const;
  // "Gamma: " and the gamma as "0.00"; empty for a colour palette.
  std::string GammaCaption() const;

  // The methods offered: all of them, or only "Pixel resize" for a colour palette.
  std::vector<std::string> MethodCaptions() const;
  int32_t MethodIndex() const { return methodIndex_; }  // into MethodCaptions
  void SetMethodIndex(int32_t index) { methodIndex_ = index; }
  TResizeMethod Method() const;

  int32_t NewWidth() const { return size_[Width]; }
  int32_t NewHeight() const { return size_[Height]; }
  // Whether the next dialog should start in the width percentage (a percentage was edited
  // last when OK was pressed).
  static bool StartWithPercentage();
  // OK: remembers the method and which kind of field was edited last.
  void Accept();

private:
  void SetSize(TField side, int32_t pixels, bool fromPercent);
  void ShowPercent(TField side);

  int32_t width_, height_;
  bool colorPalette_;
  double gamma_;
  std::array<std::string, 4> texts_;
  std::array<bool, 4> valid_{true, true, true, true};
  std::array<int32_t, 2> size_;
  bool keepAspect_ = true;
  bool percentEditedLast_ = false;
  int32_t methodIndex_;
  std::vector<std::unique_ptr<TTemporaryBinding>> bindings_;
};

class TRepeatDialogModel {
public:
  TRepeatDialogModel(int32_t width, int32_t height) : width_(width), height_(height) {}

  // Text of the horizontal or vertical count; a count is valid from 1 to 1000.
  void EditCountX(std::string_view text) { countX_ = Count(text); }
  void EditCountY(std::string_view text) { countY_ = Count(text); }
  int32_t CountX() const { return countX_; }
  int32_t CountY() const { return countY_; }
  // "Resulting image size: W x H", only the text up to the colon while a count is invalid.
  std::string SizeCaption() const;
  // Only while one of the counts exceeds 1 (and both are valid).
  bool OkEnabled() const { return countX_ > 0 && countY_ > 0 && (countX_ > 1 || countY_ > 1); }

private:
  static int32_t Count(std::string_view text);  // 0 when not a number in 1..1000

  int32_t width_, height_;
  int32_t countX_ = 1, countY_ = 1;
};

}  // namespace pixtrel

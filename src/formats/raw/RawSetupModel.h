#pragma once
// TRawSetupModel: the arithmetic of the raw-data setup dialog, without widgets. While it lives
// the expression names "s" (file size), "w" (width) and "h" (height) are bound in the symbol
// table, so that one edit can be typed as an expression of the other ("s/3/w"); they are taken
// out again when the model is destroyed, whichever way the dialog ends.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "formats/raw/RawSetup.h"

namespace pixtrel {

class TSymbolTable;
class TTemporaryBinding;  // expr/SymbolTable.h

class TRawSetupModel {
public:
  static constexpr int32_t kLargestSide = 32768;
  static constexpr int32_t kLargestHeader = 2000000000;

  TRawSetupModel(int64_t fileSize, const TRawSetup& proposal, TSymbolTable& table);
  ~TRawSetupModel();
  TRawSetupModel(const TRawSetupModel&) = delete;
  TRawSetupModel& operator=(const TRawSetupModel&) = delete;

  // "File size: s=786432 bytes (768 kb)".
  std::string FileSizeCaption() const;

  // An edit's text is evaluated as an expression; a value outside the edit's range (or no
  // value at all) leaves the setup as it was and marks the edit invalid. A valid width or
  // height also becomes the value of "w" or "h".
  void EditWidth(std::string_view text);
  void EditHeight(std::string_view text);
  void EditHeaderSize(std::string_view text);
  // Exchanges width and height (and their texts).
  void Swap();
  // 0 = "8 bit", 1 = "24 bit".
  void SetPixelFormatIndex(int index);
  int PixelFormatIndex() const;
  // The plane order matters only for 24-bit pixels.
  bool InterleavedEnabled() const { return setup_.Format == TPixelFormat::Bgr24; }
  void SetInterleaved(bool interleaved) { setup_.Interleaved = interleaved; }

  const std::string& WidthText() const { return texts_[kWidth]; }
  const std::string& HeightText() const { return texts_[kHeight]; }
  const std::string& HeaderSizeText() const { return texts_[kHeader]; }
  bool WidthValid() const { return valid_[kWidth]; }
  bool HeightValid() const { return valid_[kHeight]; }
  bool HeaderSizeValid() const { return valid_[kHeader]; }
  // True when every edit holds a value in its range: the setup can be confirmed.
  bool Valid() const { return valid_[kWidth] && valid_[kHeight] && valid_[kHeader]; }

  const TRawSetup& Setup() const { return setup_; }

private:
  enum TEdit { kWidth, kHeight, kHeader };
  // Evaluates Text for Edit; stores the text and its validity; the value when valid.
  bool Evaluate(TEdit edit, std::string_view text, int32_t lowest, int32_t highest, int32_t& value);
  void ShowSize();

  int64_t fileSize_;
  TRawSetup setup_;
  std::array<std::string, 3> texts_;
  std::array<bool, 3> valid_{true, true, true};
  std::unique_ptr<TTemporaryBinding> sizeName_, widthName_, heightName_;
  TSymbolTable& table_;
};

}  // namespace pixtrel

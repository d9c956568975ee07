#pragma once
// TFileFormatOptionsForm: "File format options" — one page per format whose saver takes
// options (PNG, JPEG, ICO/CUR). The pages edit a copy of the process-wide options; OK keeps
// them and hands them to the savers. "&Test" on the PNG and JPEG pages encodes the active image
// in memory, shows its size figures and shows the decoded result in the image window until the
// dialog closes, when the window gets its own image back.
#include <QStringList>
#include <functional>
#include <optional>

#include "app/document/FileFormatOptions.h"
#include "app/ui/dialogs/StyleForm.h"
#include "image/LinearBitmap.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace pixtrel {

class TColorPanel;
class TPlainImageWindow;

// What the dialog needs to know about the open windows.
struct TFormatOptionsContext {
  TLinearBitmap* activeImage = nullptr;  // the active window's image (Test is disabled without one)
  std::function<void()> refreshImage;    // repaints that window
  QStringList paletteWindowNames;        // windows offered as a PNG alpha channel
  TOpenImageLookup openImage;            // finds the image of such a window
};

class TFileFormatOptionsForm : public TStyleForm {
  Q_OBJECT
public:
  // options is what OK changes (normally FileFormatOptions()).
  TFileFormatOptionsForm(TFileFormatOptions& options, TFormatOptionsContext context, QWidget* parent = nullptr);
  ~TFileFormatOptionsForm() override;

  // The settings as the pages now show them.
  const TFileFormatOptions& Sheets() const { return sheets_; }
  // Shows the page with this caption ("PNG", "JPEG", "ICO/CUR").
  void ShowPage(const QString& caption);

  void done(int result) override;

private:
  QWidget* BuildPNGPage();
  QWidget* BuildJPEGPage();
  QWidget* BuildICOPage();
  // The "&Test" button and the three figure labels, below a page's controls.
  QWidget* BuildTestRow(const char* ext, QLabel* (&figures)[3]);
  void ShowPNGQuality();
  void ShowJPEGQuality();
  // Saves the active image with the page's options in memory and shows the figures.
  void RunTest(const char* ext, QLabel* (&figures)[3]);
  // The window shows its own image again.
  void RestoreImage();

  TFileFormatOptions& options_;
  TFileFormatOptions sheets_;
  TFormatOptionsContext context_;
  std::optional<TLinearBitmap> ownImage_;  // kept while the window shows a test result

  QTabWidget* pages_ = nullptr;
  QLabel* pngQualityLabel_ = nullptr;
  QSlider* pngQuality_ = nullptr;
  QComboBox* pngFilter_ = nullptr;
  QCheckBox* pngTransparentKey_ = nullptr;
  TColorPanel* pngTransparentColor_ = nullptr;
  QSpinBox* pngTransparentIndex_ = nullptr;
  QCheckBox* pngAlpha_ = nullptr;
  QComboBox* pngAlphaWindow_ = nullptr;
  QLabel* pngFigures_[3] = {};
  QLabel* jpegQualityLabel_ = nullptr;
  QSlider* jpegQuality_ = nullptr;
  QCheckBox* jpegSpecifySize_ = nullptr;
  QSpinBox* jpegSizeLimit_ = nullptr;
  QLabel* jpegFigures_[3] = {};
  TColorPanel* icoTransparentColor_ = nullptr;
  QSpinBox* icoHotSpotX_ = nullptr;
  QSpinBox* icoHotSpotY_ = nullptr;
};

// The dialog for window (may be null), the one "&Test" encodes, in workspace, whose palette
// images are offered as alpha channels. True when closed with OK.
bool RunFileFormatOptionsDialog(TPlainImageWindow* window, QMdiArea* workspace, QWidget* parent);

}  // namespace pixtrel

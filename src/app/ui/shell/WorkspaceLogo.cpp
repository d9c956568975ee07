#include "app/ui/shell/WorkspaceLogo.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <chrono>

#include "app/shell/SplashLogo.h"
#include "app/ui/document/BitmapToQImage.h"
#include "base/FloatingPoint.h"
#include "formats/ui/ColorChoice.h"
#include "processing/logo/BackgroundLogo.h"

namespace pixtrel {

namespace {

constexpr int kTextMargin = 10;

}  // namespace

TLinearBitmap ProgramLogo() {
  const std::vector<TLogoPixel> pixels = ComputeSplashLogo();
  TLinearBitmap logo(kSplashLogoSize, kSplashLogoSize, TPixelFormat::Bgrx32);
  for (int32_t y = 0; y < kSplashLogoSize; ++y) {
    uint8_t* row = logo.Row(y);
    for (int32_t x = 0; x < kSplashLogoSize; ++x, row += 4) {
      const TLogoPixel& p = pixels[static_cast<size_t>(y * kSplashLogoSize + x)];
      row[0] = p.blue, row[1] = p.green, row[2] = p.red, row[3] = 255;
    }
  }
  return logo;
}

TWorkspaceLogo::TWorkspaceLogo(QMdiArea* workspace)
    : QObject(workspace), workspace_(workspace), viewport_(workspace->viewport()) {
  viewport_->installEventFilter(this);
}

TWorkspaceLogo::~TWorkspaceLogo() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

TColor TWorkspaceLogo::WorkspaceColor() const { return QRgbToColor(workspace_->palette().color(QPalette::Dark).rgb()); }

void TWorkspaceLogo::Start(TLinearBitmap logo) {
  if (thread_.joinable()) return;
  thread_ = std::thread(&TWorkspaceLogo::Fade, this, std::move(logo), WorkspaceColor());
}

// Runs on the logo's thread. Frames cross to the GUI thread as queued calls, each owning its
// picture; nothing else is shared but the stop flag.
void TWorkspaceLogo::Fade(TLinearBitmap logo, TColor workspace) {
  try {
    ClearFloatingPointFlags();
    PrepareLogo(logo, workspace);
    const auto interval = std::chrono::milliseconds(kFadeIntervalMs);
    auto next = std::chrono::steady_clock::now();
    for (int32_t step = 0; step < kFadeSteps && !stop_; ++step) {
      const QImage frame = BitmapToQImage(FadeFrame(logo, workspace, step));
      QMetaObject::invokeMethod(
          this, [this, frame] { SetBackgroundLogo(frame); }, Qt::QueuedConnection);
      next += interval;
      std::this_thread::sleep_until(next);
    }
  } catch (...) {
    // A logo that cannot be made is no reason to disturb the user: the workspace stays plain.
  }
}

void TWorkspaceLogo::SetBackgroundLogo(const QImage& frame) {
  logo_ = frame;
  RepaintBackground();
}

void TWorkspaceLogo::SetText(const QString& text) {
  text_ = text;
  RepaintBackground();
}

bool TWorkspaceLogo::eventFilter(QObject* watched, QEvent* event) {
  // The viewport still reports events while the workspace is being destroyed, when the
  // workspace may no longer be asked for anything: compare with the pointer kept at the start.
  if (event->type() == QEvent::Resize && watched == viewport_) RepaintBackground();
  return QObject::eventFilter(watched, event);
}

// The workspace fills its background with its brush; a brush whose texture is the whole
// viewport, logo and text drawn in, puts them under the document windows.
void TWorkspaceLogo::RepaintBackground() {
  const QSize size = workspace_->viewport()->size();
  const QColor fill = workspace_->palette().color(QPalette::Dark);
  if (size.isEmpty() || (logo_.isNull() && text_.isEmpty())) {
    workspace_->setBackground(fill);
    return;
  }
  QPixmap texture(size);
  texture.fill(fill);
  QPainter painter(&texture);
  if (!logo_.isNull()) {
    const TLogoPlace place = LogoPlace(size.width(), size.height(), logo_.width(), logo_.height());
    painter.drawImage(place.x, place.y, logo_);
  }
  if (!text_.isEmpty()) {
    painter.setFont(workspace_->window()->font());
    painter.drawText(QRect(kTextMargin, kTextMargin, size.width(), size.height()), Qt::AlignLeft | Qt::AlignTop, text_);
  }
  painter.end();
  workspace_->setBackground(QBrush(texture));
}

}  // namespace pixtrel

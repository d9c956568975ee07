/*
 * Builds the splash widget. The logo image is rendered from the computed logo pixels, and the
 * constructor places the logo beside the title and two status labels, sizes the window and centres
 * it on the primary screen. SetStatus replaces the label texts; StartClosing schedules close, and
 * WA_DeleteOnClose then frees the widget.
 */
#include "app/ui/shell/SplashForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/SplashLogo.h"

namespace pixtrel {

namespace {
constexpr int kCloseDelayMs = 2000;
// Window opacity of about 0.78, that is 200 of 255.
constexpr double kOpacity = 200.0 / 255.0;
}  // namespace

QImage TSplashForm::LogoImage() {
  const std::vector<TLogoPixel> pixels = ComputeSplashLogo();
  QImage image(kSplashLogoSize, kSplashLogoSize, QImage::Format_RGB32);
  for (int y = 0; y < kSplashLogoSize; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kSplashLogoSize; ++x) {
      // Pixels are row-major with kSplashLogoSize per row, so pixel (x, y) sits at index y *
      // kSplashLogoSize + x.
      const TLogoPixel& p = pixels[static_cast<size_t>(y * kSplashLogoSize + x)];
      line[x] = qRgb(p.red, p.green, p.blue);
    }
  }
  return image;
}

TSplashForm::TSplashForm(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      firstLine_(new QLabel),
      secondLine_(new QLabel) {
  setObjectName("SplashForm");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowOpacity(kOpacity);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, QColor(0, 0, 32));
  colors.setColor(QPalette::WindowText, Qt::white);
  setPalette(colors);

  auto* logo = new QLabel;
  logo->setPixmap(QPixmap::fromImage(LogoImage()));
  auto* title = new QLabel(QApplication::applicationDisplayName());
  QFont big = title->font();
  big.setPointSize(24);
  big.setBold(true);
  title->setFont(big);
  auto* text = new QVBoxLayout;
  text->addWidget(title);
  text->addWidget(firstLine_);
  text->addWidget(secondLine_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 16, 24, 16);
  layout->addWidget(logo);
  layout->addLayout(text);
  adjustSize();
  // Moves the window so its centre meets the screen's centre; without a primary screen it stays
  // where Qt placed it.
  if (const QScreen* screen = QApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void TSplashForm::SetStatus(const QString& first, const QString& second) {
  firstLine_->setText(first);
  secondLine_->setText(second);
}

// The timer uses this widget as its context, so it is dropped if the splash is destroyed first.
void TSplashForm::StartClosing() { QTimer::singleShot(kCloseDelayMs, this, &QWidget::close); }

}  // namespace pixtrel

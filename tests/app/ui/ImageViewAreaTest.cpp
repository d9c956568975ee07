// The document window's view driven by synthetic mouse and key events (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include "app/ui/UiTestHelpers.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/view/ViewRenderer.h"

namespace pixtrel {
namespace {

class ImageViewAreaTest : public ::testing::Test {
protected:
  void SetUp() override {
    TLinearBitmap image(200, 100, TPixelFormat::Bgr24);
    image.FillColor(MakeColor(10, 200, 30));
    window_ = std::make_unique<TPlainImageWindow>(std::move(image), "/tmp/pictures/field.png");
    QObject::connect(window_.get(), &TImageViewArea::StatusTextsChanged,
                     [this](const QString& selection, const QString& position, const QString& size) {
                       selectionText_ = selection;
                       positionText_ = position;
                       sizeText_ = size;
                     });
    window_->resize(300, 200);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  // Sends a mouse event with an explicit button state to the view's viewport.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* viewport = window_->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  std::unique_ptr<TPlainImageWindow> window_;
  QString selectionText_, positionText_, sizeText_;
};

TEST_F(ImageViewAreaTest, DraggingSelectsAndTheDocumentFollows) {
  Drag({10, 10}, {60, 40});
  const TSelectionRect& selection = window_->Document().Selection();
  EXPECT_EQ(selection.left, 10);
  EXPECT_EQ(selection.top, 10);
  EXPECT_EQ(selection.right, 60);
  EXPECT_EQ(selection.bottom, 40);
  EXPECT_TRUE(selectionText_.startsWith("(10,10) -> (60,40)    51 x 31    W/H=1.65    Diagonal: len="));
  EXPECT_EQ(positionText_, "60;40   r:10 g:200 b:30");
  EXPECT_EQ(sizeText_, "200 x 100");

  // Ctrl+Right moves the left edge; a click without a drag then removes the selection.
  QTest::keyClick(window_.get(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(window_->Document().Selection().left, 11);
  Drag({150, 80}, {150, 80});
  EXPECT_FALSE(window_->Document().HasSelection());
  EXPECT_EQ(selectionText_, "");
}

TEST_F(ImageViewAreaTest, AutoGrowAndShrinkReachTheDocument) {
  window_->AutoGrowSelection();  // no selection: the whole image
  EXPECT_EQ(window_->Document().Selection().right, 199);
  window_->AutoShrinkSelection();  // a uniform image: one pixel on each side
  const TSelectionRect& selection = window_->Document().Selection();
  EXPECT_EQ(selection.left, 1);
  EXPECT_EQ(selection.bottom, 98);
  EXPECT_EQ(selectionText_.left(24), "(1,1) -> (198,98)    198");
}

TEST_F(ImageViewAreaTest, AlignTakesTheScreenSizeAndPositionOfTheActiveView) {
  TLinearBitmap half(100, 50, TPixelFormat::Bgr24);
  half.Fill(0);
  TPlainImageWindow other(std::move(half), "/tmp/half.png");
  other.resize(300, 200);
  window_->SetZoom(-2);  // 200 wide shown as 100: the 100-wide image matches at 1:1
  other.SetZoom(4);
  other.AlignTo(*window_);
  EXPECT_EQ(other.Zoom(), 1);
  TPlainImageWindow empty(TLinearBitmap(), "/tmp/empty.png");
  empty.SetZoom(3);
  empty.AlignTo(*window_);  // nothing to compare: left as it is
  EXPECT_EQ(empty.Zoom(), 3);
}

TEST_F(ImageViewAreaTest, KeysZoomAndTheCaptionShowsTheScale) {
  EXPECT_EQ(window_->windowTitle(), "field.png [1:1] 24 bit");
  QTest::keyClick(window_.get(), Qt::Key_Minus);
  EXPECT_EQ(window_->Zoom(), -2);
  EXPECT_EQ(window_->windowTitle(), "field.png [1:2] 24 bit");
  QTest::keyClick(window_.get(), Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(window_.get(), Qt::Key_Plus);
  EXPECT_EQ(window_->Zoom(), 2);
  EXPECT_EQ(window_->windowTitle(), "field.png [2:1] 24 bit");
  // At 2:1 the view scrolls over 401 x 201 view pixels; at 1:1 it fits and needs no scroll bars.
  EXPECT_GT(window_->horizontalScrollBar()->maximum(), 0);
  EXPECT_TRUE(testing::WaitUntil([&] { return window_->horizontalScrollBar()->isVisible(); }));
  QTest::keyClick(window_.get(), Qt::Key_Minus);
  EXPECT_TRUE(testing::WaitUntil(
      [&] { return !window_->horizontalScrollBar()->isVisible() && !window_->verticalScrollBar()->isVisible(); }));
}

// Zooming with the keys puts another image point under the resting mouse: the position text
// follows it.
TEST_F(ImageViewAreaTest, ThePositionTextFollowsAKeyboardZoom) {
  Mouse(QEvent::MouseMove, {40, 30}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(positionText_, "40;30   r:10 g:200 b:30");
  QTest::keyClick(window_.get(), Qt::Key_Minus);  // 1:2, the view scrolled back to the top-left
  EXPECT_EQ(positionText_, "80;60   r:10 g:200 b:30");
  QTest::keyClick(window_.get(), Qt::Key_Plus);
  EXPECT_EQ(positionText_, "40;30   r:10 g:200 b:30");
}

TEST_F(ImageViewAreaTest, PaintsTheBackBufferWithoutACopy) {
  QTest::keyClick(window_.get(), Qt::Key_Minus);  // 1:2: 100 x 50 view pixels of image
  window_->viewport()->repaint();
  const QImage shown = window_->BackBufferImage();
  ASSERT_EQ(shown.size(), window_->viewport()->size());
  EXPECT_EQ(shown.constBits(), window_->BackBufferImage().constBits());  // both wrap the buffer
  EXPECT_EQ(shown.pixel(20, 20), qRgb(10, 200, 30));
  EXPECT_EQ(shown.pixel(101, 1), qRgb(0, 0, kPatternBlue));
  EXPECT_EQ(shown.pixel(102, 1), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace pixtrel

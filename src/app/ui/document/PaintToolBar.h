#pragma once
// The tool bar and the Tools menu of the mouse modes: move view, zoom, rectangle select and the
// painting tools (pen, clone, spot healing, push, smooth, sharpen, colour curve, fill, paint
// selection, selection wand), with the option buttons of the chosen painting tool (brush size,
// feather, shape, tolerance, the three button colours) and the selection-ratio lock. It owns
// the one brush of the session and gives every document window the mode and the brush.
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include "app/document/PaintSession.h"
#include "app/shell/ButtonColors.h"
#include "app/view/MouseMode.h"

class QAction;
class QActionGroup;
class QComboBox;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace pixtrel {

class TPlainImageWindow;

class TPaintToolBar : public QObject {
  Q_OBJECT

public:
  TPaintToolBar(QMdiArea* workspace, QWidget* parent);

  QToolBar* ToolBar() const { return toolBar_; }
  void AddToMenu(QMenu* tools);
  // A new document window takes the mode, the brush and the ratio.
  void Attach(TPlainImageWindow* window);

  TPenSetup& Pen() { return pen_; }
  TButtonColors Colors() const;
  void SetButtonColor(TPaintButton button, TColor color);
  TMouseMode MouseMode() const { return mode_; }
  void SetMouseMode(TMouseMode mode);
  // Makes Tool the painting tool and painting the mouse mode.
  void ChooseTool(TPaintTool tool);
  double SelectionRatio() const { return ratio_; }

signals:
  // A button colour changed (chosen in the colour dialog or picked from an image).
  void ColorsChanged();

protected:
  // The wheel over the brush size and feather buttons changes them by one; over the painting
  // tool button it steps through the tools.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FollowActiveWindow();
  void BuildModeActions();
  void BuildToolMenu();
  void BuildOptionActions();
  QAction* AddOption(const char* name, const QString& caption);
  void AskBrushSize();
  void AskFeather();
  void AskTolerance();
  // A number from a small prompt with one decimal; nothing on Cancel.
  std::optional<double> AskNumber(const QString& caption, const QString& prompt, double value, double min, double max,
                                  double step) const;
  void ChooseButtonColor(TPaintButton button);
  void SetShape(TBrushShape shape);
  void BrushChanged();
  void StepOption(QAction* option, int32_t step);
  void StepTool(int32_t step);
  void ShowOptionsOf(TPaintTool tool);
  void UpdateSwatches();
  void ApplyToWindows();
  std::vector<TPlainImageWindow*> Windows() const;

  QMdiArea* workspace_;
  QWidget* parentWidget_;
  QToolBar* toolBar_;
  TPenSetup pen_;
  TPaintSession session_{pen_};
  TMouseMode mode_ = TMouseMode::RectangleSelect;
  double ratio_ = 0;

  QActionGroup* modes_ = nullptr;
  QAction* moveView_ = nullptr;
  QAction* zoom_ = nullptr;
  QAction* rectangleSelect_ = nullptr;
  QAction* painting_ = nullptr;  // the tool button of the current painting tool
  QMenu* toolMenu_ = nullptr;
  std::vector<QAction*> toolActions_;  // by tool number
  QAction* brushSize_ = nullptr;
  QAction* feather_ = nullptr;
  QAction* shape_ = nullptr;
  QAction* tolerance_ = nullptr;
  std::array<QAction*, 3> colorActions_{};  // left, right, middle
  QComboBox* ratioBox_ = nullptr;
};

}  // namespace pixtrel

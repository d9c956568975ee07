#pragma once
// The 256 x 256 panel of the colour balance dialog: the result histograms of the three channels,
// the three tables drawn over them and the user curve's points. Mouse presses and drags are
// reported in level coordinates (x = input level, y = output level).
#include <QColor>
#include <QWidget>
#include <array>
#include <vector>

#include "image/Histogram.h"
#include "processing/tone/CurveMap.h"
#include "processing/tone/ToneMaps.h"

namespace pixtrel {

class TBalanceCurvePanel : public QWidget {
  Q_OBJECT

public:
  explicit TBalanceCurvePanel(QWidget* parent = nullptr);

  // Histograms of channels 1..3 with their scales (the count drawn full height), and which of
  // them to draw.
  void SetHistograms(const std::array<THistogram, 3>& histograms, const std::array<uint64_t, 3>& scales,
                     const std::array<bool, 3>& shown);
  void SetCurves(const std::array<TLut, 3>& tables, const std::array<QColor, 3>& colors);
  // Points drawn as 5 x 5 squares (none when empty).
  void SetPoints(const std::vector<TControlPoint>& points);

signals:
  void Pressed(int x, int y);
  void Dragged(int x, int y);
  void DeleteRequested(int x, int y);
  // Every move over the panel, buttons or not (with mouse tracking on, also without a button).
  void Hovered(int x, int y);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  std::array<THistogram, 3> histograms_{};
  std::array<uint64_t, 3> scales_{1, 1, 1};
  std::array<bool, 3> shown_{};
  std::array<TLut, 3> tables_{};
  std::array<QColor, 3> colors_;
  std::vector<TControlPoint> points_;
};

}  // namespace pixtrel

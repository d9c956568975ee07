#pragma once
// The plot window of "plot(expression, x)": the graph with the range fields "Min=" and "Max="
// (expressions, like every numeric field), "&Copy" to the clipboard, "Save..." as an image file,
// and "Close". The range is written back to the plot function when the window closes.
#include <QLineEdit>

#include "app/ui/dialogs/StyleForm.h"
#include "app/ui/expression/PlotPanel.h"

namespace pixtrel {

class TPlotForm : public TStyleForm {
  Q_OBJECT
public:
  TPlotForm(TPlotRequest& request, QWidget* parent);

  QLineEdit* MinEdit() const { return minEdit_; }
  QLineEdit* MaxEdit() const { return maxEdit_; }
  TPlotPanel* Panel() const { return panel_; }
  // Writes the image of the plot to File, in the format of its extension.
  void SaveTo(const QString& file);

  void done(int result) override;

private:
  void RangeChanged();
  bool ReadField(const QLineEdit* edit, long double& value) const;

  TPlotRequest& request_;
  QLineEdit* minEdit_;
  QLineEdit* maxEdit_;
  TPlotPanel* panel_;
};

// Installs the window for "plot" in the program (parent of the windows: Parent).
void InstallPlotWindow(QWidget* parent);

}  // namespace pixtrel

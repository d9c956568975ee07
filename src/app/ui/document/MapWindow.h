#pragma once
// A map window: a map document shown through its 8-bit representation in the zoomable view of
// the image windows, captioned with its name, the scale and its description line. The position
// panel shows the map's value under the mouse.
#include <QMdiArea>
#include <functional>

#include "app/document/MapDocument.h"
#include "app/ui/document/ImageViewArea.h"

namespace pixtrel {

class TMapWindow : public TImageViewArea {
  Q_OBJECT

public:
  explicit TMapWindow(TMapDocument document, QWidget* parent = nullptr);

  TMapDocument& Document() { return document_; }
  // Shows the document's view anew (after a command or a new representation).
  void Refresh();
  // The document now belongs to another file (after Save as).
  void FileNameChanged();
  void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

protected:
  std::string PositionText(TViewPoint point) const override;
  void closeEvent(QCloseEvent* event) override;

private:
  void UpdateCaption();

  TMapDocument document_;
  std::function<bool()> closeGuard_;
};

// The workspace's active map window, or null.
TMapWindow* ActiveMapWindow(const QMdiArea& workspace);

}  // namespace pixtrel

/*
 * Creates, feeds and drives map windows in the MDI workspace. Each command looks up the active map
 * window, runs on its document, then calls Refresh and the updateActions hook. ShowMapWindow is
 * the single place where new windows are wired: it sets the close guard, forwards status texts and
 * sizes the sub-window. mapFolder_ holds the folder of the last map opened or saved and seeds
 * later dialogs.
 */
#include "app/ui/document/MapWindowCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>

#include "app/document/ImageDocument.h"
#include "app/document/MapClipboard.h"
#include "app/document/MapCommands.h"
#include "app/document/MapDocument.h"
#include "app/document/MapSelectionClear.h"
#include "app/document/VisualizationPalette.h"
#include "app/ui/dialogs/FileActions.h"
#include "app/ui/dialogs/RepresentationSetupForm.h"
#include "app/ui/document/MapWindow.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/document/QtMapCommandUi.h"
#include "app/ui/formats/FileDialogs.h"
#include "app/ui/shell/MenuItems.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/WaitCursor.h"
#include "base/FileNameExtension.h"
#include "base/FloatingPoint.h"
#include "formats/palette/JascPalette.h"
#include "maps/MapFileFormat.h"

namespace pixtrel {

namespace {

// The save filter of maps, with the 16-bit PNG rendering after the map formats.
QString MapSaveFilter() {
  // The map formats' filter string comes first, so filter index 0 in SaveAs is the first map
  // format.
  return ToQt(std::string(kMapSaveFilter) + "16-bit " + "Portable Network Graphics" + " (*.png)|*.png|");
}

// The name a new map window takes from an image window: its file name without extension.
QString BaseName(const TPlainImageWindow& window) {
  const QString base = QFileInfo(window.FilePath()).completeBaseName();
  // A path whose complete base name is empty keeps the whole path as the name.
  return base.isEmpty() ? window.FilePath() : base;
}

}  // namespace

TMapWindowCommands::TMapWindowCommands(QMdiArea* workspace, THooks hooks, QWidget* parent)
    : QObject(parent), workspace_(workspace), hooks_(std::move(hooks)), parent_(parent) {}

void TMapWindowCommands::AddToViewMenu(QMenu* view) {
  representation_ = AddItem(view, "ComplexRepresentationItem", "Complex representation...");
  representation_->setStatusTip("Change visual representation of complex map");
  connect(representation_, &QAction::triggered, this, [this] {
    // The representation dialog gets a callback so the window shows each change the dialog
    // applies.
    if (TMapWindow* window = ActiveMapWindow(*workspace_))
      RunRepresentationSetup(
          window->Document(), [window] { window->Refresh(); }, parent_);
  });
  palettes_ = view->addMenu("Visualization palette");
  palettes_->setObjectName("VisualizationPaletteMenu");
  // The menu and the action that opens it get the same object name.
  palettes_->menuAction()->setObjectName("VisualizationPaletteMenu");
  connect(AddItem(palettes_, "GrayscalePaletteItem", "Grayscale"), &QAction::triggered, this,
          [this] { ChoosePalette(0); });
  connect(AddItem(palettes_, "SpectrumPaletteItem", "Spectrum"), &QAction::triggered, this,
          [this] { ChoosePalette(1); });
  connect(AddItem(palettes_, "LoadPaletteItem", "Load..."), &QAction::triggered, this, [this] { LoadPalette(); });
  // Sets the enabled state at once for whatever window is active when the menu is built.
  Update();
}

void TMapWindowCommands::Update() {
  const bool map = ActiveMapWindow(*workspace_) != nullptr;
  if (representation_) representation_->setEnabled(map);
  if (palettes_) palettes_->menuAction()->setEnabled(map);
}

void TMapWindowCommands::ChoosePalette(int which) {
  TMapWindow* window = ActiveMapWindow(*workspace_);
  if (!window) return;
  // Only 1 selects Spectrum; 0 and any other value select Grayscale.
  window->Document().SetPalette(which == 1 ? SpectrumVisualization() : GrayscaleVisualization());
  window->Refresh();
}

void TMapWindowCommands::LoadPalette() {
  // No dialog opens unless a map window is active.
  if (!ActiveMapWindow(*workspace_)) return;
  LoadThroughDialog(QString(), ToQt(kPaletteFileFilter), parent_, [this](const QString& fileName) {
    // Qualified with the namespace so that the free palette loader is called, not this member of
    // the same name.
    const TPalette palette = pixtrel::LoadPalette(FromQt(fileName));
    // The window may have closed while the dialog was open.
    if (TMapWindow* window = ActiveMapWindow(*workspace_)) {
      window->Document().SetPalette(palette);
      window->Refresh();
    }
  });
}

bool TMapWindowCommands::IsMapFileName(const QString& path) {
  const std::string extension = UpperCaseExtension(FromQt(path));
  // The extension is compared in upper case, so "data.csv" and "DATA.CSV" both count as maps.
  return extension == "MAP" || extension == "MAT" || extension == "TXT" || extension == "CSV";
}

TMapWindow* TMapWindowCommands::OpenMapFile(const QString& path) {
  TMapDocument document;
  {
    TWaitCursor wait;
    // Only the load runs under the wait cursor. If Load throws, the folder is not recorded and no
    // window is created.
    document.Load(FromQt(path));
  }
  mapFolder_ = QFileInfo(path).absolutePath() + "/";
  return ShowMapWindow(std::move(document));
}

TMapWindow* TMapWindowCommands::OpenGray16(const TImageDocument& loaded) {
  TMapDocument document;
  document.TakeGray16(loaded.Image(), loaded.FileName());
  return ShowMapWindow(std::move(document));
}

TMapWindow* TMapWindowCommands::ShowMapWindow(TMapDocument document) {
  auto* window = new TMapWindow(std::move(document));
  // When no mayClose hook is set, the window may always close.
  window->SetCloseGuard([this, window] { return !hooks_.mayClose || hooks_.mayClose(*window); });
  QMdiSubWindow* sub = workspace_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &TImageViewArea::StatusTextsChanged, this,
          [this, window](const QString& selection, const QString& position, const QString& size) {
            // Only the active map window's texts reach the status bar, so a background window's
            // mouse moves don't overwrite them.
            if (window == ActiveMapWindow(*workspace_) && hooks_.showTexts) hooks_.showTexts(selection, position, size);
          });
  connect(window, &TImageViewArea::SelectionChanged, this, [this] { hooks_.updateActions(); });
  // The sub-window is shown before measuring, so its size includes the frame.
  sub->show();
  // As large as the map at 1:1 when the workspace has the room, else the workspace.
  const QSize frame = sub->size() - window->ViewportSizeWithoutScrollBars();
  const QSize wished = window->ViewSize() + frame;
  // Example: a 400 x 300 view with a 10 x 30 frame wishes 410 x 330. In a 300 x 500 workspace it
  // becomes 300 x 330, and it never drops below 160 x 120.
  sub->resize(wished.boundedTo(workspace_->viewport()->size()).expandedTo(QSize(160, 120)));
  workspace_->setActiveSubWindow(sub);
  hooks_.updateActions();
  return window;
}

bool TMapWindowCommands::RunOnActiveMap(TCommandId command) {
  TMapWindow* window = ActiveMapWindow(*workspace_);
  if (!window) return false;
  TQtMapCommandUi ui(parent_, mapFolder_);
  TMapCommandResult result;
  {
    TWaitCursor wait;
    // Floating-point flags are cleared before each command so that the state the command leaves
    // behind is its own.
    ClearFloatingPointFlags();
    result = RunMapCommand(window->Document(), command, ui);
  }
  // A command that yields an image opens it in a new image window named after the map file's base
  // name.
  if (result.image)
    hooks_.showImage(std::move(*result.image), QFileInfo(ToQt(window->Document().FileName())).completeBaseName());
  // The window is refreshed even when nothing changed, since the command may have touched the
  // selection or the view.
  window->Refresh();
  hooks_.updateActions();
  return true;
}

void TMapWindowCommands::TransformImage(TPlainImageWindow& window, TCommandId command) {
  TQtMapCommandUi ui(parent_, mapFolder_);
  std::optional<TMapDocument> document;
  {
    TWaitCursor wait;
    ClearFloatingPointFlags();
    // The new map is named after the image window's base name; an empty result means the user
    // cancelled.
    document = MapDocumentFromImage(command, window.Document().Image(), FromQt(BaseName(window)), ui);
  }
  if (document) ShowMapWindow(std::move(*document));
}

bool TMapWindowCommands::Save(TMapWindow& window, bool askForName) {
  if (!askForName) {
    TWaitCursor wait;
    // When Save reports false, the code falls through to Save as, which asks for a name.
    if (window.Document().Save()) return true;
  }
  return SaveAs(window);
}

bool TMapWindowCommands::SaveAs(TMapWindow& window) {
  TMapDocument& document = window.Document();
  const QFileInfo current(ToQt(document.FileName()));
  // The folder is the last map folder of this run, else the document's own folder.
  QString folder = mapFolder_.isEmpty() ? current.absolutePath() + "/" : mapFolder_;
  QString path = folder + current.completeBaseName();
  if (!SaveFileDialog(path, MapSaveFilter(), 0, parent_, ToQt(MapSaveAsPanelText(document.Map())))) return false;
  // A name typed without a suffix gets ".map", e.g. "scan" becomes "scan.map".
  if (QFileInfo(path).suffix().isEmpty()) path += ".map";
  {
    TWaitCursor wait;
    document.SaveAs(FromQt(path));
  }
  mapFolder_ = QFileInfo(path).absolutePath() + "/";
  // Updates the window's file path and caption to the new name.
  window.FileNameChanged();
  return true;
}

bool TMapWindowCommands::CopyActive(QClipboard& clipboard) {
  TMapWindow* window = ActiveMapWindow(*workspace_);
  if (!window) return false;
  // The whole map or its selected rectangle is encoded under the map MIME type; the clipboard
  // takes ownership of the QMimeData.
  const std::vector<uint8_t> bytes = EncodeMapClipboard(window->Document().Map(), window->Document().Selection());
  auto* data = new QMimeData;
  data->setData(kMapMimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  clipboard.setMimeData(data);
  return true;
}

bool TMapWindowCommands::HoldsMap(const QMimeData* data) { return data != nullptr && data->hasFormat(kMapMimeType); }

void TMapWindowCommands::PasteMap(const QMimeData* data) {
  const QByteArray bytes = data->data(kMapMimeType);
  TComplexMap map;
  DecodeMapClipboard(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), map);
  TMapRepresentation representation;
  // A real map shows its real part. The range is set automatically from the data, with plain
  // content.
  if (map.IsReal()) representation.part = kPartReal;
  representation.SetAutomaticRange();
  representation.content = TMapContent::Plain;
  // Numbers pasted maps within this run, e.g. the first is "Map0001".
  const QString name = QString::asprintf("Map%.4d", ++pasteCount_);
  ShowMapWindow(TMapDocument(std::move(map), representation, FromQt(name)));
}

bool TMapWindowCommands::ClearActiveSelection(bool outside) {
  TMapWindow* window = ActiveMapWindow(*workspace_);
  if (!window) return false;
  if (outside)
    ClearOutsideMapSelection(window->Document());
  else
    ClearMapSelection(window->Document());
  // The cleared document is shown at once and the enabled commands are recomputed.
  window->Refresh();
  hooks_.updateActions();
  return true;
}

bool TMapWindowCommands::UndoActive() {
  TMapWindow* window = ActiveMapWindow(*workspace_);
  if (!window) return false;
  window->Document().Undo();
  window->Refresh();
  hooks_.updateActions();
  return true;
}

}  // namespace pixtrel

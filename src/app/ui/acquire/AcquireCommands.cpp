/*
 * Wires scanner acquisition into the File menu. THost answers the source manager's questions
 * through Qt: the settings form, a source picker, the remembered default source, and a scan run
 * through RunStoppable with progress shown. TAcquireCommands owns the host and the manager loader
 * built on it. It builds the menu, lists sources when the source submenu first opens, and keeps
 * the chosen source in the shell settings, where an empty name means the default source. Acquire
 * passes the chosen source, or none, to TwainAcquire and hands each finished image to the show
 * callback.
 */
#include "app/ui/acquire/AcquireCommands.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <algorithm>
#include <atomic>

#include "app/settings/ProgramSetup.h"
#include "app/settings/ScannerSettings.h"
#include "app/settings/ShellSettings.h"
#include "app/ui/acquire/ScanSettingsForm.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/MainMenus.h"
#include "app/ui/shell/MenuItems.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/StoppableWork.h"
#include "app/ui/shell/WaitCursor.h"
#include "image/ProgressUpdate.h"
#include "plugins/acquire/AcquiredImage.h"
#include "plugins/acquire/TwainAcquisition.h"

namespace pixtrel {

// The user's side of the source manager: the settings form, the source choice and the
// remembered default.
class TAcquireCommands::THost : public TSaneSourceHost {
public:
  explicit THost(QWidget* window) : window_(window) {}

  bool ShowSourceSettings(const TTwainIdentity& source, TSourceOptions& options) override {
    TScanSettingsForm form(ToQt(source.ProductName), options, window_);
    // True only when the user presses Scan; the form sends changed options as they are made.
    return form.exec() == QDialog::Accepted;
  }

  std::optional<std::string> ChooseSource(const std::vector<TTwainIdentity>& sources,
                                          const std::string& current) override {
    // An empty source list is raised as an error instead of showing an empty picker.
    if (sources.empty()) throw Exception("No scanner was found");
    QStringList items;
    int currentIndex = 0;
    for (const TTwainIdentity& source : sources) {
      // The current source is preselected; when none matches, the first item is.
      if (source.ProductName == current) currentIndex = static_cast<int>(items.size());
      items << ToQt(source.ProductName + " (" + source.Manufacturer + " " + source.ProductFamily + ")");
    }
    bool accepted = false;
    const QString chosen =
        QInputDialog::getItem(window_, "Select source", "Default scanner:", items, currentIndex, false, &accepted);
    if (!accepted) return std::nullopt;
    // The chosen text is mapped back to its index, and indexOf's -1 is clamped to 0. Two sources
    // with the same displayed text resolve to the first of them.
    return sources[static_cast<size_t>(std::max<qsizetype>(0, items.indexOf(chosen)))].ProductName;
  }

  std::string DefaultSource() const override {
    const TProgramSetup* setup = ProgramSetup();
    // With a settings store, the stored name is used; without one, the name kept for this run.
    return setup ? ReadDefaultScanner(*setup) : defaultSource_;
  }
  void SetDefaultSource(const std::string& name) override {
    defaultSource_ = name;
    // The name is kept in memory either way and is also written through when a store exists.
    if (TProgramSetup* setup = ProgramSetup()) WriteDefaultScanner(*setup, name);
  }

  // The scan is read off this thread, its percentage in the status bar ("n% done"), as other
  // long work runs; Escape stops it.
  void RunScan(const std::function<void(const TScanProgress&)>& read) override {
    std::atomic<bool> stop{false};
    // The callback shows each percentage and tells the reader to go on until stop is set.
    const TScanProgress progress = [&stop](int32_t value) {
      ProgressUpdate(value);
      return !stop.load();
    };
    // The status bar is cleared on the failing path as well as the normal one, and the exception
    // still reaches the caller.
    try {
      RunStoppable([&] { read(progress); }, stop);
    } catch (...) {
      ClearProgress();
      throw;
    }
    ClearProgress();
  }

private:
  // A scan that stopped part way leaves no percentage behind.
  void ClearProgress() {
    if (auto* main = qobject_cast<QMainWindow*>(window_)) main->statusBar()->clearMessage();
  }

  QWidget* window_;
  std::string defaultSource_;  // without a settings store, for this run only
};

TAcquireCommands::TAcquireCommands(QWidget* window, TShellSettings& settings, TShowImage showImage,
                                   TManagerFactory factory)
    : QObject(window),
      window_(window),
      settings_(settings),
      showImage_(std::move(showImage)),
      host_(std::make_unique<THost>(window)) {
  // Without a factory, the scanner library's loader is used. Either way the loader refers to
  // host_, which is declared before loader_ and so is destroyed after it.
  loader_ = factory ? factory(*host_) : std::make_unique<TSaneSourceManagerLoader>(*host_);
}

// Defaulted here, where THost is a complete type, so the unique_ptr can delete it.
TAcquireCommands::~TAcquireCommands() = default;

void TAcquireCommands::AddToFileMenu(QMenu* file) {
  QAction* acquire = AddItem(file, "FileAcquireItem", "Acquire image...");
  acquire->setStatusTip("Acquire image from TWAIN scanner, camera or frame grabber");
  connect(acquire, &QAction::triggered, this, &TAcquireCommands::Acquire);
  sourceMenu_ = file->addMenu("TWAIN source");
  sourceMenu_->setObjectName(menu_names::kTwainSourceMenu);
  sourceMenu_->menuAction()->setObjectName(menu_names::kTwainSourceMenu);
  // The group is exclusive, so Default and the scanner items are checked one at a time.
  sourceGroup_ = new QActionGroup(sourceMenu_);
  // Scanner items are inserted above this separator; Default and the select command sit below it.
  fixedSeparator_ = sourceMenu_->addSeparator();
  defaultItem_ = AddItem(sourceMenu_, "TWAINDefaultSourceItem", "Default");
  defaultItem_->setCheckable(true);
  defaultItem_->setChecked(true);
  sourceGroup_->addAction(defaultItem_);
  connect(defaultItem_, &QAction::triggered, this, [this] { ChooseDefaultSource(); });
  QAction* select = AddItem(sourceMenu_, "TWAINSelectSourceItem", "Set system default source...");
  connect(select, &QAction::triggered, this, &TAcquireCommands::SelectDefaultSource);
  // The scanners are queried only when the submenu is about to show, not when the menu is built.
  connect(sourceMenu_, &QMenu::aboutToShow, this, &TAcquireCommands::ListSources);
}

void TAcquireCommands::AddSourceItem(const std::string& name) {
  // A name already listed is only rechecked, so repeated calls add no duplicates.
  for (QAction* item : sourceGroup_->actions()) {
    if (item != defaultItem_ && FromQt(item->text()) == name) {
      if (name == settings_.twain_source) item->setChecked(true);
      return;
    }
  }
  // Sorted by name above the separator.
  QAction* before = fixedSeparator_;
  // The new item goes before the first item whose text sorts after the name, or at the separator.
  // For example, with "Alpha" and "Delta" listed, "Canon" lands between them.
  for (QAction* item : sourceMenu_->actions()) {
    if (item == fixedSeparator_) break;
    if (ToQt(name) < item->text()) {
      before = item;
      break;
    }
  }
  auto* item = new QAction(ToQt(name), sourceMenu_);
  item->setCheckable(true);
  sourceGroup_->addAction(item);
  sourceMenu_->insertAction(before, item);
  if (name == settings_.twain_source) item->setChecked(true);
  // Choosing the item stores its name as the source to use.
  connect(item, &QAction::triggered, this, [this, name] { settings_.twain_source = name; });
}

void TAcquireCommands::ListSources() {
  // Only the first opening asks the source manager; later openings only add the remembered source
  // again.
  if (!listed_) {
    listed_ = true;
    try {
      TWaitCursor wait;
      // The wait cursor is scoped to the query and goes when it ends, whether by return or by
      // throw.
      for (const TTwainIdentity& source : TwainListSources(*loader_)) AddSourceItem(source.ProductName);
    } catch (...) {
      // The submenu lists what was found.
    }
  }
  // The remembered choice stays on offer even while its scanner is not connected.
  if (settings_.twain_source.empty())
    defaultItem_->setChecked(true);
  else
    AddSourceItem(settings_.twain_source);
}

void TAcquireCommands::Acquire() {
  try {
    TTwainIdentity chosen;
    // Only the product name is filled in. An empty source passes null, so the manager uses its
    // default.
    chosen.ProductName = settings_.twain_source;
    TwainAcquire(*loader_, window_, settings_.twain_source.empty() ? nullptr : &chosen,
                 [this](TTwainNativeImage image) {
                   // Each image is finished first and then moved to the show callback.
                   FinishAcquiredImage(*image);
                   showImage_(std::move(*image));
                 });
  } catch (...) {
    // Any failure is shown and swallowed, so the menu command never throws.
    ShowException(std::current_exception(), "TAcquireCommands");
  }
}

void TAcquireCommands::ChooseDefaultSource() {
  settings_.twain_source.clear();
  // The shell settings keep a source only when one is chosen, so the stored one is cleared here:
  // going back to the default source must outlast a restart.
  if (TProgramSetup* setup = ProgramSetup()) setup->WriteString("TWAINSource", "");
}

void TAcquireCommands::SelectDefaultSource() {
  try {
    TwainSelectSource(*loader_, window_);
    // Once the system default is picked, the submenu and the settings go back to Default.
    defaultItem_->setChecked(true);
    ChooseDefaultSource();
  } catch (...) {
    ShowException(std::current_exception(), "TAcquireCommands");
  }
}

}  // namespace pixtrel

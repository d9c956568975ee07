/*
 * The main window: an MDI workspace of image and map windows, with the menus, status panels and
 * paint toolbar around it. The constructor builds the helper command objects and wires them back
 * here with callbacks, and the first show schedules RunStartup. RunStartup reads settings, loads
 * format then processing plugins, builds the open filter, and only then opens the command line's
 * files and lets drops and handed-over files in. Every file goes through OpenFile, which tries
 * plugins, then map files, then the image opener. UpdateActions must follow any change of active
 * window, selection or undo history.
 */
#include "app/ui/shell/MainForm.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "app/document/LoadFollowUp.h"
#include "app/document/MapDocument.h"
#include "app/document/UndoCommands.h"
#include "app/operations/catalogue/OperationCatalogue.h"
#include "app/operations/dialogs/ColorMapperDialogModel.h"
#include "app/operations/handlers/ImageDispatcher.h"
#include "app/operations/handlers/SelectionBounds.h"
#include "app/settings/ProgramSetup.h"
#include "app/shell/MenuSearchMatch.h"
#include "app/shell/OpenFilter.h"
#include "app/shell/PluginStartup.h"
#include "app/translation/ResourceStrings.h"
#include "app/ui/acquire/AcquireCommands.h"
#include "app/ui/dialogs/CharacterizeForm.h"
#include "app/ui/dialogs/ColorMatcherForm.h"
#include "app/ui/dialogs/ColorPanel.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/dialogs/NewDocumentHooks.h"
#include "app/ui/dialogs/NewImageForm.h"
#include "app/ui/dialogs/OperationEditors.h"
#include "app/ui/dialogs/PrintForm.h"
#include "app/ui/dialogs/QtOperationUi.h"
#include "app/ui/dialogs/SplitColorPlanesForm.h"
#include "app/ui/dialogs/StyleForm.h"
#include "app/ui/dialogs/TextureSynthForm.h"
#include "app/ui/document/ClipboardCommands.h"
#include "app/ui/document/DocumentDragOut.h"
#include "app/ui/document/DocumentFiles.h"
#include "app/ui/document/DocumentPlacement.h"
#include "app/ui/document/DocumentWindowCommands.h"
#include "app/ui/document/MapWindow.h"
#include "app/ui/document/MapWindowCommands.h"
#include "app/ui/document/PaintToolBar.h"
#include "app/ui/document/PlainImageWindow.h"
#include "app/ui/document/SelectionSourceCommands.h"
#include "app/ui/document/ViewCommands.h"
#include "app/ui/expression/ExpressionEvalForm.h"
#include "app/ui/expression/PlotForm.h"
#include "app/ui/formats/FileDialogs.h"
#include "app/ui/formats/FileFormatOptionsForm.h"
#include "app/ui/formats/LoadQuestionHandlers.h"
#include "app/ui/formats/OpenPictureDialog.h"
#include "app/ui/shell/AboutBox.h"
#include "app/ui/shell/AssociateForm.h"
#include "app/ui/shell/CombineImagesCommand.h"
#include "app/ui/shell/ErrorHandler.h"
#include "app/ui/shell/HandOverInbox.h"
#include "app/ui/shell/LanguageSelectorForm.h"
#include "app/ui/shell/MainMenus.h"
#include "app/ui/shell/MenuItems.h"
#include "app/ui/shell/MenuSearchForm.h"
#include "app/ui/shell/OperationMenus.h"
#include "app/ui/shell/PluginMenuShell.h"
#include "app/ui/shell/QtText.h"
#include "app/ui/shell/SplashForm.h"
#include "app/ui/shell/WaitCursor.h"
#include "app/ui/shell/WorkspaceLogo.h"
#include "base/Exceptions.h"
#include "base/FloatingPoint.h"
#include "base/PathUtils.h"
#include "plugins/ProcessingPlugins.h"

namespace pixtrel {

namespace {

// The menu and its action both get the object name, so either can be found by name.
QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

// The bench measures start-up to the first paint; with this variable set the program reports
// the time on stdout and ends right after it.
bool ExitAfterFirstPaint() { return qEnvironmentVariableIsSet("PIXTREL_EXIT_AFTER_FIRST_PAINT"); }

// The clock starts on its first call; the constructor makes that call at once, so first-paint
// times count from window construction.
QElapsedTimer& ProcessClock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

}  // namespace

TMainForm::TMainForm(std::unique_ptr<TImageOpener> opener, TCommandLine commandLine, QString programFolder,
                     QWidget* parent)
    : QMainWindow(parent),
      opener_(std::move(opener)),
      commandLine_(std::move(commandLine)),
      programFolder_(std::move(programFolder)),
      workspace_(new QMdiArea) {
  ProcessClock();
  setObjectName("MainForm");
  setWindowTitle(QApplication::applicationDisplayName());
  workspace_->setObjectName("Workspace");
  workspace_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  workspace_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The filter lets eventFilter see the workspace's first paint.
  workspace_->viewport()->installEventFilter(this);
  setCentralWidget(workspace_);
  workspaceLogo_ = new TWorkspaceLogo(workspace_);
  statusBar()->setObjectName("StatusBar");
  // The panel order is fixed: ShowViewTexts writes selection, position and size to indices 0, 1
  // and 2.
  const char* panelNames[] = {"SelectionPanel", "PositionPanel", "SizePanel"};
  for (size_t i = 0; i < viewPanels_.size(); ++i) {
    viewPanels_[i] = new QLabel;
    viewPanels_[i]->setObjectName(panelNames[i]);
    statusBar()->addPermanentWidget(viewPanels_[i]);
  }
  // The left-button colour, which the painting tools and "Region fill..." use: shown here and
  // changed with a click.
  paintTools_ = new TPaintToolBar(workspace_, this);
  addToolBar(paintTools_->ToolBar());
  leftColorPanel_ = new TColorPanel(ButtonColors().left);
  leftColorPanel_->setObjectName("LeftButtonColorPanel");
  leftColorPanel_->setToolTip("Left button color");
  statusBar()->addPermanentWidget(leftColorPanel_);
  connect(leftColorPanel_, &TColorPanel::ColorChosen, this,
          [this](TColor color) { paintTools_->SetButtonColor(TPaintButton::Left, color); });
  connect(paintTools_, &TPaintToolBar::ColorsChanged, this, [this] { leftColorPanel_->SetColor(ButtonColors().left); });
  windowCommands_ = new TDocumentWindowCommands(
      workspace_, [this] { UpdateActions(); }, this);
  // The window commands get the current left-button colour and a way to show and register a window
  // they create.
  windowCommands_->SetShellHooks([this] { return ButtonColors().left; },
                                 [this](TPlainImageWindow* window) {
                                   ShowDocumentWindow(window);
                                   UpdateActions();
                                 });
  // The selection sources read the left colour and the image gamma at each use, through callbacks
  // rather than copies.
  selectionSources_ = new TSelectionSourceCommands(
      workspace_, [this] { return ButtonColors().left; }, [this] { return settings_.image_gamma; },
      [this] { UpdateActions(); }, this);
  viewCommands_ = new TViewCommands(workspace_, this);
  mapCommands_ = new TMapWindowCommands(
      workspace_,
      {.showImage =
           [this](TLinearBitmap image, const QString& name) {
             ShowDocumentWindow(new TPlainImageWindow(std::move(image), name, TPlainImageWindow::TOrigin::Created));
           },
       .showTexts = [this](const QString& selection, const QString& position,
                           const QString& size) { ShowViewTexts(selection, position, size); },
       .updateActions = [this] { UpdateActions(); },
       .mayClose = [this](TMapWindow& window) { return MayCloseMapWindow(window); }},
      this);
  // These global hooks capture this, so the destructor clears them.
  SetNewDocumentHooks({.showImage =
                           [this](TLinearBitmap image, const std::string& title) {
                             ShowDocumentWindow(new TPlainImageWindow(std::move(image), ToQt(title),
                                                                      TPlainImageWindow::TOrigin::Created));
                             UpdateActions();
                           },
                       .showMap = [this](TMapDocument document) { mapCommands_->ShowMapWindow(std::move(document)); }});
  dragOut_ = new TDocumentDragOut(workspace_, this);
  // The ready callback holds handed-over files back until RunStartup has opened the command line's
  // files.
  handOver_ =
      new THandOverInbox([this](const QString& path) { OpenFile(path); }, [this] { return commandLineOpened_; }, this);
  // After handed-over files have opened, the main window is restored if it was minimized and
  // brought to the front.
  connect(handOver_, &THandOverInbox::FilesOpened, this, [this] {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
  });
  // The load questions show any extra image a loader produces through ShowLoadedImage.
  loadQuestions_ = std::make_unique<TLoadQuestionHandlers>(
      [this](TLinearBitmap image, const std::string& name) { ShowLoadedImage(std::move(image), name); }, this);
  acquireCommands_ =
      new TAcquireCommands(this, settings_, [this](TLinearBitmap image) { ShowAcquiredImage(std::move(image)); });
  BuildMenus();
  // Must run after BuildMenus, as it looks up the Edit items by name.
  ConnectMapClearing();
  TranslateForm(this);
  connect(workspace_, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateActions);
  // On every activation the status panels are reloaded from the newly active image or map window,
  // with the position panel emptied. With no document window active, all three are blank.
  connect(workspace_, &QMdiArea::subWindowActivated, this, [this] {
    if (TPlainImageWindow* window = ActiveImageWindow())
      ShowViewTexts(window->SelectionText(), QString(), window->SizeText());
    else if (TMapWindow* map = ActiveMapWindow(*workspace_))
      ShowViewTexts(map->SelectionText(), QString(), map->SizeText());
    else
      ShowViewTexts(QString(), QString(), QString());
  });
  // The previous progress receiver is kept, so the destructor can put it back.
  previousProgress_ = SetProgressReceiver(this);
}

TMainForm::~TMainForm() {
  // The workspace deactivates its windows while the base class deletes it, after this class's
  // members (the catalogue's actions among them) are gone: nothing may reach UpdateActions then.
  disconnect(workspace_, nullptr, this, nullptr);
  SetProgressReceiver(previousProgress_);
  SetNewDocumentHooks({});
  // Settings are written when the window is destroyed; this does nothing when no program setup is
  // set.
  WriteSettings();
}

void TMainForm::BuildMenus() {
  using namespace menu_names;
  QMenuBar* bar = menuBar();
  fileMenu_ = AddMenu(bar, kFileMenu, "&File");
  QAction* newImage = AddItem(fileMenu_, "FileNewItem", "New...");
  newImage->setShortcut(QKeySequence::New);
  // Guarded shows any error of the command itself as a message box.
  connect(newImage, &QAction::triggered, this, [this] { Guarded([this] { CreateNewImage(); }); });
  QAction* open = AddItem(fileMenu_, kFileOpenItem, "&Open...");
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] { Guarded([this] { ChooseAndOpen(); }); });
  AddFileCommands();
  acquireCommands_->AddToFileMenu(fileMenu_);
  QAction* print = AddItem(fileMenu_, kFilePrintItem, "&Print...");
  print->setEnabled(false);  // enabled while an image window is active
  // Print follows the active window: only image windows enable it, and map windows do not.
  connect(workspace_, &QMdiArea::subWindowActivated, this,
          [this, print] { print->setEnabled(ActiveImageWindow() != nullptr); });
  connect(print, &QAction::triggered, this, [this] {
    Guarded([this] {
      if (TPlainImageWindow* window = ActiveImageWindow()) RunPrintDialog(window->Document().Image(), 0, this);
    });
  });
  fileMenu_->addSeparator();
  QAction* exit = AddItem(fileMenu_, kFileExitItem, "E&xit");
  connect(exit, &QAction::triggered, this, &QWidget::close);
  // The recent-file items are appended after this separator at the end of the File menu. It stays
  // hidden while the list is empty.
  recentSeparator_ = fileMenu_->addSeparator();
  recentSeparator_->setVisible(false);
  // Each time the File menu opens, recent items whose files are gone are greyed out.
  connect(fileMenu_, &QMenu::aboutToShow, this, &TMainForm::UpdateRecentItemsEnabled);

  QMenu* edit = AddMenu(bar, kEditMenu, "&Edit");
  undoAction_ = AddItem(edit, "EditUndoItem", ToQt(LoadResString(TResId::SUndo)));
  undoAction_->setShortcut(QKeySequence::Undo);
  connect(undoAction_, &QAction::triggered, this, [this] { UndoOrRedo(false); });
  redoAction_ = AddItem(edit, "EditRedoItem", ToQt(LoadResString(TResId::SRedo)));
  // Ctrl+Y as well as the desktop's own redo key (Ctrl+Shift+Z here).
  redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(redoAction_, &QAction::triggered, this, [this] { UndoOrRedo(true); });
  windowCommands_->AddToEditMenu(edit);
  AddClipboardCommands(edit);
  edit->addSeparator();
  QMenu* selectFrom = edit->addMenu("Select from image");
  selectFrom->setObjectName(kSelectFromImageMenu);
  selectFrom->menuAction()->setObjectName(kSelectFromImageMenu);
  selectFrom->menuAction()->setStatusTip("Use the bright areas of an image as the selection mask");
  // The submenu starts with a disabled "None" item; selectionSources_ receives both the Edit menu
  // and this submenu.
  QAction* none = AddItem(selectFrom, "SelectFromImageNoneItem", "None");
  none->setEnabled(false);
  none->setStatusTip("Not a black-and-white image");
  selectionSources_->AddToEditMenu(edit, selectFrom);

  QMenu* view = AddMenu(bar, kViewMenu, "&View");
  fastZoomAction_ = AddItem(view, kFastZoomItem, "Fast image zoom");
  fastZoomAction_->setCheckable(true);
  // This also fires when ReadSettings sets the check from the stored settings, so open windows
  // take the stored zoom mode then.
  connect(fastZoomAction_, &QAction::toggled, this, [this](bool on) {
    settings_.fast_image_zoom = on;
    ApplyViewSettings();
  });
  view->addSeparator();
  viewCommands_->AddToViewMenu(view);
  mapCommands_->AddToViewMenu(view);

  paintTools_->AddToMenu(AddMenu(bar, "ToolsMenu", "&Tools"));

  QMenu* operations = AddMenu(bar, kOperationsMenu, "&Operations");
  // Each catalogue item runs ApplyOperation with its command id; the returned actions are updated
  // in UpdateActions.
  operationActions_ =
      BuildCatalogueMenu(operations, "Operations", [this](TCommandId command) { ApplyOperation(command); });

  QMenu* options = AddMenu(bar, kOptionsMenu, "O&ptions");
  connect(AddItem(options, kLanguageItem, "Language..."), &QAction::triggered, this,
          [this] { Guarded([this] { ShowLanguageSelector(true, programFolder_, this); }); });
  connect(AddItem(options, "FileFormatOptionsItem", "File format options..."), &QAction::triggered, this,
          [this] { Guarded([this] { RunFileFormatOptionsDialog(ActiveImageWindow(), workspace_, this); }); });
  connect(AddItem(options, "AssociateFormatsItem", "File format associations..."), &QAction::triggered, this,
          [this] { Guarded([this] { RunAssociateDialog(openFilter_, false, false, this); }); });

  QMenu* window = AddMenu(bar, kWindowMenu, "&Window");
  connect(AddItem(window, "WindowTileItem", "&Tile"), &QAction::triggered, workspace_, &QMdiArea::tileSubWindows);
  connect(AddItem(window, "WindowCascadeItem", "&Cascade"), &QAction::triggered, this,
          [this] { CascadeDocumentWindows(*workspace_); });
  windowCommands_->AddToWindowMenu(window);
  viewCommands_->AddToWindowMenu(window);
  window->addSeparator();
  // Kept as a setting only: the X11 desktop gives the document windows no colour-managed
  // painting to switch on.
  AddItem(window, kUseColorProfileItem, "Use monitor color profile")->setCheckable(true);

  QMenu* help = AddMenu(bar, kHelpMenu, "&Help");
  connect(AddItem(help, kHelpExpressionEvaluatorItem, "Expression evaluator..."), &QAction::triggered, this,
          [this] { ShowExpressionEvaluator(this); });
  InstallPlotWindow(this);
  QAction* pluginStatus = AddItem(help, kPluginLoadStatusItem, "Plugin load status...");
  // Hidden until LoadProcessingPlugins finds a refused plugin.
  pluginStatus->setVisible(false);
  connect(pluginStatus, &QAction::triggered, this, &TMainForm::ShowPluginLoadStatus);
  connect(AddItem(help, "MenuSearchItem", "Menu search"), &QAction::triggered, this,
          [this] { ShowMenuSearch(menuBar(), this); });
  help->addSeparator();
  connect(AddItem(help, "HelpAboutItem", "&About..."), &QAction::triggered, this,
          [this] { TAboutBox(openFilter_, this).exec(); });
  connect(AddItem(help, "HelpAboutQtItem", "About &Qt..."), &QAction::triggered, qApp, &QApplication::aboutQt);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Later shows, such as a restore from minimized, do not repeat start-up.
  if (!startupDone_) {
    startupDone_ = true;
    // The rest runs once the window is on screen, as the splash is already showing.
    QTimer::singleShot(0, this, &TMainForm::RunStartup);
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Only the viewport's first paint is measured; every event is still passed on to the base class.
  if (event->type() == QEvent::Paint && !firstPaintSeen_ && watched == workspace_->viewport()) {
    firstPaintSeen_ = true;
    if (ExitAfterFirstPaint()) {
      std::printf("first-paint-ms %lld\n", static_cast<long long>(ProcessClock().elapsed()));
      std::fflush(stdout);
      // Quitting is queued rather than done inside the paint event.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetSplashText(const QString& text) {
  if (splash_) splash_->SetStatus(text);
}

void TMainForm::RunStartup() {
  ClearFloatingPointFlags();
  // Settings come first: window state, the recent list and the zoom mode are applied before the
  // plugins load.
  ReadSettings();
  SetSplashText(ToQt(LoadResString(TResId::SLoadPlugins)));
  LoadFormatPlugins();
  // The filter is built after the format plugins, so their formats are in it, and before the
  // processing plugins, which can append to it through their hook. With no opener it is built from
  // an empty load filter.
  openFilter_ = ToQt(BuildOpenFilter(opener_ ? FromQt(opener_->LoadFilter()) : std::string()));
  LoadProcessingPlugins();
  if (splash_) {
    splash_->SetStatus(QString());
    splash_->StartClosing();
  }
  ClearFloatingPointFlags();
  // Runs after the plugins have added their actions, so those get hints too.
  GiveActionsHints();
  OpenCommandLine();
  // Only from here may the hand-over inbox open files.
  commandLineOpened_ = true;
  statusBar()->clearMessage();
  // Drops are accepted only once start-up is done.
  setAcceptDrops(true);
  // Once the program is idle after showing, the logo fades in behind the documents.
  QTimer::singleShot(0, this, [this] { workspaceLogo_->Start(ProgramLogo()); });
  emit StartupFinished();
}

void TMainForm::LoadFormatPlugins() {
  // A fresh log for each call; LoadProcessingPlugins writes to the same log, so it must run after
  // this.
  pluginLog_ = std::make_unique<TPluginLoadLog>();
  const auto notify = [this](const std::string& path, const std::string& message) {
    // The splash shows each plugin's path in lower case while it loads.
    SetSplashText(ToQt(LowerCase(path)));
    pluginLog_->Notify(path, message);
  };
  pixtrel::LoadFormatPlugins(FromQt(programFolder_), notify);
}

// Map windows clear their own selections; the image windows' handlers of the same items pass
// them by.
void TMainForm::ConnectMapClearing() {
  // An item missing from the menus is skipped. The image windows' handlers stay connected to the
  // same actions, and this one runs alongside them.
  const auto connectItem = [this](const char* name, bool outside) {
    if (auto* action = findChild<QAction*>(name))
      connect(action, &QAction::triggered, this,
              [this, outside] { Guarded([this, outside] { mapCommands_->ClearActiveSelection(outside); }); });
  };
  connectItem("EditClearSelectionItem", false);
  connectItem("EditClearOutsideSelectionItem", true);
}

void TMainForm::LoadProcessingPlugins() {
  TPluginShellHooks hooks;
  hooks.guarded = [this](const std::function<void()>& action) { Guarded(action); };
  hooks.activeImageWindow = [this] { return ActiveImageWindow(); };
  hooks.showImage = [this](TLinearBitmap image, const std::string& name) {
    // Unnamed results are numbered with at least four digits, e.g. the seventh is "New0007". The
    // counter is shared with new, pasted, acquired and combined images, so each created image
    // takes the next number.
    const QString title = name.empty() ? QString::asprintf("New%.4d", ++newImageCount_) : ToQt(name);
    ShowDocumentWindow(new TPlainImageWindow(std::move(image), title, TPlainImageWindow::TOrigin::Created));
    UpdateActions();
  };
  hooks.openFile = [this](const QString& path) { OpenFile(path); };
  hooks.showProgress = [this](int32_t percent) { ShowProgress(percent); };
  hooks.appendOpenFilter = [this](const QString& filter) { openFilter_ += filter; };
  // A two-way link: the shell is built first, the host over it, and then the shell is given the
  // host.
  pluginShell_ = std::make_unique<TPluginMenuShell>(*this, *workspace_, std::move(hooks));
  pluginHost_ = std::make_unique<TProcessingPluginHost>(*pluginShell_);
  pluginShell_->SetHost(pluginHost_.get());
  const auto notify = [this](const std::string& path, const std::string& message) {
    SetSplashText(ToQt(LowerCase(path)));
    pluginLog_->Notify(path, message);
  };
  // Plugins are loaded from each user plugin folder in the order they are returned.
  for (const std::string& folder : UserPluginFolders(FromQt(programFolder_), "ProcessingPlugins"))
    pluginHost_->LoadPlugins(folder, notify);
  // The status item shows only when some plugin was refused.
  if (QAction* status = findChild<QAction*>(menu_names::kPluginLoadStatusItem))
    status->setVisible(!pluginLog_->Refused().empty());
}

// The caption without its hot-key marker, then each refused library with its reason.
void TMainForm::ShowPluginLoadStatus() {
  QString text = "Plugin load status:";
  for (const std::string& line : pluginLog_->Refused()) text += "\n" + ToQt(line);
  QMessageBox::information(this, windowTitle(), text);
}

// The user's Pictures folder, else home: never the program's folder, which holds no pictures.
QString TMainForm::DefaultImagePath() const {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The folder is returned with a trailing slash, the form the image path setting is kept in.
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures + "/";
  return QDir::homePath() + "/";
}

void TMainForm::ReadSettings() {
  TProgramSetup* setup = ProgramSetup();
  // Without a program setup, the default settings stay, and the window state, recent menu and zoom
  // check are left as they are.
  if (!setup) return;
  settings_ = ReadShellSettings(*setup, FromQt(DefaultImagePath()), FromQt(programFolder_));
  SetColorMapFolder(settings_.color_map_path);
  // The program folder is stored under "PixtrelPath" on every start.
  setup->WriteString("PixtrelPath", FromQt(programFolder_));
  ApplyWindowState();
  RebuildRecentMenu();
  fastZoomAction_->setChecked(settings_.fast_image_zoom);
}

void TMainForm::ApplyWindowState() {
  if (!settings_.window_state) return;
  // 0 is normal, 1 minimized and any other value maximized, matching the 0/1/2 that WriteSettings
  // stores.
  switch (*settings_.window_state) {
    case 0: setWindowState(Qt::WindowNoState); break;
    case 1: setWindowState(Qt::WindowMinimized); break;
    default: setWindowState(Qt::WindowMaximized); break;
  }
}

void TMainForm::GiveActionsHints() {
  // Actions without a status tip get their caption, passed through WithoutAcceleratorMarks, as the
  // tip. Separators are left out.
  for (QAction* action : findChildren<QAction*>()) {
    if (action->statusTip().isEmpty() && !action->isSeparator())
      action->setStatusTip(
          QString::fromStdU16String(WithoutAcceleratorMarks<char16_t>(action->text().toStdU16String())));
  }
}

void TMainForm::OpenCommandLine() {
  // Only OpenFiles goes on to load files; the other modes return at once or run their single
  // dialog.
  switch (commandLine_.mode) {
    case TStartMode::Normal: return;
    case TStartMode::LanguageSelection: Guarded([this] { ShowLanguageSelector(true, programFolder_, this); }); return;
    case TStartMode::FileAssociations:
      // Only the association dialog runs; the program then ends, writing nothing but what
      // start-up wrote.
      if (splash_) splash_->close();
      Guarded([this] { RunAssociateDialog(openFilter_, false, false, this); });
      // Clearing the setup makes WriteSettings do nothing when this window is destroyed.
      SetProgramSetup(nullptr);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      return;
    case TStartMode::OpenFiles: break;
    case TStartMode::Help:
    case TStartMode::Version:
    case TStartMode::UsageError: return;  // answered on the terminal before any window exists
  }
  statusBar()->showMessage(ToQt(LoadResString(TResId::SLoading)));
  // The window is disabled while the files load, so no command can start in between. Each file is
  // guarded, so a failing file does not stop the rest.
  setEnabled(false);
  for (const std::string& file : commandLine_.files) Guarded([&] { OpenFile(ToQt(file)); });
  setEnabled(true);
}

void TMainForm::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    // "TMainForm" is reported as the catching class in a bug report.
    ShowException(std::current_exception(), "TMainForm");
  }
}

void TMainForm::OpenFile(const QString& path) {
  // Raising here lets every caller's Guarded show the message.
  if (!opener_) throw Exception("No image loader available");
  // The absolute path is what plugins, the map opener and the recent list receive.
  const QString fullPath = QFileInfo(path).absoluteFilePath();
  // A plugin that takes the file ends the call here, and the file is not added to the recent list.
  if (pluginHost_ && pluginHost_->OpenWithPlugin(FromQt(fullPath))) return;
  if (TMapWindowCommands::IsMapFileName(fullPath)) {
    mapCommands_->OpenMapFile(fullPath);
    AddRecent(fullPath);
    return;
  }
  // The window is owned here until it is shown, so a load that throws deletes it.
  auto window = std::make_unique<TPlainImageWindow>(fullPath);
  TImageDocument& document = window->Document();
  TLoadOutcome outcome = TLoadOutcome::Image;
  std::exception_ptr partialLoadError;
  try {
    TWaitCursor wait;
    outcome = opener_->Load(document, loadQuestions_.get());
  } catch (const EUnsupportedFileFormat&) {
    throw;
  } catch (...) {
    // What was read before the error stays open (changed, so it is never saved over its file).
    if (!document.Image().HasImage()) throw;
    partialLoadError = std::current_exception();
  }
  // For a map outcome the image window is never shown and is deleted on return.
  if (outcome == TLoadOutcome::MapWindow) {  // 16-bit grey images open as maps
    mapCommands_->OpenGray16(document);
    AddRecent(fullPath);
    return;
  }
  window->Refresh();
  TPlainImageWindow* shown = window.release();
  ShowDocumentWindow(shown);
  statusBar()->clearMessage();
  AddRecent(fullPath);
  UpdateActions();
  // After a partial load the window is shown and in the recent list before the error is raised,
  // and FinishDocumentLoad is skipped.
  if (partialLoadError) std::rethrow_exception(partialLoadError);
  FinishDocumentLoad(document, settings_.image_gamma, &loadQuestions_->PNGQuestions());
  // Refreshed again, as the follow-up may have changed the image.
  shown->Refresh();
}

void TMainForm::ShowLoadedImage(TLinearBitmap image, const std::string& name) {
  // No origin is passed here, unlike the created images elsewhere.
  ShowDocumentWindow(new TPlainImageWindow(std::move(image), ToQt(name)));
  UpdateActions();
}

void TMainForm::ShowAcquiredImage(TLinearBitmap image) {
  const QString name = QString::asprintf("New%.4d", ++newImageCount_);
  if (image.PixelFormat() == TPixelFormat::Gray16) {  // as a 16-bit grey file opens: as a map
    // The holder window is never shown; it exists only to pass its document to OpenGray16 and is
    // destroyed on return.
    TPlainImageWindow holder(std::move(image), name, TPlainImageWindow::TOrigin::Created);
    mapCommands_->OpenGray16(holder.Document());
    return;
  }
  ShowDocumentWindow(new TPlainImageWindow(std::move(image), name, TPlainImageWindow::TOrigin::Created));
  UpdateActions();
}

void TMainForm::ShowDocumentWindow(TPlainImageWindow* window) {
  // The close guard runs the save question before the window closes.
  window->SetCloseGuard([this, window] { return MayCloseWindow(*window); });
  QMdiSubWindow* sub = workspace_->addSubWindow(window);
  // Closing the sub-window deletes it together with the image window inside it.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  dragOut_->Watch(sub);
  connect(window, &TImageViewArea::StatusTextsChanged, this,
          [this, window](const QString& selection, const QString& position, const QString& size) {
            // Texts from a window that is no longer active are ignored.
            if (window == ActiveImageWindow()) ShowViewTexts(selection, position, size);
          });
  connect(window, &TImageViewArea::SelectionChanged, this, &TMainForm::UpdateActions);
  connect(window, &TPlainImageWindow::Painted, this, &TMainForm::UpdateActions);
  // The paint tools are attached before showing, so the window can be painted on from the start.
  paintTools_->Attach(window);
  if (settings_.child_maximized)
    sub->showMaximized();
  else
    sub->show();
  // Placement runs after the window is shown, maximized or not.
  FitNewWindow(window, sub);
}

void TMainForm::AddClipboardCommands(QMenu* edit) {
  QAction* copy = AddItem(edit, "EditCopyItem", "&Copy");
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, [this] {
    // A map window handles the copy itself when active; CopyActive returns true in that case.
    if (mapCommands_->CopyActive(*QApplication::clipboard())) return;
    if (TPlainImageWindow* window = ActiveImageWindow())
      Guarded([&] { CopyToClipboard(window->Document(), *QApplication::clipboard()); });
  });
  QAction* paste = AddItem(edit, "EditPasteItem", "Paste");
  paste->setShortcut(QKeySequence::Paste);
  connect(paste, &QAction::triggered, this, [this] { Guarded([this] { PasteAsNewImage(); }); });
}

void TMainForm::PasteAsNewImage() {
  // Map data on the clipboard is pasted as a map window, not as an image.
  if (TMapWindowCommands::HoldsMap(QApplication::clipboard()->mimeData())) {
    mapCommands_->PasteMap(QApplication::clipboard()->mimeData());
    return;
  }
  TClipboardCopy pasted = ReadClipboardImage(QApplication::clipboard()->mimeData());
  const QString name = QString::asprintf("New%.4d", ++newImageCount_);
  auto* window = new TPlainImageWindow(std::move(pasted.image), name, TPlainImageWindow::TOrigin::Created);
  // A pasted mask becomes the selection: the mask mode is switched on first, then the mask is
  // assigned.
  if (pasted.mask.HasImage()) {
    window->Document().SelectMask();
    window->Document().GetSelectionMask() = std::move(pasted.mask);
    window->Refresh();
  }
  ShowDocumentWindow(window);
  UpdateActions();
}

void TMainForm::CreateNewImage() {
  TPlainImageWindow* active = ActiveImageWindow();
  // The active image, if any, is handed to the form; otherwise it gets null.
  TNewImageForm form(active ? &active->Document().Image() : nullptr, this);
  if (form.exec() != QDialog::Accepted) return;
  const QString name = QString::asprintf("New%.4d", ++newImageCount_);
  ShowDocumentWindow(new TPlainImageWindow(std::move(form.Result()), name, TPlainImageWindow::TOrigin::Created));
  UpdateActions();
}

void TMainForm::SplitColorPlanesOf(TPlainImageWindow* window) {
  const TLinearBitmap& image = window->Document().Image();
  // Only Bgr24 images are split; any other format returns without a dialog.
  if (image.PixelFormat() != TPixelFormat::Bgr24) return;
  TSplitColorPlanesForm form(this);
  if (form.exec() != QDialog::Accepted) return;
  // The override cursor is undone on both paths; an error still propagates to the caller's
  // Guarded.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TSplitPlanes split;
  try {
    split = SplitColorPlanes(image, form.Model(), form.GrayPalette());
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  // Titled with the source's name without folder and extension, a space and the plane's name.
  const QString base = QFileInfo(ToQt(window->Document().FileName())).completeBaseName();
  for (size_t k = 0; k < 3; ++k) {
    // Example: "/pics/photo.tif" gives the base "photo" and titles such as "photo" followed by
    // each plane's name. A document without a file name uses the window title instead.
    const QString title = (base.isEmpty() ? window->windowTitle() : base) + " " + ToQt(split.names[k]);
    ShowDocumentWindow(new TPlainImageWindow(std::move(split.planes[k]), title, TPlainImageWindow::TOrigin::Created));
  }
  UpdateActions();
}

void TMainForm::CombineOpenImages() {
  std::optional<TCombineResult> combined = RunCombineImagesDialog(*workspace_, this);
  if (!combined) return;
  // Example: the fifth created image would be "Combined New0005".
  const QString name = QString::asprintf("Combined New%.4d", ++newImageCount_);
  if (combined->map) {
    // A made map shows its amplitude, linear, over its own range.
    TMapRepresentation representation;
    // The map representation starts with an automatic range.
    representation.SetAutomaticRange();
    mapCommands_->ShowMapWindow(TMapDocument(std::move(*combined->map), representation, FromQt(name)));
  } else {
    ShowDocumentWindow(new TPlainImageWindow(std::move(combined->image), name, TPlainImageWindow::TOrigin::Created));
  }
  UpdateActions();
}

void TMainForm::FitNewWindow(TPlainImageWindow* window, QMdiSubWindow* sub) {
  window->SetRenderOptions(settings_.fast_image_zoom, settings_.image_gamma);
  PlaceNewDocumentWindow(*workspace_, *sub, *window);
}

void TMainForm::ApplyViewSettings() {
  // Only image windows take these settings; map windows are skipped.
  for (QMdiSubWindow* sub : workspace_->subWindowList())
    if (auto* window = qobject_cast<TPlainImageWindow*>(sub->widget()))
      window->SetRenderOptions(settings_.fast_image_zoom, settings_.image_gamma);
}

void TMainForm::ShowViewTexts(const QString& selection, const QString& position, const QString& size) {
  viewPanels_[0]->setText(selection);
  viewPanels_[1]->setText(position);
  viewPanels_[2]->setText(size);
}

TButtonColors TMainForm::ButtonColors() const { return paintTools_->Colors(); }

TPlainImageWindow* TMainForm::ActiveImageWindow() const { return ActiveDocumentWindow(*workspace_); }

void TMainForm::AddFileCommands() {
  QAction* save = AddItem(fileMenu_, "FileSaveItem", "&Save");
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, [this] { SaveActive(false); });
  QAction* saveAs = AddItem(fileMenu_, "FileSaveAsItem", "Save &as...");
  // Spelt out: the key table of a desktop without its own theme has no Save as key.
  saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(saveAs, &QAction::triggered, this, [this] { SaveActive(true); });
  QAction* reload = AddItem(fileMenu_, "FileReloadItem", "Reload");
  reload->setShortcut(Qt::Key_F5);
  connect(reload, &QAction::triggered, this, [this] {
    if (TPlainImageWindow* window = ActiveImageWindow())
      Guarded([&] {
        // When ReloadWindow returns false, the load follow-up and the refresh are skipped.
        if (!ReloadWindow(*window, loadQuestions_.get(), this)) return;
        FinishDocumentLoad(window->Document(), settings_.image_gamma, &loadQuestions_->PNGQuestions());
        window->Refresh();
      });
    // The actions are updated whether or not an image window was active.
    UpdateActions();
  });
  windowCommands_->AddToFileMenu(fileMenu_);
}

void TMainForm::SaveActive(bool askForName) {
  // A map window is saved first, if one is active; the image path is not reached then.
  if (TMapWindow* map = ActiveMapWindow(*workspace_)) {
    const QString before = map->windowFilePath();
    Guarded([&] {
      // The recent list changes only when the save worked and the path changed. Saving a file
      // again under its own name leaves the list as it is.
      if (mapCommands_->Save(*map, askForName) && map->windowFilePath() != before) AddRecent(map->windowFilePath());
    });
    UpdateActions();
    return;
  }
  TPlainImageWindow* window = ActiveImageWindow();
  if (!window) return;
  const QString before = window->FilePath();
  Guarded([&] {
    if (askForName ? SaveWindowAs(*window, settings_, this) : SaveWindow(*window, settings_, this))
      if (window->FilePath() != before) AddRecent(window->FilePath());
  });
  UpdateActions();
}

TCloseAnswer TMainForm::AskToSave(const std::string& question) {
  // Yes, No and No-to-all map one to one; Cancel and any other answer count as Cancel.
  switch (MessageDialog(ToQt(question), TMessageType::Confirmation, mbYes | mbNo | mbNoToAll | mbCancel, this)) {
    case mrYes: return TCloseAnswer::Yes;
    case mrNo: return TCloseAnswer::No;
    case mrNoToAll: return TCloseAnswer::NoToAll;
    default: return TCloseAnswer::Cancel;
  }
}

bool TMainForm::MayCloseWindow(TPlainImageWindow& window) {
  const auto ask = [this](const std::string& question) { return AskToSave(question); };
  // Starts false, so an error inside the close query keeps the window open.
  bool mayClose = false;
  Guarded([&] {
    mayClose = closeQuery_.MayClose(window.Document(), ask, [&] {
      // A window saved on closing also goes to the recent list.
      if (SaveWindow(window, settings_, this)) AddRecent(window.FilePath());
    });
  });
  return mayClose;
}

bool TMainForm::MayCloseMapWindow(TMapWindow& window) {
  const auto ask = [this](const std::string& question) { return AskToSave(question); };
  bool mayClose = false;
  Guarded([&] {
    mayClose = closeQuery_.MayClose(window.Document(), ask, [&] {
      if (mapCommands_->Save(window, false)) AddRecent(window.windowFilePath());
    });
  });
  return mayClose;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Closing all windows is bracketed by BeginClosingAll and EndClosingAll on the close query,
  // which also answers each window's close guard.
  closeQuery_.BeginClosingAll();
  bool allClosed = true;
  for (QMdiSubWindow* sub : workspace_->subWindowList()) {
    // The first refused close stops the loop. Windows already closed stay closed, and the main
    // window stays open.
    if (!sub->close()) {
      allClosed = false;
      break;
    }
  }
  closeQuery_.EndClosingAll();
  if (!allClosed) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMainForm::UndoOrRedo(bool redo) {
  // Undo tries the active map window first; redo always goes to the active image window.
  if (!redo && mapCommands_->UndoActive()) return;
  TPlainImageWindow* window = ActiveImageWindow();
  if (!window) return;
  Guarded([&] {
    if (redo)
      RedoCommand(window->Document());
    else
      UndoCommand(window->Document());
  });
  // The window is refreshed even when the undo or redo failed.
  window->Refresh();
  UpdateActions();
}

void TMainForm::ApplyOperation(TCommandId command) {
  // Map windows run their own dispatcher; transforms to maps open a new map window.
  const auto runOnMaps = [this](const std::function<void()>& run) {
    Guarded(run);
    EndProgress();
    UpdateActions();
  };
  // Routing order: an active map window runs the command itself, map transforms build a map window
  // from the image, a few commands open their own dialogs, and the rest go through the dispatcher.
  if (ActiveMapWindow(*workspace_)) return runOnMaps([&] { mapCommands_->RunOnActiveMap(command); });
  TPlainImageWindow* window = ActiveImageWindow();
  if (!window) return;
  if (CommandRow(command).route == TCommandRoute::MapTransform)
    return runOnMaps([&] { mapCommands_->TransformImage(*window, command); });
  if (command == TCommandId::SplitColorPlanes) {
    Guarded([this, window] { SplitColorPlanesOf(window); });
    return;
  }
  if (command == TCommandId::Characterize) {
    Guarded([this, window] { ShowCharacterize(window->Document().Image(), this); });
    return;
  }
  if (command == TCommandId::CombineImages) {
    Guarded([this] { CombineOpenImages(); });
    return;
  }
  if (command == TCommandId::TextureSynthesis) {
    // The dialog runs its syntheses on the document itself, with their one undo step.
    Guarded([this, window] { RunTextureSynthesisDialog(*window, *workspace_, this); });
    window->Refresh();
    UpdateActions();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ClearFloatingPointFlags();
  // The operation can redraw the window through this callback while it runs.
  TQtOperationUi ui(this, settings_.image_gamma, [window] { window->Refresh(); });
  ui.SetRedEyeThreshold(settings_.red_eye_threshold);
  ui.SetLeftButtonColor(ButtonColors().left);
  // The analysis area and the selection both come from the document's current selection.
  ui.SetAnalysisRect(SelectionPixelRect(window->Document()));
  ui.SetSelection(window->Document().Selection());
  if (command == TCommandId::ColorMatching) ui.SetMatchCandidates(ColorMatchCandidates(*workspace_, window));
  TImageDispatcher dispatcher(window->Document(), ui);
  dispatcher.SetFeather(feather_);
  // Whatever happened: normal cursor, no progress text, the image as it now is.
  auto finish = [&] {
    QApplication::restoreOverrideCursor();
    EndProgress();
    window->Refresh();
    UpdateActions();
  };
  // A busy text, where the command has one, is painted at once, since the command then blocks this
  // thread.
  if (const std::string_view busy = OperationBusyText(command); !busy.empty()) {
    statusBar()->showMessage(ToQt(TranslatedMessage(busy)));
    statusBar()->repaint();  // the command runs on this thread
  }
  try {
    dispatcher.Run(command);
    // The feather is read back only after a successful run, so the next operation starts from it.
    // After an error the previous value stays.
    feather_ = dispatcher.Feather();
  } catch (...) {
    // finish runs before the message box, so the cursor is normal while the box is up.
    finish();
    ShowException(std::current_exception(), "TMainForm");
    return;
  }
  finish();
}

void TMainForm::UpdateActions() {
  UpdateCatalogueActions(operationActions_, ActiveWindowState(*workspace_));
  TPlainImageWindow* window = ActiveImageWindow();
  TMapWindow* map = ActiveMapWindow(*workspace_);
  // A map window's undo state takes precedence. With neither kind of window a null document is
  // passed.
  const TUndoCommandsState undo =
      map ? UndoCommandsState(map->Document()) : UndoCommandsState(window ? &window->Document() : nullptr);
  // Undo and redo take their caption, status tip and enabled state from the state computed above.
  for (auto [action, command] : {std::pair{undoAction_, undo.undo}, std::pair{redoAction_, undo.redo}}) {
    action->setText(QString::fromStdString(command.caption));
    action->setStatusTip(action->text());
    action->setEnabled(command.enabled);
  }
  windowCommands_->Update();
  selectionSources_->Update();
  viewCommands_->Update();
  mapCommands_->Update();
}

void TMainForm::ProgressUpdate(int32_t progress) {
  // On the GUI thread the progress is shown at once. From any other thread it is queued, together
  // with the generation current at the call.
  if (QThread::currentThread() == thread()) {
    ShowProgress(progress);
    return;
  }
  const uint32_t generation = progressGeneration_.load();
  QMetaObject::invokeMethod(
      this,
      [this, progress, generation] {
        // EndProgress raises the generation, so reports still queued from a finished operation are
        // dropped. Example: a call that captured 5 and runs after EndProgress finds 6 and shows
        // nothing.
        if (generation == progressGeneration_.load()) ShowProgress(progress);
      },
      Qt::QueuedConnection);
}

void TMainForm::EndProgress() {
  statusBar()->clearMessage();
  progress_.Forget();
  ++progressGeneration_;
}

void TMainForm::ShowProgress(int32_t value) {
  const std::optional<std::string> text = progress_.Show(value);
  // Show gives no text when there is nothing to display, and the status bar is left as it is.
  if (!text) return;
  statusBar()->showMessage(ToQt(*text));
  statusBar()->repaint();  // visible during a long computation on this thread
  // The clear is deferred until the loop is idle and checked again then, as later progress may
  // have changed the state.
  if (progress_.ClearWhenIdle())
    QTimer::singleShot(0, this, [this] {
      if (progress_.ClearWhenIdle()) statusBar()->clearMessage();
    });
}

int32_t TMainForm::ReceiveHandOver(const QStringList& files) { return handOver_->Receive(files); }

void TMainForm::ChooseAndOpen() {
  // The folder of the last opened file while it exists, else the default.
  QString path = ToQt(settings_.image_path);
  // The stored folder is used only while it exists.
  if (!QFileInfo(path).isDir()) path = DefaultImagePath();
  if (!ExecuteOpenPictureDialog(path, openFilter_, static_cast<float>(settings_.image_gamma), this)) return;
  // The dialog returns the chosen files one per line; empty lines are skipped.
  const QStringList files = path.split('\n', Qt::SkipEmptyParts);
  // The last file's folder, with a trailing slash, becomes the next start folder. It is stored
  // before any file opens, so it is kept even when loading fails.
  if (!files.isEmpty()) settings_.image_path = FromQt(QFileInfo(files.last()).absolutePath() + "/");
  for (const QString& file : files) Guarded([&] { OpenFile(file); });
}

void TMainForm::AddRecent(const QString& path) {
  settings_.recent_files.Add(FromQt(path));
  RebuildRecentMenu();
}

// The items are made anew from the list after every change, so captions and paths never drift.
void TMainForm::RebuildRecentMenu() {
  for (QAction* action : recentActions_) {
    fileMenu_->removeAction(action);
    // The old items are deleted later rather than at once, as a rebuild can run from inside one of
    // their own triggered handlers: opening a recent file adds it again.
    action->deleteLater();
  }
  recentActions_.clear();
  const TRecentFileList& list = settings_.recent_files;
  for (size_t i = 0; i < list.Count(); ++i) {
    auto* action = new QAction(ToQt(list.Caption(i)), fileMenu_);
    action->setObjectName(menu_names::kRecentFileItem);
    action->setStatusTip(ToQt(list.Hint(i)));
    const QString path = ToQt(list.Paths()[i]);
    // Each action captures its own copy of the path.
    connect(action, &QAction::triggered, this, [this, path] { Guarded([&] { OpenFile(path); }); });
    fileMenu_->addAction(action);
    recentActions_.push_back(action);
  }
  recentSeparator_->setVisible(!recentActions_.isEmpty());
}

void TMainForm::UpdateRecentItemsEnabled() {
  const auto exists = [](const std::string& path) { return QFileInfo::exists(ToQt(path)); };
  // The action index matches the list index because the items are rebuilt from the list after
  // every change.
  for (qsizetype i = 0; i < recentActions_.size(); ++i)
    recentActions_[i]->setEnabled(settings_.recent_files.IsEnabled(static_cast<size_t>(i), exists));
}

void TMainForm::WriteSettings() const {
  TProgramSetup* setup = ProgramSetup();
  if (!setup) return;
  // A copy, so the const method can add the live colour-map folder and window state.
  TShellSettings settings = settings_;
  settings.color_map_path = ColorMapFolder();
  // Stored as 1 for minimized, 2 for maximized and 0 otherwise; ApplyWindowState reads the same
  // values.
  settings.window_state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  // With no active sub-window the stored child-maximized flag is kept as it was read.
  if (const QMdiSubWindow* active = workspace_->activeSubWindow()) settings.child_maximized = active->isMaximized();
  WriteShellSettings(*setup, settings);
}

// A letter or digit typed over the workspace or a document opens menu search with it.
void TMainForm::keyPressEvent(QKeyEvent* event) {
  if (OpenMenuSearch(menuBar(), this, event->text(), event->modifiers()))
    event->accept();
  else
    QMainWindow::keyPressEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (dragOut_->JustHandedOver()) {  // our own document dropped back onto us
    event->acceptProposedAction();
    return;
  }
  for (const QUrl& url : event->mimeData()->urls()) {
    // Only local files are opened; other URLs are passed over, and each file's error is shown on
    // its own.
    if (url.isLocalFile()) Guarded([&] { OpenFile(url.toLocalFile()); });
  }
  event->acceptProposedAction();
}

}  // namespace pixtrel

/*
 * Builds the Notara window: a menu bar, a fixed-height banner label and a rich-text editor stacked
 * with no margins, plus the editor's pop-up menu. Most main-menu items only emit signals for the
 * screenshot, helper programs, shutdown timer, links, help and about, and other code handles them.
 * The attribute items change the editor's formatting directly. Opening checks the file, parses it
 * fully with the RTF reader, and only then replaces the editor's document. Saving converts the
 * document to the RTF model and writes it atomically, and errors on either path are shown through
 * the shared prompts object. Closing hides the window and keeps its text; after BecomeMainWindow
 * it also requests that the program quit.
 */
#include "NotaraWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <string>

#include "Artwork.h"
#include "AtomicFile.h"
#include "RtfTextDocument.h"
#include "UserPrompts.h"
#include "WindowPlacement.h"
#include "ZelvikSite.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

namespace zelvik {

namespace {

constexpr QSize kClientSize(693, 412);
constexpr int kBannerHeight = 40;
// 64 << 20 is 67,108,864 bytes (64 MiB). Larger files are refused before anything is read into
// memory.
constexpr qint64 kMaxDocumentBytes = 64 << 20;

// Colour values are 0x00BBGGRR numbers, red in the low byte.
QColor ColorOfValue(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// Pairs a menu caption with a colour value in the 0x00BBGGRR layout described above ColorOfValue.
struct ColorItem {
  const char* caption;
  quint32 value;
};

// Example: 0x0000FF has 0xFF in the low byte, so ColorOfValue gives QColor(255, 0, 0).
const ColorItem kColorItems[] = {
    {"Красный", 0x0000FF}, {"Зеленый", 0x00FF00}, {"Синий", 0xFF0000}, {"Чёрный", 0x000000}};
// Point sizes offered in the size submenu, one item each.
const int kPointSizes[] = {8, 10, 12, 16, 20, 24};

// Both dialogs default to the rtf suffix with an RTF filter; only the last field differs between
// open and save.
FileDialogSpec OpenDialogSpec() { return {QString(), QStringLiteral("rtf"), QStringLiteral("RTF (*.rtf)"), false}; }
FileDialogSpec SaveDialogSpec() { return {QString(), QStringLiteral("rtf"), QStringLiteral("RTF doc (*.rtf)"), true}; }

}  // namespace

TNotaraWindow::TNotaraWindow(TUserPrompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      prompts_(prompts) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(QStringLiteral("Notara"));
  resize(kClientSize);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mainMenu_ = new QMenuBar(this);
  mainMenu_->setObjectName(QStringLiteral("mm1"));
  // setMenuBar places the bar above all items in the layout instead of among them.
  layout->setMenuBar(mainMenu_);

  // The banner: a static picture where the original showed a Flash movie.
  auto* banner = new QLabel(this);
  banner->setObjectName(QStringLiteral("flsh1"));
  banner->setFixedHeight(kBannerHeight);
  // The banner is drawn once at the design client width, 693 x 40.
  banner->setPixmap(BannerPicture(kClientSize.width(), kBannerHeight));
  banner->setCursor(Qt::PointingHandCursor);
  layout->addWidget(banner);

  editor_ = new QTextEdit(this);
  editor_->setObjectName(QStringLiteral("RxRichEdit1"));
  // Fixed white and black keep the text readable whatever the desktop palette is.
  editor_->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
  QFont font(QStringLiteral("Times New Roman"));
  // A pixel size leaves pointSizeF() at -1, so text with no explicit size is saved at the 12 pt
  // fallback in RtfTextDocument (24 half-points).
  font.setPixelSize(16);
  editor_->document()->setDefaultFont(font);
  // The starting text is real content; it is saved along with anything typed.
  editor_->setPlainText(QStringLiteral("Документ в формате RTF"));
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(editor_);

  BuildMainMenu();
  BuildEditorMenu();
  CentreOnScreen(*this);
  connect(editor_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { editorMenu_->popup(editor_->mapToGlobal(position)); });
}

void TNotaraWindow::BuildMainMenu() {
  QMenu* file = mainMenu_->addMenu(QStringLiteral("ФАЙЛ"));
  connect(file->addAction(QStringLiteral("Открыть")), &QAction::triggered, this, &TNotaraWindow::AskAndOpen);
  connect(file->addAction(QStringLiteral("Сохранить как...")), &QAction::triggered, this, &TNotaraWindow::AskAndSave);
  file->addSeparator();
  connect(file->addAction(QStringLiteral("Выход")), &QAction::triggered, this, &QWidget::close);

  QMenu* tools = mainMenu_->addMenu(QStringLiteral("Инструменты"));
  connect(tools->addAction(QStringLiteral("Скриншот")), &QAction::triggered, this, [this] {
    emit screenshotRequested();
    hide();
  });
  // Each item captures its own program value, so every action emits the program it was built for.
  auto addProgram = [this](QMenu* menu, const QString& caption, ZelvikProgram program) {
    connect(menu->addAction(caption), &QAction::triggered, this, [this, program] { emit programRequested(program); });
  };
  addProgram(tools, QStringLiteral("Блокнот"), ZelvikProgram::Notepad);
  addProgram(tools, QStringLiteral("Калькулятор"), ZelvikProgram::Calculator);
  QMenu* graphics = tools->addMenu(QStringLiteral("Графика"));
  addProgram(graphics, QStringLiteral("MsPaint"), ZelvikProgram::Paint);
  addProgram(graphics, QStringLiteral("Pixtrel"), ZelvikProgram::Pixtrel);
  addProgram(graphics, QStringLiteral("Kurvex"), ZelvikProgram::Kurvex);
  tools->addSeparator();
  connect(tools->addAction(QStringLiteral("Таймер выключения ПК")), &QAction::triggered, this,
          &TNotaraWindow::shutdownTimerRequested);

  QMenu* links = mainMenu_->addMenu(QStringLiteral("Ссылки"));
  links->setToolTipsVisible(true);
  for (const LinkEntry& link : NotaraLinks()) {
    // The URL is copied into each lambda, so every link item keeps its own address after the loop
    // moves on.
    const QUrl url = link.url;
    QAction* item = links->addAction(link.caption);
    item->setToolTip(LinkToolTip(url));
    connect(item, &QAction::triggered, this, [this, url] { emit linkRequested(url); });
  }

  QMenu* help = mainMenu_->addMenu(QStringLiteral("Справка"));
  connect(help->addAction(QStringLiteral("Раздел помощи")), &QAction::triggered, this, &TNotaraWindow::helpRequested);
  connect(help->addAction(QStringLiteral("О Программе")), &QAction::triggered, this, &TNotaraWindow::aboutRequested);
}

void TNotaraWindow::BuildEditorMenu() {
  editorMenu_ = new QMenu(this);
  editorMenu_->setObjectName(QStringLiteral("pm1"));
  connect(editorMenu_->addAction(QStringLiteral("Вырезать")), &QAction::triggered, editor_, &QTextEdit::cut);
  connect(editorMenu_->addAction(QStringLiteral("Копировать")), &QAction::triggered, editor_, &QTextEdit::copy);
  connect(editorMenu_->addAction(QStringLiteral("Вставить")), &QAction::triggered, editor_, &QTextEdit::paste);
  editorMenu_->addSeparator();
  // Removes only the selected text. The whole-document clear below is set as the menu's default
  // item instead.
  connect(editorMenu_->addAction(QStringLiteral("Очистить выделенное")), &QAction::triggered, this,
          [this] { editor_->textCursor().removeSelectedText(); });
  QAction* clearAll = editorMenu_->addAction(QStringLiteral("Очистить Всё"));
  connect(clearAll, &QAction::triggered, editor_, &QTextEdit::clear);
  editorMenu_->setDefaultAction(clearAll);
  editorMenu_->addSeparator();
  AddAttributeMenus(editorMenu_->addMenu(QStringLiteral("Аттрибуты текста")));
}

// The attribute items act on the selection, or on the typing position when nothing is selected.
void TNotaraWindow::AddAttributeMenus(QMenu* attributes) {
  QMenu* colorMenu = attributes->addMenu(QStringLiteral("Цвет"));
  for (const ColorItem& item : kColorItems) {
    // Each colour is converted once while the menu is built, not on every click.
    const QColor color = ColorOfValue(item.value);
    connect(colorMenu->addAction(QString::fromUtf8(item.caption)), &QAction::triggered, this,
            [this, color] { editor_->setTextColor(color); });
  }

  QMenu* style = attributes->addMenu(QStringLiteral("Стиль"));
  connect(style->addAction(QStringLiteral("Обычный")), &QAction::triggered, this, [this] {
    // Merging sets weight, italic, underline and strike-out back to plain but keeps the colour and
    // size already present.
    QTextCharFormat regular;
    regular.setFontWeight(QFont::Normal);
    regular.setFontItalic(false);
    regular.setFontUnderline(false);
    regular.setFontStrikeOut(false);
    editor_->mergeCurrentCharFormat(regular);
  });
  connect(style->addAction(QStringLiteral("Жирный")), &QAction::triggered, this,
          [this] { editor_->setFontWeight(QFont::Bold); });

  QMenu* size = attributes->addMenu(QStringLiteral("Размер"));
  for (int points : kPointSizes)
    connect(size->addAction(QString::number(points)), &QAction::triggered, this,
            [this, points] { editor_->setFontPointSize(points); });

  QMenu* alignment = attributes->addMenu(QStringLiteral("Выравнивание"));
  const std::pair<const char*, Qt::Alignment> alignments[] = {
      {"Слева", Qt::AlignLeft}, {"В Центре", Qt::AlignHCenter}, {"Справа", Qt::AlignRight}};
  for (const auto& [caption, value] : alignments) {
    // The structured binding is copied to a local because C++17 lambdas cannot capture structured
    // bindings.
    const Qt::Alignment align = value;
    connect(alignment->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
            [this, align] { editor_->setAlignment(align); });
  }
}

bool TNotaraWindow::OpenFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    prompts_.ShowError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return false;
  }
  // The size is checked after opening and before readAll, so an oversized file is never loaded.
  if (file.size() > kMaxDocumentBytes) {
    prompts_.ShowError(QStringLiteral("Cannot open file \"%1\". The file is too large.").arg(path));
    return false;
  }
  const QByteArray data = file.readAll();
  try {
    // Parse completely before touching the editor, so a bad file leaves the text as it was.
    const rtf::RtfDocument model = rtf::ReadRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    // LoadIntoTextDocument clears the editor's document first, so it runs only after ReadRtf has
    // returned. Only ERtfError is caught here; other exceptions propagate.
    LoadIntoTextDocument(model, *editor_->document());
  } catch (const rtf::ERtfError& error) {
    prompts_.ShowError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, QString::fromUtf8(error.what())));
    return false;
  }
  return true;
}

bool TNotaraWindow::SaveFile(const QString& path) {
  // Converting and writing the RTF text cannot report errors here; only the file write can fail.
  const std::string rtfText = rtf::WriteRtf(ModelOfTextDocument(*editor_->document()));
  QString error;
  if (!WriteFileAtomically(path, QByteArray::fromStdString(rtfText), &error)) {
    prompts_.ShowError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, error));
    return false;
  }
  return true;
}

void TNotaraWindow::AskAndOpen() {
  const QString path = prompts_.AskOpenFile(OpenDialogSpec());
  // An empty path does nothing and leaves the editor unchanged.
  if (!path.isEmpty()) OpenFile(path);
}

void TNotaraWindow::AskAndSave() {
  const QString path = prompts_.AskSaveFile(SaveDialogSpec());
  if (!path.isEmpty()) SaveFile(path);
}

void TNotaraWindow::BecomeMainWindow() {
  isMainWindow_ = true;
  // Replacing the flags drops the tool and title hints for a normal top-level window. In Qt this
  // also hides the widget, so it has to be shown again afterwards.
  setWindowFlags(Qt::Window);
}

void TNotaraWindow::closeEvent(QCloseEvent* event) {
  // Notara is only hidden and keeps its text, unless it is the program's only window.
  if (isMainWindow_) emit quitRequested();
  // Accepting hides the window; the editor's text stays for the next time it is shown.
  event->accept();
}

}  // namespace zelvik

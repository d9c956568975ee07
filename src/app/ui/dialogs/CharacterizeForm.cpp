/*
 * Provides the Characterize window, which shows the image as text in a memo. The memo does not
 * wrap and uses a fixed-pitch font, and a toolbar offers these actions: render the image as text,
 * pick the memo's font, edit the character set, save the memo and close. The character set is one
 * function-local static shared by every window for the program's run. Go measures that set's
 * characters in the memo's matched font, characterizes the form's stored image with those measures
 * and replaces the memo text, so a font change takes effect on the next Go.
 */
#include "app/ui/dialogs/CharacterizeForm.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/ui/dialogs/FileActions.h"
#include "app/ui/dialogs/InputText.h"
#include "app/ui/dialogs/MessageDialog.h"
#include "app/ui/shell/WaitCursor.h"
#include "processing/characterize/Characterize.h"
#include "streams/TextFile.h"

namespace pixtrel {

namespace {

// The filter holds pairs of description and pattern separated by bars.
const char* const kTextFileFilter = "Text file (*.txt)|*.txt|All files (*.*)|*.*";

// What the memo holds until the first "Go".
const char* const kWelcomePicture =
    "   .-\"\"\"\"\"-.\n"
    "  /  o   o  \\\n"
    " |     ^     |\n"
    " |  \\_____/  |\n"
    "  \\         /\n"
    "   '-.....-'\n";

// The memo's font as the measuring asks for it: the face Qt actually uses, at its pixel size.
TTextFont TextFontOf(const QFont& font) {
  // QFontInfo reports the face actually matched, which can differ from the requested family, so
  // the measures follow what the memo displays. Only bold and not bold are told apart, as weights
  // 700 and 400.
  const QFontInfo info(font);
  return {.family = info.family().toStdString(),
          .pixelSize = static_cast<double>(info.pixelSize()),
          .weight = info.bold() ? 700 : 400,
          .italic = info.italic()};
}

}  // namespace

std::u32string& CharacterizeSet() {
  // The set is built on the first call from the default set, and later assignments through the
  // reference persist.
  static std::u32string set = DefaultCharacterSet();
  return set;
}

TCharacterizeForm::TCharacterizeForm(const TLinearBitmap& image, QWidget* parent)
    : TStyleForm(parent), image_(image), memo_(new QPlainTextEdit) {
  setWindowTitle("Characterize");
  memo_->setObjectName("Memo");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The TypeWriter hint asks for a fixed-pitch face when Courier New is missing.
  QFont font("Courier New", 8);
  font.setStyleHint(QFont::TypeWriter);
  memo_->setFont(font);
  memo_->setPlainText(kWelcomePicture);

  auto* tools = new QToolBar;
  tools->setObjectName("ToolBar");
  tools
      ->addAction("Go", this,
                  [this] {
                    // Errors from Go are shown in a message and the window stays open, with the
                    // memo already cleared by Go.
                    try {
                      Go();
                    } catch (const std::exception& e) {
                      ShowMessage(QString::fromUtf8(e.what()), this);
                    }
                  })
      ->setObjectName("GoButton");
  tools->addAction("Set font", this, &TCharacterizeForm::ChooseFont)->setObjectName("FontButton");
  tools->addAction(":=)   Charset", this, &TCharacterizeForm::ChooseCharacterSet)->setObjectName("CharsetButton");
  tools->addAction("Save text", this, &TCharacterizeForm::AskSaveText)->setObjectName("SaveButton");
  // Close accepts the dialog, which ends the exec in ShowCharacterize.
  QAction* close = tools->addAction("Close", this, &QDialog::accept);
  close->setObjectName("CloseButton");
  close->setToolTip("Close window");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tools);
  layout->addWidget(memo_);
}

void TCharacterizeForm::Go() {
  // The wait cursor stays for the whole measuring and rendering; the memo is cleared before the
  // possibly long work.
  TWaitCursor wait;
  memo_->clear();
  const TCharacterMeasures measures = MeasureCharacters(TextFontOf(memo_->font()), CharacterizeSet());
  memo_->setPlainText(QString::fromStdString(CharacterizedText(CharacterizeImage(image_, measures))));
}

void TCharacterizeForm::SaveText(const QString& fileName) const {
  SaveTextFile(fileName.toStdString(), memo_->toPlainText().toStdString());
}

void TCharacterizeForm::ChooseFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, memo_->font(), this);
  if (ok) memo_->setFont(font);
}

void TCharacterizeForm::ChooseCharacterSet() {
  QString text = QString::fromStdString(CharacterSetText(CharacterizeSet()));
  // A cancelled input returns here and leaves the set unchanged.
  if (!InputText("Character set", "Characters (at most 255):", text, false, {}, 480, this)) return;
  try {
    // When parsing throws, the assignment does not happen, so the set keeps its previous value.
    CharacterizeSet() = CharacterSetFromText(text.toStdString());
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()), this);
  }
}

void TCharacterizeForm::AskSaveText() {
  // SaveText runs only for a file chosen in the dialog.
  SaveThroughDialog(QString(), kTextFileFilter, "txt", this, [this](const QString& file) { SaveText(file); });
}

void ShowCharacterize(const TLinearBitmap& image, QWidget* parent) {
  TCharacterizeForm form(image, parent);
  form.setWindowState(Qt::WindowMaximized);
  form.exec();
}

}  // namespace pixtrel

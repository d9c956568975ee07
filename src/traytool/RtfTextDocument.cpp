/*
 * Converts between the RTF paragraph and run model and a QTextDocument. Loading clears the
 * document and walks the paragraphs; the first paragraph reuses the existing block and each later
 * one inserts a new block. Each run is then inserted as text with its character format. Saving
 * walks every block and its fragments, making one paragraph per block and one run per non-empty
 * fragment. In both directions only bold, italic, underline, point size, colour and horizontal
 * alignment are carried over.
 */
#include "RtfTextDocument.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace zelvik {

namespace {

using rtf::RtfAlignment;
using rtf::RtfCharFormat;

constexpr double kDefaultPointSize = 12.0;

Qt::Alignment QtAlignment(RtfAlignment alignment) {
  switch (alignment) {
    case RtfAlignment::Center: return Qt::AlignHCenter;
    case RtfAlignment::Right: return Qt::AlignRight;
    case RtfAlignment::Justify: return Qt::AlignJustify;
    case RtfAlignment::Left: break;
  }
  return Qt::AlignLeft;
}

RtfAlignment ModelAlignment(Qt::Alignment alignment) {
  // Vertical bits are masked off. Centre is tested before right and justify, and anything else,
  // including plain left, maps to Left.
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignHCenter) return RtfAlignment::Center;
  if (horizontal & Qt::AlignRight) return RtfAlignment::Right;
  if (horizontal & Qt::AlignJustify) return RtfAlignment::Justify;
  return RtfAlignment::Left;
}

QTextCharFormat QtCharFormat(const RtfCharFormat& format) {
  QTextCharFormat qt;
  qt.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  qt.setFontItalic(format.italic);
  qt.setFontUnderline(format.underline);
  // The model keeps half-points. Example: 24 half-points become 12.0 pt.
  qt.setFontPointSize(format.halfPoints / 2.0);
  // Without a model colour the foreground stays unset, so the editor's default text colour
  // applies.
  if (format.color) qt.setForeground(QColor(format.color->red, format.color->green, format.color->blue));
  return qt;
}

double DefaultPointSize(const QTextDocument& document) {
  const double size = document.defaultFont().pointSizeF();
  // pointSizeF() returns -1 for a font sized in pixels, as Notara's editor font is, so 12 pt is
  // used then.
  return size > 0 ? size : kDefaultPointSize;
}

RtfCharFormat ModelCharFormat(const QTextCharFormat& qt, double defaultPointSize) {
  RtfCharFormat format;
  // Any weight from DemiBold up counts as bold, because RTF here has only on and off.
  format.bold = qt.fontWeight() >= QFont::DemiBold;
  format.italic = qt.fontItalic();
  format.underline = qt.fontUnderline();
  const double points = qt.fontPointSize() > 0 ? qt.fontPointSize() : defaultPointSize;
  // Example: 10.3 pt doubles to 20.6 and rounds to 21 half-points. The result is never below 1.
  format.halfPoints = std::max(1, static_cast<int>(std::lround(points * 2)));
  // Only an explicit brush becomes a colour, so text in the default colour is saved without one.
  if (qt.hasProperty(QTextFormat::ForegroundBrush) && qt.foreground().style() != Qt::NoBrush) {
    const QColor color = qt.foreground().color();
    format.color = rtf::RtfColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                                 static_cast<std::uint8_t>(color.blue())};
  }
  return format;
}

}  // namespace

void LoadIntoTextDocument(const rtf::RtfDocument& model, QTextDocument& document) {
  document.clear();
  QTextCursor cursor(&document);
  bool first = true;
  for (const rtf::RtfParagraph& paragraph : model.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(QtAlignment(paragraph.alignment));
    // After clear() the document already holds one empty block. Inserting a new block for the
    // first paragraph would leave a blank first line.
    if (first)
      cursor.setBlockFormat(block);
    else
      cursor.insertBlock(block);
    first = false;
    for (const rtf::RtfRun& run : paragraph.runs)
      cursor.insertText(QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())),
                        QtCharFormat(run.format));
  }
}

rtf::RtfDocument ModelOfTextDocument(const QTextDocument& document) {
  rtf::RtfDocument model;
  const double defaultPointSize = DefaultPointSize(document);
  // Every block becomes a paragraph, including empty ones, which keep their alignment and have no
  // runs.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    rtf::RtfParagraph paragraph;
    paragraph.alignment = ModelAlignment(block.blockFormat().alignment());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QString text = fragment.text();
      text.remove(QChar::ObjectReplacementCharacter);  // embedded objects have no RTF form here
      // A fragment made only of object characters is dropped instead of becoming an empty run.
      if (text.isEmpty()) continue;
      const QByteArray utf8 = text.toUtf8();
      paragraph.runs.push_back({std::string(utf8.constData(), static_cast<size_t>(utf8.size())),
                                ModelCharFormat(fragment.charFormat(), defaultPointSize)});
    }
    model.paragraphs.push_back(std::move(paragraph));
  }
  return model;
}

}  // namespace zelvik

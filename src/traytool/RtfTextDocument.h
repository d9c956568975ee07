#pragma once
// Maps the RTF document model to a QTextDocument and back: colour, bold, italic, underline,
// point size and paragraph alignment. The only Qt part of Notara's RTF support.

#include "rtf/RtfDocument.h"

class QTextDocument;

namespace zelvik {

// Replaces the document's content with the model's.
void LoadIntoTextDocument(const rtf::RtfDocument& model, QTextDocument& document);

// The model of the document's content; sizes left unset take the document's default font size.
rtf::RtfDocument ModelOfTextDocument(const QTextDocument& document);

}  // namespace zelvik

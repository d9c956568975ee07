/*
 * Flattens a document to plain text: the run texts are joined, with '\n' only between paragraphs.
 */
#include "rtf/RtfDocument.h"

namespace zelvik::rtf {

std::string PlainText(const RtfDocument& document) {
  std::string text;
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    if (i > 0) text += '\n';
    for (const RtfRun& run : document.paragraphs[i].runs) text += run.text;
  }
  return text;
}

}  // namespace zelvik::rtf

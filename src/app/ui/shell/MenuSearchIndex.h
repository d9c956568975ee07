#pragma once
// What menu search searches: every visible, enabled leaf command of a menu bar, found depth-first
// in menu order, keyed by its caption without accelerator marks in lower case, sorted by key.
// Works on whatever actions the bar holds, however the menus were built.
#include <QAction>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QMenuBar;

namespace pixtrel {

struct TMenuSearchEntry {
  QString key;               // lower-case caption without accelerator marks
  QString caption;           // the caption without accelerator marks
  QStringList path;          // captions from the top-level menu down to the item's menu
  QPointer<QAction> action;  // guarded: the item may go away while the search window is open
};

std::vector<TMenuSearchEntry> BuildMenuSearchIndex(const QMenuBar* bar);

// The entries whose key matches the typed text (see MenuSearchMatch.h), in index order.
std::vector<const TMenuSearchEntry*> MatchingEntries(const std::vector<TMenuSearchEntry>& index, const QString& typed);

// The caption without accelerator marks.
QString PlainCaption(const QString& caption);

}  // namespace pixtrel

/*
 * Builds and filters the menu search index. Collect walks the bar's actions recursively: it enters
 * each submenu with that menu's plain caption added to the path, and it skips separators and
 * hidden or disabled items, so a hidden or disabled submenu drops its whole subtree. The index is
 * then stable-sorted by the lower-case key, so entries with equal keys keep their menu order, and
 * MatchingEntries keeps that order too.
 */
#include "app/ui/shell/MenuSearchIndex.h"

#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "app/shell/MenuSearchMatch.h"

namespace pixtrel {

namespace {

// The view points into the QString's UTF-16 buffer; it is valid only while that string lives
// unchanged.
std::u16string_view View(const QString& text) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

void Collect(const QList<QAction*>& actions, const QStringList& path, std::vector<TMenuSearchEntry>& index) {
  for (QAction* action : actions) {
    if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
    if (QMenu* menu = action->menu()) {
      Collect(menu->actions(), path + QStringList{PlainCaption(action->text())}, index);
      continue;
    }
    const QString caption = PlainCaption(action->text());
    index.push_back({caption.toLower(), caption, path, action});
  }
}

}  // namespace

QString PlainCaption(const QString& caption) {
  const std::u16string plain = WithoutAcceleratorMarks(View(caption));
  return QString::fromUtf16(plain.data(), static_cast<qsizetype>(plain.size()));
}

std::vector<TMenuSearchEntry> BuildMenuSearchIndex(const QMenuBar* bar) {
  std::vector<TMenuSearchEntry> index;
  if (bar) Collect(bar->actions(), {}, index);
  std::stable_sort(index.begin(), index.end(),
                   [](const TMenuSearchEntry& a, const TMenuSearchEntry& b) { return a.key < b.key; });
  return index;
}

std::vector<const TMenuSearchEntry*> MatchingEntries(const std::vector<TMenuSearchEntry>& index, const QString& typed) {
  const QString lowered = typed.toLower();
  // The pattern is built from the lower-cased text, so it compares like with like against the
  // lower-case keys.
  const std::u16string pattern = SearchPattern(View(lowered));
  std::vector<const TMenuSearchEntry*> found;
  for (const TMenuSearchEntry& entry : index)
    if (WildcardMatch(std::u16string_view(pattern), View(entry.key))) found.push_back(&entry);
  return found;
}

}  // namespace pixtrel

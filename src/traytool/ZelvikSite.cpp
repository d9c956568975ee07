#include "ZelvikSite.h"

namespace zelvik {

QString SiteName() { return QStringLiteral("zelvik.example.org"); }

QUrl SiteUrl() { return QUrl(QStringLiteral("https://zelvik.example.org/")); }

QVector<LinkEntry> NotaraLinks() {
  return {
      {QStringLiteral("Форум ") + SiteName(), QUrl(QStringLiteral("https://zelvik.example.org/forum/"))},
      {QStringLiteral("Паяльник"), QUrl(QStringLiteral("https://soldering.example.org/"))},
      {QStringLiteral("Радиосканер"), QUrl(QStringLiteral("https://radioscanner.example.org/"))},
      {QStringLiteral("Сайт Радиокота"), QUrl(QStringLiteral("https://radiocat.example.org/"))},
      {QStringLiteral("Поиск в DuckDuckGo"), QUrl(QStringLiteral("https://duckduckgo.com/"))},
  };
}

}  // namespace zelvik

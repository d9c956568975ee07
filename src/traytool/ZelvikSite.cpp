/*
 * Supplies Notara's link list and its tooltips. Each entry pairs a caption with a URL, and entries
 * on the placeholder domain get a tooltip with an extra line saying the real address is unknown.
 */
#include "ZelvikSite.h"

namespace zelvik {

QVector<LinkEntry> NotaraLinks() {
  return {
      {QStringLiteral("Паяльник"), QUrl(QStringLiteral("https://soldering.example.org/"))},
      {QStringLiteral("Радиосканер"), QUrl(QStringLiteral("https://radioscanner.example.org/"))},
      {QStringLiteral("Сайт Радиокота"), QUrl(QStringLiteral("https://radiocat.example.org/"))},
      {QStringLiteral("Поиск в DuckDuckGo"), QUrl(QStringLiteral("https://duckduckgo.com/"))},
  };
}

bool IsPlaceholderUrl(const QUrl& url) {
  const QString host = url.host().toLower();
  // The check is case-insensitive. The domain itself or any subdomain matches, but not a host that
  // only ends in the same letters without a dot.
  return host == QLatin1String("example.org") || host.endsWith(QLatin1String(".example.org"));
}

QString LinkToolTip(const QUrl& url) {
  const QString address = url.toString();
  // Real addresses get the plain URL as their tooltip.
  if (!IsPlaceholderUrl(url)) return address;
  return QStringLiteral("%1\nЭто адрес-заглушка (placeholder): настоящий адрес сайта неизвестен.").arg(address);
}

}  // namespace zelvik

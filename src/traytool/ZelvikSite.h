#pragma once
// The links of Notara's "Ссылки" menu and the names of the files Zelvik expects beside its
// executable. Zelvik has no web site of its own: its title and about box name none.

#include <QString>
#include <QUrl>
#include <QVector>

namespace zelvik {

struct LinkEntry {
  QString caption;
  QUrl url;
};

// The entries of "Ссылки", in menu order: three hobby sites and a search engine (the forum of a
// site of its own goes with the site).
QVector<LinkEntry> NotaraLinks();

// The real addresses of most links are not known: example.org stands in for them, and every
// place that shows such a link says so in its tooltip.
bool IsPlaceholderUrl(const QUrl& url);
// The address, and for a placeholder a plain note that it is one.
QString LinkToolTip(const QUrl& url);

inline QString HelpFileName() { return QStringLiteral("h_zelvik.html"); }
inline QString ShutterSoundFileName() { return QStringLiteral("switch.wav"); }

}  // namespace zelvik

#pragma once
// The web site Zelvik was made for, the links of Notara's "Ссылки" menu, and the names of the
// files Zelvik expects beside its executable.

#include <QString>
#include <QUrl>
#include <QVector>

namespace zelvik {

struct LinkEntry {
  QString caption;
  QUrl url;
};

QString SiteName();
QUrl SiteUrl();
// The five entries of "Ссылки", in menu order.
QVector<LinkEntry> NotaraLinks();

inline QString HelpFileName() { return QStringLiteral("h_zelvik.chm"); }
inline QString ShutterSoundFileName() { return QStringLiteral("switch.wav"); }

}  // namespace zelvik

/*
 * Writes through QSaveFile, which replaces the target only on commit; if opening, writing all
 * bytes or committing fails, the save file's error string is reported.
 */
#include "AtomicFile.h"

#include <QSaveFile>

namespace zelvik {

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error) {
  QSaveFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
  if (!written && error) *error = file.errorString();
  return written;
}

}  // namespace zelvik

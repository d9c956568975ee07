#pragma once
// Conversions between the core's UTF-8 std::string and Qt's QString.
#include <QString>
#include <string>

namespace pixtrel {

inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }

}  // namespace pixtrel

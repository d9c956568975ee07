# Headers that nearly every source of a target parses, compiled once per target. Parsing the test
# framework's and Qt's headers takes a large share of each test and window source's compile time,
# and the project is built cold in four trees (release, sanitizers, thread sanitizer, fuzzing).
# Only the test programs and the Qt library use it: the core must keep compiling from its own
# includes alone, so a missing include there never hides behind a precompiled header.
# Off by default, and test.sh turns it on for the sanitizer tree alone: GCC 12 loses the "system
# header" mark of precompiled library headers, so at -O3 the release tree (warnings are errors)
# would stop on the standard library's own false -Warray-bounds reports.
option(PIXTREL_PCH "Precompile the common headers of the test programs and the Qt library" OFF)

set(PIXTREL_PCH_STANDARD <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)
set(PIXTREL_PCH_QT <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QDoubleSpinBox>
  <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QPainter>
  <QPushButton> <QString> <QVBoxLayout> <QWidget>)

# pixtrel_precompile(TARGET [gtest] [qt]): precompiles the standard headers and, when named, the
# test framework's and Qt's.
function(pixtrel_precompile target)
  if(NOT PIXTREL_PCH)
    return()
  endif()
  set(headers ${PIXTREL_PCH_STANDARD})
  if("gtest" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  if("qt" IN_LIST ARGN)
    list(APPEND headers ${PIXTREL_PCH_QT})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

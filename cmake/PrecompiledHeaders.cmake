# Headers that nearly every source of a target parses, compiled once per target. Parsing the
# standard library's, the test framework's and Qt's headers takes a large share of each source's
# compile time, and the project is built cold in four trees (release, sanitizers, thread
# sanitizer, fuzzing).
# The test programs always do (see pixtrel_test_program). The libraries only with PIXTREL_PCH,
# which test.sh turns on for the sanitizer and fuzzing trees (the thread sanitizer tree builds two
# small test programs of its own) and not for the release tree, for two reasons: there every
# source must compile from its own includes alone, so a missing include never hides behind a
# precompiled header; and GCC 12 loses the "system header" mark of precompiled library headers,
# so at -O3 (warnings are errors) it would stop on the standard library's own false
# -Warray-bounds reports.
option(PIXTREL_PCH "Precompile the common headers of the libraries too" OFF)

set(PIXTREL_PCH_STANDARD <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)
set(PIXTREL_PCH_QT <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QDoubleSpinBox>
  <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QPainter>
  <QPushButton> <QString> <QVBoxLayout> <QWidget>)

# pixtrel_precompile(TARGET [gtest] [qt] [always]): precompiles the standard headers and, when
# named, the test framework's and Qt's; with PIXTREL_PCH on, or always. GCC 12's false bounds
# reports on std::string copies in precompiled standard headers (-Warray-bounds,
# -Wstringop-overflow, -Wstringop-overread) are silenced where the headers are precompiled: the
# release tree, which precompiles only for the test programs, keeps those checks on the programs'
# own sources.
function(pixtrel_precompile target)
  if(NOT PIXTREL_PCH AND NOT "always" IN_LIST ARGN)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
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

# pixtrel_test_program(TARGET [qt]): how a test program is compiled. The code under test keeps
# its optimisation in the libraries; the program's own sources are compiled at -O1 (-O3 makes a
# test source half as slow again to compile for nothing a test checks), and at -O0 in debug
# builds, whatever their flags say: in the sanitizer tree (-O1) that halves the test sources'
# compile time, which is most of the tree's, for a few seconds more of the tests' own loops. The
# test framework's headers (and Qt's, when named) are precompiled in every build.
function(pixtrel_test_program target)
  target_compile_options(${target} PRIVATE $<IF:$<CONFIG:Debug>,-O0,-O1>)
  pixtrel_precompile(${target} gtest always ${ARGN})
endfunction()

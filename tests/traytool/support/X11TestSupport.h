#pragma once
// For the tests that need a real X server: they skip when Qt did not get one.

#include <QGuiApplication>

#include <gtest/gtest.h>

#define ZELVIK_REQUIRE_X11()                                                           \
  do {                                                                                 \
    if (QGuiApplication::platformName() != QLatin1String("xcb"))                       \
      GTEST_SKIP() << "needs an X server (DISPLAY); test.sh runs this under xvfb-run"; \
  } while (false)

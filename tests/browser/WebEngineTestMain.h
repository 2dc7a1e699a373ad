#pragma once

#include "ui/browser/LocalPageServer.h"

#include <QApplication>
#include <QTest>

// A Qt Test main for tests that run web panes: WebEngine wants shared OpenGL
// contexts, and the program's own scheme, set before the application object exists.
#define LEXIVANE_WEBENGINE_TEST_MAIN(TestObject)                                                   \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        lexivane::registerLocalScheme();                                                           \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

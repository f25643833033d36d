#pragma once

// While it lives, Qt's messages (qCWarning(lcAi) and the like) reach the application log as they
// do in the programs, where WibbeltLogger is Qt's message handler, and then go on to the handler
// it replaced: inside a test that is Qt Test's, so the test output and QTest::ignoreMessage still
// see them. Make it in initTestCase() or a test function, never earlier: Qt Test installs its
// own handler as each test class starts.

#include <QtGlobal>

namespace tavrin::test {

class QtMessagesToLog final {
public:
    QtMessagesToLog();
    ~QtMessagesToLog();
    Q_DISABLE_COPY_MOVE(QtMessagesToLog)
};

} // namespace tavrin::test

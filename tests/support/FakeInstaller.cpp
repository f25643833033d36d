/*
 * Clears the environment variables and the log file that carry state between a test and the fake
 * installers.
 */
#include "tests/support/FakeInstaller.h"

#include "tests/support/TestEnv.h"

#include <QFile>

namespace tavrin::test {

QString resetFakeInstaller()
{
    const QString log = homeDir() + QStringLiteral("/tool-calls.log");
    // The log's name is fixed, so calls left by an earlier test would otherwise be read as this
    // one's.
    QFile::remove(log);
    qputenv("FAKE_TOOL_LOG", log.toUtf8());
    for (const char* name : {"FAKE_INSTALL_STDOUT", "FAKE_INSTALL_STDERR", "FAKE_INSTALL_STATUS", "FAKE_INSTALL_SIGNAL",
                             "FAKE_INSTALL_CREATES", "FAKE_INSTALL_PAUSE"})
        qunsetenv(name);
    return log;
}

} // namespace tavrin::test

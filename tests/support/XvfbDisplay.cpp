#include "tests/support/XvfbDisplay.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

namespace tavrin::test {

XvfbDisplay::XvfbDisplay(QSize size) : m_server(new QProcess), m_previous(qgetenv("DISPLAY"))
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
        QTest::qFail("Xvfb is missing: run scripts/install-deps", __FILE__, __LINE__);
        return;
    }
    m_server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Xvfb picks a free display and writes its number to the given descriptor (standard output);
    // without -noreset it would restart, refusing connections, whenever its last client leaves.
    const QString screen = QString::number(size.width()) + u'x' + QString::number(size.height()) + u"x24"_qs;
    m_server->start(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    if (!m_server->waitForStarted() || !m_server->waitForReadyRead(15000)) {
        QTest::qFail("Xvfb did not start", __FILE__, __LINE__);
        return;
    }
    m_display = ":" + QString::fromUtf8(m_server->readLine().trimmed());
    qputenv("DISPLAY", m_display.toUtf8());
}

XvfbDisplay::~XvfbDisplay()
{
    m_server->terminate();
    m_server->waitForFinished(5000);
    delete m_server;
    if (m_previous.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", m_previous);
}

bool XvfbDisplay::running() const
{
    return m_server->state() == QProcess::Running && !m_display.isEmpty();
}

bool XvfbDisplay::xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace tavrin::test

#include "Tavrin/Platform/FileManagerReveal.h"
#include "tests/Tavrin/Platform/DbusMock.h"
#include "tests/Tavrin/Platform/FileManagerCalls.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

using namespace tavrin;

namespace {

const QString service = "org.freedesktop.FileManager1";
const QString path = "/org/freedesktop/FileManager1";

// A call to the stand-in's own control interface.
QDBusMessage callMock(const QString& method, const QVariantList& arguments)
{
    return test::callDbusMock(service, path, method, arguments);
}

// The outcome of one request.
struct Answer {
    // Tells an answer of "not shown" apart from no answer yet, since the callback may come later.
    bool done = false;
    bool shown = false;
};

} // namespace

// The desktop's file manager stood in by python-dbusmock on a private session bus.
class FileManagerRevealTest : public QObject {
    Q_OBJECT
    QProcess m_mock;

private Q_SLOTS:
    void initTestCase() { test::PrivateSessionBus::start(); }
    void cleanupTestCase()
    {
        m_mock.kill();
        m_mock.waitForFinished(5000);
    }

    void withoutAFileManagerTheCallerIsTold()
    {
        Answer answer;
        fileManagerReveal::showItem("/tmp/x/SKILL.md", this, [&](bool shown) { answer = {true, shown}; });
        QTRY_VERIFY(answer.done);
        QVERIFY(!answer.shown);
    }

    void theFileIsShownByItsUri()
    {
        m_mock.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_mock.setProcessChannelMode(QProcess::ForwardedChannels);
        // Debian's interpreter, where python3-dbusmock is installed.
        m_mock.start("/usr/bin/python3", {"-m", "dbusmock", service, path, service});
        // A started process is not yet on the bus. The AddMethod call below needs the name to have
        // its owner.
        QTRY_VERIFY_WITH_TIMEOUT(test::PrivateSessionBus::hasOwner(service), 10000);
        // The signature "ass" is an array of strings followed by one string: the URIs and a
        // startup id.
        QCOMPARE(callMock("AddMethod", {"", "ShowItems", "ass", "", ""}).type(), QDBusMessage::ReplyMessage);
        Answer answer;
        fileManagerReveal::showItem("/tmp/a folder/SKILL.md", this, [&](bool shown) { answer = {true, shown}; });
        QTRY_VERIFY(answer.done);
        QVERIFY(answer.shown);
        // The space in the folder name has to arrive encoded as %20.
        QCOMPARE(test::shownItems(service, path), QStringList{"file:///tmp/a%20folder/SKILL.md"});
    }
};

TAVRIN_TEST(FileManagerRevealTest)
#include "FileManagerRevealTest.moc"

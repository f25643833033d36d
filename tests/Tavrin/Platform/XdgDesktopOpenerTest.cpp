#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "tests/Tavrin/Platform/DbusMock.h"
#include "tests/Tavrin/Platform/FileManagerCalls.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

using namespace tavrin;

// A file to show goes to the file manager over the session bus (stood in by python-dbusmock);
// where none takes it, its folder goes to xdg-open (a fake that records its arguments).
class XdgDesktopOpenerTest : public QObject {
    Q_OBJECT
    QProcess m_fileManager;

    static QString recorded() { return test::homeDir() + u"/xdg-open-args"_qs; }

private Q_SLOTS:
    void initTestCase()
    {
        test::PrivateSessionBus::start();
        const QString bin = test::homeDir() + u"/opener-bin"_qs;
        test::writeFile(bin + u"/xdg-open"_qs, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$HOME/xdg-open-args\"\n");
        QFile::setPermissions(bin + u"/xdg-open"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TAVRIN_TOOL_PATH", (bin + u":/usr/bin:/bin"_qs).toUtf8());
    }
    void cleanupTestCase()
    {
        m_fileManager.kill();
        m_fileManager.waitForFinished(5000);
    }
    void init() { QFile::remove(recorded()); }

    // Without xdg-open and a file manager on the bus, each says where to look instead; it runs
    // before the file manager joins the bus.
    void nothingToOpenWithSaysWhereToLook()
    {
        const QString empty = test::homeDir() + u"/no-opener-bin"_qs;
        QVERIFY(QDir().mkpath(empty));
        const test::ScopedVariable tools("TAVRIN_TOOL_PATH", empty.toUtf8());
        QStringList told;
        XdgDesktopOpener desktop;
        desktop.setTell([&told](const QString& whereToLook) { told << whereToLook; });
        desktop.openFolder(u"/home/u/.config/autostart"_qs);
        QVERIFY(!desktop.openAddress(QUrl(u"https://example.org/trace"_qs)));
        QVERIFY(!desktop.openAddress(QUrl(u"file:///etc/passwd"_qs))); // refused, not a missing browser
        desktop.showFile(u"/tmp/a folder/SKILL.md"_qs);
        QTRY_COMPARE(told.size(), 3);
        QCOMPARE(told,
                 (QStringList{u"No file manager on this desktop: the folder is /home/u/.config/autostart"_qs,
                              u"No browser on this desktop: the address is https://example.org/trace"_qs,
                              u"No file manager on this desktop: the file is /tmp/a folder/SKILL.md"_qs}));
    }

    // xdg-open that starts but fails (no handler for folders, or the folder is not there) is a
    // failure that says where the folder or file is; it runs before the file manager joins the bus.
    void aFailedOpenerSaysWhereToLook_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<bool>("asFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        const QString there = test::homeDir() + u"/there"_qs;
        const QString gone = test::homeDir() + u"/.config/autostart"_qs;
        QTest::newRow("no handler for folders")
            << true << false << 3 << u"No file manager on this desktop: the folder is "_qs + there;
        QTest::newRow("the folder is missing")
            << false << false << 2 << u"The folder "_qs + gone + u" does not exist: nothing could open it"_qs;
        QTest::newRow("a file shown, no handler")
            << true << true << 4 << u"No file manager on this desktop: the file is "_qs + there + u"/SKILL.md"_qs;
        QTest::newRow("a file shown in a missing folder")
            << false << true << 2
            << u"The folder of the file "_qs + gone + u"/SKILL.md does not exist: nothing could open it"_qs;
    }
    void aFailedOpenerSaysWhereToLook()
    {
        QFETCH(bool, folderThere);
        QFETCH(bool, asFile);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        const QString folder = test::homeDir() + (folderThere ? u"/there"_qs : u"/.config/autostart"_qs);
        if (folderThere)
            QVERIFY(QDir().mkpath(folder));
        const QString bin = test::homeDir() + u"/failing-opener-bin"_qs;
        test::writeFile(bin + u"/xdg-open"_qs, "#!/bin/sh\nexit " + QByteArray::number(exitCode) + "\n");
        QFile::setPermissions(bin + u"/xdg-open"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const test::ScopedVariable tools("TAVRIN_TOOL_PATH", (bin + u":/usr/bin:/bin"_qs).toUtf8());
        QStringList heard;
        XdgDesktopOpener desktop;
        desktop.setTell([&heard](const QString& whereToLook) { heard << whereToLook; });
        if (asFile)
            desktop.showFile(folder + u"/SKILL.md"_qs);
        else
            desktop.openFolder(folder);
        QTRY_COMPARE_WITH_TIMEOUT(heard, QStringList{told}, 20000);
    }

    // Every other kind of opening says what could not be opened and why: the tool is missing,
    // it cannot start (its interpreter is gone), it ends in failure, or the folder is not there.
    // Each row's tools are fakes in a folder of its own; an empty body leaves the tool out.
    void aFailedOpeningSaysWhatAndWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("xdgOpen");
        QTest::addColumn<QByteArray>("terminal");
        QTest::addColumn<QByteArray>("editor");
        QTest::addColumn<QString>("told");
        const QByteArray none;
        const QByteArray fails = "#!/bin/sh\nexit 3\n";
        const QByteArray cannotStart = "#!/nonexistent/interpreter\n";
        const QString folder = test::homeDir() + u"/Bob's project"_qs;
        // xdg-open's 3: no program takes the address, as a folder without a file manager says.
        QTest::newRow("address, xdg-open finds no browser")
            << u"address"_qs << fails << none << none
            << u"No browser on this desktop: the address is https://example.org/a?b=1"_qs;
        QTest::newRow("address, xdg-open fails otherwise")
            << u"address"_qs << QByteArray("#!/bin/sh\nexit 4\n") << none << none
            << u"Could not open https://example.org/a?b=1: xdg-open ended with exit code 4"_qs;
        QTest::newRow("address, xdg-open cannot start")
            << u"address"_qs << cannotStart << none << none
            << u"Could not open https://example.org/a?b=1: xdg-open did not start (No such file or directory)"_qs;
        QTest::newRow("link, no xdg-open") << u"link"_qs << none << none << none
                                           << u"Could not open zoommtg://join?id=1: xdg-open is not installed"_qs;
        QTest::newRow("link, xdg-open finds no program for it")
            << u"link"_qs << fails << none << none
            << u"No program on this desktop opens zoommtg: addresses: the address is zoommtg://join?id=1"_qs;
        QTest::newRow("link, xdg-open fails otherwise")
            << u"link"_qs << QByteArray("#!/bin/sh\nexit 4\n") << none << none
            << u"Could not open zoommtg://join?id=1: xdg-open ended with exit code 4"_qs;
        QTest::newRow("web link, xdg-open finds no browser")
            << u"web link"_qs << fails << none << none
            << u"No browser on this desktop: the address is https://example.org/a?b=1"_qs;
        QTest::newRow("terminal, none installed") << u"terminal"_qs << fails << none << none
                                                  << u"Could not open a terminal in "_qs + folder
                + u": no terminal found (TERMINAL names fake-terminal, which is not installed)"_qs;
        QTest::newRow("terminal fails") << u"terminal"_qs << none << fails << none
                                        << u"Could not open a terminal in "_qs + folder
                + u": fake-terminal ended with exit code 3"_qs;
        QTest::newRow("terminal in a folder that is gone")
            << u"terminal in gone"_qs << none << fails << none
            << u"Could not open a terminal in "_qs + folder + u"/gone: the folder does not exist"_qs;
        QTest::newRow("agent, no terminal") << u"agent"_qs << none << none << none
                                            << u"Could not start claude in a terminal in "_qs + folder
                + u": no terminal found (TERMINAL names fake-terminal, which is not installed)"_qs;
        QTest::newRow("agent, the terminal cannot start") << u"agent"_qs << none << cannotStart << none
                                                          << u"Could not start claude in a terminal in "_qs + folder
                + u": fake-terminal did not start (No such file or directory)"_qs;
        QTest::newRow("agent, the terminal fails")
            << u"agent"_qs << none << fails << none
            << u"Could not start claude in a terminal in "_qs + folder + u": fake-terminal ended with exit code 3"_qs;
        QTest::newRow("a program in a terminal, which fails")
            << u"run"_qs << none << fails << none
            << u"Could not run /tmp/start orchestrator.sh in a terminal: fake-terminal ended with exit code 3"_qs;
        QTest::newRow("editor fails") << u"editor"_qs << none << none << fails
                                      << u"Could not open "_qs + folder
                + u" in the editor: code ended with exit code 3"_qs;
        QTest::newRow("editor cannot start")
            << u"editor"_qs << none << none << cannotStart
            << u"Could not open "_qs + folder + u" in the editor: code did not start (No such file or directory)"_qs;
        QTest::newRow("no editor, and no xdg-open")
            << u"editor"_qs << none << none << none
            << u"Could not open "_qs + folder + u" in the editor: code is not installed, nor is xdg-open"_qs;
        QTest::newRow("no editor, and xdg-open fails") << u"editor"_qs << fails << none << none
                                                       << u"Could not open "_qs + folder
                + u" in the editor: code is not installed, and xdg-open ended with exit code 3"_qs;
    }
    void aFailedOpeningSaysWhatAndWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, xdgOpen);
        QFETCH(QByteArray, terminal);
        QFETCH(QByteArray, editor);
        QFETCH(QString, told);
        const QString folder = test::homeDir() + u"/Bob's project"_qs;
        QVERIFY(QDir().mkpath(folder));
        const QString bin = test::homeDir() + u"/row-bin-"_qs + QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(bin));
        for (const auto& [name, body] : {std::pair{u"xdg-open"_qs, xdgOpen}, std::pair{u"fake-terminal"_qs, terminal},
                                         std::pair{u"code"_qs, editor}}) {
            if (body.isEmpty())
                continue;
            test::writeFile(bin + u'/' + name, body);
            QFile::setPermissions(bin + u'/' + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const test::ScopedVariable tools("TAVRIN_TOOL_PATH", bin.toUtf8());
        const test::ScopedVariable chosen("TERMINAL", "fake-terminal");
        QStringList heard;
        XdgDesktopOpener desktop;
        desktop.setTell([&heard](const QString& whatAndWhy) { heard << whatAndWhy; });
        bool started = true;
        if (kind == u"address")
            started = desktop.openAddress(QUrl(u"https://example.org/a?b=1"_qs));
        else if (kind == u"link")
            started = desktop.openLink(QUrl(u"zoommtg://join?id=1"_qs));
        else if (kind == u"web link")
            started = desktop.openLink(QUrl(u"https://example.org/a?b=1"_qs));
        else if (kind == u"terminal")
            desktop.openTerminal(folder);
        else if (kind == u"terminal in gone")
            desktop.openTerminal(folder + u"/gone"_qs);
        else if (kind == u"agent")
            started = desktop.startAgent(folder, u"fix it"_qs, u"claude"_qs);
        else if (kind == u"run")
            started = desktop.runInTerminal(u"/tmp/start orchestrator.sh"_qs);
        else
            desktop.openEditor(folder);
        // What answers reports true only where a program ran: its failure is heard of later.
        const bool answers = kind == u"address" || kind.endsWith(u"link"_qs) || kind == u"agent" || kind == u"run";
        if (answers) // a program ran when it ended in failure, or said that nothing takes the address
            QCOMPARE(started,
                     told.contains(u"ended with"_qs) || told.startsWith(u"No browser"_qs)
                         || told.startsWith(u"No program"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(heard, QStringList{told}, 20000);
    }

    // The rows run in order: the file manager joins the bus for the second.
    void showFileFallsBackToTheFolder_data()
    {
        QTest::addColumn<bool>("fileManager");
        QTest::newRow("no file manager: the folder opens") << false;
        QTest::newRow("the file manager shows the file") << true;
    }
    void showFileFallsBackToTheFolder()
    {
        QFETCH(bool, fileManager);
        const QString service = u"org.freedesktop.FileManager1"_qs;
        const QString path = u"/org/freedesktop/FileManager1"_qs;
        if (fileManager) {
            m_fileManager.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
            m_fileManager.setProcessChannelMode(QProcess::ForwardedChannels);
            m_fileManager.start(u"/usr/bin/python3"_qs, {u"-m"_qs, u"dbusmock"_qs, service, path, service});
            QTRY_VERIFY_WITH_TIMEOUT(test::PrivateSessionBus::hasOwner(service), 10000);
            QCOMPARE(
                test::callDbusMock(service, path, u"AddMethod"_qs, {u""_qs, u"ShowItems"_qs, u"ass"_qs, u""_qs, u""_qs})
                    .type(),
                QDBusMessage::ReplyMessage);
        }
        XdgDesktopOpener desktop;
        desktop.showFile(u"/tmp/a folder/SKILL.md"_qs);
        if (fileManager) {
            QTRY_COMPARE(test::shownItems(service, path), QStringList{u"file:///tmp/a%20folder/SKILL.md"_qs});
            // The file manager's answer came before the call that read what it was shown, so
            // one turn of the loop hands it to the opener. A folder opened after that goes to
            // xdg-open; once it is recorded, a file that had gone there too would stand before it.
            QCoreApplication::processEvents();
            desktop.openFolder(u"/tmp/after"_qs);
            QTRY_COMPARE(test::readFile(recorded()), QByteArray("/tmp/after\n"));
        } else {
            QTRY_COMPARE(test::readFile(recorded()), QByteArray("/tmp/a folder\n"));
        }
    }

    // A path that is not UTF-8 reaches the file manager as its own bytes, percent-encoded; the
    // file manager joined the bus in the row before.
    void showFileBytesNamesTheVeryFile()
    {
        const QString service = u"org.freedesktop.FileManager1"_qs;
        const QString path = u"/org/freedesktop/FileManager1"_qs;
        QVERIFY(test::PrivateSessionBus::hasOwner(service));
        XdgDesktopOpener desktop;
        desktop.showFileBytes("/tmp/a folder/hidden-\xff.desktop");
        QTRY_COMPARE(test::shownItems(service, path).value(1), u"file:///tmp/a%20folder/hidden-%FF.desktop"_qs);
    }
};

TAVRIN_TEST(XdgDesktopOpenerTest)
#include "XdgDesktopOpenerTest.moc"

/*
 * Checks what reaches an outside program when the user goes back to a project: the agent's command
 * line, the terminal, the editor and the desktop's opener. Shell scripts under a folder of fakes
 * take the place of those programs, and the environment is set once so that they are found first.
 * Each fake writes its arguments or its working folder to a file in the test's home, and the tests
 * wait for that file, since the programs run as separate processes. Those files are removed before
 * every test and data row, so what is found there comes from the current one.
 */
#include "Tavrin/Platform/ReEntryActions.h"
#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "tests/support/StandInScript.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The NUL-separated words a fake tool recorded.
QStringList recordedWords(const QString& path)
{
    // Each word ends in a NUL, so splitting leaves one empty piece after the last: "a", NUL, "b",
    // NUL gives "a", "b" and "". Just that one piece is dropped, so an empty last argument that
    // was really passed is kept.
    QStringList words = QString::fromUtf8(test::readFile(path)).split(QChar(0));
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    return words;
}

} // namespace

// The launchers and the desktop opener of this platform, each against a fake tool that
// records what it was started with.
class ReEntryActionsTest : public QObject {
    Q_OBJECT

    QString m_bin;
    QString m_home;

    // The fake xdg-open got the address, encoded, or nothing started.
    void checkHandedToDesktop(const QString& address, bool opened)
    {
        // A failed check in here returns from this helper only, not from the test that called it;
        // the callers have it as their last step.
        if (opened) {
            QTRY_COMPARE(recordedWords(m_home + "/xdg-open-args"),
                         QStringList{QUrl(address).toString(QUrl::FullyEncoded)});
        } else {
            // A started opener leaves its mark a moment later; nothing marks that none started.
            QVERIFY(!QTest::qWaitFor([this] { return QFile::exists(m_home + "/xdg-open-args"); }, 100));
        }
    }

private Q_SLOTS:
    // Runs once, before the first test. The fakes' folder leads both search paths, ahead of
    // installed programs of the same name, and the system folders stay for the tools the scripts
    // call.
    void initTestCase()
    {
        m_home = test::homeDir();
        m_bin = m_home + "/fakebin";
        // A terminal that runs what follows "-e" in the folder it was started in, or records that folder.
        test::writeStandIn(m_bin + "/fake-terminal",
                           "if [ \"$1\" = -e ]; then shift; exec \"$@\"; fi\npwd | record \"$HOME/terminal-cwd\"\n");
        // The record is the working folder, the path the script was started by, then its
        // arguments. NUL can't occur in an argument, so spaces, quotes and line breaks inside one
        // don't blur where it ends.
        const QByteArray agent = "printf '%s\\0' \"$(pwd)\" \"$0\" \"$@\" | record \"$HOME/agent-args\"\n";
        test::writeStandIn(m_bin + "/claude", agent);
        test::writeStandIn(m_bin + "/jcode", agent);
        test::writeStandIn(m_bin + "/xdg-open", "printf '%s\\0' \"$@\" | record \"$HOME/xdg-open-args\"\n");
        qputenv("PATH", (m_bin + ":/usr/bin:/bin").toUtf8());
        qputenv("TAVRIN_TOOL_PATH", (m_bin + ":/usr/bin:/bin").toUtf8());
        qputenv("TERMINAL", (m_bin + "/fake-terminal").toUtf8());
    }
    void init()
    {
        // The tests wait for these files to appear, so one left by an earlier row would end the
        // wait too soon.
        for (const char* name : {"agent-args", "terminal-cwd", "xdg-open-args", "code-args"})
            QFile::remove(m_home + "/" + name);
        // The fake editor exists just for the test that writes it; the fallback test relies on its
        // absence.
        QFile::remove(m_bin + "/code");
    }

    void loadReadme()
    {
        QTemporaryDir dir;
        // A folder without a readme gives an empty optional, not an empty text.
        QVERIFY(!ReEntryActions::loadReadme(dir.path()));
        // Three candidates stand side by side: one empty, one good, and one with the byte 0xff,
        // which never occurs in UTF-8. The good one must win. The first two names differ only in
        // case, so this needs a file system that tells case apart.
        test::writeFile(dir.filePath("Readme.md"), "");
        test::writeFile(dir.filePath("readme.md"), "text");
        test::writeFile(dir.filePath("README"), "\xff not utf-8");
        QCOMPARE(ReEntryActions::loadReadme(dir.path()), std::optional<QString>("text"));
    }

    void agentCommandLine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("line");
        // Inside single quotes the shell has no escape for a single quote, so the quoting is
        // closed, an escaped quote is added and the quoting is opened again: Bob's becomes
        // 'Bob'\''s'.
        QTest::newRow("single quote in path") << "/p/Bob's App"
                                              << "fix it"
                                              << "claude"
                                              << "cd '/p/Bob'\\''s App' && claude 'fix it'";
        QTest::newRow("jcode runs its sub-command") << "/p"
                                                    << "go"
                                                    << "jcode"
                                                    << "cd '/p' && jcode run 'go'";
    }
    void agentCommandLine()
    {
        QFETCH(QString, path);
        QFETCH(QString, action);
        QFETCH(QString, tool);
        QFETCH(QString, line);
        QCOMPARE(ReEntryActions::agentCommandLine(path, action, tool), line);
    }

    void startAgent_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        // Quotes, a backslash, a variable and backticks: a shell that read this text unquoted on
        // the way would expand or split it, and the recorded argument would differ.
        const QString action = R"(say "hi" \ and 'quote' $HOME `x`)";
        QTest::newRow("claude takes the action as its only argument") << "claude" << QStringList{action};
        QTest::newRow("jcode runs the action") << "jcode" << QStringList{"run", action};
    }
    void startAgent()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        // The quote and the space put the folder's path through the same trial as the action.
        const QString project = m_home + "/Bob's App";
        QVERIFY(QDir().mkpath(project));
        XdgDesktopOpener desktop;
        // The action is the last argument in both rows; jcode's leading "run" has to be added by
        // the code under test.
        QVERIFY(desktop.startAgent(project, arguments.last(), tool));
        QTRY_VERIFY(QFile::exists(m_home + "/agent-args"));
        // Matches the order in which the fake agent records: folder, own path, arguments.
        const QStringList expected = QStringList{project, m_bin + "/" + tool} + arguments;
        QTRY_COMPARE(recordedWords(m_home + "/agent-args"), expected);
    }

    void openEditorUsesTheLauncher()
    {
        test::writeStandIn(m_bin + "/code", "printf '%s\\0' \"$@\" | record \"$HOME/code-args\"\n");
        XdgDesktopOpener desktop;
        desktop.openEditor(m_home);
        QTRY_COMPARE(recordedWords(m_home + "/code-args"), QStringList{m_home});
        // An opener started beside the editor leaves its mark a moment later; nothing marks that none did.
        QVERIFY(!QTest::qWaitFor([this] { return QFile::exists(m_home + "/xdg-open-args"); }, 200));
    }

    void openEditorFallsBackWithoutTheEditor()
    {
        XdgDesktopOpener desktop;
        desktop.openEditor(m_home);
        // The fake editor was removed before this test, so the folder goes to xdg-open, as a plain
        // path and not as a file address.
        QTRY_VERIFY(QFile::exists(m_home + "/xdg-open-args"));
        QTRY_COMPARE(recordedWords(m_home + "/xdg-open-args"), QStringList{m_home});
    }

    void openTerminalStartsInTheFolder()
    {
        const QString folder = m_home + "/term";
        QVERIFY(QDir().mkpath(folder));
        XdgDesktopOpener desktop;
        // No command is given, so the fake terminal takes its other branch and records the folder
        // it was started in.
        desktop.openTerminal(folder);
        QTRY_VERIFY(QFile::exists(m_home + "/terminal-cwd"));
        QTRY_COMPARE(test::readFile(m_home + "/terminal-cwd").trimmed(), folder.toUtf8());
    }

    // The desktop opener of this platform: only web and mail addresses reach the browser; a
    // file or script address opens nothing.
    void openAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://github.com/me/tool") << true;
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:8080/x?a=1") << true;
        // A mail address has no host and still opens, while a web address without one is refused.
        QTest::newRow("mail") << QStringLiteral("mailto:me@example.org") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ssh remote") << QStringLiteral("ssh://git@github.com/me/tool.git") << false;
        QTest::newRow("web scheme without a host") << QStringLiteral("https:///path") << false;
        QTest::newRow("a relative text") << QStringLiteral("github.com/me/tool") << false;
    }
    void openAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        XdgDesktopOpener desktop;
        // The answer and the outcome are checked apart: a refusal must return false and also start
        // nothing.
        QCOMPARE(desktop.openAddress(QUrl(address)), opened);
        checkHandedToDesktop(address, opened);
    }

    // What the user agreed to open goes to the desktop whatever its scheme, but for the
    // addresses that mean something only inside a page.
    void openConfirmedAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        // Refused by openAddress, but accepted here once the user has agreed.
        QTest::newRow("file") << QStringLiteral("file:///etc/hosts") << true;
        // The space reaches the desktop encoded, as id=1%202.
        QTest::newRow("custom scheme") << QStringLiteral("zoommtg://join?id=1 2") << true;
        QTest::newRow("mail") << QStringLiteral("mailto:me@example.org") << true;
        QTest::newRow("https") << QStringLiteral("https://example.org/a") << true;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
        // Schemes are case-insensitive, so capitals must not get past the refusal.
        QTest::newRow("script in capitals") << QStringLiteral("JavaScript:alert(1)") << false;
        QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << false;
        QTest::newRow("blob") << QStringLiteral("blob:https://example.org/1") << false;
        QTest::newRow("about") << QStringLiteral("about:blank") << false;
        QTest::newRow("no scheme") << QStringLiteral("example.org/a") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void openConfirmedAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        // The check made before asking the user and the opening itself must agree, or the user
        // would be asked about an address that then does not open.
        QCOMPARE(DesktopOpener::isConfirmableAddress(QUrl(address)), opened);
        XdgDesktopOpener desktop;
        QCOMPARE(desktop.openLink(QUrl(address)), opened);
        checkHandedToDesktop(address, opened);
    }
};

TAVRIN_TEST(ReEntryActionsTest)
#include "ReEntryActionsTest.moc"

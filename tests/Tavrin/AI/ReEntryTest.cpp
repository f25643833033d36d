#include "Tavrin/AI/CodeProbe.h"
#include "Tavrin/AI/ReEntryPoint.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

void touch(const QString& path)
{
    test::writeFile(path, "x");
}

void writeScript(const QString& path, const QByteArray& body)
{
    test::writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The NUL-separated words a fake tool recorded.
QStringList recorded(const QString& path)
{
    QStringList words = QString::fromUtf8(test::readFile(path)).split(QChar(0));
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    return words;
}

} // namespace

class ReEntryTest : public QObject {
    Q_OBJECT

    QString m_bin;
    QString m_home;

    // The fake xdg-open got the address, encoded, or nothing started.
    void checkHandedToDesktop(const QString& address, bool opened)
    {
        if (opened) {
            QTRY_COMPARE(recorded(m_home + "/xdg-open-args"), QStringList{QUrl(address).toString(QUrl::FullyEncoded)});
        } else {
            QTest::qWait(100);
            QVERIFY(!QFile::exists(m_home + "/xdg-open-args"));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_home = test::homeDir();
        m_bin = m_home + "/fakebin";
        // A terminal that runs what follows "-e" in the folder it was started in, or records that folder.
        writeScript(m_bin + "/fake-terminal",
                    "if [ \"$1\" = -e ]; then shift; exec \"$@\"; fi\npwd > \"$HOME/terminal-cwd\"\n");
        const QByteArray agent = "printf '%s\\0' \"$(pwd)\" \"$0\" \"$@\" > \"$HOME/agent-args\"\n";
        writeScript(m_bin + "/claude", agent);
        writeScript(m_bin + "/jcode", agent);
        writeScript(m_bin + "/xdg-open", "printf '%s\\0' \"$@\" > \"$HOME/xdg-open-args\"\n");
        qputenv("PATH", (m_bin + ":/usr/bin:/bin").toUtf8());
        qputenv("TAVRIN_TOOL_PATH", (m_bin + ":/usr/bin:/bin").toUtf8());
        qputenv("TERMINAL", (m_bin + "/fake-terminal").toUtf8());
    }
    void init()
    {
        for (const char* name : {"agent-args", "terminal-cwd", "xdg-open-args", "code-args"})
            QFile::remove(m_home + "/" + name);
        QFile::remove(m_bin + "/code");
    }

    void hasCode_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("expected");
        QTest::newRow("readme and skipped docs") << QStringList{"README.md", "docs/a.py", "docs/b.py"} << 5 << false;
        QTest::newRow("Makefile by lower-case name") << QStringList{"Makefile"} << 1 << true;
        QTest::newRow("upper-case extension") << QStringList{"Main.PY"} << 1 << true;
        QTest::newRow("skip list is case-sensitive") << QStringList{"pods/x.m"} << 5 << true;
        QTest::newRow("Pods skipped") << QStringList{"Pods/x.m"} << 5 << false;
        QTest::newRow("four folders down") << QStringList{"a/b/c/d/main.go"} << 5 << true;
        QTest::newRow("five folders down") << QStringList{"a/b/c/d/e/main.go"} << 5 << false;
        QTest::newRow("depth 1 sees only own files") << QStringList{"src/main.rs"} << 1 << false;
        QTest::newRow("depth 0") << QStringList{"main.rs"} << 0 << false;
        QTest::newRow("hidden folder") << QStringList{".hidden/main.rs"} << 5 << false;
        QTest::newRow("markdown only") << QStringList{"notes.md", "a/b.txt"} << 5 << false;
    }
    void hasCode()
    {
        QFETCH(QStringList, files);
        QFETCH(int, depth);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        for (const QString& file : files)
            touch(dir.filePath(file));
        QCOMPARE(CodeProbe::hasCode(dir.path(), depth), expected);
    }

    void hasCodeOnMissingFolder() { QVERIFY(!CodeProbe::hasCode(m_home + "/no-such-folder", 5)); }

    void handover_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("heading item and list line")
            << "# State\n## Handover — finish the importer\n- check tests\n\n## Notes\n- not this"
            << QStringList{"finish the importer", "- check tests"};
        QTest::newRow("upper case with year") << "## HANDOVER (2024)\nline" << QStringList{"line"};
        QTest::newRow("German heading") << "## Übergabe\n  - eingerückt" << QStringList{"  - eingerückt"};
        QTest::newRow("no blank after signs") << "##Handover\nline" << QStringList{};
        QTest::newRow("two blanks after signs") << "##  Handover\nline" << QStringList{};
        QTest::newRow("six lines give four") << "## Handover\n1\n2\n3\n4\n5\n6" << QStringList{"1", "2", "3", "4"};
        QTest::newRow("heading item counts") << "## Handover — h\n1\n2\n3\n4\n5" << QStringList{"h", "1", "2", "3"};
        QTest::newRow("dash then blanks adds an empty line") << "## Handover —  \nx" << QStringList{"", "x"};
        QTest::newRow("dash at the end adds nothing") << "## Handover —\nx" << QStringList{"x"};
        QTest::newRow("markup removed") << "## Handover\n**Bold** `code` and [the plan](notes/plan.md)"
                                        << QStringList{"Bold code and the plan"};
        QTest::newRow("sub-heading is a line") << "## Handover\n### Next\nx" << QStringList{"### Next", "x"};
        QTest::newRow("second section never read") << "## Handover\na\n## Other\n## Handover\nb" << QStringList{"a"};
        QTest::newRow("lines outside ignored") << "intro\n## Notes\nn" << QStringList{};
    }
    void handover()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, lines);
        QCOMPARE(ReEntryPoint::handover(state, 4), lines);
    }

    void handoverFromFile()
    {
        QTemporaryDir dir;
        QCOMPARE(ReEntryPoint::handover(dir.path()), QStringList{});
        test::writeFile(dir.filePath("STATE.md"), "## Handover\nnext\n");
        QCOMPARE(ReEntryPoint::handover(dir.path()), QStringList{"next"});
        test::writeFile(dir.filePath("STATE.md"), "## Handover\n\xff\xfe\n");
        QCOMPARE(ReEntryPoint::handover(dir.path()), QStringList{});
    }

    void loadReadme()
    {
        QTemporaryDir dir;
        QVERIFY(!ReEntryActions::loadReadme(dir.path()));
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
        const QString action = R"(say "hi" \ and 'quote' $HOME `x`)";
        QTest::newRow("claude takes the action as its only argument") << "claude" << QStringList{action};
        QTest::newRow("jcode runs the action") << "jcode" << QStringList{"run", action};
    }
    void startAgent()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const QString project = m_home + "/Bob's App";
        QVERIFY(QDir().mkpath(project));
        ReEntryActions::startAgent(project, arguments.last(), tool);
        QTRY_VERIFY(QFile::exists(m_home + "/agent-args"));
        const QStringList expected = QStringList{project, m_bin + "/" + tool} + arguments;
        QTRY_COMPARE(recorded(m_home + "/agent-args"), expected);
    }

    void openEditorUsesTheLauncher()
    {
        writeScript(m_bin + "/code", "printf '%s\\0' \"$@\" > \"$HOME/code-args\"\n");
        ReEntryActions::openEditor(m_home);
        QTRY_COMPARE(recorded(m_home + "/code-args"), QStringList{m_home});
        QTest::qWait(200);
        QVERIFY(!QFile::exists(m_home + "/xdg-open-args"));
    }

    void openEditorFallsBackWithoutTheEditor()
    {
        ReEntryActions::openEditor(m_home);
        QTRY_VERIFY(QFile::exists(m_home + "/xdg-open-args"));
        QTRY_COMPARE(recorded(m_home + "/xdg-open-args"), QStringList{m_home});
    }

    void openTerminalStartsInTheFolder()
    {
        const QString folder = m_home + "/term";
        QVERIFY(QDir().mkpath(folder));
        ReEntryActions::openTerminal(folder);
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
        QCOMPARE(desktop.openAddress(QUrl(address)), opened);
        checkHandedToDesktop(address, opened);
    }

    // What the user agreed to open goes to the desktop whatever its scheme, but for the
    // addresses that mean something only inside a page.
    void openConfirmedAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("file") << QStringLiteral("file:///etc/hosts") << true;
        QTest::newRow("custom scheme") << QStringLiteral("zoommtg://join?id=1 2") << true;
        QTest::newRow("mail") << QStringLiteral("mailto:me@example.org") << true;
        QTest::newRow("https") << QStringLiteral("https://example.org/a") << true;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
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
        QCOMPARE(DesktopOpener::isConfirmableAddress(QUrl(address)), opened);
        XdgDesktopOpener desktop;
        QCOMPARE(desktop.openLink(QUrl(address)), opened);
        checkHandedToDesktop(address, opened);
    }
};

TAVRIN_TEST(ReEntryTest)
#include "ReEntryTest.moc"

#include "Tavrin/Process/ToolCheck.h"
#include "common/Locations.h"
#include "common/ToolLocator.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// Writes an executable shell script (or a plain file when `executable` is false).
void writeTool(const QString& path, const QByteArray& body, bool executable = true)
{
    test::writeFile(path, "#!/bin/sh\n" + body + "\n");
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

const ToolCheck::Tool& toolWithId(const QString& id)
{
    for (const auto& tool : ToolCheck::tools())
        if (tool.id == id)
            return tool;
    qFatal("no tool %s", qPrintable(id));
}

QString fakeBin()
{
    return test::fixturePath("bin");
}

} // namespace

class ToolCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_log = test::homeDir() + "/tool-calls.log";
        QFile::remove(m_log);
        qputenv("FAKE_TOOL_LOG", m_log.toUtf8());
        for (const char* name : {"FAKE_BREW_STDOUT", "FAKE_BREW_STDERR", "FAKE_BREW_STATUS", "FAKE_BREW_SIGNAL",
                                 "FAKE_XCODE_SELECT_STATUS"})
            qunsetenv(name);
    }

    void searchPathsPutTheFixedFoldersFirst_data()
    {
        QTest::addColumn<QString>("path"); // "<unset>": no PATH
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("no PATH") << "<unset>" << QStringList{};
        QTest::newRow("repeats and empty pieces") << "/usr/bin:/opt/homebrew/bin::/custom/bin:/srv/tools:/custom/bin:"
                                                  << QStringList{"/custom/bin", "/srv/tools"};
        QTest::newRow("taken as they are") << "~/bin: /spaced" << QStringList{"~/bin", " /spaced"};
    }
    void searchPathsPutTheFixedFoldersFirst()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, extra);
        const auto environmentPath = path == "<unset>" ? std::nullopt : std::optional<QString>(path);
        const QStringList fixed{"/opt/homebrew/bin", "/usr/local/bin", "/h/.local/bin",
                                "/h/.claude/local",  "/h/.bun/bin",    "/usr/bin"};
        QCOMPARE(ToolLocator::searchPaths("/h", environmentPath), fixed + extra);
    }

    void toolSearchPathOverridesTheProcessSearchPath()
    {
        qputenv("TAVRIN_TOOL_PATH", "/a:/b::/a");
        const QStringList overridden = ToolLocator::searchPaths();
        qunsetenv("TAVRIN_TOOL_PATH");
        QCOMPARE(overridden, (QStringList{"/a", "/b", "/a"}));
        QCOMPARE(ToolLocator::searchPaths(),
                 ToolLocator::searchPaths(locations::homeDir(), qEnvironmentVariable("PATH")));
    }

    void locateTakesTheFirstExecutable()
    {
        QTemporaryDir root;
        const QString first = root.path() + "/first", second = root.path() + "/second", third = root.path() + "/third";
        writeTool(second + "/gh", "exit 0");
        writeTool(third + "/gh", "exit 0");
        writeTool(first + "/gh", "exit 0", false); // not executable: skipped
        QDir().mkpath(first + "/codex"); // a folder: skipped
        QCOMPARE(ToolLocator::locate("gh", {root.path() + "/missing", first, second, third}),
                 std::optional<QString>(second + "/gh"));
        QCOMPARE(ToolLocator::locate("codex", {first, second}), std::nullopt);
    }

    void versionFromOutput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("git") << "git version 2.39.5 (Apple Git-154)\n"
                             << "2.39.5";
        QTest::newRow("homebrew") << "Homebrew 4.4.1\nHomebrew/homebrew-core (git revision 1a2b)"
                                  << "4.4.1";
        QTest::newRow("bare") << "1.2"
                              << "1.2";
        QTest::newRow("suffix") << "wrangler v3.80.0-beta.2_x (update available)"
                                << "3.80.0-beta.2_x";
        QTest::newRow("whole number only") << "build 42\n"
                                           << "";
        QTest::newRow("later line") << "\n\nno digits\ncodex-cli 0.46.0\n"
                                    << "0.46.0";
        QTest::newRow("nothing") << "\n"
                                 << "";
    }
    void versionFromOutput()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ToolCheck::version(text).value_or(QString()), expected);
    }

    // Fake tools in two folders; statuses come back in table order although the slowest
    // check is in the middle of the table.
    void scanReportsEachToolInTableOrder()
    {
        QTemporaryDir root;
        const QString early = root.path() + "/early", late = root.path() + "/late";
        writeTool(early + "/git", "echo 'git version 2.39.5 (Apple Git-154)'");
        writeTool(late + "/git", "echo 'git version 1.0.0'");
        writeTool(early + "/claude", "echo 'Claude Code' ; echo '2.0.14 (Claude Code)' >&2; exit 1");
        writeTool(early + "/gh", "echo 'gh version 2.60.0'", false);
        writeTool(late + "/yt-dlp", "echo nothing-numbered");
        writeTool(early + "/codex", "sleep 1; echo 'codex-cli 0.46.0'");
        ToolCheck::Environment environment;
        environment.searchPaths = {early, late, fakeBin()};
        environment.xcodeSelect = root.path() + "/no-xcode-select";

        const auto statuses = ToolCheck::scan(environment);
        QCOMPARE(statuses.size(), ToolCheck::tools().size());
        const QList<std::pair<QString, QString>> expected{{early + "/git", "2.39.5"},
                                                          {early + "/claude", "2.0.14"},
                                                          {fakeBin() + "/brew", "4.4.1"},
                                                          {"", ""},
                                                          {late + "/yt-dlp", ""},
                                                          {early + "/codex", "0.46.0"},
                                                          {"", ""}};
        for (qsizetype row = 0; row < statuses.size(); ++row) {
            const auto& status = statuses[row];
            QCOMPARE(status.tool, ToolCheck::tools()[row]);
            QCOMPARE(status.path.value_or(QString()), expected[row].first);
            QCOMPARE(status.version.value_or(QString()), expected[row].second);
        }
    }

    void systemGitNeedsTheDeveloperTools_data()
    {
        QTest::addColumn<QString>("xcodeSelect"); // "fake" or "missing"
        QTest::addColumn<QString>("probeStatus");
        QTest::addColumn<bool>("present");
        QTest::newRow("tools installed") << "fake"
                                         << "0" << true;
        QTest::newRow("tools missing") << "fake"
                                       << "1" << false;
        QTest::newRow("no xcode-select: no stub") << "missing"
                                                  << "" << true;
    }
    void systemGitNeedsTheDeveloperTools()
    {
        QFETCH(QString, xcodeSelect);
        QFETCH(QString, probeStatus);
        QFETCH(bool, present);
        QTemporaryDir root;
        writeTool(root.path() + "/git", "echo 'git version 2.39.5'");
        qputenv("FAKE_XCODE_SELECT_STATUS", probeStatus.toUtf8());
        ToolCheck::Environment environment;
        environment.searchPaths = {root.path()};
        environment.systemGit = root.path() + "/git";
        environment.xcodeSelect = xcodeSelect == "fake" ? QString(fakeBin() + "/xcode-select")
                                                        : QString(root.path() + "/none");

        const auto git = ToolCheck::scan(environment).first();
        QCOMPARE(git.path.has_value(), present);
        QCOMPARE(git.version.has_value(), present);
        QCOMPARE(test::readFile(m_log), QByteArray(xcodeSelect == "fake" ? "xcode-select -p\n" : ""));
    }

    void install_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("brewFound");
        QTest::addColumn<QByteArray>("stdout");
        QTest::addColumn<QByteArray>("stderr");
        QTest::addColumn<QByteArray>("status"); // exit status, or "TERM"/"KILL" for a signal
        QTest::addColumn<QString>("expected"); // empty: success
        QTest::addColumn<QByteArray>("calls");
        QTest::newRow("formula") << "gh" << true << QByteArray("==> Pouring gh\n") << QByteArray() << QByteArray("0")
                                 << "" << QByteArray("install gh\n");
        QTest::newRow("cask") << "claude" << true << QByteArray() << QByteArray() << QByteArray("0") << ""
                              << QByteArray("install --cask claude-code\n");
        QTest::newRow("output's last line wins")
            << "wrangler" << true << QByteArray("Downloading\\nError: no bottle\\n\\n   \\n")
            << QByteArray("Warning: old\\n") << QByteArray("1") << "Error: no bottle"
            << QByteArray("install cloudflare-wrangler\n");
        QTest::newRow("error output when output is blank")
            << "yt-dlp" << true << QByteArray(" \\n") << QByteArray("first\\n  last problem  \\n\\t\\n")
            << QByteArray("1") << "  last problem  " << QByteArray("install yt-dlp\n");
        QTest::newRow("all blank") << "gh" << true << QByteArray("\\n") << QByteArray(" ") << QByteArray("2")
                                   << "Failed" << QByteArray("install gh\n");
        QTest::newRow("terminated") << "gh" << true << QByteArray() << QByteArray() << QByteArray("TERM")
                                    << "Took too long, try it in a terminal" << QByteArray("install gh\n");
        QTest::newRow("killed") << "codex" << true << QByteArray() << QByteArray() << QByteArray("KILL")
                                << "Took too long, try it in a terminal" << QByteArray("install --cask codex\n");
        QTest::newRow("no Homebrew") << "gh" << false << QByteArray() << QByteArray() << QByteArray("0")
                                     << "Homebrew is missing" << QByteArray();
        QTest::newRow("page") << "brew" << true << QByteArray() << QByteArray() << QByteArray("0") << "Nothing to run"
                              << QByteArray();
        QTest::newRow("developer tools") << "git" << true << QByteArray() << QByteArray() << QByteArray("0") << ""
                                         << QByteArray("xcode-select --install\n");
    }
    void install()
    {
        QFETCH(QString, tool);
        QFETCH(bool, brewFound);
        QFETCH(QByteArray, stdout);
        QFETCH(QByteArray, stderr);
        QFETCH(QByteArray, status);
        QFETCH(QString, expected);
        QFETCH(QByteArray, calls);
        qputenv("FAKE_BREW_STDOUT", stdout);
        qputenv("FAKE_BREW_STDERR", stderr);
        if (status == "TERM" || status == "KILL")
            qputenv("FAKE_BREW_SIGNAL", status);
        else
            qputenv("FAKE_BREW_STATUS", status);
        ToolCheck::Environment environment;
        environment.searchPaths = {test::homeDir() + "/empty"};
        if (brewFound)
            environment.searchPaths << fakeBin();
        environment.xcodeSelect = fakeBin() + "/xcode-select";

        QCOMPARE(ToolCheck::install(toolWithId(tool), environment).value_or(QString()), expected);
        QCOMPARE(test::readFile(m_log), calls);
    }

    void installWithoutXcodeSelectSaysSo()
    {
        ToolCheck::Environment environment;
        environment.xcodeSelect = test::homeDir() + "/missing/xcode-select";
        QCOMPARE(ToolCheck::install(toolWithId("git"), environment),
                 std::optional<QString>("Could not start " + environment.xcodeSelect));
    }

private:
    QString m_log;
};

TAVRIN_TEST(ToolCheckTest)
#include "ToolCheckTest.moc"

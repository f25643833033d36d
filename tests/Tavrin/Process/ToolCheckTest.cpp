/*
 * Checks how command-line tools are found, how their versions are read and how missing ones get
 * installed. The tests put small shell scripts or fake installers into folders, pass those folders
 * in a ToolCheck::Environment, and compare the returned statuses, commands or messages. The fakes
 * are steered through FAKE_ environment variables and record their calls in a log, whose path init
 * stores in m_log before each test. Most checks therefore compare two things: what ToolCheck
 * returned and what was really run.
 */
#include "Tavrin/Process/ToolCheck.h"
#include "common/Locations.h"
#include "common/ToolLocator.h"
#include "tests/support/FakeInstaller.h"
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
    // Adding the bit to the current permissions keeps the read and write rights the file was
    // created with.
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// The returned reference points into the list that tools() hands out, so it relies on that list
// outliving the call.
const ToolCheck::Tool& toolWithId(const QString& id)
{
    for (const auto& tool : ToolCheck::tools())
        if (tool.id == id)
            return tool;
    // An unknown id is a mistake in the test itself; qFatal ends the program, so no return is
    // needed after it.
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
    // Qt Test calls this before each test function and again before each data row, so a row starts
    // with a fresh log.
    void init()
    {
        m_log = test::resetFakeInstaller();
        // qputenv lasts for the whole process, so the status set by
        // systemGitNeedsTheDeveloperTools would otherwise carry over into later tests.
        qunsetenv("FAKE_XCODE_SELECT_STATUS");
    }

    void searchPathsPutTheFixedFoldersFirst_data()
    {
        QTest::addColumn<QString>("path"); // "<unset>": no PATH
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("no PATH") << "<unset>" << QStringList{};
        // /usr/bin and /opt/homebrew/bin are already among the fixed folders, the empty pieces
        // vanish and the second /custom/bin is dropped, which leaves two extras in their PATH
        // order.
        QTest::newRow("repeats and empty pieces") << "/usr/bin:/opt/homebrew/bin::/custom/bin:/srv/tools:/custom/bin:"
                                                  << QStringList{"/custom/bin", "/srv/tools"};
        // The tilde is not expanded and the leading blank is not trimmed.
        QTest::newRow("taken as they are") << "~/bin: /spaced" << QStringList{"~/bin", " /spaced"};
    }
    void searchPathsPutTheFixedFoldersFirst()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, extra);
        // An unset PATH is passed as nullopt, which keeps it apart from a PATH that is set but
        // empty.
        const auto environmentPath = path == "<unset>" ? std::nullopt : std::optional<QString>(path);
        const QStringList fixed{"/opt/homebrew/bin", "/usr/local/bin", "/h/.local/bin",
                                "/h/.claude/local",  "/h/.bun/bin",    "/usr/bin"};
        QCOMPARE(ToolLocator::searchPaths("/h", environmentPath), fixed + extra);
    }

    void toolSearchPathOverridesTheProcessSearchPath()
    {
        // The override replaces the fixed folders too. Empty pieces are dropped as with PATH, but
        // the repeated /a stays.
        qputenv("TAVRIN_TOOL_PATH", "/a:/b::/a");
        const QStringList overridden = ToolLocator::searchPaths();
        // Unset before the first comparison, because a failing QCOMPARE returns at once and would
        // leave the override in place for later tests.
        qunsetenv("TAVRIN_TOOL_PATH");
        QCOMPARE(overridden, (QStringList{"/a", "/b", "/a"}));
        // Without the override, the call without arguments must equal the explicit one with the
        // real home folder and PATH.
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
        // The search passes a folder that does not exist and a file without the execute bit, then
        // stops at second, so the equally good copy in third is not reached.
        QCOMPARE(ToolLocator::locate("gh", {root.path() + "/missing", first, second, third}),
                 std::optional<QString>(second + "/gh"));
        // Folders normally carry execute bits as well, so checking permissions alone would wrongly
        // accept first/codex.
        QCOMPARE(ToolLocator::locate("codex", {first, second}), std::nullopt);
    }

    void versionFromOutput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("git") << "git version 2.39.5 (Apple Git-154)\n"
                             << "2.39.5";
        // The first match wins, so the revision on the second line plays no part.
        QTest::newRow("homebrew") << "Homebrew 4.4.1\nHomebrew/homebrew-core (git revision 1a2b)"
                                  << "4.4.1";
        QTest::newRow("bare") << "1.2"
                              << "1.2";
        // The leading v is left out, while the suffix belongs to the version up to the next blank.
        QTest::newRow("suffix") << "wrangler v3.80.0-beta.2_x (update available)"
                                << "3.80.0-beta.2_x";
        // A version needs at least one dot, so 42 alone does not count.
        QTest::newRow("whole number only") << "build 42\n"
                                           << "";
        // Blank lines and lines without a version are passed over until one matches.
        QTest::newRow("later line") << "\n\nno digits\ncodex-cli 0.46.0\n"
                                    << "0.46.0";
        QTest::newRow("nothing") << "\n"
                                 << "";
    }
    void versionFromOutput()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // value_or turns "no version" into an empty string, so one text column can describe both
        // outcomes.
        QCOMPARE(ToolCheck::version(text).value_or(QString()), expected);
    }

    // Fake tools in two folders; statuses come back in table order although the slowest
    // check is in the middle of the table.
    void scanReportsEachToolInTableOrder()
    {
        QTemporaryDir root;
        const QString early = root.path() + "/early", late = root.path() + "/late";
        writeTool(early + "/git", "echo 'git version 2.39.5 (Apple Git-154)'");
        // Must lose to the git in early, which comes first on the search path; a result of 1.0.0
        // would mean the order was ignored.
        writeTool(late + "/git", "echo 'git version 1.0.0'");
        // The version stands only in the error output and the script exits with 1, so the check
        // has to read both streams and must not depend on the exit status.
        writeTool(early + "/claude", "echo 'Claude Code' ; echo '2.0.14 (Claude Code)' >&2; exit 1");
        writeTool(early + "/gh", "echo 'gh version 2.60.0'", false);
        // Found but without a readable version: the path is reported and the version stays unset.
        writeTool(late + "/yt-dlp", "echo nothing-numbered");
        // The delay makes codex finish after the tools behind it in the table if checks run side
        // by side, so results collected in order of completion would fail here.
        writeTool(early + "/codex", "sleep 1; echo 'codex-cli 0.46.0'");
        ToolCheck::Environment environment;
        environment.searchPaths = {early, late, fakeBin()};
        // Names a file that does not exist, so the result does not depend on the developer tools
        // of the machine running the test.
        environment.xcodeSelect = root.path() + "/no-xcode-select";

        const auto statuses = ToolCheck::scan(environment);
        QCOMPARE(statuses.size(), ToolCheck::tools().size());
        // One pair of path and version per table row, with empty strings for a missing value. The
        // loop below indexes this list by row, so adding or moving a tool in the table means
        // changing it too.
        const QList<std::pair<QString, QString>> expected{{early + "/git", "2.39.5"},
                                                          {early + "/claude", "2.0.14"},
                                                          {fakeBin() + "/npm", "9.2.0"},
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
        // Status 0 from the probe keeps git. Status 1 hides both path and version, although the
        // script itself would print 2.39.5. Without xcode-select there is nothing to ask, and git
        // counts as present.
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
        // The probe concerns the system's git alone, so the script found on the search path has to
        // be this very path.
        environment.systemGit = root.path() + "/git";
        environment.xcodeSelect = xcodeSelect == "fake" ? QString(fakeBin() + "/xcode-select")
                                                        : QString(root.path() + "/none");

        // Git is the first row of the table, so its status is the first one.
        const auto git = ToolCheck::scan(environment).first();
        QCOMPARE(git.path.has_value(), present);
        QCOMPARE(git.version.has_value(), present);
        // The log shows that the probe ran exactly once, or not at all when xcode-select is
        // missing.
        QCOMPARE(test::readFile(m_log), QByteArray(xcodeSelect == "fake" ? "xcode-select -p\n" : ""));
    }

    void summaryNamesEachTool_data()
    {
        QTest::addColumn<QList<ToolCheck::Status>>("statuses");
        QTest::addColumn<QString>("expected");
        const auto& table = ToolCheck::tools();
        QTest::newRow("none") << QList<ToolCheck::Status>{} << "";
        // The three forms: the version if known, "found" for a path without a version, and
        // "missing" without a path.
        QTest::newRow("version, found, missing")
            << QList<ToolCheck::Status>{{table[0], "/usr/bin/git", "2.39.5"},
                                        {table[1], "/h/.local/bin/claude", std::nullopt},
                                        {table[3], std::nullopt, std::nullopt}}
            << "git=2.39.5 claude=found gh=missing";
    }
    void summaryNamesEachTool()
    {
        QFETCH(QList<ToolCheck::Status>, statuses);
        QFETCH(QString, expected);
        QCOMPARE(ToolCheck::summary(statuses), expected);
    }

    void installCommandNamesTheInstaller_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("installers"); // fakes on the search path
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("command"); // program first; "BIN" is the fakes' folder
        const QStringList all{"npm", "apt-get", "pkexec"};
        // Without root, pkexec becomes the program and the full path of apt-get its first
        // argument.
        QTest::newRow("debian through pkexec")
            << "gh" << all << false << "" << QStringList{"BIN/pkexec", "BIN/apt-get", "install", "--yes", "gh"};
        QTest::newRow("debian as root") << "yt-dlp" << all << true << ""
                                        << QStringList{"BIN/apt-get", "install", "--yes", "yt-dlp"};
        // npm installs below the user's home, so pkexec is not involved even though it is
        // available and root is false.
        QTest::newRow("npm into ~/.local") << "claude" << all << false << ""
                                           << QStringList{"BIN/npm",  "install",         "--global",
                                                          "--prefix", "/home/me/.local", "@anthropic-ai/claude-code"};
        QTest::newRow("no npm") << "codex" << QStringList{"apt-get", "pkexec"} << false << "npm" << QStringList{};
        // Root is true here, so apt-get is the only thing that can be missing.
        QTest::newRow("no apt-get") << "git" << QStringList{"npm", "pkexec"} << true << "apt-get" << QStringList{};
        QTest::newRow("no pkexec") << "npm" << QStringList{"npm", "apt-get"} << false << "pkexec" << QStringList{};
        QTest::newRow("root needs no pkexec")
            << "npm" << QStringList{"apt-get"} << true << "" << QStringList{"BIN/apt-get", "install", "--yes", "npm"};
    }
    void installCommandNamesTheInstaller()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, installers);
        QFETCH(bool, root);
        QFETCH(QString, missing);
        QFETCH(QStringList, command);
        QTemporaryDir bin;
        // Only the installers named by the row are linked into the folder, and that folder is the
        // whole search path, so installers of the real machine cannot be picked up.
        for (const QString& name : installers)
            QFile::link(fakeBin() + "/" + name, bin.path() + "/" + name);
        ToolCheck::Environment environment;
        environment.searchPaths = {bin.path()};
        environment.home = "/home/me";
        environment.root = root;

        const ToolCheck::InstallCommand made = ToolCheck::installCommand(toolWithId(tool), environment);
        QCOMPARE(made.missing.value_or(QString()), missing);
        // The temporary folder is known only at run time, so the rows carry BIN and it is filled
        // in here.
        command.replaceInStrings("BIN", bin.path());
        // If an installer is missing, program and arguments must both be empty; the program alone
        // then gives a list with one empty string.
        QCOMPARE(QStringList(made.program) + made.arguments, missing.isEmpty() ? command : QStringList{QString()});
    }

    void install_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("stdout");
        QTest::addColumn<QByteArray>("stderr");
        QTest::addColumn<QByteArray>("status"); // exit status, or "TERM"/"KILL" for a signal
        QTest::addColumn<QString>("expected"); // empty: success
        QTest::addColumn<QByteArray>("calls");
        // Two log lines for one install: the fake pkexec records its call with the full path, then
        // the apt-get it starts records its own.
        const QByteArray apt = "pkexec " + fakeBin().toUtf8() + "/apt-get install --yes gh\napt-get install --yes gh\n";
        QTest::newRow("debian") << "gh" << QByteArray("Setting up gh\n") << QByteArray() << QByteArray("0") << ""
                                << apt;
        QTest::newRow("npm") << "codex" << QByteArray() << QByteArray() << QByteArray("0") << ""
                             << "npm install --global --prefix " + test::homeDir().toUtf8() + "/.local @openai/codex\n";
        // The doubled backslashes put the two characters \n into the variable, and the fake turns
        // them into line breaks. Ordinary output goes before error output, and its blank last
        // lines are skipped.
        QTest::newRow("output's last line wins")
            << "gh" << QByteArray("Reading lists\\nE: Unable to locate package gh\\n\\n   \\n")
            << QByteArray("Warning: old\\n") << QByteArray("100") << "E: Unable to locate package gh" << apt;
        // Blanks decide whether a line counts, but the chosen line is returned untrimmed.
        QTest::newRow("error output when output is blank")
            << "gh" << QByteArray(" \\n") << QByteArray("first\\n  last problem  \\n\\t\\n") << QByteArray("1")
            << "  last problem  " << apt;
        // With no usable line in either stream, a fixed text is returned.
        QTest::newRow("all blank") << "gh" << QByteArray("\\n") << QByteArray(" ") << QByteArray("2") << "Failed"
                                   << apt;
        // Ending by a signal is reported as a timeout, whatever the output was.
        QTest::newRow("terminated") << "gh" << QByteArray() << QByteArray() << QByteArray("TERM")
                                    << "Took too long, try it in a terminal" << apt;
        QTest::newRow("killed") << "gh" << QByteArray() << QByteArray() << QByteArray("KILL")
                                << "Took too long, try it in a terminal" << apt;
        // Octal 377 is the byte 255, which never occurs in valid UTF-8, so decoding puts the
        // replacement character in its place.
        QTest::newRow("invalid UTF-8 stays readable") << "gh" << QByteArray() << QByteArray("E: bad \\0377 name\\n")
                                                      << QByteArray("1") << QString("E: bad \uFFFD name") << apt;
    }
    void install()
    {
        QFETCH(QString, tool);
        QFETCH(QByteArray, stdout);
        QFETCH(QByteArray, stderr);
        QFETCH(QByteArray, status);
        QFETCH(QString, expected);
        QFETCH(QByteArray, calls);
        qputenv("FAKE_INSTALL_STDOUT", stdout);
        qputenv("FAKE_INSTALL_STDERR", stderr);
        // Only one of the two variables is set, so a row ends the fake either by a signal or with
        // an exit status.
        if (status == "TERM" || status == "KILL")
            qputenv("FAKE_INSTALL_SIGNAL", status);
        else
            qputenv("FAKE_INSTALL_STATUS", status);
        ToolCheck::Environment environment;
        // The installer is in the second folder, so the search has to go on past the first.
        environment.searchPaths = {test::homeDir() + "/empty", fakeBin()};
        environment.home = test::homeDir();

        QCOMPARE(ToolCheck::install(toolWithId(tool), environment).value_or(QString()), expected);
        QCOMPARE(test::readFile(m_log), calls);
    }

    // Every line of both streams reaches the caller, each stream in its own order.
    void installReportsEveryLine()
    {
        qputenv("FAKE_INSTALL_STDOUT", "one\\ntwo\\n");
        qputenv("FAKE_INSTALL_STDERR", "warn\\n");
        ToolCheck::Environment environment;
        environment.searchPaths = {fakeBin()};
        // As root the command is apt-get itself, without pkexec in between.
        environment.root = true;
        QStringList lines;
        // The callback fills a local list that is read right after the call, so all lines must
        // have been delivered by the time install returns.
        ToolCheck::install(toolWithId("git"), environment, [&](const QString& line) { lines << line; });
        QCOMPARE(lines.size(), 3);
        // "one" and "two" share a stream, so their order is fixed; where "warn" falls among them
        // is not, so only its presence is checked.
        QVERIFY(lines.indexOf("one") < lines.indexOf("two"));
        QVERIFY(lines.contains("warn"));
    }

    void installerMissingOrUnstartable_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("brokenNpm"); // an npm that is a file but cannot be run
        QTest::addColumn<QString>("expected");
        QTest::newRow("no npm") << "wrangler" << false << "npm is missing";
        QTest::newRow("npm will not start") << "wrangler" << true << "Could not start BIN/npm";
    }
    void installerMissingOrUnstartable()
    {
        QFETCH(QString, tool);
        QFETCH(bool, brokenNpm);
        QFETCH(QString, expected);
        QTemporaryDir bin;
        if (brokenNpm) { // executable, but its interpreter does not exist
            // The execute bit lets the search accept this file, so the failure comes only when it
            // is started.
            test::writeFile(bin.path() + "/npm", "#!/nonexistent/sh\n");
            QFile::setPermissions(bin.path() + "/npm", QFile::permissions(bin.path() + "/npm") | QFileDevice::ExeOwner);
        }
        ToolCheck::Environment environment;
        environment.searchPaths = {bin.path()};
        QCOMPARE(ToolCheck::install(toolWithId(tool), environment).value_or(QString()),
                 expected.replace("BIN", bin.path()));
        // An empty log proves that no fake installer ran in either case.
        QCOMPARE(test::readFile(m_log), QByteArray());
    }

private:
    // Path of the log the fakes write to, renewed by init.
    QString m_log;
};

TAVRIN_TEST(ToolCheckTest)
#include "ToolCheckTest.moc"

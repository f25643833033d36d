/*
 * Checks the rules behind the tool check as plain functions, with statuses and commands built by
 * hand and no process or widget involved. They follow one tool through an installation: row()
 * turns its status into what is shown, installQuestion() puts the command line into words,
 * afterInstall() decides which problem is left, and outcomeLine() phrases it. That problem is what
 * row() takes as its last argument the next time. Optional values stand in the tables as empty
 * texts and are turned back into std::nullopt before the call.
 */
#include "Tavrin/Settings/ToolRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using toolRows::ToolRow;

namespace {

// Takes the tool from the real list, so titles and purposes are those the program uses. An unknown
// id ends the whole run, and because qFatal does not return, no value is needed after the loop.
const ToolCheck::Tool& toolRowsTool(const QString& id)
{
    for (const auto& tool : ToolCheck::tools())
        if (tool.id == id)
            return tool;
    qFatal("no tool %s", qPrintable(id));
}

// The third member decides between these two commands: it is empty when the command can run, and
// otherwise names the installer that is missing, in which case program and arguments stay blank.
const ToolCheck::InstallCommand toolRowsRunnable{"/usr/bin/npm", {"install", "x"}, std::nullopt};
const ToolCheck::InstallCommand toolRowsNoNpm{{}, {}, QString("npm")};

} // namespace

// What each row of the tool check shows, and the words around an installation.
class ToolRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowReadsTheStatus_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("path"); // empty: not found
        QTest::addColumn<QString>("version"); // empty: none read
        QTest::addColumn<bool>("installerHere");
        QTest::addColumn<QString>("running"); // empty: no installation
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("needs");
        QTest::addColumn<bool>("enabled");
        // The enum values go into the table as int, which Qt Test already knows as a type, and the
        // short names keep the rows readable.
        const int found = int(ToolRow::Mark::found), needed = int(ToolRow::Mark::missingNeeded),
                  optional = int(ToolRow::Mark::missingOptional);
        const int none = int(ToolRow::Control::none), progress = int(ToolRow::Control::progress),
                  needs = int(ToolRow::Control::needsInstaller), install = int(ToolRow::Control::install);
        QTest::newRow("found with version") << "git"
                                            << "/usr/bin/git"
                                            << "2.39.5" << true << ""
                                            << "Git 2.39.5" << found << none << "" << false;
        // With no version the title is the tool's name alone, "GitHub CLI", where Git above gets
        // "Git 2.39.5".
        QTest::newRow("found without version: no trailing space") << "gh"
                                                                  << "/usr/bin/gh"
                                                                  << "" << true << ""
                                                                  << "GitHub CLI" << found << none << "" << false;
        // Being found outranks a running installation: the row has no control at all, not even a
        // disabled one.
        QTest::newRow("found while another installs: still nothing") << "gh"
                                                                     << "/usr/bin/gh"
                                                                     << "" << true << "codex"
                                                                     << "GitHub CLI" << found << none << "" << false;
        // Compare with the next row: both tools are missing and can be installed, and only the
        // tool itself makes the mark missingNeeded for claude and missingOptional for wrangler.
        QTest::newRow("missing and needed") << "claude"
                                            << ""
                                            << "" << true << ""
                                            << "Claude Code" << needed << install << "" << true;
        QTest::newRow("missing, optional") << "wrangler"
                                           << ""
                                           << "" << true << ""
                                           << "Wrangler" << optional << install << "" << true;
        // The running id equals the row's own id, so progress takes the place of the button.
        QTest::newRow("installing itself") << "wrangler"
                                           << ""
                                           << "" << true << "wrangler"
                                           << "Wrangler" << optional << progress << "" << false;
        // The running id is another tool's, so the button stays in place but cannot be pressed.
        // This is how one installation at a time is kept up in the rows.
        QTest::newRow("another installing: disabled") << "wrangler"
                                                      << ""
                                                      << "" << true << "codex"
                                                      << "Wrangler" << optional << install << "" << false;
        // Without its installer the tool gets a text instead of a button, and the name in "needs
        // npm" comes from the third member of toolRowsNoNpm.
        QTest::newRow("no installer here") << "codex"
                                           << ""
                                           << "" << false << ""
                                           << "Codex" << optional << needs << "needs npm" << false;
    }
    void rowReadsTheStatus()
    {
        QFETCH(QString, tool);
        QFETCH(QString, path);
        QFETCH(QString, version);
        QFETCH(bool, installerHere);
        QFETCH(QString, running);
        // Empty cells become std::nullopt here, because a status tells "not found" and "no version
        // read" by a missing value and not by an empty text.
        const ToolCheck::Status status{toolRowsTool(tool), path.isEmpty() ? std::nullopt : std::optional(path),
                                       version.isEmpty() ? std::nullopt : std::optional(version)};
        // The last argument, the problem of an earlier run, is left out here since
        // problemStaysWithTheRow covers it.
        const ToolRow row = toolRows::row(status, installerHere ? toolRowsRunnable : toolRowsNoNpm,
                                          running.isEmpty() ? std::nullopt : std::optional(running), std::nullopt);
        QCOMPARE(row.id, tool);
        QTEST(row.title, "title");
        QCOMPARE(row.purpose, toolRowsTool(tool).purpose);
        QTEST(int(row.mark), "mark");
        QTEST(int(row.control), "control");
        QTEST(row.needs, "needs");
        QTEST(row.installEnabled, "enabled");
    }

    // What the last installation left stays under the tool, found or not.
    void problemStaysWithTheRow()
    {
        // A found tool is the telling case: the row has nothing left to install, yet the text "E:
        // held" must not be dropped for that reason.
        const ToolCheck::Status found{toolRowsTool("gh"), QString("/usr/bin/gh"), std::nullopt};
        QCOMPARE(toolRows::row(found, toolRowsRunnable, std::nullopt, QString("E: held")).problem,
                 std::optional<QString>("E: held"));
        QCOMPARE(toolRows::row(found, toolRowsRunnable, std::nullopt, std::nullopt).problem, std::nullopt);
    }

    // Slashes, dashes, dots and the @ of a scoped package stay bare, while a space, a quote or
    // characters such as $ and ; put the word in single quotes. Each word is judged alone, so
    // "/bin/x" stays plain next to '$(rm -rf ~)'.
    void commandLineQuotesOnlyWhatNeedsIt_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringList{"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--yes", "yt-dlp"}
                               << "/usr/bin/pkexec /usr/bin/apt-get install --yes yt-dlp";
        QTest::newRow("scoped package") << QStringList{"/usr/bin/npm", "install", "@openai/codex"}
                                        << "/usr/bin/npm install @openai/codex";
        // A single quote cannot stand inside single quotes, so it is written as '\'' in the shell:
        // close, an escaped quote, open again. The doubled backslash in the expected text is C++
        // spelling for one.
        QTest::newRow("home with a space and a quote")
            << QStringList{"/usr/bin/npm", "--prefix", "/home/Ann O'Neil/.local"}
            << "/usr/bin/npm --prefix '/home/Ann O'\\''Neil/.local'";
        QTest::newRow("shell characters")
            << QStringList{"/bin/x", "$(rm -rf ~)", "a;b"} << "/bin/x '$(rm -rf ~)' 'a;b'";
    }
    void commandLineQuotesOnlyWhatNeedsIt()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, expected);
        // The first word is the program and the rest are its arguments, so a row needs at least
        // one word.
        QCOMPARE(toolRows::commandLine({words.first(), words.mid(1), std::nullopt}), expected);
    }

    void questionShowsTheExactCommand()
    {
        // The user has to see precisely what will run, including pkexec, which is the program here
        // while apt-get is only its first argument.
        const auto question = toolRows::installQuestion(
            toolRowsTool("gh"), {"/usr/bin/pkexec", {"/usr/bin/apt-get", "install", "--yes", "gh"}, std::nullopt});
        QCOMPARE(question.message, QString("Install GitHub CLI?"));
        QCOMPARE(question.lead, QString("Tavrin runs this and shows the result here:"));
        QCOMPARE(question.command, QString("/usr/bin/pkexec /usr/bin/apt-get install --yes gh"));
    }

    // An error from the installer wins whatever the new scan says, so "Failed" stays a failure
    // although the tool is there. Success needs both: no error and the tool found again.
    void afterInstallNeverCallsAFailureInstalled_data()
    {
        QTest::addColumn<QString>("error"); // empty: the installer ended well
        QTest::addColumn<bool>("foundAgain");
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::addColumn<QString>("outcome");
        QTest::newRow("installed") << "" << true << ""
                                   << "✅ GitHub CLI is installed.";
        QTest::newRow("failed") << "E: Unable to locate package gh" << false << "E: Unable to locate package gh"
                                << "⚠️ E: Unable to locate package gh";
        QTest::newRow("failed, yet there: the error stays") << "Failed" << true << "Failed"
                                                            << "⚠️ Failed";
        QTest::newRow("ended well, still not found")
            << "" << false << "The installer ended without an error, but GitHub CLI is still not found."
            << "⚠️ The installer ended without an error, but GitHub CLI is still not found.";
    }
    void afterInstallNeverCallsAFailureInstalled()
    {
        QFETCH(QString, error);
        QFETCH(bool, foundAgain);
        QFETCH(QString, problem);
        QFETCH(QString, outcome);
        // This plays the scan made after the installer ended. It carries no version, since only
        // the path tells whether the tool is there.
        const ToolCheck::Status again{toolRowsTool("gh"),
                                      foundAgain ? std::optional<QString>("/usr/bin/gh") : std::nullopt, std::nullopt};
        const auto left = toolRows::afterInstall(error.isEmpty() ? std::nullopt : std::optional(error), again);
        // No problem and an empty cell are made equal here, so that the table can hold both cases
        // in one text column.
        QCOMPARE(left.value_or(QString()), problem);
        // The outcome is made from the result of afterInstall and not from the raw error, so the
        // output and the row tell the same story: a warning sign and the problem, or the success
        // line when none is left.
        QCOMPARE(toolRows::outcomeLine(again.tool, left), outcome);
    }
};

TAVRIN_TEST(ToolRowsTest)

#include "ToolRowsTest.moc"

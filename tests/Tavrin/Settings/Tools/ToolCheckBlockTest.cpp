/*
 * Drives a ToolCheckBlock over a temporary folder of fake programs and reads the result back from
 * its child widgets, found by object name. A test makes the fakes, builds the block on their
 * environment, sets an asker if it will click, waits for the scan and then checks rows, output and
 * session().running(). Environment variables steer the fake installer, and its log shows which
 * install commands were really called. Scans and installs finish later through the event loop, so
 * the QTRY macros stand wherever a result has to arrive first.
 */
#include "Tavrin/Settings/Views/ToolCheckBlock.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Settings/ToolCheckSession.h"
#include "tests/support/FakeInstaller.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// A folder of fake tools: Git, the installers of tests/fixtures/bin (npm only when asked for)
// and nothing else, so that every other tool counts as missing.
class ToolBlockFakes final {
public:
    explicit ToolBlockFakes(bool withNpm)
    {
        QStringList installers{"apt-get", "pkexec", "fake-installer"};
        if (withNpm)
            installers << "npm";
        // Each link carries the name under which the block looks for an installer, so a lookup in
        // this folder ends at the fixture. Leaving out npm is what makes npm packages impossible
        // to install.
        for (const QString& name : installers)
            QFile::link(test::fixturePath("bin/" + name), bin() + "/" + name);
        // Git is a small script whose printed version ends up in the row's title, "Git 2.40.1".
        test::writeFile(bin() + "/git", "#!/bin/sh\necho 'git version 2.40.1'\n");
        // The owner's execute bit is added to the permissions the file already has, because a
        // script without it cannot be started by its path.
        QFile::setPermissions(bin() + "/git", QFile::permissions(bin() + "/git") | QFileDevice::ExeOwner);
    }

    QString bin() const { return m_folder.path(); }
    // The search path holds this folder alone, so tools installed on the machine do not change the
    // outcome. The home folder matters for npm, whose install prefix is ".local" below it.
    ToolCheck::Environment environment() const
    {
        ToolCheck::Environment environment;
        environment.searchPaths = {bin()};
        environment.home = test::homeDir();
        return environment;
    }

private:
    // The folder is deleted with this object. Tests therefore declare the fakes before the block,
    // so that the block is destroyed first.
    QTemporaryDir m_folder;
};

// Gives null while there is no such row, which the tests use to tell that the first scan has not
// come in yet.
QWidget* toolBlockRow(const ToolCheckBlock& block, const QString& id)
{
    return block.findChild<QWidget*>("tool-" + id);
}

// Null means that the row offers no install button. Tests look the button up again after each step
// instead of keeping the pointer, since it goes away while its tool is installing and comes back
// after a failure.
QPushButton* toolBlockInstall(const ToolCheckBlock& block, const QString& id)
{
    return block.findChild<QPushButton*>("install-" + id);
}

// The texts of a row's labels, top to bottom.
QStringList toolBlockTexts(const ToolCheckBlock& block, const QString& id)
{
    // A missing row leaves the list empty, so a comparison fails with a readable message instead
    // of a crash.
    QStringList texts;
    if (QWidget* row = toolBlockRow(block, id))
        for (const KitLabel* label : row->findChildren<KitLabel*>())
            texts << label->text();
    return texts;
}

// Splits the output field into lines: after a run the first is the command and the last the
// outcome. The field exists from the start and is merely hidden until an install begins.
QStringList toolBlockOutput(const ToolCheckBlock& block)
{
    return block.findChild<QPlainTextEdit*>("installOutput")->toPlainText().split('\n');
}

// Keeps the log lines with the word "install" between spaces, so that calls of the fakes for other
// purposes do not count. The line break lost in the split is put back for exact comparison.
QByteArray toolBlockInstallCalls(const QString& log)
{
    QByteArray calls;
    for (const QByteArray& line : test::readFile(log).split('\n'))
        if (line.contains(" install "))
            calls += line + '\n';
    return calls;
}

} // namespace

// The tool check in the Tools section, over fake tools and fake installers: what it lists,
// that nothing runs without a yes, and that the output and the outcome are shown as they are.
class ToolCheckBlockTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so every run has its log
    // path set before the fakes are used.
    void init() { m_log = test::resetFakeInstaller(); }

    void listsInstalledAndMissingTools()
    {
        ToolBlockFakes fakes(false);
        ToolCheckBlock block(fakes.environment());
        // Before the first result: the note and a spinner, no rows.
        QVERIFY(block.findChild<BusyMark*>()->isVisibleTo(&block));
        QVERIFY(!toolBlockRow(block, "git"));
        QTRY_VERIFY(block.session().scanned());
        // The block is never shown in this test, so isVisible() would be false for its children in
        // any case. isVisibleTo() asks whether the child would appear if the block did.
        QVERIFY(!block.findChild<BusyMark*>()->isVisibleTo(&block));

        for (const auto& tool : ToolCheck::tools())
            QVERIFY2(toolBlockRow(block, tool.id), qPrintable(tool.id));
        // Only the title is compared. mid() also works on an empty list, where first() would not
        // be allowed.
        QCOMPARE(toolBlockTexts(block, "git").mid(0, 1), QStringList{"Git 2.40.1"});
        QVERIFY(!toolBlockInstall(block, "git")); // found: no control
        // A Debian package: offered. An npm package without npm: says what it needs.
        QVERIFY(toolBlockInstall(block, "gh"));
        QVERIFY(toolBlockInstall(block, "gh")->isEnabled());
        QVERIFY(!toolBlockInstall(block, "codex"));
        QVERIFY(toolBlockTexts(block, "codex").contains("needs npm"));
        QVERIFY(!block.findChild<QPlainTextEdit*>("installOutput")->isVisibleTo(&block));
    }

    void cancelRunsNothing()
    {
        ToolBlockFakes fakes(true);
        ToolCheckBlock block(fakes.environment());
        QList<toolRows::InstallQuestion> asked;
        // This asker keeps the question and drops the callback that would confirm it, which is all
        // that a refusal amounts to.
        block.setAsker(
            [&](const toolRows::InstallQuestion& question, const std::function<void()>&) { asked << question; });
        QTRY_VERIFY(toolBlockInstall(block, "codex"));
        // Taken before the click, so that the check at the end can show the row unchanged.
        const QStringList before = toolBlockTexts(block, "codex");
        toolBlockInstall(block, "codex")->click();

        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].message, QString("Install Codex?"));
        QCOMPARE(asked[0].command,
                 fakes.bin() + "/npm install --global --prefix " + test::homeDir() + "/.local @openai/codex");
        // An install would start from a queued call and run on the I/O pool.
        QVERIFY(test::handleQueuedCalls(&block));
        // The order matters: the queued calls are handled first, since waiting for the pool before
        // that could find it idle while a start was still on its way.
        QVERIFY(test::waitForPoolWorkEnded());
        QCOMPARE(toolBlockInstallCalls(m_log), QByteArray());
        QCOMPARE(block.session().running(), std::nullopt);
        QCOMPARE(toolBlockTexts(block, "codex"), before);
        QVERIFY(!block.findChild<QPlainTextEdit*>("installOutput")->isVisibleTo(&block));
    }

    // The output shows while the installer still runs; the row shows a spinner and no other
    // install can start; afterwards the tools are looked for again.
    void installShowsItsOutputAsItComes()
    {
        ToolBlockFakes fakes(true);
        ToolCheckBlock block(fakes.environment());
        // Confirms at once, so the click alone leads to the installation.
        block.setAsker([](const toolRows::InstallQuestion&, const std::function<void()>& confirmed) { confirmed(); });
        qputenv("FAKE_INSTALL_STDOUT", "Reading package lists...\\n");
        qputenv("FAKE_INSTALL_STDERR", "debconf: falling back\\n");
        // The pause holds the installer open long enough to check the state during the run. The
        // variables are set before the click because a process takes its environment when it
        // starts.
        qputenv("FAKE_INSTALL_PAUSE", "1");
        // Names the file that the fake leaves behind, so that the scan after the run finds gh.
        // Without it the run would end as "still not found".
        qputenv("FAKE_INSTALL_CREATES", (fakes.bin() + "/gh").toUtf8());
        QTRY_VERIFY(toolBlockInstall(block, "gh"));
        toolBlockInstall(block, "gh")->click();

        QTRY_VERIFY(toolBlockOutput(block).contains("Reading package lists..."));
        QCOMPARE(block.session().running(), std::optional<QString>("gh"));
        QVERIFY(toolBlockOutput(block).contains("debconf: falling back"));
        // The command is shown with full paths, and apt-get is an argument of pkexec because the
        // package needs higher rights.
        QCOMPARE(toolBlockOutput(block).first(),
                 "$ " + fakes.bin() + "/pkexec " + fakes.bin() + "/apt-get install --yes gh");
        // The row being installed swaps its button for a spinner, while the other rows keep theirs
        // but disabled.
        QVERIFY(!toolBlockInstall(block, "gh"));
        QVERIFY(toolBlockRow(block, "gh")->findChild<BusyMark*>());
        QVERIFY(!toolBlockInstall(block, "yt-dlp")->isEnabled());
        QVERIFY(!test::screenshot(block, "ToolCheck-installing", QSize(700, 0)).isNull());

        // The wait may take ten seconds rather than the default five, as the run includes the
        // pause and the new scan.
        QTRY_COMPARE_WITH_TIMEOUT(block.session().running(), std::nullopt, 10000);
        QCOMPARE(toolBlockOutput(block).last(), QString("✅ GitHub CLI is installed."));
        QVERIFY(toolBlockOutput(block).contains("after the pause"));
        // The version can only come from the new scan, since nothing in the installer's output
        // names one.
        QCOMPARE(toolBlockTexts(block, "gh").first(), QString("GitHub CLI 1.0.0"));
        QVERIFY(!toolBlockInstall(block, "gh"));
        QVERIFY(toolBlockInstall(block, "yt-dlp")->isEnabled());
        // One confirmed install leaves two log lines: pkexec is called with the path of apt-get,
        // and then runs apt-get itself. A second install would add more.
        QCOMPARE(toolBlockInstallCalls(m_log),
                 "pkexec " + fakes.bin().toUtf8() + "/apt-get install --yes gh\n" + "apt-get install --yes gh\n");
    }

    // Both rows print the same "E:" line, so the exit status makes the difference: with 100 that
    // line becomes the problem, with 0 it is passed over and the missing tool is reported instead.
    void failureIsNeverShownAsInstalled_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("problem");
        QTest::newRow("installer failed") << QByteArray("100") << "E: Unable to locate package yt-dlp";
        QTest::newRow("ended well, nothing there")
            << QByteArray("0") << "The installer ended without an error, but yt-dlp is still not found.";
    }
    void failureIsNeverShownAsInstalled()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, problem);
        ToolBlockFakes fakes(true);
        ToolCheckBlock block(fakes.environment());
        block.setAsker([](const toolRows::InstallQuestion&, const std::function<void()>& confirmed) { confirmed(); });
        qputenv("FAKE_INSTALL_STDOUT", "E: Unable to locate package yt-dlp\\n");
        qputenv("FAKE_INSTALL_STATUS", status);
        QTRY_VERIFY(toolBlockInstall(block, "yt-dlp"));
        toolBlockInstall(block, "yt-dlp")->click();
        // The start has to be seen before the end is waited for. Right after the click running()
        // may still be empty, and the next wait would then succeed before anything had run.
        QTRY_VERIFY(block.session().running());
        QTRY_COMPARE_WITH_TIMEOUT(block.session().running(), std::nullopt, 10000);

        QCOMPARE(toolBlockOutput(block).last(), "⚠️ " + problem);
        QVERIFY(!test::screenshot(block,
                                  "ToolCheck-failed-" + QString::fromUtf8(QTest::currentDataTag()).replace(' ', '-'),
                                  QSize(700, 0))
                     .isNull());
        // The problem is a third label below title and purpose. The purpose is taken by position,
        // so index 4 of ToolCheck::tools() has to remain yt-dlp.
        QCOMPARE(toolBlockTexts(block, "yt-dlp"), (QStringList{"yt-dlp", ToolCheck::tools()[4].purpose, problem}));
        QVERIFY(toolBlockInstall(block, "yt-dlp")->isEnabled()); // may be tried again

        // Trying again clears the old text as the run starts.
        qputenv("FAKE_INSTALL_PAUSE", "1");
        toolBlockInstall(block, "yt-dlp")->click();
        QTRY_VERIFY(block.session().running());
        // Two labels, title and purpose, are left of the three, which shows that the old problem
        // is gone while the new run is still going.
        QCOMPARE(toolBlockTexts(block, "yt-dlp").size(), 2);
        // Waits for the second run to end, so that no installer is at work when the block and its
        // folder are destroyed.
        QTRY_COMPARE_WITH_TIMEOUT(block.session().running(), std::nullopt, 10000);
    }

private:
    QString m_log;
};

TAVRIN_TEST(ToolCheckBlockTest)

#include "ToolCheckBlockTest.moc"

/*
 * Pins the exact wording that an archive run and its selection show: the short summary, the result
 * lines with their success flag, the scope sentence and the row for each project. Runs and
 * steering items are filled by hand, so a test covers just how stored values turn into text. Texts
 * are compared in full, so a changed separator, order or count in ArchiveBalance or ArchiveScope
 * must be matched here. Qt Test runs sheetRows once for each row that sheetRows_data adds.
 */
#include "Tavrin/ArchiveRun/ArchiveBalance.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

class ArchiveBalanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaries()
    {
        // An empty run still reports its first part with a zero, while the parts for the other
        // empty lists are left out.
        QCOMPARE(ArchiveBalance{}.summary(), QStringLiteral("0 moved locally"));
        ArchiveBalance run;
        run.moved = {"alpha", "beta", "gamma"};
        run.remoteArchived = {"beta"};
        // alpha is in moved and in remoteFailed at once: the folder move and the GitHub step are
        // counted apart, so the failure does not lower the 3.
        run.remoteFailed = {"alpha"};
        QCOMPARE(run.summary(), QStringLiteral("3 moved locally · 1 archived on GitHub · 1 failed on GitHub: alpha"));
        // The reason is part of the stored text. The summary gives just the count for this list,
        // while the result lines print the text as well.
        run.keptOnGitHub = {"gamma (1 open pull request)"};
        run.failed = {"delta"};
        run.skippedWatchFolders = {"Projects"};
        QCOMPARE(run.summary(),
                 QStringLiteral("3 moved locally · 1 archived on GitHub · 1 failed on GitHub: alpha · 1 "
                                "stay open on GitHub · 1 not moved: delta · 1 watch folders skipped"));
        // Work that stays open on GitHub is flagged true like a success; a failed archive, a
        // folder not moved and a skipped watch folder are flagged false.
        const std::vector<ArchiveBalance::Line> lines{{"3 moved locally to _Archive/", true},
                                                      {"1 archived on GitHub", true},
                                                      {"1 stay open on GitHub: gamma (1 open pull request)", true},
                                                      {"1 NOT archived on GitHub (the folder was moved): alpha", false},
                                                      {"1 not moved: delta", false},
                                                      {"1 watch folders skipped: Projects", false}};
        QCOMPARE(run.resultLines(), lines);
    }

    void scopeLineNamesOwnersAndExceptions()
    {
        auto remote = [](const char* url) {
            SteeringItem item = Row(QStringLiteral("r"));
            item.githubUrl = QString::fromUtf8(url);
            item.origin = RepoOrigin::OwnPersonal;
            return item;
        };
        SteeringItem waiting = remote("https://github.com/a/one");
        waiting.openWork = RepoOpenWork{1, 0, 0, 0};
        SteeringItem fork = remote("https://github.com/a/two");
        fork.isFork = true;
        fork.openWork = RepoOpenWork{3, 0, 0, 0}; // a fork's open work moves nothing anyway
        // The b remote comes before the a ones, yet "a, b" is expected: owners are sorted, and a
        // is named once for its two repositories. Three of the four rows have a URL, one has none,
        // one is a fork, and waiting alone counts as open.
        const std::vector<SteeringItem> rows{Row(QStringLiteral("local")), remote("git@github.com:b/x.git"), waiting,
                                             fork};
        QCOMPARE(
            ArchiveScope::scopeLine(rows),
            QStringLiteral("3 of them on GitHub · Owner: a, b · 1 without remote · 1 someone else’s or a fork — here "
                           "only by your own decision · 1 with something open on GitHub — only the folder moves"));
        QCOMPARE(ArchiveScope::originLabel(fork), QStringLiteral("Fork"));
        QCOMPARE(ArchiveScope::originLabel(Row(QStringLiteral("l"))), QStringLiteral("Local, no remote"));
    }

    // Each project's line: its name, where it comes from and its repository, or "no remote".
    void sheetRows_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("origin");
        QTest::addColumn<QString>("originText");
        QTest::addColumn<QString>("repo");
        QTest::newRow("own repository") << QStringLiteral("https://github.com/fenno/alpha")
                                        << int(RepoOrigin::OwnPersonal) << QStringLiteral("Own repo")
                                        << QStringLiteral("fenno/alpha");
        QTest::newRow("organization over ssh")
            << QStringLiteral("git@github.com:crew/beta.git") << int(RepoOrigin::OwnOrg)
            << QStringLiteral("Own organization") << QStringLiteral("crew/beta");
        QTest::newRow("local") << QString() << int(RepoOrigin::Local) << QStringLiteral("Local, no remote")
                               << QStringLiteral("no remote");
    }
    void sheetRows()
    {
        QFETCH(QString, url);
        QFETCH(int, origin);
        QFETCH(QString, originText);
        QFETCH(QString, repo);
        SteeringItem item = Row(QStringLiteral("alpha"));
        // The local row leaves githubUrl unset instead of setting it to an empty text.
        if (!url.isEmpty())
            item.githubUrl = url;
        item.origin = RepoOrigin(origin);
        const std::vector<ArchiveScope::Row> expected{{QStringLiteral("row:") + item.id.toString(QUuid::WithoutBraces),
                                                       QStringLiteral("alpha"), originText, repo}};
        QCOMPARE(ArchiveScope::rows({item}), expected);
    }
};

TAVRIN_TEST(ArchiveBalanceTest)
#include "ArchiveBalanceTest.moc"

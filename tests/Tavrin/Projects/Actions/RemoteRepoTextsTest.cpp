/*
 * Checks which GitHub repositories are proposed for archiving, the wording of the archive and
 * delete dialogs, and the typed name that confirms a deletion. The helpers build repositories
 * whose age is counted back from one fixed moment, so the results do not change with the day the
 * tests run. Nothing here contacts GitHub; the functions under test get plain GitHubRepo values
 * and return lists, texts or a yes or no.
 */
#include "Tavrin/Projects/RemoteRepoTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The same moment is used to build push dates and passed to proposedForArchiving, so 400 days
// means exactly 400 days.
const QDateTime remoteTextsNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// A repository last pushed `days` ago with nothing open on GitHub unless `work` says so.
GitHubRepo remoteTextsRepo(const QString& name, std::optional<qint64> days, bool fork = false,
                           std::optional<RepoOpenWork> work = RepoOpenWork{})
{
    GitHubRepo repo;
    repo.name = name;
    repo.slug = QStringLiteral("me/") + name;
    repo.url = QStringLiteral("https://github.com/me/") + name;
    repo.isFork = fork;
    // Without days, pushedAt stays unset, which stands for a repository with no known push date.
    if (days)
        repo.pushedAt = remoteTextsNow.addDays(-*days);
    // The default is a known inventory with nothing in it; nullopt means the inventory could not
    // be read, and the two are judged differently.
    repo.openWork = std::move(work);
    return repo;
}

std::vector<GitHubRepo> remoteTextsMany(int count)
{
    std::vector<GitHubRepo> repos;
    // Counts from 1, so the slugs run from me/r1 to me/r followed by the count.
    for (int i = 1; i <= count; ++i)
        repos.push_back(remoteTextsRepo(QStringLiteral("r%1").arg(i), 400));
    return repos;
}

QStringList remoteTextsNames(const std::vector<GitHubRepo>& repos)
{
    QStringList names;
    for (const GitHubRepo& repo : repos)
        names << repo.name;
    return names;
}

} // namespace

class RemoteRepoTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Proposed: archive with a confidence that is not open; stars, open work, an unreadable
    // inventory or an archived repository keep it out.
    void proposedForArchiving()
    {
        GitHubRepo archived = remoteTextsRepo("archived", 900);
        archived.isArchived = true;
        // Age limits differ for forks: the fork gets in at 70 days, while the own repository
        // "quiet" stays out at 100 and "half a year" gets in at 200.
        const std::vector<GitHubRepo> repos{
            remoteTextsRepo("old", 400),
            remoteTextsRepo("recent", 10),
            remoteTextsRepo("quiet", 100),
            remoteTextsRepo("fork", 70, true),
            remoteTextsRepo("starred", 400, false, RepoOpenWork{0, 0, 0, 3}),
            remoteTextsRepo("unreadable", 400, false, std::nullopt),
            remoteTextsRepo("no push date", std::nullopt),
            remoteTextsRepo("half a year", 200),
            archived,
        };
        // The result keeps the input order and is not sorted by age: 400, 70, 200 days.
        QCOMPARE(remoteTextsNames(RemoteRepoTexts::proposedForArchiving(repos, remoteTextsNow)),
                 (QStringList{"old", "fork", "half a year"}));
        QCOMPARE(RemoteRepoTexts::bar(3, 0), QString("Only on GitHub: 3 repos · 0 proposed for archiving"));
        QCOMPARE(RemoteRepoTexts::archiveAllButton(2), QString("Archive All 2 on GitHub…"));
    }

    void bulkArchiveMessage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("names");
        const QString twelve = "me/r1, me/r2, me/r3, me/r4, me/r5, me/r6, me/r7, me/r8, me/r9, me/r10, me/r11, me/r12";
        QTest::newRow("one") << 1 << "me/r1";
        // Twelve names are the most that get listed, so the remainder appears from the thirteenth
        // on: 15 - 12 gives "and 3 more".
        QTest::newRow("exactly twelve") << 12 << twelve;
        QTest::newRow("fifteen") << 15 << twelve + " … and 3 more";
    }
    void bulkArchiveMessage()
    {
        QFETCH(int, count);
        QFETCH(QString, names);
        QCOMPARE(RemoteRepoTexts::bulkArchiveMessage(remoteTextsMany(count)),
                 names
                     + "\n\nThe repos get marked as archived on GitHub — reversible at any time (gh repo unarchive). "
                       "Nothing is deleted.");
        QCOMPARE(RemoteRepoTexts::bulkArchiveTitle(count), QString("Archive %1 repos on GitHub?").arg(count));
        QCOMPARE(RemoteRepoTexts::bulkArchiveButton(count), QString("Archive %1").arg(count));
    }

    void deleteNeedsTheExactName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");
        // The comparison is exact: upper and lower case count, and blanks are not trimmed.
        QTest::newRow("the name") << "Alpha" << true;
        QTest::newRow("other case") << "alpha" << false;
        // The dialog title shows the slug, yet only the bare name confirms.
        QTest::newRow("the slug") << "owner/Alpha" << false;
        QTest::newRow("trailing blank") << "Alpha " << false;
        QTest::newRow("empty") << "" << false;
    }
    void deleteNeedsTheExactName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        GitHubRepo repo;
        repo.name = "Alpha";
        repo.slug = "owner/Alpha";
        // A true result here stands before a permanent deletion, so loosening the match would
        // weaken that confirmation.
        QCOMPARE(RemoteRepoTexts::deleteConfirmed(typed, repo), confirmed);
        QCOMPARE(RemoteRepoTexts::deleteTitle(repo), QString("Delete “owner/Alpha” PERMANENTLY?"));
        QCOMPARE(RemoteRepoTexts::archiveTitle(repo), QString("Archive “owner/Alpha” on GitHub?"));
    }
};

TAVRIN_TEST(RemoteRepoTextsTest)
#include "RemoteRepoTextsTest.moc"

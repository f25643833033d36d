#include "Tavrin/Records/GitFacts.h"
#include "Tavrin/Records/ScanError.h"
#include "common/Dates.h"
#include "common/LaunchError.h"
#include "common/ProcessResult.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::HostileRepos;

namespace {

const std::optional<QString> none;
const std::optional<qint64> noCount;

QDateTime utc(const QString& iso)
{
    return *dates::parseIso8601(iso);
}

} // namespace

class GitFactsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remoteAddress_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("ssh with .git") << "git@github.com:owner/repo.git\n"
                                       << std::optional<QString>("https://github.com/owner/repo");
        QTest::newRow("ssh without .git")
            << "git@github.com:owner/repo" << std::optional<QString>("https://github.com/owner/repo");
        QTest::newRow("ssh pages repository") << "git@github.com:owner/owner.github.io.git"
                                              << std::optional<QString>("https://github.com/owner/owner.github.io");
        QTest::newRow("https pages repository") << "https://github.com/owner/owner.github.io.git"
                                                << std::optional<QString>("https://github.com/owner/owner.github.io");
        QTest::newRow("https pages repository without .git")
            << "https://github.com/owner/owner.github.io"
            << std::optional<QString>("https://github.com/owner/owner.github.io");
        QTest::newRow("name holding .git inside")
            << "git@github.com:owner/my.gitkit.git" << std::optional<QString>("https://github.com/owner/my.gitkit");
        QTest::newRow("https with .git") << "https://github.com/owner/repo.git"
                                         << std::optional<QString>("https://github.com/owner/repo");
        QTest::newRow("https token is not kept") << "https://x-access-token:ghp_secret@github.com/owner/repo.git"
                                                 << std::optional<QString>("https://github.com/owner/repo");
        QTest::newRow("other host unchanged")
            << "git@gitlab.com:owner/repo.git" << std::optional<QString>("git@gitlab.com:owner/repo.git");
        QTest::newRow("local path unchanged") << "/srv/git/repo.git" << std::optional<QString>("/srv/git/repo.git");
        QTest::newRow("empty") << "  \n" << none;
    }
    void remoteAddress()
    {
        QFETCH(QString, remote);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(GitFacts::githubWebUrl(remote), expected);
    }

    void lastCommitLine_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<std::optional<QString>>("date");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<std::optional<QString>>("author");
        QTest::newRow("plain") << "1705320000|Fix parser|Ann Author\n"
                               << std::optional<QString>("2024-01-15T12:00:00Z") << std::optional<QString>("Fix parser")
                               << std::optional<QString>("Ann Author");
        QTest::newRow("bar in subject") << "1705320000|a|b|Ann" << std::optional<QString>("2024-01-15T12:00:00Z")
                                        << std::optional<QString>("a") << std::optional<QString>("b|Ann");
        QTest::newRow("time not a number")
            << "soon|msg|Ann" << none << std::optional<QString>("msg") << std::optional<QString>("Ann");
        QTest::newRow("time zero") << "0|msg|Ann" << none << std::optional<QString>("msg")
                                   << std::optional<QString>("Ann");
        QTest::newRow("empty parts kept") << "1705320000||" << std::optional<QString>("2024-01-15T12:00:00Z")
                                          << std::optional<QString>("") << std::optional<QString>("");
        QTest::newRow("time only") << "1705320000" << std::optional<QString>("2024-01-15T12:00:00Z") << none << none;
        QTest::newRow("no output") << "" << none << none << none;
    }
    void lastCommitLine()
    {
        QFETCH(QString, output);
        QFETCH(std::optional<QString>, date);
        QFETCH(std::optional<QString>, message);
        QFETCH(std::optional<QString>, author);
        const auto last = GitFacts::parseLastCommit(output);
        QCOMPARE(last.date, date);
        QCOMPARE(last.message, message);
        QCOMPARE(last.author, author);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("plain") << "42" << std::optional<qint64>(42);
        QTest::newRow("signed") << "-3" << std::optional<qint64>(-3);
        QTest::newRow("plus") << "+7" << std::optional<qint64>(7);
        QTest::newRow("word") << "fatal: bad revision" << noCount;
        QTest::newRow("fraction") << "1.5" << noCount;
        QTest::newRow("empty") << "" << noCount;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(GitFacts::parseInteger(text), expected);
    }

    void staleDays_data()
    {
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("now");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("same hour") << "2024-01-15T12:00:00Z"
                                   << "2024-01-15T12:30:00Z" << std::optional<qint64>(0);
        QTest::newRow("23 hours") << "2024-01-15T12:00:00Z"
                                  << "2024-01-16T11:00:00Z" << std::optional<qint64>(0);
        QTest::newRow("one day") << "2024-01-15T12:00:00Z"
                                 << "2024-01-16T12:00:00Z" << std::optional<qint64>(1);
        QTest::newRow("almost two") << "2024-01-15T12:00:00Z"
                                    << "2024-01-17T11:59:59Z" << std::optional<qint64>(1);
        QTest::newRow("thirty") << "2024-01-01T08:00:00Z"
                                << "2024-01-31T09:00:00Z" << std::optional<qint64>(30);
        QTest::newRow("unreadable date") << "yesterday"
                                         << "2024-01-31T09:00:00Z" << noCount;
    }
    void staleDays()
    {
        QFETCH(QString, commit);
        QFETCH(QString, now);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(GitFacts::staleDays(commit, utc(now)), expected);
    }

    void statusListing_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<std::optional<qint64>>("count");
        QTest::newRow("two files") << " M a.txt\n?? b.txt\n" << 0 << true << std::optional<qint64>(2);
        QTest::newRow("record file only") << "?? .wibbelt\n" << 0 << false << std::optional<qint64>(0);
        QTest::newRow("quoted record file") << "?? \"dir with space/.wibbelt\"\n?? c\n"
                                            << 0 << true << std::optional<qint64>(1);
        QTest::newRow("error exit with lines") << " M a.txt\n" << 128 << true << noCount;
        QTest::newRow("clean") << "" << 0 << false << std::optional<qint64>(0);
    }
    void statusListing()
    {
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(bool, changed);
        QFETCH(std::optional<qint64>, count);
        ProcessResult result;
        result.output = output;
        result.exitCode = status;
        const auto counted = GitFacts::parseStatus(&result);
        QCOMPARE(counted.hasUncommittedChanges, changed);
        QCOMPARE(counted.uncommittedFilesCount, count);
        QVERIFY(!GitFacts::parseStatus(nullptr).uncommittedFilesCount);
    }

    void folderWithoutGitIsNoRepository()
    {
        QTemporaryDir plain;
        test::writeFile(plain.filePath("a.txt"), "x");
        QVERIFY(!GitFacts::isGitRepo(plain.path()));
        const GitSummary summary = GitFacts::analyzeGit(plain.path());
        QVERIFY(!summary.isRepo);
        QVERIFY(!summary.hasUncommittedChanges);
        QVERIFY(summary == GitSummary{});
    }

    // A git that cannot run in a repository (here: its configuration names more filter drivers
    // than the listing takes) is no answer: the repository test throws, and the scan ends with the
    // words instead of a summary of "no repository".
    void gitThatCannotRunGivesNoFigure()
    {
        test::GitRepo repo;
        repo.commit("a.txt", "a\n", "first");
        test::HostileRepos::overfillDriverListing(repo.path());
        QVERIFY_THROWS_EXCEPTION(LaunchError, GitFacts::isGitRepo(repo.path()));
        try {
            GitFacts::analyzeGit(repo.path());
            QFAIL("a summary was made");
        } catch (const ScanError& error) {
            QCOMPARE(error.kind(), ScanError::Kind::GitCouldNotRun);
            QVERIFY2(QString::fromUtf8(error.what()).startsWith("git could not run in " + repo.path() + " ("),
                     error.what());
        }
    }

    // Uncommitted work inside submodules counts, one entry each, as plain git counts it; nothing
    // a submodule's own configuration names runs.
    void submoduleWorkCounts()
    {
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + "/markers");
        const GitSummary s = GitFacts::analyzeGit(repos.withSubmodules());
        QVERIFY(s.isRepo);
        QVERIFY(s.hasUncommittedChanges);
        QCOMPARE(s.uncommittedFilesCount, std::optional<qint64>(HostileRepos::submoduleNames().size()));
        QCOMPARE(repos.ran(), QStringList{});
    }

    void repositoryFacts()
    {
        test::GitRepo repo;
        repo.commit(".gitignore", ".env\nnode_modules/\n", "Ignore secrets");
        repo.pushToBareOrigin();
        repo.commit("main.cpp", "int main() {}\n", "Add main | with bar", "2024-02-01T10:00:00Z");
        test::writeFile(repo.file("main.cpp"), "int main() { return 1; }\n");
        repo.git({"stash", "-q"});
        test::writeFile(repo.file(".env"), "TOKEN=1\n");
        test::writeFile(repo.file("node_modules/pkg/.env"), "TOKEN=2\n");
        test::writeFile(repo.file("notes.txt"), "untracked\n");
        test::writeFile(repo.file(".wibbelt"), "{}");

        const GitSummary s = GitFacts::analyzeGit(repo.path());
        QVERIFY(s.isRepo);
        QCOMPARE(s.lastCommitDate, std::optional<QString>("2024-02-01T10:00:00Z"));
        QCOMPARE(s.lastCommitMessage, std::optional<QString>("Add main "));
        QCOMPARE(s.lastCommitAuthor, std::optional<QString>(" with bar|Test Author"));
        QCOMPARE(s.totalCommits, std::optional<qint64>(2));
        QCOMPARE(s.staleDays, GitFacts::staleDays("2024-02-01T10:00:00Z", dates::now()));
        QVERIFY(*s.staleDays > 300);
        QVERIFY(s.hasUncommittedChanges);
        QCOMPARE(s.uncommittedFilesCount, std::optional<qint64>(1)); // notes.txt; the record file is not counted
        QCOMPARE(s.currentBranch, std::optional<QString>("main"));
        QCOMPARE(s.githubUrl, std::optional<QString>(repo.originPath()));
        QCOMPARE(s.unpushedCommits, std::optional<qint64>(1));
        QCOMPARE(s.stashCount, std::optional<qint64>(1));
        QCOMPARE(s.localSecretFiles, std::optional<qint64>(1)); // node_modules is passed over
    }

    void repositoryWithoutCommitsOrRemote()
    {
        test::GitRepo repo;
        const GitSummary s = GitFacts::analyzeGit(repo.path());
        QVERIFY(s.isRepo);
        QVERIFY(!s.lastCommitDate && !s.lastCommitMessage && !s.lastCommitAuthor && !s.staleDays);
        QVERIFY(!s.totalCommits);
        QVERIFY(!s.githubUrl);
        QVERIFY(!s.unpushedCommits); // HEAD does not resolve: git fails
        QCOMPARE(s.stashCount, std::optional<qint64>(0));
        QCOMPARE(s.localSecretFiles, std::optional<qint64>(0));
    }

    void githubRemoteThroughGit()
    {
        test::GitRepo repo;
        repo.commit("a", "a", "first");
        repo.git({"remote", "add", "origin", "git@github.com:owner/owner.github.io.git"});
        QCOMPARE(GitFacts::analyzeGit(repo.path()).githubUrl,
                 std::optional<QString>("https://github.com/owner/owner.github.io"));
    }

    void secretQueryPatterns()
    {
        const QStringList query = GitFacts::secretFileQuery();
        QCOMPARE(query.size(), 5 + 16 + 8);
        QCOMPARE(query.at(5), QString(":(glob)**/.env*"));
        QCOMPARE(query.at(20), QString(":(glob)**/*.db"));
        QCOMPARE(query.at(21), QString(":(exclude,glob)**/node_modules/**"));
        QCOMPARE(query.last(), QString(":(exclude,glob)**/vendor/**"));
    }
};

TAVRIN_TEST(GitFactsTest)
#include "GitFactsTest.moc"

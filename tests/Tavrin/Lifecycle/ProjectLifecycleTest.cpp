#include "Tavrin/Lifecycle/ProjectLifecycle.h"
#include "Tavrin/Lifecycle/GitHubLogin.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "tests/support/AppLog.h"
#include "tests/support/FakeGh.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(tavrin::ForkLookup)

using namespace tavrin;

namespace {

const QStringList archiveMine{"repo", "archive", "me/tool", "--yes"};
const QStringList deleteMine{"repo", "delete", "me/tool", "--yes"};
const QStringList authStatus{"auth", "status", "-h", "github.com"};
const QString signedInWithDelete = "github.com\n  ✓ Logged in to github.com as me\n  ✓ Token scopes: gist, "
                                   "read:org, repo, delete_repo\n";

QString trashFiles()
{
    return QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash/files";
}

QString trashInfo()
{
    return QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash/info";
}

// A project folder with one file, in a fresh watch folder.
QString makeProject(const QTemporaryDir& watch, const QString& name)
{
    const QString path = watch.path() + "/" + name;
    test::writeFile(path + "/README.md", "# " + name.toUtf8() + "\n");
    return path;
}

} // namespace

class ProjectLifecycleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QDir(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash").removeRecursively(); }

    void repoSlug_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("slug"); // empty: none
        QTest::newRow("web with .git") << "https://github.com/owner/repo.git"
                                       << "owner/repo";
        QTest::newRow("ssh scp form") << "git@github.com:owner/repo.git"
                                      << "owner/repo";
        QTest::newRow("ssh scheme with port") << "ssh://git@github.com:22/owner/repo"
                                              << "owner/repo";
        QTest::newRow("white space and line break") << "  https://github.com/owner/repo\n"
                                                    << "owner/repo";
        QTest::newRow("trailing slash") << "https://github.com/owner/repo/"
                                        << "owner/repo";
        QTest::newRow("only an owner") << "https://github.com/owner"
                                       << "";
        QTest::newRow("below the repository") << "https://github.com/owner/repo/tree/main"
                                              << "";
        QTest::newRow("other host") << "https://gitlab.com/owner/repo"
                                    << "";
        QTest::newRow("upper-case suffix kept") << "https://github.com/owner/repo.GIT"
                                                << "owner/repo.GIT";
        QTest::newRow("credentials in web form") << "https://me:token@github.com/owner/repo"
                                                 << "owner/repo";
        QTest::newRow("mirror path holding the host") << "https://mirror.example.com/github.com/owner/repo"
                                                      << "";
        QTest::newRow("mirror scp path holding the host") << "git@mirror.example.com:github.com/owner/repo"
                                                          << "";
        QTest::newRow("host as a subdomain") << "https://github.com.evil.example/owner/repo"
                                             << "";
        QTest::newRow("host inside a query") << "https://example.com/x?u=github.com/owner/repo"
                                             << "";
        QTest::newRow("no scheme: a relative path to git") << "github.com/owner/repo"
                                                           << "";
        QTest::newRow("local path") << "/srv/git/github.com/owner/repo"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void repoSlug()
    {
        QFETCH(QString, url);
        QFETCH(QString, slug);
        QCOMPARE(RepoOwnership::repoSlug(url).value_or(QString()), slug);
        QCOMPARE(RepoOwnership::remoteOwner(url).value_or(QString()), slug.section('/', 0, 0));
    }

    void classify_data()
    {
        QTest::addColumn<QString>("owner"); // "-": none
        QTest::addColumn<QString>("username");
        QTest::addColumn<QStringList>("orgs");
        QTest::addColumn<RepoOrigin>("origin");
        QTest::newRow("no owner") << "-"
                                  << "me" << QStringList{"org"} << RepoOrigin::Local;
        QTest::newRow("empty login never own") << ""
                                               << "" << QStringList{} << RepoOrigin::Unknown;
        // Without the user's name nobody can say whose a repository is: it counts against none.
        QTest::newRow("no login yet") << "other"
                                      << "" << QStringList{"acme"} << RepoOrigin::Unknown;
        QTest::newRow("no login, an organisation") << "acme"
                                                   << "" << QStringList{"acme"} << RepoOrigin::OwnOrg;
        QTest::newRow("login in other case") << "Me"
                                             << "me" << QStringList{} << RepoOrigin::OwnPersonal;
        QTest::newRow("organisation in other case") << "ACME"
                                                    << "me" << QStringList{"acme"} << RepoOrigin::OwnOrg;
        QTest::newRow("someone else") << "other"
                                      << "me" << QStringList{"acme"} << RepoOrigin::Foreign;
    }
    void classify()
    {
        QFETCH(QString, owner);
        QFETCH(QString, username);
        QFETCH(QStringList, orgs);
        QFETCH(RepoOrigin, origin);
        const std::optional<QString> given = owner == "-" ? std::nullopt : std::optional<QString>(owner);
        QCOMPARE(RepoOwnership::classify(given, username, orgs), origin);
    }

    void hasDeleteScope_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("scope"); // -1 none, 0 false, 1 true
        QTest::newRow("no scope line") << "Logged in to github.com as me\n" << -1;
        QTest::newRow("scope line without delete") << "  - Token scopes: 'repo', 'gist'\n" << 0;
        QTest::newRow("delete among the scopes") << signedInWithDelete << 1;
        QTest::newRow("case matters") << "Token scopes: DELETE_REPO\n" << 0;
    }
    void hasDeleteScope()
    {
        QFETCH(QString, status);
        QFETCH(int, scope);
        const auto granted = ProjectLifecycle::hasDeleteScope(status);
        QCOMPARE(granted ? int(*granted) : -1, scope);
    }

    // The account `gh auth status` shows signed in to github.com, as gh 2.23 and gh 2.40 and later
    // print it; a failed, foreign-host or ill-formed account is none.
    void theSignedInAccountOfAuthStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("login"); // empty: none
        QTest::newRow("gh 2.40 and later")
            << "github.com\n  ✓ Logged in to github.com account octo-dev (keyring)\n  - Active account: true\n"
               "  - Git operations protocol: https\n  - Token: gho_************************************\n"
               "  - Token scopes: 'gist', 'read:org', 'repo', 'workflow'\n"
            << "octo-dev";
        QTest::newRow("gh 2.23")
            << "github.com\n  ✓ Logged in to github.com as octo-dev (/home/u/.config/gh/hosts.yml)\n"
               "  ✓ Git operations for github.com configured to use https protocol.\n"
               "  ✓ Token: *******************\n"
            << "octo-dev";
        QTest::newRow("a token from the environment")
            << "github.com\n  ✓ Logged in to github.com account octo-dev (GH_TOKEN)\n  - Active account: true\n"
            << "octo-dev";
        QTest::newRow("the active one of two accounts")
            << "github.com\n  ✓ Logged in to github.com account work-me (keyring)\n  - Active account: false\n"
               "  ✓ Logged in to github.com account octo-dev (keyring)\n  - Active account: true\n"
            << "octo-dev";
        QTest::newRow("the active account failed")
            << "github.com\n  X Failed to log in to github.com account octo-dev (keyring)\n  - Active account: true\n"
               "  - The token in keyring is invalid.\n  ✓ Logged in to github.com account work-me (keyring)\n"
               "  - Active account: false\n"
            << "";
        QTest::newRow("signed out") << "You are not logged into any GitHub hosts. To log in, run: gh auth login\n"
                                    << "";
        QTest::newRow("another host only")
            << "ghe.example.com\n  ✓ Logged in to ghe.example.com account octo-dev (keyring)\n"
               "  - Active account: true\n"
            << "";
        QTest::newRow("a name that is no GitHub name")
            << "github.com\n  ✓ Logged in to github.com account --help;rm (keyring)\n  - Active account: true\n"
            << "";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void theSignedInAccountOfAuthStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, login);
        QCOMPARE(GitHubLogin::fromAuthStatus(status).value_or(QString()), login);
    }

    void archiveMovesFolderAndArchivesRepository()
    {
        test::FakeGh gh;
        gh.answer(archiveMine, "");
        QTemporaryDir watch;
        const QString project = makeProject(watch, "tool-folder");
        const LifecycleOutcome outcome = ProjectLifecycle::archive(
            project, "Tool", QString("git@github.com:me/tool.git"), QDate(2026, 5, 4));
        const QString target = watch.path() + "/_Archive/Tool";
        QCOMPARE(outcome, (LifecycleOutcome{true, "Folder → " + target + " · GitHub repo me/tool archived", true}));
        QVERIFY(QFileInfo::exists(target + "/README.md"));
        QVERIFY(!QFileInfo::exists(project));
        QCOMPARE(gh.calls(), QList<QStringList>{archiveMine});
    }

    void archiveTakesDatedNameOnceThenFails()
    {
        test::FakeGh gh;
        QTemporaryDir watch;
        QDir().mkpath(watch.path() + "/_Archive/Tool");
        const QDate day(2026, 5, 4);
        const auto first = ProjectLifecycle::archive(makeProject(watch, "a"), "Tool", std::nullopt, day);
        QCOMPARE(first, (LifecycleOutcome{true, "Folder → " + watch.path() + "/_Archive/Tool-20260504", std::nullopt}));

        // An empty folder at the dated name must not be silently replaced either.
        QTemporaryDir other;
        QDir().mkpath(other.path() + "/_Archive/Tool-20260504");
        QDir().mkpath(other.path() + "/_Archive/Tool");
        const QString second = makeProject(other, "b");
        const auto outcome = ProjectLifecycle::archive(second, "Tool", QString("https://github.com/me/tool"), day);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.message.startsWith("Moving failed: "), qPrintable(outcome.message));
        QCOMPARE(outcome.remoteDone, std::nullopt);
        QVERIFY(QFileInfo::exists(second + "/README.md"));
        QVERIFY(gh.calls().isEmpty()); // no GitHub step for a folder that stayed
    }

    void archiveRemoteStep_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("remoteDone"); // -1 absent
        QTest::newRow("non-GitHub URL") << "https://gitlab.com/me/tool" << true << 0 << QString() << -1;
        QTest::newRow("gh missing") << "https://github.com/me/tool" << false << 0
                                    << " · ⚠️ gh CLI not found — GitHub repo not archived" << 0;
        QTest::newRow("archive refused") << "https://github.com/me/tool" << true << 1
                                         << " · ⚠️ GitHub archiving failed: " + QString(80, 'x') << 0;
    }
    void archiveRemoteStep()
    {
        QFETCH(QString, url);
        QFETCH(bool, installed);
        QFETCH(int, exitCode);
        QFETCH(QString, tail);
        QFETCH(int, remoteDone);
        test::FakeGh gh;
        gh.answer(archiveMine, "", exitCode, QString(100, 'x'));
        if (!installed)
            gh.uninstall();
        QTemporaryDir watch;
        const auto outcome = ProjectLifecycle::archive(makeProject(watch, "tool"), "tool", url, QDate(2026, 5, 4));
        QCOMPARE(outcome.message, "Folder → " + watch.path() + "/_Archive/tool" + tail);
        QCOMPARE(outcome.remoteDone ? int(*outcome.remoteDone) : -1, remoteDone);
        QVERIFY(outcome.ok);
    }

    void trashUsesFreedesktopTrash()
    {
        test::FakeGh gh;
        gh.answer(archiveMine, "");
        QTemporaryDir watch;
        const QString project = makeProject(watch, "tool");
        const auto outcome = ProjectLifecycle::trash(project, QString("https://github.com/me/tool"));
        QCOMPARE(outcome, (LifecycleOutcome{true, "Folder in the Trash · GitHub repo me/tool archived", true}));
        QVERIFY(!QFileInfo::exists(project));
        QVERIFY(QFileInfo::exists(trashFiles() + "/tool/README.md"));
        const QByteArray info = test::readFile(trashInfo() + "/tool.trashinfo");
        QVERIFY2(info.contains(QByteArray(QByteArray("Path=") + QUrl::toPercentEncoding(project, "/"))),
                 info.constData());
    }

    void trashThatCannotBeSetUpLeavesTheFolder()
    {
        test::FakeGh gh;
        const QString trash = QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash";
        test::writeFile(trash, "a file where the Trash folder belongs");
        QTemporaryDir watch;
        const QString project = makeProject(watch, "tool");
        const QStringList infoBefore = QDir(QDir::currentPath() + "/info").entryList(QDir::Files);
        const auto outcome = ProjectLifecycle::trash(project, QString("https://github.com/me/tool"));
        QFile::remove(trash);
        QCOMPARE(outcome,
                 (LifecycleOutcome{false, "Moving to the Trash failed: no Trash folder could be set up at " + trash,
                                   std::nullopt}));
        QVERIFY(QFileInfo::exists(project + "/README.md"));
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + "/files"));
        QCOMPARE(QDir(QDir::currentPath() + "/info").entryList(QDir::Files), infoBefore);
        QVERIFY(gh.calls().isEmpty());
    }

    void trashOfMissingFolderFailsWithoutGitHub()
    {
        test::FakeGh gh;
        const auto outcome = ProjectLifecycle::trash(homeMissing(), QString("https://github.com/me/tool"));
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.message.startsWith("Moving to the Trash failed: "));
        QVERIFY(gh.calls().isEmpty());
    }

    void deleteBlockers_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("authExit");
        QTest::addColumn<QString>("authText");
        QTest::addColumn<QString>("message");
        QTest::newRow("gh missing") << false << 0 << QString() << "Nothing deleted: gh CLI not found (brew install gh)";
        QTest::newRow("signed out") << true << 1 << QString()
                                    << "Nothing deleted: gh is not signed in — run once in Terminal: gh auth login";
        QTest::newRow("no delete scope")
            << true << 0 << "  ✓ Token scopes: 'repo'\n"
            << "Nothing deleted: your gh login lacks the right to delete repos — run once in Terminal: gh auth "
               "refresh -h github.com -s delete_repo";
    }
    void deleteBlockers()
    {
        QFETCH(bool, installed);
        QFETCH(int, authExit);
        QFETCH(QString, authText);
        QFETCH(QString, message);
        test::FakeGh gh;
        // gh 2.23 prints its sign-in status on standard error.
        gh.answer(authStatus, "", authExit, authText);
        if (!installed)
            gh.uninstall();
        QTemporaryDir watch;
        const QString project = makeProject(watch, "tool");
        const auto outcome = ProjectLifecycle::deleteProject(project, QString("https://github.com/me/tool"));
        QCOMPARE(outcome, (LifecycleOutcome{false, message, std::nullopt}));
        QVERIFY(QFileInfo::exists(project + "/README.md"));
        QVERIFY(gh.callsStartingWith({"repo"}).isEmpty());
    }

    void deleteTrashesThenDeletesRepository_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errorOutput");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("remoteDone");
        QTest::newRow("deleted") << 0 << QString() << "GitHub repo me/tool deleted" << true;
        QTest::newRow("refused with 403")
            << 1 << "HTTP 403: Must have admin rights to Repository."
            << "⚠️ GitHub repo me/tool still exists: HTTP 403: Must have admin rights to Repository. — do you "
               "lack "
               "admin rights in the org, or does your gh login lack the delete right (gh auth refresh -h github.com "
               "-s delete_repo)?"
            << false;
    }
    void deleteTrashesThenDeletesRepository()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, errorOutput);
        QFETCH(QString, tail);
        QFETCH(bool, remoteDone);
        test::FakeGh gh;
        gh.answer(authStatus, "", 0, signedInWithDelete);
        gh.answer(deleteMine, "", exitCode, errorOutput);
        QTemporaryDir watch;
        test::GitRepo repo(watch.path() + "/tool");
        repo.commit("a.txt", "a", "first");
        const auto outcome = ProjectLifecycle::deleteProject(repo.path(), QString("git@github.com:me/tool.git"));
        QCOMPARE(outcome, (LifecycleOutcome{true, "Folder in the Trash · " + tail, remoteDone}));
        QVERIFY(QFileInfo::exists(trashFiles() + "/tool/a.txt"));
        QCOMPARE(gh.calls(), (QList<QStringList>{authStatus, deleteMine}));
    }

    // The log keeps the last local commit of a deleted repository; where git could not run there
    // (more filter drivers than the listing takes), it says why instead of a bare "?".
    void deleteOfAGitThatCannotRunLogsWhy()
    {
        test::FakeGh gh;
        gh.answer(authStatus, "", 0, signedInWithDelete);
        gh.answer(deleteMine, "", 0, "");
        QTemporaryDir watch;
        test::GitRepo repo(watch.path() + "/tool");
        repo.commit("a.txt", "a", "first");
        test::HostileRepos::overfillDriverListing(repo.path());
        const test::QtMessagesToLog toLog;
        const auto outcome = ProjectLifecycle::deleteProject(repo.path(), QString("git@github.com:me/tool.git"));
        QVERIFY(outcome.ok);
        const QString log = test::appLogText();
        QVERIFY2(log.contains("remote deleted: me/tool · last local commit unknown: git could not run in " + repo.path()
                              + " ("),
                 qPrintable(log.right(2000)));
    }

    void deleteWithoutRemoteAsksNothing()
    {
        test::FakeGh gh;
        QTemporaryDir watch;
        const auto outcome = ProjectLifecycle::deleteProject(makeProject(watch, "tool"), std::nullopt);
        QCOMPARE(outcome, (LifecycleOutcome{true, "Folder in the Trash", std::nullopt}));
        QVERIFY(gh.calls().isEmpty());
    }

    void parseRepoInfo_data()
    {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("fork");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("parentBranch");
        QTest::newRow("own fork") << "true\tme\tup/repo\tmain\tmain\n"
                                  << true << true << "up/repo"
                                  << "main";
        QTest::newRow("empty parent fields") << "false\tme\t\tmain\t" << true << false << ""
                                             << "";
        QTest::newRow("first field not exactly true") << "True\tme\tup/repo\tmain\tdev" << true << false << "up/repo"
                                                      << "dev";
        QTest::newRow("four fields") << "true\tme\tup/repo\tmain" << false << false << ""
                                     << "";
        QTest::newRow("six fields") << "true\tme\tup/repo\tmain\tmain\tx" << false << false << ""
                                    << "";
        QTest::newRow("empty owner") << "true\t\tup/repo\tmain\tmain" << false << false << ""
                                     << "";
        QTest::newRow("empty branch") << "true\tme\tup/repo\t\tmain" << false << false << ""
                                      << "";
    }
    void parseRepoInfo()
    {
        QFETCH(QString, printed);
        QFETCH(bool, valid);
        QFETCH(bool, fork);
        QFETCH(QString, parent);
        QFETCH(QString, parentBranch);
        const auto info = OwnForkCheck::parseRepoInfo(printed);
        QCOMPARE(info.has_value(), valid);
        if (!info)
            return;
        QCOMPARE(info->fork, fork);
        QCOMPARE(info->owner, QString("me"));
        QCOMPARE(info->parent.value_or(QString()), parent);
        QCOMPARE(info->parentBranch.value_or(QString()), parentBranch);
    }

    void ownForkCheck_data()
    {
        QTest::addColumn<QString>("facts"); // "!": the query fails
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QString>("prs");
        QTest::addColumn<ForkLookup>("lookup");
        QTest::newRow("own fork") << "true\tMe\tup/repo\tmine\tmain\n"
                                  << " 3\n"
                                  << "2" << ForkLookup::own({"me/repo", "up/repo", 3, 2});
        QTest::newRow("compare fails") << "true\tme\tup/repo\tmain\tmain"
                                       << "!"
                                       << "0" << ForkLookup::own({"me/repo", "up/repo", std::nullopt, 0});
        QTest::newRow("unreadable count") << "true\tme\tup/repo\tmain\tmain"
                                          << "many"
                                          << "1" << ForkLookup::own({"me/repo", "up/repo", std::nullopt, 1});
        QTest::newRow("not a fork") << "false\tme\t\tmain\t"
                                    << "0"
                                    << "0" << ForkLookup::notOwn();
        QTest::newRow("someone else's fork") << "true\tother\tup/repo\tmain\tmain"
                                             << "0"
                                             << "0" << ForkLookup::notOwn();
        QTest::newRow("organisation fork") << "true\tAcme\tup/repo\tmain\tmain"
                                           << "1"
                                           << "0" << ForkLookup::own({"me/repo", "up/repo", 1, 0});
        QTest::newRow("signed out") << "!"
                                    << "0"
                                    << "0" << ForkLookup::unknown();
        QTest::newRow("unreadable facts") << "nonsense"
                                          << "0"
                                          << "0" << ForkLookup::unknown();
    }
    void ownForkCheck()
    {
        QFETCH(QString, facts);
        QFETCH(QString, ahead);
        QFETCH(QString, prs);
        QFETCH(ForkLookup, lookup);
        test::FakeGh gh;
        const auto reply = [&](const QStringList& prefix, const QString& printed) {
            if (printed == "!")
                gh.answerPrefix(prefix, "", 1, "HTTP 401");
            else
                gh.answerPrefix(prefix, printed);
        };
        reply({"api", "repos/me/repo", "--jq", OwnForkCheck::factsFilter()}, facts);
        const QString owner = facts.section('\t', 1, 1);
        reply({"api", "repos/up/repo/compare/main..." + owner + ":" + facts.section('\t', 3, 3), "--jq", ".ahead_by"},
              ahead);
        reply({"pr", "list", "-R", "up/repo", "--state", "open", "--limit", "5000", "--json", "headRepositoryOwner",
               "--jq", OwnForkCheck::openPullRequestFilter(owner)},
              prs);
        QCOMPARE(OwnForkCheck::ownForkCheck("me/repo", "me", {"acme"}), lookup);
    }

    void ownForkCheckWithoutGh()
    {
        test::FakeGh gh;
        gh.uninstall();
        QCOMPARE(OwnForkCheck::ownForkCheck("me/repo", "me", {}), ForkLookup::unknown());
    }

    // Written out, so that the fake gh, which answers this filter only, checks what is sent.
    void factsFilterAsksForTheForkFacts()
    {
        QCOMPARE(OwnForkCheck::factsFilter(),
                 QString(R"([.fork, .owner.login, (.parent.full_name // ""), .default_branch, )"
                         R"((.parent.default_branch // "")] | @tsv)"));
    }

    void pullRequestFilterQuotesTheLogin()
    {
        QCOMPARE(OwnForkCheck::openPullRequestFilter("me"),
                 QString("[.[] | select(.headRepositoryOwner.login == \"me\")] | length"));
        // A login that tried to close the string would stay inside it.
        QCOMPARE(OwnForkCheck::openPullRequestFilter("x\" or true or \""),
                 QString("[.[] | select(.headRepositoryOwner.login == \"x\\\" or true or \\\"\")] | length"));
    }

private:
    static QString homeMissing() { return test::homeDir() + "/no-such-project"; }
};

TAVRIN_TEST(ProjectLifecycleTest)
#include "ProjectLifecycleTest.moc"

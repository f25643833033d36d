/*
 * Checks how Portfolio finds repositories on disk, loads them into one sorted project list and
 * looks a project up by name or path. One standard tree is built under the test home before the
 * first test, and the tests that use root read from it; the others make temporary folders or fill
 * a Portfolio in memory. Match results are turned into text, so that a table row can state what it
 * expects. The shared tree is not restored between tests, so a folder added there by one stays for
 * the next.
 */
#include "portfolio-library/Portfolio.h"

#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/portfolio/PortfolioFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

QStringList names(const std::vector<ProjectRecord>& projects)
{
    QStringList out;
    for (const auto& p : projects)
        out << p.name;
    return out;
}

// The names keep the order of the match, so an expected "ambiguous Foo,foo" checks the order as
// well as the members.
QString describe(const Portfolio::Match& match)
{
    if (const auto* found = std::get_if<Portfolio::Found>(&match))
        return QStringLiteral("found ") + found->project.name;
    if (const auto* several = std::get_if<Portfolio::Ambiguous>(&match))
        return QStringLiteral("ambiguous ") + names(several->projects).join(QLatin1Char(','));
    return QStringLiteral("none");
}

} // namespace

class PortfolioTest : public QObject {
    Q_OBJECT
    QString root;

private Q_SLOTS:
    void initTestCase()
    {
        // The folder has to be called portfolio and lie directly in the home: a later check
        // expects "~/portfolio//alpha/./src/../" to normalize to root + "/alpha".
        root = test::homeDir() + QStringLiteral("/portfolio");
        test::fixture::buildStandard(root);
    }

    void repositoryTest_data()
    {
        QTest::addColumn<QString>("gitEntry"); // "dir", a file's text, or "none"
        QTest::addColumn<bool>("isRepo");
        QTest::newRow("git folder") << "dir" << true;
        QTest::newRow("linked worktree") << "gitdir: /x/.git/worktrees/y\n" << false;
        QTest::newRow("submodule") << "gitdir: ../.git/modules/sub\n" << true;
        QTest::newRow("empty file") << "" << true;
        QTest::newRow("no entry") << "none" << false;
    }
    void repositoryTest()
    {
        QFETCH(QString, gitEntry);
        QFETCH(bool, isRepo);
        QTemporaryDir dir;
        // The words "dir" and "none" are markers; other text, the empty string included, becomes
        // the content of a .git file.
        if (gitEntry == QStringLiteral("dir"))
            QDir().mkpath(dir.path() + "/.git");
        else if (gitEntry != QStringLiteral("none"))
            test::writeFile(dir.path() + "/.git", gitEntry.toUtf8());
        QCOMPARE(Portfolio::isRepo(dir.path()), isRepo);
    }

    void containingRepoAndPaths()
    {
        QDir().mkpath(root + "/alpha/src/deep");
        // file.txt is never created: the search has to get from a path that does not exist up to
        // alpha.
        QCOMPARE(Portfolio::containingRepo(root + "/alpha/src/deep/file.txt"), std::optional<QString>(root + "/alpha"));
        QCOMPARE(Portfolio::containingRepo(QStringLiteral("/tmp")), std::nullopt);
        QVERIFY(Portfolio::isPath(QStringLiteral("/a")));
        QVERIFY(Portfolio::isPath(QStringLiteral("~/a")));
        QVERIFY(!Portfolio::isPath(QStringLiteral("alpha")));
        QCOMPARE(Portfolio::normalize(QStringLiteral("~/portfolio//alpha/./src/../")), root + "/alpha");
    }

    void discovery()
    {
        // Capitals come before small letters here, so Group/beta-app precedes alpha, unlike in the
        // project list of load, which ignores case.
        QCOMPARE(
            Portfolio::repoPaths(root),
            QStringList({root + "/Group/beta-app", root + "/alpha", root + "/bare", root + "/gamma", root + "/outer"}));
        QCOMPARE(Portfolio::foldersWithoutGit(root), QStringList({root + "/Group/Notes"}));
        QCOMPARE(Portfolio::repoPaths(root + "/alpha"), QStringList({root + "/alpha"}));
    }

    void loadDeduplicatesAndSorts()
    {
        const QString linkRoot = test::homeDir() + "/links";
        QDir().mkpath(linkRoot);
        QFile::link(root + "/alpha", linkRoot + "/alpha-link");
        // Links one level further down, to a repository and to a group: each is the same project.
        QDir().mkpath(linkRoot + "/Inner");
        QFile::link(root + "/gamma", linkRoot + "/Inner/gamma-link");
        QFile::link(root + "/Group", linkRoot + "/group-link");
        // alpha, gamma and the group's beta-app can now be reached by two paths each, yet each
        // name may appear once. The folder bare is missing from the list although repoPaths
        // reports it: being a repository is not enough to become a project.
        const Portfolio portfolio = Portfolio::load({root, linkRoot});
        QCOMPARE(names(portfolio.projects), QStringList({"alpha", "beta-app", "gamma", "outer"}));
        QCOMPARE(portfolio.roots, QStringList({root, linkRoot}));
    }

    void caseDoesNotSplitNames()
    {
        QTemporaryDir dir;
        for (const char* name : {"gamma", "Beta", "alpha"})
            test::fixture::makeRepo(dir.path() + "/" + name, test::fixture::record(1));
        // Plain code-point order would give Beta, alpha, gamma.
        QCOMPARE(names(Portfolio::load({dir.path()}).projects), QStringList({"alpha", "Beta", "gamma"}));
    }

    void watchFolders()
    {
        const QString domain = QStringLiteral("org.example.WatchTest");
        // An entry is dropped for a false flag or a missing path. The text "no" is not a false
        // flag, and a missing flag counts as on, so /text-flag and the second /one stay; repeats
        // are not merged here.
        const QJsonArray folders{QJsonObject{{"path", "/one"}, {"enabled", true}},
                                 QJsonObject{{"path", "/off"}, {"enabled", false}},
                                 QJsonObject{{"path", "/text-flag"}, {"enabled", "no"}}, QJsonObject{{"enabled", true}},
                                 QJsonObject{{"path", "/one"}}};
        const QJsonObject config{{"watchedFolders", folders}, {"other", 1}};
        Defaults(domain).setValue("wibbelt_config", QString::fromUtf8(QJsonDocument(config).toJson()));
        QCOMPARE(Portfolio::watchFolders(domain), QStringList({"/one", "/text-flag", "/one"}));
        Defaults(domain).setValue("wibbelt_config", QJsonObject{{"watchedFolders", QJsonArray{1}}});
        QCOMPARE(Portfolio::watchFolders(domain), QStringList());
        QCOMPARE(Portfolio::watchFolders(QStringLiteral("org.example.Nothing")), QStringList());
    }

    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name ignoring case and blanks") << "  beta app " << false << "found Beta App";
        QTest::newRow("key stage") << "beta-app" << false << "found Beta App";
        QTest::newRow("key stage refused when exact") << "beta-app" << true << "none";
        QTest::newRow("contains") << "app" << false << "ambiguous Beta App,Cat App";
        QTest::newRow("nothing") << "zzz" << false << "none";
        QTest::newRow("same name in two cases") << "FOO" << false << "ambiguous Foo,foo";
        // Every name contains the empty string, so a blank query that reached the contains stage
        // would match all four projects.
        QTest::newRow("empty query") << "  " << false << "none";
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(bool, exact);
        QFETCH(QString, expected);
        Portfolio portfolio;
        for (const char* name : {"Beta App", "Cat App", "Foo", "foo"}) {
            ProjectRecord record;
            record.name = QString::fromUtf8(name);
            record.path = "/p/" + record.name;
            portfolio.projects.push_back(record);
        }
        QCOMPARE(describe(portfolio.find(query, exact)), expected);
    }

    void pathQueryReadsOutsideThePortfolio()
    {
        // Just Group is loaded, so gamma is not in the list: a query that is a path is read from
        // disk instead, and its trailing slash does no harm.
        const Portfolio portfolio = Portfolio::load({root + "/Group"});
        QCOMPARE(describe(portfolio.find(root + "/gamma/", false)), QStringLiteral("found gamma"));
        QCOMPARE(describe(portfolio.find(root + "/bare", false)), QStringLiteral("none"));
    }
};

TAVRIN_TEST(PortfolioTest)
#include "PortfolioTest.moc"

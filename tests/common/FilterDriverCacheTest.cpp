#include "common/FilterDriverCache.h"
#include "common/GitConfigFiles.h"
#include "common/LaunchError.h"
#include "common/ToolLocator.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace tavrin;

namespace {

// The drivers of a run of `git` in `folder`, its key made first, as the launcher asks.
QList<QByteArray> driversOf(FilterDriverCache& cache, const QString& git, const QString& folder,
                            const std::function<FilterDriverCache::Listing()>& list)
{
    return cache.driversOf(folder, cache.keyOf(git, folder), list);
}

// A repository at root/repo whose configuration files are all the test's: HOME, the XDG folder
// and the system file point into root.
class CacheFixture final {
public:
    CacheFixture()
        : m_home("HOME", (m_root.path() + QStringLiteral("/home")).toUtf8()),
          m_xdg("XDG_CONFIG_HOME", (m_root.path() + QStringLiteral("/xdg")).toUtf8()),
          m_system("GIT_CONFIG_SYSTEM", (m_root.path() + QStringLiteral("/system.cfg")).toUtf8()),
          m_global("GIT_CONFIG_GLOBAL", (m_root.path() + QStringLiteral("/global.cfg")).toUtf8())
    {
        QDir().mkpath(m_root.path() + QStringLiteral("/home"));
        test::run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), path(QStringLiteral("repo"))});
        put(QStringLiteral("repo/.git/config"), "[core]\n\trepositoryformatversion = 0\n\tbare = false\n");
    }

    QString path(const QString& relative) const { return m_root.path() + u'/' + relative; }

    // Writes `content` at `relative`, or removes what stands there when it is null.
    void put(const QString& relative, const QByteArray& content) const
    {
        if (content.isNull())
            QVERIFY(QFile::remove(path(relative)));
        else
            test::writeFile(path(relative), content);
    }

    // Asks the cache for the drivers of `relative` and returns how often it listed them so far.
    int lookUp(FilterDriverCache& cache, const QString& relative)
    {
        driversOf(cache, m_git, path(relative), [this] {
            ++m_listings;
            return FilterDriverCache::Listing{};
        });
        return m_listings;
    }

private:
    QTemporaryDir m_root;
    test::ScopedVariable m_home;
    test::ScopedVariable m_xdg;
    test::ScopedVariable m_system;
    test::ScopedVariable m_global;
    QString m_git = ToolLocator::find(QStringLiteral("git")).value_or(QString());
    int m_listings = 0;
};

// What the cache answers for `folder`: "names: a,b" or "refused: WORDS".
QString answerOf(FilterDriverCache& cache, const QString& folder,
                 const std::function<FilterDriverCache::Listing()>& list)
{
    const QString git = ToolLocator::find(QStringLiteral("git")).value_or(QString());
    try {
        return QStringLiteral("names: ") + QString::fromUtf8(driversOf(cache, git, folder, list).join(','));
    } catch (const LaunchError& error) {
        return QStringLiteral("refused: ") + QString::fromUtf8(error.what());
    }
}

// A linked worktree at root/wt of root/repo, as `git worktree add` makes it, with its own
// config.worktree read (extensions.worktreeConfig on in the common config).
void addWorktree(const CacheFixture& fixture)
{
    const QString repo = fixture.path(QStringLiteral("repo"));
    test::run(QStringLiteral("git"),
              {QStringLiteral("-C"), repo, QStringLiteral("-c"), QStringLiteral("user.name=t"), QStringLiteral("-c"),
               QStringLiteral("user.email=t@example.org"), QStringLiteral("commit"), QStringLiteral("-q"),
               QStringLiteral("--allow-empty"), QStringLiteral("-m"), QStringLiteral("first")});
    test::run(QStringLiteral("git"),
              {QStringLiteral("-C"), repo, QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"),
               fixture.path(QStringLiteral("wt"))});
    fixture.put(QStringLiteral("repo/.git/config"),
                "[core]\n\trepositoryformatversion = 1\n\tbare = false\n[extensions]\n\tworktreeConfig = true\n");
    fixture.put(QStringLiteral("repo/.git/worktrees/wt/config.worktree"), "[a]\n\tb = 1\n");
}

} // namespace

class FilterDriverCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A second look-up lists again exactly when a file git reads holds other bytes.
    void listsAgainOnChange_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("before"); // null: absent
        QTest::addColumn<QByteArray>("after"); // null: absent
        QTest::addColumn<int>("listings");
        const QByteArray absent;
        QTest::newRow("nothing changed") << "repo/.git/config" << QByteArray("[a]\n\tb = 1\n")
                                         << QByteArray("[a]\n\tb = 1\n") << 1;
        QTest::newRow("repository config, same size")
            << "repo/.git/config" << QByteArray("[a]\n\tb = 1\n") << QByteArray("[a]\n\tb = 2\n") << 2;
        QTest::newRow("config.worktree appears")
            << "repo/.git/config.worktree" << absent << QByteArray("[a]\n\tb = 1\n") << 2;
        QTest::newRow("home config appears") << "home/.gitconfig" << absent << QByteArray("[a]\n\tb = 1\n") << 2;
        QTest::newRow("XDG config changed")
            << "xdg/git/config" << QByteArray("[a]\n\tb = 1\n") << QByteArray("[a]\n\tb = 1\n[c]\n") << 2;
        QTest::newRow("system config removed") << "system.cfg" << QByteArray("[a]\n\tb = 1\n") << absent << 2;
        QTest::newRow("the file GIT_CONFIG_GLOBAL names changed")
            << "global.cfg" << QByteArray("[a]\n\tb = 1\n") << QByteArray("[a]\n\tb = 2\n") << 2;
        // Once the key can no longer be made, what was kept under the old one is not reused.
        QTest::newRow("an include appears")
            << "repo/.git/config" << QByteArray("[a]\n\tb = 1\n") << QByteArray("[include]\n\tpath = more.cfg\n") << 2;
        QTest::newRow("HEAD goes: git looks above")
            << "repo/.git/HEAD" << QByteArray("ref: refs/heads/main\n") << absent << 2;
    }
    void listsAgainOnChange()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, listings);
        CacheFixture fixture;
        if (!before.isNull())
            fixture.put(file, before);
        FilterDriverCache cache(GitConfigFiles::keyOf);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("repo")), 1);
        if (after != before)
            fixture.put(file, after);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("repo")), listings);
    }

    // Where the files cannot be told for certain, every look-up lists.
    void listsEveryTime_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file"); // empty: none
        QTest::addColumn<QByteArray>("content"); // null: removed
        QTest::newRow("include in the repository config")
            << "repo"
            << "repo/.git/config" << QByteArray("[include]\n\tpath = more.cfg\n");
        QTest::newRow("includeIf in the home config, any case")
            << "repo"
            << "home/.gitconfig" << QByteArray("[IncludeIf \"gitdir:/\"]\n\tpath = more.cfg\n");
        QTest::newRow("the word in a value of the system config") << "repo"
                                                                  << "system.cfg" << QByteArray("[a]\n\tb = INCLUDE\n");
        QTest::newRow(".git file naming no repository") << "other"
                                                        << "other/.git" << QByteArray("gitdir: ../nowhere\n");
        QTest::newRow(".git file with a space after its path: git reads another folder")
            << "other"
            << "other/.git" << QByteArray("gitdir: ../repo/.git \n");
        QTest::newRow(".git file naming a linked worktree's folder") << "other"
                                                                     << "repo/.git/commondir" << QByteArray(".\n");
        QTest::newRow("HEAD missing: git looks above") << "repo"
                                                       << "repo/.git/HEAD" << QByteArray();
        QTest::newRow("HEAD names no branch") << "repo"
                                              << "repo/.git/HEAD" << QByteArray("garbage\n");
        QTest::newRow("common folder elsewhere") << "repo"
                                                 << "repo/.git/commondir" << QByteArray(".\n");
        QTest::newRow("below the repository's top") << "repo/sub"
                                                    << "repo/sub/file" << QByteArray("x");
    }
    void listsEveryTime()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        CacheFixture fixture;
        if (folder == u"other" && file != u"other/.git")
            fixture.put(QStringLiteral("other/.git"), "gitdir: ../repo/.git\n");
        fixture.put(file, content);
        FilterDriverCache cache(GitConfigFiles::keyOf);
        QCOMPARE(fixture.lookUp(cache, folder), 1);
        QCOMPARE(fixture.lookUp(cache, folder), 2);
    }

    // A folder whose .git file names a repository's folder (a submodule's own) is kept as that
    // repository is: listed again exactly when a file git reads there holds other bytes, or the
    // file names another folder.
    void gitFileKeyed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("listings");
        QTest::newRow("nothing changed") << "other/.git" << QByteArray("gitdir: ../repo/.git\n") << 1;
        QTest::newRow("the named repository's config changed")
            << "repo/.git/config" << QByteArray("[a]\n\tb = 1\n") << 2;
        QTest::newRow("the named folder's config.worktree appears")
            << "repo/.git/config.worktree" << QByteArray("[a]\n\tb = 1\n") << 2;
        QTest::newRow("named by its whole path") << "other/.git" << QByteArray("gitdir: ") << 2;
    }
    void gitFileKeyed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, after);
        QFETCH(int, listings);
        CacheFixture fixture;
        fixture.put(QStringLiteral("other/.git"), "gitdir: ../repo/.git\n");
        FilterDriverCache cache(GitConfigFiles::keyOf);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("other")), 1);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("other")), 1);
        fixture.put(file,
                    after == "gitdir: " ? after + fixture.path(QStringLiteral("repo/.git")).toUtf8() + '\n' : after);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("other")), listings);
    }

    // A linked worktree is kept by every file git reads there: the common config its commondir
    // names, its own config.worktree, the global and system files. Listed again exactly when one
    // holds other bytes, or git would take another folder for the worktree's.
    void linkedWorktreeKeyed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("after"); // null: removed
        QTest::addColumn<int>("listings");
        QTest::newRow("nothing changed") << "repo/.git/worktrees/wt/commondir" << QByteArray("../..\n") << 1;
        QTest::newRow("the common config gains a driver")
            << "repo/.git/config" << QByteArray("[filter \"d\"]\n\tclean = cat\n") << 2;
        QTest::newRow("config.worktree changes")
            << "repo/.git/worktrees/wt/config.worktree" << QByteArray("[a]\n\tb = 2\n") << 2;
        QTest::newRow("the home config gains a driver")
            << "home/.gitconfig" << QByteArray("[filter \"d\"]\n\tclean = cat\n") << 2;
        QTest::newRow("the system config changes") << "system.cfg" << QByteArray("[a]\n\tb = 1\n") << 2;
        QTest::newRow("an includeIf gitdir: of the worktree's git folder appears")
            << "repo/.git/config" << QByteArray("[includeIf \"gitdir:../repo/.git/worktrees/wt\"]\n\tpath = ../../x\n")
            << 2;
        QTest::newRow("the worktree's HEAD goes: git looks above")
            << "repo/.git/worktrees/wt/HEAD" << QByteArray() << 2;
        QTest::newRow("its gitdir names another place")
            << "repo/.git/worktrees/wt/gitdir" << QByteArray("/elsewhere/.git\n") << 2;
    }
    void linkedWorktreeKeyed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, after);
        QFETCH(int, listings);
        CacheFixture fixture;
        addWorktree(fixture);
        FilterDriverCache cache(GitConfigFiles::keyOf);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("wt")), 1);
        fixture.put(file, after);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("wt")), listings);
    }

    // A linked worktree whose files cannot be told for certain is listed on every run: its
    // commondir or gitdir not the one line `git worktree add` writes, or naming another place;
    // an include in a file it reads, whose condition may depend on the worktree's git folder.
    void linkedWorktreeListedEveryTime_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind"); // "file" (with content), "link" (to such a file), "fifo", "removed"
        QTest::addColumn<QByteArray>("content");
        const QString commondir = QStringLiteral("repo/.git/worktrees/wt/commondir");
        const QString gitdir = QStringLiteral("repo/.git/worktrees/wt/gitdir");
        QTest::newRow("commondir a link") << commondir << "link" << QByteArray("../..\n");
        QTest::newRow("commondir a FIFO") << commondir << "fifo" << QByteArray();
        QTest::newRow("commondir missing") << commondir << "removed" << QByteArray();
        QTest::newRow("commondir past its cap") << commondir << "file" << QByteArray("../..") + QByteArray(5000, '/');
        QTest::newRow("commondir leaving for another repository")
            << commondir << "file" << QByteArray("../../../../other/.git\n");
        QTest::newRow("commondir naming the worktrees folder") << commondir << "file" << QByteArray("..\n");
        QTest::newRow("commondir with a blank git takes off") << commondir << "file" << QByteArray("../.. \n");
        QTest::newRow("commondir of two lines") << commondir << "file" << QByteArray("../..\n../..\n");
        QTest::newRow("gitdir a link") << gitdir << "link" << QByteArray("WT\n");
        QTest::newRow("gitdir missing") << gitdir << "removed" << QByteArray();
        QTest::newRow("gitdir naming another worktree") << gitdir << "file" << QByteArray("../../../../other/.git\n");
        QTest::newRow("includeIf gitdir: in the common config")
            << "repo/.git/config"
            << "file" << QByteArray("[includeIf \"gitdir:../repo/.git/worktrees/wt\"]\n\tpath = ../../x\n");
        QTest::newRow("include in config.worktree") << "repo/.git/worktrees/wt/config.worktree"
                                                    << "file" << QByteArray("[include]\n\tpath = x\n");
    }
    void linkedWorktreeListedEveryTime()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        CacheFixture fixture;
        addWorktree(fixture);
        test::run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), fixture.path("other")});
        content.replace("WT", fixture.path(QStringLiteral("wt/.git")).toUtf8());
        if (kind != u"file")
            fixture.put(file, QByteArray());
        if (kind == u"link") {
            fixture.put(QStringLiteral("target"), content);
            QVERIFY(QFile::link(fixture.path(QStringLiteral("target")), fixture.path(file)));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(fixture.path(file)).constData(), 0600), 0);
        } else if (kind == u"file") {
            fixture.put(file, content);
        }
        FilterDriverCache cache(GitConfigFiles::keyOf);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("wt")), 1);
        QCOMPARE(fixture.lookUp(cache, QStringLiteral("wt")), 2);
    }

    // Whoever asks while a folder is being listed waits for that listing: every caller has asked
    // (made its key) before the first listing may end, and still only one listing is made.
    void oneListingForCallersAtOnce()
    {
        CacheFixture fixture;
        constexpr int callers = 6;
        // The standard library's wait, which ThreadSanitizer follows (QWaitCondition's is not seen).
        std::mutex mutex;
        std::condition_variable changed;
        int keyed = 0;
        int listings = 0;
        FilterDriverCache cache([&](const QString& git, const QString& folder) {
            const auto key = GitConfigFiles::keyOf(git, folder);
            const std::lock_guard lock(mutex);
            ++keyed;
            changed.notify_all();
            return key;
        });
        const auto list = [&] {
            std::unique_lock lock(mutex);
            ++listings;
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return keyed >= callers; });
            return FilterDriverCache::Listing{{"only"}, {}};
        };
        const QString git = ToolLocator::find(QStringLiteral("git")).value_or(QString());
        std::vector<QList<QByteArray>> answers(callers);
        std::vector<std::thread> threads;
        for (int i = 0; i < callers; ++i)
            threads.emplace_back([&, i] { answers[i] = driversOf(cache, git, fixture.path("repo"), list); });
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(keyed, callers);
        QCOMPARE(listings, 1);
        for (const auto& answer : answers)
            QCOMPARE(answer, QList<QByteArray>{"only"});
    }

    // A listing that fails is kept by no one: the next caller lists on its own, and hears of the
    // failure only from its own listing.
    void failedListingIsNotKept()
    {
        CacheFixture fixture;
        FilterDriverCache cache(GitConfigFiles::keyOf);
        const QString git = ToolLocator::find(QStringLiteral("git")).value_or(QString());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 driversOf(cache, git, fixture.path("repo"), []() -> FilterDriverCache::Listing {
                                     throw std::runtime_error("cannot list");
                                 }));
        QCOMPARE(driversOf(cache, git, fixture.path("repo"),
                           [] {
                               return FilterDriverCache::Listing{{"later"}, {}};
                           }),
                 QList<QByteArray>{"later"});
    }
    // A listing that refuses the folder (one past its cap) is kept as names are: while every file
    // git reads holds the same bytes the look-up refuses in the same words and lists nothing; once
    // one changes it lists again, and the names it gives then hold.
    void refusalKeptWhileTheKeyHolds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("after"); // null: left as it is
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("listings");
        const QString refused = QStringLiteral("refused: git could not run in repo (too many names)");
        QTest::newRow("nothing changed") << "repo/.git/config" << QByteArray() << refused << 1;
        QTest::newRow("repository config changed")
            << "repo/.git/config" << QByteArray("[core]\n\tbare = false\n") << "names: lfs" << 2;
        QTest::newRow("config.worktree appears")
            << "repo/.git/config.worktree" << QByteArray("[a]\n\tb = 1\n") << "names: lfs" << 2;
        QTest::newRow("home config appears") << "home/.gitconfig" << QByteArray("[a]\n\tb = 1\n") << "names: lfs" << 2;
    }
    void refusalKeptWhileTheKeyHolds()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, after);
        QFETCH(QString, answer);
        QFETCH(int, listings);
        CacheFixture fixture;
        FilterDriverCache cache(GitConfigFiles::keyOf);
        int listed = 0;
        // Refuses once; a listing after that finds the names.
        const auto list = [&listed] {
            return ++listed == 1
                ? FilterDriverCache::Listing{{}, QStringLiteral("git could not run in repo (too many names)")}
                : FilterDriverCache::Listing{{"lfs"}, {}};
        };
        QCOMPARE(answerOf(cache, fixture.path("repo"), list),
                 QStringLiteral("refused: git could not run in repo (too many names)"));
        if (!after.isNull())
            fixture.put(file, after);
        QCOMPARE(answerOf(cache, fixture.path("repo"), list), answer);
        QCOMPARE(answerOf(cache, fixture.path("repo"), list), answer);
        QCOMPARE(listed, listings);
    }

    // A refusal of a folder whose files cannot be told is kept by no one either: every look-up
    // lists.
    void refusalWithoutKeyIsNotKept()
    {
        CacheFixture fixture;
        fixture.put(QStringLiteral("repo/.git/config"), "[include]\n\tpath = more.cfg\n");
        FilterDriverCache cache(GitConfigFiles::keyOf);
        int listed = 0;
        const auto list = [&listed] {
            ++listed;
            return FilterDriverCache::Listing{{}, QStringLiteral("refused")};
        };
        QCOMPARE(answerOf(cache, fixture.path("repo"), list), QStringLiteral("refused: refused"));
        QCOMPARE(answerOf(cache, fixture.path("repo"), list), QStringLiteral("refused: refused"));
        QCOMPARE(listed, 2);
    }

    // The cache holds 20,000 folders at most: past them it starts again, so a machine with more
    // repositories than a scan meets costs relistings, not memory without end.
    void pastItsFoldersTheCacheStartsAgain()
    {
        constexpr int bound = 20'000;
        FilterDriverCache cache([](const QString&, const QString&) { return std::optional<QByteArray>("same"); });
        int listings = 0;
        const auto list = [&] {
            ++listings;
            return FilterDriverCache::Listing{{"lfs"}, {}};
        };
        const auto folder = [](int i) { return QStringLiteral("/nowhere/%1").arg(i); };
        for (int i = 0; i < bound; ++i)
            driversOf(cache, QString(), folder(i), list);
        QCOMPARE(listings, bound);
        driversOf(cache, QString(), folder(0), list); // still kept
        QCOMPARE(listings, bound);
        driversOf(cache, QString(), folder(bound), list); // one folder more: the cache starts again
        driversOf(cache, QString(), folder(0), list);
        QCOMPARE(listings, bound + 2);
    }
};

TAVRIN_TEST(FilterDriverCacheTest)
#include "FilterDriverCacheTest.moc"

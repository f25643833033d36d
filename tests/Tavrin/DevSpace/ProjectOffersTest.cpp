/*
 * Checks which folders inside a project ProjectOffers proposes for removal, and when it spends a
 * git call to find out. The first test builds three repositories with allocated files and reads
 * the offers for them. The next compares two ways of listing ignored folders with one expected
 * list, and another replaces git by a recording fake and counts the listing calls. The last one
 * checks the age limit and the status parser on fixed input, without a repository.
 */
#include "Tavrin/DevSpace/ProjectOffers.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/BindMount.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

namespace {

// The size is what the caller states and is not measured here. The default of 400,000,000 bytes
// lies above the 300 MB floor, so a test that wants a project passed over states a smaller one.
ProjectOffers::ProjectInput inputOf(const test::GitRepo& repo, const QString& name, qint64 size = 400'000'000)
{
    return {repo.path(), name, std::nullopt, false, false, size};
}

// Gives the first match, or null when there is none. The pointer leads into the caller's vector,
// so that vector has to outlive it and stay unchanged.
const DiskOffer* offerOfKind(const std::vector<DiskOffer>& offers, DiskOffer::Kind kind, const QString& key)
{
    for (const DiskOffer& offer : offers)
        if (offer.kind == kind && offer.key == key)
            return &offer;
    return nullptr;
}

} // namespace

// The offers inside projects, with real git and du: build leftovers only where git ignores the
// whole folder, other large ignored folders to the Trash, and the project's state in each.
class ProjectOffersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildFilesAndIgnoredFolders()
    {
        const test::ToolFolder tools;
        test::GitRepo app;
        // web/ is ignored as a whole, yet the node_modules below it has to be found as a leftover
        // of its own.
        app.commit(u".gitignore"_qs, "node_modules/\nweb/\ndata/\n", u"start"_qs);
        test::allocateFile(app.file(u"node_modules/big.bin"_qs), 60'000'000);
        test::allocateFile(app.file(u"web/app/node_modules/lib.bin"_qs), 2'000'000);
        test::allocateFile(app.file(u"data/dump.bin"_qs), 510'000'000);
        // This small file is what adds the remark on key files to the offer for data/.
        test::writeFile(app.file(u"data/.env.local"_qs), "KEY=1\n");
        test::GitRepo vendored;
        vendored.commit(u".gitignore"_qs, "node_modules/\n", u"start"_qs);
        test::allocateFile(vendored.file(u"node_modules/big.bin"_qs), 60'000'000);
        test::writeFile(vendored.file(u"node_modules/keep.js"_qs), "kept");
        // The pattern covers this file, so a plain add would refuse it. Once it is tracked, git no
        // longer counts node_modules as ignored as a whole.
        vendored.git({u"add"_qs, u"-f"_qs, u"node_modules/keep.js"_qs});
        vendored.git({u"commit"_qs, u"-q"_qs, u"-m"_qs, u"vendor"_qs});
        test::GitRepo small;
        small.commit(u".gitignore"_qs, "node_modules/\n", u"start"_qs);
        test::allocateFile(small.file(u"node_modules/big.bin"_qs), 60'000'000);

        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The second list names projects whose build files are left out and the third holds
        // folders of open sessions; both are empty here and filled one at a time further down.
        const std::vector<DiskOffer> offers = ProjectOffers::projectFolders(
            {inputOf(app, u"App"_qs), inputOf(vendored, u"Vendored"_qs), inputOf(small, u"Small"_qs, 299'999'999)}, {},
            {}, {}, now);
        const DiskOffer* build = offerOfKind(offers, DiskOffer::Kind::buildFiles, app.path());
        QVERIFY(build);
        // Both folders go into one offer for the project: 60 MB in node_modules and 2 MB in
        // web/app/node_modules, in that order.
        QCOMPARE(build->leftovers.size(), std::size_t(2));
        QCOMPARE(build->leftovers.front().path, app.file(u"node_modules"_qs));
        QCOMPARE(build->detail,
                 u"build files: node_modules, web/app/node_modules \u00B7 no work recorded \u00B7 the next "
                 u"build creates them again"_qs);
        QCOMPARE(build->tier, DevSpace::Tier::wahrscheinlich);
        // A build offer is keyed by the project, an ignored folder by its own path. Its project
        // therefore has to be read from the repo field.
        const DiskOffer* data = offerOfKind(offers, DiskOffer::Kind::ignoredFolder, app.file(u"data"_qs));
        QVERIFY(data);
        QCOMPARE(data->repo, std::optional(app.path()));
        QCOMPARE(data->title, u"App: data"_qs);
        QVERIFY2(data->detail.endsWith(u" \u00B7 holds .env or key files \u00B7 goes to the Trash"_qs),
                 qPrintable(data->detail));
        // web/ holds only a leftover: what is its own is too small to offer.
        QVERIFY(!offerOfKind(offers, DiskOffer::Kind::ignoredFolder, app.file(u"web"_qs)));
        // A tracked file inside keeps the folder; a project under 300 MB is not looked at.
        QVERIFY(!offerOfKind(offers, DiskOffer::Kind::buildFiles, vendored.path()));
        // Small states 299,999,999 bytes, one below the floor. Its node_modules is as large as the
        // one in App, so the stated size alone makes the difference.
        QVERIFY(!offerOfKind(offers, DiskOffer::Kind::buildFiles, small.path()));

        // The session is open in web/, below the project folder, and still blocks the project. The
        // offer is made all the same and carries the reason, rather than disappearing.
        const std::vector<DiskOffer> blocked = ProjectOffers::projectFolders({inputOf(app, u"App"_qs)}, {},
                                                                             {app.path() + u"/web"_qs}, {}, now);
        QCOMPARE(offerOfKind(blocked, DiskOffer::Kind::buildFiles, app.path())->blocked,
                 std::optional(u"a session is open in it"_qs));
        // Naming the project in the second list drops its build files but not its other ignored
        // folders.
        const std::vector<DiskOffer> skipped = ProjectOffers::projectFolders({inputOf(app, u"App"_qs)}, {app.path()},
                                                                             {}, {}, now);
        QVERIFY(!offerOfKind(skipped, DiskOffer::Kind::buildFiles, app.path()));
        QVERIFY(offerOfKind(skipped, DiskOffer::Kind::ignoredFolder, app.file(u"data"_qs)));
    }

    // The folders git ignores as a whole, from the listing of ignored paths alone, are those that
    // git status lists, on real repositories.
    void ignoredFoldersAreThoseGitStatusLists_data()
    {
        // The first column becomes .gitignore, the next two are files to create, and the last
        // lists the folders in the order both readings have to return them.
        QTest::addColumn<QByteArray>("ignore");
        QTest::addColumn<QStringList>("untracked");
        QTest::addColumn<QStringList>("tracked");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a folder ignored by name")
            << QByteArray("node_modules/\n") << QStringList{u"node_modules/pkg/a.js"_qs} << QStringList{}
            << QStringList{u"node_modules"_qs};
        // No pattern names logs/ itself: it counts because both files in it match *.log.
        QTest::newRow("a folder holding only ignored files")
            << QByteArray("*.log\n") << QStringList{u"logs/a.log"_qs, u"logs/b.log"_qs} << QStringList{}
            << QStringList{u"logs"_qs};
        // keep.txt matches no pattern, so removing mixed/ would take a file that git does not
        // ignore.
        QTest::newRow("an untracked file beside the ignored ones")
            << QByteArray("*.log\n") << QStringList{u"mixed/a.log"_qs, u"mixed/keep.txt"_qs} << QStringList{}
            << QStringList{};
        QTest::newRow("a tracked file inside an ignored folder")
            << QByteArray("vendor/\n") << QStringList{u"vendor/other.txt"_qs} << QStringList{u"vendor/kept.txt"_qs}
            << QStringList{};
        // The outermost folder is named, web and not web/node_modules, because web holds nothing
        // else.
        QTest::newRow("an ignored folder inside one that holds nothing else")
            << QByteArray("node_modules/\n") << QStringList{u"web/node_modules/x.js"_qs} << QStringList{}
            << QStringList{u"web"_qs};
        // The tracked src/m.py keeps src/ out of the list, so the search has to go one level down
        // to src/__pycache__.
        QTest::newRow("ignored folders beside tracked files")
            << QByteArray("build/\n__pycache__/\n") << QStringList{u"build/o"_qs, u"src/__pycache__/m.pyc"_qs}
            << QStringList{u"src/m.py"_qs} << QStringList{u"build"_qs, u"src/__pycache__"_qs};
        QTest::newRow("a name with a space") << QByteArray("build/\n") << QStringList{u"sp ace/build/o"_qs}
                                             << QStringList{u"sp ace/m.c"_qs} << QStringList{u"sp ace/build"_qs};
        // In its line format git would put such names in quotes with escapes. The listing has to
        // be read in the form that ends each path with a NUL byte.
        QTest::newRow("names git quotes in lines")
            << QByteArray("build/\n") << QStringList{u"caf\u00E9/build/o"_qs, u"two\nlines/build/o"_qs}
            << QStringList{u"caf\u00E9/m.c"_qs, u"two\nlines/m.c"_qs}
            << QStringList{u"caf\u00E9/build"_qs, u"two\nlines/build"_qs};
    }
    void ignoredFoldersAreThoseGitStatusLists()
    {
        QFETCH(QByteArray, ignore);
        QFETCH(QStringList, untracked);
        QFETCH(QStringList, tracked);
        QFETCH(QStringList, expected);
        const test::ToolFolder tools;
        test::GitRepo repo;
        repo.commit(u".gitignore"_qs, ignore, u"start"_qs);
        for (const QString& file : tracked) {
            test::writeFile(repo.file(file), "kept");
            repo.git({u"add"_qs, u"-f"_qs, file});
        }
        // Without a tracked file there is nothing staged, and git refuses an empty commit.
        if (!tracked.isEmpty())
            repo.git({u"commit"_qs, u"-q"_qs, u"-m"_qs, u"tracked"_qs});
        for (const QString& file : untracked)
            test::writeFile(repo.file(file), "x");
        // An empty ignored folder is listed by neither.
        QDir().mkpath(repo.file(u"node_modules/empty"_qs));
        // With -z the paths come raw and separated by NUL bytes; the conversion goes by the
        // array's length, so those bytes stay in the string.
        const QString status = QString::fromUtf8(
            repo.git({u"status"_qs, u"--porcelain"_qs, u"-z"_qs, u"--ignored"_qs, u"--untracked-files=normal"_qs}));
        // The first check parses the status text just read; the second lets ProjectOffers ask git
        // by itself. Both have to give the same folders in the same order.
        QCOMPARE(ProjectOffers::ignoredFolders(status), expected);
        QCOMPARE(ProjectOffers::ignoredFoldersIn(repo.path()), std::optional(expected));
    }

    // Git is asked about a project only when its tree is large enough for one of its offers: build
    // files (unless it is dormant) or another ignored folder. Each row is one project, whose git
    // here answers nothing and records that it was asked.
    void gitIsAskedOnlyWhereAnOfferFits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("dormant");
        // The column holds "path", "link", "mount" or "link to mount"; the test reads just its
        // beginning and its end.
        QTest::addColumn<QString>("reachedAs");
        QTest::addColumn<bool>("asked");
        QTest::newRow("too small for any offer") << u"app"_qs << qint64(2'000'000) << false << u"path"_qs << false;
        QTest::newRow("large enough for build files") << u"app"_qs << qint64(60'000'000) << false << u"path"_qs << true;
        // The same 60 MB are enough in the row above. A dormant project gets no build offer, which
        // leaves the larger limit for an ignored folder, and 510 MB pass that one.
        QTest::newRow("dormant: too small for an ignored folder")
            << u"app"_qs << qint64(60'000'000) << true << u"path"_qs << false;
        QTest::newRow("dormant: large enough for an ignored folder")
            << u"app"_qs << qint64(510'000'000) << true << u"path"_qs << true;
        QTest::newRow("a name with a space, small")
            << u"my app"_qs << qint64(2'000'000) << false << u"path"_qs << false;
        QTest::newRow("a name with a space") << u"my app"_qs << qint64(60'000'000) << false << u"path"_qs << true;
        QTest::newRow("a name with a line feed")
            << u"two\nlines"_qs << qint64(60'000'000) << false << u"path"_qs << true;
        // Handed to a command as it stands, such a name could be taken for an option.
        QTest::newRow("a name with a leading dash") << u"-app"_qs << qint64(60'000'000) << false << u"path"_qs << true;
        // Measuring the link itself would give next to nothing, so the size has to be that of the
        // folder it leads to.
        QTest::newRow("reached through a link") << u"app"_qs << qint64(60'000'000) << false << u"link"_qs << true;
        QTest::newRow("its files on a mount inside it")
            << u"app"_qs << qint64(60'000'000) << false << u"mount"_qs << true;
        QTest::newRow("reached through a link, its files on a mount inside it")
            << u"app"_qs << qint64(60'000'000) << false << u"link to mount"_qs << true;
    }
    void gitIsAskedOnlyWhereAnOfferFits()
    {
        QFETCH(QString, name);
        QFETCH(qint64, bytes);
        QFETCH(bool, dormant);
        QFETCH(QString, reachedAs);
        QFETCH(bool, asked);
        const test::ToolFolder tools(QStringList{});
        tools.addFake(u"git"_qs, QString());
        const QTemporaryDir home(test::homeDir() + u"/projects-XXXXXX"_qs);
        const QString project = home.path() + u'/' + name;
        QVERIFY(QDir().mkpath(project + u"/src"_qs));
        test::writeFile(project + u"/src/main.c"_qs, "int main() {}\n");
        // Declared after the temporary folder, so it is destroyed first, before that folder is
        // deleted.
        std::unique_ptr<test::BindMount> mount;
        QString looked = project;
        if (reachedAs.endsWith(u"mount"_qs)) {
            // The large file lies beside the project and can be seen inside it only through the
            // mount. A measurement that stays on one mount would miss it.
            test::allocateFile(home.path() + u"/elsewhere/big.bin"_qs, bytes);
            QVERIFY(QDir().mkpath(project + u"/node_modules"_qs));
            mount = std::make_unique<test::BindMount>(home.path() + u"/elsewhere"_qs, project + u"/node_modules"_qs);
            // Where the system does not allow the mount, the row is skipped instead of failing.
            if (!mount->failure().isEmpty())
                QSKIP(qPrintable(mount->failure()));
        } else {
            test::allocateFile(project + u"/node_modules/big.bin"_qs, bytes);
        }
        // "link to mount" matches here and in the mount branch above, so that row gets both.
        if (reachedAs.startsWith(u"link"_qs)) {
            looked = home.path() + u"/linked"_qs;
            QVERIFY(QFile::link(project, looked));
        }
        // The stated size is 400 MB in each row, above the floor, so what decides is the tree as
        // measured on disk.
        ProjectOffers::ProjectInput input{looked, name, std::nullopt, false, dormant, 400'000'000};
        const std::vector<DiskOffer> offers = ProjectOffers::projectFolders({input}, {}, {}, {},
                                                                            QDateTime::currentDateTimeUtc());
        // The fake git prints nothing, so there are no offers even where it was asked. The
        // difference between the rows shows only in the recorded calls.
        QVERIFY(offers.empty());
        // The git launcher's reading of the filter drivers goes before each run; the listing is asked once.
        const QStringList calls = tools.calls(u"git"_qs);
        QCOMPARE(std::count_if(calls.begin(), calls.end(),
                               [](const QString& call) { return call.contains(u" ls-files "_qs); }),
                 asked ? 1 : 0);
    }

    void stepsAndListings()
    {
        // A fixed moment keeps the limits below exact to the second.
        const QDateTime now(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
        // The limit is 14 days, or 1,209,600 seconds: exactly that long ago already counts as
        // wahrscheinlich, one second less is still inGebrauch.
        QCOMPARE(ProjectOffers::projectStep(now.addDays(-14), std::nullopt, now).tier, DevSpace::Tier::wahrscheinlich);
        QCOMPARE(ProjectOffers::projectStep(now.addSecs(-1'209'599), std::nullopt, now).tier,
                 DevSpace::Tier::inGebrauch);
        // A running program sets tier and block by itself, although no time of work is known.
        const ProjectOffers::Step open = ProjectOffers::projectStep(std::nullopt, u"vim is running in it"_qs, now);
        QCOMPARE(open.tier, DevSpace::Tier::inGebrauch);
        QCOMPARE(open.blocked, std::optional(u"vim is running in it"_qs));
        QCOMPARE(open.when, u"no work recorded"_qs);
        // Of the five entries, .env is a file, as it lacks the closing slash, and new/ is
        // untracked rather than ignored. The quotes around the last name belong to it and stay,
        // since this form of the listing does not quote.
        QCOMPARE(ProjectOffers::ignoredFolders(u"!! build/\0!! .env\0?? new/\0!! with space/\0!! \"quoted\"/\0"_qs),
                 (QStringList{u"build"_qs, u"with space"_qs, u"\"quoted\""_qs}));
    }
};

TAVRIN_TEST(ProjectOffersTest)
#include "ProjectOffersTest.moc"

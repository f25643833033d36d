/*
 * Lays out real application files and folders below the tests' home and system root, scans them
 * with AppOffers::apps and looks up the resulting offers by path. The scan gets its folders, the
 * home, the path of Tavrin's own program and the current time as arguments, so the ages come out
 * the same on any day. The package lists, the check whether a folder may be removed and the match
 * of a process line to an application are also tested directly. The tests share one home and one
 * system root, so what one of them creates has to be gone before the next one runs.
 */
#include "Tavrin/DevSpace/AppOffers.h"
#include "Tavrin/DevSpace/DpkgFileLists.h"
#include "Tavrin/DevSpace/OfferRecheck.h"
#include "Tavrin/DevSpace/RemovalRights.h"
#include "common/Locations.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/SpawnedTestChild.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace tavrin;

namespace {

// Enough to be offered: the tests see 210,000,000 bytes offered and 100,000,000 left out, so the
// limit lies between the two.
constexpr qint64 large = 210'000'000;

QString home()
{
    return test::homeDir();
}

// Null when nothing was offered at that path. The pointer leads into the vector, so it must not
// outlive the vector or a change to it.
const DiskOffer* offerAt(const std::vector<DiskOffer>& offers, const QString& key)
{
    const auto found = std::find_if(offers.begin(), offers.end(),
                                    [&key](const DiskOffer& offer) { return offer.key == key; });
    return found == offers.end() ? nullptr : &*found;
}

} // namespace

// Unused applications on real files: large AppImages and /opt-style folders, judged by their
// last start or their data's last change, kept back while running or when they are Tavrin.
class AppOffersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and after each row of a table. Without it an application left by one
    // row would turn up in the next row's scan and upset its counts.
    void cleanup()
    {
        for (const char* folder : {"/Applications", "/opt", "/.config", "/rights", "/locked"})
            QDir(home() + folder).removeRecursively();
        QDir(locations::systemPath("/opt")).removeRecursively();
        QDir(locations::systemPath("/var/lib/dpkg")).removeRecursively();
    }

    void theSystemsAppsAreReadUnderTheSystemRoot()
    {
        // The tests' system root stands for "/": the machine's own /opt is never listed.
        test::writeFile(locations::systemPath("/opt/Fixture/bin/tool"), "x");
        // The same two steps as a scan: first the folders that hold applications, then the
        // applications found in them.
        const QStringList found = AppOffers::candidates(AppOffers::appFolders(home()));
        QVERIFY2(found.contains(locations::systemPath("/opt/Fixture")), qPrintable(found.join(", ")));
        // The slash after each root keeps a sibling folder whose name only starts alike from
        // passing as inside it.
        for (const QString& app : found)
            QVERIFY2(app.startsWith(locations::systemRoot() + "/") || app.startsWith(home() + "/"), qPrintable(app));
    }

    // Each line of a package's list is a path as its bytes stand; a folder counts as installed
    // when the list names it or something inside it, never a sibling that only starts alike.
    void packageListsNameTheirPaths_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArrayList>("paths");
        QTest::addColumn<QList<bool>>("named");
        const QByteArrayList app{"/opt/app"};
        QTest::newRow("the folder itself") << QByteArray("/.\n/opt\n/opt/app\n") << app << QList<bool>{true};
        QTest::newRow("a file inside") << QByteArray("/opt/app/bin/tool\n") << app << QList<bool>{true};
        // "/opt/app-beta" starts with "/opt/app" but goes on with a dash, where a folder's own
        // content would go on with a slash; "/opt/ap" ends too early.
        QTest::newRow("a sibling that starts alike")
            << QByteArray("/opt/app-beta\n/opt/apps/x\n/opt/ap\n") << app << QList<bool>{false};
        // A list may stop without a line feed, and its last path still counts.
        QTest::newRow("the last line without its end")
            << QByteArray("/usr/bin/x\n/opt/app") << app << QList<bool>{true};
        // A match has to begin where the line begins: the leading blank belongs to the path, and
        // "/x/opt/app" is another folder.
        QTest::newRow("part of a line") << QByteArray(" /opt/app\n/x/opt/app\n") << app << QList<bool>{false};
        QTest::newRow("empty") << QByteArray() << app << QList<bool>{false};
        // The byte E9 alone and the pair C3 A9 can stand for the same letter, yet they name two
        // different folders on disk. So the comparison goes by bytes and no text decoding may come
        // between.
        QTest::newRow("several, blank, dash and bytes not UTF-8")
            << QByteArray("/opt/-my app/lib\n/opt/caf\xe9\n")
            << QByteArrayList{"/opt/-my app", "/opt/caf\xe9", "/opt/caf\xc3\xa9", "/opt/my app"}
            << QList<bool>{true, true, false, false};
    }
    void packageListsNameTheirPaths()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArrayList, paths);
        QFETCH(QList<bool>, named);
        // One flag per path, at the same index; markNamed sets the flag of each path the list
        // names.
        std::vector<bool> found(std::size_t(paths.size()), false);
        DpkgFileLists::markNamed(list, std::vector<QByteArray>(paths.begin(), paths.end()), found);
        QCOMPARE(QList<bool>(found.begin(), found.end()), named);
    }

    // Three folders of the same size differ only in what the package database says about them, so
    // size cannot explain which ones are missing from the offers.
    void aFolderAPackageInstalledIsNotOffered()
    {
        const QString opt = home() + "/opt";
        const QString info = locations::systemPath("/var/lib/dpkg/info");
        test::allocateFile(opt + "/packaged/lib.bin", large);
        test::allocateFile(opt + "/own/lib.bin", large);
        test::allocateFile(opt + "/diverted/lib.bin", large);
        // One package's list names a file inside one folder; another one's only a sibling of the
        // second that starts alike; a diversion names the third.
        test::writeFile(info + "/vendor-app:amd64.list", ("/.\n" + opt + "/packaged/lib.bin\n").toUtf8());
        // "own-data" shares its first letters with "own" and must not hold that folder back.
        test::writeFile(info + "/other.list", (opt + "/own-data/x\n").toUtf8());
        // This file names the folder exactly but does not end in .list, so it must not count as a
        // package's file list.
        test::writeFile(info + "/unrelated.md5sums", (opt + "/own\n").toUtf8());
        // dpkg keeps three lines for each diversion: the diverted path, the path it is moved to
        // and the package that asked for it.
        test::writeFile(locations::systemPath("/var/lib/dpkg/diversions"),
                        (opt + "/diverted\n" + opt + "/diverted.real\nvendor-app\n").toUtf8());
        const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());
        const std::vector<DiskOffer> offers = AppOffers::apps({opt}, home(), {}, now);
        QVERIFY(!offerAt(offers, opt + "/packaged"));
        QVERIFY(!offerAt(offers, opt + "/diverted"));
        QVERIFY(offerAt(offers, opt + "/own"));
        // A package that took the other folder over since the scan keeps it at the removal.
        const DiskOffer* own = offerAt(offers, opt + "/own");
        OfferRecheck::Context context;
        context.home = home();
        // An empty optional means that nothing speaks against the removal. It is checked before
        // the new list appears, so the refusal below can only come from that list.
        QCOMPARE(OfferRecheck::recheck(*own, context), std::optional<QString>());
        test::writeFile(info + "/late.list", (opt + "/own\n").toUtf8());
        QCOMPARE(OfferRecheck::recheck(*own, context), std::optional<QString>("a system package installed it"));
        // Taken away again so that the FIFO is the one thing left that can empty the next result.
        QFile::remove(info + "/late.list");
        // A list that cannot be read (here a FIFO, which is never opened to wait) proves nothing:
        // nothing is offered.
        QVERIFY(::mkfifo(QFile::encodeName(info + "/stuck.list").constData(), 0644) == 0);
        QVERIFY(AppOffers::apps({opt}, home(), {}, now).empty());
        // Without a package database nothing was installed by a package.
        QVERIFY(QDir(locations::systemPath("/var/lib/dpkg")).removeRecursively());
        // The packaged and the diverted folder are offered now as well, which shows that the
        // database alone had held them back.
        QCOMPARE(AppOffers::apps({opt}, home(), {}, now).size(), std::size_t(3));
    }

    // The process table is read only for applications large enough to be offered; a name with a
    // blank and a leading dash is offered by its whole path.
    void onlyLargeApplicationsAreLookedUp_data()
    {
        // The leading dash and the blank in these names would break a tool call that passed them
        // as bare words.
        QTest::addColumn<QStringList>("smallApps");
        QTest::addColumn<QStringList>("largeApps");
        QTest::newRow("a small one beside a large one") << QStringList{"-tiny app"} << QStringList{"-big app"};
        QTest::newRow("only small ones") << QStringList{"-tiny app", "other"} << QStringList{};
        QTest::newRow("only large ones") << QStringList{} << QStringList{"one", "two"};
    }
    void onlyLargeApplicationsAreLookedUp()
    {
        QFETCH(QStringList, smallApps);
        QFETCH(QStringList, largeApps);
        const test::ToolFolder tools{QStringList{}};
        // The fake ps stands in for the real process table: its line matches none of the
        // applications here, and its calls are recorded for the check at the end.
        tools.addFake("ps", "/usr/bin/sleep 300\n", 0);
        const QString opt = home() + "/opt";
        for (const QString& app : smallApps)
            test::allocateFile(opt + "/" + app + "/lib.bin", 100'000'000);
        QStringList largePaths;
        for (const QString& app : largeApps) {
            test::allocateFile(opt + "/" + app + "/lib.bin", large);
            largePaths.append(opt + "/" + app);
        }
        const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());
        const std::vector<DiskOffer> offers = AppOffers::apps({opt}, home(), {}, now);
        QStringList offered;
        for (const DiskOffer& offer : offers)
            offered.append(offer.key);
        // Compares the order too: offers come in the order the applications are listed here.
        QCOMPARE(offered, largePaths);
        // One reading of the process table serves both applications of the last row, and with none
        // large enough there is no reading at all.
        QCOMPARE(tools.calls("ps").size(), largePaths.isEmpty() ? 0 : 1);
    }

    // Puts one application for each outcome side by side and judges them in a single scan: long
    // unused, recently used, too small, no record, Tavrin itself and running.
    void judgesEachLargeApplication()
    {
        // Every time the judgement reads is stamped from this clock.
        const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());
        const QString apps = home() + "/Applications";
        const QString opt = home() + "/opt";
        test::allocateFile(apps + "/Old.AppImage", large);
        // 100 days without a start make it a likely candidate, while the 89 days of Fresh.AppImage
        // still count as in use, so the limit lies between the two.
        test::stampFile(apps + "/Old.AppImage", now.addDays(-100));
        test::allocateFile(apps + "/Fresh.AppImage", large);
        test::stampFile(apps + "/Fresh.AppImage", now.addDays(-89));
        test::allocateFile(apps + "/Small.AppImage", 1000);
        test::writeFile(apps + "/notes.txt", "not an application");
        test::allocateFile(opt + "/tool/lib.bin", large);
        test::allocateFile(opt + "/quiet/lib.bin", large);
        test::writeFile(home() + "/.config/tool/settings.ini", "x");
        // Stamped after settings.ini is written, because creating a file inside a folder sets the
        // folder's own time to the present.
        test::stampFile(home() + "/.config/tool", now.addDays(-3));
        QVERIFY(QDir().mkpath(home() + "/.config/autostart"));
        // Shares its base name with Old.AppImage, which is what adds the Autostart hint to that
        // offer's detail.
        test::writeFile(home() + "/.config/autostart/Old.desktop", "[Desktop Entry]\n");
        test::allocateFile(opt + "/self/lib.bin", large);
        test::allocateFile(opt + "/runner/lib.bin", large);
        // A copy of sleep gives a real process whose program file lies inside the folder; 300
        // seconds are far more than the scan takes.
        QVERIFY(QFile::copy("/bin/sleep", opt + "/runner/sleep"));
        auto child = std::make_unique<test::SpawnedTestChild>(opt + "/runner/sleep", QStringList{"300"});
        QVERIFY2(child->failure().isEmpty(), qPrintable(child->failure()));

        // The folder "nowhere" does not exist and must simply add nothing. The program path inside
        // "self" is not on the disk either: that it lies in the folder is enough to mark it as
        // Tavrin.
        const std::vector<DiskOffer> offers = AppOffers::apps({apps, opt, home() + "/nowhere"}, home(),
                                                              opt + "/self/bin/tavrin", now);
        // The process has to live until the scan has returned, or "runner" would not be seen as
        // running.
        child.reset();
        // Old, Fresh, tool, quiet, self and runner; the small AppImage and the text file are left
        // out.
        QCOMPARE(offers.size(), std::size_t(6));
        const DiskOffer* old = offerAt(offers, apps + "/Old.AppImage");
        QVERIFY(old);
        QCOMPARE(old->title, QString("Old"));
        QCOMPARE(old->tier, DevSpace::Tier::wahrscheinlich);
        QCOMPARE(old->area, QString("programme"));
        // Disk space is given out in whole blocks, so the measured size may lie a little above
        // what was asked for.
        QVERIFY(old->bytes >= large);
        QVERIFY2(old->detail.startsWith("last opened "), qPrintable(old->detail));
        QVERIFY2(old->detail.endsWith(" · starts something in the background, check Autostart · goes to the Trash, "
                                      "its data stays"),
                 qPrintable(old->detail));
        QCOMPARE(offerAt(offers, apps + "/Fresh.AppImage")->tier, DevSpace::Tier::inGebrauch);
        QVERIFY(!offerAt(offers, apps + "/Small.AppImage"));
        const DiskOffer* tool = offerAt(offers, opt + "/tool");
        QCOMPARE(tool->tier, DevSpace::Tier::inGebrauch);
        QVERIFY2(tool->detail.startsWith("its data last changed "), qPrintable(tool->detail));
        const DiskOffer* quiet = offerAt(offers, opt + "/quiet");
        // Nothing shows when it last ran, and a missing record is not taken as a sign of disuse:
        // it is listed, but in the tier for things in use.
        QCOMPARE(quiet->detail,
                 QString("no record of when it last ran, so no suggestion · goes to the Trash, its data "
                         "stays"));
        QCOMPARE(quiet->tier, DevSpace::Tier::inGebrauch);
        QCOMPARE(offerAt(offers, opt + "/self")->blocked, std::optional<QString>("Tavrin itself"));
        const DiskOffer* runner = offerAt(offers, opt + "/runner");
        QCOMPARE(runner->blocked, std::optional<QString>("running right now"));
        // For a blocked application the reason replaces the whole detail, so the text about the
        // Trash is gone.
        QCOMPARE(runner->detail, QString("running right now"));
        QCOMPARE(runner->tier, DevSpace::Tier::inGebrauch);
    }

    // What this user cannot remove is shown with the reason, never offered as going to the
    // Trash; root passes every such check, so the case runs as an unprivileged user.
    void whatTheUserCannotRemoveIsNotOffered_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refused");
        QTest::newRow("the user's own") << "rights/mine" << QString();
        QTest::newRow("in a read-only folder") << "locked/app"
                                               << "read-only, so it cannot be removed from here";
        QTest::newRow("root's") << "/usr/bin"
                                << "belongs to root, so only an administrator can remove it";
        // Never created: a path that does not exist is not refused here.
        QTest::newRow("gone") << "rights/gone" << QString();
    }
    void whatTheUserCannotRemoveIsNotOffered()
    {
        if (geteuid() == 0) {
            // Starts this same test function again in a child without root's rights; an empty text
            // means that the child passed.
            const QString failure = test::failureUnprivileged("AppOffersTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QFETCH(QString, path);
        QFETCH(QString, refused);
        QVERIFY(QDir().mkpath(home() + "/rights/mine"));
        // Filled before the folder turns read-only below; afterwards nothing could be created in
        // it.
        test::allocateFile(home() + "/locked/app/lib.bin", large);
        // A path that starts with a slash, such as /usr/bin, is taken as it stands; the others lie
        // below the home.
        const QString checked = path.startsWith('/') ? path : home() + "/" + path;
        const test::ReadOnlyFolder locked(home() + "/locked");
        QVERIFY(locked.isReadOnly());
        // No refusal is an empty optional, turned into an empty string here so that it compares
        // with the table's column.
        QCOMPARE(RemovalRights::refused(checked).value_or(QString()), refused);
        // The other rows have no large application in a folder of its own to scan, so they end
        // with the direct check.
        if (path != "locked/app")
            return;
        const std::vector<DiskOffer> offers = AppOffers::apps({home() + "/locked"}, home(), {},
                                                              QDateTime::currentDateTimeUtc());
        QCOMPARE(offers.size(), std::size_t(1));
        QCOMPARE(offers.front().blocked, std::optional(refused));
        QCOMPARE(offers.front().detail, refused);
        QCOMPARE(offers.front().tier, DevSpace::Tier::inGebrauch);
    }

    // A process line belongs to the application when its path is followed by the end of the line,
    // a blank or a slash.
    void runsFrom_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("runs");
        QTest::newRow("the file itself") << "/a/App.AppImage" << true;
        QTest::newRow("with arguments") << "/a/App.AppImage --flag" << true;
        QTest::newRow("inside its folder") << "/a/App.AppImage/bin/x" << true;
        // The whole path matches, but a further character follows it, so this is another file.
        QTest::newRow("a longer name") << "/a/App.AppImage2" << false;
        // The same file name in another folder is another program.
        QTest::newRow("elsewhere") << "/usr/bin/App.AppImage" << false;
    }
    void runsFrom()
    {
        QFETCH(QString, line);
        QFETCH(bool, runs);
        QCOMPARE(AppOffers::runsFrom("/a/App.AppImage", {line}), runs);
    }
};

TAVRIN_TEST(AppOffersTest)

#include "AppOffersTest.moc"

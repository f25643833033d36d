/*
 * Checks how folder sizes are gathered and how they are shared out among the disk areas. The
 * attribution tests pass hand-written size maps through inputs() to DiskMap::attribute() and
 * compare area totals and single rows, the latter through rowBytes(). The walk tests build small
 * folder trees under test::homeDir() and use bounds rather than exact sizes, because the file
 * system decides what a folder really occupies. The remaining tests give fixed text or paths to
 * the du parser, the swap table reader and the depth rule. Environment variables redirect tools
 * and the system root, so they must not outlive the test that sets them.
 */
#include "Tavrin/Disk/DiskMapMeasure.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/support/BindMount.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

const QString measuredHome = "/home/u";

// Leaves outside, swapFiles and dataUsed at their defaults; a test about system folders sets them
// on the result before attributing.
DiskMap::Inputs inputs(DiskMap::Sizes sizes, QStringList watch = {})
{
    DiskMap::Inputs in;
    in.home = measuredHome;
    in.sizes = std::move(sizes);
    in.watchFolders = std::move(watch);
    return in;
}

// Returns -1 when the area has no row for exactly this path, which keeps a missing row distinct
// from a row of 0 bytes.
qint64 rowBytes(const DiskMapReport& report, DiskArea area, const QString& path)
{
    for (const DiskMapEntry& entry : report.entries(area))
        if (entry.path == path)
            return entry.bytes;
    return -1;
}

// du's NUL-ended records.
QString records(const QStringList& texts)
{
    // join() only puts a NUL between texts, so one more is appended to end the last record.
    return texts.join(QChar(u'\0')) + QChar(u'\0');
}

// A du standing in for the real one: prints its lines and ends as told.
QString fakeDu(const QTemporaryDir& bin, const QByteArray& script)
{
    // The file has to be called du, since tests hand over its folder through TAVRIN_TOOL_PATH and
    // not the file itself. Without the owner's execute bit it could not be started.
    const QString path = bin.path() + "/du";
    test::writeFile(path, "#!/bin/sh\n" + script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// The home and system walks with du and the attribution of their sizes to the areas.
class DiskMapMeasureTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and data row, also when a failed check has
    // returned early, so a fake tool folder cannot leak into the next test.
    void cleanup() { qunsetenv("TAVRIN_TOOL_PATH"); }

    void parseDu_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<DiskMap::Sizes>("sizes");
        // The counts are in KiB and the map holds bytes: 4 becomes 4 * 1024 = 4096 and 12 becomes
        // 12288.
        QTest::newRow("records") << records({"4\t/a", "12\t/a/b"}) << DiskMap::Sizes{{"/a", 4096}, {"/a/b", 12288}};
        QTest::newRow("later record wins") << records({"4\t/a", "8\t/a"}) << DiskMap::Sizes{{"/a", 8192}};
        // A count that is no number, an empty count and a record without a tab are dropped one by
        // one; the good record after them still yields 2 * 1024 = 2048, with the space in its path
        // intact.
        QTest::newRow("bad records skipped")
            << records({"x\t/a", "\t/b", "no tab", "2\t/c d"}) << DiskMap::Sizes{{"/c d", 2048}};
        // Only the first tab separates count and path. This text also lacks the closing NUL, and
        // its record still counts.
        QTest::newRow("tab in path kept") << "1\t/a\tb" << DiskMap::Sizes{{"/a\tb", 1024}};
        QTest::newRow("line feed in path kept") << records({"2048\t/two\nlines", "4\t/two"})
                                                << DiskMap::Sizes{{"/two\nlines", 2048 * 1024}, {"/two", 4096}};
        // Splitting at line feeds would turn this one record into two: /two with 2 MiB and an
        // invented /x with 4 KiB.
        QTest::newRow("a path like a record")
            << records({"2048\t/two\n4\t/x"}) << DiskMap::Sizes{{"/two\n4\t/x", 2048 * 1024}};
    }
    void parseDu()
    {
        QFETCH(QString, output);
        QFETCH(DiskMap::Sizes, sizes);
        QCOMPARE(DiskUsage::parseDu(output), sizes);
    }

    // A folder whose name holds a line feed is measured as one folder, and the folder named like
    // its first line keeps its own size.
    void walkKeepsNamesWithLineFeedsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("two lines") << "two\nlines";
        // Read line by line, the second half would pass for a record of its own, with count 9999
        // and path x. The prefix check at the end of the test would catch such a key.
        QTest::newRow("second line like a record") << "two\n9999\tx";
        QTest::newRow("ending in a line feed") << "two\n";
    }
    void walkKeepsNamesWithLineFeedsWhole()
    {
        QFETCH(QString, name);
        QTemporaryDir tree(test::homeDir() + "/walk-XXXXXX");
        test::fill(tree.path() + "/" + name, 2048);
        test::fill(tree.path() + "/two", 4);
        const DiskMap::Sizes sizes = DiskMap::walk({tree.path()}, 1, 60);
        QVERIFY2(sizes.value(tree.path() + "/" + name) >= 2048 * 1024, qPrintable(QString::number(sizes.size())));
        // The 2 MiB of the neighbour whose name begins with the same line must not land here; 4
        // KiB plus overhead stays far below the limit.
        QVERIFY(sizes.value(tree.path() + "/two") < 1024 * 1024);
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            QVERIFY2(it.key().startsWith(tree.path()), qPrintable(it.key()));
    }

    void homeDepth_data()
    {
        QTest::addColumn<QStringList>("watch");
        QTest::addColumn<int>("depth");
        // The expected depth is the number of path pieces of the deepest watch folder below home
        // plus one, so that the projects inside it get sizes too, but at least 3 and at most 5.
        QTest::newRow("none") << QStringList{} << 3;
        // Its five pieces would reach the cap, but a folder outside home does not count.
        QTest::newRow("outside home") << QStringList{"/srv/code/a/b/c"} << 3;
        QTest::newRow("shallow") << QStringList{measuredHome + "/Code"} << 3;
        QTest::newRow("four pieces") << QStringList{measuredHome + "/a/b/c/d"} << 5;
        QTest::newRow("capped") << QStringList{measuredHome + "/a/b/c/d/e"} << 5;
        // Three pieces give 3 + 1 = 4: the slash at the end adds no piece, and the shallower
        // second folder does not lower the result.
        QTest::newRow("three pieces") << QStringList{measuredHome + "/a/b/c/", measuredHome + "/x"} << 4;
    }
    void homeDepth()
    {
        QFETCH(QStringList, watch);
        QFETCH(int, depth);
        QCOMPARE(DiskMap::homeDepth(measuredHome, watch), depth);
    }

    void nestedWatchFoldersCountEachProjectOnce()
    {
        // Code's 60 consist of work (40) and a (20). Since work is a watch folder itself, its
        // project p could be counted a second time, which would raise the total to 100.
        const auto report = DiskMap::attribute(inputs({{measuredHome, 100},
                                                       {measuredHome + "/Code", 60},
                                                       {measuredHome + "/Code/work", 40},
                                                       {measuredHome + "/Code/work/p", 40},
                                                       {measuredHome + "/Code/a", 20}},
                                                      {measuredHome + "/Code", measuredHome + "/Code/work"}));
        QCOMPARE(report.bytes(DiskArea::projekte), 60);
        // The inner watch folder appears as a row of the outer one, and therefore p below it gets
        // none.
        QCOMPARE(rowBytes(report, DiskArea::projekte, measuredHome + "/Code/work"), 40);
        QCOMPARE(rowBytes(report, DiskArea::projekte, measuredHome + "/Code/work/p"), -1);
        QCOMPARE(report.bytes(DiskArea::sonstiges), 40);
    }

    void projectsInsideDocumentsAreTakenOutOfIt()
    {
        const auto report = DiskMap::attribute(inputs({{measuredHome, 100},
                                                       {measuredHome + "/Documents", 70},
                                                       {measuredHome + "/Documents/Code", 50},
                                                       {measuredHome + "/Documents/Code/p", 50}},
                                                      {measuredHome + "/Documents/Code"}));
        QCOMPARE(rowBytes(report, DiskArea::projekte, measuredHome + "/Documents/Code/p"), 50);
        // 70 for Documents less the 50 already claimed by the project leaves 20; home then keeps
        // 100 - 50 - 20 = 30.
        QCOMPARE(rowBytes(report, DiskArea::geschuetzt, measuredHome + "/Documents"), 20);
        QCOMPARE(report.bytes(DiskArea::sonstiges), 30);
    }

    void containerDataIsClaimedBeforeTheCache()
    {
        const auto report = DiskMap::attribute(inputs({{measuredHome, 100},
                                                       {measuredHome + "/.local", 30},
                                                       {measuredHome + "/.local/share", 30},
                                                       {measuredHome + "/.local/share/containers", 25},
                                                       {measuredHome + "/.cache", 40},
                                                       {measuredHome + "/.cache/huggingface", 30},
                                                       {measuredHome + "/.cache/pip", 4}}));
        // The deeper folder is claimed on its own although it lies in ~/.local/share, whose
        // remaining 5 count towards the rest of home.
        QCOMPARE(rowBytes(report, DiskArea::werkzeuge, measuredHome + "/.local/share/containers"), 25);
        QCOMPARE(rowBytes(report, DiskArea::modelle, measuredHome + "/.cache/huggingface"), 30);
        QCOMPARE(rowBytes(report, DiskArea::werkzeuge, measuredHome + "/.cache/pip"), 4);
        // The cache keeps only what the nested claims leave.
        QCOMPARE(rowBytes(report, DiskArea::werkzeuge, measuredHome + "/.cache"), 6);
        // The rest of ~/.local is listed below it, not as a whole.
        QCOMPARE(report.bytes(DiskArea::sonstiges), 100 - 25 - 40);
        // The 35 left over are 5 from ~/.local/share and 30 that lie in neither ~/.local nor
        // ~/.cache.
        QCOMPARE(rowBytes(report, DiskArea::sonstiges, measuredHome + "/.local/share"), -1);
    }

    void rootWithNothingLeftStillBlocksItsFolders()
    {
        // The model folder takes all 30 of ~/.cache, so 0 remain for the cache itself.
        const auto report = DiskMap::attribute(inputs({{measuredHome, 50},
                                                       {measuredHome + "/.cache", 30},
                                                       {measuredHome + "/.cache/huggingface", 30},
                                                       {measuredHome + "/notes", 20}}));
        QCOMPARE(report.bytes(DiskArea::modelle), 30);
        QCOMPARE(report.bytes(DiskArea::werkzeuge), 0);
        // A claim with nothing left gets no row at all, hence -1 and not 0.
        QCOMPARE(rowBytes(report, DiskArea::werkzeuge, measuredHome + "/.cache"), -1);
        // Only what lies outside every claim is the measuredHome folder's rest.
        QCOMPARE(report.bytes(DiskArea::sonstiges), 20);
        // Comparing the whole list also proves that neither ~/.cache nor its model folder turns up
        // here again.
        QCOMPARE(report.entries(DiskArea::sonstiges), (std::vector<DiskMapEntry>{{measuredHome + "/notes", 20}}));
    }

    void systemFoldersSwapAndTheUnexplained()
    {
        DiskMap::Inputs in = inputs({{measuredHome, 100}, {measuredHome + "/Code", 100}});
        // Sizes include what lies below: /usr keeps 500 - 80 = 420 and /var 300 - 120 = 180. The
        // roots alone add up to 500 + 300 + 10 = 810; adding the nested folders would count them
        // twice.
        in.outside = {{"/usr", 500}, {"/usr/local", 80}, {"/var", 300}, {"/var/lib/docker", 120}, {"/opt", 10}};
        in.swapFiles = 64;
        in.dataUsed = 2000;
        const auto report = DiskMap::attribute(in);
        QCOMPARE(rowBytes(report, DiskArea::system, "/usr"), 420);
        QCOMPARE(rowBytes(report, DiskArea::werkzeuge, "/usr/local"), 80);
        QCOMPARE(rowBytes(report, DiskArea::werkzeuge, "/var/lib/docker"), 120);
        // The applications in /opt are apps, as the unused-app offer of the same page says.
        QCOMPARE(rowBytes(report, DiskArea::programme, "/opt"), 10);
        QCOMPARE(rowBytes(report, DiskArea::werkzeuge, "/opt"), -1);
        QCOMPARE(rowBytes(report, DiskArea::system, "/var"), 180);
        // Swap files share one row under a made-up key that is not a file system path.
        QCOMPARE(rowBytes(report, DiskArea::system, "swap:vm"), 64);
        // 2000 used, of which measuredHome 100, system roots 810 and swap files 64 are explained.
        QCOMPARE(report.bytes(DiskArea::unsichtbar), 2000 - 100 - 810 - 64);
        // The unexplained 1026 bytes exist only as a total, as there is no path to list for them.
        QVERIFY(report.entries(DiskArea::unsichtbar).empty());
    }

    void walksARealTreeWithDu()
    {
        QTemporaryDir tree(test::homeDir() + "/walk-XXXXXX");
        test::fill(tree.path() + "/big", 400);
        test::fill(tree.path() + "/big/inner", 100);
        test::fill(tree.path() + "/small", 16);
        // A root that does not exist must not spoil the sizes of the other one.
        const DiskMap::Sizes sizes = DiskMap::walk({tree.path(), tree.path() + "/missing"}, 1, 60);
        // 400 KiB of its own plus 100 KiB from inner: a folder below the depth loses its row, but
        // its bytes still count in its parent.
        QVERIFY(sizes.value(tree.path() + "/big") >= 500 * 1024);
        QVERIFY(sizes.value(tree.path() + "/small") >= 16 * 1024);
        QVERIFY(!sizes.contains(tree.path() + "/big/inner")); // below the depth
        // Lists the folders directly below the path with the largest first, so big comes before
        // small. Files get no row, which is why small, filled with data only, yields an empty
        // list.
        const auto rows = DiskMap::children(tree.path());
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows.front().path, tree.path() + "/big");
        QVERIFY(DiskMap::children(tree.path() + "/small").empty());
        QVERIFY(DiskMap::children(tree.path() + "/missing").empty());
    }

    // The system folders under another root are named by their paths under "/".
    void walksTheSystemFoldersUnderTheirRoot()
    {
        const QTemporaryDir root(test::homeDir() + "/root-XXXXXX");
        test::fill(root.path() + "/usr/local/bin/deep", 64);
        test::fill(root.path() + "/var/lib/docker", 32);
        test::fill(root.path() + "/home/someone", 128);
        // The lambda ends the variable's scope as soon as the walk is done. The root is passed
        // with a slash at its end, and the keys must still come out as /usr and not lose or double
        // their leading slash.
        const DiskMap::Sizes sizes = [&root] {
            const test::ScopedVariable base("TAVRIN_SYSTEM_ROOT", (root.path() + "/").toUtf8());
            return DiskMap::walkSystem(60);
        }();
        QVERIFY(sizes.value("/usr") >= 64 * 1024);
        QVERIFY(sizes.value("/usr/local/bin") >= 64 * 1024);
        QVERIFY(sizes.value("/var/lib") >= 32 * 1024);
        QVERIFY(!sizes.contains("/usr/local/bin/deep")); // below the depth
        QVERIFY(!sizes.contains("/home/someone")); // not a system folder
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            QVERIFY2(!it.key().startsWith(root.path()), qPrintable(it.key()));
    }

    // The walk is the program's own: no du is asked, a folder that no text can name gets no row
    // (its bytes stay in the folder above), and a mount inside the home counts nothing.
    void walkNeedsNoDuAndStaysOnItsMount()
    {
        const QTemporaryDir bin;
        // This du would report a folder /x that is not in the tree, so finding /x among the sizes
        // would show that it had been asked.
        fakeDu(bin, "printf '8\\t/x\\0'; exit 0");
        qputenv("TAVRIN_TOOL_PATH", bin.path().toUtf8());
        QTemporaryDir tree(test::homeDir() + "/walk-XXXXXX");
        const QTemporaryDir outside(test::homeDir() + "/outside-XXXXXX");
        test::fill(outside.path() + "/big", 3000);
        test::fill(tree.path() + "/plain", 16);
        // A lone 0xE9 byte is not valid UTF-8, so a QString cannot carry this name. The path is
        // therefore kept as bytes and used with the plain system calls.
        const QByteArray odd = QFile::encodeName(tree.path()) + "/caf\xe9";
        QCOMPARE(::mkdir(odd.constData(), 0755), 0);
        const QByteArray file = odd + "/data.bin";
        {
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            const QByteArray block(2 * 1024 * 1024, 'x');
            QCOMPARE(::write(fd, block.constData(), size_t(block.size())), ssize_t(block.size()));
            ::close(fd);
        }
        QVERIFY(QDir().mkpath(tree.path() + "/mounted"));
        // Declared after both temporary folders, so it is destroyed before them.
        const test::BindMount mount(outside.path(), tree.path() + "/mounted");
        // Where the bind mount cannot be set up, the test is skipped instead of failing.
        if (!mount.failure().isEmpty())
            QSKIP(qPrintable(mount.failure()));

        // The folder with the odd name is removed by its byte path right after the walk, ahead of
        // the checks, because a failing check returns at once.
        const DiskMap::Sizes sizes = DiskMap::walk({tree.path()}, 1, 60);
        ::unlink(file.constData());
        ::rmdir(odd.constData());

        QVERIFY(!sizes.contains("/x"));
        QVERIFY(sizes.value(tree.path() + "/plain") >= 16 * 1024);
        // The 2 MiB written into the unnameable folder show up in the total of the tree.
        QVERIFY2(sizes.value(tree.path()) >= 2 * 1024 * 1024, qPrintable(QString::number(sizes.value(tree.path()))));
        // With the mounted 3000 KiB the total would be at least 2048 + 16 + 3000 = 5064 KiB, well
        // above this limit.
        QVERIFY(sizes.value(tree.path()) < 3 * 1024 * 1024);
        QVERIFY(!sizes.contains(tree.path() + "/mounted"));
        // A name decoded with losses would carry the replacement character and point to a folder
        // that does not exist.
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            QVERIFY2(!it.key().contains(QChar::ReplacementCharacter), qPrintable(it.key()));
        // Just the tree itself and plain remain.
        QCOMPARE(sizes.size(), 2);
    }

    void swapFiles()
    {
        // Laid out like /proc/swaps, with sizes in KiB. Only the row of type file counts, since a
        // swap partition takes no space from the file system: 2097148 * 1024 = 2147479552 bytes.
        const QString swaps = "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n"
                              "/swapfile                               file\t\t2097148\t\t0\t\t-2\n"
                              "/dev/nvme0n1p3                          partition\t8388604\t\t0\t\t-3\n";
        QCOMPARE(DiskMap::swapFileBytes(swaps), qint64(2097148) * 1024);
        // A table with nothing but its heading means no swap files, hence 0.
        QCOMPARE(DiskMap::swapFileBytes("Filename Type Size Used Priority\n"), 0);
    }
};

TAVRIN_TEST(DiskMapMeasureTest)

#include "DiskMapMeasureTest.moc"

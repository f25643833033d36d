/*
 * Checks how listings from snapper and Timeshift become a count, how the hidden area words that
 * count, and that two folders outside btrfs are refused. An absent count means that the listing
 * could not be read, and it is kept apart from zero all the way: the parsers return it for text
 * that is no listing, and note() then leaves out the number.
 */
#include "Tavrin/Disk/LocalSnapshots.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The columns hold optionals so that a missing value can be a row of its own; QTest needs the
// types declared to store them.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<tavrin::LocalSnapshots::Found>)

// The snapshot tools of a btrfs start disk: their listings read, and what the hidden area says.
class LocalSnapshotsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listingsAreCounted_data()
    {
        QTest::addColumn<bool>("snapper");
        QTest::addColumn<QString>("output");
        QTest::addColumn<std::optional<int>>("count");
        // The lines are counted, not the numbers in them: 1, 2 and 12 make three, and 0 is
        // skipped.
        QTest::newRow("snapper, the current system left out") << true << "0\n1\n2\n12\n" << std::optional(3);
        QTest::newRow("snapper, none") << true << "0\n" << std::optional(0);
        QTest::newRow("snapper, not a listing") << true << "No permissions.\n" << std::optional<int>();
        // The sample gives the count twice, in its summary line and as three table rows. Keep both
        // in step when changing it.
        QTest::newRow("timeshift")
            << false
            << "Device : /dev/sda2\nUUID   : 1234\n3 snapshots, 40 GB free\n\nNum     Name                 Tags  "
               "Description\n------------------------------------------------------------------------------\n0    > "
               " 2026-12-01_10-00-01  D     \n1    >  2026-12-02_10-00-01  D     \n2    >  2026-12-03_10-00-01  "
               "W     \n"
            << std::optional(3);
        QTest::newRow("timeshift, not a listing") << false << "Run as root\n" << std::optional<int>();
    }
    void listingsAreCounted()
    {
        QFETCH(bool, snapper);
        QFETCH(QString, output);
        QFETCH(std::optional<int>, count);
        QCOMPARE(snapper ? LocalSnapshots::parseSnapper(output) : LocalSnapshots::parseTimeshift(output), count);
    }

    void theHiddenAreaNamesTheToolsCommand_data()
    {
        QTest::addColumn<std::optional<LocalSnapshots::Found>>("found");
        QTest::addColumn<QString>("note");
        QTest::newRow("no tool") << std::optional<LocalSnapshots::Found>() << QString();
        // A note that is not empty starts with a space, which is part of the compared text.
        QTest::newRow("counted") << std::optional(LocalSnapshots::Found{"snapper", "sudo snapper list", 3})
                                 << " snapper keeps 3 local snapshots of this disk here; list them with “sudo "
                                    "snapper list”.";
        QTest::newRow("one") << std::optional(LocalSnapshots::Found{"Timeshift", "sudo timeshift --list", 1})
                             << " Timeshift keeps 1 local snapshot of this disk here; list them with “sudo "
                                "timeshift --list”.";
        QTest::newRow("not told") << std::optional(LocalSnapshots::Found{"snapper", "sudo snapper list", {}})
                                  << " snapper keeps local snapshots of this disk here; list them with “sudo snapper "
                                     "list”.";
        // With zero snapshots the command is left out, as there is nothing to list.
        QTest::newRow("none") << std::optional(LocalSnapshots::Found{"snapper", "sudo snapper list", 0})
                              << " snapper keeps no local snapshots of this disk right now.";
    }
    void theHiddenAreaNamesTheToolsCommand()
    {
        QFETCH(std::optional<LocalSnapshots::Found>, found);
        QFETCH(QString, note);
        QCOMPARE(LocalSnapshots::note(found), note);
    }

    void onlyBtrfsHoldsThem()
    {
        // /proc is never btrfs; the tests' system root is the test's own folder.
        QVERIFY(!LocalSnapshots::onBtrfs("/proc"));
        // A path that does not exist answers false, like any other file system.
        QVERIFY(!LocalSnapshots::onBtrfs("/no/such/folder"));
    }
};

TAVRIN_TEST(LocalSnapshotsTest)

#include "LocalSnapshotsTest.moc"

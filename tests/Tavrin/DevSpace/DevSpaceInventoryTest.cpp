/*
 * Checks how device folders and tool caches are matched to projects, given a status, listed and
 * removed, with real files under the test home. The rules for status, names and folders are tried
 * first on made-up projects, with the time held fixed where days count. Then the inventory and the
 * scan run over a home the test has filled, and items they return go on to the removal. Removals
 * are judged twice, by the bytes they report and by what is left on disk. The slots share that
 * home and it is emptied between them, so each one makes the files it looks for.
 */
#include "Tavrin/DevSpace/DevSpaceInventory.h"
#include "Tavrin/DevSpace/DevSpaceOwnership.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/DevSpaceMetaTypes.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/BindMount.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;
using DevSpace::Ecosystem;
using DevSpace::Project;
using DevSpace::Status;

namespace {

QString inventoryHome()
{
    return test::homeDir();
}

// No test creates a folder under /w, so these projects are told apart by their name, their active
// flag and their ecosystems.
Project projectNamed(const QString& name, bool active, QSet<Ecosystem> ecosystems = {})
{
    return {u"/w/"_qs + name, name, active, {}, std::move(ecosystems)};
}

// The 77 bytes are claimed, not measured: a removal that answers 77 has handed on the item's own
// figure, and 0 means nothing was counted as removed.
DevSpace::Item cacheItem(const QString& path, Status status)
{
    return {DevSpace::Kind::cache, path, u"c"_qs, 77, std::nullopt, std::move(status), std::nullopt};
}

} // namespace

// The developer space on this system: virtual devices and tool caches with their owners and
// statuses, measured, and removed only for a direct device folder or an exact cache path.
class DevSpaceInventoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every slot and every data row, also after a failed or skipped one,
    // so leftovers cannot turn up in the next inventory.
    void cleanup()
    {
        for (const QString& folder : {u"/.android"_qs, u"/.gradle"_qs, u"/.npm"_qs, u"/.cache/pip"_qs})
            QDir(inventoryHome() + folder).removeRecursively();
    }

    void statusFromOwnersAndUse_data()
    {
        QTest::addColumn<std::vector<Project>>("owners");
        // A negative number stands for an item with no known last use.
        QTest::addColumn<qint64>("daysAgo");
        QTest::addColumn<bool>("running");
        QTest::addColumn<Status>("status");
        // The owner is active as well, so this row shows that running goes before active.
        QTest::newRow("running") << std::vector<Project>{projectNamed(u"A"_qs, true)} << qint64(1) << true
                                 << Status::running();
        // Of the two owners only the active one is named in the status.
        QTest::newRow("active owners") << std::vector<Project>{projectNamed(u"A"_qs, false),
                                                               projectNamed(u"B"_qs, true)}
                                       << qint64(1) << false << Status::active({u"B"_qs});
        // Used a day ago and still dormant: once there is an owner, recent use does not decide.
        QTest::newRow("dormant owners") << std::vector<Project>{projectNamed(u"A"_qs, false)} << qint64(1) << false
                                        << Status::dormant({u"A"_qs});
        // Without owners the last use decides; 29 and 31 days stand on either side of the thirty
        // days the reason speaks of.
        QTest::newRow("29 days") << std::vector<Project>{} << qint64(29) << false << Status::recent();
        QTest::newRow("31 days") << std::vector<Project>{} << qint64(31) << false
                                 << Status::orphan(u"belongs to no project, unused for 30+ days"_qs);
        // With no last use the reason leaves out the days.
        QTest::newRow("never used") << std::vector<Project>{} << qint64(-1) << false
                                    << Status::orphan(u"belongs to no project"_qs);
    }
    void statusFromOwnersAndUse()
    {
        QFETCH(std::vector<Project>, owners);
        QFETCH(qint64, daysAgo);
        QFETCH(bool, running);
        QFETCH(Status, status);
        // A fixed noon in UTC keeps the day counts exact on any machine: 29 days before it is 1
        // February 2026 at 12:00.
        const QDateTime now(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
        const std::optional<QDateTime> lastUsed = daysAgo < 0 ? std::nullopt : std::optional(now.addDays(-daysAgo));
        QCOMPARE(DevSpaceOwnership::status(owners, lastUsed, running, now), status);
    }

    void namesAndFoldersFindOwners()
    {
        const std::vector<Project> projects{projectNamed(u"Atlas Planner"_qs, true), projectNamed(u"Expo"_qs, true),
                                            projectNamed(u"Abc"_qs, true)};
        // One shared word is enough, whatever its case: "atlas" finds "Atlas Planner", though
        // "pixel" and "7" match nothing.
        QCOMPARE(DevSpaceOwnership::byName(u"atlas_pixel_7"_qs, projects).size(), std::size_t(1));
        QCOMPARE(DevSpaceOwnership::byName(u"Expo_Test"_qs, projects).front().name, u"Expo"_qs);
        // A word has to match whole: "Abcdef" only begins with "Abc".
        QVERIFY(DevSpaceOwnership::byName(u"Abcdef_phone"_qs, projects).empty());
        // A name of separators alone holds no word, and must not match every project.
        QVERIFY(DevSpaceOwnership::byName(u"--"_qs, projects).empty());
        // The folder /a/b/c lies in both /a and /a/b, and the deeper project owns it; /a/bc merely
        // begins alike.
        const std::vector<Project> nested{{u"/a"_qs, u"a"_qs, true, {}, {}},
                                          {u"/a/b"_qs, u"b"_qs, true, {}, {}},
                                          {u"/a/bc"_qs, u"bc"_qs, true, {}, {}}};
        QCOMPARE(DevSpaceOwnership::owner(u"/a/b/c"_qs, nested)->name, u"b"_qs);
        QVERIFY(!DevSpaceOwnership::owner(u"/x"_qs, nested));
        QTemporaryDir flutter;
        test::writeFile(flutter.path() + u"/pubspec.yaml"_qs, "name: x");
        test::writeFile(flutter.path() + u"/ios/Podfile"_qs, "");
        // Android is expected although no android folder was made, and the Podfile counts one
        // folder down even when empty.
        QCOMPARE(DevSpaceOwnership::ecosystems(flutter.path()),
                 (QSet<Ecosystem>{Ecosystem::flutter, Ecosystem::android, Ecosystem::cocoapods, Ecosystem::swift}));
        QTemporaryDir node;
        test::writeFile(node.path() + u"/package.json"_qs, "{}");
        // Two folders down is too deep: this Podfile must add nothing to the node project.
        test::writeFile(node.path() + u"/deep/er/Podfile"_qs, "");
        QCOMPARE(DevSpaceOwnership::ecosystems(node.path()), QSet<Ecosystem>{Ecosystem::node});
    }

    void devicesAndCachesAreItems()
    {
        const test::ToolFolder tools;
        const QString avd = DevSpaceInventory::avdFolder(inventoryHome());
        test::writeFile(avd + u"/Atlas_Pixel.avd/userdata-qemu.img"_qs, "x");
        // This lock is the only file in the folder, and the device is expected to be running
        // below.
        test::writeFile(avd + u"/Running_Phone.avd/hardware-qemu.ini.lock"_qs, "");
        test::writeFile(avd + u"/Atlas_Pixel.ini"_qs, "path=x");
        // Space is really allocated here, because the scan's measured size is compared with it
        // further down.
        test::allocateFile(inventoryHome() + u"/.gradle/caches/big.bin"_qs, 50'000'000);
        test::writeFile(inventoryHome() + u"/.npm/_cacache/index"_qs, "x");
        // A name counts after "-avd" or "@" on an emulator's line; the editor's line carries
        // "-avd" too and must give no device.
        QCOMPARE(DevSpaceInventory::runningEmulators(u"/opt/emulator/qemu-system -avd Other_Device -no-window\n"
                                                     u"emulator @Second\nvim -avd Nope\n"_qs),
                 (QSet<QString>{u"Other_Device"_qs, u"Second"_qs}));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const std::vector<Project> projects{projectNamed(u"Atlas"_qs, false),
                                            projectNamed(u"Web"_qs, true, {Ecosystem::node})};
        std::vector<DevSpace::Item> items = DevSpaceInventory::inventory(projects, now, inventoryHome());
        // Two devices and two caches: the .ini file beside a device is no item of its own.
        QCOMPARE(items.size(), std::size_t(4));
        // Returns a copy, so changing a found item leaves the list as it was. The title must be in
        // the list.
        const auto find = [&items](const QString& title) {
            return *std::find_if(items.begin(), items.end(),
                                 [&title](const DevSpace::Item& i) { return i.title == title; });
        };
        QCOMPARE(find(u"Atlas_Pixel"_qs).status, Status::dormant({u"Atlas"_qs}));
        QCOMPARE(find(u"Running_Phone"_qs).status, Status::running());
        QCOMPARE(find(u"npm"_qs).status, Status::active({u"Web"_qs}));
        // Web is active but brings only node, and Atlas is not active, so nothing active stands
        // behind Gradle.
        QCOMPARE(find(u"Gradle"_qs).status, Status::orphan(u"no active project needs this"_qs));
        // Without any project, nothing is offered.
        for (const DevSpace::Item& item : DevSpaceInventory::inventory({}, now, inventoryHome()))
            QVERIFY(!item.status.offered());
        const DevSpace::Report report = DevSpaceInventory::scan(projects, now, inventoryHome());
        QCOMPARE(report.items.size(), std::size_t(1));
        QCOMPARE(report.items.front().title, u"Gradle"_qs);
        QVERIFY(report.items.front().bytes >= 50'000'000);

        DevSpace::Item device = find(u"Atlas_Pixel"_qs);
        // A figure unlike the one-byte image shows that the removal reports the item's bytes and
        // does not measure again.
        device.bytes = 9;
        QCOMPARE(DevSpaceInventory::remove(device, false, inventoryHome()).bytes, qint64(9));
        QVERIFY(!QFileInfo::exists(avd + u"/Atlas_Pixel.avd"_qs));
        // The .ini file beside the device folder has to go with it.
        QVERIFY(!QFileInfo::exists(avd + u"/Atlas_Pixel.ini"_qs));
        DevSpace::Item running = find(u"Running_Phone"_qs);
        QCOMPARE(DevSpaceInventory::remove(running, true, inventoryHome()).bytes, qint64(0));
        // Even relabelled as an orphan the device stays, so the status carried by the item is not
        // all the removal goes by.
        running.status = Status::orphan(u"x"_qs);
        QCOMPARE(DevSpaceInventory::remove(running, true, inventoryHome()).bytes, qint64(0));
        QVERIFY(QFileInfo::exists(avd + u"/Running_Phone.avd"_qs));
    }

    void removalFences()
    {
        const QString gradle = inventoryHome() + u"/.gradle/caches"_qs;
        test::writeFile(gradle + u"/modules/x"_qs, "x");
        // A folder inside a known cache is not itself a cache path, and passing true does not
        // change that.
        QCOMPARE(DevSpaceInventory::remove(cacheItem(gradle + u"/modules"_qs, Status::orphan(u"x"_qs)), true,
                                           inventoryHome())
                     .bytes,
                 qint64(0));
        QCOMPARE(DevSpaceInventory::remove(cacheItem(gradle, Status::active({u"A"_qs})), false, inventoryHome()).bytes,
                 qint64(0));
        // This leads to the same folder, but the path is spelled differently from the known one
        // and is refused.
        QCOMPARE(DevSpaceInventory::remove(cacheItem(gradle + u"/../caches"_qs, Status::orphan(u"x"_qs)), false,
                                           inventoryHome())
                     .bytes,
                 qint64(0));
        // Has to come before the next removal, which is allowed: the same active cache goes once
        // true is passed.
        QVERIFY(QFileInfo::exists(gradle + u"/modules/x"_qs));
        QCOMPARE(DevSpaceInventory::remove(cacheItem(gradle, Status::active({u"A"_qs})), true, inventoryHome()).bytes,
                 qint64(77));
        QVERIFY(!QFileInfo::exists(gradle));
        // A device folder inside another device folder is not directly below the root, so it is
        // refused.
        DevSpace::Item nested{DevSpace::Kind::emulator,
                              DevSpaceInventory::avdFolder(inventoryHome()) + u"/a.avd/b.avd"_qs,
                              u"b"_qs,
                              5,
                              std::nullopt,
                              Status::orphan(u"x"_qs),
                              u"b"_qs};
        QVERIFY(!DevSpaceInventory::insideRoot(nested, inventoryHome()));
        nested.path = DevSpaceInventory::avdFolder(inventoryHome()) + u"/other.avd"_qs;
        QVERIFY(DevSpaceInventory::insideRoot(nested, inventoryHome()));
        // The path is allowed now, but no such folder exists, so the answer is 0 and not the
        // item's 5.
        QCOMPARE(DevSpaceInventory::remove(nested, false, inventoryHome()).bytes, qint64(0));
    }

    // A cache is removed only inside the home folder it was found in: reached through a link
    // that leads out of it, it stays.
    void aCacheThroughALinkStays()
    {
        QTemporaryDir outside;
        test::writeFile(outside.path() + u"/gradle/caches/modules/x"_qs, "x");
        const QString gradle = inventoryHome() + u"/.gradle"_qs;
        // A link cannot be made where something already exists.
        QDir(gradle).removeRecursively();
        QVERIFY(QFile::link(outside.path() + u"/gradle"_qs, gradle));
        const DevSpaceInventory::Removal removed = DevSpaceInventory::remove(
            cacheItem(gradle + u"/caches"_qs, Status::orphan(u"x"_qs)), false, inventoryHome());
        // Taken away before the checks, since a failing check leaves the slot at once and cleanup
        // would then find the link in place of the folder.
        QFile::remove(gradle);
        QCOMPARE(removed.bytes, qint64(0));
        QCOMPARE(removed.left, u"a link, or outside "_qs + inventoryHome() + u" once links are followed"_qs);
        QVERIFY(QFileInfo::exists(outside.path() + u"/gradle/caches/modules/x"_qs));
    }

    // A device with a mount inside is removed beside the mount, never through it, and says so.
    void aMountInsideADeviceStays()
    {
        const QString device = DevSpaceInventory::avdFolder(inventoryHome()) + u"/mounted.avd"_qs;
        test::writeFile(device + u"/config.ini"_qs, "x");
        // Declared before the mount, so it is destroyed after it.
        QTemporaryDir shared;
        test::writeFile(shared.path() + u"/keep.img"_qs, "keep");
        // A bind mount needs an existing folder to be mounted on.
        QDir().mkpath(device + u"/snapshots"_qs);
        const test::BindMount mount(shared.path(), device + u"/snapshots"_qs);
        if (!mount.failure().isEmpty())
            QSKIP(qPrintable(mount.failure()));
        const DevSpace::Item item{DevSpace::Kind::emulator, device,       u"mounted"_qs, 5, std::nullopt,
                                  Status::orphan(u"x"_qs),  u"mounted"_qs};

        const DevSpaceInventory::Removal removed = DevSpaceInventory::remove(item, false, inventoryHome());

        // config.ini is gone, yet none of the 5 bytes are reported while part of the device
        // remains.
        QCOMPARE(removed.bytes, qint64(0));
        QCOMPARE(removed.left, device + u"/snapshots (another file system is mounted here)"_qs);
        QVERIFY(QFileInfo::exists(shared.path() + u"/keep.img"_qs));
        QVERIFY(!QFileInfo::exists(device + u"/config.ini"_qs));
    }
};

TAVRIN_TEST(DevSpaceInventoryTest)
#include "DevSpaceInventoryTest.moc"

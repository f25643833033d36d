#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/DevSpace/TrashFolder.h"
#include "Tavrin/Disk/DiskMapReport.h"
#include "common/Locations.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/Tavrin/Disk/Flow/DiskFlowSteps.h"
#include "tests/Tavrin/Platform/NotificationStandIn.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// A process table with one browser an agent started a day ago and never closed.
void standInPs()
{
    const QByteArray started = QDateTime::currentDateTime().addDays(-1).toString("ddd MMM d HH:mm:ss yyyy").toUtf8();
    const QString script = test::homeDir() + "/fake-tools/ps";
    test::writeFile(script,
                    "#!/bin/sh\nprintf '%s\\n' '    1     0  1000 " + started + " /sbin/init' '  4242     1  250000 "
                        + started + " /opt/google/chrome/chrome --remote-debugging-pipe --headless'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Any node whose label is `text`.
std::function<bool(const UITopologyNode&)> showing(const QString& text)
{
    return [text](const UITopologyNode& node) { return node.label.value_or(QString()) == text; };
}

// The test bundle's last map, seven hours old, when the shop was still small.
void earlierMap(const QString& shop)
{
    DiskMapReport map;
    map.measuredAt = QDateTime::currentDateTimeUtc().addSecs(-7 * 3600);
    map.fullAccess = true;
    map.used = 1'000'000;
    map.bytesByArea = {{"projekte", 4096}};
    map.entriesByArea = {{"projekte", {{shop, 4096}}}};
    locations::setBundleIdentifier(locations::releaseBundleIdentifier() + ".rovivotest");
    diskMapCache::save(map, false);
    locations::setBundleIdentifier(std::nullopt);
}

// Sixty mebibytes in one file, and what the folder holding it may add.
bool holdsSixtyMebibytes(const QString& bytes)
{
    bool ok = false;
    const qint64 value = bytes.toLongLong(&ok);
    return ok && value >= 62'914'560 && value <= 62'914'560 + 65'536;
}

} // namespace

// The disk on the real program under a generated home: the map measures it, its areas and
// treemap show, the advice finds a forgotten browser, a volume running full raises the
// low-disk notification, and a folder goes to the freedesktop Trash and comes back.
class DiskFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;
    std::unique_ptr<test::NotificationServiceStandIn> m_notifications;

    // Empty once the main window shows the machine list's page `selection`, else the page it shows.
    static QString machinePageElse(RunningApp& app, const QString& selection)
    {
        return test::whyNotOnPage(app, "mac", test::valueIs(selection));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
        m_notifications = std::make_unique<test::NotificationServiceStandIn>();
        QTRY_VERIFY_WITH_TIMEOUT(m_notifications->ready(), 10000);
    }
    void cleanupTestCase() { m_notifications.reset(); }
    void cleanup()
    {
        m_flow->reset();
        for (const char* folder :
             {".cache", "old-downloads", ".local/share/Trash", ".nvm", ".gradle", ".android", "tmp"})
            QDir(test::homeDir() + "/" + folder).removeRecursively();
    }

    void measuresAdvisesAlertsAndTrashes()
    {
        RunningApp::Options options;
        options.program = "Tavrin-rovivotest";
        options.repositories = {"shop", "blog"};
        RunningApp& app = m_flow->prepare(options);
        test::fill(app.watchFolder() + "/shop", 3000);
        test::fill(app.watchFolder() + "/blog", 1000);
        test::fill(test::homeDir() + "/.cache/pip", 1500);
        test::fill(test::homeDir() + "/old-downloads", 800);
        standInPs();
        // Since the last map the shop grew by 600 MB.
        earlierMap(app.watchFolder() + "/shop");
        QProcess grow;
        grow.start("fallocate", {"-l", "600M", app.watchFolder() + "/shop/assets.bin"});
        QVERIFY(grow.waitForFinished() && grow.exitCode() == 0);
        QVERIFY2(app.start(), qPrintable(app.error()));

        // The whole disk, measured into areas.
        const ActionResult scan = app.action("diskMapScan");
        QVERIFY2(scan.success, qPrintable(scan.message));
        QVERIFY(app.waitForState("diskmap.areas", test::valueHas("projekte="), 120000));
        QVERIFY(app.waitForState("diskmap.measuring", test::valueIs("false")));
        QVERIFY(app.lastState("diskmap.areas").contains("werkzeuge="));
        QVERIFY(app.lastState("diskmap.areas").contains("sonstiges="));
        // The earlier map became the previous one: the shop's growth is the advice's.
        QVERIFY(app.waitForState("advice.growth", test::valueHas("~/")));
        QVERIFY2(app.lastState("advice.growth").contains("/shop:6"), qPrintable(app.lastState("advice.growth")));

        // The start disk runs full: the level and the notification.
        const ActionResult fixture = app.action("diskVolumeFixture",
                                                {{"name", "Data"}, {"free", "5000000000"}, {"total", "1000000000000"}});
        QVERIFY2(fixture.success, qPrintable(fixture.message));
        QCOMPARE(fixture.message, QString("critical"));
        QVERIFY(app.action("diskCheck").success);
        QVERIFY(app.waitForState("disk.level", test::valueIs("critical")));
        QCOMPARE(app.lastState("disk.free"), QString("5000000000"));
        QTRY_VERIFY_WITH_TIMEOUT(!test::NotificationServiceStandIn::notifyCalls().empty(), 10000);

        const QVariantList notify = test::NotificationServiceStandIn::notifyCalls().front();
        QCOMPARE(notify.value(3).toString(), QString("Storage is running low"));
        QVERIFY(notify.value(4).toString().startsWith("Data: only 5 GB free"));

        // The volume with its treemap and areas.
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "vol:Data"}}).success);
        QVERIFY(app.waitForNode(showing("Where the space goes")));
        // The machine's badge reads the volume's level too.
        QVERIFY(app.waitForNode(showing("critical")));
        QCOMPARE(machinePageElse(app, "vol:Data"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-volume"), QString());

        // The projects' area and its folders.
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "disk:projekte"}}).success);
        QVERIFY(app.waitForNode(showing("Folders")));
        QCOMPARE(machinePageElse(app, "disk:projekte"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-area-projects"), QString());

        // The advice: the forgotten browser.
        QVERIFY(app.action("adviceRefresh").success);
        QVERIFY(app.waitForState("advice.browsers", test::valueIs("4242:Automation")));
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "advice"}}).success);
        QVERIFY(app.waitForNode(showing("1 automation browser runs without a session")));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).startsWith("Grown since the last measurement (");
        }));
        QCOMPARE(machinePageElse(app, "advice"), QString());
        QVERIFY(!m_flow->screenshot("disk-advice").isNull());

        // A folder of the rest of the home goes to the Trash and comes back.
        const QString folder = test::homeDir() + "/old-downloads";
        const ActionResult trashed = app.action("diskTrashFolder", {{"path", folder}});
        QVERIFY2(trashed.success, qPrintable(trashed.message));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(trashed.message + "/data.bin"));
        QVERIFY(trashed.message.startsWith(test::homeDir() + "/.local/share/Trash/files/"));
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "disk:sonstiges"}}).success);
        QVERIFY(app.waitForNode(showing("Folders")));
        QCOMPARE(machinePageElse(app, "disk:sonstiges"), QString());
        QVERIFY(!m_flow->screenshot("disk-area-other").isNull());
        // The removal went through the queue: the volume page's "Free up" box shows the job, and
        // "All Jobs" opens the queue's page, which lists it as moved to the Trash.
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "vol:Data"}}).success);
        QVERIFY(app.waitForNode(showing("Free up")));
        QVERIFY(app.waitForNode(showing("Freed today: 0 B in 0 jobs")));
        QCOMPARE(machinePageElse(app, "vol:Data"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-volume-queue"), QString());
        const auto allJobs = app.waitForNode(test::labelled("button", "All Jobs"));
        QVERIFY(allJobs);
        QVERIFY(app.click(*allJobs));
        QVERIFY(app.waitForNode(showing("Free Up")));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label.value_or(QString()).startsWith("in the Trash · "); }));
        QCOMPARE(machinePageElse(app, "free:queue"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-free-queue"), QString());
        const ActionResult back = app.action("diskPutBack", {{"path", folder}});
        QVERIFY2(back.success, qPrintable(back.message));
        QVERIFY(QFileInfo::exists(folder + "/data.bin"));
        // A folder of the map that may not go is refused: the answer and the status line say
        // which folder stayed and why.
        const QString tools = test::homeDir() + "/.cache/pip";
        const QString why = "only a folder of the Other area goes to the Trash from here";
        const ActionResult refused = app.action("diskTrashFolder", {{"path", tools}});
        QVERIFY(!refused.success);
        QCOMPARE(refused.message, "not moved: " + why);
        QVERIFY(app.waitForState("status", test::valueHas("“pip” not moved to the Trash: " + why)));
        QCOMPARE(app.lastState("status.severity"), QString("failure"));
        QVERIFY(QFileInfo::exists(tools + "/data.bin"));
        // A path outside the map is refused and nothing moves.
        QVERIFY(!app.action("diskTrashFolder", {{"path", test::homeDir() + "/.ssh"}}).success);
    }

    // A folder moved to the Trash before the program started (by an earlier session, or by the
    // file manager) is put back from what the Trash's info files say.
    void whatTheTrashHoldsComesBackAfterARestart()
    {
        RunningApp::Options options;
        options.program = "Tavrin-rovivotest";
        RunningApp& app = m_flow->prepare(options);
        const QString folder = test::homeDir() + "/old-downloads";
        test::writeFile(folder + "/report.pdf", "kept");
        QVERIFY(TrashFolder::moveToTrash(folder));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY2(app.start(), qPrintable(app.error()));
        const ActionResult back = app.action("diskPutBack", {{"path", folder}});
        QVERIFY2(back.success, qPrintable(back.message));
        QCOMPARE(test::readFile(folder + "/report.pdf"), QByteArray("kept"));
        QVERIFY(app.waitForState("status", test::valueHas("Put “old-downloads” back")));
        const ActionResult none = app.action("diskPutBack", {{"path", folder}});
        QVERIFY(!none.success);
        QCOMPARE(none.message, "The Trash holds nothing from " + folder);
    }

    // "Measure Again" on the volume page measures the developer space with the leftovers and the
    // map, with the disk watch off so that nothing else starts it; the snapshot then tells what
    // each of them holds. One click is enough also where the last map had the shop too small to
    // hold leftovers worth measuring.
    void measureAgainOnTheVolumePageMeasuresTheDeveloperSpace_data()
    {
        QTest::addColumn<bool>("mappedSmall");
        QTest::newRow("nothing measured before") << false;
        QTest::newRow("the shop grown since the last map") << true;
    }
    void measureAgainOnTheVolumePageMeasuresTheDeveloperSpace()
    {
        QFETCH(bool, mappedSmall);
        RunningApp::Options options;
        options.program = "Tavrin-rovivotest";
        options.repositories = {"shop", "studio"};
        options.configure = [](WibbeltConfig& config) { config.diskWatchEnabled = false; };
        QDir().mkpath(test::homeDir() + "/tmp");
        options.environment.insert("TMPDIR", test::homeDir() + "/tmp");
        RunningApp& app = m_flow->prepare(options);
        // The studio's emulator, untouched for 40 days: its project goes on, so it is probably
        // unneeded rather than safe to remove.
        const QString image = test::homeDir() + "/.android/avd/studio.avd/userdata-qemu.img";
        QVERIFY(test::allocated(image, "60M"));
        QProcess age;
        age.start("touch", {"-d", "40 days ago", image});
        QVERIFY(age.waitForFinished() && age.exitCode() == 0);
        // The build leftovers of the shop, which is parked below.
        test::writeFile(app.watchFolder() + "/shop/.gitignore", "node_modules/\n");
        QVERIFY(test::allocated(app.watchFolder() + "/shop/node_modules/big.bin", "60M"));
        if (mappedSmall)
            earlierMap(app.watchFolder() + "/shop");
        QVERIFY2(app.start(), qPrintable(app.error()));
        const ActionResult parked = app.action("steeringDecide", {{"project", "shop"}, {"verdict", "park"}});
        QVERIFY2(parked.success, qPrintable(parked.message));
        QVERIFY(app.waitForState("steering.shop", test::valueHas("decision=park")));
        const ActionResult continued = app.action("steeringDecide", {{"project", "studio"}, {"verdict", "weiter"}});
        QVERIFY2(continued.success, qPrintable(continued.message));
        QVERIFY(app.waitForState("steering.studio", test::valueHas("decision=weiter")));
        QVERIFY(
            app.action("diskVolumeFixture", {{"name", "Data"}, {"free", "500000000000"}, {"total", "1000000000000"}})
                .success);
        QCOMPARE(app.lastState("storage.measure"),
                 mappedSmall ? QString("measured 7 hours ago") : QString("not measured yet"));
        QCOMPARE(app.lastState("devspace.items"), QString("0"));
        QCOMPARE(app.lastState("disk.projects"), QString("0"));
        QCOMPARE(app.lastState("disk.reclaimable"), QString("0"));

        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "vol:Data"}}).success);
        QVERIFY(app.waitForNode(showing("Where the space goes")));
        if (!mappedSmall) {
            // Before any measurement the storage section offers both measurements.
            QVERIFY(app.waitForNode(showing("Measure Emulators and Caches")));
            QVERIFY(app.waitForNode(showing("Measure the Whole Disk (a Few Minutes)")));
            QVERIFY(!m_flow->screenshot("disk-storage-not-measured").isNull());
        }
        const auto measure = app.waitForNode(test::labelled("button", "Measure Again"));
        QVERIFY(measure);
        QVERIFY(app.click(*measure));
        QVERIFY(app.waitForState("devspace.items", test::valueIs("1"), 60000));
        QVERIFY(app.waitForState("storage.measure", test::valueHas("measured "), 180000));
        QVERIFY(app.waitForNode(showing("500 GB free of 1 TB · good")));
        QCOMPARE(machinePageElse(app, "vol:Data"), QString());
        QVERIFY(!m_flow->screenshot("disk-volume-measured-again").isNull());

        QCOMPARE(app.lastState("devspace.idle"), QString("1"));
        QVERIFY2(holdsSixtyMebibytes(app.lastState("devspace.idleBytes")),
                 qPrintable(app.lastState("devspace.idleBytes")));
        QCOMPARE(app.lastState("disk.projects"), QString("1"));
        QVERIFY2(holdsSixtyMebibytes(app.lastState("disk.reclaimable")), qPrintable(app.lastState("disk.reclaimable")));
        const QRegularExpression shop("^total=(\\d+) leftovers=node_modules$");
        const QRegularExpressionMatch line = shop.match(app.lastState("disk.project.shop"));
        QVERIFY2(line.hasMatch(), qPrintable(app.lastState("disk.project.shop")));
        // The leftovers and the little the repository itself holds.
        QVERIFY(line.captured(1).toLongLong() >= 62'914'560);
        QVERIFY(line.captured(1).toLongLong() <= 62'914'560 + 1'048'576);
        // The one recommended clean-up: the parked shop's leftovers, not the studio's emulator.
        QCOMPARE(app.lastState("advice.count"), QString("1"));
        QCOMPARE(app.lastState("advice.items"), QString("Build leftovers shop"));
        QVERIFY2(holdsSixtyMebibytes(app.lastState("advice.bytes")), qPrintable(app.lastState("advice.bytes")));
    }

    // The pages around the free picker list what the scans found, on the real program.
    void pickerPagesListTheirSelection()
    {
        RunningApp::Options options;
        options.program = "Tavrin-rovivotest";
        options.repositories = {"shop"};
        QDir().mkpath(test::homeDir() + "/tmp");
        options.environment.insert("TMPDIR", test::homeDir() + "/tmp");
        RunningApp& app = m_flow->prepare(options);
        const QString home = test::homeDir();
        for (const QString& version : {QString("v18.0.0"), QString("v20.0.0")})
            test::writeFile(home + "/.nvm/versions/node/" + version + "/bin/node", QByteArray(8192, 'n'));
        QDir().mkpath(home + "/.gradle/caches");
        QProcess cache;
        cache.start("fallocate", {"-l", "60M", home + "/.gradle/caches/big.bin"});
        QVERIFY(cache.waitForFinished() && cache.exitCode() == 0);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.action("devSpaceScan").success);
        QVERIFY(app.waitForState("diskoffers", test::valueHas("nodeVersion:"), 60000));
        QVERIFY(app.waitForState("devspace.measuring", test::valueIs("false"), 60000));

        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "tier:wahrscheinlich"}}).success);
        QVERIFY(app.waitForNode(showing("Probably Unneeded")));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            const QString label = node.label.value_or(QString());
            // "… in 1 item", "… in 2 items": the count agrees with its noun.
            static const QRegularExpression meta(" in (1 item|([2-9]|\\d{2,}) items)$");
            return meta.match(label).hasMatch() && !label.startsWith("0 B");
        }));
        QCOMPARE(machinePageElse(app, "tier:wahrscheinlich"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-tier-probably"), QString());
        // Ticked with a click, asked about, and freed through the queue.
        const auto line = app.waitForNode([](const UITopologyNode& node) {
            return node.role == "item" && node.metadata.value("text") == "Node v18.0.0";
        });
        QVERIFY(line);
        QVERIFY(app.click(*line));
        QVERIFY(app.waitForNode(showing("1 selected · 16 KB")));
        QCOMPARE(machinePageElse(app, "tier:wahrscheinlich"), QString());
        QVERIFY(!m_flow->screenshot("disk-tier-ticked").isNull());
        const auto free = app.waitForNode(test::labelled("button", "Free Up…"));
        QVERIFY(free);
        QVERIFY(app.click(*free));
        const auto confirm = app.waitForNode(test::labelled("button", "Free Up 16 KB"));
        QVERIFY(confirm);
        QCOMPARE(machinePageElse(app, "tier:wahrscheinlich"), QString());
        QVERIFY(!m_flow->screenshot("disk-tier-confirm").isNull());
        QVERIFY(app.click(*confirm));
        QVERIFY(app.waitForState("free.states", test::valueHas("=done("), 30000));
        QVERIFY(!QFileInfo::exists(home + "/.nvm/versions/node/v18.0.0"));
        QVERIFY(QFileInfo::exists(home + "/.nvm/versions/node/v20.0.0/bin/node"));

        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "dev:cache"}}).success);
        QVERIFY(app.waitForNode(showing("Package Caches")));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label.value_or(QString()).contains(" used · "); }));
        QCOMPARE(machinePageElse(app, "dev:cache"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-dev-caches"), QString());
        // A kind this system lacks opens no page of its own.
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "dev:simulator"}}).success);
        QVERIFY(app.waitForNode(showing("Nothing selected")));
        QCOMPARE(machinePageElse(app, "dev:simulator"), QString());
        QVERIFY(!m_flow->screenshot("disk-dev-missing-kind").isNull());

        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "left:all"}}).success);
        QVERIFY(app.waitForNode(showing("Build Leftovers of Dormant Projects")));
        QVERIFY(app.waitForNode(showing("No build leftovers found in dormant projects.")));
        QCOMPARE(machinePageElse(app, "left:all"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-leftovers"), QString());
    }

    // The protected area empties the Trash the program filled, and says first that everything in
    // it goes; the In Use line leads to its list, where an app a moment old stands.
    void theProtectedAreaEmptiesTheTrashAndInUseOpensItsList()
    {
        RunningApp::Options options;
        options.program = "Tavrin-rovivotest";
        options.configure = [](WibbeltConfig& config) { config.diskWatchEnabled = false; };
        QDir().mkpath(test::homeDir() + "/tmp");
        options.environment.insert("TMPDIR", test::homeDir() + "/tmp");
        RunningApp& app = m_flow->prepare(options);
        const QString home = test::homeDir();
        QVERIFY(test::allocated(home + "/old-downloads/data.bin", "60M"));
        QVERIFY(test::allocated(home + "/Applications/Fresh.AppImage", "210M"));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(
            app.action("diskVolumeFixture", {{"name", "Data"}, {"free", "500000000000"}, {"total", "1000000000000"}})
                .success);
        QVERIFY(app.action("diskMapScan").success);
        QVERIFY(app.waitForState("diskmap.areas", test::valueHas("sonstiges="), 120000));
        QVERIFY(app.waitForState("diskmap.measuring", test::valueIs("false"), 120000));

        const ActionResult trashed = app.action("diskTrashFolder", {{"path", home + "/old-downloads"}});
        QVERIFY2(trashed.success, qPrintable(trashed.message));
        QVERIFY(app.waitForState("trash.bytes", holdsSixtyMebibytes));
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "disk:geschuetzt"}}).success);
        const auto empty = app.waitForNode(test::labelled("button", "Empty Trash…"));
        QVERIFY(empty);
        QCOMPARE(machinePageElse(app, "disk:geschuetzt"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-area-protected"), QString());
        const auto emptyNow = app.waitForNode(test::labelled("button", "Empty Trash…"));
        QVERIFY(emptyNow);
        QVERIFY(app.click(*emptyNow));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).contains(
                "This holds everything in the Trash, also what did not come from Tavrin.");
        }));
        QCOMPARE(machinePageElse(app, "disk:geschuetzt"), QString());
        QVERIFY(!m_flow->screenshot("disk-empty-trash-question").isNull());
        const auto cancel = app.waitForNode(test::labelled("button", "Cancel"));
        QVERIFY(cancel);
        QVERIFY(app.click(*cancel));
        QVERIFY(QFileInfo::exists(trashed.message + "/data.bin"));

        QVERIFY(app.action("devSpaceScan").success);
        QVERIFY(app.waitForState("diskoffers", test::valueHas("app:"), 60000));
        // The Apps area says what goes from here and what its own tool removes.
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "disk:programme"}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).startsWith(
                "AppImages in ~/Applications and folders of their own in /opt go to the Trash from here");
        }));
        QCOMPARE(machinePageElse(app, "disk:programme"), QString());
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-area-apps"), QString());
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "vol:Data"}}).success);
        QVERIFY(app.waitForNode(showing("In Use")));
        const auto view = app.waitForNode([](const UITopologyNode& node) {
            return node.accessibilityID == "tierView.inGebrauch" && node.label == "View ›";
        });
        QVERIFY(view);
        QCOMPARE(machinePageElse(app, "vol:Data"), QString());
        QVERIFY(!m_flow->screenshot("disk-volume-in-use").isNull());
        QVERIFY(app.click(*view));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.role == "item" && node.metadata.value("text") == "Fresh"; }));
        QCOMPARE(machinePageElse(app, "tier:inGebrauch"), QString());
        QVERIFY(!m_flow->screenshot("disk-tier-in-use").isNull());
    }
};

TAVRIN_TEST(DiskFlowTest)

#include "DiskFlowTest.moc"

/*
 * Runs the real program against a small disk tree and checks the figures its disk pages show while
 * leftovers are in use, after a restart, and after a cache is freed. Each case takes the app from
 * prepared(), lays out its files under the test home and then starts it. Actions and clicks drive
 * the program, published states tell when a step has finished, and node labels carry the figures
 * to compare. The cases share one fixture, which cleanup() resets after each of them.
 */
#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/Tavrin/Disk/Flow/DiskFlowSteps.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// A node without a label counts as an empty text, so it fails the match for the texts used here.
// The text is captured by copy because the predicate outlives this call.
std::function<bool(const UITopologyNode&)> containing(const QString& text)
{
    return [text](const UITopologyNode& node) { return node.label.value_or(QString()).contains(text); };
}

} // namespace

// What the disk pages count on the real program once something is in use or gone: build
// leftovers a process works in are listed with it and left out of the recommended package, and a
// freed developer cache stops counting at once, without a new measurement.
class FreeFiguresFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;

    RunningApp& prepared()
    {
        RunningApp::Options options;
        options.program = "Tavrin-rovivotest";
        options.repositories = {"shop"};
        options.configure = [](WibbeltConfig& config) { config.diskWatchEnabled = false; };
        // The folder has to exist before the program gets it as TMPDIR, since temporary files
        // cannot be created in a missing one.
        QDir().mkpath(test::homeDir() + "/tmp");
        options.environment.insert("TMPDIR", test::homeDir() + "/tmp");
        return m_flow->prepare(options);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    // Runs after a failed case too. A failing QVERIFY returns from the case at once, before its
    // app.stop(), so the reset cannot be left to the cases.
    void cleanup() { m_flow->reset(); }

    void leftoversAProcessWorksInAreNeverRecommended()
    {
        RunningApp& app = prepared();
        test::writeFile(app.watchFolder() + "/shop/.gitignore", "node_modules/\n");
        QVERIFY(test::allocated(app.watchFolder() + "/shop/node_modules/big.bin", "60M"));
        QProcess builder;
        // The working directory is what ties sleep to the leftovers; the command itself touches no
        // file in them. The folder must already exist, so this follows the allocation, and the
        // process is up before the app starts and measures.
        builder.setWorkingDirectory(app.watchFolder() + "/shop/node_modules");
        builder.start("sleep", {"300"});
        QVERIFY(builder.waitForStarted());
        QVERIFY2(app.start(), qPrintable(app.error()));
        const ActionResult parked = app.action("steeringDecide", {{"project", "shop"}, {"verdict", "park"}});
        QVERIFY2(parked.success, qPrintable(parked.message));
        QVERIFY(app.waitForState("steering.shop", test::valueHas("decision=park")));
        QCOMPARE(test::measureAgainOnARoomyVolume(app), QString());
        QVERIFY(app.waitForState("disk.projects", test::valueIs("1"), 180000));
        QVERIFY(app.waitForState("storage.measure", test::valueHas("measured "), 180000));
        // Read without waiting, so it has to come after the measurement is reported: a zero from
        // before it would prove nothing about the busy leftovers.
        QCOMPARE(app.lastState("advice.count"), QString("0"));

        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "tier:kannWeg"}}).success);
        QVERIFY2(app.waitForNode(containing("sleep is running in it")),
                 "the leftovers are not listed with the process");
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-leftovers-in-use"), QString());
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "advice"}}).success);
        QVERIFY(app.waitForNode(containing("Nothing to recommend right now")));
        QVERIFY(!m_flow->screenshot("disk-advice-leftovers-in-use").isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        builder.kill();
        builder.waitForFinished();
        QVERIFY(QFileInfo::exists(app.watchFolder() + "/shop/node_modules/big.bin"));
    }

    // After a restart the developer space is not measured yet, though the offers are: the volume
    // page's tier lines say "unmeasured" until it is, never "0 B" for what was listed before the
    // quit and is still on disk.
    void aRestartLeavesTheTiersUnmeasuredUntilMeasured()
    {
        RunningApp& app = prepared();
        const QString cache = test::homeDir() + "/.gradle/caches";
        QVERIFY(test::allocated(cache + "/big.bin", "60M"));
        // Takes one look at the page, without waiting. The list is searched for whole labels, so
        // "0 B" is not found in a label such as "10 B".
        const auto labels = [&app] {
            QStringList texts;
            for (const UITopologyNode& node : app.topology())
                texts << node.label.value_or(QString());
            return texts;
        };
        // The order matters: measuring may still read false from before the scan, so the item
        // count is awaited first and the end of the scan second. A refused action returns false
        // without any wait.
        const auto measured = [&app] {
            return app.action("devSpaceScan").success && app.waitForState("devspace.items", test::valueIs("1"), 60000)
                && app.waitForState("devspace.measuring", test::valueIs("false"), 60000);
        };
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(measured());
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "vol:Data"}}).success);
        // The space after the 1 is part of the match: a count of 10 or 12 would fail.
        QVERIFY(app.waitForNode(containing("belongs to dormant projects or to none at all: 1 ")));
        QVERIFY2(!labels().contains("unmeasured"), qPrintable(labels().join('|')));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));

        // The offers come at once after the start; the developer space waits for its measurement.
        const QString seed = test::homeDir() + "/offers.tsv";
        // One tab-separated row, which the seeding below confirms as "1 rows". Its 5000000 is the
        // size that "5 MB" in the later check refers to.
        test::writeFile(seed,
                        "nodeVersion\t1\twerkzeuge\t5000000\t\t" + test::homeDir().toUtf8() + "/v18\tNode v18\t\n");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "vol:Data"}}).success);
        // One look at the page that shows the offer also shows the figures read with it. An offer
        // scan the start runs replaces the seeded offers: they are seeded again until one is seen.
        const QString withOffer =
            "belongs to active projects but unused for 30 days — test devices after 3 days: 1 Node version";
        QStringList seen;
        QDeadlineTimer deadline(60000);
        // The list starts empty, so at least one seeding takes place. At 200 ms a round the minute
        // allows at most 300 rounds, and on timeout the last look stays in seen for the failure
        // message.
        while (!seen.contains(withOffer) && !deadline.hasExpired()) {
            const ActionResult seeded = app.action("offersSeed", {{"file", seed}});
            QVERIFY2(seeded.success && seeded.message == "1 rows", qPrintable(seeded.message));
            QTest::qWait(200);
            seen = labels();
        }
        QVERIFY2(seen.contains(withOffer), qPrintable(seen.join('|')));
        // Uses the same look that held the offer. "0 B" would pass off the unread cache as empty,
        // and "5 MB" would give the seeded offer's size as the whole figure.
        QVERIFY2(seen.count("unmeasured") == 3 && !seen.contains("0 B") && !seen.contains("5 MB"),
                 qPrintable(seen.join('|')));
        QVERIFY(measured());
        QVERIFY(app.waitForNode(containing("belongs to dormant projects or to none at all: 1 ")));
        QVERIFY2(!labels().contains("unmeasured"), qPrintable(labels().join('|')));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        QVERIFY(QFileInfo::exists(cache + "/big.bin"));
    }

    void aFreedCacheStopsCountingAtOnce()
    {
        RunningApp& app = prepared();
        const QString cache = test::homeDir() + "/.gradle/caches";
        QVERIFY(test::allocated(cache + "/big.bin", "60M"));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.action("devSpaceScan").success);
        QVERIFY(app.waitForState("devspace.items", test::valueIs("1"), 60000));
        QVERIFY(app.waitForState("devspace.measuring", test::valueIs("false"), 60000));
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "tier:kannWeg"}}).success);
        const auto line = app.waitForNode(
            [](const UITopologyNode& node) { return node.role == "item" && node.metadata.value("text") == "Gradle"; });
        QVERIFY2(line, "the cache is not listed as safe to remove");
        QVERIFY(app.click(*line));
        const auto free = app.waitForNode(test::labelled("button", "Free Up…"));
        QVERIFY(free);
        QVERIFY(app.click(*free));
        // After "Free Up" the confirming label goes on with a space, the first button's with an
        // ellipsis. So "Free Up 60 MB" would match here and "Free Up…" does not, even while both
        // are on the page.
        const auto confirm = app.waitForNode([](const UITopologyNode& node) {
            const QString label = node.label.value_or(QString());
            return node.role == "button" && label.startsWith("Free Up ") && label != "Free Up…";
        });
        QVERIFY(confirm);
        QVERIFY(app.click(*confirm));
        QVERIFY(app.waitForState("free.states", test::valueHas("=done("), 30000));
        QVERIFY(!QFileInfo::exists(cache));
        // No new measurement: the freed cache is no longer counted anywhere.
        QVERIFY(app.waitForState("devspace.items", test::valueIs("0"), 5000));
        QCOMPARE(app.lastState("devspace.measuring"), QString("false"));
        QCOMPARE(app.lastState("devspace.offeredBytes"), QString("0"));
        QVERIFY2(test::appLogText().contains("Developer space: " + cache + " removed (Safe to Remove), "),
                 "the removal is not logged");
        // Here zero is a real figure, unlike after a restart, where "0 B" would stand for
        // something not yet measured.
        QVERIFY(app.waitForNode(containing("0 B in 0 items")));
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-tier-freed"), QString());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }
};

TAVRIN_TEST(FreeFiguresFlowTest)
#include "FreeFiguresFlowTest.moc"

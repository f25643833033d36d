/*
 * Drives the Autostart page of the real program over the bridge and compares what it shows with
 * the desktop files on disk. The first test plants a system-wide entry and an enabled service
 * below a stand-alone system root, turns the entry off and on again, and checks the user's and the
 * system's file after each step. The second makes opening the folder fail and reads the status
 * line. Both share one fixture and so one home folder, which is why the first removes its entry
 * and the second clears the autostart folder before it starts.
 */
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The Autostart page of the real program lists the system services switched on, and turns an
// entry every user's settings start off for the user alone, after a question, leaving the
// system's file as it was.
class AutostartFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void anEntryIsTurnedOffForTheUser()
    {
        const QString root = qEnvironmentVariable("TAVRIN_SYSTEM_ROOT");
        // The paths below are this root plus an absolute path. With an empty root they would name
        // the machine's real /etc and /usr, so the test stops here before it writes anything.
        QVERIFY(!root.isEmpty());
        const QString theirs = root + u"/etc/xdg/autostart/flow-tray.desktop"_qs;
        // Kept as bytes because the system's file is compared with it twice: after turning off and
        // after turning on.
        const QByteArray entry = "[Desktop Entry]\nName=Flow Tray\nExec=/usr/bin/true --tray\n";
        test::writeFile(theirs, entry);
        // The unit file alone only makes the service available. What switches it on is the link in
        // the target's wants folder made below, the same kind of link systemctl enable creates.
        test::writeFile(root + u"/usr/lib/systemd/system/flow-web.service"_qs,
                        "[Service]\nExecStart=/usr/bin/true serve\n[Install]\nWantedBy=multi-user.target\n");
        QVERIFY(QDir().mkpath(root + u"/etc/systemd/system/multi-user.target.wants"_qs));
        // QFile::link makes no folders, hence the mkpath before it. The link holds an absolute
        // path without the root in front, as on an installed system, while the unit itself lies
        // below the root.
        QVERIFY(QFile::link(u"/lib/systemd/system/flow-web.service"_qs,
                            root + u"/etc/systemd/system/multi-user.target.wants/flow-web.service"_qs));
        // The file name is the same as the system entry's: by the autostart rules a file in the
        // user's folder takes the place of the system's file of that name.
        const QString mine = test::homeDir() + u"/.config/autostart/flow-tray.desktop"_qs;
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:autostart"_qs}}).success);
        // Both texts have to stand in the label of the same row, so a name in one row and a state
        // in another do not count as a match. Returns an empty result when no such row shows up in
        // time.
        const auto row = [&app](const QString& label, const QString& says) {
            return app.waitForNode(
                [label, says](const UITopologyNode& node) {
                    return node.role == u"item"_qs && node.label && node.label->startsWith(label)
                        && node.label->contains(says);
                },
                30000);
        };
        QVERIFY2(row(u"flow-web"_qs, u"starts at boot · system service"_qs), "the system service is not listed");
        QVERIFY2(row(u"Flow Tray"_qs, u"starts at login · for all users"_qs), "every user's entry is not listed");
        // An empty string is the expected result; any text returned fails the comparison and is
        // printed with it.
        QCOMPARE(m_flow->picturesAtBothSizes(u"autostart-system-services"_qs), QString());
        // The pictures moved the rows: the entry is looked up where it is now.
        const auto asks = [&app] {
            return app.waitForNode(test::labelled(u"button"_qs, u"Turn Off"_qs), 5000).has_value();
        };
        // The predicate also asks for the state text, so the click goes to the entry that is still
        // on for all users.
        QVERIFY2(test::clickInRow(
                     app,
                     [](const UITopologyNode& node) {
                         return node.role == u"item"_qs && node.label && node.label->startsWith(u"Flow Tray"_qs)
                             && node.label->contains(u"starts at login · for all users"_qs);
                     },
                     u"Turn Off…"_qs, asks),
                 "every user's entry offers no Turn Off");
        const auto confirm = app.waitForNode(test::labelled(u"button"_qs, u"Turn Off"_qs));
        QVERIFY(confirm);
        QVERIFY(app.click(*confirm));
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"Flow Tray: turned off for you"_qs), 20000),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY2(row(u"Flow Tray"_qs, u"turned off · starts at login · only for you"_qs),
                 "the entry is not shown turned off");
        // The user's copy is the system's entry with Hidden=true put right below the group's
        // header; the other lines keep their order. Hidden=true is what tells the desktop to leave
        // the entry out.
        QCOMPARE(test::readFile(mine),
                 QByteArray("[Desktop Entry]\nHidden=true\nName=Flow Tray\nExec=/usr/bin/true --tray\n"));
        // Turning off for one user must not touch the file that holds for everyone.
        QCOMPARE(test::readFile(theirs), entry);
        QCOMPARE(m_flow->picturesAtBothSizes(u"autostart-turned-off"_qs), QString());
        // The copy that turned it off is no new entry, and the entry can be turned on again.
        // The rows stand below their section's heading: the last heading before the entry is its.
        const QStringList headings{u"New in the last 14 days"_qs, u"The program is gone"_qs,
                                   u"Belongs to dormant projects"_qs, u"Starts from an unusual place"_qs,
                                   u"Other entries"_qs};
        QString section;
        // Goes through the nodes in page order, remembers the latest heading and stops at the
        // entry. If "New in the last 14 days" and then "Other entries" come before it, the later
        // one is the result.
        for (const UITopologyNode& node : app.topology()) {
            const QString label = node.label.value_or(QString());
            if (headings.contains(label))
                section = label;
            else if (node.role == u"item"_qs && label.startsWith(u"Flow Tray"_qs))
                break;
        }
        QCOMPARE(section, u"Other entries"_qs);
        const auto off = row(u"Flow Tray"_qs, u"turned off · starts at login · only for you"_qs);
        QVERIFY(off);
        const std::optional<UITopologyNode> turnOn = test::buttonInRow(app, *off, u"Turn On"_qs);
        QVERIFY2(turnOn, "the entry turned off offers no Turn On");
        QVERIFY(app.click(*turnOn));
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"Flow Tray: turned on for you"_qs), 20000),
                 qPrintable(app.lastState(u"status"_qs)));
        // The status line can change before the list does, so the row is awaited as well. It needs
        // a predicate of its own because row() cannot ask for a text to be absent.
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         const QString label = node.label.value_or(QString());
                         return node.role == u"item"_qs && label.startsWith(u"Flow Tray"_qs)
                             && label.contains(u"starts at login · for all users"_qs)
                             && !label.contains(u"turned off"_qs);
                     },
                     30000),
                 "every user's entry is not shown on again");
        // The copy only hid every user's entry: it is gone, and that entry counts as it is.
        QVERIFY(!QFile::exists(mine));
        QCOMPARE(test::readFile(theirs), entry);
        QVERIFY(!m_flow->screenshot(u"autostart-turned-on"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        // The user's copy is normally gone by now, and removing a missing file merely returns
        // false. The system entry is taken away so that the next test, on the same fixture, does
        // not find it.
        QFile::remove(mine);
        QFile::remove(theirs);
    }

    // Where the desktop opens nothing (here: no autostart folder yet, and an opener that fails),
    // "Open Autostart Folder" says so on the status line, with the folder it could not open.
    void aFolderThatCannotBeOpenedIsSaid()
    {
        const QString folder = test::homeDir() + u"/.config/autostart"_qs;
        // The earlier test may have left the folder behind. It passes when the folder is absent or
        // could be removed with its contents, so the program starts without one.
        QVERIFY(!QFileInfo::exists(folder) || QDir(folder).removeRecursively());
        // The opener is told through the environment to exit with 2 and where to keep its log; the
        // log is read only for the failure text below.
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.environment = {{u"FAKE_XDG_OPEN_EXIT"_qs, u"2"_qs},
                                                {u"FAKE_XDG_OPEN_LOG"_qs, test::homeDir() + u"/opened.jsonl"_qs}}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:autostart"_qs}}).success);
        const auto open = app.waitForNode(test::labelled(u"button"_qs, u"Open Autostart Folder"_qs), 20000);
        QVERIFY2(open, "the page offers no way to its folder");
        // The message carries the full path, so the test builds it from the same folder it
        // removed.
        const QString said = u"The folder "_qs + folder + u" does not exist: nothing could open it"_qs;
        // The button is looked up by its label again for the click instead of using the node found
        // above, and the expected status decides whether the click counts.
        const bool told = app.clickUntil(test::labelled(u"button"_qs, u"Open Autostart Folder"_qs),
                                         [&] { return app.waitForState(u"status"_qs, test::valueHas(said), 5000); });
        QVERIFY2(told,
                 qPrintable(app.lastState(u"status"_qs) + u" | opened: "_qs
                            + QString::fromUtf8(test::readFile(test::homeDir() + u"/opened.jsonl"_qs))));
        // The text alone could stand there as a plain notice; the severity shows that it is
        // reported as a failure.
        QCOMPARE(app.lastState(u"status.severity"_qs), u"failure"_qs);
        QVERIFY(!m_flow->screenshot(u"autostart-folder-not-opened"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(AutostartFlowTest)
#include "AutostartFlowTest.moc"

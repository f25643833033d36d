#include "Tavrin/Display/Keypad/N3Preferences.h"
#include "tests/Tavrin/Display/Keypad/KeypadTrace.h"
#include "tests/keypad-helper/FakeKeypad/FakeKeypadScript.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

bool labelHas(const UITopologyNode& node, const QString& part)
{
    return node.label.value_or(QString()).contains(part);
}

} // namespace

// The keypad in the real program: the helper's test build on the fake keypad reports the
// keypad, takes one frame, and its presses move the main window; a killed helper is told.
class KeypadFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    // The Area dial turned left opens the decisions page, whose first key, with nothing to
    // decide, opens the list of open decisions.
    void pagesAndDialsOpenTheirList()
    {
        startWith({test::keypadInput(0x90, 0), test::keypadInput(0x01, 1)});
        RunningApp& app = m_flow->app();
        QVERIFY2(app.waitForState(u"main.list"_qs, test::valueIs(u"unentschieden"_qs)),
                 qPrintable(app.lastState(u"main.list"_qs)));
        QCOMPARE(app.lastState(u"main.selection"_qs), QString());

        // Connected, one frame: the keypad woken, lit and connected, six images and the commit.
        QTRY_VERIFY_WITH_TIMEOUT(test::writtenReports(m_trace).contains(test::keypadCommand("535450")), 20000);
        const QList<QByteArray> reports = test::writtenReports(m_trace);
        QCOMPARE(reports.mid(0, 3),
                 (QList<QByteArray>{test::keypadCommand("444953"), test::keypadCommand("4C494700000000"),
                                    test::keypadCommand("434F4E4E454354")}));
        const QByteArray bat = QByteArray::fromHex("004352540000424154");
        QSet<int> keys;
        for (const QByteArray& report : reports) {
            QCOMPARE(report.size(), 1025);
            if (report.startsWith(bat))
                keys.insert(uchar(report[13]));
        }
        QCOMPARE(keys, (QSet<int>{1, 2, 3, 4, 5, 6}));

        // The pane says the keypad confirmed the frame.
        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"N3"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return labelHas(node, u"Display updated "_qs); }));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return labelHas(node, u"Last input: LCD 1: press · Follow"_qs); }));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Connected"_qs; }));
        if (const QString failed = m_flow->picturesAtBothSizes(u"keypad-flow-n3-connected"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        // The helper killed: the pane tells the user to reconnect.
        QVERIFY(killHelper());
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"N3 disconnected — reconnect in Settings"_qs; }));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Reconnect"_qs; }));
        if (const QString failed = m_flow->picturesAtBothSizes(u"keypad-flow-n3-disconnected"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
    }

    // The Action dial moves to Open Today, yet the right round button runs the saved action:
    // the storage review.
    void theQuickButtonRunsTheSavedAction()
    {
        startWith({test::keypadInput(0x60, 0), test::keypadInput(0x31, 1)});
        RunningApp& app = m_flow->app();
        QVERIFY2(app.waitForState(u"main.selection"_qs, test::valueIs(u"advice"_qs)),
                 qPrintable(app.lastState(u"main.selection"_qs)));
        QCOMPARE(app.lastState(u"main.list"_qs), u"mac"_qs);
    }

    // Choosing Open Today on the keys performs it.
    void aChosenActionIsPerformed()
    {
        startWith({test::keypadInput(0x61, 0), test::keypadInput(0x61, 0), test::keypadInput(0x03, 1)});
        RunningApp& app = m_flow->app();
        QVERIFY2(app.waitForState(u"main.list"_qs, test::valueIs(u"heute"_qs)),
                 qPrintable(app.lastState(u"main.list"_qs)));
        QCOMPARE(app.lastState(u"main.selection"_qs), QString());
    }

    // "Send to TRMNL" chosen on the keys starts one display push; in this test instance the
    // display pane tells that sending is unavailable.
    void sendToTrmnlStartsADisplayPush()
    {
        startWith({test::keypadInput(0x61, 0), test::keypadInput(0x02, 1)});
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"TRMNL"_qs}}).success);
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) {
                return node.metadata.value(u"text"_qs).contains(u"Sending is unavailable in a test instance."_qs)
                    || labelHas(node, u"Sending is unavailable in a test instance."_qs);
            },
            20000));
    }

private:
    // The program with the keypad switched on, its helper the test build on a fake N3 that
    // plays `inputs` once connected.
    void startWith(const std::deque<QByteArray>& inputs)
    {
        m_folder = std::make_unique<QTemporaryDir>();
        test::FakeKeypadScript keypad;
        keypad.devices = {test::FakeKeypadScript::n3()};
        keypad.inputReports = inputs;
        QFile script(m_folder->filePath(u"keypad"_qs));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(keypad.text());
        script.close();
        m_trace = m_folder->filePath(u"trace"_qs);
        m_pidFile = m_folder->filePath(u"helper.pid"_qs);
        // The helper tells its process id, so that the flow can kill it as a crash would.
        const QString wrapper = m_folder->filePath(u"brummholt-n3"_qs);
        QFile wrapperFile(wrapper);
        QVERIFY(wrapperFile.open(QIODevice::WriteOnly));
        wrapperFile.write("#!/bin/sh\necho $$ > '" + m_pidFile.toUtf8() + "'\nexec '" + qgetenv("TAVRIN_BUILD_DIR")
                          + "/tests/keypad-helper/brummholt-n3-test'\n");
        wrapperFile.close();
        wrapperFile.setPermissions(wrapperFile.permissions() | QFile::ExeOwner);

        N3Preferences prefs;
        prefs.enabled = true;
        RunningApp::Options options;
        options.repositories = {};
        options.environment = {{u"TAVRIN_N3_TEST_HELPER"_qs, wrapper},
                               {u"TAVRIN_FAKE_KEYPAD"_qs, script.fileName()},
                               {u"TAVRIN_FAKE_KEYPAD_TRACE"_qs, m_trace}};
        options.defaults = {{N3Preferences::defaultsKey(), prefs.toJson()}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
    }

    bool killHelper() const
    {
        QFile pid(m_pidFile);
        if (!pid.open(QIODevice::ReadOnly))
            return false;
        const int id = pid.readAll().trimmed().toInt();
        return id > 0 && ::kill(id, SIGKILL) == 0;
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_trace;
    QString m_pidFile;
};

TAVRIN_TEST(KeypadFlowTest)
#include "KeypadFlowTest.moc"

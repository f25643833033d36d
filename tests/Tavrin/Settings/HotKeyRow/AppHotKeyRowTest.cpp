#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Platform/GlobalHotKey.h"
#include "Tavrin/Settings/AppHotKeyCenter.h"
#include "Tavrin/Settings/Views/AppHotKeyRow.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

constexpr quint32 rowKeyT = 17, rowKeyY = 16, rowCtrlAlt = 2304;

QPushButton* rowButton(const AppHotKeyRow& row, const QString& text)
{
    for (QPushButton* button : row.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisibleTo(&row))
            return button;
    return nullptr;
}

// The red line under the explanation; empty while none is shown.
QString rowProblem(const AppHotKeyRow& row)
{
    const auto* problem = row.findChild<QLabel*>(QStringLiteral("hotKeyProblem"));
    return problem && problem->isVisibleTo(&row) ? problem->text() : QString();
}

bool rowType(const QString& keys)
{
    return test::XvfbDisplay::xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
}

} // namespace

// The row on a real X display: keys typed with xdotool reach it as a user's would, and what it
// records is grabbed on the display, where another X client may already hold the keys.
class AppHotKeyRowTest final : public QObject {
    Q_OBJECT
    std::unique_ptr<StoreFixture> m_stores;
    std::unique_ptr<AppHotKeyRow> m_row;

    WibbeltStore& store() { return m_stores->store(); }
    AppHotKeyRow& row() { return *m_row; }
    AppHotKeyCenter& center() { return AppHotKeyCenter::shared(); }

    // Starts recording with a click on the shortcut's button.
    void clickToRecord(const QString& shown)
    {
        QPushButton* keys = rowButton(row(), shown);
        QVERIFY2(keys, qPrintable(shown));
        QTest::mouseClick(keys, Qt::LeftButton);
        QVERIFY(row().isRecording());
        QVERIFY(rowButton(row(), QStringLiteral("Press the Keys…")));
    }

private Q_SLOTS:
    void init()
    {
        m_stores = std::make_unique<StoreFixture>();
        // As at launch: the saved shortcut, Ctrl+Alt+K, is grabbed.
        QVERIFY(center().apply(store().state().config.appHotKey, true));
        m_row = std::make_unique<AppHotKeyRow>(store());
        m_row->resize(420, m_row->sizeHint().height());
        m_row->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_row.get()));
        m_row->activateWindow();
        QTRY_VERIFY(m_row->isActiveWindow());
    }
    void cleanup()
    {
        m_row.reset();
        center().apply(AppHotKey{}, false);
        m_stores.reset();
    }

    void recordsTheNextCombinationSavesAndGrabsIt()
    {
        QVERIFY(!rowButton(row(), QStringLiteral("Reset"))); // the default needs none
        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        QVERIFY(rowType(QStringLiteral("t"))); // no modifier: refused, still listening
        QTRY_COMPARE(rowProblem(row()), QStringLiteral("It needs Ctrl, Alt or Super."));
        QVERIFY(row().isRecording());
        QVERIFY(rowType(QStringLiteral("ctrl+alt+t")));
        QTRY_VERIFY(!row().isRecording());
        QCOMPARE(WibbeltConfig::load().appHotKey, (AppHotKey{rowKeyT, rowCtrlAlt, QStringLiteral("⌥⌘T")}));
        QVERIFY(rowProblem(row()).isEmpty());
        QVERIFY(rowButton(row(), QStringLiteral("Ctrl+Alt+T")));
        QVERIFY(!test::screenshot(row(), QStringLiteral("settings-hotkey-recorded")).isNull());

        // The new keys are grabbed on the display, the old ones released.
        QSignalSpy presses(&center(), &AppHotKeyCenter::pressed);
        QVERIFY(rowType(QStringLiteral("ctrl+alt+t")));
        QTRY_COMPARE(presses.size(), 1);
        QVERIFY(GlobalHotKey::create(40, rowCtrlAlt, [] {}));

        // Reset brings back Ctrl+Alt+K, saved and grabbed.
        QTest::mouseClick(rowButton(row(), QStringLiteral("Reset")), Qt::LeftButton);
        QCOMPARE(WibbeltConfig::load().appHotKey, AppHotKey{});
        QVERIFY(rowButton(row(), QStringLiteral("Ctrl+Alt+K")));
        QVERIFY(!rowButton(row(), QStringLiteral("Reset")));
        QVERIFY(rowType(QStringLiteral("ctrl+alt+k")));
        QTRY_COMPARE(presses.size(), 2);
    }

    void escapeAndTheCaptureShortcutChangeNothing()
    {
        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        QVERIFY(rowType(QStringLiteral("Escape")));
        QTRY_VERIFY(!row().isRecording());
        QVERIFY(rowProblem(row()).isEmpty());
        QVERIFY(rowButton(row(), QStringLiteral("Ctrl+Alt+K")));

        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        QVERIFY(rowType(QStringLiteral("ctrl+shift+m")));
        QTRY_VERIFY(!row().isRecording());
        QCOMPARE(rowProblem(row()), QStringLiteral("Ctrl+Shift+M is the capture shortcut. Choose other keys."));
        QCOMPARE(WibbeltConfig::load().appHotKey, AppHotKey{});
        QVERIFY(center().holdsGrab());

        // Escape leaves a message shown before as it was.
        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        QVERIFY(rowType(QStringLiteral("ctrl+alt+Escape")));
        QTRY_VERIFY(!row().isRecording());
        QCOMPARE(WibbeltConfig::load().appHotKey, AppHotKey{});
    }

    // While recording, keys another X client holds, and the open-app shortcut itself, reach
    // the row instead of their holder: the held ones are refused with the reason.
    void heldKeysReachTheRowWhileRecording()
    {
        auto other = GlobalHotKey::create(rowKeyY, rowCtrlAlt, [] {});
        QVERIFY(other);
        QSignalSpy presses(&center(), &AppHotKeyCenter::pressed);
        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        QVERIFY(rowType(QStringLiteral("ctrl+alt+k")));
        QTRY_VERIFY(!row().isRecording());
        QCOMPARE(presses.size(), 0);
        QVERIFY(rowProblem(row()).isEmpty());

        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        QVERIFY(rowType(QStringLiteral("ctrl+alt+y")));
        QTRY_VERIFY(!row().isRecording());
        QCOMPARE(rowProblem(row()), QStringLiteral("Another app already uses Ctrl+Alt+Y. Choose other keys."));
    }

    // Keys another X client holds are saved but refused with the reason, and grabbed by nobody
    // of ours.
    void keysAnotherClientHoldsAreRefused()
    {
        auto other = GlobalHotKey::create(rowKeyY, rowCtrlAlt, [] {});
        QVERIFY(other);
        row().set(AppHotKey{rowKeyY, rowCtrlAlt, QStringLiteral("⌥⌘Y")});
        QCOMPARE(rowProblem(row()), QStringLiteral("Another app already uses Ctrl+Alt+Y. Choose other keys."));
        QCOMPARE(WibbeltConfig::load().appHotKey, (AppHotKey{rowKeyY, rowCtrlAlt, QStringLiteral("⌥⌘Y")}));
        QVERIFY(!center().holdsGrab());
        QVERIFY(!test::screenshot(row(), QStringLiteral("settings-hotkey-taken")).isNull());

        // Off: the key line goes, nothing is grabbed, the message is cleared.
        auto* on = row().findChild<QCheckBox*>();
        on->click();
        QVERIFY(!WibbeltConfig::load().appHotKeyOn);
        QVERIFY(!rowButton(row(), QStringLiteral("Ctrl+Alt+Y")));
        QVERIFY(rowProblem(row()).isEmpty());
        // On again while the other client still holds the keys: on and saved so, but refused.
        on->click();
        QVERIFY(WibbeltConfig::load().appHotKeyOn);
        QCOMPARE(rowProblem(row()), QStringLiteral("Another app already uses Ctrl+Alt+Y. Choose other keys."));
        QVERIFY(!center().holdsGrab());
        // Once the other client lets go, recording the same keys takes them.
        other = Result<std::shared_ptr<GlobalHotKey>>::failure(QStringLiteral("let go"));
        clickToRecord(QStringLiteral("Ctrl+Alt+Y"));
        QVERIFY(rowType(QStringLiteral("ctrl+alt+y")));
        QTRY_VERIFY(!row().isRecording());
        QVERIFY(rowProblem(row()).isEmpty());
        QVERIFY(center().holdsGrab());
    }

    // An instance driven by automation (WIBBELT_BRIDGE exactly "1") takes no keys from the
    // desktop: the centre reports success, lets go of what it held and grabs nothing, so a
    // press reaches nobody of ours. Any other value grabs as usual.
    void automationInstancesGrabNothing_data()
    {
        QTest::addColumn<QByteArray>("bridge");
        QTest::addColumn<bool>("grabs");
        QTest::newRow("driven") << QByteArray("1") << false;
        QTest::newRow("zero") << QByteArray("0") << true;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("empty") << QByteArray() << true;
    }

    void automationInstancesGrabNothing()
    {
        QFETCH(QByteArray, bridge);
        QFETCH(bool, grabs);
        QVERIFY(center().holdsGrab()); // Ctrl+Alt+K, as at launch
        qputenv("WIBBELT_BRIDGE", bridge);
        const bool applied = center().apply(AppHotKey{rowKeyT, rowCtrlAlt, QStringLiteral("⌥⌘T")}, true);
        qunsetenv("WIBBELT_BRIDGE");
        QVERIFY(applied);
        QCOMPARE(center().holdsGrab(), grabs);
        QVERIFY(center().error().isEmpty());
        // The keys held before are free either way; the new ones only when nothing was grabbed.
        QVERIFY(GlobalHotKey::create(40, rowCtrlAlt, [] {}));
        QCOMPARE(bool(GlobalHotKey::create(rowKeyT, rowCtrlAlt, [] {})), !grabs);
        QSignalSpy presses(&center(), &AppHotKeyCenter::pressed);
        QVERIFY(rowType(QStringLiteral("ctrl+alt+t")));
        if (grabs)
            QTRY_COMPARE(presses.size(), 1);
        // The keys' events are all in once the X server answered after them.
        QGuiApplication::sync();
        QVERIFY(tavrin::test::handleQueuedCalls(&center()));
        QCOMPARE(presses.size(), grabs ? 1 : 0);
    }

    // A row that is hidden or goes away while recording leaves the keys to the application.
    void aRowGoingAwayStopsListening()
    {
        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        row().hide();
        QVERIFY(!row().isRecording());
        row().show();
        clickToRecord(QStringLiteral("Ctrl+Alt+K"));
        m_row.reset();
        QLineEdit field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.activateWindow();
        QTRY_VERIFY(field.isActiveWindow());
        QVERIFY(rowType(QStringLiteral("a")));
        QTRY_COMPARE(field.text(), QStringLiteral("a"));
        QCOMPARE(WibbeltConfig::load().appHotKey, AppHotKey{});
    }
};

TAVRIN_TEST(AppHotKeyRowTest)

#include "AppHotKeyRowTest.moc"

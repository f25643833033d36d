/*
 * Checks how Mac key codes and modifier masks translate to X11, then makes real key grabs on a
 * virtual display. The translation tests are plain tables and need no display. The grab tests
 * share one display, created in initTestCase, and keep their shortcuts in locals, so each grab
 * ends with its test function and the next can take the same combination. Presses sent by xdotool
 * arrive through the event loop, so their effects are awaited with QTRY_COMPARE instead of being
 * read at once.
 */
#include "Tavrin/Platform/GlobalHotKey.h"
#include "Tavrin/Platform/HotKeyKeys.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QtTest>

using namespace tavrin;

namespace {

// In the xdotool strings below, command is pressed as ctrl and option as alt: a shortcut on
// command | shift (0x300) answers to ctrl+shift.
constexpr quint32 keyM = 46, keyK = 40, command = 0x100, shift = 0x200, option = 0x800;

} // namespace

class HotKeyKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysyms_data()
    {
        QTest::addColumn<quint32>("macKeyCode");
        QTest::addColumn<qint64>("keysym"); // -1: none
        QTest::newRow("K") << keyK << qint64('k');
        QTest::newRow("M") << keyM << qint64('m');
        // Code 0 is a real key, so a missing keysym has to show as an empty optional and cannot be
        // signalled by 0.
        QTest::newRow("A is 0") << quint32(0) << qint64('a');
        QTest::newRow("5 is 23") << quint32(23) << qint64('5');
        QTest::newRow("Return") << quint32(36) << qint64(0xff0d);
        QTest::newRow("F1") << quint32(122) << qint64(0xffbe);
        QTest::newRow("Left") << quint32(123) << qint64(0xff51);
        QTest::newRow("Page Down") << quint32(121) << qint64(0xff56);
        QTest::newRow("forward delete") << quint32(117) << qint64(0xffff);
        QTest::newRow("unused 10") << quint32(10) << qint64(-1);
    }
    void keysyms()
    {
        QFETCH(quint32, macKeyCode);
        QFETCH(qint64, keysym);
        const auto found = HotKeyKeys::keysymOf(macKeyCode);
        // qint64 holds each quint32 as a non-negative number, so -1 cannot be mistaken for a
        // keysym.
        QCOMPARE(found ? qint64(*found) : -1, keysym);
    }

    // Recording reads the keysym a press gives, with Shift applied, back to the key's code.
    void keyCodesOfKeysyms_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<qint64>("macKeyCode"); // -1: none
        QTest::newRow("k") << quint32('k') << qint64(keyK);
        // Several keysyms lead to one code: 'k' and 'K' both give 40, while keysymOf(40) gives
        // only 'k'.
        QTest::newRow("capital K") << quint32('K') << qint64(keyK);
        QTest::newRow("exclam is the 1 key") << quint32('!') << qint64(18);
        QTest::newRow("question mark is the slash key") << quint32('?') << qint64(44);
        QTest::newRow("bar is the backslash key") << quint32('|') << qint64(42);
        // With Shift held, Tab yields a keysym of its own, which must still lead back to key 48.
        QTest::newRow("Shift+Tab") << quint32(0xfe20) << qint64(48);
        QTest::newRow("End") << quint32(0xff57) << qint64(119);
        QTest::newRow("Control_L has none") << quint32(0xffe3) << qint64(-1);
        // The keypad digit stays apart from the main row's 1 key, which has code 18.
        QTest::newRow("keypad 1 has none") << quint32(0xffb1) << qint64(-1);
    }
    void keyCodesOfKeysyms()
    {
        QFETCH(quint32, keysym);
        QFETCH(qint64, macKeyCode);
        const auto found = HotKeyKeys::macKeyCodeOf(keysym);
        QCOMPARE(found ? qint64(*found) : -1, macKeyCode);
    }

    // Every key that can be grabbed is found again from its keysym.
    void everyGrabbableKeyReadsBack()
    {
        // Codes without a keysym are skipped. If two codes shared one keysym, the reverse lookup
        // could return only one of them, and the other would fail here.
        for (quint32 code = 0; code < 128; ++code)
            if (const auto keysym = HotKeyKeys::keysymOf(code))
                QCOMPARE(HotKeyKeys::macKeyCodeOf(*keysym), std::optional<quint32>(code));
    }

    void modifiers_data()
    {
        QTest::addColumn<quint32>("carbon");
        QTest::addColumn<quint16>("x11");
        QTest::newRow("command shift") << (command | shift) << quint16(4 | 1);
        QTest::newRow("option command") << (option | command) << quint16(8 | 4);
        // Control gets a bit of its own, 64, because 4 already stands for command; sharing it
        // would make the two indistinguishable.
        QTest::newRow("control") << quint32(0x1000) << quint16(64);
        // Unknown bits are dropped without an error: 0x80 leaves an empty mask.
        QTest::newRow("other bits") << quint32(0x80) << quint16(0);
    }
    void modifiers()
    {
        QFETCH(quint32, carbon);
        QFETCH(quint16, x11);
        QCOMPARE(HotKeyKeys::x11ModifiersOf(carbon), x11);
    }
};

// Real key grabs on a virtual X display, pressed through xdotool.
class GlobalHotKeyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::XvfbDisplay> m_display;

private Q_SLOTS:
    void initTestCase()
    {
        m_display = std::make_unique<test::XvfbDisplay>();
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // without a display.
        QVERIFY(m_display->running());
    }
    void cleanupTestCase() { m_display.reset(); }

    void eachShortcutCallsOnlyItsOwnClosure()
    {
        // The closures refer to these counters. Locals are destroyed in reverse order, so
        // declaring them first lets them outlive the shortcuts.
        int captures = 0, opens = 0;
        auto capture = GlobalHotKey::create(keyM, command | shift, [&captures] { ++captures; });
        auto open = GlobalHotKey::create(keyK, option | command, [&opens] { ++opens; });
        QVERIFY2(capture, qPrintable(capture.error()));
        QVERIFY2(open, qPrintable(open.error()));

        QVERIFY(m_display->xdotool({"key", "ctrl+shift+m"}));
        QTRY_COMPARE(captures, 1);
        QVERIFY(m_display->xdotool({"key", "ctrl+alt+k"}));
        QTRY_COMPARE(opens, 1);
        // By now the second shortcut has been handled, so a wrong call of the first closure would
        // show here.
        QCOMPARE(captures, 1);
        // The bare key is no shortcut.
        QVERIFY(m_display->xdotool({"key", "m", "ctrl+shift+m"}));
        // The full shortcut follows the bare key in one call and gives the wait something to end
        // on: captures goes from 1 to 2.
        QTRY_COMPARE(captures, 2);
    }

    void aShortcutAnotherProgramHoldsFailsWithAClearText()
    {
        auto holder = GlobalHotKey::create(keyM, command | shift, [] {});
        QVERIFY2(holder, qPrintable(holder.error()));
        // Read before the failing call. If it gives 5, the failed creation uses 5 and the next
        // shortcut gets 6.
        const quint32 taken = GlobalHotKey::nextId();
        auto second = GlobalHotKey::create(keyM, command | shift, [] {});
        QVERIFY(!second);
        QCOMPARE(second.error(), QString("Another program already uses this shortcut."));
        // The failed creation used up its id.
        auto next = GlobalHotKey::create(keyK, command | shift, [] {});
        QVERIFY(next);
        QCOMPARE(next.value()->id(), taken + 1);
    }

    void droppingTheObjectReleasesTheShortcut()
    {
        int presses = 0;
        auto first = GlobalHotKey::create(keyM, command | shift, [&presses] { ++presses; });
        QVERIFY(first);
        // The Result holds the test's only pointer to the shortcut; overwriting it drops that
        // pointer, whatever the text.
        first = Result<std::shared_ptr<GlobalHotKey>>::failure("dropped");
        // Released: another registration can take the same shortcut and receives the press.
        int laterPresses = 0;
        auto later = GlobalHotKey::create(keyM, command | shift, [&laterPresses] { ++laterPresses; });
        QVERIFY2(later, qPrintable(later.error()));
        QVERIFY(m_display->xdotool({"key", "ctrl+shift+m"}));
        QTRY_COMPARE(laterPresses, 1);
        QCOMPARE(presses, 0);
    }

    void aClosureMayDropItsOwnShortcut()
    {
        std::shared_ptr<GlobalHotKey> hotKey;
        int presses = 0;
        auto created = GlobalHotKey::create(keyK, command | shift, [&] {
            ++presses;
            // This drops the last pointer while the closure is still running, so the closure has
            // to stay alive until it returns. Nothing captured is used after this statement.
            hotKey.reset();
        });
        QVERIFY(created);
        hotKey = created.value();
        // The Result holds a second pointer. If it stayed, the reset in the closure would not end
        // the shortcut and the second press would count too.
        created = Result<std::shared_ptr<GlobalHotKey>>::failure("handed over");
        // The first press drops the shortcut and the second must reach no closure, so the count
        // stays at 1.
        QVERIFY(m_display->xdotool({"key", "ctrl+shift+k", "ctrl+shift+k"}));
        QTRY_COMPARE(presses, 1);
        QVERIFY(!hotKey);
    }

    void capsLockDoesNotStopTheShortcut()
    {
        int presses = 0;
        auto hotKey = GlobalHotKey::create(keyK, command | shift, [&presses] { ++presses; });
        QVERIFY(hotKey);
        // X11 reports Caps Lock as a modifier bit of its own, so a grab on exactly ctrl+shift
        // would not match while it is on.
        QVERIFY(m_display->xdotool({"key", "Caps_Lock"}));
        QVERIFY(m_display->xdotool({"key", "ctrl+shift+k"}));
        // Switches Caps Lock off again for the later tests on this display, before the comparison,
        // which returns from the function if it fails.
        QVERIFY(m_display->xdotool({"key", "Caps_Lock"}));
        QTRY_COMPARE(presses, 1);
    }

    void withoutADisplayTheFailureSaysSo()
    {
        const QByteArray display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        auto hotKey = GlobalHotKey::create(keyM, command | shift, [] {});
        // Restored before the first check, since a failing check returns and would leave the later
        // tests without a display.
        qputenv("DISPLAY", display);
        QVERIFY(!hotKey);
        QVERIFY2(hotKey.error().contains("X11 display"), qPrintable(hotKey.error()));
    }

    void aKeyWithoutAPlaceFails()
    {
        // Code 10 has no keysym, as the table above shows, so creation fails although the display
        // is running.
        auto hotKey = GlobalHotKey::create(10, command, [] {});
        QVERIFY(!hotKey);
        QCOMPARE(hotKey.error(), QString("This key cannot be a global shortcut."));
    }
};

TAVRIN_TEST(HotKeyKeysTest)
TAVRIN_TEST(GlobalHotKeyTest)

#include "GlobalHotKeyTest.moc"

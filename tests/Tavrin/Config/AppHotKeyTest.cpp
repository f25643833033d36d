/*
 * Runs key presses, given as key code, modifier bits and typed characters, through AppHotKey::from
 * and compares the label, mask and key code that come back. The rows mix presses that make a
 * shortcut with presses that are turned down, and one test body checks both kinds.
 */
#include "Tavrin/Config/AppHotKey.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class AppHotKeyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aKeyPressMakesAShortcut_data()
    {
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<QString>("characters"); // "-": none
        QTest::addColumn<QString>("label"); // empty: no shortcut
        QTest::addColumn<uint>("mask");
        // 0x900 is 0x800 (option) plus 0x100 (command), 2304 in decimal; the typed letter is upper
        // case in the label.
        QTest::newRow("option command K") << 40u << 0x900u << QStringLiteral("k") << QStringLiteral("⌥⌘K") << 2304u;
        QTest::newRow("control shift space")
            << 49u << 0x1200u << QStringLiteral(" ") << QStringLiteral("⌃⇧Space") << 4608u;
        QTest::newRow("command return") << 36u << 0x100u << QStringLiteral("\r") << QStringLiteral("⌘↩") << 256u;
        // 0x1B00 adds up 0x1000, 0x800, 0x200 and 0x100, and the label's signs follow that order
        // from the highest bit down.
        QTest::newRow("all four, in fixed order")
            << 0u << 0x1B00u << QStringLiteral("a") << QStringLiteral("⌃⌥⇧⌘A") << 6912u;
        // 0x80 is none of the four modifiers and must be gone from the stored mask: 0x980 goes in,
        // 2304 comes out.
        QTest::newRow("other bits ignored")
            << 40u << (0x900u | 0x80u) << QStringLiteral("k") << QStringLiteral("⌥⌘K") << 2304u;
        // Key code 96 has a name of its own, F5 in the last row, so it is the lone shift that
        // turns this press down.
        QTest::newRow("shift alone") << 96u << 0x200u << QStringLiteral("-") << QString() << 0u;
        QTest::newRow("no modifier") << 40u << 0u << QStringLiteral("k") << QString() << 0u;
        QTest::newRow("blank characters") << 50u << 0x800u << QStringLiteral(" \t") << QString() << 0u;
        QTest::newRow("no characters") << 50u << 0x800u << QStringLiteral("-") << QString() << 0u;
        QTest::newRow("named key without characters")
            << 96u << 0x1000u << QStringLiteral("-") << QStringLiteral("⌃F5") << 4096u;
    }

    void aKeyPressMakesAShortcut()
    {
        QFETCH(uint, keyCode);
        QFETCH(uint, modifiers);
        QFETCH(QString, characters);
        QFETCH(QString, label);
        QFETCH(uint, mask);
        const std::optional<QString> typed = characters == QStringLiteral("-") ? std::nullopt
                                                                               : std::optional(characters);
        const std::optional<AppHotKey> key = AppHotKey::from(keyCode, modifiers, typed);
        QCOMPARE(key.has_value(), !label.isEmpty());
        if (!key)
            return;
        QCOMPARE(key->label, label);
        QCOMPARE(key->modifiers, mask);
        QCOMPARE(key->keyCode, keyCode);
    }
};

TAVRIN_TEST(AppHotKeyTest)
#include "AppHotKeyTest.moc"

/*
 * Feeds pairs of keysym and Qt modifiers to the functions behind shortcut recording, with no
 * window or real key event. One table checks the shortcut that comes out, with its key code, mask
 * and label. Another checks how a press is taken while recording: as a cancel, a modifier on its
 * way, a refusal or a shortcut. The last test checks the wording of the refusals, which name the
 * keys in words and not with the label's glyphs.
 */
#include "Tavrin/Settings/AppHotKeyPress.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Kind = appHotKeyPress::Reading::Kind;

namespace {

// Plain ints, because a value must have exactly the type of its test column, and combining the
// enum values themselves would give a flags type instead of int.
constexpr int hotKeyCtrl = Qt::ControlModifier, hotKeyAlt = Qt::AltModifier, hotKeyShift = Qt::ShiftModifier,
              hotKeySuper = Qt::MetaModifier, hotKeyNone = 0;

} // namespace

// A key press as the recording row receives it (keysym and Qt's modifiers) and the shortcut the
// configuration then stores.
class AppHotKeyPressTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortcutOfAPress_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("modifiers");
        // Signed and wide, since 0 is a real key code, that of the letter A, and cannot stand for
        // no shortcut.
        QTest::addColumn<qint64>("keyCode"); // -1: no shortcut
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<QString>("label");
        // The mask is a sum: Ctrl gives 256, Shift 512, Alt 2048 and Super 4096. Ctrl+Alt is
        // therefore 256 + 2048 = 2304.
        QTest::newRow("Ctrl+Alt+K is the default")
            << quint32('k') << (hotKeyCtrl | hotKeyAlt) << qint64(40) << quint32(2304) << "⌥⌘K";
        QTest::newRow("Ctrl+Return") << quint32(0xff0d) << hotKeyCtrl << qint64(36) << quint32(256) << "⌘↩";
        // The label lists Super, Alt, Shift and Ctrl in that order, however the flags were
        // combined. The mask is 4096 + 2048 + 512 + 256 = 6912.
        QTest::newRow("all four in fixed order") << quint32('a') << (hotKeySuper | hotKeyAlt | hotKeyShift | hotKeyCtrl)
                                                 << qint64(0) << quint32(6912) << "⌃⌥⇧⌘A";
        QTest::newRow("Shift gives the capital's keysym")
            << quint32('A') << (hotKeyShift | hotKeyCtrl) << qint64(0) << quint32(768) << "⇧⌘A";
        // The symbol leads back to its digit key: the label says 1, and Shift shows up in the
        // mask, 512 + 256 = 768.
        QTest::newRow("Shift gives the digit key's symbol")
            << quint32('!') << (hotKeyShift | hotKeyCtrl) << qint64(18) << quint32(768) << "⇧⌘1";
        QTest::newRow("Super+Shift+Space")
            << quint32(' ') << (hotKeySuper | hotKeyShift) << qint64(49) << quint32(4608) << "⌃⇧Space";
        QTest::newRow("Alt+F5") << quint32(0xffc2) << hotKeyAlt << qint64(96) << quint32(2048) << "⌥F5";
        QTest::newRow("Ctrl+Left") << quint32(0xff51) << hotKeyCtrl << qint64(123) << quint32(256) << "⌘←";
        QTest::newRow("Alt+Page Down") << quint32(0xff56) << hotKeyAlt << qint64(121) << quint32(2048) << "⌥⇟";
        QTest::newRow("Ctrl+Alt+punctuation")
            << quint32(';') << (hotKeyCtrl | hotKeyAlt) << qint64(41) << quint32(2304) << "⌥⌘;";
        // The keypad flag adds nothing to the mask, which stays at Ctrl's 256.
        QTest::newRow("keypad flag ignored")
            << quint32('k') << (hotKeyCtrl | int(Qt::KeypadModifier)) << qint64(40) << quint32(256) << "⌘K";
        // The same key is accepted with Alt above. Shift counts only beside another modifier.
        QTest::newRow("Shift alone is not enough") << quint32(0xffc2) << hotKeyShift << qint64(-1) << quint32(0) << "";
        QTest::newRow("no modifier") << quint32('k') << hotKeyNone << qint64(-1) << quint32(0) << "";
        QTest::newRow("keypad key has no code") << quint32(0xffb1) << hotKeyCtrl << qint64(-1) << quint32(0) << "";
        QTest::newRow("a non-Latin keysym") << quint32(0x6c1) << hotKeyCtrl << qint64(-1) << quint32(0) << "";
    }
    void shortcutOfAPress()
    {
        QFETCH(quint32, keysym);
        QFETCH(int, modifiers);
        QFETCH(qint64, keyCode);
        QFETCH(quint32, mask);
        QFETCH(QString, label);
        // The table carries an int, and QFlag turns it back into Qt's flags.
        const auto key = appHotKeyPress::shortcutOf(keysym, Qt::KeyboardModifiers(QFlag(modifiers)));
        // Compared before the value is used, so a shortcut that is missing or not expected fails
        // here. Rows with -1 then skip the comparison below, and -1 is never cast to an unsigned
        // code.
        QCOMPARE(key.has_value(), keyCode >= 0);
        if (key)
            QCOMPARE(*key, (AppHotKey{quint32(keyCode), mask, label}));
    }

    void whatAPressDoesWhileRecording_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("modifiers");
        // Kept as an int, so the enum needs no metatype declaration.
        QTest::addColumn<int>("kind");
        QTest::newRow("Escape cancels") << quint32(0xff1b) << hotKeyNone << int(Kind::cancel);
        QTest::newRow("Escape cancels with modifiers") << quint32(0xff1b) << hotKeyCtrl << int(Kind::cancel);
        // A modifier key is known by its keysym: this row has its own flag set, the next two have
        // none.
        QTest::newRow("Ctrl on its way") << quint32(0xffe3) << hotKeyCtrl << int(Kind::modifierAlone);
        QTest::newRow("Super on its way") << quint32(0xffeb) << hotKeyNone << int(Kind::modifierAlone);
        QTest::newRow("AltGr on its way") << quint32(0xfe03) << hotKeyNone << int(Kind::modifierAlone);
        QTest::newRow("a bare letter") << quint32('t') << hotKeyNone << int(Kind::needsModifier);
        QTest::newRow("Shift+letter") << quint32('T') << hotKeyShift << int(Kind::needsModifier);
        // The capture shortcut is matched exactly. Without Shift, or with Alt added, the same
        // letter is an ordinary shortcut, as the next two rows show.
        QTest::newRow("the capture shortcut") << quint32('M') << (hotKeyCtrl | hotKeyShift) << int(Kind::capture);
        QTest::newRow("Ctrl+M alone is free") << quint32('m') << hotKeyCtrl << int(Kind::shortcut);
        QTest::newRow("Ctrl+Alt+Shift+M is free")
            << quint32('M') << (hotKeyCtrl | hotKeyAlt | hotKeyShift) << int(Kind::shortcut);
    }
    void whatAPressDoesWhileRecording()
    {
        QFETCH(quint32, keysym);
        QFETCH(int, modifiers);
        QFETCH(int, kind);
        QCOMPARE(int(appHotKeyPress::read(keysym, Qt::KeyboardModifiers(QFlag(modifiers))).kind), kind);
    }

    void refusalsNameTheKeysOfThisDesktop()
    {
        // A press refused as the capture shortcut still carries its key, which the text needs.
        const auto capture = appHotKeyPress::read('M', Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(appHotKeyPress::captureText(capture.key),
                 QStringLiteral("Ctrl+Shift+M is the capture shortcut. Choose other keys."));
        // A default AppHotKey is the default shortcut, so the text names Ctrl+Alt+K.
        QCOMPARE(appHotKeyPress::takenText(AppHotKey{}),
                 QStringLiteral("Another app already uses Ctrl+Alt+K. Choose other keys."));
        // The result can be dereferenced because this press has a shortcut, as the table above
        // shows. In words Shift comes before Super, while the label puts Super's glyph first.
        QCOMPARE(appHotKeyPress::takenText(*appHotKeyPress::shortcutOf(' ', Qt::MetaModifier | Qt::ShiftModifier)),
                 QStringLiteral("Another app already uses Shift+Super+Space. Choose other keys."));
    }
};

TAVRIN_TEST(AppHotKeyPressTest)

#include "AppHotKeyPressTest.moc"

/*
 * Pins, as pairs of input and expected text, how PlatformText turns interface texts worded for the
 * Mac into this desktop's words and key names. Two tests are driven by tables: Qt runs shown() and
 * onControl() once per row that the matching _data() function added. The onControl() rows expect
 * the rewrite plus doubled ampersands, while literalOnControl() is expected to double them and
 * rewrite nothing. One more test feeds the list from otherDesktopWords() back through
 * PlatformText::shown(), so a listed word that is not replaced fails.
 */
#include "common/PlatformText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The texts are written with the Mac's words; on this desktop they show its own.
class PlatformTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds this function by the test's name plus "_data", so the two must be renamed
    // together.
    void shown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Shortcuts: the modifiers in this desktop's order, the key in capitals.
        QTest::newRow("an app the Mac refused")
            << u"skipped: macOS refused, drag it to the Trash in Finder"_qs
            << u"skipped: it could not be moved, move it to the Trash in your file manager"_qs;
        // The phrase has to win over the single words in it. Replaced one by one, "Full Disk
        // Access" and "Finder" would give "needs access to the permission store, or empty it in
        // Files".
        QTest::newRow("a Trash the Mac hides") << u"needs Full Disk Access, or empty it in Finder"_qs
                                               << u"it could not be emptied, empty it in your file manager"_qs;
        QTest::newRow("apps the system installed")
            << u"Apps go to the Trash. Their data stays; macOS may refuse apps it installed itself."_qs
            << u"Apps go to the Trash. Their data stays; apps a system package installed are left to the package manager."_qs;
        // The key ends the shortcut: the full stop after M is text and stays.
        QTest::newRow("command shift") << u"captured with ⌘⇧M."_qs << u"captured with Ctrl+Shift+M."_qs;
        // The order typed does not decide the order shown: Option comes first here, yet Ctrl
        // leads.
        QTest::newRow("option command") << u"⌥⌘K"_qs << u"Ctrl+Alt+K"_qs;
        QTest::newRow("shift command, Mac order") << u"⇧⌘O"_qs << u"Ctrl+Shift+O"_qs;
        QTest::newRow("control") << u"⌃⌥T"_qs << u"Ctrl+Alt+T"_qs;
        // Both symbols stand for Ctrl, so they have to be merged; one by one they would give
        // "Ctrl+Ctrl+F".
        QTest::newRow("control and command are one Ctrl") << u"⌃⌘F"_qs << u"Ctrl+F"_qs;
        QTest::newRow("lower-case key") << u"paste it with ⌘v wherever"_qs << u"paste it with Ctrl+V wherever"_qs;
        QTest::newRow("in parentheses") << u"type it or paste it (⌘V)."_qs << u"type it or paste it (Ctrl+V)."_qs;
        // A key need not be a letter: the comma right behind the modifier is the key, not
        // punctuation of the sentence.
        QTest::newRow("punctuation key") << u"⌘,"_qs << u"Ctrl+,"_qs;
        QTest::newRow("named key") << u"⌘↩ sends"_qs << u"Ctrl+Enter sends"_qs;
        QTest::newRow("function key") << u"⌥F12"_qs << u"Alt+F12"_qs;
        QTest::newRow("two shortcuts") << u"⌘⇧P or ⌘⇧S"_qs << u"Ctrl+Shift+P or Ctrl+Shift+S"_qs;
        QTest::newRow("tooltip") << u"Park — ⌘⇧P"_qs << u"Park — Ctrl+Shift+P"_qs;
        // A space follows the symbol, so there is no key to join and the symbol stays. The list
        // check further down skips single symbols for this reason.
        QTest::newRow("a modifier on its own") << u"hold ⌘ and click"_qs << u"hold ⌘ and click"_qs;
        // The same arrow reads Enter in "⌘↩"; without a modifier before it, it is left alone.
        QTest::newRow("undo arrow is no key") << u"↩︎ kept open again"_qs << u"↩︎ kept open again"_qs;
        // Places.
        QTest::newRow("Finder") << u"Show in Finder"_qs << u"Show in Files"_qs;
        QTest::newRow("This Mac") << u"This Mac"_qs << u"This Computer"_qs;
        // The noun follows the case of the word before it: "This Mac" gives "Computer", "this Mac"
        // gives "computer".
        QTest::newRow("this Mac in a sentence")
            << u"Every session on this Mac, first"_qs << u"Every session on this computer, first"_qs;
        QTest::newRow("the Mac") << u"when the Mac runs hot"_qs << u"when the computer runs hot"_qs;
        QTest::newRow("Your Mac in a heading") << u"What Leaves Your Mac"_qs << u"What Leaves Your Computer"_qs;
        QTest::newRow("your Mac in a sentence") << u"kept on your Mac only"_qs << u"kept on your computer only"_qs;
        QTest::newRow("your Keychain") << u"The key is kept in your Keychain and"_qs
                                       << u"The key is kept in your keyring and"_qs;
        QTest::newRow("menu bar") << u"in your menu bar, so this window"_qs << u"in your tray, so this window"_qs;
        QTest::newRow("Menu Bar") << u"Menu Bar Panel"_qs << u"Tray Panel"_qs;
        // The protections, the permission store and the desktop's services.
        QTest::newRow("FileVault") << u"FileVault is off"_qs << u"Disk encryption is off"_qs;
        QTest::newRow("SIP and Gatekeeper") << u"SIP on · Gatekeeper off"_qs << u"Secure Boot on · AppArmor off"_qs;
        // Guards the word boundary: matching only the first three letters would give "Secure
        // Boots".
        QTest::newRow("SIPs stays") << u"two SIPs of tea"_qs << u"two SIPs of tea"_qs;
        QTest::newRow("Full Disk Access")
            << u"not readable without Full Disk Access"_qs << u"not readable without access to the permission store"_qs;
        QTest::newRow("tccutil") << u"takes it back with “tccutil reset”;"_qs
                                 << u"takes it back with “flatpak permission-reset”;"_qs;
        QTest::newRow("Apple's own apps")
            << u"leaves Apple’s own apps alone."_qs << u"leaves the system’s own apps alone."_qs;
        // The whole quoted name goes; replacing "Login Items" alone would leave "& Extensions"
        // behind.
        QTest::newRow("Login Items") << u"in “Login Items & Extensions”;"_qs << u"in “Autostart”;"_qs;
        QTest::newRow("the Keychain") << u"No app password in the Keychain."_qs
                                      << u"No app password in the keyring."_qs;
        // The preposition and the slash change along with the folder's name, so the sentence still
        // reads.
        QTest::newRow("Application Support")
            << u"a backup under Application Support/Wibbelt."_qs << u"a backup in the data folder Wibbelt."_qs;
        QTest::newRow("only on this Mac") << u"1 commit only on this Mac"_qs << u"1 commit only on this computer"_qs;
        QTest::newRow("Callout iCloud") << u"Callout iCloud: sync ok"_qs << u"Callout sync: sync ok"_qs;
        QTest::newRow("Spotlight") << u"projects in Spotlight"_qs << u"projects in desktop search"_qs;
        // Only whole words; everything else word for word.
        QTest::newRow("the phone") << u"shared from the iPhone or captured"_qs
                                   << u"shared from the phone or captured"_qs;
        QTest::newRow("phone and watch in a heading") << u"iPhone and Watch"_qs << u"Phone and watch"_qs;
        // Here the phone is in mid-sentence and becomes lower case; at the start of the text, as
        // in the row before, it keeps a capital.
        QTest::newRow("phone and watch in a sentence")
            << u"What iPhone and Watch started"_qs << u"What phone and watch started"_qs;
        // The article has to change with the noun: "an iPhone" becomes "a phone".
        QTest::newRow("an iPhone or a Watch")
            << u"takes nothing from an iPhone or a Watch, so"_qs << u"takes nothing from a phone or a watch, so"_qs;
        QTest::newRow("from the Watch") << u"from the Watch"_qs << u"from the watch"_qs;
        QTest::newRow("in Terminal") << u"run `claude` once in Terminal and sign in."_qs
                                     << u"run `claude` once in a terminal and sign in."_qs;
        QTest::newRow("Opens Terminal") << u"Opens Terminal with this step"_qs << u"Opens a terminal with this step"_qs;
        // "its" already stands before the noun, so no article is added, unlike "in Terminal",
        // which becomes "in a terminal".
        QTest::newRow("its Terminal window")
            << u"open it in its Terminal window."_qs << u"open it in its terminal window."_qs;
        QTest::newRow("the system's packages")
            << u"gh CLI not found (brew install gh)"_qs << u"gh CLI not found (apt install gh)"_qs;
        // A watched folder and a terminal app of that name are no devices or tools of the Mac.
        QTest::newRow("Watched Folders") << u"Watched Folders"_qs << u"Watched Folders"_qs;
        QTest::newRow("Terminal alone") << u"Terminal"_qs << u"Terminal"_qs;
        QTest::newRow("This Machine") << u"This Machine"_qs << u"This Machine"_qs;
        QTest::newRow("Finders") << u"Finders keepers"_qs << u"Finders keepers"_qs;
        QTest::newRow("menu barrier") << u"menu barrier"_qs << u"menu barrier"_qs;
        QTest::newRow("plain") << u"Decide Today — 3 of 7 & more"_qs << u"Decide Today — 3 of 7 & more"_qs;
        // QCOMPARE takes a null and an empty QString as equal, so this row pins only that nothing
        // is added to empty text.
        QTest::newRow("empty") << QString() << QString();
    }
    void shown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(PlatformText::shown(text), shown);
    }

    void onControl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("control");
        // Qt reads a single ampersand in a control's text as the mark of a mnemonic; a doubled one
        // is drawn as "&".
        QTest::newRow("ampersand") << u"My Reports & Notes…"_qs << u"My Reports && Notes…"_qs;
        QTest::newRow("two") << u"A&B & C"_qs << u"A&&B && C"_qs;
        // Both steps in one text: Finder becomes Files, and the ampersand is doubled.
        QTest::newRow("with a place") << u"Show in Finder & Copy"_qs << u"Show in Files && Copy"_qs;
        QTest::newRow("none") << u"Table"_qs << u"Table"_qs;
    }
    void onControl()
    {
        QFETCH(QString, text);
        QFETCH(QString, control);
        QCOMPARE(PlatformText::onControl(text), control);
    }

    // The left column holds the words and the key symbols shown() replaces, and nothing shown()
    // leaves as it is.
    void theLeftColumnIsWhatShownReplaces()
    {
        const QStringList words = PlatformText::otherDesktopWords();
        // These samples also keep the loop below from passing on an empty list.
        for (const QString& word : {u"FileVault"_qs, u"Keychain"_qs, u"Finder"_qs, u"this Mac"_qs, u"⌘"_qs})
            QVERIFY2(words.contains(word), qPrintable(word));
        for (const QString& word : words) {
            // size() counts UTF-16 units, and "⌘" is one.
            if (word.size() == 1) // a key symbol is replaced only before its key
                continue;
            // The comparison is case-sensitive, and it also fails if a replacement contains the
            // word it replaces.
            QVERIFY2(!PlatformText::shown(word).contains(word), qPrintable(word));
        }
    }

    // The counterpart of the "with a place" row: there Finder became Files, here it stays and only
    // the ampersand is doubled.
    void namesOnControlsStayWordForWord()
    {
        QCOMPARE(PlatformText::literalOnControl(u"Merge into Finder & Co"_qs), u"Merge into Finder && Co"_qs);
        // Neither the place nor the shortcut is rewritten, and without an ampersand the text comes
        // back unchanged.
        QCOMPARE(PlatformText::literalOnControl(u"This Mac ⌘K"_qs), u"This Mac ⌘K"_qs);
    }
};

TAVRIN_TEST(PlatformTextTest)

#include "PlatformTextTest.moc"

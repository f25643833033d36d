/*
 * Runs Markdown snippets through chatMarkdown::readable and compares the plain text that comes
 * back. The _data slot fills the columns "markdown" and "shown", and Qt Test then calls the slot
 * of the same name once per row, so a further case needs just a further row.
 */
#include "Tavrin/Chat/ChatMarkdown.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The agent's Markdown as the transcript shows it: as it reads rendered, marks gone.
class ChatMarkdownTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readable_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold") << u"Start with **atlas-api**, then __pixel__."_qs
                              << u"Start with atlas-api, then pixel."_qs;
        QTest::newRow("emphasis") << u"It is *almost* done."_qs << u"It is almost done."_qs;
        // Underscores and asterisks with letters on both sides are not emphasis; otherwise an
        // identifier would lose characters.
        QTest::newRow("snake case stays")
            << u"set max_tokens_total and a*b*c"_qs << u"set max_tokens_total and a*b*c"_qs;
        QTest::newRow("inline code") << u"Run `make test` first."_qs << u"Run make test first."_qs;
        // Both markers turn into the same bullet, and the two-space indent of the nested item
        // stays.
        QTest::newRow("list") << u"Three:\n- ledger\n* pixel\n  + kiosk"_qs
                              << u"Three:\n• ledger\n• pixel\n  • kiosk"_qs;
        QTest::newRow("a lone asterisk is no list") << u"5 * 3 = 15"_qs << u"5 * 3 = 15"_qs;
        QTest::newRow("heading") << u"## Next steps\nShip it."_qs << u"Next steps\nShip it."_qs;
        QTest::newRow("link") << u"See [the docs](https://example.org/a)."_qs
                              << u"See the docs (https://example.org/a)."_qs;
        // The fence lines and the language word go, but the asterisks inside stay: inline rules
        // must not reach into a code block.
        QTest::newRow("code block kept as written")
            << u"Try:\n```sh\nmake **all**\n```\nDone."_qs << u"Try:\nmake **all**\nDone."_qs;
        QTest::newRow("markup is text") << u"<b>not bold</b> & <script>x</script>"_qs
                                        << u"<b>not bold</b> & <script>x</script>"_qs;
        QTest::newRow("quote") << u"> a note"_qs << u"a note"_qs;
        QTest::newRow("plain") << u"Nothing to change."_qs << u"Nothing to change."_qs;
    }
    void readable()
    {
        QFETCH(QString, markdown);
        QTEST(chatMarkdown::readable(markdown), "shown");
    }
};

TAVRIN_TEST(ChatMarkdownTest)
#include "ChatMarkdownTest.moc"

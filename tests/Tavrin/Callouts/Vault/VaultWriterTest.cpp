/*
 * Pins the exact text that VaultWriter and LinkText::excerpt produce, using strings and values in
 * memory without touching a vault. The note tests rest on a pair of helpers: plainWriterNote
 * builds the input and plainWriterText the text it must give, so a change to one needs the same
 * change in the other. The block tests share the two marker constants, which both the rendered
 * block and the replacement in an existing note depend on. Table-driven tests take their rows from
 * the slot of the same name ending in _data.
 */
#include "Tavrin/Callouts/VaultWriter.h"
#include "tests/support/CalloutMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using VaultWriter::Stand;
using VaultWriter::ZurufNote;

namespace {

// Both markers must match the writer's own character for character. They are how a later run finds
// the block again: a begin marker shortened by hand is no longer recognised, as the row "edited
// marker appends" shows.
const QString writerBegin =
    u"<!-- brummholt:stand:begin — von Brummholt erzeugt, wird bei jeder Änderung ersetzt -->"_qs;
const QString writerEnd = u"<!-- brummholt:stand:end -->"_qs;

// Sets no optional field, so each test adds just the one it is about. The capture time is a fixed
// UTC value, which keeps the expected dates independent of the machine's clock and time zone.
ZurufNote plainWriterNote()
{
    ZurufNote note;
    note.id = QUuid(u"6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8"_qs);
    note.title = u"Buy a keyboard"_qs;
    note.user = u"Mara"_qs; // the configured name, never a fixed one
    note.type = ZurufType::Idee;
    note.said = u"idee buy a keyboard"_qs;
    note.source = u"iphone"_qs;
    note.capturedAt = QDateTime(QDate(2025, 3, 4), QTime(21, 5, 9), Qt::UTC);
    return note;
}

// The middle goes between the verbatim quote and the capture line. It has to bring its own leading
// and trailing line break; with an empty one, the break before "Captured on" alone makes the blank
// line. The id is expected in upper case and without braces, although the note was built from
// lower case.
QString plainWriterText(const QString& middle)
{
    return u"---\nart: Idee\nstatus: Erfasst\nkategorien: []\ntags: []\naliases: []\n"
           "zuruf_id: 6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8\nquelle: Brummholt-Zuruf (iPhone)\n"
           "erfasst: 2025-03-04T21:05:09Z\n---\n# Buy a keyboard\n\n"
           "Callout from Mara via iPhone, placed in the Inbox by Brummholt on 2025-03-04.\n\n"
           "## Verbatim\n\n> idee buy a keyboard\n"_qs
        + middle + u"\nCaptured on: 2025-03-04\n"_qs;
}

} // namespace

class VaultWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelsTypes_data()
    {
        QTest::addColumn<std::optional<ZurufType>>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << std::optional<ZurufType>() << u"Notiz"_qs;
        // The deduced std::optional<ZurufType> is the column's exact type. Qt Test checks the type
        // of each streamed value, so a bare ZurufType would not be accepted here.
        QTest::newRow("neu") << std::optional(ZurufType::Neu) << u"Idee"_qs;
        QTest::newRow("link") << std::optional(ZurufType::Link) << u"Quelle"_qs;
        // Several types share a label: Link and Merken both give "Quelle", so a label cannot be
        // turned back into its type.
        QTest::newRow("merken") << std::optional(ZurufType::Merken) << u"Quelle"_qs;
        QTest::newRow("gedanke") << std::optional(ZurufType::Gedanke) << u"Gedanke"_qs;
        QTest::newRow("auftrag") << std::optional(ZurufType::Auftrag) << u"Auftrag"_qs;
    }
    void labelsTypes()
    {
        QFETCH(std::optional<ZurufType>, type);
        QFETCH(QString, label);
        QCOMPARE(VaultWriter::noteLabel(type), label);
    }

    void labelsSources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");
        QTest::newRow("watch") << u"watch"_qs << u"Apple Watch"_qs;
        // The lookup is case-sensitive: "watch" is the Apple Watch, while "Watch" ends up as the
        // Mac, just as "mcp" does.
        QTest::newRow("Watch is the Mac") << u"Watch"_qs << u"Mac"_qs;
        QTest::newRow("share") << u"share"_qs << u"Share (iPhone)"_qs;
        QTest::newRow("mcp") << u"mcp"_qs << u"Mac"_qs;
    }
    void labelsSources()
    {
        QFETCH(QString, source);
        QFETCH(QString, label);
        QCOMPARE(VaultWriter::sourceLabel(source), label);
    }

    void writesAPlainNoteWithoutOptionalBlocks()
    {
        ZurufNote note = plainWriterNote();
        // A cleaned text equal to the spoken one and an empty summary add nothing, so the result
        // is the same as for the bare note.
        note.cleaned = note.said;
        note.summary = QString();
        QCOMPARE(VaultWriter::note(note), plainWriterText(QString()));
    }

    void writesEveryOptionalBlock()
    {
        ZurufNote note = plainWriterNote();
        // The quote keeps empty lines. The trailing line break leaves a fourth, empty piece, which
        // is why the expected quote ends in a lone "> " line.
        note.said = u"line one\n\nline three\n"_qs;
        note.cleaned = u"Line one. Line three."_qs;
        note.summary = u"A keyboard."_qs;
        note.projectNote = u"App"_qs;
        note.link = u"https://example.org"_qs;
        note.place = u"Berlin"_qs;
        // An empty text still writes the line location: "" into the front matter, whereas the
        // plain note, which sets no coordinates, has no such line.
        note.coordinates = QString();
        const QString text = VaultWriter::note(note);
        QVERIFY(text.contains(u"erfasst: 2025-03-04T21:05:09Z\nlocation: \"\"\n---\n"_qs));
        QVERIFY(text.contains(u"## Verbatim\n\n> line one\n> \n> line three\n> \n\n## Cleaned Up (AI)\n\n"
                              "Line one. Line three.\n\nA keyboard.\n\n"
                              "- Project: [[10 Projekte/App]] (guessed by Brummholt)\n- Link: https://example.org\n"
                              "- Place: Berlin\n\nCaptured on: 2025-03-04\n"_qs));
        // The bracket after the project tells who chose it; the name in it comes from the note's
        // user field.
        note.assignedByUser = true;
        QVERIFY(VaultWriter::note(note).contains(u"(assigned by Mara)"_qs));
    }

    void writesPageSections()
    {
        LinkText page;
        page.fetchedAt = QDateTime(QDate(2025, 3, 5), QTime(1, 0), Qt::UTC);
        // Each point must stay on one list line, so it is trimmed and its inner line break becomes
        // a space; a point of mere whitespace is dropped. Text from a page must not create tags,
        // links or embeds in the vault: "#tag" gets a backslash, but the "#" in "C#" or standing
        // alone starts no tag and stays as it is.
        page.points = {u"  see #tag and [[Note]]\nnext "_qs, u" \t "_qs, u"C# and # alone, ![img](x)"_qs};
        // Unlike the verbatim quote, the excerpt drops empty lines: these three lines become two
        // quoted ones.
        page.text = u"First line.\n\n#heading here"_qs;
        QCOMPARE(VaultWriter::pageSections(page),
                 u"\n## What the Source Says (AI, read on 2025-03-05)\n\n- see \\#tag and \\[\\[Note\\]\\] next\n"
                 "- C# and # alone, !\\[img](x)\n"
                 "\n## Excerpt From the Source (read on 2025-03-05)\n\n> First line.\n> \\#heading here\n"_qs);
        // Once there is a spoken text, the excerpt is headed as a transcript and quotes the spoken
        // words.
        page.spoken = u"spoken words"_qs;
        QVERIFY(VaultWriter::pageSections(page).contains(
            u"## Excerpt From the Video’s Transcript (read on 2025-03-05)\n\n> spoken words\n"_qs));
        // Without text and with only a blank point there must be no headings left over, so the
        // result is empty.
        const LinkText blank{u"u"_qs, page.fetchedAt, QString(), {u" "_qs}, std::nullopt};
        QCOMPARE(VaultWriter::pageSections(blank), QString());

        ZurufNote note = plainWriterNote();
        note.page = page;
        note.page->spoken.reset();
        // The sections enter the note exactly as pageSections returns them, between the quote and
        // the capture line.
        QCOMPARE(VaultWriter::note(note), plainWriterText(VaultWriter::pageSections(*note.page)));
    }

    void writesTheBlock()
    {
        Stand stand;
        // With nothing but the day, the decision falls back to "not decided yet", and the lines
        // for goal, activity, callouts and hand-over are left out.
        stand.day = u"2026-12-15"_qs;
        QCOMPARE(VaultWriter::block(stand),
                 u"## Stand aus Brummholt\n"_qs + writerBegin
                     + u"\n- Decision: not decided yet\n- Updated: 2026-12-15, automatically from Brummholt\n"_qs
                     + writerEnd);
        // The hand-over lines are indented by two spaces so that the quote stays inside its list
        // item. The block ends at the end marker without a line break; placing it in a note is
        // left to apply.
        stand = Stand{u"Park"_qs, u"Ship — due Dec 1, 2026"_qs, u"last commit on Dec 2, 2026"_qs,
                      3,          {u"one"_qs, u"two"_qs},       u"2026-12-15"_qs};
        QCOMPARE(VaultWriter::block(stand),
                 u"## Stand aus Brummholt\n"_qs + writerBegin
                     + u"\n- Decision: Park\n- Goal: Ship — due Dec 1, 2026\n- Activity: last commit on Dec 2, 2026\n"
                       "- Open callouts: 3\n- Last hand-over (from `STATE.md`):\n  > one\n  > two\n"
                       "- Updated: 2026-12-15, automatically from Brummholt\n"_qs
                     + writerEnd);
    }

    void appliesTheBlock_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        const QString b = u"B"_qs;
        // Ends right at the marker without a line break, so the rows below decide what follows the
        // block.
        const QString old = u"## Stand aus Brummholt\n"_qs + writerBegin + u"\nold\n"_qs + writerEnd;
        // Appending first completes a missing line break, then adds an empty line. Thus "Text" and
        // "Text\n" give the same result, and an empty note starts with two breaks.
        QTest::newRow("empty note") << QString() << u"\n\nB\n"_qs;
        QTest::newRow("note without line break") << u"Text"_qs << u"Text\n\nB\n"_qs;
        QTest::newRow("note with line break") << u"Text\n"_qs << u"Text\n\nB\n"_qs;
        QTest::newRow("replaces with its heading") << u"Top\n"_qs + old + u"\nBottom\n"_qs << u"Top\nB\nBottom\n"_qs;
        // The heading is replaced along with the block only if it stands directly above the begin
        // marker. Here an empty line parts them, so the heading stays.
        QTest::newRow("heading apart stays") << u"## Stand aus Brummholt\n\n"_qs + writerBegin + u"\nx\n"_qs + writerEnd
                                             << u"## Stand aus Brummholt\n\nB"_qs;
        // Without an end marker nobody can tell where the block stops. The note is returned
        // unchanged, and no second block is appended either.
        QTest::newRow("missing end marker")
            << u"Top\n"_qs + writerBegin + u"\nx\n"_qs << u"Top\n"_qs + writerBegin + u"\nx\n"_qs;
        QTest::newRow("only the first block") << old + u"\n"_qs + old << u"B\n"_qs + old;
        const QString oldCrlf = u"## Stand aus Brummholt\r\n"_qs + writerBegin + u"\r\nold\r\n"_qs + writerEnd;
        // The breaks that apply adds follow the note's own style, so a CRLF note does not end up
        // with mixed line endings.
        QTest::newRow("saved with CRLF, no block yet") << u"Text\r\n"_qs << u"Text\r\n\r\nB\r\n"_qs;
        QTest::newRow("saved with CRLF, replaces with its heading")
            << u"Top\r\n"_qs + oldCrlf + u"\r\nBottom\r\n"_qs << u"Top\r\nB\r\nBottom\r\n"_qs;
        QTest::newRow("saved with CRLF, block at the end") << u"Top\r\n"_qs + oldCrlf << u"Top\r\nB"_qs;
        QTest::newRow("edited marker appends") << u"<!-- brummholt:stand:begin -->\n"_qs + writerEnd
                                               << u"<!-- brummholt:stand:begin -->\n"_qs + writerEnd + u"\n\nB\n"_qs;
        Q_UNUSED(b);
    }
    void appliesTheBlock()
    {
        QFETCH(QString, note);
        QFETCH(QString, expected);
        QCOMPARE(VaultWriter::apply(u"B"_qs, note), expected);
    }

    void applyingTwiceIsApplyingOnce_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("LF") << u"# App\nPfad: /w/app\n"_qs;
        QTest::newRow("CRLF") << u"# App\r\nPfad: /w/app\r\n"_qs;
        QTest::newRow("CR, the last one alone") << u"# App\rPfad: /w/app\r"_qs;
    }
    void applyingTwiceIsApplyingOnce()
    {
        QFETCH(QString, note);
        const QString block = VaultWriter::block(Stand{u"Stop"_qs, {}, {}, 1, {}, u"2026-12-15"_qs});
        const QString once = VaultWriter::apply(block, note);
        QCOMPARE(VaultWriter::apply(block, once), once);
        // If the note holds a CR, each LF in the result must belong to a CRLF pair; otherwise
        // there must be no CRLF at all.
        QCOMPARE(once.count(u"\r\n"_qs), note.contains(u'\r') ? once.count(u'\n') : 0);
    }

    void readsTheHandover_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no heading") << u"# State\nnothing"_qs << QStringList{};
        // Lines are trimmed and empty ones skipped. The section runs until the next heading of
        // level one or two, so "### Details" is kept as an item and "## Next" ends it.
        QTest::newRow("heading alone adds no item")
            << u"## Übergabe\n  first  \n\n### Details\nsecond\n## Next\nthird"_qs
            << QStringList{u"first"_qs, u"### Details"_qs, u"second"_qs};
        // Anything after the word in the heading makes the heading text the first item; the bare
        // heading gives none.
        QTest::newRow("heading text") << u"## Übergabe (3. März)\nx\n# Top"_qs
                                      << QStringList{u"Übergabe (3. März)"_qs, u"x"_qs};
        QTest::newRow("indented heading does not stop")
            << u"## Übergabe\n ## not a stop\ny"_qs << QStringList{u"## not a stop"_qs, u"y"_qs};
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QString::number(i);
        QTest::newRow("ten lines give six") << u"## Übergabe\n"_qs + ten.join(u'\n') << ten.mid(0, 6);
        QTest::newRow("heading and five")
            << u"## Übergabe: today\n"_qs + ten.join(u'\n') << (QStringList{u"Übergabe: today"_qs} + ten.mid(0, 5));
    }
    void readsTheHandover()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        QCOMPARE(VaultWriter::handover(state, VaultWriter::handoverLines), expected);
    }

    void shortensExcerpts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short, trimmed") << u"  short \n"_qs << 20 << u"short"_qs;
        // The first 24 characters end after "five". The sentence end after 14 of them is far
        // enough along to cut there; in the next row it comes after only 4 of 20, so the cut goes
        // back to the last blank instead.
        QTest::newRow("back to the sentence end")
            << u"One two three. Four five six seven"_qs << 24 << u"One two three. …"_qs;
        QTest::newRow("sentence end too early")
            << u"One. Two three four five six"_qs << 20 << u"One. Two three four …"_qs;
        // With no blank to go back to, the word is cut hard at the limit. The added " …" is not
        // counted in it.
        QTest::newRow("no blank") << u"abcdefghij"_qs << 4 << u"abcd …"_qs;
        // Each emoji with its skin tone is two code points and four UTF-16 units but counts as
        // one, so a limit of 2 keeps two whole ones.
        QTest::newRow("graphemes, not units") << u"👍🏽👍🏽👍🏽"_qs << 2 << u"👍🏽👍🏽 …"_qs;
    }
    void shortensExcerpts()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(LinkText::excerpt(text, limit), expected);
    }
};

TAVRIN_TEST(VaultWriterTest)
#include "VaultWriterTest.moc"

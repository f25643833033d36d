/*
 * Checks the texts shown for a project's notes: the folded summary, the count line, the listed
 * rows and the line for those left over. The index is built by hand instead of scanned, so the
 * number of linking notes can be set exactly. VaultSectionTexts looks up the project's note by
 * path and then the notes linking to its title.
 */
#include "Tavrin/Callouts/VaultSectionTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ObsidianVault::Note;

namespace {

// A vault whose project note "App" (of /w/app) has `links` notes linking to it.
ObsidianVault::Index sectionIndex(int links)
{
    ObsidianVault::Index index;
    index.root = u"/v/Merkwarte"_qs;
    index.projectNotes.insert(u"/w/app"_qs, Note{u"App"_qs, u"10 Projekte/App.md"_qs, u"Projekt"_qs});
    // backlinks stores positions in linkingNotes, not notes. The size is therefore taken before
    // the note is appended: with two links the list for App is 0, 1. Swapping the two lines would
    // make every position one too high.
    for (int i = 0; i < links; ++i) {
        index.backlinks[u"App"_qs].append(index.linkingNotes.size());
        index.linkingNotes.append(Note{u"N%1"_qs.arg(i, 2, 10, QChar(u'0')), u"00 Eingang/N.md"_qs, {}});
    }
    return index;
}

} // namespace

class VaultSectionTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countsTheLinkingNotes_data()
    {
        QTest::addColumn<int>("links");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("more");
        QTest::newRow("none") << 0 << u"0 notes"_qs << u"No other notes link to this project yet."_qs << 0 << QString();
        QTest::newRow("one") << 1 << u"1 note"_qs << u"1 note links here"_qs << 1 << QString();
        QTest::newRow("twelve") << 12 << u"12 notes"_qs << u"12 notes link here"_qs << 12 << QString();
        // At most twelve rows are listed. Thirteen is the first count with a rest, 13 - 12 = 1,
        // while the summary and count line still give the full number.
        QTest::newRow("thirteen") << 13 << u"13 notes"_qs << u"13 notes link here"_qs << 12
                                  << u"and 1 more — in Obsidian under “Linked mentions”"_qs;
    }
    void countsTheLinkingNotes()
    {
        QFETCH(int, links);
        QFETCH(QString, summary);
        QFETCH(QString, countLine);
        QFETCH(int, rows);
        QFETCH(QString, more);
        const std::optional<ObsidianVault::Index> index = sectionIndex(links);
        // Asked with a trailing slash here and without one below; both must find the key "/w/app".
        QCOMPARE(VaultSectionTexts::foldSummary(index, u"/w/app/"_qs), std::optional(summary));
        const std::optional<VaultSectionTexts::Content> content = VaultSectionTexts::content(index, u"/w/app"_qs);
        QVERIFY(content);
        QCOMPARE(content->countLine, countLine);
        QCOMPARE(content->rows.size(), rows);
        // Absent and empty compare as equal here, so the rows without a rest can use an empty
        // text.
        QCOMPARE(content->moreLine.value_or(QString()), more);
    }

    void showsNothingWithoutANote()
    {
        // No index at all and an index without this project both give no content, which differs
        // from a project whose note has zero links.
        QCOMPARE(VaultSectionTexts::content(std::nullopt, u"/w/app"_qs), std::nullopt);
        QCOMPARE(VaultSectionTexts::content(sectionIndex(3), u"/w/other"_qs), std::nullopt);
        QCOMPARE(VaultSectionTexts::foldSummary(sectionIndex(3), u"/w/other"_qs), std::nullopt);
    }

    void namesRows_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("callout note") << u"Idee - Knoten einfärben"_qs << u"Knoten einfärben"_qs;
        // Only the part up to the first " - " is cut off, so later dashes remain in the title.
        QTest::newRow("first dash only") << u"A - B - C"_qs << u"B - C"_qs;
        QTest::newRow("plain") << u"Roadmap"_qs << u"Roadmap"_qs;
        // The blanks around the dash are required; a hyphen within a word does not split the
        // title.
        QTest::newRow("hyphen without blanks") << u"Road-map"_qs << u"Road-map"_qs;
    }
    void namesRows()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(VaultSectionTexts::shownTitle(title), shown);
    }

    void kindsFallBackToNote()
    {
        QCOMPARE(VaultSectionTexts::kind(Note{u"a"_qs, u"a.md"_qs, {}}), u"Note"_qs);
        QCOMPARE(VaultSectionTexts::kind(Note{u"a"_qs, u"a.md"_qs, u"Idee"_qs}), u"Idee"_qs);
    }
};

TAVRIN_TEST(VaultSectionTextsTest)
#include "VaultSectionTextsTest.moc"

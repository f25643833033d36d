/*
 * Checks how a folder of Markdown notes is parsed and indexed, first through the text helpers
 * alone, then through whole scans. Table-driven tests pair a _data slot, which adds the rows, with
 * a slot of the same base name that Qt Test runs once per row. The scan tests write notes into a
 * temporary folder, call ObsidianVault::scan on it and query the returned Index by working path or
 * link title. Each scan test owns its QTemporaryDir, which is removed when the slot ends, so none
 * depends on the files of another.
 */
#include "Tavrin/Callouts/ObsidianVault.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace tavrin;
using ObsidianVault::Note;

namespace {

// relPath must not start with a slash, since the separator is added here. The content is passed as
// bytes rather than text, so a test can store a byte order mark or invalid UTF-8 exactly as
// written.
void writeVaultNote(const QString& root, const QString& relPath, const QByteArray& content)
{
    test::writeFile(root + u'/' + relPath, content);
}

// Keeps the order of the given list, so comparing the result checks the sorting as well as the
// membership.
QStringList vaultTitles(const QList<Note>& notes)
{
    QStringList titles;
    for (const Note& note : notes)
        titles << note.title;
    return titles;
}

} // namespace

// Because the class is declared in a .cpp, its moc output has to be included at the end; without
// it the meta-object behind Q_OBJECT would be undefined at link time.
class ObsidianVaultTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizesPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing slash") << u"/Users/a/App/"_qs << u"/Users/a/App"_qs;
        QTest::newRow("several trailing slashes") << u"/Users/a/App///"_qs << u"/Users/a/App"_qs;
        QTest::newRow("double slash and dot") << u"/Users//a/./App"_qs << u"/Users/a/App"_qs;
        QTest::newRow("parent") << u"/Users/a/x/../App"_qs << u"/Users/a/App"_qs;
        // A slash that is the whole path must survive the dropping of trailing slashes, or the
        // root would become an empty path.
        QTest::newRow("root stays") << u"/"_qs << u"/"_qs;
        QTest::newRow("case kept") << u"/users/a/app"_qs << u"/users/a/app"_qs;
        // The expected value is built from the home folder at run time, so the row holds under
        // whatever account runs it.
        QTest::newRow("home") << u"~/App"_qs << QDir::homePath() + u"/App"_qs;
    }
    void normalizesPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(ObsidianVault::normalized(path), expected);
    }

    void readsFrontMatter_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        QTest::newRow("plain") << u"art"_qs << u"---\nart: Projekt\n---\nbody"_qs << std::optional(u"Projekt"_qs);
        QTest::newRow("trimmed blanks and tabs")
            << u"art"_qs << u"---\nart: \t Idee \t\n---"_qs << std::optional(u"Idee"_qs);
        QTest::newRow("quotes kept") << u"art"_qs << u"---\nart: \"Projekt\"\n---"_qs
                                     << std::optional(u"\"Projekt\""_qs);
        // The first line with the key decides. Its value is empty, so the answer is none and the
        // later "art: Projekt" does not serve as a fallback.
        QTest::newRow("empty value ends the search") << u"art"_qs << u"---\nart:\nart: Projekt\n---"_qs << none;
        QTest::newRow("after the closing line") << u"art"_qs << u"---\ntags: []\n---\nart: Projekt"_qs << none;
        // The opening --- has to be the very first line. An empty line stands before it here, so
        // the rest is ordinary body text.
        QTest::newRow("no front matter") << u"art"_qs << u"\n---\nart: Projekt\n---"_qs << none;
        QTest::newRow("case-sensitive key") << u"art"_qs << u"---\nArt: Projekt\n---"_qs << none;
        QTest::newRow("leading blank") << u"art"_qs << u"---\n art: Projekt\n---"_qs << none;
        // The carriage returns must not stick to what is read: otherwise the opening line would be
        // "---\r" and the value "AB\r". The empty line inside the block does not end it.
        QTest::newRow("carriage returns and empty lines")
            << u"zuruf_id"_qs << u"---\r\n\r\nzuruf_id: AB\r\n---"_qs << std::optional(u"AB"_qs);
        QTest::newRow("unterminated, end of text") << u"art"_qs << u"---\ntags: []"_qs << none;
        // The colon must follow the key directly. A bare prefix match on "art" would stop at
        // "artist: x" and never reach the value "y".
        QTest::newRow("longer key is not the key")
            << u"art"_qs << u"---\nartist: x\nart: y\n---"_qs << std::optional(u"y"_qs);
    }
    void readsFrontMatter()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ObsidianVault::frontmatter(key, text), expected);
    }

    void findsLinkTitles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // A link is reduced to the note's title: "10 Projekte/App.md#Plan|the plan" loses its
        // alias, its heading, its folder and its .md, which leaves "App".
        QTest::newRow("path, heading and alias")
            << u"see [[10 Projekte/App.md#Plan|the plan]]"_qs << QStringList{u"App"_qs};
        // Blanks inside the brackets stay part of the title, unlike front matter values, which are
        // trimmed.
        QTest::newRow("untrimmed") << u"[[ App ]]"_qs << QStringList{u" App "_qs};
        QTest::newRow("several") << u"[[A]] and [[B|b]] and [[A]]"_qs << QStringList{u"A"_qs, u"B"_qs};
        QTest::newRow("trailing slash") << u"[[Folder/App/]]"_qs << QStringList{u"App"_qs};
        QTest::newRow("unclosed") << u"[[A"_qs << QStringList{};
        // Both links have nothing left as a target, and an empty title must not enter the set.
        QTest::newRow("empty target") << u"[[#Heading]] [[]]"_qs << QStringList{};
        QTest::newRow("close before open is skipped") << u"]] [[A]]"_qs << QStringList{u"A"_qs};
    }
    void findsLinkTitles()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The result is a set, so the second [[A]] of the "several" row adds nothing and the order
        // of the links plays no part.
        QCOMPARE(ObsidianVault::linkTitles(text), QSet<QString>(expected.begin(), expected.end()));
    }

    void findsWorkPaths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // In a table row the path ends before the cell's closing bar, so "/Users/a/App2 | active
        // |" gives "/Users/a/App2". Results are a list in text order, with trailing slashes
        // dropped.
        QTest::newRow("line and table row") << u"Pfad: /Users/a/App/\n| Pfad: /Users/a/App2 | active |"_qs
                                            << QStringList{u"/Users/a/App"_qs, u"/Users/a/App2"_qs};
        QTest::newRow("no blank") << u"Pfad:/Users/a/App"_qs << QStringList{};
        // A path counts only when it starts with a slash; the ~ is not expanded here, although
        // normalized() does expand it.
        QTest::newRow("home is no path") << u"Pfad: ~/App"_qs << QStringList{};
        QTest::newRow("tab trimmed") << u"- Pfad: /w/x\t"_qs << QStringList{u"/w/x"_qs};
    }
    void findsWorkPaths()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(ObsidianVault::workPaths(text), expected);
    }

    void formsTheOpenLink()
    {
        // The vault is named by the last segment of its root folder, and the file is the note's
        // relative path without .md.
        const std::optional<QUrl> url = ObsidianVault::openUrl(u"/h/Merkwarte"_qs,
                                                               Note{u"App"_qs, u"10 Projekte/App.md"_qs, std::nullopt});
        QVERIFY(url);
        QCOMPARE(url->scheme(), u"obsidian"_qs);
        QCOMPARE(url->host(), u"open"_qs);
        const QUrlQuery query(*url);
        // Comparing the whole item list also fixes the order, vault before file, and rules out
        // extra parameters.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{{u"vault"_qs, u"Merkwarte"_qs}, {u"file"_qs, u"10 Projekte/App"_qs}}));
        // A name with the query's own delimiters survives the round trip.
        const std::optional<QUrl> odd = ObsidianVault::openUrl(u"/h/V&W/"_qs, Note{u"a=b"_qs, u"a=b&c#d.md"_qs, {}});
        // The & and # in these names have to be percent-encoded: a raw & would start a new
        // parameter, and a raw # would cut off the rest as the fragment. The root's trailing slash
        // must not lead to an empty vault name.
        QVERIFY(odd);
        const QUrlQuery oddQuery(*odd);
        QCOMPARE(oddQuery.queryItemValue(u"vault"_qs, QUrl::FullyDecoded), u"V&W"_qs);
        QCOMPARE(oddQuery.queryItemValue(u"file"_qs, QUrl::FullyDecoded), u"a=b&c#d"_qs);
        QVERIFY(!ObsidianVault::openUrl(u"/h/V"_qs, Note{u""_qs, u"md"_qs, {}}));
    }

    void emptyVaultGivesAnEmptyIndex()
    {
        QTemporaryDir root;
        // This note has a working path and would make a project note, but it lies directly in the
        // root and not in an area folder, so the scan must pass over it.
        writeVaultNote(root.path(), u"Top.md"_qs, "---\nart: Projekt\n---\nPfad: /w/a\n");
        const ObsidianVault::Index index = ObsidianVault::scan(root.path());
        QCOMPARE(index.root, root.path());
        QCOMPARE(index.noteCount, 0);
        QVERIFY(index.projectNotes.isEmpty());
        QVERIFY(index.backlinks.isEmpty());
        QVERIFY(index.zurufIds.isEmpty());
        // A root that does not exist gives an empty index as well, not an error the caller has to
        // handle.
        QCOMPARE(ObsidianVault::scan(root.path() + u"/missing"_qs).noteCount, 0);
    }

    void scansTheAreaFolders()
    {
        QTemporaryDir root;
        const QString r = root.path();
        writeVaultNote(r, u"10 Projekte/App.md"_qs,
                       "---\nart: Projekt\n---\nPfad: /Users/a/App/\n| Pfad: /Users/a/App2 | active |\n[[App]]\n");
        // Names the same working path as App.md, yet the lookup of /Users/a/App below must answer
        // with App.md.
        writeVaultNote(r, u"40 Archiv/Old App.md"_qs, "---\nart: Projekt\n---\nPfad: /Users/a/App\n");
        writeVaultNote(r, u"10 Projekte/App/Old/Roadmap.md"_qs, "Plan for [[App]] and [[Zeta]]\n");
        writeVaultNote(r, u"10 Projekte/App/Roadmap.MD"_qs, "[[App]]\n");
        writeVaultNote(
            r, u"00 Eingang/Idee - Knoten.md"_qs,
            "---\nart: Idee\nzuruf_id: 6F1C0000-0000-0000-0000-000000000001\n---\n[[10 Projekte/App|App]]\n");
        writeVaultNote(r, u"20 Bereiche/.hidden/Secret.md"_qs, "[[App]]\n");
        writeVaultNote(r, u"20 Bereiche/.Dot.md"_qs, "[[App]]\n");
        // The byte \xe9 followed by a line break is not valid UTF-8. The link before it is not
        // reported: "Latin1" is missing from the notes linking to App.
        writeVaultNote(r, u"30 Ressourcen/Latin1.md"_qs, QByteArray("[[App]] caf\xe9\n"));
        writeVaultNote(r, u"Elsewhere/Outside.md"_qs, "[[App]]\n");

        const ObsidianVault::Index index = ObsidianVault::scan(r);
        QCOMPARE(index.noteCount, 4);
        QCOMPARE(index.zurufIds, QSet<QString>{u"6F1C0000-0000-0000-0000-000000000001"_qs});
        const Note app{u"App"_qs, u"10 Projekte/App.md"_qs, u"Projekt"_qs};
        // The lookup normalizes the asked path, so the trailing slash makes no difference, while
        // the third query shows that case does.
        QCOMPARE(index.note(u"/Users/a/App/"_qs), std::optional(app));
        QCOMPARE(index.note(u"/Users/a/App2"_qs), std::optional(app));
        QCOMPARE(index.note(u"/users/a/app"_qs), std::nullopt);
        // The note does not link to itself; the others are sorted by title.
        QCOMPARE(vaultTitles(index.linksTo(u"App"_qs)), (QStringList{u"Idee - Knoten"_qs, u"Roadmap"_qs}));
        QCOMPARE(vaultTitles(index.linksTo(u"Zeta"_qs)), QStringList{u"Roadmap"_qs});
        QCOMPARE(index.linksTo(u"Roadmap"_qs), QList<Note>{});
    }

    // Each title lists its linking notes by title, not in the order they were read; equal titles
    // in the order the areas are read. A note that links nowhere is in no list.
    void linkingNotesAreListedByTitleThenAreaOrder()
    {
        QTemporaryDir root;
        const QString r = root.path();
        writeVaultNote(r, u"00 Eingang/Zebra.md"_qs, "[[Hub]] [[Other]]\n");
        writeVaultNote(r, u"00 Eingang/sub/Mango.md"_qs, "[[Hub]]\n");
        writeVaultNote(r, u"10 Projekte/Apple.md"_qs, "[[Hub]]\n");
        writeVaultNote(r, u"10 Projekte/Alone.md"_qs, "no links\n");
        writeVaultNote(r, u"20 Bereiche/Mango.md"_qs, "[[Other]] [[Hub]]\n");
        const ObsidianVault::Index index = ObsidianVault::scan(r);
        QCOMPARE(index.noteCount, 5);
        // Compares by path because two notes share the title Mango; titles alone could not tell
        // which of them comes first.
        const auto paths = [](const QList<Note>& notes) {
            QStringList relPaths;
            for (const Note& note : notes)
                relPaths << note.relPath;
            return relPaths;
        };
        QCOMPARE(paths(index.linksTo(u"Hub"_qs)),
                 (QStringList{u"10 Projekte/Apple.md"_qs, u"00 Eingang/sub/Mango.md"_qs, u"20 Bereiche/Mango.md"_qs,
                              u"00 Eingang/Zebra.md"_qs}));
        QCOMPARE(paths(index.linksTo(u"Other"_qs)),
                 (QStringList{u"20 Bereiche/Mango.md"_qs, u"00 Eingang/Zebra.md"_qs}));
        // Alone.md is still one of the five counted notes; it is only absent from the list of
        // linking notes.
        QVERIFY(!vaultTitles(index.linkingNotes).contains(u"Alone"_qs));
    }

    void readsFrontMatterPastTheHead()
    {
        QTemporaryDir root;
        QByteArray tags;
        // Each line has 7 bytes, so the loop stops at exactly 8183. With the 4 bytes of "---\n"
        // the key line starts at offset 8187, five bytes before the 8192 boundary, which splits it
        // after "zuruf". Changing the filler's length moves that split.
        while (tags.size() < 8183)
            tags += "tag: x\n";
        // The key line straddles the first 8 KB; a second note's key stands far past them.
        writeVaultNote(root.path(), u"20 Bereiche/Straddle.md"_qs, "---\n" + tags + "zuruf_id: LONG-ONE\n---\n");
        writeVaultNote(root.path(), u"20 Bereiche/Far.md"_qs,
                       "---\n" + tags + tags + "art: Projekt\n---\nPfad: /w/far\n");
        // The three leading bytes are the UTF-8 byte order mark; the --- after them must still
        // count as the first line.
        writeVaultNote(root.path(), u"20 Bereiche/Marked.md"_qs, "\xEF\xBB\xBF---\nzuruf_id: BOM\n---\n[[Far]]");
        const ObsidianVault::Index index = ObsidianVault::scan(root.path());
        QCOMPARE(index.zurufIds, (QSet<QString>{u"LONG-ONE"_qs, u"BOM"_qs}));
        // value_or turns a missing note into one with an empty title, so a failed lookup shows up
        // as a plain mismatch instead of an access to an empty optional.
        QCOMPARE(index.note(u"/w/far"_qs).value_or(Note{}).title, u"Far"_qs);
        QCOMPARE(vaultTitles(index.linksTo(u"Far"_qs)), QStringList{u"Marked"_qs});
    }

    // A note is read to its end whatever its size against the reader's room for one note
    // (256 KB): the link on its last line counts, and a short note read after it is its own.
    void aLongNoteIsReadToItsEnd_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("one byte short of the room") << qsizetype(256 * 1024 - 1);
        QTest::newRow("the room exactly") << qsizetype(256 * 1024);
        QTest::newRow("one byte past the room") << qsizetype(256 * 1024 + 1);
        QTest::newRow("several rooms") << qsizetype(1024 * 1024 + 7);
    }
    void aLongNoteIsReadToItsEnd()
    {
        QFETCH(qsizetype, size);
        QTemporaryDir root;
        const QByteArray head = "---\nzuruf_id: LONG\n---\n";
        const QByteArray link = "[[Target]]";
        // The filler makes the text exactly `size` bytes with the link at the very end: for 262144
        // it is 262144 - 23 - 10 = 262111 bytes. A reader that stops early loses the link.
        QByteArray text = head + QByteArray(size - head.size() - link.size(), 'x') + link;
        QCOMPARE(text.size(), size);
        writeVaultNote(root.path(), u"20 Bereiche/Long.md"_qs, text);
        // If bytes of the long note were left in a reused buffer, a short note could appear to
        // link to Target too. The exact one-element list below would then fail.
        for (int i = 0; i < 40; ++i)
            writeVaultNote(root.path(), u"20 Bereiche/Short %1.md"_qs.arg(i), "[[Other]]");
        const ObsidianVault::Index index = ObsidianVault::scan(root.path());
        QCOMPARE(index.noteCount, 41);
        QCOMPARE(vaultTitles(index.linksTo(u"Target"_qs)), QStringList{u"Long"_qs});
        QCOMPARE(index.linksTo(u"Other"_qs).size(), 40);
        QCOMPARE(index.zurufIds, QSet<QString>{u"LONG"_qs});
    }

    void aLinkedFileOutsideTheVaultIsSkipped()
    {
        QTemporaryDir root;
        QTemporaryDir outside;
        test::writeFile(outside.path() + u"/Far.md"_qs, "---\nzuruf_id: FAR\n---\n");
        writeVaultNote(root.path(), u"00 Eingang/Near.md"_qs, "---\nzuruf_id: NEAR\n---\n");
        // The link lies in an area folder but leads out of the root. Near.md beside it shows that
        // the folder itself was scanned.
        QVERIFY(QFile::link(outside.path() + u"/Far.md"_qs, root.path() + u"/00 Eingang/Far.md"_qs));
        const ObsidianVault::Index index = ObsidianVault::scan(root.path());
        QCOMPARE(index.zurufIds, QSet<QString>{u"NEAR"_qs});
        QCOMPARE(index.noteCount, 1);
    }
};

TAVRIN_TEST(ObsidianVaultTest)
#include "ObsidianVaultTest.moc"

/*
 * Checks which callouts are filed as notes in the vault, what a note contains, how its file is
 * named, and how repeated runs avoid duplicates. The helpers are tested alone first; exportZurufe
 * is then run against temporary folders, one for the vault and one for the record file. A callout
 * is kept single by two sources, the ids in the record and the ids that a scan finds in the
 * vault's notes. Times are passed in relative to exportNow, so the tests never wait for a clock.
 */
#include "Tavrin/Callouts/VaultExport.h"
#include "Tavrin/Callouts/ObsidianVault.h"
#include "common/Text.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

const QDateTime exportNow(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);

// Every call draws a new id, so two finds with equal text are still different callouts. By default
// the capture lies one minute before exportNow, which matters for the waiting time and the
// record's start.
Find exportFind(const QString& source, std::optional<ZurufType> type, std::optional<QString> title,
                const QDateTime& capturedAt = exportNow.addSecs(-60))
{
    Find find;
    find.id = QUuid::createUuid();
    find.source = source;
    find.type = type;
    find.title = std::move(title);
    find.rawValue = u"raw words"_qs;
    find.capturedAt = capturedAt;
    return find;
}

// QUuid prints lower-case digits within braces; the ids in the record and in the vault are matched
// as upper-case text without them.
QString exportId(const Find& find)
{
    return find.id.toString(QUuid::WithoutBraces).toUpper();
}

// Sorted by name, so the lists can be compared as a whole. Subfolders are left out.
QStringList inboxNames(const QString& root)
{
    return QDir(root + u"/00 Eingang"_qs).entryList(QDir::Files, QDir::Name);
}

} // namespace

class VaultExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleansFileNames_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        // Forbidden characters separate words instead of vanishing: the slash becomes a blank, and
        // ": " leaves one blank, not two.
        QTest::newRow("question") << u"Q3: plan/ideas?"_qs << u"Q3 plan ideas"_qs;
        QTest::newRow("links and tags") << u"[[x]] #tag ^a|b"_qs << u"x tag a b"_qs;
        QTest::newRow("lines and controls") << u"one\ntwo\tthree\u2028four"_qs << u"one two three four"_qs;
        QTest::newRow("dots and blanks trimmed") << u" ...hidden. "_qs << u"hidden"_qs;
        // A name must never be empty, so a title made only of forbidden characters falls back to a
        // fixed word.
        QTest::newRow("nothing left") << u"?/:"_qs << u"Callout"_qs;
        // The cut at 80 characters falls right after the blank, and that blank is trimmed again,
        // which leaves the 79 letters.
        QTest::newRow("long") << QString(79, u'a') + u" bcd"_qs << QString(79, u'a');
        // Each of these letters takes two bytes in UTF-8. Keeping 80 of them, 160 bytes, shows
        // that this limit counts characters; the byte limit is the business of freeFileName.
        QTest::newRow("long, by characters") << QString(100, QChar(0xE9)) << QString(80, QChar(0xE9));
    }
    void cleansFileNames()
    {
        QFETCH(QString, base);
        QFETCH(QString, name);
        QCOMPARE(VaultExport::cleanFileBase(base), name);
    }

    void fileNamesFitTheFileSystem_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("short") << u"Plan"_qs << u"Idee"_qs;
        QTest::newRow("80 emoji") << QString(u"😀"_qs).repeated(80) << u"Idee"_qs;
        // One family is three emoji of 4 bytes and two joiners of 3, so 18 bytes. With "Quelle - "
        // and ".md" taking 12 bytes, 13 families fit (246 bytes) and a fourteenth would make 264.
        QTest::newRow("80 families, each one character")
            << QString(u"👨‍👩‍👧"_qs).repeated(80) << u"Quelle"_qs;
        QTest::newRow("80 accented letters") << QString(80, QChar(0xE9)) << u"Gedanke"_qs;
    }
    void fileNamesFitTheFileSystem()
    {
        QFETCH(QString, title);
        QFETCH(QString, label);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString base = VaultExport::cleanFileBase(title);
        const QString lead = label + u" - "_qs;
        // The first pass creates its file, so the same title must get the " (2)" ending in the
        // second. The longer ending leaves less room for the title.
        for (const QString& ending : {u".md"_qs, u" (2).md"_qs}) {
            const QString name = VaultExport::freeFileName(folder.path(), label, base);
            QVERIFY2(name.toUtf8().size() <= 255, qPrintable(name));
            QVERIFY(name.startsWith(lead) && name.endsWith(ending));
            // Cut at whole characters, and only as far as the bytes need.
            const QString kept = name.sliced(lead.size()).chopped(ending.size());
            QCOMPARE(kept, text::graphemePrefix(base, text::graphemeCount(kept)));
            // A shortened name must be longer than 237 bytes. The largest character in the rows
            // has 18 bytes, so one more of it would pass 255; a shorter name was cut further than
            // needed.
            QVERIFY(kept == base || (lead + kept + ending).toUtf8().size() > 255 - 18);
            QFile note(folder.filePath(name));
            // NewOnly fails if the file exists, so opening proves that the name was free and that
            // the file system accepts its length.
            QVERIFY2(note.open(QIODevice::WriteOnly | QIODevice::NewOnly), qPrintable(note.errorString()));
        }
    }

    void choosesTheDueCallouts()
    {
        const Find phoneTitled = exportFind(u"iphone"_qs, std::nullopt, u"Title"_qs);
        const Find macTyped = exportFind(u"mac"_qs, ZurufType::Idee, u"Typed"_qs);
        // From the same source as macTyped, and with a title, but without a type it is not due;
        // the phone's untyped find is.
        const Find macUntyped = exportFind(u"mac"_qs, std::nullopt, u"Untyped"_qs);
        const Find mail = exportFind(u"mail"_qs, ZurufType::Idee, u"Mail"_qs);
        const Find old = exportFind(u"iphone"_qs, ZurufType::Idee, u"Old"_qs, exportNow.addDays(-2));
        // A find without type and title is held back at first: at 600 seconds it still waits, at
        // 601 it is due.
        const Find untitledNew = exportFind(u"watch"_qs, std::nullopt, std::nullopt, exportNow.addSecs(-600));
        const Find untitledOld = exportFind(u"watch"_qs, std::nullopt, std::nullopt, exportNow.addSecs(-601));
        const Find recorded = exportFind(u"siri"_qs, ZurufType::Idee, u"Recorded"_qs);
        const Find inVault = exportFind(u"share"_qs, ZurufType::Idee, u"In the vault"_qs);
        // The record starts one day back, which rules out `old`, captured two days back. The id
        // list rules out `recorded`.
        const VaultExportRecord record{exportNow.addDays(-1), {exportId(recorded)}};
        const std::vector<Find> due = VaultExport::candidates(
            {phoneTitled, macTyped, macUntyped, mail, old, untitledNew, untitledOld, recorded, inVault}, record,
            {exportId(inVault)}, exportNow);
        // The due finds keep the order in which they were passed in.
        QCOMPARE(due, (std::vector<Find>{phoneTitled, macTyped, untitledOld}));
    }

    void fillsTheNote()
    {
        Find find = exportFind(u"iphone"_qs, ZurufType::Link, std::nullopt);
        find.kind = Find::Kind::Url;
        find.rawValue = u"https://example.org/a"_qs;
        // The trailing slash differs from the index key "/w/app"; the project note must be found
        // all the same.
        find.project = u"/w/app/"_qs;
        find.assignedBy = Find::Assignment::Du;
        find.place = Find::Place{52.52, 13.405, u"Berlin"_qs};
        ObsidianVault::Index index;
        index.projectNotes.insert(u"/w/app"_qs, ObsidianVault::Note{u"App"_qs, u"10 Projekte/App.md"_qs, {}});
        const LinkText page{find.rawValue, exportNow, u"Page"_qs, {}, std::nullopt};
        const VaultWriter::ZurufNote note = VaultExport::noteContent(find, index, page);
        // The find has no title, so its raw value stands in.
        QCOMPARE(note.title, find.rawValue);
        QCOMPARE(note.link, std::optional(find.rawValue));
        QCOMPARE(note.projectNote, std::optional(u"App"_qs));
        QVERIFY(note.assignedByUser);
        QCOMPARE(note.coordinates, std::optional(u"52.52000,13.40500"_qs));
        QCOMPARE(note.place, std::optional(u"Berlin"_qs));
        QCOMPARE(note.page, std::optional(page));
        // The page text belongs to link finds only. With the kind changed, the same page is passed
        // in and must be dropped.
        find.kind = Find::Kind::Text;
        QCOMPARE(VaultExport::noteContent(find, index, page).page, std::nullopt);
    }

    void filesEachCalloutOnceAndNeverOverwrites()
    {
        QTemporaryDir vault;
        QTemporaryDir support;
        const Find first = exportFind(u"iphone"_qs, ZurufType::Frage, u"Q3: plan/ideas?"_qs);
        const Find second = exportFind(u"iphone"_qs, ZurufType::Frage, u"Q3: plan/ideas?"_qs);
        test::writeFile(vault.path() + u"/00 Eingang/Frage - Q3 plan ideas.md"_qs, "the user's own note");
        // The folder "deep" does not exist yet; reading the record back below shows that the run
        // created it.
        VaultExport::Run run{support.path() + u"/deep/vault-export.json"_qs,
                             ObsidianVault::scan(vault.path()),
                             {first, second},
                             exportNow,
                             {}};
        // A first run without a record files nothing captured before it.
        QCOMPARE(VaultExport::exportZurufe(run), 0);
        const std::optional<VaultExportRecord> fresh = VaultExportRecord::fromJson(test::readFile(run.recordPath));
        QVERIFY(fresh);
        QCOMPARE(fresh->since, exportNow);

        run.now = exportNow.addSecs(120);
        // Both captures lie after the record's start at exportNow, so they are due, unlike the two
        // of the first run. The new question has the title of the user's note and must move to the
        // "(2)" name.
        run.finds = {exportFind(u"iphone"_qs, ZurufType::Frage, u"Q3: plan/ideas?"_qs, exportNow.addSecs(60)),
                     exportFind(u"watch"_qs, std::nullopt, u"Second"_qs, exportNow.addSecs(61))};
        QCOMPARE(VaultExport::exportZurufe(run), 2);
        QCOMPARE(
            inboxNames(vault.path()),
            (QStringList{u"Frage - Q3 plan ideas (2).md"_qs, u"Frage - Q3 plan ideas.md"_qs, u"Notiz - Second.md"_qs}));
        QCOMPARE(test::readFile(vault.path() + u"/00 Eingang/Frage - Q3 plan ideas.md"_qs),
                 QByteArray("the user's own note"));

        // Deleted by the user: not filed again while the record has it.
        QFile::remove(vault.path() + u"/00 Eingang/Notiz - Second.md"_qs);
        // run.index still holds the scan made before any note was filed, so here the record alone
        // keeps both callouts from being filed again.
        QCOMPARE(VaultExport::exportZurufe(run), 0);
        // Record lost, note still in the vault: its id keeps it single.
        QFile::remove(run.recordPath);
        // A new scan is needed now: the question's id is known only from its note, and the old
        // index does not contain it.
        run.index = ObsidianVault::scan(vault.path());
        run.now = exportNow.addSecs(30); // a fresh record starts before the captures
        QCOMPARE(VaultExport::exportZurufe(run), 1); // only the deleted one has neither record nor note
        QCOMPARE(inboxNames(vault.path()).size(), 3);
    }

    void aNoteThatCannotBeWrittenStaysDue()
    {
        QTemporaryDir vault;
        QTemporaryDir support;
        test::writeFile(vault.path() + u"/00 Eingang"_qs, "a file where the folder should be");
        const Find find = exportFind(u"iphone"_qs, ZurufType::Idee, u"Idea"_qs, exportNow.addSecs(60));
        const QString recordPath = support.path() + u"/vault-export.json"_qs;
        // A record must exist beforehand. Without one the run would return 0 for being the first,
        // and the failed write would not be tested.
        test::writeFile(recordPath, VaultExportRecord{exportNow, {}}.toJson());
        VaultExport::Run run{recordPath, ObsidianVault::scan(vault.path()), {find}, exportNow.addSecs(120), {}};
        QCOMPARE(VaultExport::exportZurufe(run), 0);
        // The id is recorded only after the note was written; noting it earlier would keep the
        // callout from ever being tried again.
        QCOMPARE(VaultExportRecord::fromJson(test::readFile(recordPath))->exported, QStringList{});
    }

    void readsOnlyWholeRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("whole") << QByteArray("{\"since\":0,\"exported\":[\"A\"]}") << true;
        QTest::newRow("no since") << QByteArray("{\"exported\":[]}") << false;
        QTest::newRow("no list") << QByteArray("{\"since\":0}") << false;
        // One wrong element makes the whole record invalid; it is not read with the rest of its
        // list.
        QTest::newRow("not a list of texts") << QByteArray("{\"since\":0,\"exported\":[1]}") << false;
        QTest::newRow("garbage") << QByteArray("{") << false;
    }
    void readsOnlyWholeRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const std::optional<VaultExportRecord> record = VaultExportRecord::fromJson(json);
        QCOMPARE(record.has_value(), decodes);
        if (record) {
            // The stored number counts from the start of 2001 in UTC, not from 1970, so 0 is that
            // very moment.
            QCOMPARE(record->since, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
            QCOMPARE(VaultExportRecord::fromJson(record->toJson()), record);
        }
    }
};

TAVRIN_TEST(VaultExportTest)
#include "VaultExportTest.moc"

/*
 * Exercises RecordFile on real files: reading one record or a list, saving, and keeping what could
 * not be read beside the original. StoredNote is the sample record, and its one field table serves
 * both reading and writing. Tests build a RecordFile in a fresh temporary folder, let it load or
 * save, then look at three things: the values returned, the Report that was filled in, and the
 * files now in the folder. Where the name of a kept copy matters, a fixed clock is passed in so
 * that the name can be written out in full.
 */
#include "common/RecordFile.h"
#include "common/JsonFields.h"
#include "tests/support/HostilePlace.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// The defaulted equality lets QCOMPARE check whole notes and vectors of them, so a new member is
// compared without further work. It still has to be added to storedNoteFields to be read and
// written.
struct StoredNote {
    QString text;
    qint64 count = 0;

    static StoredNote fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const StoredNote&) const = default;
};

// Both members are required when reading: {"text":"t"} without a count does not decode, and
// several rows below depend on that.
constexpr auto storedNoteFields = json::fields<StoredNote>(json::field(u"text", &StoredNote::text),
                                                           json::field(u"count", &StoredNote::count));

// Throws json::DecodeError when the value does not fit the fields. The entry-by-entry decoder
// below catches it to drop one entry and go on.
StoredNote StoredNote::fromJson(const QJsonValue& value)
{
    return storedNoteFields.read(value);
}

QJsonObject StoredNote::toJson() const
{
    return storedNoteFields.write(*this);
}

// A constant time makes the names of kept copies predictable, since its seconds since the epoch
// are the number at their end or before their extension. Changing it means changing the names
// expected throughout the tests.
const QDateTime noteClock = QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc());

// Finds both styles of kept copy, note.json.unreadable-1767225600 and note.broken-1767225600.json.
// The pattern needs a dash after a dot, so note.json itself is not listed.
QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("note*.*-*")}, QDir::Files, QDir::Name);
}

} // namespace

class RecordFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadingOneRecord_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("no file") << QByteArray() << false << false;
        QTest::newRow("a record") << QByteArray(R"({"text":"t","count":2})") << true << false;
        QTest::newRow("not JSON") << QByteArray("{\"text\":") << false << true;
        QTest::newRow("a member missing") << QByteArray(R"({"text":"t"})") << false << true;
        QTest::newRow("a list") << QByteArray("[]") << false << true;
        // A newline stands for the emptied file, because empty content in this table means that no
        // file is written at all. The two cases differ: a missing file is not unreadable, a blank
        // one is.
        QTest::newRow("cut to nothing") << QByteArray("\n") << false << true;
        QTest::newRow("a record after a byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                                        R"({"text":"t","count":2})")
                                                          << true << false;
    }
    void loadingOneRecord()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFETCH(bool, unreadable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.json"));
        if (!content.isEmpty())
            test::writeFile(path, content);
        RecordFile file(path, files::AsideStamp::unixSeconds, [] { return noteClock; });
        RecordFile::Report report;
        const std::optional<StoredNote> note = file.loadRecord<StoredNote>(report, &StoredNote::fromJson);
        QCOMPARE(note.has_value(), loads);
        QCOMPARE(report.unreadable, unreadable);
        // What could not be read is kept beside it, once however often it is read.
        const QStringList kept = unreadable ? QStringList{QStringLiteral("note.json.unreadable-1767225600")}
                                            : QStringList{};
        QCOMPARE(copiesIn(dir.path()), kept);
        RecordFile::Report again;
        // A new object knows nothing of the first load, as after a restart of the program. The
        // folder must still hold one copy and not gain a second.
        RecordFile(path, files::AsideStamp::unixSeconds, [] {
            return noteClock;
        }).loadRecord<StoredNote>(again, &StoredNote::fromJson);
        QCOMPARE(copiesIn(dir.path()), kept);
        // Without an unreadable file the list is empty and front() would be invalid. The copy must
        // match the original byte for byte.
        if (unreadable)
            QCOMPARE(test::readFile(dir.filePath(kept.front())), content);
    }

    // A list saved by an editor that writes a byte-order mark reads as the list it holds, and
    // nothing is kept aside.
    void aListAfterAByteOrderMarkReadsWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.json"));
        test::writeFile(path,
                        "\xEF\xBB\xBF"
                        R"([{"text":"a","count":1},{"text":"b","count":2}])");
        RecordFile::Report report;
        // A list is loaded without passing a decoder, unlike loadRecord, which is handed one.
        const std::vector<StoredNote> notes = RecordFile(path).load<StoredNote>(report);
        QVERIFY2(report.clean(), qPrintable(report.summary()));
        QCOMPARE(notes, (std::vector<StoredNote>{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}));
        QCOMPARE(copiesIn(dir.path()), QStringList{});
    }

    // A record read entry by entry: what does not decode is skipped and counted, the rest kept,
    // and the file is kept aside before a save replaces it.
    void aRecordReadEntryByEntryKeepsTheReadableEntries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.json"));
        // The second entry has no count, so fromJson throws for it and only the first comes back.
        const QByteArray content = R"({"notes":[{"text":"a","count":1},{"text":"b"}]})";
        test::writeFile(path, content);
        RecordFile file(path, files::AsideStamp::unixSeconds, [] { return noteClock; });
        RecordFile::Report report;
        // The decoder gets a report of its own as a parameter. What it skips there has to show up
        // in the report given to loadRecord, which is checked below.
        const auto decode = [](const QJsonValue& value, RecordFile::Report& entries) {
            std::vector<StoredNote> notes;
            for (const QJsonValue& entry : value.toObject().value(u"notes"_qs).toArray()) {
                try {
                    notes.push_back(StoredNote::fromJson(entry));
                } catch (const json::DecodeError& error) {
                    entries.skip(QString::fromUtf8(error.what()));
                }
            }
            return notes;
        };
        const auto notes = file.loadRecord<std::vector<StoredNote>>(report, decode);
        QCOMPARE(notes, std::optional(std::vector<StoredNote>{{QStringLiteral("a"), 1}}));
        // The file as a whole counts as read, though one entry was lost. That loss alone is enough
        // for a copy to be kept, so a test of unreadable does not tell whether a copy exists.
        QVERIFY(!report.unreadable);
        QCOMPARE(report.skipped, 1);
        QCOMPARE(report.problems.size(), 1);
        QCOMPARE(copiesIn(dir.path()), QStringList{QStringLiteral("note.json.unreadable-1767225600")});
        QCOMPARE(test::readFile(dir.filePath(u"note.json.unreadable-1767225600"_qs)), content);
    }

    // A file the writer never read is read first: an unreadable one is kept before it is replaced.
    void savingOverAFileNotReadYet_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("readable") << QByteArray(R"({"text":"old","count":1})") << QStringList{};
        // With the brokenJson stamp the mark goes before the extension, so the copy still ends in
        // .json, whereas unixSeconds appends it after the full name.
        QTest::newRow("broken") << QByteArray("{broken") << QStringList{QStringLiteral("note.broken-1767225600.json")};
    }
    void savingOverAFileNotReadYet()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.json"));
        test::writeFile(path, content);
        RecordFile file(path, files::AsideStamp::brokenJson, [] { return noteClock; });
        RecordFile::Report report;
        const QByteArray next = json::compact(StoredNote{QStringLiteral("new"), 3}.toJson());
        // saveRecord takes the decoder because it must judge the old content before replacing it.
        // A broken old file does not make the save fail: it is kept aside and the new bytes are
        // written.
        QVERIFY(file.saveRecord<StoredNote>(next, report, &StoredNote::fromJson).ok());
        QCOMPARE(test::readFile(path), next);
        QCOMPARE(copiesIn(dir.path()), kept);
        // Written by this file since: the next save reads nothing first and keeps no copy.
        RecordFile::Report quiet;
        QVERIFY(file.saveRecord<StoredNote>(next, quiet, &StoredNote::fromJson).ok());
        QVERIFY(quiet.clean());
        QCOMPARE(copiesIn(dir.path()), kept);
    }

    // A list file that the reader refuses is unreadable like one that does not parse: it is set
    // aside (renamed, since it cannot be copied) before the next save writes a file in its place,
    // and nothing is read or written through a link.
    void aListTheReaderRefusesIsSetAsideBeforeItIsReplaced_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::newRow("link to a list elsewhere") << test::Place::linkToFile;
        QTest::newRow("dangling link") << test::Place::danglingLink;
        QTest::newRow("link to a device") << test::Place::linkToDevice;
        QTest::newRow("FIFO") << test::Place::fifo;
        QTest::newRow("past the cap") << test::Place::pastRecordCap;
    }
    void aListTheReaderRefusesIsSetAsideBeforeItIsReplaced()
    {
        QFETCH(test::Place, place);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.json"));
        // The target lies outside the temporary folder, and the row's name in its path keeps the
        // rows from sharing one.
        const QString target = test::homeDir() + u"/elsewhere-"_qs + QString::fromUtf8(QTest::currentDataTag());
        const QByteArray elsewhere = R"([{"text":"theirs","count":1}])";
        test::makePlace(place, path, target, elsewhere);
        // Taken before the load, so that the entry found under the new name can be compared with
        // the one that stood at the path. Equality shows that the entry itself was moved.
        const std::optional<test::Entry> before = test::entryAt(path);
        RecordFile file(path, files::AsideStamp::unixSeconds, [] { return noteClock; });
        RecordFile::Report report;
        std::vector<StoredNote> notes;
        // Opening a FIFO for reading normally waits for a writer, so a careless load would hang
        // the whole test run. The helper turns that into a failure with a message.
        QVERIFY2(test::finishesWithoutBlocking([&] { notes = file.load<StoredNote>(report); }, path),
                 "the load blocks");
        QVERIFY(notes.empty());
        QVERIFY(report.unreadable);
        QCOMPARE(report.keptAs, dir.filePath(QStringLiteral("note.json.unreadable-1767225600")));
        QCOMPARE(test::entryAt(report.keptAs), before);
        QVERIFY(!file.guarded());
        QVERIFY(file.write(R"([{"text":"mine","count":2}])").ok());
        // isFile follows links and is true for a link to a regular file, so the second check is
        // needed to show that a plain file replaced the link.
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        RecordFile::Report again;
        QCOMPARE(RecordFile(path).load<StoredNote>(again), (std::vector<StoredNote>{{QStringLiteral("mine"), 2}}));
        if (place == test::Place::linkToFile)
            QCOMPARE(test::readFile(target), elsewhere);
        // Writing through the dangling link would have created its target, so the target must
        // still be absent.
        if (place == test::Place::danglingLink)
            QVERIFY(!QFileInfo::exists(target));
    }

    // Text that is not UTF-8 costs only the entry that holds it: the others are read, the bad
    // one is named in the report, and the file is kept as it was before a save replaces it.
    void anEntryWithTextThatIsNotUtf8CostsOnlyItself_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("read"); // the texts of the entries read
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<bool>("unreadable");
        const QByteArray good = R"({"text":"a","count":1})";
        const QByteArray tail = R"({"text":"c","count":3})";
        // Puts the bad entry between two good ones, which shows that reading goes on after it.
        // Entries are counted from 1 in the report, hence "entry 2". The explicit return type
        // gives a finished QByteArray even where + builds a lazy string expression.
        const auto around = [&](const QByteArray& bad) -> QByteArray {
            return "[" + good + "," + bad + "," + tail + "]";
        };
        const QStringList both{u"a"_qs, u"c"_qs};
        const QStringList second{u"entry 2: text that is not UTF-8"_qs};
        QTest::newRow("a stray byte") << around("{\"text\":\"b\xFF\",\"count\":2}") << both << second << false;
        QTest::newRow("Latin-1 text") << around("{\"text\":\"M\xFCller\",\"count\":2}") << both << second << false;
        // C0 AF spells "/" (2F) in two bytes where one is enough, which UTF-8 forbids. In the next
        // row ED A0 80 would be U+D800, half of a surrogate pair, and after it E2 82 lacks the
        // last of its three bytes.
        QTest::newRow("an overlong slash") << around("{\"text\":\"\xC0\xAF\",\"count\":2}") << both << second << false;
        QTest::newRow("a surrogate") << around("{\"text\":\"\xED\xA0\x80\",\"count\":2}") << both << second << false;
        QTest::newRow("a cut sequence") << around("{\"text\":\"\xE2\x82\",\"count\":2}") << both << second << false;
        QTest::newRow("in a member's name") << around("{\"te\xFFxt\":\"b\",\"count\":2}") << both << second << false;
        // StoredNote has no member "more", yet the entry is refused, so the check covers the text
        // of the whole entry and not just the fields that are read.
        QTest::newRow("deep inside") << around("{\"text\":\"b\",\"count\":2,\"more\":[{\"x\":[\"\xFE\"]}]}") << both
                                     << second << false;
        // A character of the private use area that the file holds itself stays in its entry.
        QTest::newRow("beside private use text")
            << QByteArray("[{\"text\":\"\xEE\x80\x80\",\"count\":1},{\"text\":\"\xFF\",\"count\":2}]")
            << QStringList{QString(QChar(0xE000))} << QStringList{u"entry 2: text that is not UTF-8"_qs} << false;
        QTest::newRow("two bad entries")
            << QByteArray("[" + good + ",{\"text\":\"\xFF\",\"count\":2},{\"text\":\"\xFE\",\"count\":3}]")
            << QStringList{u"a"_qs}
            << QStringList{u"entry 2: text that is not UTF-8"_qs, u"entry 3: text that is not UTF-8"_qs} << false;
        // Outside any text the bytes are no JSON at all: the whole file is unreadable.
        QTest::newRow("between entries") << QByteArray("[" + good + ",\xFF" + tail + "]") << QStringList{}
                                         << QStringList{} << true;
    }
    void anEntryWithTextThatIsNotUtf8CostsOnlyItself()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, read);
        QFETCH(QStringList, problems);
        QFETCH(bool, unreadable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.json"));
        test::writeFile(path, content);
        RecordFile file(path, files::AsideStamp::unixSeconds, [] { return noteClock; });
        RecordFile::Report report;
        QStringList texts;
        for (const StoredNote& note : file.load<StoredNote>(report))
            texts << note.text;
        QCOMPARE(texts, read);
        QCOMPARE(report.unreadable, unreadable);
        // For an unreadable file the table gives no expected problems, so its empty list is not
        // compared.
        if (!unreadable)
            QCOMPARE(report.problems, problems);
        // Holds for the rows with one lost entry as well as for the unreadable file: the copy has
        // the original bytes, including those that are not UTF-8.
        QCOMPARE(test::readFile(dir.filePath(QStringLiteral("note.json.unreadable-1767225600"))), content);
    }
};

// The class is declared in a source file, so the moc output included next has to come after its
// definition.
TAVRIN_TEST(RecordFileTest)
#include "RecordFileTest.moc"

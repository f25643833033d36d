#include "common/RecordFile.h"
#include "common/JsonFields.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

struct StoredNote {
    QString text;
    qint64 count = 0;

    static StoredNote fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const StoredNote&) const = default;
};

constexpr auto storedNoteFields = json::fields<StoredNote>(json::field(u"text", &StoredNote::text),
                                                           json::field(u"count", &StoredNote::count));

StoredNote StoredNote::fromJson(const QJsonValue& value)
{
    return storedNoteFields.read(value);
}

QJsonObject StoredNote::toJson() const
{
    return storedNoteFields.write(*this);
}

const QDateTime noteClock = QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc());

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
        QTest::newRow("cut to nothing") << QByteArray("\n") << false << true;
        QTest::newRow("a record after a byte-order mark")
            << QByteArray("\xEF\xBB\xBF" R"({"text":"t","count":2})") << true << false;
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
        RecordFile(path, files::AsideStamp::unixSeconds, [] {
            return noteClock;
        }).loadRecord<StoredNote>(again, &StoredNote::fromJson);
        QCOMPARE(copiesIn(dir.path()), kept);
        if (unreadable)
            QCOMPARE(test::readFile(dir.filePath(kept.front())), content);
    }

    // A list saved by an editor that writes a byte-order mark reads as the list it holds, and
    // nothing is kept aside.
    void aListAfterAByteOrderMarkReadsWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.json"));
        test::writeFile(path, "\xEF\xBB\xBF" R"([{"text":"a","count":1},{"text":"b","count":2}])");
        RecordFile::Report report;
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
        const QByteArray content = R"({"notes":[{"text":"a","count":1},{"text":"b"}]})";
        test::writeFile(path, content);
        RecordFile file(path, files::AsideStamp::unixSeconds, [] { return noteClock; });
        RecordFile::Report report;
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
        QVERIFY(file.saveRecord<StoredNote>(next, report, &StoredNote::fromJson).ok());
        QCOMPARE(test::readFile(path), next);
        QCOMPARE(copiesIn(dir.path()), kept);
        // Written by this file since: the next save reads nothing first and keeps no copy.
        RecordFile::Report quiet;
        QVERIFY(file.saveRecord<StoredNote>(next, quiet, &StoredNote::fromJson).ok());
        QVERIFY(quiet.clean());
        QCOMPARE(copiesIn(dir.path()), kept);
    }
};

TAVRIN_TEST(RecordFileTest)
#include "RecordFileTest.moc"

/*
 * Checks the log of sorted mails, a file with one JSON object per line that is only ever appended
 * to here. Sort lines, abort lines and undo markers share one entry type and differ in two
 * optional flags. entries reads the lines back, and schonEinsortiert and laeufe derive the set of
 * sorted mails and the list of runs from them. Every test gets a new path from init, so no lines
 * carry over.
 */
#include "MailKit/SortLog.h"
#include "MailKit/MailFileError.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

SortLogEntry sortLine(const QString& lauf, const QString& konto, qint64 uid,
                      const QString& label = QStringLiteral("Automatisch/Werbung"))
{
    return SortLogEntry{lauf, QStringLiteral("2026-12-01T10:00:05Z"), konto, uid, label, std::nullopt, std::nullopt};
}

// Takes the entry by value, so the caller's sort line stays usable and both can be appended as a
// pair.
SortLogEntry abortLine(SortLogEntry entry)
{
    entry.abgebrochen = true;
    return entry;
}

// Marks a whole run as undone and names no mail: account and label are empty and the UID is 0.
SortLogEntry undoMarker(const QString& lauf)
{
    return SortLogEntry{lauf, QStringLiteral("2026-12-02T08:00:00Z"), {}, 0, {}, true, std::nullopt};
}

} // namespace

class SortLogTest : public QObject {
    Q_OBJECT

    QString m_path;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each test function. The growing number gives a folder that
        // does not exist yet, so append also has to create the folder.
        static int counter = 0;
        m_path = tavrin::test::homeDir() + QStringLiteral("/support/%1/mail-sorted.jsonl").arg(++counter);
    }

    void missingFileIsEmpty()
    {
        const SortLog log(m_path);
        QVERIFY(log.entries().empty());
        QVERIFY(log.schonEinsortiert().isEmpty());
        QVERIFY(log.laeufe().empty());
    }

    void appendWritesTheFormat()
    {
        const SortLog log(m_path);
        log.append({sortLine(QStringLiteral("R1"), QStringLiteral("a"), 7)});
        log.append({undoMarker(QStringLiteral("R1"))});
        // Keys are in alphabetical order, flags that are not set are left out, and every line ends
        // with a newline. The second append must leave the first line as it was.
        QCOMPARE(
            tavrin::test::readFile(m_path),
            QByteArray("{\"konto\":\"a\",\"label\":\"Automatisch\\/Werbung\",\"lauf\":\"R1\",\"uid\":7,"
                       "\"zeit\":\"2026-12-01T10:00:05Z\"}\n"
                       "{\"konto\":\"\",\"label\":\"\",\"lauf\":\"R1\",\"uid\":0,\"zeit\":\"2026-12-02T08:00:00Z\","
                       "\"zurueck\":true}\n"));
        // Owner, group and others; Qt repeats the owner bits as "user" bits.
        QCOMPARE(int(QFile::permissions(m_path) & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(log.entries().front().label, QStringLiteral("Automatisch/Werbung"));
    }

    void appendingNothingCreatesTheFile()
    {
        const SortLog log(m_path);
        log.append({});
        QVERIFY(QFile::exists(m_path));
        QCOMPARE(tavrin::test::readFile(m_path), QByteArray());
    }

    void damagedLinesAreSkipped()
    {
        // Tried in turn: no UID, an empty line, no JSON, a UID given as text, an unknown extra
        // key, and a last line without newline. The last two are valid entries, the others are
        // skipped.
        tavrin::test::writeFile(
            m_path,
            "{\"lauf\":\"R\",\"zeit\":\"z\",\"konto\":\"a\",\"label\":\"l\"}\n\n"
            "not json\n"
            "{\"lauf\":\"R\",\"zeit\":\"z\",\"konto\":\"a\",\"uid\":\"1\",\"label\":\"l\"}\n"
            "{\"lauf\":\"R\",\"zeit\":\"z\",\"konto\":\"a\",\"uid\":2,\"label\":\"l\",\"extra\":1}\n"
            "{\"lauf\":\"R\",\"zeit\":\"z\",\"konto\":\"a\",\"uid\":3,\"label\":\"l\"}");
        const SortLog log(m_path);
        const auto entries = log.entries();
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries.at(0).uid, 2);
        QCOMPARE(entries.at(1).uid, 3);
        // The line cut short keeps its bytes, and the next append starts a line of its own.
        log.append({sortLine(QStringLiteral("R"), QStringLiteral("a"), 4)});
        // Without a newline put in first, entries 3 and 4 would share one unreadable line and only
        // entry 2 would be left.
        QCOMPARE(log.entries().size(), size_t(3));
        // Skipped lines are ignored when reading but stay in the file.
        QVERIFY(tavrin::test::readFile(m_path).startsWith(
            "{\"lauf\":\"R\",\"zeit\":\"z\",\"konto\":\"a\",\"label\":\"l\"}\n"));
    }

    void sortedSetAndRuns()
    {
        const SortLog log(m_path);
        const SortLogEntry aborted = sortLine(QStringLiteral("2026-12-01T10:00:00Z"), QStringLiteral("a"), 1);
        // The abort for a:2 has no sort line before it and must not add that mail to the set.
        log.append({aborted, abortLine(aborted),
                    sortLine(QStringLiteral("2026-12-01T10:00:00Z"), QStringLiteral("b"), 2,
                             QStringLiteral("Automatisch/Dienste")),
                    sortLine(QStringLiteral("not a time"), QStringLiteral("a"), 3),
                    abortLine(sortLine(QStringLiteral("not a time"), QStringLiteral("a"), 2)),
                    sortLine(QStringLiteral("2025-01-01T00:00:00Z"), QStringLiteral("a"), 1),
                    undoMarker(QStringLiteral("only marker"))});
        // a:1 was aborted in the 2026 run, yet it is in the set because the 2025 line sorts it
        // again.
        QCOMPARE(log.schonEinsortiert(),
                 (QSet<QString>{QStringLiteral("b:2"), QStringLiteral("a:3"), QStringLiteral("a:1")}));
        const auto runs = log.laeufe();
        QCOMPARE(runs.size(), size_t(4));
        // Runs come in reverse order of their first line in the file, not by id: the 2025 run was
        // written after the 2026 one and so stands before it.
        QCOMPARE(runs.at(0).id, QStringLiteral("only marker"));
        QCOMPARE(runs.at(0).anzahl, 0);
        QVERIFY(runs.at(0).zurueckgeholt);
        QCOMPARE(runs.at(1).id, QStringLiteral("2025-01-01T00:00:00Z"));
        // This run's id cannot be read as a time, so the time of its log line is used.
        QCOMPARE(runs.at(2).zeit, QDateTime(QDate(2026, 12, 1), QTime(10, 0, 5), Qt::UTC));
        const SortLauf& first = runs.at(3);
        // The aborted mail still counts: two sort lines give 2, and the abort line neither adds
        // nor subtracts.
        QCOMPARE(first.anzahl, 2);
        QCOMPARE(first.labels.value(QStringLiteral("Automatisch/Werbung")), 1);
        QCOMPARE(first.labels.value(QStringLiteral("Automatisch/Dienste")), 1);
        QCOMPARE(first.konten, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(!first.zurueckgeholt);
    }

    void appendFailureIsThrown()
    {
        // A plain file stands where the log's folder would have to be, so the folder cannot be
        // created.
        tavrin::test::writeFile(tavrin::test::homeDir() + QStringLiteral("/blocker"), "x");
        const SortLog log(tavrin::test::homeDir() + QStringLiteral("/blocker/mail-sorted.jsonl"));
        QVERIFY_THROWS_EXCEPTION(MailFileError, log.append({sortLine(QStringLiteral("R"), QStringLiteral("a"), 1)}));
    }
};

TAVRIN_TEST(SortLogTest)
#include "SortLogTest.moc"

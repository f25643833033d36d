/*
 * Writes goals through RecordFile into a scratch folder and reads them back, checking the exact
 * JSON on disk, which elements load and what the report says. Test content is either goals built
 * in memory and saved, or raw bytes put in place before a load. The later tests follow one
 * RecordFile from load to save, because a damaged load decides whether that same object may
 * overwrite the file. A copy of the damaged bytes beside the file is what permits the overwrite.
 */
#include "Tavrin/Goals/Goal.h"
#include "common/Dates.h"
#include "common/RecordFile.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;

namespace {

QDateTime utcOf(const char* text)
{
    // The parse result is dereferenced unchecked, so pass only literals that parse.
    return *dates::parseIso8601(QString::fromLatin1(text));
}

// Leaves projects and reachedAt unset, so the result is an open goal until a test fills them in.
Goal fileGoal(const char* id, const QString& text, const char* due)
{
    Goal goal;
    goal.id = QUuid::fromString(QString::fromLatin1(id));
    goal.text = text;
    goal.due = utcOf(due);
    goal.setAt = utcOf("2026-03-01T08:00:00Z");
    return goal;
}

// One element of a goals file; `extra` is spliced in before the closing brace.
QByteArray element(const char* id, const char* due, const QByteArray& extra = {})
{
    // Nothing is escaped, and extra must bring its own leading comma, as in ,"reachedAt":null.
    return QByteArray("{\"id\":\"") + id + "\",\"text\":\"t\",\"due\":\"" + due
        + "\",\"projects\":[\"/w/a\"],\"setAt\":\"2026-03-01T08:00:00Z\"" + extra + "}";
}

// Both ids are in upper case because the saved form is compared byte for byte and loaded ids are
// upper-cased before comparison.
const char* firstId = "6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B";
const char* secondId = "0A0B0C0D-1111-4222-8333-444455556666";

QStringList asideCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files);
}

} // namespace

class GoalsFileTest : public QObject {
    Q_OBJECT

private:
    QString m_folder;

    QString goalsPath() const { return m_folder + QStringLiteral("/goals.json"); }

private Q_SLOTS:
    void init()
    {
        // The data tag gives each row its own folder; in a test without rows it is null and adds
        // nothing.
        m_folder = test::homeDir() + QStringLiteral("/goals-") + QString::fromLatin1(QTest::currentTestFunction())
            + QString::fromLatin1(QTest::currentDataTag());
        // Leftovers of an earlier run would add to the count of copies, so the folder starts out
        // empty.
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }

    void writesTheFormTheServerReads()
    {
        Goal open = fileGoal(firstId, QStringLiteral("Ten paying customers"), "2026-03-30T22:00:00Z");
        open.due = open.due.addMSecs(450); // fractions are not the file's form
        open.projects = {QStringLiteral("/w/alpha"), QStringLiteral("/w/beta")};
        // Midnight at +02:00 is 22:00 UTC on the day before, so the file must show
        // 2026-03-31T22:00:00Z.
        Goal reached = fileGoal(secondId, QStringLiteral("Ship"), "2026-04-01T00:00:00+02:00");
        reached.reachedAt = utcOf("2026-03-31T10:15:30Z");
        reached.projects = {QStringLiteral("/w/a")};
        RecordFile file(goalsPath());
        QVERIFY(file.save(std::vector<Goal>{open, reached}).ok());

        // Keys are in alphabetical order, and the open goal has no reachedAt key at all rather
        // than a null one.
        const QByteArray expected = QByteArray("[\n")
            + "  {\n"
              "    \"due\": \"2026-03-30T22:00:00Z\",\n"
              "    \"id\": \"6F1B1C2E-6A59-4D7E-9A11-0C1D2E3F4A5B\",\n"
              "    \"projects\": [\n"
              "      \"/w/alpha\",\n"
              "      \"/w/beta\"\n"
              "    ],\n"
              "    \"setAt\": \"2026-03-01T08:00:00Z\",\n"
              "    \"text\": \"Ten paying customers\"\n"
              "  },\n"
              "  {\n"
              "    \"due\": \"2026-03-31T22:00:00Z\",\n"
              "    \"id\": \"0A0B0C0D-1111-4222-8333-444455556666\",\n"
              "    \"projects\": [\n"
              "      \"/w/a\"\n"
              "    ],\n"
              "    \"reachedAt\": \"2026-03-31T10:15:30Z\",\n"
              "    \"setAt\": \"2026-03-01T08:00:00Z\",\n"
              "    \"text\": \"Ship\"\n"
              "  }\n"
              "]";
        // Trimming leaves open whether the file ends in a newline.
        QCOMPARE(test::readFile(goalsPath()).trimmed(), expected);

        RecordFile::Report report;
        const auto loaded = RecordFile(goalsPath()).load<Goal>(report);
        QVERIFY(report.clean());
        // The 450 ms were dropped on saving, so the expected goal goes back to the whole second
        // before the comparison.
        open.due = utcOf("2026-03-30T22:00:00Z");
        QCOMPARE(loaded, (std::vector<Goal>{open, reached}));
    }

    void loadsWhatItCanAndKeepsTheFileAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("loadedIds");
        // Counts single elements dropped from a readable list; a file that fails as a whole sets
        // unreadable and leaves this at 0.
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("unreadable");

        const QByteArray first = element(firstId, "2026-05-01T00:00:00Z");
        const QByteArray second = element(secondId, "2026-06-01T00:00:00Z");
        const QString a = QString::fromLatin1(firstId);
        const QString b = QString::fromLatin1(secondId);
        QTest::newRow("two good goals") << "[" + first + "," + second + "]" << QStringList{a, b} << 0 << false;
        QTest::newRow("reachedAt null is open") << "[" + element(firstId, "2026-05-01T00:00:00Z", ",\"reachedAt\":null")
                + "]" << QStringList{a} << 0 << false;
        QTest::newRow("unknown keys ignored")
            << "[" + element(firstId, "2026-05-01T00:00:00Z", ",\"colour\":1") + "]" << QStringList{a} << 0 << false;
        QTest::newRow("one element without setAt") << "[" + first + ",{\"id\":\"" + secondId
                + "\",\"text\":\"x\",\"due\":\"2026-05-01T00:00:00Z\",\"projects\":[]}]"
                                                   << QStringList{a} << 1 << false;
        // A fraction in due costs the whole element, while its neighbour still loads.
        QTest::newRow("fractions of a second")
            << "[" + element(firstId, "2026-05-01T00:00:00.5Z") + "," + second + "]" << QStringList{b} << 1 << false;
        // Two elements are dropped for different reasons, the malformed id and the bare number 7,
        // and the good one after them is still reached.
        QTest::newRow("bad id and wrong type") << "[" + element("not-a-uuid", "2026-05-01T00:00:00Z") + ",7," + second
                + "]" << QStringList{b} << 2 << false;
        QTest::newRow("not JSON") << QByteArray("[{\"id\":") << QStringList{} << 0 << true;
        QTest::newRow("not a list") << QByteArray("{}") << QStringList{} << 0 << true;
    }

    void loadsWhatItCanAndKeepsTheFileAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, loadedIds);
        QFETCH(int, skipped);
        QFETCH(bool, unreadable);
        test::writeFile(goalsPath(), content);

        RecordFile file(goalsPath());
        RecordFile::Report report;
        QStringList ids;
        // The ids are collected in load order, so the comparison also checks that file order is
        // kept. QUuid prints lower case, hence toUpper.
        for (const Goal& goal : file.load<Goal>(report))
            ids << goal.id.toString(QUuid::WithoutBraces).toUpper();
        QCOMPARE(ids, loadedIds);
        QCOMPARE(report.skipped, qsizetype(skipped));
        QCOMPARE(report.unreadable, unreadable);
        const bool problems = skipped > 0 || unreadable;
        QCOMPARE(report.clean(), !problems);
        QCOMPARE(report.problems.isEmpty(), !problems);
        // Whatever could not be read survives beside the file, byte for byte.
        const QStringList copies = asideCopies(m_folder);
        QCOMPARE(copies.size(), problems ? 1 : 0);
        if (problems) {
            // Named as the file, ".unreadable-" and the seconds since 1970 of the copy.
            QVERIFY2(QRegularExpression(QStringLiteral("^goals\\.json\\.unreadable-\\d{10}$"))
                         .match(copies.first())
                         .hasMatch(),
                     qPrintable(copies.first()));
            QCOMPARE(test::readFile(m_folder + QLatin1Char('/') + copies.first()), content);
            QVERIFY(report.summary().contains(copies.first()));
        }
        // Holds for the damaged rows too: once the copy exists, the original needs no guard.
        QVERIFY(!file.guarded());
    }

    void aMissingFileIsNoProblem()
    {
        RecordFile file(goalsPath());
        RecordFile::Report report;
        QVERIFY(file.load<Goal>(report).empty());
        QVERIFY(report.clean());
        QVERIFY(asideCopies(m_folder).isEmpty());
    }

    void anUnreadableFileIsNotReplacedWhileNoCopyExists()
    {
        // A name that fits, while its copy's longer name does not: the copy cannot be made.
        const QString path = m_folder + QLatin1Char('/') + QString(235, QLatin1Char('g')) + QStringLiteral(".json");
        // One good element and one bad: the load still returns the good goal, though saving it
        // alone would lose the other.
        const QByteArray damaged = "[" + element(firstId, "2026-05-01T00:00:00Z") + ",{\"id\":1}]";
        test::writeFile(path, damaged);
        RecordFile file(path);
        RecordFile::Report report;
        const std::vector<Goal> goals = file.load<Goal>(report);
        QCOMPARE(goals.size(), std::size_t(1));
        QVERIFY(file.guarded());
        QVERIFY(report.keptAs.isEmpty());
        QVERIFY(!report.copyError.isEmpty());
        QVERIFY(report.summary().contains(QStringLiteral("not overwritten")));

        // The refused save must leave the damaged bytes as they were and the guard in place, so a
        // second attempt would not slip through.
        const Result<void> saved = file.save(goals);
        QVERIFY(!saved.ok());
        QVERIFY(saved.error().contains(QStringLiteral("no copy")));
        QCOMPARE(test::readFile(path), damaged);
        QVERIFY(file.guarded());

        // Once nothing is left to protect, writing goes on.
        QVERIFY(QFile::remove(path));
        // The guard is lifted by this save on the same object, with no new load needed.
        QVERIFY(file.save(goals).ok());
        QVERIFY(!file.guarded());
    }

    void aDamagedFileIsReplacedOnlyAfterItsCopy()
    {
        test::writeFile(goalsPath(), "[{\"id\":1}]");
        RecordFile file(goalsPath());
        RecordFile::Report report;
        QVERIFY(file.load<Goal>(report).empty());
        QCOMPARE(asideCopies(m_folder).size(), 1);
        const Goal kept = fileGoal(firstId, QStringLiteral("New"), "2026-05-01T00:00:00Z");
        // Uses the object that loaded the damaged file: with the copy made, its save goes through.
        QVERIFY(file.save(std::vector<Goal>{kept}).ok());
        RecordFile::Report again;
        // A fresh object reads from disk, showing that the new content fully replaced the damaged
        // element.
        QCOMPARE(RecordFile(goalsPath()).load<Goal>(again), std::vector<Goal>{kept});
        QVERIFY(again.clean());
    }
};

TAVRIN_TEST(GoalsFileTest)
#include "GoalsFileTest.moc"

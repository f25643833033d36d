/*
 * Checks how the error bucket merges repeats, limits its size and pauses, and how entries are
 * hashed, labelled, compared and turned into JSON. Most tests add errors to a bucket of their own
 * and read the result from the returned entry, the counters and the sorted list. Where timing
 * matters, a manual clock is passed in and advanced by hand, so window edges are hit exactly and
 * without waiting. The hash tests call the functions directly, since the hash of type, message and
 * leading stack lines decides which errors count as the same.
 */
#include "HarniskRunApp/ErrorBucket.h"
#include "HarniskRunApp/ShortHash.h"
#include "tests/HarniskRunApp/KitTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "common/Json.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

// Shared by the bucket tests, so there only the type or message can make two errors differ. Only
// the first three of these frames enter the hash.
const QString stack = QStringLiteral("frame one\nframe two\nframe three\nframe four");

} // namespace

class ErrorBucketTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The window is measured from the last occurrence, not the first, and its end is included.
    // Five repeats one second apart therefore all count, giving 6 over five seconds with a window
    // of 2. With gaps 1, 1, 3 the count reaches 3, then the last gap exceeds the window and a new
    // entry starts at 1.
    void repeatsWithinTheWindowCountIntoOneEntry_data()
    {
        QTest::addColumn<QList<double>>("gaps"); // seconds before each repeat
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("sameEntry");
        QTest::newRow("one second later") << QList<double>{1.0} << qint64(2) << true;
        QTest::newRow("exactly at the window's end") << QList<double>{2.0} << qint64(2) << true;
        QTest::newRow("past the window") << QList<double>{2.5} << qint64(1) << false;
        QTest::newRow("every second, kept alive") << QList<double>{1, 1, 1, 1, 1} << qint64(6) << true;
        QTest::newRow("alive, then a long gap") << QList<double>{1, 1, 3} << qint64(1) << false;
    }
    void repeatsWithinTheWindowCountIntoOneEntry()
    {
        QFETCH(QList<double>, gaps);
        QFETCH(qint64, count);
        QFETCH(bool, sameEntry);
        test::ManualClock clock;
        ErrorBucket bucket(2.0, 50, clock.clock());
        // add returns an empty optional only to be checked for a paused bucket; this one is
        // running, so the result is dereferenced directly.
        const ErrorEntry first = *bucket.add(test::writeError(), stack, ErrorSource::manual, std::nullopt);
        std::optional<ErrorEntry> last;
        for (double gap : gaps) {
            clock.advance(gap);
            // Repeats differ from the first call in source and diagnostics on purpose, so the
            // checks below can tell whose values were kept.
            last = bucket.add(test::writeError(), stack, ErrorSource::task, QStringLiteral("x"));
        }
        QVERIFY(last);
        QCOMPARE(last->count, count);
        QCOMPARE(last->lastSeen, clock.now());
        QCOMPARE(last->id == first.id, sameEntry);
        // A merged repeat keeps the first time and moves only lastSeen; past the window both are
        // the current time.
        QCOMPARE(last->firstSeen, sameEntry ? first.firstSeen : clock.now());
        // A counted repeat keeps what the first occurrence brought.
        QCOMPARE(last->source, sameEntry ? ErrorSource::manual : ErrorSource::task);
        QCOMPARE(last->diagnostics, sameEntry ? std::nullopt : std::optional<QString>(QStringLiteral("x")));
        QCOMPARE(bucket.uniqueCount(), qsizetype(1));
        // The total sums the entries still held. When an entry is replaced its old count goes with
        // it, so gaps 1, 1, 3 end with a total of 1, not 4.
        QCOMPARE(bucket.totalCount(), count);
        QCOMPARE(bucket.sortedEntries().front().count, count);
    }

    // Times in seconds: "0", "1" and "2" arrive at 0, 1 and 2. At 8 the error "0" returns, 8
    // seconds after its last sighting, and is entered anew with first seen 8. That leaves "1" as
    // the oldest when "3" arrives at 9.
    void theOldestEntryGivesWayAtTheBound()
    {
        test::ManualClock clock;
        ErrorBucket bucket(2.0, 3, clock.clock());
        for (int i = 0; i < 3; ++i) {
            bucket.add(test::writeError(QString::number(i)), stack, ErrorSource::manual, std::nullopt);
            clock.advance(1);
        }
        // A repeat of the oldest, beyond the window: replaced in place, nothing evicted.
        clock.advance(5);
        bucket.add(test::writeError(QStringLiteral("0")), stack, ErrorSource::manual, std::nullopt);
        QCOMPARE(bucket.uniqueCount(), qsizetype(3));
        // A new error evicts the entry first seen longest ago: now "1".
        clock.advance(1);
        bucket.add(test::writeError(QStringLiteral("3")), stack, ErrorSource::manual, std::nullopt);
        QStringList messages;
        for (const ErrorEntry& entry : bucket.sortedEntries())
            messages << entry.error;
        // Sorted by first sighting, oldest first: 2, 8 and 9.
        QCOMPARE(messages, (QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("3")}));
    }

    // With equal times, the order of insertion decides both the eviction and the sorting. The
    // messages are added out of alphabetical order so that an order by text would show.
    void entriesOfOneMomentKeepTheOrderTheyWereMadeIn()
    {
        test::ManualClock clock; // never moves
        ErrorBucket bucket(2.0, 3, clock.clock());
        for (const char* message : {"c", "a", "d", "b"})
            bucket.add(test::writeError(QString::fromLatin1(message)), stack, ErrorSource::manual, std::nullopt);
        QStringList messages;
        for (const ErrorEntry& entry : bucket.sortedEntries())
            messages << entry.error;
        // "c" was made first, so it gave way to "b".
        QCOMPARE(messages, (QStringList{QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("b")}));
    }

    // A bound of zero acts like a bound of one: the error just added is always kept, and the
    // previous one is evicted for it.
    void aBoundOfZeroKeepsTheNewestOnly()
    {
        test::ManualClock clock;
        ErrorBucket bucket(2.0, 0, clock.clock());
        bucket.add(test::writeError(QStringLiteral("a")), stack, ErrorSource::manual, std::nullopt);
        clock.advance(1);
        bucket.add(test::writeError(QStringLiteral("b")), stack, ErrorSource::manual, std::nullopt);
        QCOMPARE(bucket.uniqueCount(), qsizetype(1));
        QCOMPARE(bucket.sortedEntries().front().error, QStringLiteral("b"));
    }

    void aPausedBucketRecordsNothing()
    {
        // No clock is passed here, so the bucket runs on its default one.
        ErrorBucket bucket(2.0, 50);
        bucket.add(test::writeError(), stack, ErrorSource::manual, std::nullopt);
        bucket.pause();
        // Pausing turns away repeats of a known error as well as new ones; the total stays at 1.
        QVERIFY(!bucket.add(test::writeError(), stack, ErrorSource::manual, std::nullopt));
        QVERIFY(!bucket.add(test::writeError(QStringLiteral("new")), stack, ErrorSource::manual, std::nullopt));
        QCOMPARE(bucket.totalCount(), qint64(1));
        // Clearing drops the entries but leaves the pause in force, so recording needs an explicit
        // resume.
        bucket.clear();
        QVERIFY(bucket.isPaused());
        QCOMPARE(bucket.uniqueCount(), qsizetype(0));
        bucket.resume();
        QVERIFY(bucket.add(test::writeError(), stack, ErrorSource::manual, std::nullopt));
        // The same error starts again at 1, although it may still be within the window of its
        // first sighting: nothing of it outlives the clear.
        QCOMPARE(bucket.totalCount(), qint64(1));
    }

    // Blank lines are skipped before the three lines are taken, and lines made only of Unicode
    // spaces count as blank. The lines that remain are used as they are, so " a" and "a" give
    // different hashes.
    void theHashReadsTypeMessageAndThreeStackLines_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stackTrace");
        QTest::addColumn<bool>("same");
        const QString base = QStringLiteral("a\nb\nc\nd");
        QTest::newRow("identical") << "WriteError"
                                   << "disk full" << base << true;
        QTest::newRow("blank lines between") << "WriteError"
                                             << "disk full"
                                             << "\na\n   \nb\n\t\nc\nd" << true;
        QTest::newRow("no-break spaces only") << "WriteError"
                                              << "disk full"
                                              << "a\n\u00A0\u2003\nb\nc" << true;
        QTest::newRow("fourth line differs") << "WriteError"
                                             << "disk full"
                                             << "a\nb\nc\nsomething else" << true;
        QTest::newRow("third line differs") << "WriteError"
                                            << "disk full"
                                            << "a\nb\nx\nd" << false;
        QTest::newRow("other message") << "WriteError"
                                       << "disk gone" << base << false;
        QTest::newRow("other type") << "ReadError"
                                    << "disk full" << base << false;
        QTest::newRow("lines kept untrimmed") << "WriteError"
                                              << "disk full"
                                              << " a\nb\nc" << false;
    }
    void theHashReadsTypeMessageAndThreeStackLines()
    {
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, stackTrace);
        QFETCH(bool, same);
        const QString reference = ErrorBucket::computeHash(QStringLiteral("WriteError"), QStringLiteral("disk full"),
                                                           QStringLiteral("a\nb\nc\nd"));
        QCOMPARE(ErrorBucket::computeHash(type, message, stackTrace) == reference, same);
        // Pins the exact text that is hashed: type, message and the lines joined by bars. The
        // fourth line, "d", is absent.
        QCOMPARE(reference, shortStableHash(QStringLiteral("WriteError::disk full::a|b|c")));
    }

    // The hash is printed as eight lowercase hex digits, and a shorter number gets its zeros at
    // the end. 0x6da1930 thus prints as "6da19300", the same text as 0x6da19300, so the text
    // cannot be read back as a number. Non-ASCII text is hashed by its UTF-8 bytes, two for "é".
    void shortHashIsFnv1aFilledBehind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hash");
        QTest::newRow("abc") << "abc"
                             << "1a47e90b";
        QTest::newRow("empty: the offset basis") << ""
                                                 << "811c9dc5";
        QTest::newRow("a value below 2^28 is filled behind") << "k2225"
                                                             << "6da19300";
        QTest::newRow("UTF-8 bytes") << "é"
                                     << "1e9de8c1";
    }
    void shortHashIsFnv1aFilledBehind()
    {
        QFETCH(QString, text);
        QFETCH(QString, hash);
        QCOMPARE(shortStableHash(text), hash);
    }

    // A message over the limit is cut to 117 characters plus three dots, so the label is again 120
    // long.
    void labelKeeps120Characters_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        const QString long120 = QString(120, QLatin1Char('m'));
        QTest::newRow("120 characters") << long120 << long120;
        QTest::newRow("121 characters") << long120 + QLatin1Char('x') << QString(117, QLatin1Char('m')) + "...";
        // Characters as a reader counts them: a flag is one.
        const QString flags = QString(121, QLatin1Char('f')).replace(0, 1, QStringLiteral("🇩🇪"));
        QTest::newRow("grapheme clusters") << flags << QStringLiteral("🇩🇪") + QString(116, QLatin1Char('f')) + "...";
    }
    void labelKeeps120Characters()
    {
        QFETCH(QString, message);
        QFETCH(QString, label);
        ErrorEntry entry;
        entry.error = message;
        QCOMPARE(entry.label(), label);
    }

    void entriesAreEqualByIdOnly()
    {
        ErrorBucket bucket(2.0, 50);
        const ErrorEntry first = *bucket.add(test::writeError(), stack, ErrorSource::manual, std::nullopt);
        const ErrorEntry repeat = *bucket.add(test::writeError(), stack, ErrorSource::manual, std::nullopt);
        QCOMPARE(repeat.count, qint64(2));
        // The two differ in count, 1 against 2, and are still equal because the merged repeat kept
        // the id.
        QVERIFY(first == repeat);
        ErrorEntry sameHash = first;
        sameHash.id = QUuid::createUuid();
        // The reverse case: every field but the id matches, and the entries are unequal.
        QVERIFY(!(first == sameHash));
    }

    void entryJsonLeavesOutAbsentDiagnostics()
    {
        test::ManualClock clock;
        ErrorBucket bucket(2.0, 50, clock.clock());
        const ErrorEntry entry = *bucket.add(test::writeError(), stack, ErrorSource::task, std::nullopt);
        const QJsonObject json = entry.toJson();
        // An absent value leaves the key out altogether instead of writing null.
        QVERIFY(!json.contains(QStringLiteral("diagnostics")));
        QCOMPARE(json.value(QStringLiteral("source")).toString(), QStringLiteral("task"));
        QCOMPARE(json.value(QStringLiteral("firstSeen")).toString(), QStringLiteral("2026-01-31T09:05:00Z"));
        // The id is written in upper case and without braces, whereas QUuid itself gives lower
        // case.
        QCOMPARE(json.value(QStringLiteral("id")).toString(), entry.id.toString(QUuid::WithoutBraces).toUpper());
        const ErrorEntry back = ErrorEntry::fromJson(json);
        QCOMPARE(back.id, entry.id);
        // Compared as JSON because comparing the entries would look at the id alone and miss a
        // field lost on the way.
        QCOMPARE(back.toJson(), json);
        QJsonObject unknownSource = json;
        unknownSource.insert(QStringLiteral("source"), QStringLiteral("thread"));
        // A source name outside the known ones is refused with an exception and not mapped to a
        // default.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, ErrorEntry::fromJson(unknownSource));
    }
};

TAVRIN_TEST(ErrorBucketTest)

#include "ErrorBucketTest.moc"

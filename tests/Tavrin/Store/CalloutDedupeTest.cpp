/*
 * Checks how calloutDedupe::dedupe() reduces callouts with the same text to one survivor. The
 * first test covers which copy stays: one with a title beats one without, then the older beats the
 * newer, then the earlier in the list wins. The others cover what the survivor takes over from the
 * copies that go. Callouts carry one-letter ids, so that an outcome can be written as a short
 * string such as "ab".
 */
#include "Tavrin/Store/CalloutDedupe.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// A fixed moment in UTC, so that ages counted in days come out the same on each run and in each
// time zone.
const QDateTime today = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);

// Callouts are named by a letter; the letter becomes the id's last byte.
QUuid idOf(char letter)
{
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uchar(letter));
}

// A title left out is nullopt, which differs from an empty QString passed in; one of the cases
// below depends on that.
Find callout(char letter, const QString& raw, int daysAgo, std::optional<QString> title = std::nullopt)
{
    Find find;
    find.id = idOf(letter);
    find.rawValue = raw;
    find.capturedAt = today.addDays(-daysAgo);
    find.title = std::move(title);
    return find;
}

// Letters come out in the order of the vector, so comparing them checks the order of the kept
// callouts as well.
QString letters(const std::vector<Find>& finds)
{
    QString out;
    for (const Find& find : finds)
        out += QChar(char(find.id.toRfc4122().back()));
    return out;
}

// A QSet has no fixed order; sorting the letters makes the result comparable.
QString letters(const QSet<QUuid>& ids)
{
    QString out;
    for (const QUuid& id : ids)
        out += QChar(char(id.toRfc4122().back()));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Makes the vector known to Qt's meta-type system, through which addColumn and QFETCH pass it. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<Find>)

class CalloutDedupeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void survivors_data()
    {
        QTest::addColumn<std::vector<Find>>("finds");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("removed");
        const QString t = QStringLiteral("t");
        QTest::newRow("empty") << std::vector<Find>{} << QString() << QString();
        QTest::newRow("blanks around the text: the older one stays")
            << std::vector{callout('a', QStringLiteral("  idea\n"), 0), callout('b', QStringLiteral("idea"), 2)}
            << QStringLiteral("b") << QStringLiteral("a");
        QTest::newRow("letter case differs: both stay")
            << std::vector{callout('a', QStringLiteral("Idea"), 0), callout('b', QStringLiteral("idea"), 2)}
            << QStringLiteral("ab") << QString();
        // Title first, then age: "a" drops out for having no title, and of the two titled ones "c"
        // is older, 7 days against 1.
        QTest::newRow("untitled today, titled yesterday, titled last week")
            << std::vector{callout('a', QStringLiteral("x"), 0), callout('b', QStringLiteral("x"), 1, t),
                           callout('c', QStringLiteral("x"), 7, t)}
            << QStringLiteral("c") << QStringLiteral("ab");
        QTest::newRow("only the newest is titled")
            << std::vector{callout('a', QStringLiteral("x"), 0, t), callout('b', QStringLiteral("x"), 1),
                           callout('c', QStringLiteral("x"), 2)}
            << QStringLiteral("a") << QStringLiteral("bc");
        // What counts is that a title is set, not what it says: "b" wins although "a" is five days
        // older.
        QTest::newRow("an empty title beats none")
            << std::vector{callout('a', QStringLiteral("x"), 5), callout('b', QStringLiteral("x"), 0, QString())}
            << QStringLiteral("b") << QStringLiteral("a");
        QTest::newRow("same time and title presence: the first stays")
            << std::vector{callout('a', QStringLiteral("x"), 3), callout('b', QStringLiteral("x"), 3)}
            << QStringLiteral("a") << QStringLiteral("b");
        // All three are empty once trimmed, but blank callouts are not treated as copies of each
        // other.
        QTest::newRow("blank texts all stay")
            << std::vector{callout('a', QString(), 0), callout('b', QStringLiteral("  "), 0),
                           callout('c', QStringLiteral("\n"), 0)}
            << QStringLiteral("abc") << QString();
        // The first text has one code point for the accented letter, the second an e followed by a
        // combining accent. A plain QString comparison would call them different.
        QTest::newRow("canonically equivalent texts are one")
            << std::vector{callout('a', QStringLiteral("caf\u00e9"), 0), callout('b', QStringLiteral("cafe\u0301"), 1)}
            << QStringLiteral("b") << QStringLiteral("a");
        QTest::newRow("no duplicates keeps the order")
            << std::vector{callout('c', QStringLiteral("3"), 0), callout('a', QStringLiteral("1"), 1),
                           callout('b', QStringLiteral("2"), 2)}
            << QStringLiteral("cab") << QString();
    }
    void survivors()
    {
        QFETCH(std::vector<Find>, finds);
        QFETCH(QString, kept);
        QFETCH(QString, removed);
        const auto outcome = calloutDedupe::dedupe(finds);
        QCOMPARE(letters(outcome.kept), kept);
        QCOMPARE(letters(outcome.removeIds), removed);
    }

    void whatACopyKnewPassesToTheSurvivor()
    {
        // Newest first, as the database lists them: the copy that goes was placed and answered.
        Find copy = callout('a', QStringLiteral("call the bank"), 0);
        copy.project = QStringLiteral("/p/bank");
        copy.assignedBy = Find::Assignment::Du;
        copy.answer = QStringLiteral("done on Monday");
        copy.status = Find::Status::Used;
        const Find survivor = callout('b', QStringLiteral("call the bank"), 3);

        // "b" survives as the older of two untitled callouts, although "a" holds all the extra
        // details.
        const auto outcome = calloutDedupe::dedupe({copy, survivor});
        QCOMPARE(outcome.kept.size(), size_t(1));
        const Find& kept = outcome.kept.front();
        QCOMPARE(kept.id, idOf('b'));
        QCOMPARE(kept.project, std::optional(QStringLiteral("/p/bank")));
        QCOMPARE(kept.assignedBy, std::optional(Find::Assignment::Du));
        QCOMPARE(kept.answer, std::optional(QStringLiteral("done on Monday")));
        QCOMPARE(kept.status, Find::Status::Used);
        // Taking over details leaves the survivor's own capture time alone.
        QCOMPARE(kept.capturedAt, survivor.capturedAt);
        // mergedIds names the survivors that were changed by taking something over, not the copies
        // that were removed.
        QCOMPARE(letters(outcome.mergedIds), QStringLiteral("b"));
    }

    // Details are only filled in where the survivor has none: its project, answer and Used status
    // hold against the copy's, and with nothing taken over its id stays out of mergedIds.
    void theSurvivorKeepsWhatItHas()
    {
        Find copy = callout('a', QStringLiteral("x"), 0);
        copy.project = QStringLiteral("/p/other");
        copy.answer = QStringLiteral("copy's answer");
        copy.status = Find::Status::Archived;
        Find survivor = callout('b', QStringLiteral("x"), 3);
        survivor.project = QStringLiteral("/p/mine");
        survivor.answer = QStringLiteral("my answer");
        survivor.status = Find::Status::Used;

        const auto outcome = calloutDedupe::dedupe({copy, survivor});
        QCOMPARE(outcome.kept, std::vector{survivor});
        QVERIFY(outcome.mergedIds.isEmpty());
    }

    // The answer travels from "a" to "b" and on to "c". The order of the input matters here, since
    // "b" must win once before it loses. Although "b" took something over, it is gone in the end,
    // so mergedIds may name only "c".
    void aSurvivorThatLosesLaterPassesOnWhatItTookOver()
    {
        Find first = callout('a', QStringLiteral("x"), 1);
        first.answer = QStringLiteral("from a");
        const Find second = callout('b', QStringLiteral("x"), 2); // beats a, takes its answer
        const Find third = callout('c', QStringLiteral("x"), 0, QStringLiteral("titled")); // beats b
        const auto outcome = calloutDedupe::dedupe({first, second, third});
        QCOMPARE(letters(outcome.kept), QStringLiteral("c"));
        QCOMPARE(outcome.kept.front().answer, std::optional(QStringLiteral("from a")));
        QCOMPARE(letters(outcome.mergedIds), QStringLiteral("c"));
    }
};

TAVRIN_TEST(CalloutDedupeTest)
#include "CalloutDedupeTest.moc"

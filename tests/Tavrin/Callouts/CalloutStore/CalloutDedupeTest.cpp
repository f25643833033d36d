/*
 * Runs calloutDedupe::dedupe over small hand-built lists and pins which callout of a group with
 * equal text survives, which ids go, and what the survivor takes over. The table test covers
 * grouping and ranking: text is compared trimmed and in normalised form, a title beats none, then
 * the older one wins, then the one listed first. The tests after it cover merging, where the
 * survivor fills its gaps from the copies it beats and its id appears in mergedIds only if that
 * changed it. The helpers turn ids into letters, so a whole outcome can be compared as a short
 * string.
 */
#include "Tavrin/Callouts/CalloutDedupe.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// A fixed instant that ages are counted back from, so no result depends on the clock of the
// machine.
const QDateTime today = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);

// Callouts are named by a letter; the letter becomes the id's last byte.
QUuid idOf(char letter)
{
    // toRfc4122 gives the sixteen bytes in the order of these arguments, so its last byte is the
    // letter again; both letters() overloads rely on that.
    return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uchar(letter));
}

// A larger daysAgo means an older callout. Leaving the title out gives no title, which is not the
// same as passing QString(), a title that is present but empty.
Find callout(char letter, const QString& raw, int daysAgo, std::optional<QString> title = std::nullopt)
{
    Find find;
    find.id = idOf(letter);
    find.rawValue = raw;
    find.capturedAt = today.addDays(-daysAgo);
    find.title = std::move(title);
    return find;
}

// Keeps the order of the list, so comparing the string checks the order of the survivors as well
// as their identity.
QString letters(const std::vector<Find>& finds)
{
    QString out;
    for (const Find& find : finds)
        out += QChar(char(find.id.toRfc4122().back()));
    return out;
}

QString letters(const QSet<QUuid>& ids)
{
    QString out;
    for (const QUuid& id : ids)
        out += QChar(char(id.toRfc4122().back()));
    // A QSet iterates in no defined order; without sorting, the same ids could read "ab" in one
    // run and "ba" in the next.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Lets QTest carry a list of finds as a column and QFETCH read it back.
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
        // Title presence ranks before age: a drops out for having none, then c at 7 days beats b
        // at 1 day.
        QTest::newRow("untitled today, titled yesterday, titled last week")
            << std::vector{callout('a', QStringLiteral("x"), 0), callout('b', QStringLiteral("x"), 1, t),
                           callout('c', QStringLiteral("x"), 7, t)}
            << QStringLiteral("c") << QStringLiteral("ab");
        // The reverse of the age rule: a is the newest of the three and still stays, because it
        // alone has a title.
        QTest::newRow("only the newest is titled")
            << std::vector{callout('a', QStringLiteral("x"), 0, t), callout('b', QStringLiteral("x"), 1),
                           callout('c', QStringLiteral("x"), 2)}
            << QStringLiteral("a") << QStringLiteral("bc");
        // Only the presence of a title counts, not its content: b is five days newer and its title
        // is empty, yet it wins.
        QTest::newRow("an empty title beats none")
            << std::vector{callout('a', QStringLiteral("x"), 5), callout('b', QStringLiteral("x"), 0, QString())}
            << QStringLiteral("b") << QStringLiteral("a");
        QTest::newRow("same time and title presence: the first stays")
            << std::vector{callout('a', QStringLiteral("x"), 3), callout('b', QStringLiteral("x"), 3)}
            << QStringLiteral("a") << QStringLiteral("b");
        // Trimmed, all three are the empty text. Grouping them would delete callouts that have
        // nothing in common but their lack of text.
        QTest::newRow("blank texts all stay")
            << std::vector{callout('a', QString(), 0), callout('b', QStringLiteral("  "), 0),
                           callout('c', QStringLiteral("\n"), 0)}
            << QStringLiteral("abc") << QString();
        // The first spells é as one code point, the second as e plus a combining accent. A plain
        // string comparison would keep both.
        QTest::newRow("canonically equivalent texts are one")
            << std::vector{callout('a', QStringLiteral("caf\u00e9"), 0), callout('b', QStringLiteral("cafe\u0301"), 1)}
            << QStringLiteral("b") << QStringLiteral("a");
        // The expected "cab" is the order of the input, not that of the ids, so grouping must not
        // reshuffle the list.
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

        // Neither has a title, so age decides: b at 3 days stays although it comes second in the
        // list.
        const auto outcome = calloutDedupe::dedupe({copy, survivor});
        QCOMPARE(outcome.kept.size(), size_t(1));
        const Find& kept = outcome.kept.front();
        QCOMPARE(kept.id, idOf('b'));
        QCOMPARE(kept.project, std::optional(QStringLiteral("/p/bank")));
        QCOMPARE(kept.assignedBy, std::optional(Find::Assignment::Du));
        QCOMPARE(kept.answer, std::optional(QStringLiteral("done on Monday")));
        QCOMPARE(kept.status, Find::Status::Used);
        // What is taken over never includes the capture time: the survivor keeps its own, not the
        // copy's newer one.
        QCOMPARE(kept.capturedAt, survivor.capturedAt);
        // mergedIds names the survivor whose content changed, not the copy that was dropped.
        QCOMPARE(letters(outcome.mergedIds), QStringLiteral("b"));
    }

    // Copied from the clipboard and assigned, then typed into the Inbox field, where the
    // routing placed and typed it: the older copy stays and learns all the typed one knew.
    void theSurvivorTakesEveryFieldItLacks()
    {
        // Both callouts are titled, so the two days of age make this one the survivor and its own
        // title stays.
        Find copied = callout('a', QStringLiteral("Idea for atlas: paths"), 2, QStringLiteral("Old paths"));
        copied.source = QStringLiteral("clipboard");
        copied.project = QStringLiteral("/w/notes-site");
        copied.assignedBy = Find::Assignment::Du;
        Find typed = callout('b', QStringLiteral("Idea for atlas: paths"), 0, QStringLiteral("Paths map"));
        typed.project = QStringLiteral("/w/atlas");
        typed.assignedBy = Find::Assignment::Name;
        typed.type = ZurufType::Idee;
        typed.text = QStringLiteral("A map of the old paths.");
        typed.summary = QStringLiteral("Mapping idea");
        typed.whatFor = QStringLiteral("the atlas tour");
        typed.answer = QStringLiteral("Start with the north.");
        typed.place = Find::Place{52.5, 13.4, QStringLiteral("Berlin")};
        typed.photoPath = QStringLiteral("/photos/p.jpg");
        typed.takenBy = QStringLiteral("agent");
        typed.reviewAt = today.addDays(3);
        typed.embedding = std::vector<float>{0.5f};
        typed.related = {Find::Related{QStringLiteral("/w/atlas"), QStringLiteral("same area")}};

        const auto outcome = calloutDedupe::dedupe({typed, copied});
        QCOMPARE(letters(outcome.kept), QStringLiteral("a"));
        // Starting from the typed callout means everything it sets is expected on the survivor,
        // except the fields put back below. A field left out of the merge then shows up as a
        // difference.
        Find expected = typed;
        expected.id = copied.id;
        expected.capturedAt = copied.capturedAt;
        expected.source = copied.source;
        expected.title = copied.title;
        // Project and assignedBy go together: the survivor's pair stays whole instead of mixing
        // its project with the other's Name.
        expected.project = copied.project; // the user's own assignment stays
        expected.assignedBy = copied.assignedBy;
        QCOMPARE(outcome.kept.front(), expected);
        QCOMPARE(letters(outcome.mergedIds), QStringLiteral("a"));
    }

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
        // The survivor had its own project, answer and status, so nothing was taken over and it is
        // not reported as merged, although a copy was removed.
        QVERIFY(outcome.mergedIds.isEmpty());
    }

    void aSurvivorThatLosesLaterPassesOnWhatItTookOver()
    {
        Find first = callout('a', QStringLiteral("x"), 1);
        first.answer = QStringLiteral("from a");
        const Find second = callout('b', QStringLiteral("x"), 2); // beats a, takes its answer
        const Find third = callout('c', QStringLiteral("x"), 0, QStringLiteral("titled")); // beats b
        // The order of the list matters here: b meets a first and takes its answer, then loses to
        // the titled c, which must receive that answer from b. Only c is reported as merged, since
        // b is itself gone.
        const auto outcome = calloutDedupe::dedupe({first, second, third});
        QCOMPARE(letters(outcome.kept), QStringLiteral("c"));
        QCOMPARE(outcome.kept.front().answer, std::optional(QStringLiteral("from a")));
        QCOMPARE(letters(outcome.mergedIds), QStringLiteral("c"));
    }
};

TAVRIN_TEST(CalloutDedupeTest)
#include "CalloutDedupeTest.moc"

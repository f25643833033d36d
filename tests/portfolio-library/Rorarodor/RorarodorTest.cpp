/*
 * Checks a loop of test rounds: reading it from JSON and writing it back, inserting or replacing
 * rounds, noting score axes that do not move, numbering rounds and showing dates. Helpers build
 * rounds with a fixed url and live flag, and a round's insight text serves as its name where an
 * order is compared. A slot ending in _data fills the table that the slot of the same name runs
 * through once per row. Loops are built inside the slots, so no slot relies on another having run.
 */
#include "portfolio-library/Rorarodor.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "portfolio-library/RorarodorDate.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

using Source = RorarodorRound::Source;

// The reference lands in the field that goes with the source: checkId for brisolde, qvnOrder for
// any other. Two sources can so be given the same text and still differ in what is set.
RorarodorRound round(const Source& source, std::optional<QString> reference, std::optional<QString> date,
                     const QString& insight = "seen")
{
    RorarodorRound r;
    r.source = source;
    (source == Source::brisolde() ? r.checkId : r.qvnOrder) = reference;
    r.date = date;
    r.url = "https://example.org";
    r.live = true;
    r.insight = insight;
    return r;
}

RorarodorRound scored(const Source& source, std::optional<qint64> clarity, std::optional<qint64> trust)
{
    auto r = round(source, std::nullopt, QString("2025-01-01T00:00:00Z"));
    r.scores.clarity = clarity;
    r.scores.trust = trust;
    return r;
}

QStringList insights(const Rorarodor& loop)
{
    QStringList out;
    for (const auto& r : loop.rounds)
        out.append(r.insight);
    return out;
}

} // namespace

// Table columns are held in QVariant, so both types must be declared as meta types before
// addColumn() and QFETCH can take them.
Q_DECLARE_METATYPE(RorarodorRound)
Q_DECLARE_METATYPE(std::vector<RorarodorRound>)

class RorarodorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty loop still writes its rounds key but no idea_id. Read the other way, a null idea_id
    // and a missing rounds key give the empty loop again.
    void emptyLoop()
    {
        const Rorarodor loop;
        QVERIFY(!loop.latest());
        QVERIFY(loop.stuckAxes().empty());
        QVERIFY(!loop.stuckNote());
        QCOMPARE(json::compact(loop.toJson()), QByteArray(R"({"rounds":[]})"));
        QCOMPARE(Rorarodor::fromJson(json::parseValue(R"({"idea_id":null})")), loop);
    }

    // Rows that must fail break one field of an otherwise readable round, so the row's name tells
    // the cause. The second row has neither round nor date, which shows that both may be missing.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("round");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << QByteArray(
            R"({"source":"x","url":"u","live":false,"scores":{},"insight":"i","round":2,"date":"d"})")
                                  << true;
        QTest::newRow("unknown keys ignored")
            << QByteArray(R"({"source":"x","url":"u","live":false,"scores":{"extra":1},"insight":"i","more":[]})")
            << true;
        QTest::newRow("live as text") << QByteArray(
            R"({"source":"x","url":"u","live":"true","scores":{},"insight":"i"})")
                                      << false;
        // A score is a whole number: 2.5 is refused, not rounded.
        QTest::newRow("score with fraction")
            << QByteArray(R"({"source":"x","url":"u","live":true,"scores":{"value":2.5},"insight":"i"})") << false;
        QTest::newRow("round as text") << QByteArray(
            R"({"source":"x","url":"u","live":true,"scores":{},"insight":"i","round":"1"})")
                                       << false;
        QTest::newRow("insight missing") << QByteArray(R"({"source":"x","url":"u","live":true,"scores":{}})") << false;
        QTest::newRow("url null") << QByteArray(R"({"source":"x","url":null,"live":true,"scores":{},"insight":"i"})")
                                  << false;
    }
    void decoding()
    {
        // QFETCH names the variable after the column, so the round() helper is hidden within this
        // slot.
        QFETCH(QByteArray, round);
        QFETCH(bool, ok);
        // One bad round makes the whole loop unreadable; none is skipped.
        const QByteArray loop = R"({"rounds":[{"source":"brisolde","url":"u","live":true,"scores":{},"insight":"i"},)"
            + round + "]}";
        bool decoded = true;
        try {
            const auto value = Rorarodor::fromJson(json::parseValue(loop));
            // The fixed round comes first, so a size of 2 shows that the row's round was kept
            // beside it.
            QCOMPARE(value.rounds.size(), size_t(2));
        } catch (const json::DecodeError&) {
            decoded = false;
        }
        QCOMPARE(decoded, ok);
    }

    // Decoding neither clamps nor normalises: the number -2, the scores 9 and 0 and the source
    // "other" come out as they went in.
    void roundTripKeepsValuesAsStored()
    {
        const QByteArray text = R"({"idea_id":"i-1","landing_url":"l.example","rounds":[
            {"date":"2025-03-01","round":-2,"source":"other","check_id":"c","qvn_order":"q","url":"u","live":false,
             "scores":{"clarity":9,"next_step":0},"insight":"why"}]})";
        const auto loop = Rorarodor::fromJson(json::parseValue(text));
        // Compared as objects, so the key order and white space of the input do not count.
        QCOMPARE(loop.toJson(), json::parseObject(text));
        QCOMPARE(loop.rounds[0].source.label(), QString("other"));
        // Both reference fields are set; for this source the answer is the qvnOrder, "q", not the
        // check id, "c".
        QCOMPARE(loop.rounds[0].reference(), std::optional<QString>("q"));
    }

    // The column added is what upsert() returns: true for an inserted round, false for one that
    // replaced another. The column order lists the insight texts expected afterwards.
    void upsert_data()
    {
        QTest::addColumn<std::vector<RorarodorRound>>("stored");
        QTest::addColumn<RorarodorRound>("incoming");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("order");
        const auto b = Source::brisolde(), q = Source::quillonkit();
        QTest::newRow("same check id replaces")
            << std::vector{round(b, "c1", "2025-01-01T00:00:00Z", "old")}
            << round(b, "c1", "2025-02-01T00:00:00Z", "new") << false << QStringList{"new"};
        // Source and reference together make the key: the stored c1 is a qvnOrder, the incoming
        // one a check id, so nothing is replaced.
        QTest::newRow("same id under the other source adds")
            << std::vector{round(q, "c1", "2025-01-01T00:00:00Z", "tester")}
            << round(b, "c1", "2025-02-01T00:00:00Z", "sim") << true << QStringList{"tester", "sim"};
        // An empty reference counts as none. If two empty texts matched, the second round would
        // overwrite an unrelated first one.
        QTest::newRow("empty stored reference adds")
            << std::vector{round(b, "", "2025-01-01T00:00:00Z", "old")} << round(b, "", "2025-02-01T00:00:00Z", "new")
            << true << QStringList{"old", "new"};
        QTest::newRow("no reference adds")
            << std::vector{round(q, std::nullopt, "2025-01-01T00:00:00Z", "old")}
            << round(q, std::nullopt, "2025-02-01T00:00:00Z", "new") << true << QStringList{"old", "new"};
        // The sort has to be stable, or rounds of the same date could swap places with each
        // insertion.
        QTest::newRow("equal dates keep insertion order")
            << std::vector{round(b, "a", "2025-01-01T00:00:00Z", "first")}
            << round(b, "b", "2025-01-01T00:00:00Z", "second") << true << QStringList{"first", "second"};
        // The stored rounds start out of order, Jan 2 before Jan 1, so upsert() has to sort them
        // all and not just find a place for the new one.
        QTest::newRow("earlier date sorts first; bare day before its date-time")
            << std::vector{round(b, "a", "2025-01-02T00:00:00Z", "later"),
                           round(b, "b", "2025-01-01T10:00:00Z", "time")}
            << round(b, "c", "2025-01-01", "day") << true << QStringList{"day", "time", "later"};
    }
    void upsert()
    {
        QFETCH(std::vector<RorarodorRound>, stored);
        QFETCH(RorarodorRound, incoming);
        QFETCH(bool, added);
        QFETCH(QStringList, order);
        Rorarodor loop;
        loop.rounds = stored;
        QCOMPARE(loop.upsert(incoming), added);
        QCOMPARE(insights(loop), order);
    }

    // The incoming round has no date and no number. Its content replaces the old one, but these
    // two are kept from the stored round, so a result reported again does not lose its place.
    void replacementKeepsDateAndNumber()
    {
        Rorarodor loop;
        auto stored = round(Source::quillonkit(), "o-1", "2025-01-05T00:00:00Z", "old");
        stored.round = 4;
        loop.rounds = {stored};
        QVERIFY(!loop.upsert(round(Source::quillonkit(), "o-1", std::nullopt, "new")));
        QCOMPARE(loop.rounds[0].date, std::optional<QString>("2025-01-05T00:00:00Z"));
        QCOMPARE(loop.rounds[0].round, std::optional<qint64>(4));
        QCOMPARE(loop.rounds[0].insight, QString("new"));
    }

    // Only the added round is stamped with the current time. The stored one without a date stays
    // undated and sorts ahead of the dated ones, even of 2020.
    void addedRoundWithoutDateIsStampedAndSortsLast()
    {
        Rorarodor loop;
        loop.rounds = {round(Source::brisolde(), "x", std::nullopt, "undated"),
                       round(Source::brisolde(), "y", "2020-01-01T00:00:00Z", "old")};
        // A stamp in whole seconds can lie just before the moment it was taken: 12:00:00.8 becomes
        // 12:00:00. One second of slack keeps the comparison below true.
        const QDateTime before = dates::now().addSecs(-1);
        QVERIFY(loop.upsert(round(Source::brisolde(), "z", std::nullopt, "now")));
        QCOMPARE(insights(loop), (QStringList{"undated", "old", "now"}));
        const auto stamped = loop.rounds.back().dateValue();
        QVERIFY(stamped && *stamped >= before && *stamped <= dates::now());
        QCOMPARE(loop.latest()->insight, QString("now"));
    }

    void stuck_data()
    {
        QTest::addColumn<RorarodorRound>("previous");
        QTest::addColumn<RorarodorRound>("last");
        QTest::addColumn<QString>("note"); // empty: none
        const auto b = Source::brisolde(), q = Source::quillonkit();
        // Trust stands still too, at 4, but is left out of the note: an unchanged score counts
        // only while it is low.
        QTest::newRow("clarity stuck, trust high") << scored(b, 2, 4) << scored(b, 2, 4)
                                                   << "Not moved for two rounds: Clarity 2 — a product decision or "
                                                      "real testers rather than another copy round.";
        // The last round's source picks the ending: after quillonkit the real testers have
        // confirmed the result, so the note no longer proposes them.
        QTest::newRow("two axes, testers last") << scored(b, 3, 1) << scored(q, 3, 1)
                                                << "Not moved for two rounds: Clarity 3, Trust 1 — the real testers "
                                                   "confirm it, so present a product decision.";
        // An axis needs a score in both rounds. Trust is absent from both, and two absences do not
        // count as an unchanged score.
        QTest::newRow("one side absent") << scored(b, 2, std::nullopt) << scored(b, std::nullopt, std::nullopt) << "";
        // Any change clears an axis, also one for the worse, as Trust going from 2 to 1.
        QTest::newRow("moved") << scored(b, 2, 2) << scored(b, 3, 1) << "";
    }
    void stuck()
    {
        QFETCH(RorarodorRound, previous);
        QFETCH(RorarodorRound, last);
        QFETCH(QString, note);
        Rorarodor loop;
        // The round in front must not count, as only the last two are compared. In the row "moved"
        // Trust runs 1, 2, 1 and gives no note although its first and last scores agree.
        loop.rounds = {scored(Source::brisolde(), 1, 1), previous, last};
        QCOMPARE(loop.stuckNote().value_or(QString()), note);
    }

    // Each of the five axes keeps its place in the compact text, with a dash where no score is
    // set. The index operator and the named members reach the same scores.
    void compactScores()
    {
        RorarodorScores s;
        s.clarity = 3;
        QCOMPARE(s.compact(), QString("3/–/–/–/–"));
        s[RorarodorAxis::Audience] = 4;
        s.nextStep = 5;
        QCOMPARE(s.compact(), QString("3/4/–/–/5"));
        // QJsonObject keeps its keys sorted, hence audience before clarity. Axes without a score
        // write no key.
        QCOMPARE(s.toJson().keys(), QStringList({"audience", "clarity", "next_step"}));
    }

    // A round without a stored number gets its place, counted from 1, while a stored number wins
    // over the place. A round that the loop does not hold gets 3 here, the count of rounds, not 4.
    void numbers()
    {
        Rorarodor loop;
        loop.rounds = {round(Source::brisolde(), "a", "1"), round(Source::brisolde(), "b", "2"),
                       round(Source::brisolde(), "c", "3")};
        QCOMPARE(loop.number(loop.rounds[2]), 3);
        auto numbered = loop.rounds[0];
        numbered.round = 7;
        QCOMPARE(loop.number(numbered), 7);
        QCOMPARE(loop.number(round(Source::brisolde(), "zz", "9")), 3);
    }

    void sourcesAndAxes()
    {
        QCOMPARE(Source::brisolde().label(), QString("Simulation"));
        QCOMPARE(Source::quillonkit().label(), QString("Real testers"));
        QCOMPARE(Source::known()[1], Source::quillonkit());
        QCOMPARE(rorarodorAxis::label(RorarodorAxis::NextStep), QString("Next step"));
        QCOMPARE(enumToString(RorarodorAxis::NextStep), QString("next_step"));
    }

    void days_data()
    {
        QTest::addColumn<QString>("text"); // "<none>": absent
        QTest::addColumn<int>("offsetHours");
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent") << "<none>" << 0 << "–";
        QTest::newRow("unreadable") << "yesterday" << 0 << "yesterday";
        // Text that cannot be read as a date is shown as it stands.
        QTest::newRow("fractional seconds are unreadable") << "2025-03-01T10:00:00.5Z" << 0 << "2025-03-01T10:00:00.5Z";
        QTest::newRow("bare day in UTC") << "2025-03-01" << 0 << "Mar 1, 2025";
        QTest::newRow("bare day east") << "2025-03-01" << 9 << "Mar 1, 2025";
        // A bare day stands for midnight UTC. Five hours west that is 19:00 on the day before;
        // nine hours east it is 09:00 on the same day.
        QTest::newRow("bare day west") << "2025-03-01" << -5 << "Feb 28, 2025";
        // 23:30 at two hours behind UTC is 01:30 on the next day in UTC.
        QTest::newRow("date-time with offset") << "2025-03-01T23:30:00-02:00" << 0 << "Mar 2, 2025";
    }
    void days()
    {
        QFETCH(QString, text);
        QFETCH(int, offsetHours);
        QFETCH(QString, shown);
        const auto input = text == "<none>" ? std::nullopt : std::optional<QString>(text);
        // QTimeZone takes seconds east of UTC: -5 hours become -18000.
        QCOMPARE(RorarodorDate::day(input, QTimeZone(offsetHours * 3600)), shown);
    }

    // The stamp must be in a form that parse() takes; with fractional seconds it would be
    // unreadable.
    void nowIsWholeSecondsUtc()
    {
        const QString now = RorarodorDate::now();
        QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)").match(now).hasMatch());
        QVERIFY(RorarodorDate::parse(now));
    }
};

TAVRIN_TEST(RorarodorTest)
#include "RorarodorTest.moc"

/*
 * Checks how a portfolio decision is read from JSON, written back, undone and judged due for
 * review. Several checks are tables: a slot ending in _data fills the rows, and Qt Test runs the
 * slot of the same name once per row. JSON text goes through decode(), and the resulting values
 * are compared directly or after another trip through toJson(). The cases share no state, so they
 * can run in any order.
 */
#include "Tavrin/Records/PortfolioDecision.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// A DecodeError from either step goes on to the caller, which is what decoding() counts as a
// refusal.
PortfolioDecision decode(const QByteArray& text)
{
    return PortfolioDecision::fromJson(json::parseValue(text));
}

// The text must be a readable ISO 8601 moment, because the optional is dereferenced without a
// check.
QDateTime utcAt(const QString& text)
{
    return *dates::parseIso8601(text);
}

} // namespace

class PortfolioDecisionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each refused row departs from a valid document in one place, so a failing row points at one
    // rule. The text "x" passes as decided_at: decoding asks for a string there, not for a
    // readable date.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        QTest::newRow("minimal") << QByteArray(R"({"verdict":"park","reason":"r","source":"rule","decided_at":"x"})")
                                 << true;
        // The stored spelling is "weiter"; the English word is not accepted in its place.
        QTest::newRow("verdict not a raw text")
            << QByteArray(R"({"verdict":"continue","reason":"r","source":"user","decided_at":"x"})") << false;
        QTest::newRow("verdict in capitals")
            << QByteArray(R"({"verdict":"Park","reason":"r","source":"user","decided_at":"x"})") << false;
        QTest::newRow("unknown source") << QByteArray(
            R"({"verdict":"park","reason":"r","source":"ai","decided_at":"x"})")
                                        << false;
        QTest::newRow("reason missing") << QByteArray(R"({"verdict":"park","source":"user","decided_at":"x"})")
                                        << false;
        QTest::newRow("decided_at a number")
            << QByteArray(R"({"verdict":"park","reason":"r","source":"user","decided_at":3})") << false;
        QTest::newRow("retired_before a text")
            << QByteArray(R"({"verdict":"park","reason":"r","source":"user","decided_at":"x","retired_before":"yes"})")
            << false;
        // An explicit null counts as absent. The row also shows that a merge decodes without a
        // target.
        QTest::newRow("null optionals") << QByteArray(
            R"({"verdict":"merge","reason":"r","source":"user","decided_at":"x","merge_into":null,"previous":null})")
                                        << true;
    }
    void decoding()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        bool decoded = true;
        // Only DecodeError counts as a refusal; another exception type would leave the slot and
        // fail the test.
        try {
            decode(document);
        } catch (const json::DecodeError&) {
            decoded = false;
        }
        QCOMPARE(decoded, ok);
    }

    // The nested verdict "continue" cannot be decoded. At the top level that would refuse the
    // whole document, but here only previous is lost. The false flag has to stay a set optional,
    // distinct from an absent one.
    void brokenPreviousIsDroppedAlone()
    {
        const auto d = decode(R"({"verdict":"stopp","reason":"dead","source":"rule","decided_at":"2025-01-01T00:00:00Z",
            "retired_before":false,"previous":{"verdict":"continue","reason":"x","source":"user","decided_at":"y"}})");
        QVERIFY(!d.previous);
        QCOMPARE(d.verdict, PortfolioDecision::Verdict::Stopp);
        QCOMPARE(d.reason, QString("dead"));
        QCOMPARE(d.retiredBefore, std::optional<bool>(false));
    }

    // The old wording is replaced while reading, so toJson() writes the new text as well. The
    // nested decision keeps its reason until it becomes the top one.
    void legacyReasonIsRewrittenAtTopOnly()
    {
        const auto d = decode(R"({"verdict":"park","reason":"vom User","source":"user","decided_at":"x",
            "previous":{"verdict":"weiter","reason":"vom User","source":"user","decided_at":"w"}})");
        QCOMPARE(d.reason, QString("Decided by you"));
        QCOMPARE(d.previous->reason, QString("vom User"));
        QCOMPARE(d.toJson().value("reason").toString(), QString("Decided by you"));
    }

    // Unset optionals are left out of the object, not written as null. QJsonObject returns its
    // keys sorted, hence the alphabetical list.
    void minimalEncodingHasFourKeys()
    {
        PortfolioDecision d;
        d.verdict = PortfolioDecision::Verdict::Weiter;
        d.reason = "go";
        d.source = PortfolioDecision::Source::User;
        d.decidedAt = "2025-03-01T14:05:09Z";
        const QJsonObject json = d.toJson();
        QCOMPARE(json.keys(), QStringList({"decided_at", "reason", "source", "verdict"}));
        QCOMPARE(json.value("verdict").toString(), QString("weiter"));
        QCOMPARE(PortfolioDecision::fromJson(json), d);
    }

    // All optional members are set here, including a merge_into on the nested park, which is kept
    // although the verdict is not a merge. Objects are compared, so key order and line breaks in
    // the text do not matter.
    void fullRoundTrip()
    {
        const QByteArray text = R"({"verdict":"merge","merge_into":"Other","reason":"same idea","source":"rule",
            "decided_at":"2025-03-01T14:05:09Z","review_at":"2025-04-01T00:00:00Z","retired_before":true,
            "previous":{"verdict":"park","reason":"wait","source":"user","merge_into":"X","decided_at":"2025-02-01T00:00:00Z","review_at":"2025-02-15T00:00:00Z"}})";
        const auto d = decode(text);
        QCOMPARE(d.toJson(), json::parseObject(text));
        // Changing the copy's nested reason must make the two unequal: a copy owns its previous
        // decision, and equality looks inside it.
        auto other = d;
        other.previous->reason = "changed";
        QVERIFY(!(other == d));
    }

    // The moment of asking is fixed at 12:00:00 on 2025-05-01. A review at exactly that second is
    // due, one second later is not. An unreadable date means not due, not an error, and a past
    // date matters for park alone.
    void reviewDue_data()
    {
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("reviewAt"); // empty: absent
        QTest::addColumn<bool>("due");
        QTest::newRow("park at now") << "park"
                                     << "2025-05-01T12:00:00Z" << true;
        QTest::newRow("park one second later") << "park"
                                               << "2025-05-01T12:00:01Z" << false;
        QTest::newRow("park past, fractional") << "park"
                                               << "2025-05-01T11:59:59.250Z" << true;
        QTest::newRow("park without review") << "park"
                                             << "" << false;
        QTest::newRow("park with unreadable date") << "park"
                                                   << "next week" << false;
        QTest::newRow("stop with past review") << "stopp"
                                               << "2020-01-01T00:00:00Z" << false;
        QTest::newRow("continue with past review") << "weiter"
                                                   << "2020-01-01T00:00:00Z" << false;
        QTest::newRow("merge with past review") << "merge"
                                                << "2020-01-01T00:00:00Z" << false;
    }
    void reviewDue()
    {
        QFETCH(QString, verdict);
        QFETCH(QString, reviewAt);
        QFETCH(bool, due);
        PortfolioDecision d;
        d.verdict = *enumFromString<PortfolioDecision::Verdict>(verdict);
        // An empty cell leaves reviewAt unset, so the row tests a missing date and not an empty
        // text.
        if (!reviewAt.isEmpty())
            d.reviewAt = reviewAt;
        QCOMPARE(d.isReviewDue(utcAt("2025-05-01T12:00:00Z")), due);
    }

    // Half a second survives reading as 500 ms, while iso() drops it: 09.500 becomes 09, not 10. A
    // day without a time is refused.
    void dateReadsFractionalSeconds()
    {
        const auto date = PortfolioDecision::date("2025-03-01T14:05:09.500Z");
        QVERIFY(date);
        QCOMPARE(date->toMSecsSinceEpoch() % 1000, 500);
        QCOMPARE(PortfolioDecision::iso(*date), QString("2025-03-01T14:05:09Z"));
        QVERIFY(!PortfolioDecision::date("2025-03-01"));
    }

    // Without a previous decision, retired_before gives the retired state, and a missing flag
    // means false. With one, its verdict decides: park gives true although the flag says false,
    // and weiter gives false. The flag itself moves onto the restored decision, as the park row
    // expects.
    void undo_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QByteArray>("expected"); // empty: no decision
        QTest::addColumn<bool>("retired");
        QTest::newRow("no previous, no flag")
            << QByteArray(R"({"verdict":"stopp","reason":"r","source":"user","decided_at":"t"})") << QByteArray()
            << false;
        QTest::newRow("no previous, retired before")
            << QByteArray(R"({"verdict":"stopp","reason":"r","source":"user","decided_at":"t","retired_before":true})")
            << QByteArray() << true;
        QTest::newRow("previous park")
            << QByteArray(R"({"verdict":"stopp","reason":"r","source":"user","decided_at":"t","retired_before":false,
                 "previous":{"verdict":"park","reason":"p","source":"rule","decided_at":"pt","review_at":"rv"}})")
            << QByteArray(
                   R"({"verdict":"park","reason":"p","source":"rule","decided_at":"pt","review_at":"rv","retired_before":false})")
            << true;
        QTest::newRow("previous continue")
            << QByteArray(R"({"verdict":"stopp","reason":"r","source":"user","decided_at":"t",
                 "previous":{"verdict":"weiter","reason":"p","source":"user","decided_at":"pt"}})")
            << QByteArray(R"({"verdict":"weiter","reason":"p","source":"user","decided_at":"pt"})") << false;
    }
    void undo()
    {
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, expected);
        QFETCH(bool, retired);
        const auto result = decode(document).undone();
        QCOMPARE(result.retired, retired);
        // Checked before the values, so a decision that should have vanished fails here instead of
        // being compared with an empty document.
        QCOMPARE(result.decision.has_value(), !expected.isEmpty());
        if (result.decision)
            QCOMPARE(*result.decision, decode(expected));
    }
};

// The Q_OBJECT class lives in a .cpp file, so its moc output has to be included after it.
TAVRIN_TEST(PortfolioDecisionTest)
#include "PortfolioDecisionTest.moc"

#include "common/Json.h"
#include "common/JsonLists.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

enum class Colour { Red, Green };

struct Sample {
    qint64 count = 0;
    std::optional<QString> label;
    std::vector<bool> flags;

    static Sample fromJson(const QJsonValue& value)
    {
        json::ObjectReader r(value);
        return {r.required<qint64>("count"), r.optional<QString>("label"),
                r.optional<std::vector<bool>>("flags").value_or(std::vector<bool>{})};
    }
    QJsonObject toJson() const
    {
        return json::ObjectWriter().set("count", count).set("label", label).set("flags", flags).object();
    }
};

} // namespace

template <>
struct tavrin::EnumText<Colour> {
    static constexpr std::pair<Colour, const char*> values[] = {{Colour::Red, "red"}, {Colour::Green, "grün"}};
};

class JsonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void strictDecoding_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        QTest::newRow("whole number") << QByteArray(R"({"count": 3})") << true;
        QTest::newRow("whole as double") << QByteArray(R"({"count": 3.0})") << true;
        QTest::newRow("fraction fails") << QByteArray(R"({"count": 3.5})") << false;
        QTest::newRow("text for integer fails") << QByteArray(R"({"count": "3"})") << false;
        QTest::newRow("missing required fails") << QByteArray(R"({"label": "x"})") << false;
        QTest::newRow("null required fails") << QByteArray(R"({"count": null})") << false;
        QTest::newRow("null optional is absent") << QByteArray(R"({"count": 1, "label": null})") << true;
        QTest::newRow("wrong optional type fails") << QByteArray(R"({"count": 1, "label": 4})") << false;
        QTest::newRow("number for bool element fails") << QByteArray(R"({"count": 1, "flags": [true, 1]})") << false;
        QTest::newRow("not an object fails") << QByteArray(R"([1])") << false;
    }
    void strictDecoding()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        bool decoded = true;
        try {
            json::decode<Sample>(json::parseValue(document), {});
        } catch (const json::DecodeError&) {
            decoded = false;
        }
        QCOMPARE(decoded, ok);
    }

    void largeIntegersSurvive()
    {
        const auto sample = Sample::fromJson(json::parseObject(R"({"count": 9007199254740993})"));
        QCOMPARE(sample.count, Q_INT64_C(9007199254740993));
    }

    void absentOptionalIsLeftOut()
    {
        const QJsonObject out = Sample{5, std::nullopt, {}}.toJson();
        QVERIFY(!out.contains("label"));
        QCOMPARE(out.value("count").toInteger(), 5);
    }

    void enumerationTexts()
    {
        QCOMPARE(json::decode<Colour>(QJsonValue("grün"), "c"), Colour::Green);
        QCOMPARE(json::encode(Colour::Red).toString(), QString("red"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::decode<Colour>(QJsonValue("blue"), "c"));
    }

    void lenientDropReportsKeyAndPath()
    {
        json::ObjectReader r(json::parseObject(R"({"inner": {"count": "x"}})"));
        QString droppedKey, why;
        const auto inner = r.lenient<Sample>("inner", [&](const QString& key, const QString& error) {
            droppedKey = key;
            why = error;
        });
        QVERIFY(!inner);
        QCOMPARE(droppedKey, QString("inner"));
        QVERIFY2(why.contains("inner.count"), qPrintable(why));
        QVERIFY(!r.tolerant<Sample>("inner"));
    }

    void prettyOutputIsSortedWithTwoSpaces()
    {
        const QByteArray out = json::prettySorted(json::parseObject(R"({"b": 1, "a": {"c": [1]}})"));
        QCOMPARE(out, QByteArray("{\n  \"a\": {\n    \"c\": [\n      1\n    ]\n  },\n  \"b\": 1\n}\n"));
    }

    void unknownMembersAreKept()
    {
        json::ObjectReader r(json::parseObject(R"({"count": 1, "future": {"x": true}})"));
        const QJsonObject rest = r.membersExcept({"count", "label"});
        QCOMPARE(rest.keys(), QStringList{"future"});
    }

    void listsDecodeElementByElement_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QList<qint64>>("kept");
        QTest::addColumn<QStringList>("dropped"); // "index: element"
        QTest::newRow("all good") << QByteArray(R"([{"count":1},{"count":2}])") << QList<qint64>{1, 2} << QStringList{};
        QTest::newRow("bad middle") << QByteArray(R"([{"count":1},{"count":"x"},{"count":3}])") << QList<qint64>{1, 3}
                                    << QStringList{R"(1: {"count":"x"})"};
        QTest::newRow("not objects") << QByteArray(R"([7,{"count":2},null])") << QList<qint64>{2}
                                     << QStringList{"0: 7", "2: null"};
        QTest::newRow("empty") << QByteArray("[]") << QList<qint64>{} << QStringList{};
    }
    void listsDecodeElementByElement()
    {
        QFETCH(QByteArray, list);
        QFETCH(QList<qint64>, kept);
        QFETCH(QStringList, dropped);
        QStringList heard;
        const auto samples = json::decodeEach<Sample>(
            json::parseValue(list).toArray(), [&](qsizetype i, const QJsonValue& element, const QString& error) {
                QVERIFY(!error.isEmpty());
                heard << QString::number(i) + ": " + QString::fromUtf8(json::compact(element));
            });
        QList<qint64> counts;
        for (const Sample& sample : samples)
            counts << sample.count;
        QCOMPARE(counts, kept);
        QCOMPARE(heard, dropped);
    }

    void scalarsParse()
    {
        QCOMPARE(json::parseValue("42").toInteger(), 42);
        QCOMPARE(json::parseValue("\"x\"").toString(), QString("x"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, json::parseValue("{"));
    }

    // Some editors save UTF-8 with a byte-order mark in front; the document is the same.
    void aByteOrderMarkIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("list") << QByteArray("\xEF\xBB\xBF[1]") << QJsonValue(QJsonArray{1});
        QTest::newRow("object") << QByteArray("\xEF\xBB\xBF{\"a\":true}") << QJsonValue(QJsonObject{{u"a"_qs, true}});
        QTest::newRow("scalar") << QByteArray("\xEF\xBB\xBF\"x\"") << QJsonValue(u"x"_qs);
    }
    void aByteOrderMarkIsSkipped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QJsonValue, value);
        QCOMPARE(json::parseValue(bytes), value);
        if (value.isObject())
            QCOMPARE(json::parseObject(bytes), value.toObject());
    }
};

TAVRIN_TEST(JsonTest)
#include "JsonTest.moc"

/*
 * Fixes the exact bytes of the canonical JSON form: number formatting, escapes, key order and the
 * treatment of values that JSON cannot hold. Values enter as GraphSyncJsonValue trees, as records
 * or as loose QVariant trees, and come out through stringify() or canonicalJsonString(). Equality
 * and hashing are checked beside the text because they follow other rules: two equal values may be
 * written differently. The last test compares the output with lines written by a Node script, so
 * the tables above it are not the only authority.
 */
#include "HarniskRunApp/GraphSync/GraphSyncCanonicalJson.h"
#include "HarniskRunApp/GraphSync/GraphSyncJsonError.h"
#include "HarniskRunApp/GraphSync/GraphSyncJsonValue.h"
#include "HarniskRunApp/GraphSync/GraphSyncProject.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateBuilder.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

using Value = GraphSyncJsonValue;

// N counts the terminator, hence N - 1. Passing the length keeps fromUtf16 from stopping at an
// embedded U+0000: a literal of U+0000, U+000B and U+001F has N = 4 and gives 3 units.
template <size_t N>
Value text(const char16_t (&s)[N]) // the whole literal, U+0000 included
{
    return Value::string(QString::fromUtf16(s, qsizetype(N - 1)));
}

// Members are a list of pairs and not a map, so a test decides the order in which keys come in.
Value obj(std::vector<std::pair<QString, Value>> members)
{
    return Value::object(std::move(members));
}

} // namespace

// The one text form that digests hash byte for byte.
class CanonicalJsonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbers_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QByteArray>("expected");
        // Numbers are written with the fewest digits that read back as the same double. This sum
        // needs 17 of them, since "0.3" would read back as another value.
        QTest::newRow("a sum that is not 0.3") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        QTest::newRow("integral") << 100.0 << QByteArray("100");
        QTest::newRow("negative") << -2.5 << QByteArray("-2.5");
        // Upper edge of plain notation: 1e20 is still written out, 1e21 takes an exponent with an
        // explicit plus sign.
        QTest::newRow("1e20 in digits") << 1e20 << QByteArray("100000000000000000000");
        QTest::newRow("1e21 with an exponent") << 1e21 << QByteArray("1e+21");
        // Lower edge: 1e-6 is still a plain fraction, 1e-7 takes an exponent, without padding it
        // to two digits.
        QTest::newRow("1e-6 in digits") << 0.000001 << QByteArray("0.000001");
        QTest::newRow("1e-7 with an exponent") << 1e-7 << QByteArray("1e-7");
        QTest::newRow("1.5e-7") << 1.5e-7 << QByteArray("1.5e-7");
        // The exact value is 18446744073709551616. The shortest digits that identify the double
        // are 18446744073709552, and zeros fill the remaining places, so the text is not the exact
        // integer.
        QTest::newRow("2^64") << std::ldexp(1.0, 64) << QByteArray("18446744073709552000");
        QTest::newRow("2^63") << std::ldexp(1.0, 63) << QByteArray("9223372036854776000");
        QTest::newRow("largest") << std::numeric_limits<double>::max() << QByteArray("1.7976931348623157e+308");
        // The smallest subnormal is about 4.94e-324, but the single digit 5 is enough to identify
        // it.
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min() << QByteArray("5e-324");
        QTest::newRow("-1e-7") << -1e-7 << QByteArray("-1e-7");
        QTest::newRow("123.456") << 123.456 << QByteArray("123.456");
        // The sign of zero is dropped, which fits 0.0 and -0.0 being equal values.
        QTest::newRow("minus zero") << -0.0 << QByteArray("0");
        // Non-finite numbers become null here without an error, unlike in toJson(), which throws.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QByteArray("null");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("null");
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QByteArray("null");
    }
    void numbers()
    {
        QFETCH(double, number);
        QTEST(GraphSyncCanonicalJson::stringify(Value::number(number)), "expected");
    }

    void values_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty object") << obj({}) << QByteArray("{}");
        QTest::newRow("empty array") << Value::array({}) << QByteArray("[]");
        QTest::newRow("empty containers inside")
            << obj({{u"b"_qs, Value::array({})}, {u"a"_qs, obj({})}}) << QByteArray(R"({"a":{},"b":[]})");
        // Bytes decide, not letters: B is 0x42, _ is 0x5F and a is 0x61. A key that is a prefix of
        // another comes first, so "a" stands before "aa".
        QTest::newRow("ASCII keys in byte order") << obj({{u"b"_qs, Value::number(1)},
                                                          {u"a"_qs, Value::number(2)},
                                                          {u"B"_qs, Value::number(3)},
                                                          {u"aa"_qs, Value::number(4)},
                                                          {u"_"_qs, Value::number(5)}})
                                                  << QByteArray(R"({"B":3,"_":5,"a":2,"aa":4,"b":1})");
        // Sorting reaches objects inside arrays and inside other objects, while array elements
        // stay in place: 2 remains before 1. A default Value is null.
        QTest::newRow("nested objects sorted, arrays kept")
            << Value::array({obj({{u"y"_qs, Value()}, {u"x"_qs, obj({{u"d"_qs, Value()}, {u"c"_qs, Value()}})}}),
                             Value::number(2), Value::number(1)})
            << QByteArray(R"([{"x":{"c":null,"d":null},"y":null},2,1])");
        // U+FF61 is one UTF-16 unit above the emoji's leading surrogate, but a smaller scalar.
        QTest::newRow("scalars, not UTF-16 units") << obj(
            {{QString::fromUtf16(u"\U0001F600"), Value::number(1)}, {QString::fromUtf16(u"\uFF61"), Value::number(2)}})
                                                   << QByteArray("{\"\xEF\xBD\xA1\":2,\"\xF0\x9F\x98\x80\":1}");
        // e + U+0301 composes to U+00E9, which orders after "f"; its bytes are written as stored.
        QTest::newRow("keys ordered by their NFC form")
            << obj({{QString::fromUtf16(u"e\u0301"), Value::number(1)}, {u"f"_qs, Value::number(2)}})
            << QByteArray("{\"f\":2,\"e\xCC\x81\":1}");
        QTest::newRow("two-character escapes") << text(u"\t\n\"\\\b\f\r") << QByteArray("\"\\t\\n\\\"\\\\\\b\\f\\r\"");
        QTest::newRow("other controls as upper-case \\u")
            << text(u"\u0000\u000B\u001F") << QByteArray(R"("\u0000\u000B\u001F")");
        // U+2027 is the neighbour just below the two separators and is written as plain UTF-8, so
        // the escaped range must not start early.
        QTest::newRow("line and paragraph separators escaped")
            << text(u"a\u2028b\u2029c\u2027") << QByteArray("\"a\\u2028b\\u2029c\xE2\x80\xA7\"");
        QTest::newRow("written as themselves")
            << text(u"/\u007F\u00E9\U0001F600") << QByteArray("\"/\x7F\xC3\xA9\xF0\x9F\x98\x80\"");
        QTest::newRow("literals") << Value::array({Value::boolean(true), Value::boolean(false), Value()})
                                  << QByteArray("[true,false,null]");
    }
    void values()
    {
        QFETCH(Value, value);
        QTEST(value.canonicalJsonString(), "expected");
    }

    // Canonically equivalent texts are equal values, yet each is written as stored.
    void equalityFollowsCanonicalEquivalence()
    {
        const Value composed = text(u"\u00E9");
        const Value decomposed = text(u"e\u0301");
        QVERIFY(composed == decomposed);
        // Equal values can therefore have different digests, so a digest cannot stand in for
        // operator==.
        QVERIFY(composed.canonicalJsonString() != decomposed.canonicalJsonString());
        QVERIFY(Value::number(-0.0) == Value::number(0.0));
        const Value nan = Value::number(std::numeric_limits<double>::quiet_NaN());
        // NaN is unequal even to itself, so a search for a value holding it by == finds nothing.
        QVERIFY(!(nan == nan));
        QVERIFY(!(Value::number(1) == Value::boolean(true)));
        // Member order does not count in objects, whereas element order does in arrays.
        QVERIFY(obj({{u"a"_qs, Value::number(1)}, {u"b"_qs, Value()}})
                == obj({{u"b"_qs, Value()}, {u"a"_qs, Value::number(1)}}));
        QVERIFY(!(Value::array({Value::number(1), Value::number(2)})
                  == Value::array({Value::number(2), Value::number(1)})));
    }

    // Hashes agree wherever values are equal.
    void hashesFollowEquality()
    {
        const std::pair<Value, Value> equal[] = {
            {Value::number(0.0), Value::number(-0.0)},
            {text(u"\u00E9"), text(u"e\u0301")},
            {obj({{u"a"_qs, Value::number(1)}, {u"b"_qs, Value::array({Value()})}}),
             obj({{u"b"_qs, Value::array({Value()})}, {u"a"_qs, Value::number(1)}})},
        };
        for (const auto& [left, right] : equal) {
            QVERIFY(left == right);
            // The same seed on both sides, because hashes are comparable only under one seed.
            // Hashing raw text, the sign bit of zero or members in their given order would break
            // one of the three pairs.
            QCOMPARE(qHash(left, 7), qHash(right, 7));
        }
        // Unequal values may collide in general; this pair checks that the kind of value enters
        // the hash and not just a 1.
        QVERIFY(qHash(Value::number(1), 7) != qHash(Value::boolean(true), 7));
    }

    // A record goes through its own JSON form; its 64-bit integers become doubles.
    void recordsThroughTheirJson()
    {
        // The integer is 2^53 + 1. Doubles of that size are 2 apart, so it becomes
        // 9007199254740992. The unset optionals leave no member at all, while the empty string is
        // kept.
        GraphSyncProject project{
            u"p"_qs, u"n"_qs, u""_qs, std::nullopt, std::nullopt, std::nullopt, qint64(9007199254740993), std::nullopt};
        QCOMPARE(GraphSyncStateBuilder::makeRow(u"t"_qs, u"k"_qs, project).payloadJson,
                 uR"({"createdAt":"","id":"p","latestSeq":9007199254740992,"name":"n"})"_qs);
    }

    void looseTrees_data()
    {
        QTest::addColumn<QVariant>("tree");
        // An empty text can mark failure because no JSON value has an empty canonical form.
        QTest::addColumn<QByteArray>("expected"); // empty: the conversion fails
        // The type held by the variant decides, not its value: true and 1 must not be confused
        // even though they convert into each other.
        QTest::newRow("a boolean stays a boolean") << QVariant(true) << QByteArray("true");
        QTest::newRow("an integer 1 is a number") << QVariant(1) << QByteArray("1");
        QTest::newRow("2^53 + 1 loses its last bit")
            << QVariant(qint64(9007199254740993)) << QByteArray("9007199254740992");
        // 2^63 - 1 rounds up to 2^63 as a double and so gets the same text as the 2^63 row in
        // numbers_data().
        QTest::newRow("the largest 64-bit integer")
            << QVariant(std::numeric_limits<qint64>::max()) << QByteArray("9223372036854776000");
        QTest::newRow("a null variant") << QVariant::fromValue(nullptr) << QByteArray("null");
        QTest::newRow("maps and lists") << QVariant(QVariantMap{{u"z"_qs, QVariantList{1, u"x"_qs}}, {u"a"_qs, false}})
                                        << QByteArray(R"({"a":false,"z":[1,"x"]})");
        // One unsupported value fails the whole tree, however deep it lies; it is not replaced by
        // null.
        QTest::newRow("a date deep inside")
            << QVariant(QVariantMap{{u"a"_qs, QVariantList{1, QDateTime::fromSecsSinceEpoch(0)}}}) << QByteArray();
        QTest::newRow("raw bytes") << QVariant(QByteArray("x")) << QByteArray();
    }
    void looseTrees()
    {
        QFETCH(QVariant, tree);
        QFETCH(QByteArray, expected);
        if (expected.isEmpty()) {
            try {
                GraphSyncCanonicalJson::stringify(tree);
                // Reached only if stringify() returned normally.
                QFAIL("the conversion did not fail");
            } catch (const GraphSyncJsonError& error) {
                QVERIFY2(error.description().startsWith(u"Unsupported JSON value: "_qs),
                         qPrintable(error.description()));
                QVERIFY(!error.typeName().isEmpty());
            }
            return;
        }
        QCOMPARE(GraphSyncCanonicalJson::stringify(tree), expected);
        // Back to a tree and again: the same text.
        QCOMPARE(GraphSyncCanonicalJson::stringify(GraphSyncJsonValue::fromVariant(tree).toVariant()), expected);
    }

    // A non-finite number has no JSON form where the value is written as a record field.
    void nonFiniteNumbersHaveNoFieldForm()
    {
        // The infinity sits inside an array, so toJson() has to look into containers and not only
        // at the outermost value.
        const Value inside = Value::array({Value::number(std::numeric_limits<double>::infinity())});
        QVERIFY_THROWS_EXCEPTION(GraphSyncJsonError, inside.toJson());
        QCOMPARE(inside.canonicalJsonString(), QByteArray("[null]"));
    }

    // The JavaScript engine, given the same values, writes the same text: numbers, escapes,
    // key order, whatever order the keys came in.
    void agreesWithTheJavaScriptEngine()
    {
        const QString node = QStandardPaths::findExecutable(u"node"_qs);
        // A missing engine fails the test instead of skipping it, so the comparison cannot drop
        // out unnoticed.
        if (node.isEmpty())
            QFAIL("node is not installed (scripts/install-deps installs it)");
        QProcess oracle;
        oracle.start(
            node,
            {test::sourceDir() + u"/tests/HarniskRunApp/GraphSync/canonical-oracle.js"_qs, u"62"_qs, u"100000"_qs});
        // Also false if the process never started. QProcess buffers the output meanwhile, so it
        // can be read in one piece afterwards.
        QVERIFY(oracle.waitForFinished(120'000));
        QCOMPARE(oracle.exitCode(), 0);
        const QList<QByteArray> lines = oracle.readAllStandardOutput().split('\n');
        int checked = 0;
        for (const QByteArray& line : lines) {
            // Splitting at the final newline leaves an empty last item.
            if (line.isEmpty())
                continue;
            // A line is the input JSON, a tab and the expected text. JSON escapes tabs inside
            // strings, so the first raw tab is the separator; -1, for no tab, fails the check as
            // well.
            const qsizetype tab = line.indexOf('\t');
            QVERIFY(tab > 0);
            QJsonParseError error{};
            const QJsonDocument input = QJsonDocument::fromJson(line.left(tab), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, line.constData());
            // The value is the first element of an array because a QJsonDocument holds only an
            // object or array at its top.
            const QByteArray written = GraphSyncJsonValue::fromJson(input.array().at(0)).canonicalJsonString();
            if (written != line.mid(tab + 1))
                QFAIL(qPrintable(u"input "_qs + QString::fromUtf8(line.left(tab)) + u"\nwritten "_qs
                                 + QString::fromUtf8(written) + u"\nexpected "_qs
                                 + QString::fromUtf8(line.mid(tab + 1))));
            ++checked;
        }
        // Without the count, an engine that wrote too few lines, or none, would pass.
        QCOMPARE(checked, 100000);
    }
};

TAVRIN_TEST(CanonicalJsonTest)

#include "CanonicalJsonTest.moc"

/*
 * Checks the small value types that the kit's requests and answers are built from. JSON text goes
 * through Qt's parser into AnyCodable, whose variant index shows which kind was chosen, and then
 * back again to show that nothing is lost. The remaining cases cover equality of errors, the text
 * taken from answer bytes and the JSON of an empty body. No transport or kit is needed.
 */
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Wire/AnyCodable.h"
#include "QuillonKit/Wire/EmptyBody.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;

namespace {

AnyCodable read(const QByteArray& json)
{
    // Wrapped in an array: a bare scalar is no JSON document for Qt.
    return AnyCodable::fromJson(QJsonDocument::fromJson("[" + json + "]").array().at(0));
}

} // namespace

class KitRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anyValueKeepsItsKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind"); // index into AnyCodable::Value
        QTest::newRow("true") << QByteArray("true") << 0;
        QTest::newRow("3") << QByteArray("3") << 1;
        // This is one beyond the whole numbers a double holds without gaps; as a double it would
        // round to -9007199254740992. It must therefore be read as an integer, kind 1.
        QTest::newRow("-9007199254740993") << QByteArray("-9007199254740993") << 1;
        QTest::newRow("3.5") << QByteArray("3.5") << 2;
        // Far outside the range of a 64-bit integer, so it has to stay a double although it has no
        // fraction.
        QTest::newRow("1e300") << QByteArray("1e300") << 2;
        QTest::newRow("\"3\"") << QByteArray("\"3\"") << 3;
        // Null has no kind of its own: it shares index 3 with text.
        QTest::newRow("null") << QByteArray("null") << 3;
        QTest::newRow("object") << QByteArray("{\"a\":1}") << 4;
        QTest::newRow("array") << QByteArray("[1,\"x\"]") << 5;
    }
    void anyValueKeepsItsKind()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QCOMPARE(int(read(json).value().index()), kind);
    }

    void nullReadsAsTheEmptyText()
    {
        QCOMPARE(read("null"), AnyCodable(QString()));
        QCOMPARE(read("3"), AnyCodable(qint64(3)));
        QCOMPARE(read("3.5"), AnyCodable(3.5));
    }

    void nestedValuesSurviveARoundTrip()
    {
        const QByteArray json = R"({"a":[1,2.5,"x",{"b":false}],"c":{"d":-4}})";
        const QJsonObject original = QJsonDocument::fromJson(json).object();
        const AnyCodable value = AnyCodable::fromJson(original);
        // Compared both ways: the JSON shows that no nested value changed, and the second reading
        // shows that equality reaches into lists and objects.
        QCOMPARE(value.toJson().toObject(), original);
        QCOMPARE(AnyCodable::fromJson(value.toJson()), value);
    }

    void errorsCompareByCaseCodeAndBody()
    {
        QVERIFY(QuillonKitError::httpStatus(500, u"a"_qs) == QuillonKitError::httpStatus(500, u"a"_qs));
        QVERIFY(!(QuillonKitError::httpStatus(500, u"a"_qs) == QuillonKitError::httpStatus(500, u"b"_qs)));
        QVERIFY(!(QuillonKitError::httpStatus(500, u"a"_qs) == QuillonKitError::httpStatus(501, u"a"_qs)));
        QVERIFY(QuillonKitError::invalidURL() == QuillonKitError::invalidURL());
        QVERIFY(!(QuillonKitError::invalidURL() == QuillonKitError::invalidHTTPResponse()));
    }

    void answerTextIsEmptyForBytesThatAreNoUtf8()
    {
        QCOMPARE(answerText("caf\xc3\xa9"), u"café"_qs);
        // A lone E9 byte opens a longer UTF-8 sequence that never follows. The whole text is given
        // up, so even the readable "caf" is not returned.
        QCOMPARE(answerText("caf\xe9"), QString());
    }

    void emptyBodyIsAnEmptyObject()
    {
        QCOMPARE(QJsonDocument(EmptyBody().toJson()).toJson(QJsonDocument::Compact), QByteArray("{}"));
    }
};

TAVRIN_TEST(KitRecordsTest)
#include "KitRecordsTest.moc"

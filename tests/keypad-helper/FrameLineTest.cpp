// A standard-input line read as a frame of key images, or as nothing.

#include "keypad-helper/src/FrameLine.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::keypad;

// Test data columns hold their values through Qt's meta-type system, so the optional is declared
// to it here, at namespace scope and before its first use.
Q_DECLARE_METATYPE(std::optional<QStringList>)

class FrameLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheImages_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<QStringList>>("expected");
        // An unset optional means the line is refused. It is not the same as an empty list, which
        // is a valid frame with no images.
        const std::optional<QStringList> none;
        QTest::newRow("two images") << QByteArray(R"({"images":["QQ==","Qg=="]})")
                                    << std::optional(QStringList{"QQ==", "Qg=="});
        QTest::newRow("other members ignored")
            << QByteArray(R"({"x":1,"images":[],"y":null})") << std::optional(QStringList{});
        // An ordinary literal, because in a raw string the \t would be a backslash and a letter,
        // not a tab.
        QTest::newRow("white space around")
            << QByteArray(" {\"images\":[\"QQ==\"]} \t") << std::optional(QStringList{"QQ=="});
        QTest::newRow("not JSON") << QByteArray("hello") << none;
        QTest::newRow("empty line") << QByteArray() << none;
        QTest::newRow("array") << QByteArray(R"([{"images":[]}])") << none;
        QTest::newRow("no images") << QByteArray(R"({"image":["QQ=="]})") << none;
        QTest::newRow("images not a list") << QByteArray(R"({"images":"QQ=="})") << none;
        // One bad element refuses the whole line; the good image before it is not returned.
        QTest::newRow("an element not a string") << QByteArray(R"({"images":["QQ==",7]})") << none;
        QTest::newRow("trailing text") << QByteArray(R"({"images":[]} x)") << none;
        QTest::newRow("two objects") << QByteArray(R"({"images":[]}{"images":[]})") << none;
    }
    void readsTheImages()
    {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<QStringList>, expected);
        // Optionals compare equal only if both are unset or both hold equal lists, so a refusal
        // cannot pass for an empty frame.
        QCOMPARE(frameImages(line), expected);
    }
};

TAVRIN_TEST(FrameLineTest)

#include "FrameLineTest.moc"

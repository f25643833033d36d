// The keypad's input reports decoded into the helper's input events.

#include "keypad-helper/src/InputReport.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::keypad;

// Test columns need the type registered, and the macro has to stand outside every namespace.
Q_DECLARE_METATYPE(std::optional<tavrin::keypad::InputEvent>)

namespace {

// Builds a report with the code at byte 9 and the state at byte 10, so the default length of 11 is
// the shortest that holds both. The filler is not zero, so a decoder that looked at other bytes
// would be likely to give itself away.
QByteArray inputReport(const char* start, uchar code, uchar state, int length = 11)
{
    QByteArray bytes(length, '\x7F'); // bytes 3 to 8 are not examined
    bytes.replace(0, 3, QByteArray(start, 3));
    // Short reports leave out what does not fit: a length of 10 has a code but no state.
    if (length > 9)
        bytes[9] = char(code);
    if (length > 10)
        bytes[10] = char(state);
    return bytes;
}

std::optional<InputEvent> decodedAs(const char* kind, int index, const char* gesture)
{
    // Returns the optional type itself, so that the rows with an event and those without share one
    // column.
    return InputEvent{QString::fromLatin1(kind), index, QString::fromLatin1(gesture)};
}

} // namespace

class InputReportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<InputEvent>>("expected");
        // Left empty: the expected result for reports that must not become an event.
        const std::optional<InputEvent> nothing;
        // Keys are counted from 1 in the report and from 0 in the event, so code 0x03 becomes
        // index 2.
        QTest::newRow("third key pressed") << inputReport("ACK", 0x03, 1) << decodedAs("lcd", 2, "press");
        QTest::newRow("first key") << inputReport("ACK", 0x01, 1) << decodedAs("lcd", 0, "press");
        // State 9 is a press just as state 1 is; the release rows use 0.
        QTest::newRow("sixth key") << inputReport("ACK", 0x06, 9) << decodedAs("lcd", 5, "press");
        QTest::newRow("key released") << inputReport("ACK", 0x03, 0) << nothing;
        QTest::newRow("button 0") << inputReport("ACK", 0x25, 1) << decodedAs("button", 0, "press");
        QTest::newRow("button 1") << inputReport("ACK", 0x30, 1) << decodedAs("button", 1, "press");
        QTest::newRow("button 2") << inputReport("ACK", 0x31, 1) << decodedAs("button", 2, "press");
        QTest::newRow("button released") << inputReport("ACK", 0x30, 0) << nothing;
        // The press codes do not follow the order of the dials: 0x35, 0x33 and 0x34 belong to
        // dials 0, 1 and 2.
        QTest::newRow("dial 0 pressed") << inputReport("ACK", 0x35, 1) << decodedAs("dial", 0, "press");
        QTest::newRow("dial 1 pressed") << inputReport("ACK", 0x33, 1) << decodedAs("dial", 1, "press");
        QTest::newRow("dial 2 pressed") << inputReport("ACK", 0x34, 1) << decodedAs("dial", 2, "press");
        QTest::newRow("dial press released") << inputReport("ACK", 0x35, 0) << nothing;
        // For turns the state plays no part: the rows mix 0 and 1 and expect an event each time.
        // In each pair of codes the lower one is left.
        QTest::newRow("dial 0 right, state 0") << inputReport("ACK", 0x51, 0) << decodedAs("dial", 0, "right");
        QTest::newRow("dial 0 left") << inputReport("ACK", 0x50, 1) << decodedAs("dial", 0, "left");
        QTest::newRow("dial 1 left") << inputReport("ACK", 0x90, 0) << decodedAs("dial", 1, "left");
        QTest::newRow("dial 1 right") << inputReport("ACK", 0x91, 1) << decodedAs("dial", 1, "right");
        QTest::newRow("dial 2 left") << inputReport("ACK", 0x60, 1) << decodedAs("dial", 2, "left");
        QTest::newRow("dial 2 right") << inputReport("ACK", 0x61, 0) << decodedAs("dial", 2, "right");
        // The unknown codes lie right beside known ones: 0x00 and 0x07 enclose the keys, 0x26
        // follows button 0, and 0x32 sits between button 2 and dial 1. A range drawn too wide
        // would be noticed here.
        QTest::newRow("code 0x00") << inputReport("ACK", 0x00, 1) << nothing;
        QTest::newRow("code 0x07") << inputReport("ACK", 0x07, 1) << nothing;
        QTest::newRow("code 0x26") << inputReport("ACK", 0x26, 1) << nothing;
        QTest::newRow("code 0x32") << inputReport("ACK", 0x32, 1) << nothing;
        // The code is that of a known key and only the state byte is missing, so the length check
        // alone rejects the report.
        QTest::newRow("10 bytes") << inputReport("ACK", 0x03, 1, 10) << nothing;
        QTest::newRow("ACJ") << inputReport("ACJ", 0x03, 1) << nothing;
        QTest::newRow("512 bytes") << inputReport("ACK", 0x02, 1, 512) << decodedAs("lcd", 1, "press");
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<InputEvent>, expected);
        // The decoder is given the length along with the pointer; it is what tells a report of 10
        // bytes from a full one.
        QCOMPARE(report(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())), expected);
    }
};

TAVRIN_TEST(InputReportTest)

#include "InputReportTest.moc"

// The helper's loop in this process on a clock that only moves while a read waits, so that the
// keep-alive's timing is exact.

#include "keypad-helper/src/HelperLoop.h"
#include "tests/keypad-helper/RecordedKeypad.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::keypad;
using std::chrono::milliseconds;

class HelperLoopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each idle turn waits 100 ms; at 10 000 ms exactly the period has not yet passed.
    void theKeypadIsKeptAwakeOnceMoreThanTenSecondsHavePassed()
    {
        test::FakeKeypadScript script;
        script.devices.push_back(test::FakeKeypadScript::n3());
        test::RecordedKeypad keypad(script);
        LineQueue lines;
        keypad.onIdle = [&lines](milliseconds now) {
            if (now >= milliseconds(20300))
                lines.close();
        };
        QList<QByteArray> output;
        OutputLines sink([&output](const QByteArray& line) { output.append(line); });
        HelperLoop(keypad.hid(), lines, sink, [&keypad] { return keypad.now(); }).run();

        const QByteArray connectCommand = test::report("004352540000"
                                                       "434F4E4E454354");
        QList<milliseconds> keepAlives;
        const QList<QByteArray> writes = keypad.writes();
        for (qsizetype i = 0; i < writes.size(); ++i)
            if (writes[i] == connectCommand)
                keepAlives.append(keypad.writeTimes()[i]);
        QCOMPARE(keepAlives, (QList<milliseconds>{milliseconds(0), milliseconds(10100), milliseconds(20200)}));
        QCOMPARE(output, (QList<QByteArray>{"{\"type\":\"connected\"}\n"}));
    }

    // A frame that arrives while the read waits is taken at the end of that read's slice, not
    // after the whole 100 ms: the clock moves 10 ms a slice, the frame comes at 20 ms.
    void aFrameIsTakenWithinOneSliceOfTheRead()
    {
        test::FakeKeypadScript script;
        script.devices.push_back(test::FakeKeypadScript::n3());
        test::RecordedKeypad keypad(script);
        LineQueue lines;
        QByteArray frame = "{\"images\":[";
        for (int key = 0; key < 6; ++key)
            frame += (key ? ",\"" : "\"") + test::pngBytes(test::filled(8, 8, Qt::white)).toBase64() + '"';
        frame += "]}";
        keypad.onIdle = [&lines, &frame](milliseconds now) {
            if (now == milliseconds(20))
                lines.put(frame);
            if (now >= milliseconds(300))
                lines.close();
        };
        QList<QByteArray> output;
        OutputLines sink([&output](const QByteArray& line) { output.append(line); });
        HelperLoop(keypad.hid(), lines, sink, [&keypad] { return keypad.now(); }).run();

        QCOMPARE(output, (QList<QByteArray>{"{\"type\":\"connected\"}\n", "{\"type\":\"rendered\"}\n"}));
        const qsizetype commit = keypad.writes().indexOf(test::report("004352540000"
                                                                      "535450"));
        QVERIFY(commit > 0);
        QCOMPARE(keypad.writeTimes()[commit], milliseconds(20));
    }

    // The interface is opened once for the feature report and once for good: input and output
    // share that handle.
    void oneHandleServesBothDirections()
    {
        test::FakeKeypadScript script;
        script.devices.push_back(test::FakeKeypadScript::n3());
        script.inputReports.push_back(QByteArray("ACK\0\0\0\0\0\0\x02\x01", 11));
        test::RecordedKeypad keypad(script);
        LineQueue lines;
        keypad.onIdle = [&lines](milliseconds) { lines.close(); };
        QList<QByteArray> output;
        OutputLines sink([&output](const QByteArray& line) { output.append(line); });
        HelperLoop(keypad.hid(), lines, sink, [&keypad] { return keypad.now(); }).run();
        QCOMPARE(keypad.trace().count("open /dev/hidraw-n3"), 2);
        QCOMPARE(output.last(),
                 QByteArray("{\"gesture\":\"press\",\"index\":1,\"kind\":\"lcd\",\"type\":\"input\"}\n"));
    }
};

TAVRIN_TEST(HelperLoopTest)

#include "HelperLoopTest.moc"

// The keypad's output protocol, byte for byte on the fake device.

#include "keypad-helper/Tastrel/KeypadDevice.h"
#include "keypad-helper/Tastrel/KeyImageFormat.h"
#include "keypad-helper/Tastrel/TastrelError.h"
#include "tests/keypad-helper/RecordedKeypad.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::keypad;

namespace {

// These commands are spelled as they are written to the node: the leading 00 is the report ID
// byte, and test::report() fills the rest with zeros up to 1025 bytes.
const char* const dis = "004352540000"
                        "444953";
const char* const lig = "004352540000"
                        "4C4947"
                        "00000000";
const char* const connectCommand = "004352540000"
                                   "434F4E4E454354";
const char* const stp = "004352540000"
                        "535450";

test::FakeKeypadScript oneKeypad()
{
    test::FakeKeypadScript script;
    script.devices.push_back(test::FakeKeypadScript::n3());
    return script;
}

// The first of the three numbers is the protocol: 3 gives packets of 1024 bytes, 1 gives 512. In
// each test the keypad is declared before the device, so it is destroyed after it and its trace is
// still there when the device goes.
KeypadDevice connected(test::RecordedKeypad& keypad)
{
    return KeypadDevice::connect(keypad.hid(), keypad.state().script.devices.front(), 3, 9, 3);
}

// Bytes 0 .. size-1 of a counting pattern.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    // The values run 3, 10, 17 and so on, wrapping at 256: index 36 gives 255 and index 37 gives
    // 6. As 7 is odd, all 256 values come up before the first repeats, so a piece cut one byte too
    // early or too late does not compare equal.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

} // namespace

// Every test builds its own RecordedKeypad, so traces never mix. Expected writes include the two
// initialisation reports, dis and lig, unless a test skips them with mid(2). A write that the
// script makes fail leaves no entry in the trace.
class KeypadDeviceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void connectReadsFeatureReportOneOnAHandleOfItsOwn()
    {
        test::RecordedKeypad keypad(oneKeypad());
        const KeypadDevice device = connected(keypad);
        // Feature report 1 is read on a first handle, which is closed before the working handle
        // opens. The device is still alive at this comparison, so the trace ends with an open and
        // not with a close.
        QCOMPARE(
            keypad.trace(),
            (QList<QByteArray>{"open /dev/hidraw-n3", "feature 1 20", "close /dev/hidraw-n3", "open /dev/hidraw-n3"}));
        QCOMPARE(device.serialNumber(), QStringLiteral("N3-0001"));
        QCOMPARE(device.packetSize(), 1024);
        // The report ID comes first, then the firmware's text.
        QCOMPARE(device.featureText(), QStringLiteral("\x01N3 v1.2.3"));
    }

    void packetsAreHalfAsLongForTheFirstProtocol()
    {
        test::RecordedKeypad keypad(oneKeypad());
        KeypadDevice device = KeypadDevice::connect(keypad.hid(), keypad.state().script.devices.front(), 1, 9, 3);
        device.flush();
        // 513 is one report ID byte plus a packet of 512. Only the last write is checked, so the
        // test does not depend on what goes out before it.
        QCOMPARE(keypad.writes().last().size(), 513);
    }

    void aDeviceWithoutSerialNumberIsRefused()
    {
        test::FakeKeypadScript script;
        script.devices.push_back(test::FakeKeypadScript::n3("/dev/hidraw-n3", std::nullopt));
        test::RecordedKeypad keypad(script);
        try {
            connected(keypad);
            QFAIL("connected to a keypad without serial number");
        } catch (const TastrelError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("InvalidDeviceError"));
        }
    }

    void anOpenFailureIsAHidError()
    {
        test::FakeKeypadScript script = oneKeypad();
        // The failure is keyed by the node's path, and its text has to come back unchanged inside
        // HidError(...).
        script.openFailures.insert("/dev/hidraw-n3", QStringLiteral("open /dev/hidraw-n3: Permission denied"));
        test::RecordedKeypad keypad(script);
        try {
            connected(keypad);
            QFAIL("opened a node that refuses");
        } catch (const TastrelError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("HidError(open /dev/hidraw-n3: Permission denied)"));
        }
    }

    void theFirstKeepAliveInitialisesTheSecondOnlyConnects()
    {
        test::RecordedKeypad keypad(oneKeypad());
        KeypadDevice device = connected(keypad);
        device.keepAlive();
        device.keepAlive();
        // The first call sends dis, lig and the connect command, the second the connect command
        // alone: four reports in all.
        QCOMPARE(keypad.writes(),
                 (QList<QByteArray>{test::report(dis), test::report(lig), test::report(connectCommand),
                                    test::report(connectCommand)}));
    }

    void aFailedInitialisationIsNotRepeated()
    {
        test::FakeKeypadScript script = oneKeypad();
        // Writes are counted from 1, so the one that fails here is dis, the first report of the
        // initialisation.
        script.failingWrite = 1;
        script.writeFailure = QStringLiteral("output report: No such device");
        test::RecordedKeypad keypad(script);
        KeypadDevice device = connected(keypad);
        QVERIFY_THROWS_EXCEPTION(TastrelError, device.keepAlive());
        // The device counts as initialised even though dis failed: this call goes straight to the
        // connect command, and neither dis nor lig is sent again.
        device.keepAlive();
        QCOMPARE(keypad.writes(), (QList<QByteArray>{test::report(connectCommand)}));
    }

    void anImageGoesOutAsHeaderAndPiecesOfAPacket()
    {
        test::RecordedKeypad keypad(oneKeypad());
        KeypadDevice device = connected(keypad);
        device.initialize();
        const QByteArray image = pattern(3000);
        device.writeImage(4, image);
        device.flush();
        // Skips dis and lig, which initialize() sent. The five writes left are one header, three
        // pieces and the commit.
        const QList<QByteArray> writes = keypad.writes().mid(2);
        QCOMPARE(writes.size(), 5);
        // 3000 = 0x0BB8; key 4 is announced as 5.
        QCOMPARE(writes[0],
                 test::report("004352540000"
                              "424154"
                              "0000"
                              "0BB8"
                              "05"));
        QCOMPARE(writes[1], QByteArray(1, '\0') + image.mid(0, 1024));
        QCOMPARE(writes[2], QByteArray(1, '\0') + image.mid(1024, 1024));
        // After two full pieces, 3000 - 2048 = 952 bytes remain. The last piece is filled with 72
        // zeros to 1024, because each report goes out at full length; the length in the header
        // tells where the image ends.
        QCOMPARE(writes[3], QByteArray(1, '\0') + image.mid(2048, 952) + QByteArray(72, '\0'));
        QCOMPARE(writes[4], test::report(stp));
    }

    void anEmptyFlushSendsOnlyTheCommit()
    {
        test::RecordedKeypad keypad(oneKeypad());
        KeypadDevice device = connected(keypad);
        device.initialize();
        device.flush();
        QCOMPARE(keypad.writes().mid(2), (QList<QByteArray>{test::report(stp)}));
    }

    void theLaterImageOfAKeyWins()
    {
        test::RecordedKeypad keypad(oneKeypad());
        KeypadDevice device = connected(keypad);
        device.initialize();
        // writeImage() only keeps the image until flush(), one for each key. The second call
        // replaces the first, so "first" never reaches the keypad, and the header gives length 6
        // for "second" and 01 for key 0.
        device.writeImage(0, QByteArray("first"));
        device.writeImage(0, QByteArray("second"));
        device.flush();
        QCOMPARE(keypad.writes().mid(2),
                 (QList<QByteArray>{test::report("004352540000"
                                                 "424154"
                                                 "0000"
                                                 "0006"
                                                 "01"),
                                    test::report("00"
                                                 "7365636f6e64"),
                                    test::report(stp)}));
    }

    void everyKeptImageIsUploadedOnceWhateverTheOrder()
    {
        test::RecordedKeypad keypad(oneKeypad());
        KeypadDevice device = connected(keypad);
        device.initialize();
        device.writeImage(5, QByteArray("f"));
        device.writeImage(2, QByteArray("c"));
        device.flush();
        device.flush();
        const QList<QByteArray> writes = keypad.writes().mid(2);
        QCOMPARE(writes.size(), 6);
        // The order in which flush() takes the keys is left open, so the uploads are compared as a
        // set. Joining each header to the write after it still proves that key 5 (sent as 06) goes
        // with "f" and key 2 (sent as 03) with "c".
        QSet<QByteArray> uploads{writes[0] + writes[1], writes[2] + writes[3]};
        QCOMPARE(uploads,
                 (QSet<QByteArray>{test::report("004352540000"
                                                "424154"
                                                "0000"
                                                "0001"
                                                "06")
                                       + test::report("0066"),
                                   test::report("004352540000"
                                                "424154"
                                                "0000"
                                                "0001"
                                                "03")
                                       + test::report("0063")}));
        QCOMPARE(writes[4], test::report(stp));
        // The second flush finds nothing kept.
        QCOMPARE(writes[5], test::report(stp));
    }

    void aFailedUploadLeavesNothingKept()
    {
        test::FakeKeypadScript script = oneKeypad();
        // Writes 1 and 2 are dis and lig from initialize(), so the third is the header of
        // whichever image goes first.
        script.failingWrite = 3; // the first BAT header
        script.writeFailure = QStringLiteral("output report: No such device");
        test::RecordedKeypad keypad(script);
        KeypadDevice device = connected(keypad);
        device.initialize();
        device.writeImage(0, QByteArray("a"));
        device.writeImage(1, QByteArray("b"));
        try {
            device.flush();
            QFAIL("the upload did not fail");
        } catch (const TastrelError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("HidError(output report: No such device)"));
        }
        // The failed flush() dropped both images, including the one it had not reached, and
        // stopped before its commit. This flush therefore sends the commit alone; images kept
        // after a failure would show up here as further uploads.
        device.flush();
        QCOMPARE(keypad.writes().mid(2), (QList<QByteArray>{test::report(stp)}));
    }

    void setButtonImageConvertsForTheKey()
    {
        test::RecordedKeypad keypad(oneKeypad());
        KeypadDevice device = connected(keypad);
        // There is no initialize() here: the device sends dis and lig by itself before the upload,
        // which the first comparison below checks.
        device.setButtonImage(3, n3KeyFormat, test::filled(120, 80, Qt::red));
        device.flush();
        const QList<QByteArray> writes = keypad.writes();
        QCOMPARE(writes.mid(0, 2), (QList<QByteArray>{test::report(dis), test::report(lig)}));
        const QByteArray header = writes[2];
        // The header is laid out as 11 fixed bytes, the image length in bytes 11 and 12 with the
        // high byte first, and the key plus one in byte 13. The length depends on the JPEG
        // encoder, so it is read back and not compared with a constant.
        QCOMPARE(header.left(11),
                 QByteArray::fromHex("004352540000"
                                     "424154"
                                     "0000"));
        QCOMPARE(header[13], char(4));
        // The casts to uchar matter where char is signed: a length byte of 0x80 or more would
        // otherwise turn negative and spoil the sum.
        const int length = (uchar(header[11]) << 8) | uchar(header[12]);
        QByteArray pieces;
        // The pieces lie between the first three writes (dis, lig, header) and the final commit,
        // hence size - 4. Dropping each report ID byte before joining them gives back the image
        // with its zero padding.
        for (const QByteArray& piece : writes.mid(3, writes.size() - 4))
            pieces += piece.mid(1);
        // Rounds up to whole packets: 1024 bytes need one piece, 1025 need two.
        QCOMPARE(writes.size() - 4, (length + 1023) / 1024);
        const QByteArray jpeg = pieces.left(length);
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        // The source is 120 by 80, so this shows that the image was brought to the key's 60 by 60
        // before encoding.
        QCOMPARE(QImage::fromData(jpeg, "JPEG").size(), QSize(60, 60));
    }
};

TAVRIN_TEST(KeypadDeviceTest)

#include "KeypadDeviceTest.moc"

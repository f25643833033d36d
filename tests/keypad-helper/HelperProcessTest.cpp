// The line protocol of brummholt-n3, end to end: the program's test build over its standard
// input and output, on the fake keypad that records every output report.

#include "tests/keypad-helper/HelperProcess.h"
#include "tests/keypad-helper/RecordedKeypad.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QByteArray connectedLine = "{\"type\":\"connected\"}";
const QByteArray renderedLine = "{\"type\":\"rendered\"}";
// The trace lists calls in order, so these four entries also pin that the node is closed after the
// feature request before it is opened again.
const QByteArray featureAndOpen[] = {"open /dev/hidraw-n3", "feature 1 20", "close /dev/hidraw-n3",
                                     "open /dev/hidraw-n3"};
// A 1 × 1 GIF.
const QByteArray gif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

test::FakeKeypadScript n3Attached()
{
    test::FakeKeypadScript script;
    script.devices.push_back(test::FakeKeypadScript::n3());
    return script;
}

// Indexed by key number: the colour an upload shows tells whether its image went to the right key.
const QColor keyColours[6] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

QStringList keyImages()
{
    // At 90 × 90 the images are larger than the 60 × 60 pictures that reach the keys, so each
    // frame goes through the resizing as well.
    QStringList images;
    for (const QColor& colour : keyColours)
        images.append(QString::fromLatin1(test::pngBytes(test::filled(90, 90, colour)).toBase64()));
    return images;
}

QByteArray frameLine(const QStringList& images)
{
    // The images are joined without any escaping, which works because Base64 text holds no quotes
    // or backslashes. The line feed is part of the result, so frames can be strung together as
    // they are.
    return "{\"images\":[\"" + images.join(QStringLiteral("\",\"")).toLatin1() + "\"]}\n";
}

QByteArray frameWithFourth(const QString& fourth)
{
    // Only the image of key 3 is replaced. The three before it stay good, so a helper that
    // uploaded while still checking would be caught by the uploads it had already made.
    QStringList images = keyImages();
    images[3] = fourth;
    return frameLine(images);
}

// The key (0 to 5) and JPEG bytes of every image the trace uploads, checked piece by piece.
struct Upload {
    int key = -1;
    QByteArray jpeg;
};
QList<Upload> uploads(const QList<QByteArray>& writes)
{
    // The prefix is 11 bytes long, so the fields of an upload header follow from byte 11 on: two
    // bytes of length, high byte first, then the key counted from 1.
    const QByteArray bat = QByteArray::fromHex("004352540000"
                                               "424154"
                                               "0000");
    QList<Upload> found;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        if (!writes[i].startsWith(bat))
            continue;
        const int length = (uchar(writes[i][11]) << 8) | uchar(writes[i][12]);
        QByteArray bytes;
        // Each piece carries 1024 image bytes after its first byte. A length of 1500 gives (1500 +
        // 1023) / 1024 = 2 pieces, 2048 bytes, which are cut back to 1500 below. value() yields an
        // empty array past the end, so a trace that stops early gives a short image instead of an
        // access out of range.
        for (int piece = 0; piece < (length + 1023) / 1024; ++piece)
            bytes += writes.value(i + 1 + piece).mid(1);
        found.append({uchar(writes[i][13]) - 1, bytes.left(length)});
    }
    return found;
}

QByteArray keyReport(uchar code, uchar state)
{
    // The length is passed because the text holds zero bytes, at the first of which a plain C
    // string would end. The code lands at byte 9 and the state at byte 10; 9 + 1 + 1 + 501 makes a
    // report of 512 bytes.
    QByteArray bytes("ACK\0\0\0\0\0\0", 9);
    bytes.append(char(code));
    bytes.append(char(state));
    bytes.append(QByteArray(501, '\0'));
    return bytes;
}

} // namespace

// Lets a script be a column of test data. The macro specialises a Qt template, so it has to stand
// outside every namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(tavrin::test::FakeKeypadScript)

class HelperProcessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aClosedInputStillConnectsThenEnds()
    {
        // Nothing is sent before the input closes, so the helper finds the end of input at once
        // and still has to go through the whole start.
        const auto helper = test::helperRun(n3Attached(), {});
        QCOMPARE(helper->lines(), (QList<QByteArray>{connectedLine}));
        QCOMPARE(helper->exitCode(), 0);
        // Only the first four entries are compared, since the output reports follow them in the
        // same trace.
        QCOMPARE(helper->trace().mid(0, 4), QList<QByteArray>(std::begin(featureAndOpen), std::end(featureAndOpen)));
        // The whole list is compared: without a frame, these three reports are all the keypad
        // gets, and in this order.
        QCOMPARE(helper->writes(),
                 (QList<QByteArray>{test::report("004352540000"
                                                 "444953"),
                                    test::report("004352540000"
                                                 "4C4947"
                                                 "00000000"),
                                    test::report("004352540000"
                                                 "434F4E4E454354")}));
    }

    void aFrameReachesEveryKeyAndIsCommitted()
    {
        const auto helper = test::helperRun(n3Attached(), frameLine(keyImages()));
        QCOMPARE(helper->lines(), (QList<QByteArray>{connectedLine, renderedLine}));
        QCOMPARE(helper->exitCode(), 0);
        const QList<QByteArray> writes = helper->writes();
        // The commit has to come after the last piece of the last image, hence the check on the
        // final report rather than on any report.
        QCOMPARE(writes.last(),
                 test::report("004352540000"
                              "535450"));
        QSet<int> keys;
        for (const Upload& upload : uploads(writes)) {
            keys.insert(upload.key);
            // Decodes the picture again from the pieces put together by uploads(), so a wrong
            // length or a lost piece shows up here too.
            const QImage shown = QImage::fromData(upload.jpeg, "JPEG");
            QCOMPARE(shown.size(), QSize(60, 60));
            const QColor expected = keyColours[upload.key];
            // JPEG does not keep colours exactly, so each channel may be off by up to 15. Every
            // picture has a single colour, which makes its centre stand for the whole whatever way
            // it was turned.
            const QColor centre = shown.pixelColor(30, 30);
            QVERIFY2(std::abs(centre.red() - expected.red()) < 16 && std::abs(centre.green() - expected.green()) < 16
                         && std::abs(centre.blue() - expected.blue()) < 16,
                     qPrintable(QStringLiteral("key %1 shows %2").arg(upload.key).arg(centre.name())));
        }
        // A set, because the order in which the keys are served does not matter here.
        QCOMPARE(keys, (QSet<int>{0, 1, 2, 3, 4, 5}));
        // 1025 is the leading byte plus the 1024 that uploads() takes from each piece; short
        // commands have to be filled up to the same size.
        for (const QByteArray& report : writes)
            QCOMPARE(report.size(), 1025);
    }

    void queuedFramesAreAllRenderedBeforeTheEnd()
    {
        const QByteArray frame = frameLine(keyImages());
        // All three frames and the end of input arrive together. Three rendered lines show that
        // the end of input does not discard frames still waiting and that equal frames are not
        // merged into one.
        const auto helper = test::helperRun(n3Attached(), frame + frame + frame);
        QCOMPARE(helper->lines(), (QList<QByteArray>{connectedLine, renderedLine, renderedLine, renderedLine}));
        QCOMPARE(helper->exitCode(), 0);
    }

    void linesThatAreNoFrameAreDropped_data()
    {
        QTest::addColumn<QByteArray>("line");
        // One image too few and one too many: a wrong count makes the whole line void, it is
        // neither filled up nor cut to six.
        QStringList five = keyImages();
        five.removeLast();
        QStringList seven = keyImages();
        seven.append(seven.first());
        QTest::newRow("not JSON") << QByteArray("hello\n");
        QTest::newRow("empty") << QByteArray("\n");
        QTest::newRow("no images") << QByteArray("{\"frame\":[]}"
                                                 "\n");
        QTest::newRow("five images") << frameLine(five);
        QTest::newRow("seven images") << frameLine(seven);
        QTest::newRow("a number for an image") << QByteArray("{\"images\":[1,2,3,4,5,6]}"
                                                             "\n");
        // The object itself is complete and valid here; the text after its closing brace alone
        // makes the line no frame.
        QTest::newRow("trailing text") << frameLine(keyImages()).replace("]}\n", "]} x\n");
    }
    void linesThatAreNoFrameAreDropped()
    {
        QFETCH(QByteArray, line);
        // A good frame follows each bad line. A single rendered line and six uploads then show
        // both that the bad line drew nothing and that it did not stop the helper from reading on.
        const auto helper = test::helperRun(n3Attached(), line + frameLine(keyImages()));
        QCOMPARE(helper->lines(), (QList<QByteArray>{connectedLine, renderedLine}));
        QCOMPARE(helper->exitCode(), 0);
        QCOMPARE(uploads(helper->writes()).size(), 6);
    }

    // A frame cut anywhere, a last line without its line feed, Windows line ends.
    void framesArriveInAnyPieces_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        const QByteArray frame = frameLine(keyImages());
        QTest::newRow("cut in the middle") << QList<QByteArray>{frame.left(1000), frame.mid(1000)};
        // The line feed arrives alone, so the helper has to hold a complete object back until the
        // line is ended.
        QTest::newRow("cut before the line feed") << QList<QByteArray>{frame.chopped(1), "\n"};
        // The offsets join up: 1 + 2 = 3, 3 + 500 = 503, 503 + 4096 = 4599, 4599 + 1 = 4600, so no
        // byte is lost or sent twice. A cut past the end of the frame gives an empty chunk, which
        // changes nothing.
        QTest::newRow("in 7 pieces") << QList<QByteArray>{frame.left(1),        frame.mid(1, 2),    frame.mid(3, 500),
                                                          frame.mid(503, 4096), frame.mid(4599, 1), frame.mid(4600),
                                                          QByteArray()};
        // Nothing but the closing of the input in finish() ends this line, and it still counts as
        // a frame.
        QTest::newRow("no line feed at the end") << QList<QByteArray>{frame.chopped(1)};
        QTest::newRow("carriage return") << QList<QByteArray>{frame.chopped(1) + "\r\n"};
    }
    void framesArriveInAnyPieces()
    {
        QFETCH(QList<QByteArray>, chunks);
        test::HelperProcess helper(n3Attached());
        // The chunks are written one by one, though a pipe may still join neighbours before the
        // helper reads them; the result has to be the same either way.
        helper.write(chunks);
        QVERIFY(helper.finish());
        QCOMPARE(helper.lines(), (QList<QByteArray>{connectedLine, renderedLine}));
        QCOMPARE(helper.exitCode(), 0);
    }

    // Like every other failure: one error line, then exit 1.
    void aLineThatIsNotUtf8EndsTheHelper()
    {
        const QByteArray frame = frameLine(keyImages());
        // C3 opens a two-byte sequence and "(" cannot continue one, so the line is not valid
        // UTF-8. The frame before it is rendered; the one after it must not be, as the error ends
        // the helper.
        const auto helper = test::helperRun(n3Attached(), frame + "\xC3(\n" + frame);
        QCOMPARE(helper->lines(),
                 (QList<QByteArray>{connectedLine, renderedLine,
                                    "{\"message\":\"input is not UTF-8\",\"type\":\"error\"}"}));
        QCOMPARE(helper->exitCode(), 1);
    }

    // A frame line past the cap is dropped whole, though the images it holds would do; the next
    // frame is shown.
    void aLinePastTheCapIsDropped()
    {
        // Takes off the opening brace, so that the images can follow the padding as a second
        // member of one valid object.
        const QByteArray images = frameLine(keyImages()).mid(1);
        // 4 << 20 is 4,194,304 bytes of padding, and the images come on top. The line is sound
        // JSON with six good images, so its length is the only ground for dropping it.
        const QByteArray tooLong = "{\"pad\":\"" + QByteArray(4 << 20, 'p') + "\"," + images;
        const auto helper = test::helperRun(n3Attached(), tooLong + frameLine(keyImages()));
        QCOMPARE(helper->lines(), (QList<QByteArray>{connectedLine, renderedLine}));
        QCOMPARE(helper->exitCode(), 0);
        // Six uploads are those of the second frame alone; twelve would mean that the long line
        // was drawn as well.
        QCOMPARE(uploads(helper->writes()).size(), 6);
    }

    void aBadImageEndsTheHelperBeforeAnyUpload_data()
    {
        QTest::addColumn<QString>("fourth");
        QTest::addColumn<QByteArray>("errorLine");
        const QByteArray png = test::pngBytes(test::filled(10, 10, Qt::white));
        // One byte over a multiple of three: the text ends in "==", left out here.
        QByteArray oneOver = png;
        // Adds at most two zero bytes. With 100 bytes the remainder is 1 and the Base64 text has
        // 136 characters; without its two padding signs 134 are left, which 4 does not divide.
        while (oneOver.size() % 3 != 1)
            oneOver.append('\0');
        const QString unpadded = QString::fromLatin1(oneOver.toBase64()).chopped(2);
        // Four characters, so the length is in order and the symbol at offset 1 is what gets
        // reported.
        QTest::newRow("not Base64") << QStringLiteral(
            "a*bc") << QByteArray("{\"message\":\"Invalid Base64: invalid symbol at offset 1\",\"type\":\"error\"}");
        // The message names the length of the text as it was sent, so the expected line is worked
        // out from the same string.
        QTest::newRow("padding left out") << unpadded
                                          << QByteArray("{\"message\":\"Invalid Base64: length ")
                + QByteArray::number(unpadded.size()) + " is not a multiple of 4\",\"type\":\"error\"}";
        // A format that is recognised but not accepted is named in the message; the next row,
        // where no format is recognised, gets the message without a name.
        QTest::newRow("a GIF") << QString::fromLatin1(gif.toBase64())
                               << QByteArray("{\"message\":\"Unsupported image format: gif\",\"type\":\"error\"}");
        QTest::newRow("not a picture") << QString::fromLatin1(QByteArray("plain text, no picture").toBase64())
                                       << QByteArray("{\"message\":\"Unsupported image format\",\"type\":\"error\"}");
        // 1,2xx bytes that would decode into 300,000 pixels, far more than a key of 60 × 60 needs.
        QTest::newRow("1 x 300000 pixels")
            << QString::fromLatin1(test::pngBytes(test::filled(1, 300000, Qt::white)).toBase64())
            << QByteArray("{\"message\":\"image too large\",\"type\":\"error\"}");
        // The zero bytes fill the small PNG up to one byte more than the 200,000 that
        // aPictureOfTwoHundredThousandBytesIsShown() expects to pass. Together the two tests fix
        // the limit to the byte, counted after the Base64 is decoded.
        QTest::newRow("200001 bytes") << QString::fromLatin1(
            QByteArray(png + QByteArray(200001 - png.size(), '\0')).toBase64())
                                      << QByteArray("{\"message\":\"image too large\",\"type\":\"error\"}");
    }
    void aBadImageEndsTheHelperBeforeAnyUpload()
    {
        QFETCH(QString, fourth);
        QFETCH(QByteArray, errorLine);
        const auto helper = test::helperRun(n3Attached(), frameWithFourth(fourth));
        // The connected line still comes first: the start went well and only the frame was at
        // fault.
        QCOMPARE(helper->lines(), (QList<QByteArray>{connectedLine, errorLine}));
        QCOMPARE(helper->exitCode(), 1);
        // Images 0 to 2 are good, so no upload at all means that the whole frame is checked before
        // the first key is written.
        QVERIFY(uploads(helper->writes()).isEmpty());
        QCOMPARE(helper->writes().size(), 3); // DIS, LIG, CONNECT
    }

    void aPictureOfTwoHundredThousandBytesIsShown()
    {
        // The picture has only 100 pixels, so the number of bytes is all that brings it to the
        // limit.
        const QByteArray png = test::pngBytes(test::filled(10, 10, Qt::white));
        const auto helper = test::helperRun(
            n3Attached(),
            frameWithFourth(QString::fromLatin1(QByteArray(png + QByteArray(200000 - png.size(), '\0')).toBase64())));
        QCOMPARE(helper->lines(), (QList<QByteArray>{connectedLine, renderedLine}));
    }

    void startFailuresAreOneErrorLine_data()
    {
        QTest::addColumn<test::FakeKeypadScript>("script");
        QTest::addColumn<QByteArray>("errorLine");
        QTest::newRow("nothing attached")
            << test::FakeKeypadScript{} << QByteArray("{\"message\":\"N3 not found\",\"type\":\"error\"}");
        test::FakeKeypadScript otherUsage;
        otherUsage.devices.push_back(test::FakeKeypadScript::n3());
        // Everything but the usage page matches, so a keypad interface with another usage page
        // must not be taken for the one the helper drives.
        otherUsage.devices.back().usagePage = 0x0001;
        QTest::newRow("another interface of the keypad")
            << otherUsage << QByteArray("{\"message\":\"N3 not found\",\"type\":\"error\"}");
        test::FakeKeypadScript noSerial;
        noSerial.devices.push_back(test::FakeKeypadScript::n3("/dev/hidraw-n3", std::nullopt));
        QTest::newRow("no serial number")
            << noSerial << QByteArray("{\"message\":\"InvalidDeviceError\",\"type\":\"error\"}");
        test::FakeKeypadScript refused = n3Attached();
        // The failure is tied to the path. The helper's line carries this text unchanged inside
        // "HidError(...)".
        refused.openFailures.insert(
            "/dev/hidraw-n3", QStringLiteral("Failed to open a device with path '/dev/hidraw-n3': Permission denied"));
        QTest::newRow("node not readable") << refused
                                           << QByteArray("{\"message\":\"HidError(Failed to open a device with path "
                                                         "'/dev/hidraw-n3': Permission denied)\",\"type\":\"error\"}");
        test::FakeKeypadScript unplugged = n3Attached();
        // Writes are counted from 1, so the second of the three start reports fails and the
        // connected line is never reached.
        unplugged.failingWrite = 2;
        unplugged.writeFailure = QStringLiteral("output report: No such device");
        test::FakeKeypadScript replugged = n3Attached();
        // emplace() first makes the second listing exist, then the keypad is added to it. The path
        // is the usual one and the serial number is N3-0002; the expected error shows that finding
        // the same path again is not enough.
        replugged.relisted.emplace().push_back(test::FakeKeypadScript::n3("/dev/hidraw-n3", QStringLiteral("N3-0002")));
        QTest::newRow("another keypad by the time the input is looked up")
            << replugged << QByteArray("{\"message\":\"N3 input not found\",\"type\":\"error\"}");
        QTest::newRow("gone while initialising")
            << unplugged << QByteArray("{\"message\":\"HidError(output report: No such device)\",\"type\":\"error\"}");
    }
    void startFailuresAreOneErrorLine()
    {
        QFETCH(test::FakeKeypadScript, script);
        QFETCH(QByteArray, errorLine);
        // Standard input stays open: the failure alone ends the helper.
        test::HelperProcess helper(script);
        QVERIFY(helper.waitForLines(1));
        // The error line stands alone: none of these cases may report a connection first.
        QCOMPARE(helper.lines(), (QList<QByteArray>{errorLine}));
        QVERIFY(helper.finish());
        QCOMPARE(helper.exitCode(), 1);
    }

    // Standard output that takes nothing (a full disk): the helper ends at once, no line.
    void anOutputThatCannotBeWrittenEndsTheHelper()
    {
        // On Linux every write to /dev/full fails with "no space left on device", so already the
        // connected line cannot be delivered.
        test::HelperProcess helper(n3Attached(), QStringLiteral("/dev/full"));
        QVERIFY(helper.finish());
        // An exit code means something only after a normal end, so a crash is ruled out first.
        QVERIFY(!helper.crashed());
        // Code 2 sets this end apart from the failures that could still be reported on standard
        // output, which give 1.
        QCOMPARE(helper.exitCode(), 2);
    }

    void everyDecodedReportIsOneInputLine()
    {
        test::FakeKeypadScript script = n3Attached();
        // Six reports, three of which give no line: the release of the key, the report of 10 bytes
        // that lacks its state, and the one that starts with ACJ. The turn of a dial counts
        // although its state is 0.
        script.inputReports = {keyReport(0x01, 1),
                               keyReport(0x01, 0),
                               QByteArray("ACK\0\0\0\0\0\0\x01", 10),
                               QByteArray("ACJ\0\0\0\0\0\0\x01\x01", 11),
                               keyReport(0x51, 0),
                               keyReport(0x34, 1)};
        test::HelperProcess helper(script);
        // The input may be closed only once the connected line and the three events are there;
        // closed earlier, the helper could end before it has read every report.
        QVERIFY(helper.waitForLines(4));
        QVERIFY(helper.finish());
        // The lines are compared as text, so the order of the members inside each object counts
        // too.
        QCOMPARE(
            helper.lines(),
            (QList<QByteArray>{connectedLine, "{\"gesture\":\"press\",\"index\":0,\"kind\":\"lcd\",\"type\":\"input\"}",
                               "{\"gesture\":\"right\",\"index\":0,\"kind\":\"dial\",\"type\":\"input\"}",
                               "{\"gesture\":\"press\",\"index\":2,\"kind\":\"dial\",\"type\":\"input\"}"}));
        QCOMPARE(helper.exitCode(), 0);
    }

    void anUnpluggedKeypadEndsTheHelper()
    {
        test::FakeKeypadScript script = n3Attached();
        script.inputReports = {keyReport(0x25, 1)};
        // The failure comes after the listed report, as the press line ahead of the error line
        // shows: what was read before the keypad went away is still passed on.
        script.readFailure = QStringLiteral("input report: No such device");
        test::HelperProcess helper(script);
        // Waits with the input still open, so that the read failure and not the end of input is
        // what ends the helper.
        QVERIFY(helper.waitForLines(3));
        QVERIFY(helper.finish());
        // A read failure reaches the error line as it is, while a failed write is wrapped in
        // "HidError(...)".
        QCOMPARE(helper.lines(),
                 (QList<QByteArray>{connectedLine,
                                    "{\"gesture\":\"press\",\"index\":0,\"kind\":\"button\",\"type\":\"input\"}",
                                    "{\"message\":\"input report: No such device\",\"type\":\"error\"}"}));
        QCOMPARE(helper.exitCode(), 1);
    }

    void aFailedUploadEndsTheHelper()
    {
        test::FakeKeypadScript script = n3Attached();
        script.failingWrite = 5; // DIS, LIG, CONNECT, the first header, its first piece
        script.writeFailure = QStringLiteral("output report: Broken pipe");
        // Write 5 lies inside the first upload, so the connected line is out already but the frame
        // is not finished, and no rendered line may follow.
        const auto helper = test::helperRun(script, frameLine(keyImages()));
        QCOMPARE(helper->lines(),
                 (QList<QByteArray>{connectedLine,
                                    "{\"message\":\"HidError(output report: Broken pipe)\",\"type\":\"error\"}"}));
        QCOMPARE(helper->exitCode(), 1);
        // After a failed piece the commit must not be sent, or the keypad would be told to show a
        // frame that is incomplete.
        QVERIFY(!helper->writes().contains(test::report("004352540000"
                                                        "535450")));
    }
};

TAVRIN_TEST(HelperProcessTest)

#include "HelperProcessTest.moc"

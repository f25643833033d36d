// brummholt-n3 itself, on hidapi's hidraw backend, against a virtual N3 the kernel's uhid
// driver makes. Machines without /dev/uhid (no uhid module, or a container that does not pass it
// through) cannot run it; the test then says so. It is not part of CI for that reason (see
// CMakeLists.txt): CI fails on a skipped test.

#include "tests/keypad-helper/Uhid/UhidKeypad.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace tavrin;

namespace {

QByteArray padded(const char* hex)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    return bytes + QByteArray(1025 - bytes.size(), '\0');
}

} // namespace

class UhidKeypadTest : public QObject {
    Q_OBJECT

    QProcess m_helper;
    QByteArray m_output;

    // Serves the keypad until the helper's output holds `line` or 20 s have passed.
    bool serveUntil(test::UhidKeypad& keypad, const QByteArray& line)
    {
        const QDeadlineTimer deadline(20000);
        while (!m_output.contains(QByteArray(line + '\n')) && !deadline.hasExpired()
               && m_helper.state() == QProcess::Running) {
            keypad.serve(20);
            m_helper.waitForReadyRead(20);
            m_output += m_helper.readAllStandardOutput();
        }
        return m_output.contains(QByteArray(line + '\n'));
    }

private Q_SLOTS:
    void theHelperDrivesAVirtualKeypadThroughHidraw()
    {
        if (!QFile::exists(QStringLiteral("/dev/uhid")))
            QSKIP("no /dev/uhid here: the kernel's uhid module is not loaded (modprobe uhid) or the container "
                  "does not pass the device through, so no virtual keypad can be added");
        test::UhidKeypad keypad(QStringLiteral("UHID-N3-1"));
        QVERIFY2(keypad.created(), qPrintable(keypad.error()));
        // The kernel starts the device and makes its hidraw node before the helper looks.
        keypad.serve(500);

        m_helper.setStandardErrorFile(QProcess::nullDevice());
        m_helper.start(test::buildDir() + QStringLiteral("/Tavrin/brummholt-n3"), {});
        QVERIFY(m_helper.waitForStarted());
        QVERIFY2(serveUntil(keypad, R"({"type":"connected"})"), m_output.constData());
        keypad.serve(200);
        QCOMPARE(keypad.featureReads(), 1);
        QCOMPARE(keypad.outputs().mid(0, 3),
                 (QList<QByteArray>{padded("004352540000444953"), padded("0043525400004C494700000000"),
                                    padded("004352540000434F4E4E454354")}));

        QByteArray press("ACK\0\0\0\0\0\0\x01\x01", 11);
        keypad.sendInput(press + QByteArray(512 - press.size(), '\0'));
        QVERIFY2(serveUntil(keypad, R"({"gesture":"press","index":0,"kind":"lcd","type":"input"})"),
                 m_output.constData());

        m_helper.closeWriteChannel();
        QVERIFY(m_helper.waitForFinished(10000));
        QCOMPARE(m_helper.exitCode(), 0);
    }
};

TAVRIN_TEST(UhidKeypadTest)

#include "UhidKeypadTest.moc"

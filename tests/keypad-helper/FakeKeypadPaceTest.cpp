#include "tests/keypad-helper/HelperProcess.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The fake keypad's paced presses, on which the press benchmark times the bridge: each report
// comes no sooner than the pace after the one before, and the trace tells when.
class FakeKeypadPaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pacedReportsComeApart()
    {
        test::FakeKeypadScript script;
        script.devices = {test::FakeKeypadScript::n3()};
        QByteArray press("ACK\0\0\0\0\0\0\x51\0", 11);
        press.append(QByteArray(501, '\0'));
        script.inputReports = {press, press, press};
        script.paceMs = 40;
        QCOMPARE(test::FakeKeypadScript::parse(script.text()).paceMs, 40);
        test::HelperProcess helper(script);
        QVERIFY(helper.waitForLines(4)); // connected, three inputs
        QVERIFY(helper.finish());
        QList<qint64> played;
        for (const QByteArray& entry : helper.trace())
            if (entry.startsWith("played "))
                played << entry.mid(7).toLongLong();
        QCOMPARE(played.size(), 3);
        for (qsizetype i = 1; i < played.size(); ++i)
            QVERIFY2(played[i] - played[i - 1] >= 40'000'000, qPrintable(QString::number(played[i] - played[i - 1])));
    }
};

TAVRIN_TEST(FakeKeypadPaceTest)
#include "FakeKeypadPaceTest.moc"

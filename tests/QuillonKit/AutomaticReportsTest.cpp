/*
 * Pins the pure functions of automaticReports, which decide whether a message is a plain network
 * failure, build the signature of a crash, and turn errors and crashes into a BugReportInput. They
 * are called directly with text and keep no state between calls here, so the tests can run in any
 * order.
 */
#include "QuillonKit/Crash/AutomaticReports.h"
#include "tests/support/TestRegistry.h"

#include "common/Json.h"

#include <QtTest>

using namespace tavrin::quillon;

class AutomaticReportsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The whole message must match a known text after the outer white space, the letter case and
    // one final full stop are set aside. "The request timed out.." still has a full stop after one
    // is removed and so fails, as does a known text with more words behind it.
    void onlyKnownNetworkFailuresCount_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("network");
        QTest::newRow("as listed") << u"failed to fetch"_qs << true;
        QTest::newRow("letter case") << u"The Network Connection Was Lost"_qs << true;
        QTest::newRow("blanks and line breaks") << u"\n  network error \t"_qs << true;
        QTest::newRow("one full stop") << u"The request timed out."_qs << true;
        QTest::newRow("two full stops") << u"The request timed out.."_qs << false;
        QTest::newRow("a word missing") << u"request timed out"_qs << false;
        QTest::newRow("more words") << u"network error in checkout"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void onlyKnownNetworkFailuresCount()
    {
        QFETCH(QString, message);
        QFETCH(bool, network);
        QCOMPARE(automaticReports::isNetworkError(message), network);
    }

    void theSignatureIsTheFirstLineAndTheFirstFrame_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("signature");
        QTest::newRow("frames") << u"SIGSEGV\nmore"_qs << u"frame0 \u23CE frame1"_qs << u"SIGSEGV|frame0"_qs;
        QTest::newRow("no separator") << u"boom"_qs << u"one frame"_qs << u"boom|one frame"_qs;
        QTest::newRow("no details") << u"boom"_qs << QString() << u"boom|"_qs;
        QTest::newRow("empty first line") << u"\n\nsecond"_qs << u"f"_qs << u"second|f"_qs;
        // The limit of 200 applies to the frame alone, so the whole signature is 202 characters
        // long here.
        QTest::newRow("long frame") << u"x"_qs << QString(250, u'a') << u"x|"_qs + QString(200, u'a');
        // Characters as the reader sees them: an accent built of two code points counts once.
        QTest::newRow("combined characters") << u"x"_qs << QString(210, u'e').replace(u"e"_qs, u"e\u0301"_qs)
                                             << u"x|"_qs + QString(200, u'e').replace(u"e"_qs, u"e\u0301"_qs);
    }
    void theSignatureIsTheFirstLineAndTheFirstFrame()
    {
        QFETCH(QString, summary);
        QFETCH(QString, details);
        QFETCH(QString, signature);
        QCOMPARE(automaticReports::crashSignature(summary, details), signature);
    }

    void anErrorReportIsTitledWithItsFirstLine()
    {
        const QString longLine(200, u'z');
        // The message part is cut to 120 characters, and the prefix does not count towards them.
        QCOMPARE(automaticReports::errorReport(longLine, std::nullopt, std::nullopt).title,
                 u"Auto-reported error: "_qs + QString(120, u'z'));
        const BugReportInput twoLines = automaticReports::errorReport(u"\nfirst\nsecond"_qs, u"at main"_qs, u"Cart"_qs);
        QCOMPARE(twoLines.title, u"Auto-reported error: first"_qs);
        // Only the title skips the empty first line. The description keeps the message unchanged
        // and adds the stack after a blank line.
        QCOMPARE(twoLines.description, u"\nfirst\nsecond\n\nat main"_qs);
        QCOMPARE(twoLines.currentScreen, u"Cart"_qs);
        QVERIFY(twoLines.automatic);
        QCOMPARE(twoLines.type, BugReportType::bug);
        const BugReportInput bare = automaticReports::errorReport(u"oops"_qs, std::nullopt, std::nullopt);
        QCOMPARE(bare.description, u"oops"_qs);
        QCOMPARE(bare.currentScreen, u"unknown"_qs);
    }

    // Details replace the summary in the description rather than follow it. The summary steps in
    // when they are empty, so the description is not left blank.
    void aCrashWithoutDetailsIsDescribedByItsSummary()
    {
        const BugReportInput crash = automaticReports::crashReport(u"SIGABRT"_qs, QString());
        QCOMPARE(crash.title, u"Auto-reported crash: SIGABRT"_qs);
        QCOMPARE(crash.description, u"SIGABRT"_qs);
        QCOMPARE(crash.currentScreen, u"crash"_qs);
        QCOMPARE(crash.type, BugReportType::crash);
        QCOMPARE(automaticReports::crashReport(u"SIGABRT"_qs, u"f0"_qs).description, u"f0"_qs);
    }
};

TAVRIN_TEST(AutomaticReportsTest)
#include "AutomaticReportsTest.moc"

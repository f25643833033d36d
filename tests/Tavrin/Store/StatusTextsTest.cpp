#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Records/ScanError.h"
#include "Tavrin/Store/FailureStatus.h"
#include "Tavrin/Store/FastPassSummary.h"
#include "common/StatusText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <stdexcept>

using namespace tavrin;

// The status line's words for failures: what the user reads there must name what to mend.
class StatusTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notSaved_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("line");
        QTest::newRow("with a reason") << "atlas: decision"
                                       << "disk full"
                                       << "⚠️ atlas: decision not saved (disk full)";
        QTest::newRow("without") << "2 new ideas" << QString() << "⚠️ 2 new ideas not saved";
    }
    void notSaved()
    {
        QFETCH(QString, what);
        QFETCH(QString, why);
        QFETCH(QString, line);
        QCOMPARE(statusText::notSaved(what, why), line);
        QCOMPARE(QStringLiteral("⚠️ ") + statusText::notSavedPhrase(what, why), line);
    }

    // Every mark is drawn in one place: before the words with one space, or alone beside them;
    // a status entry gets the mark of its severity, an information or a partly failed line none
    // at the front.
    void marks_data()
    {
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("line");
        const QString words = QStringLiteral("3 rated");
        QTest::newRow("success") << statusText::success(words) << "✅ 3 rated";
        QTest::newRow("failure") << statusText::failure(words) << "⚠️ 3 rated";
        QTest::newRow("caution, without U+FE0F") << statusText::caution(words) << "\u26a0 3 rated";
        QTest::newRow("the marks alone") << statusText::successMark() + statusText::failureMark()
                + statusText::cautionMark()
                                         << "✅⚠️⚠";
        QTest::newRow("a success entry") << statusText::shown({.severity = StatusSeverity::Success, .text = words})
                                         << "✅ 3 rated";
        QTest::newRow("a failure entry") << statusText::shown({.severity = StatusSeverity::Failure, .text = words})
                                         << "⚠️ 3 rated";
        QTest::newRow("an information") << statusText::shown({.severity = StatusSeverity::Info, .text = words})
                                        << "3 rated";
        QTest::newRow("a partly failed entry")
            << statusText::shown({.severity = StatusSeverity::PartlyFailed, .text = words}) << "3 rated";
    }
    void marks()
    {
        QFETCH(QString, drawn);
        QFETCH(QString, line);
        QCOMPARE(drawn, line);
    }

    // A record that could not be written names its file; an answer that does not read the
    // project and the whole sentence; anything else the project and the first 40 characters of
    // the error.
    void aFailedStepOnAProject()
    {
        const ScanError unwritable = ScanError::wibbeltWriteFailed(QStringLiteral("/home/ada/code/atlas/.wibbelt"),
                                                                   "the file is read-only");
        QCOMPARE(statusText::failure(failureStatus::phrase(QStringLiteral("atlas"), unwritable)),
                 QStringLiteral("⚠️ /home/ada/code/atlas/.wibbelt not saved (the file is read-only)"));
        QCOMPARE(QString::fromUtf8(unwritable.what()),
                 QStringLiteral("Failed to write /home/ada/code/atlas/.wibbelt: the file is read-only"));
        QCOMPARE(failureStatus::phrase(QStringLiteral("atlas"), ScanError::gitNotAvailable()),
                 QStringLiteral("atlas: Git is not available on this system"));
        const std::runtime_error longer("fatal: not a git repository (or any of the parent directories): .git");
        QCOMPARE(failureStatus::phrase(QStringLiteral("atlas"), longer),
                 QStringLiteral("atlas: fatal: not a git repository (or any of t"));
        // Cut, the sentence about an answer that does not read would say nothing.
        QCOMPARE(failureStatus::phrase(QStringLiteral("atlas"), UnreadableAnswer()),
                 QStringLiteral("atlas: The AI’s answer could not be read. Nothing was saved."));
        // A record that was not read says whole which file and why: cut, it would not say the link.
        const RecordReadError linked(QStringLiteral(
            "/home/ada/code/atlas/.wibbelt is not read: it is a link to /home/ada/.bashrc, not followed"));
        QCOMPARE(failureStatus::phrase(QStringLiteral("atlas"), linked),
                 QStringLiteral(
                     "/home/ada/code/atlas/.wibbelt is not read: it is a link to /home/ada/.bashrc, not followed"));
    }

    void theEndOfAFastPass_data()
    {
        QTest::addColumn<qint64>("rated");
        QTest::addColumn<qint64>("gems");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("failure");
        const QString atlas = QStringLiteral("/p/atlas/.wibbelt not saved (the file is read-only)");
        QTest::newRow("all rated") << qint64(3) << qint64(2) << QStringList() << "✅ 3/3 rated, 2 gems ✨" << false;
        QTest::newRow("one gem") << qint64(3) << qint64(1) << QStringList() << "✅ 3/3 rated, 1 gem ✨" << false;
        QTest::newRow("one failed alone")
            << qint64(0) << qint64(0) << QStringList{atlas} << "⚠️ 1 error: " + atlas << true;
        QTest::newRow("three failed") << qint64(0) << qint64(0) << QStringList{atlas, "b: x", "c: y"}
                                      << "⚠️ 3 errors, the first: " + atlas << true;
        QTest::newRow("some rated") << qint64(2) << qint64(0) << QStringList{"c: model down"}
                                    << "✅ 2/3 rated, 0 gems ✨ · ⚠️ 1 error: c: model down" << true;
        QTest::newRow("stopped before any")
            << qint64(0) << qint64(0) << QStringList() << "⏹ Quick scan stopped, nothing rated" << false;
    }
    void theEndOfAFastPass()
    {
        QFETCH(qint64, rated);
        QFETCH(qint64, gems);
        QFETCH(QStringList, problems);
        QFETCH(QString, line);
        const StatusEntry summary = fastPassSummary(rated, 3, gems, problems);
        QCOMPARE(statusText::shown(summary), line);
        QTEST(summary.tellsOfFailure(), "failure");
    }
};

TAVRIN_TEST(StatusTextsTest)

#include "StatusTextsTest.moc"

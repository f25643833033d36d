/*
 * Runs the dialog that ends a testing session and compares what it shows with what reaches the
 * test service. The tests press buttons by object name; an ending then works on until the state is
 * done, and after that the closing words and the recorded requests are read. The cases are a full
 * ending, one without a connection, one without a kit, and closing the sheet to keep testing.
 * Texts are compared word for word in English, so the language is pinned around each test.
 */
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/QVNFeedbackSheet.h"
#include "QuillonKit/Views/QVNSessionEndDialog.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using EndState = QVNSessionEndDialog::State;

namespace {

const QByteArray endPath = "/v1/testers/sessions/s-9";

// Searches the whole tree below view. A missing part aborts the test program, so callers use the
// result without a null check; renaming a part in the dialog needs the same change here.
template <typename Child>
Child* dialogPart(QWidget& view, const QString& name)
{
    auto* found = view.findChild<Child*>(name);
    if (!found)
        qFatal("no %s in the dialog", qPrintable(name));
    return found;
}

// click() toggles a checkable button, so pressing twice undoes a choice, and a disabled button
// ignores it.
void press(QWidget& view, const QString& name)
{
    dialogPart<QAbstractButton>(view, name)->click();
}

QString closingWords(QWidget& view)
{
    return dialogPart<QLabel>(view, u"qvn_session_closing_words"_qs)->text();
}

} // namespace

class SessionEndDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The pin outlives a single test, so cleanup takes it back. Qt Test runs this pair around each
    // data row too.
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void endingFilesTheQuestionnaireAndTheDemandAnswersOnlyWhenAllThreeAreGiven_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("demandSent");
        QTest::newRow("all three") << QStringList{u"qvn_session_wouldUse_yes"_qs, u"qvn_session_wouldPay_maybe"_qs,
                                                  u"qvn_session_wouldRecommend_no"_qs}
                                   << true;
        // With wouldRecommend left open the demand request must not go out, while the report and
        // the end of the session still do.
        QTest::newRow("two of three") << QStringList{u"qvn_session_wouldUse_yes"_qs, u"qvn_session_wouldPay_no"_qs}
                                      << false;
    }
    void endingFilesTheQuestionnaireAndTheDemandAnswersOnlyWhenAllThreeAreGiven()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, demandSent);
        ServiceKit kit([](QuillonKitConfig& config) { config.captureScreenViews = true; });
        kit.service.answer(demandPath, {answered(R"({"ok":true,"project_id":"proj-1"})")});
        kit.startSession();
        kit.run([](QuillonKit& k) {
            k.reports().trackScreenView(u"Inbox"_qs);
            k.reports().trackScreenView(u"Settings"_qs);
        });
        // 3725 s are 62 min 5 s: the tile shows 1 h 2 min, the report says 62 min, and the end
        // request carries the full seconds. The session must already be running for this time to
        // count.
        kit.kit.advance(3725);
        QVNSessionEndDialog view(FeedbackViewCalls::live(kit.kit.context));
        view.show();
        QTRY_COMPARE(dialogPart<QWidget>(view, u"qvn_session_tile_0"_qs)->findChildren<QLabel*>().first()->text(),
                     u"1 h 2 min"_qs);
        press(view, u"qvn_session_overall_star_5"_qs);
        // ui is pressed three times, on, off and on again, so it ends up chosen. The report lists
        // bugs before ui although ui was pressed first.
        press(view, u"qvn_session_issue_ui"_qs);
        press(view, u"qvn_session_issue_bugs"_qs);
        press(view, u"qvn_session_issue_ui"_qs);
        press(view, u"qvn_session_issue_ui"_qs);
        // Typed text is trimmed: the first answer arrives as "fast", and the blank second one
        // leaves no line in the description.
        dialogPart<QLineEdit>(view, u"qvn_session_liked"_qs)->setText(u" fast "_qs);
        dialogPart<QLineEdit>(view, u"qvn_session_disliked"_qs)->setText(u"   "_qs);
        for (const QString& answer : answers)
            press(view, answer);
        QVERIFY(saveShot(view, u"session-end-"_qs + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        press(view, u"qvn_session_end_button"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(view.state(), EndState::done, 15'000);
        QCOMPARE(closingWords(view),
                 u"Your feedback has been submitted successfully. What you earned is under \"My money\"."_qs);
        QVERIFY(saveShot(view, u"session-end-done"_qs));

        const QJsonObject report = sentBody(kit.reports().last());
        QCOMPARE(report.value(u"title"_qs).toString(), u"Session feedback: 5/5"_qs);
        // Only the overall stars were pressed; the other three ratings go out as 3.
        QCOMPARE(report.value(u"description"_qs).toString(),
                 u"Overall 5/5 · stability 3/5 · usability 3/5 · testing 3/5\nIssues: bugs, ui\nLiked: fast\n"
                 u"Session: 62 min, 2 screens, 0 reports"_qs);
        const auto demand = kit.service.requestsTo(demandPath);
        QCOMPARE(demand.size(), demandSent ? 1 : 0);
        if (demandSent)
            QCOMPARE(sentBody(demand.at(0)),
                     (QJsonObject{{u"session_id"_qs, u"s-9"_qs},
                                  {u"would_use"_qs, u"yes"_qs},
                                  {u"would_pay"_qs, u"maybe"_qs},
                                  {u"would_recommend"_qs, u"no"_qs},
                                  {u"comment"_qs, u"fast"_qs}}));
        const auto ended = kit.service.requestsTo(endPath);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(sentBody(ended.at(0)).value(u"end_reason"_qs).toString(), u"completed"_qs);
        QCOMPARE(sentBody(ended.at(0)).value(u"foreground_seconds"_qs).toInteger(), 3725);
        // Ticking bugs as an issue does not count as a found bug.
        QCOMPARE(sentBody(ended.at(0)).value(u"bugs_found"_qs).toInteger(), 0);
    }

    void offlineTheQuestionnaireIsKeptAndTheDialogSaysSo()
    {
        ServiceKit kit;
        kit.startSession();
        // Taken down only after the start, so the session exists and just its ending meets a dead
        // service.
        kit.service.setDown(true);
        QVNSessionEndDialog view(FeedbackViewCalls::live(kit.kit.context));
        view.show();
        press(view, u"qvn_session_end_button"_qs);
        // Read before the event loop runs again, so this is the state between press and outcome.
        // The disabled button keeps a second press from starting another ending.
        QCOMPARE(dialogPart<QPushButton>(view, u"qvn_session_end_button"_qs)->text(), u"Ending…"_qs);
        QVERIFY(!dialogPart<QPushButton>(view, u"qvn_session_end_button"_qs)->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(view.state(), EndState::done, 30'000);
        QCOMPARE(closingWords(view),
                 u"Your feedback is saved on this device and will be sent as soon as you are "
                 u"online again. What you earned is under \"My money\"."_qs);
        QVERIFY(saveShot(view, u"session-end-offline"_qs));
        QCOMPARE(kit.queued().size(), size_t(1));
    }

    void withoutAKitNothingIsSentAndTheDialogSaysSo()
    {
        QVNKitContext context;
        QVERIFY(!context.kit());
        QVNSessionEndDialog view(FeedbackViewCalls::live(context));
        view.show();
        QCOMPARE(dialogPart<QWidget>(view, u"qvn_session_tile_2"_qs)->findChildren<QLabel*>().first()->text(), u"0"_qs);
        QSignalSpy closing(&view, &QVNSessionEndDialog::closeRequested);
        press(view, u"qvn_session_end_button"_qs);
        QTRY_COMPARE(view.state(), EndState::done);
        QCOMPARE(closingWords(view), u"Nothing was sent: the testing kit is not running in this app."_qs);
        QVERIFY(saveShot(view, u"session-end-no-kit"_qs));
        // Reaching done does not close the dialog by itself, so the closing words stay readable;
        // the close button then asks for it exactly once.
        QCOMPARE(closing.count(), 0);
        press(view, u"qvn_session_close"_qs);
        QCOMPARE(closing.count(), 1);
    }

    void keepTestingClosesWithoutSending()
    {
        ServiceKit kit;
        kit.startSession();
        QWidget host;
        // Of the two channels tried here, beta gets a sheet and store gets null, so a caller has
        // to check the result.
        QDialog* sheet = QVNFeedbackSheet::presentSessionEnd(&host, QVNChannel::beta,
                                                             FeedbackViewCalls::live(kit.kit.context));
        QVERIFY(sheet);
        QVERIFY(
            !QVNFeedbackSheet::presentSessionEnd(&host, QVNChannel::store, FeedbackViewCalls::live(kit.kit.context)));
        QSignalSpy finished(sheet, &QDialog::finished);
        auto* view = sheet->findChild<QVNSessionEndDialog*>();
        press(*view, u"qvn_session_keep"_qs);
        QCOMPARE(finished.count(), 1);
        // Keeping on must leave no trace: neither a report nor an end of the session reaches the
        // service.
        QVERIFY(kit.reports().isEmpty());
        QVERIFY(kit.service.requestsTo(endPath).isEmpty());
    }
};

TAVRIN_TEST(SessionEndDialogTest)
#include "SessionEndDialogTest.moc"

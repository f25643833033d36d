/*
 * Drives the general feedback dialog through its named child widgets and checks the state, status
 * line, signals and report body that follow. Submitting runs as a coroutine, so outcomes that
 * depend on the service are awaited on the event loop with the QTRY macros. Some tests use the
 * live calls over a test service kit; others supply their own calls to force a failure or hold the
 * answer back. The stepped clock lists the pauses the dialog asked for, which lets the delay
 * before closing be compared as a number. Answers and signal spies have to be in place before the
 * click they are meant to observe.
 */
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Reports/ReportEncodingError.h"
#include "QuillonKit/Views/QVNFeedbackSheet.h"
#include "QuillonKit/Views/QVNGeneralFeedbackDialog.h"
#include "tests/QuillonKit/CallHold.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;
using FeedbackState = QVNGeneralFeedbackDialog::State;

namespace {

// Finds a descendant by both type and object name. A miss aborts the whole run through qFatal, so
// callers can use the result without a null check; renaming a widget in the dialog therefore needs
// the same change here.
template <typename Child>
Child* part(QWidget& view, const char* name)
{
    auto* found = view.findChild<Child*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s in the dialog", name);
    return found;
}

// Replaces the whole content of both fields. The setters emit the fields' change signals, so
// errors already on display react as they would to typing.
void fillIn(QWidget& view, const QString& summary, const QString& details)
{
    part<QLineEdit>(view, "qvn_feedback_summary")->setText(summary);
    part<QPlainTextEdit>(view, "qvn_feedback_details")->setPlainText(details);
}

// Gives the text only while the label is visible, so a hidden label with old text counts as no
// status. In Qt a child is visible only when its ancestors are shown, so call show() on the view
// before expecting text here.
QString statusOf(QWidget& view)
{
    auto* status = part<QLabel>(view, "qvn_feedback_status");
    return status->isVisible() ? status->text() : QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with the suffix _data supplies the
// rows for the slot of the same name. init() and cleanup() run around every row, not just once per
// slot.
class GeneralFeedbackDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected lines are English literals, so the language is pinned rather than taken from
    // the machine.
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    // Runs after a failed test too, so a language pinned by one row can't leak into whatever runs
    // next.
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    // Each row's values must follow the columns in order and type. Sent and queued both thank and
    // close after 1'400; refused thanks nobody and stays longer, 4'000, before closing.
    void theStatusLineSaysWhatBecameOfTheFeedback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("down");
        QTest::addColumn<FeedbackState>("state");
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("closesAfter");
        QTest::addColumn<int>("thanks");
        QTest::newRow("arrived") << 200 << QByteArray(R"({"id":"r-1","status":"new"})") << false << FeedbackState::sent
                                 << u"✓ Thanks — it arrived. You'll hear from us as soon as someone looks at it."_qs
                                 << qint64(1'400) << 1;
        QTest::newRow("service down") << 200 << QByteArray("{}") << true << FeedbackState::queued
                                      << u"✓ Thanks — saved on this device. It will be sent as soon as you are "
                                         u"online again."_qs
                                      << qint64(1'400) << 1;
        // This row and the next share status 403 and the refused state; the error code in the body
        // is what selects the line.
        QTest::newRow("phone not confirmed")
            << 403 << QByteArray(R"({"error":"phone_required"})") << false << FeedbackState::refused
            << u"Please confirm yourself once in the QVN app first — then you can report."_qs << qint64(4'000) << 0;
        QTest::newRow("not approved")
            << 403 << QByteArray(R"({"error":"approval_required"})") << false << FeedbackState::refused
            << u"Your account is still waiting for approval. You can report as soon as you're approved."_qs
            << qint64(4'000) << 0;
    }
    void theStatusLineSaysWhatBecameOfTheFeedback()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, down);
        QFETCH(FeedbackState, state);
        QFETCH(QString, line);
        QFETCH(qint64, closesAfter);
        QFETCH(int, thanks);
        ServiceKit kit;
        kit.startSession();
        // The answer and the down flag are set before the dialog exists, so the first request
        // already meets them.
        kit.service.answer(reportsPath, {StubReply{status, answer, {}, 0}});
        kit.service.setDown(down);
        auto clock = std::make_shared<SteppedClock>();
        QVNGeneralFeedbackDialog view(FeedbackViewCalls::live(kit.kit.context), steppedPacing(clock));
        view.show();
        QSignalSpy closing(&view, &QVNGeneralFeedbackDialog::closeRequested);
        QSignalSpy thanked(&view, &QVNGeneralFeedbackDialog::thanked);
        part<QToolButton>(view, "qvn_feedback_star_5")->click();
        // Index 4 is the kind that appears as "Praise" in the description checked below;
        // reordering the combo box entries breaks that check.
        part<QComboBox>(view, "qvn_feedback_kind")->setCurrentIndex(4);
        fillIn(view, u"Great search"_qs, u"Finds every file at once."_qs);
        part<QPushButton>(view, "qvn_feedback_submit")->click();
        // Waits for any state other than sending instead of the expected one, so a wrong outcome
        // is reported at once by the next comparison and not as a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(view.state() != FeedbackState::sending, 15'000);
        QCOMPARE(view.state(), state);
        QCOMPARE(statusOf(view), line);
        QVERIFY(!part<QPushButton>(view, "qvn_feedback_submit")->isEnabled());
        // The row name becomes part of the picture's name with spaces turned to hyphens: "service
        // down" gives "general-feedback-service-down".
        QVERIFY(
            saveShot(view, u"general-feedback-"_qs + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        QTRY_COMPARE(closing.count(), 1);
        // Compares the whole list, so a second pause fails as surely as a wrong length.
        QCOMPARE(clock->pauses, std::vector<qint64>{closesAfter});
        QCOMPARE(thanked.count(), thanks);
        // The signal's argument tells whether the feedback is still waiting: true for queued,
        // false for sent. The guard keeps at(0) from reading an empty spy in rows that thank
        // nobody.
        if (thanks)
            QCOMPARE(thanked.at(0).at(0).toBool(), state == FeedbackState::queued);
        if (!down) {
            const QJsonObject sent = sentBody(kit.reports().last());
            QCOMPARE(sent.value(u"title"_qs).toString(), u"Great search"_qs);
            // Kind and rating have no fields of their own in these checks; they are appended to
            // the details after a blank line, here as "Praise · 5/5".
            QCOMPARE(sent.value(u"description"_qs).toString(), u"Finds every file at once.\n\nPraise · 5/5"_qs);
            QCOMPARE(sent.value(u"type"_qs).toString(), u"generalFeedback"_qs);
        }
    }

    // Refused for good: not sent, and why; the dialog stays with the text for the tester to copy,
    // thanks nobody, and the feedback never goes later.
    void feedbackRefusedForGoodIsNotSentAndKeepsItsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QVNLanguage>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("422") << 422 << QByteArray(R"({"error":"bad"})") << QVNLanguage::en
                             << u"Not sent — the service refused it (422: bad). Your text stays here to copy."_qs;
        // The reason in brackets can come from "message" as well as from "error", as in the row
        // above.
        QTest::newRow("400 with a message")
            << 400 << QByteArray(R"({"message":"Summary too short"})") << QVNLanguage::en
            << u"Not sent — the service refused it (400: Summary too short). Your text stays here to copy."_qs;
        // Only the sentence around it is translated; the service's own reason, "bad", is shown as
        // received.
        QTest::newRow("400 in German")
            << 400 << QByteArray(R"({"error":"bad"})") << QVNLanguage::de
            << u"Nicht gesendet — der Dienst hat es abgelehnt (400: bad). Dein Text bleibt hier zum Kopieren."_qs;
    }
    void feedbackRefusedForGoodIsNotSentAndKeepsItsText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QVNLanguage, language);
        // Overrides the English set by init() and has to come before the dialog is built and its
        // status line is made.
        QVNL10n::pinned() = language;
        ServiceKit kit;
        kit.startSession();
        kit.service.answer(reportsPath, {StubReply{status, answer, {}, 0}});
        auto clock = std::make_shared<SteppedClock>();
        QVNGeneralFeedbackDialog view(FeedbackViewCalls::live(kit.kit.context), steppedPacing(clock));
        view.show();
        QSignalSpy closing(&view, &QVNGeneralFeedbackDialog::closeRequested);
        QSignalSpy thanked(&view, &QVNGeneralFeedbackDialog::thanked);
        fillIn(view, u"Great search"_qs, u"Finds every file at once."_qs);
        // Must precede the click. Besides silencing the warning, it makes the test fail if no
        // matching warning is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"refused for good"_qs));
        part<QPushButton>(view, "qvn_feedback_submit")->click();
        QTRY_VERIFY_WITH_TIMEOUT(view.state() != FeedbackState::sending, 15'000);
        QCOMPARE(view.state(), FeedbackState::notSent);
        // QTEST compares with the row's "line" column directly, which is why that column is not
        // fetched above.
        QTEST(statusOf(view), "line");
        QVERIFY(saveShot(
            view, u"general-feedback-not-sent-"_qs + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        QCOMPARE(part<QLineEdit>(view, "qvn_feedback_summary")->text(), u"Great search"_qs);
        QCOMPARE(part<QPlainTextEdit>(view, "qvn_feedback_details")->toPlainText(), u"Finds every file at once."_qs);
        // The fields stay editable and submit is enabled again, unlike after the outcomes that
        // close the dialog.
        QVERIFY(!part<QLineEdit>(view, "qvn_feedback_summary")->isReadOnly());
        QVERIFY(part<QPushButton>(view, "qvn_feedback_submit")->isEnabled());
        QCOMPARE(closing.count(), 0);
        QCOMPARE(thanked.count(), 0);
        QVERIFY(clock->pauses.empty());
        // Nothing is left in the queue and exactly one request was made, so the refusal led to no
        // retry.
        QVERIFY(kit.queued().empty());
        QCOMPARE(kit.reports().size(), 1);
    }

    // Submits invalid text, then corrects one field at a time: each error must vanish with its own
    // field's change and leave the other standing. The final submit shows that earlier errors
    // don't block a valid one.
    void invalidFieldsSendNothingAndTheirErrorsFollowTheFields()
    {
        ServiceKit kit;
        auto clock = std::make_shared<SteppedClock>();
        QVNGeneralFeedbackDialog view(FeedbackViewCalls::live(kit.kit.context), steppedPacing(clock));
        view.show();
        auto* summaryError = part<QLabel>(view, "qvn_feedback_summary_error");
        auto* detailsError = part<QLabel>(view, "qvn_feedback_details_error");
        // The summary is 5 characters long with its spaces but 2 without them, so it fails the
        // minimum of 5 only if trimmed first. The details are 1,200 long; the suffix "\n\nGeneral
        // Feedback · 3/5" adds 24, giving the 1,224 in the error.
        fillIn(view, u"  ab "_qs, QString(1200, u'y'));
        QVERIFY(!summaryError->isVisible());
        part<QLineEdit>(view, "qvn_feedback_summary")->setFocus();
        // Return in the summary field submits just like the button.
        QTest::keyClick(part<QLineEdit>(view, "qvn_feedback_summary"), Qt::Key_Return);
        QCOMPARE(view.state(), FeedbackState::editing);
        QCOMPARE(summaryError->text(), u"Summary must be at least 5 characters"_qs);
        QVERIFY(summaryError->isVisible());
        QCOMPARE(detailsError->text(), u"Too long: 1,224/1,100 characters with kind and rating — please shorten"_qs);
        QVERIFY(saveShot(view, u"general-feedback-errors"_qs));
        part<QLineEdit>(view, "qvn_feedback_summary")->setText(u"Long one"_qs);
        QVERIFY(!summaryError->isVisible());
        QVERIFY(detailsError->isVisible());
        QVERIFY(kit.reports().isEmpty());
        part<QPlainTextEdit>(view, "qvn_feedback_details")->setPlainText(QString(30, u'y'));
        QVERIFY(!detailsError->isVisible());
        QTest::keyClick(part<QLineEdit>(view, "qvn_feedback_summary"), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(view.state(), FeedbackState::sent, 15'000);
        // Kind and rating were never touched, so the suffix shows the dialog's defaults: General
        // Feedback and 3/5.
        QCOMPARE(sentBody(kit.reports().last()).value(u"description"_qs).toString(),
                 QString(30, u'y') + u"\n\nGeneral Feedback · 3/5"_qs);
    }

    void withoutAKitTheDialogClosesAndSendsNothing()
    {
        QVNKitContext context;
        QVERIFY(!context.kit());
        auto clock = std::make_shared<SteppedClock>();
        QVNGeneralFeedbackDialog view(FeedbackViewCalls::live(context), steppedPacing(clock));
        QSignalSpy closing(&view, &QVNGeneralFeedbackDialog::closeRequested);
        QSignalSpy thanked(&view, &QVNGeneralFeedbackDialog::thanked);
        fillIn(view, u"Great search"_qs, u"Finds every file at once."_qs);
        part<QPushButton>(view, "qvn_feedback_submit")->click();
        // Checked without waiting: lacking a kit, the dialog asks to close within the click
        // itself.
        QCOMPARE(closing.count(), 1);
        QCOMPARE(thanked.count(), 0);
        QCOMPARE(statusOf(view), QString());
    }

    void feedbackThatCouldNotBeQueuedIsNeitherSentNorThanked()
    {
        FeedbackViewCalls calls;
        calls.hasKit = [] { return true; };
        // The co_return is never reached, but it makes the lambda a coroutine. The exception is
        // thus kept in the task and surfaces where the dialog awaits it, not out of the call.
        calls.fileFeedback = [](QString, QString, std::function<void()>) -> QCoro::Task<FeedbackFate> {
            throw ReportEncodingError(u"description"_qs);
            co_return FeedbackFate{};
        };
        auto clock = std::make_shared<SteppedClock>();
        QVNGeneralFeedbackDialog view(calls, steppedPacing(clock));
        view.show();
        QSignalSpy closing(&view, &QVNGeneralFeedbackDialog::closeRequested);
        QSignalSpy thanked(&view, &QVNGeneralFeedbackDialog::thanked);
        fillIn(view, u"Great search"_qs, u"Finds every file at once."_qs);
        part<QPushButton>(view, "qvn_feedback_submit")->click();
        QTRY_COMPARE(view.state(), FeedbackState::failed);
        QCOMPARE(statusOf(view), u"Your feedback could not be saved. Please try again."_qs);
        QVERIFY(part<QPushButton>(view, "qvn_feedback_submit")->isEnabled());
        QCOMPARE(closing.count(), 0);
        QCOMPARE(thanked.count(), 0);
        QVERIFY(clock->pauses.empty());
    }

    // Stored on this computer, the feedback says so at once, however long the service stays
    // silent; its answer still ends the send.
    void storedFeedbackSaysSoWhileTheSendGoesOn()
    {
        CallHold service;
        // Closed before the click, so pass() holds the send open until release() below.
        service.closed = true;
        FeedbackViewCalls calls;
        calls.hasKit = [] { return true; };
        // Holds the service by reference, so the service is declared first and outlives both the
        // calls and the dialog.
        calls.fileFeedback = [&service](QString, QString, std::function<void()> onStored) -> QCoro::Task<FeedbackFate> {
            onStored();
            auto answering = service.pass();
            co_await answering;
            FeedbackFate fate;
            fate.delivered = true;
            co_return fate;
        };
        auto clock = std::make_shared<SteppedClock>();
        QVNGeneralFeedbackDialog view(calls, steppedPacing(clock));
        view.show();
        fillIn(view, u"Great search"_qs, u"Finds every file at once."_qs);
        part<QPushButton>(view, "qvn_feedback_submit")->click();
        // No waiting is needed: a QCoro task runs at once up to its first suspension, so
        // onStored() has already been called when click() returns.
        QCOMPARE(view.state(), FeedbackState::sending);
        QCOMPARE(statusOf(view), u"Saved — sending…"_qs);
        QVERIFY(!part<QPushButton>(view, "qvn_feedback_submit")->isEnabled());
        service.release();
        QTRY_COMPARE(view.state(), FeedbackState::sent);
        QVERIFY(statusOf(view).startsWith(u"✓ Thanks — it arrived."_qs));
    }

    // The kit's calls tell the dialog the feedback is stored before they answer its fate.
    void theKitsCallsTellOfTheStoredFeedbackBeforeItsFate()
    {
        ServiceKit kit;
        kit.startSession();
        kit.service.setDown(true);
        std::vector<QString> heard;
        // The closure is a temporary, gone before the coroutine resumes, so it captures nothing
        // and takes its data as parameters. The calls are copied into the coroutine's frame; the
        // list is only referenced and has to outlive it.
        [](FeedbackViewCalls calls, std::vector<QString>& heard) -> QCoro::Task<> {
            auto filing = calls.fileFeedback(u"Great search"_qs, u"Finds every file at once."_qs,
                                             [&heard] { heard.push_back(u"stored"_qs); });
            const FeedbackFate fate = co_await filing;
            heard.push_back(fate.delivered ? u"delivered"_qs : u"waiting"_qs);
        }(FeedbackViewCalls::live(kit.kit.context), heard);
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), size_t(2), 15'000);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(heard, (std::vector<QString>{u"stored"_qs, u"waiting"_qs}));
        QCOMPARE(int(kit.queued().size()), 1);
    }

    // Both calls use the same context without a kit, so the channel alone decides whether a sheet
    // appears. Cancelling inside the dialog must finish the surrounding sheet exactly once.
    void aStoreBuildShowsNoSheetAndABetaSheetClosesWithItsDialog()
    {
        QVNKitContext context;
        QWidget host;
        QVERIFY(!QVNFeedbackSheet::presentGeneralFeedback(&host, QVNChannel::store, FeedbackViewCalls::live(context)));
        QDialog* sheet = QVNFeedbackSheet::presentGeneralFeedback(&host, QVNChannel::beta,
                                                                  FeedbackViewCalls::live(context));
        QVERIFY(sheet);
        QSignalSpy finished(sheet, &QDialog::finished);
        auto* view = sheet->findChild<QVNGeneralFeedbackDialog*>();
        QVERIFY(view);
        part<QPushButton>(*view, "qvn_feedback_cancel")->click();
        QCOMPARE(finished.count(), 1);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so moc's output has to be included here, after
// the class definition it relies on.
TAVRIN_TEST(GeneralFeedbackDialogTest)
#include "GeneralFeedbackDialogTest.moc"

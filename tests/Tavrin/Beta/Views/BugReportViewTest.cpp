/*
 * Drives the feedback window's content and the settings block as a user would, by finding widgets
 * through their object names, typing and clicking. A ServiceUnderTest supplies the service, its
 * settings and a fake that gives prepared answers and records requests. Most cases wait for access
 * to be ready, fill in a title, press Send and follow the view's status to its end. With a
 * screenshot attached, Send first leads to the privacy question, so those cases need one more
 * click before anything goes out. Immediate effects are compared directly, later ones with the
 * QTRY macros.
 */
#include "Tavrin/Beta/Views/BugReportView.h"
#include "Tavrin/Beta/Views/BetaTestingBlock.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "tests/Tavrin/Beta/BetaServiceFixture.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::betatest;

namespace {

// Searches the whole tree below the view for a child of this type and object name, and gives null
// when there is none. Some cases rely on the null to show that a widget was never made; the others
// dereference the result at once, so renaming an object in the view crashes them instead of
// failing a check.
template <typename Widget>
Widget* part(QWidget& view, const char* name)
{
    return view.findChild<Widget*>(QString::fromLatin1(name));
}

// A marker that hands back what it was given with one more byte, and remembers what it got.
struct RecordingMarker {
    // Shared between this struct and the closure from marker(), so the test sees what the view's
    // copy of the closure was given.
    std::shared_ptr<QList<QByteArray>> given = std::make_shared<QList<QByteArray>>();
    BugReportView::Marker marker()
    {
        // Calls done before it returns, so a click on the mark button has its result at once. The
        // added byte is the length of the list after the append: '1' for the first call, '2' for
        // the second. It is a digit for up to nine calls.
        return [given = given](QWidget*, QByteArray png, std::function<void(QByteArray)> done) {
            given->append(png);
            done(png + QByteArray(1, char('0' + given->size())));
        };
    }
};

} // namespace

// The feedback window's content and the settings block, over a kit against the recording service.
class BugReportViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whitespace doesn't count as a title: spaces and a tab leave Send disabled, while "  Crash "
    // enables it although it has spaces at both ends.
    void sendWaitsForATitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces only") << u"   \t "_qs << false;
        QTest::newRow("a word between spaces") << u"  Crash "_qs << true;
    }
    void sendWaitsForATitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        ServiceUnderTest under;
        // The options are mostly given by position in these cases: the close callback comes first,
        // the marker fourth and the close delay fifth. A field put between them would shift every
        // such call.
        BugReportView view(*under.service, png, {[] {}, {}, {}, {}, 0});
        part<QLineEdit>(view, "beta.feedback.title")->setText(title);
        QCOMPARE(part<QPushButton>(view, "beta.feedback.send")->isEnabled(), enabled);
    }

    void withoutACaptureThereIsNothingToMark()
    {
        ServiceUnderTest under;
        RecordingMarker marker;
        // Both views get a marker, so the screenshot alone makes the difference. Without one the
        // button isn't created at all, which is why the pointer is checked and not its visibility.
        BugReportView without(*under.service, std::nullopt, {[] {}, {}, {}, marker.marker(), 0});
        QVERIFY(!part<QPushButton>(without, "beta.feedback.mark"));
        BugReportView with(*under.service, png, {[] {}, {}, {}, marker.marker(), 0});
        QVERIFY(part<QPushButton>(with, "beta.feedback.mark"));
    }

    // The screenshot line beside its buttons shows all of its words, at any text size.
    void theScreenshotLineIsNotCut_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("standard") << 1.0;
        QTest::newRow("large") << 1.3;
    }
    void theScreenshotLineIsNotCut()
    {
        QFETCH(qreal, scale);
        ServiceUnderTest under;
        BugReportView view(*under.service, png, {[] {}, {}, {}, [](QWidget*, QByteArray, auto) {}, 0});
        Typography::apply(&view, scale);
        // The feedback window's own size.
        view.setFixedSize(460, 380);
        view.show();
        // The wait also runs the event loop, so pending layout work gets its turn before the label
        // is measured.
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        const KitLabel* line = part<KitLabel>(view, "beta.feedback.screenshotLine");
        QCOMPARE(line->text(), u"Screenshot of the current window will be attached"_qs);
        const QRect area = line->contentsRect();
        // Lays the text out in the label's own width, with a height limit that no line here comes
        // near, and returns the space the words need. With word wrap a lack of room shows in the
        // height, without it in the width, so both are compared.
        const QRect needed = line->fontMetrics().boundingRect(
            QRect(0, 0, area.width(), 10'000), line->wordWrap() ? int(Qt::TextWordWrap) : 0, line->text());
        QVERIFY2(
            needed.width() <= area.width() && needed.height() <= area.height(),
            qPrintable(
                u"%1×%2 in %3×%4"_qs.arg(needed.width()).arg(needed.height()).arg(area.width()).arg(area.height())));
    }

    // A second marking builds on the first, and the marked picture is the one that goes.
    void markingTwiceBuildsOnTheFirst()
    {
        ServiceUnderTest under;
        RecordingMarker marker;
        BugReportView view(*under.service, png, {[] {}, {}, {}, marker.marker(), 0});
        // The first click hands over png and gets png + "1" back; the second hands over that
        // result and gets png + "12". Had the view kept offering the first picture, the second
        // entry would be png again.
        part<QPushButton>(view, "beta.feedback.mark")->click();
        part<QPushButton>(view, "beta.feedback.mark")->click();
        QCOMPARE(marker.given->size(), 2);
        QCOMPARE(marker.given->at(0), png);
        QCOMPARE(marker.given->at(1), png + "1");
        QCOMPARE(view.screenshot(), std::optional(png + "12"));
        QCOMPARE(part<KitLabel>(view, "beta.feedback.screenshotLine")->text(),
                 u"Marked screenshot will be attached"_qs);
    }

    // A 403 with the approval_required answer is more than a failed send: access turns from ready
    // to hidden, the not-tester panel shows, and its notice repeats the status message. The close
    // callback must not run, or the message would go away with the window.
    void aRefusedReportTurnsToTheNotTesterPanel()
    {
        ServiceUnderTest under;
        under.fake.answer(reportsPath, {answered(gateAnswer(u"approval_required"_qs), 403)});
        bool closed = false;
        BugReportView view(*under.service, png, {[&closed] { closed = true; }, {}, {}, {}, 0});
        view.show();
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        part<QLineEdit>(view, "beta.feedback.title")->setText(u"Crash"_qs);
        part<QPushButton>(view, "beta.feedback.send")->click();
        // Send only opened the privacy question, because a screenshot is attached. This second
        // click is what lets the report go.
        part<QPushButton>(view, "qvn_privacy_submit")->click();
        QTRY_COMPARE(view.status().kind, SubmitStatus::Kind::refused);
        QCOMPARE(view.access(), std::optional(QVNAccess::hidden));
        QVERIFY(part<QWidget>(view, "beta.feedback.notTester")->isVisible());
        const KitLabel* notice = part<KitLabel>(view, "beta.feedback.notice");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), view.status().message);
        QVERIFY(!view.status().message.isEmpty());
        QVERIFY(!closed);
    }

    // It says so on the status line too, which stays once the window is gone.
    void aDeliveredReportClosesTheWindow()
    {
        ServiceUnderTest under;
        bool closed = false;
        QStringList told;
        // Named fields are used because told comes after the close delay and the fields between
        // can then keep their defaults. A delay of 0 keeps the wait for the close short.
        BugReportView view(*under.service, png,
                           {.onClose = [&closed] { closed = true; },
                            .closeAfterMs = 0,
                            .told = [&told](const QString& text) { told << text; }});
        view.show();
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        part<QLineEdit>(view, "beta.feedback.title")->setText(u"Crash"_qs);
        part<QPushButton>(view, "beta.feedback.send")->click();
        part<QPushButton>(view, "qvn_privacy_submit")->click();
        // Read straight after the click, with no event loop in between, so the button has to
        // change within the click itself. Being disabled, it can't start the same report twice.
        QCOMPARE(part<QPushButton>(view, "beta.feedback.send")->text(), u"Sending…"_qs);
        QVERIFY(!part<QPushButton>(view, "beta.feedback.send")->isEnabled());
        // The checks after this one don't retry, so the final status, the thanks and the line for
        // the main window must all be in place by the time the close is seen.
        QTRY_VERIFY(closed);
        QCOMPARE(view.status().kind, SubmitStatus::Kind::sent);
        QCOMPARE(part<KitLabel>(view, "beta.feedback.status")->text(), u"Thanks — it arrived."_qs);
        QCOMPARE(told, QStringList{u"Bug report sent — thanks."_qs});
    }

    // Refused for good: the window says it was not sent and why, stays open and keeps the text.
    void aReportNotSentSaysWhyAndKeepsTheText_data()
    {
        // The reason in the line comes from the answer's body, from "message" in the first row and
        // from "error" in the second, and follows the status code: 422 with {"error":"invalid"}
        // gives "(422: invalid)".
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("line");
        QTest::newRow("400") << 400 << QByteArray(R"({"message":"Title is too long"})")
                             << u"Not sent — the service refused it (400: Title is too long). Your text stays here "
                                u"to copy."_qs;
        QTest::newRow("422") << 422 << QByteArray(R"({"error":"invalid"})")
                             << u"Not sent — the service refused it (422: invalid). Your text stays here to copy."_qs;
    }
    void aReportNotSentSaysWhyAndKeepsTheText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        ServiceUnderTest under;
        under.fake.answer(reportsPath, {answered(answer, status)});
        bool closed = false;
        // Without a screenshot there is no privacy question, so one click on Send is enough here.
        BugReportView view(*under.service, std::nullopt, {[&closed] { closed = true; }, {}, {}, {}, 0});
        view.show();
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        part<QLineEdit>(view, "beta.feedback.title")->setText(u"Crash"_qs);
        part<QPlainTextEdit>(view, "beta.feedback.details")->setPlainText(u"It stops at atlas."_qs);
        // Must be set before the send, as it applies to warnings still to come. QtTest fails the
        // case if no such warning arrives, so this also checks that the refusal is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"refused for good"_qs));
        part<QPushButton>(view, "beta.feedback.send")->click();
        QTRY_COMPARE(view.status().kind, SubmitStatus::Kind::notSent);
        QTEST(part<KitLabel>(view, "beta.feedback.status")->text(), "line");
        QCOMPARE(part<QLineEdit>(view, "beta.feedback.title")->text(), u"Crash"_qs);
        QCOMPARE(part<QPlainTextEdit>(view, "beta.feedback.details")->toPlainText(), u"It stops at atlas."_qs);
        // Send is enabled again after the refusal, so the user can change the text and try once
        // more.
        QVERIFY(part<QPushButton>(view, "beta.feedback.send")->isEnabled());
        QVERIFY(part<QWidget>(view, "beta.feedback.form")->isVisible());
        QVERIFY(!closed);
    }

    // A service slow to answer: "saved" at once, the window may close, and the send goes on.
    void aSlowServiceShowsTheReportSavedAtOnce()
    {
        ServiceUnderTest under;
        bool closed = false;
        BugReportView view(*under.service, std::nullopt, {[&closed] { closed = true; }, {}, {}, {}, 0});
        view.show();
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        // The reply has to be slow enough for the saved state to be seen. With a prompt one the
        // status could already be sent when the next check looks for saved.
        under.fake.answer(reportsPath, {StubReply{200, R"({"id":"r-1","status":"new"})", {}, 4'000}});
        part<QLineEdit>(view, "beta.feedback.title")->setText(u"Crash"_qs);
        part<QPushButton>(view, "beta.feedback.send")->click();
        QTRY_COMPARE(view.status().kind, SubmitStatus::Kind::saved);
        QCOMPARE(part<KitLabel>(view, "beta.feedback.status")->text(), u"Saved — sending…"_qs);
        // At most one, not exactly one: the status may turn to saved before the request has
        // reached the service.
        QVERIFY(under.fake.requestsTo(reportsPath).size() <= 1);
        QPushButton* close = part<QPushButton>(view, "beta.feedback.cancelForm");
        QCOMPARE(close->text(), u"Close"_qs);
        QVERIFY(!part<QPushButton>(view, "beta.feedback.send")->isEnabled());
        // Closing here only runs the callback. The view itself lives until the end of the case, so
        // its status can still be followed to sent.
        close->click();
        QVERIFY(closed);
        // Twenty seconds instead of the macro's default of five, to leave room for the slow reply.
        QTRY_COMPARE_WITH_TIMEOUT(view.status().kind, SubmitStatus::Kind::sent, 20'000);
    }

    // A build without a testing service: nothing to sign in to, said in the block and the window.
    void withoutAServiceNoSignInIsOffered()
    {
        ServiceUnderTest under;
        // Removed before the block is built. Its line is then compared without a retry, so the
        // text for a build with no service has to be there as soon as the block shows.
        under.settings.remove(QString::fromUtf16(BetaSettings::serviceAddressKey));
        BetaTestingBlock block(*under.service, [] {});
        block.show();
        QCOMPARE(part<KitLabel>(block, "beta.block.line")->text(),
                 u"Beta testing isn’t set up in this build: it has no testing service to sign in to."_qs);
        QVERIFY(!part<QPushButton>(block, "beta.block.button")->isVisible());
        QVERIFY(!part<QCheckBox>(block, "beta.block.overlay")->isVisible());
        QCOMPARE(under.boots, 0);
        BugReportView view(*under.service, std::nullopt, {[] {}, {}, {}, {}, 0});
        view.show();
        // The window turns to the same panel that a refused tester sees, but with the button for
        // becoming a tester hidden, so the one for opening issues is the way left.
        QTRY_VERIFY(part<QWidget>(view, "beta.feedback.notTester")->isVisible());
        QVERIFY(!part<QPushButton>(view, "beta.feedback.becomeTester")->isVisible());
        QVERIFY(part<QPushButton>(view, "beta.feedback.openIssues")->isVisible());
    }

    // The tester's own switch for the floating button: written to the settings, told at once.
    void theOverlaySwitchIsTheTestersOwn()
    {
        ServiceUnderTest under;
        QList<bool> told;
        BetaTestingBlock block(
            *under.service, [] {}, [&told](bool on) { told << on; });
        QCheckBox* overlay = part<QCheckBox>(block, "beta.block.overlay");
        QVERIFY(overlay);
        QCOMPARE(overlay->text(), u"Show the tester button over the main window"_qs);
        QVERIFY(!overlay->isChecked());
        // The settings are read back after each click without a wait, so the switch has to write
        // within the click. The callback gets the new state each time: true, then false.
        overlay->click();
        QVERIFY(BetaSettings::read(under.settings).testerOverlay);
        overlay->click();
        QVERIFY(!BetaSettings::read(under.settings).testerOverlay);
        QCOMPARE(told, (QList<bool>{true, false}));
        // Written past the first block, and a second one is built to read it: this shows that the
        // box takes its starting state from the settings and not only from clicks.
        under.settings.setValue(QString::fromUtf16(BetaSettings::testerOverlayKey), true);
        BetaTestingBlock again(*under.service, [] {});
        QVERIFY(part<QCheckBox>(again, "beta.block.overlay")->isChecked());
    }

    // The report names the page the user was on.
    void theReportNamesThePageTheUserWasOn()
    {
        ServiceUnderTest under;
        bool closed = false;
        // The sixth option is a function that supplies the page's name; the report carries its
        // result as currentScreen.
        BugReportView view(*under.service, std::nullopt,
                           {[&closed] { closed = true; }, {}, {}, {}, 0, [] { return u"Projects › All"_qs; }});
        view.show();
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        part<QLineEdit>(view, "beta.feedback.title")->setText(u"Crash"_qs);
        part<QPushButton>(view, "beta.feedback.send")->click();
        QTRY_VERIFY(closed);
        // Taken from the request the fake recorded, so the check covers what was sent and not just
        // what the view holds. The window closes after the delivery, so the request is there by
        // now.
        const auto reports = under.fake.requestsTo(reportsPath);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(reports.front().body).object().value(u"currentScreen"_qs).toString(),
                 u"Projects › All"_qs);
    }

    // A screenshot goes only after the privacy question; "Review Again" sends nothing.
    void theScreenshotWaitsForThePrivacyQuestion()
    {
        ServiceUnderTest under;
        BugReportView view(*under.service, png, {[] {}, {}, {}, {}, 0});
        view.show();
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        part<QLineEdit>(view, "beta.feedback.title")->setText(u"Crash"_qs);
        part<QPushButton>(view, "beta.feedback.send")->click();
        // The other way out of the question: the status is back at editing, and the fake has no
        // report on record.
        part<QPushButton>(view, "qvn_privacy_review_again")->click();
        QCOMPARE(view.status().kind, SubmitStatus::Kind::editing);
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), 0);
    }

    // Once its screenshot is removed, a report goes the way of one that never had any: no question
    // after Send, one request for the report and none for an attachment.
    void aLeftOutScreenshotGoesWithoutQuestionOrPicture()
    {
        ServiceUnderTest under;
        bool closed = false;
        BugReportView view(*under.service, png, {[&closed] { closed = true; }, {}, {}, {}, 0});
        view.show();
        QTRY_COMPARE(view.access(), std::optional(QVNAccess::ready));
        part<QPushButton>(view, "beta.feedback.removeShot")->click();
        QCOMPARE(view.screenshot(), std::nullopt);
        // The button was made with the view, so here it is hidden and not absent, unlike in a view
        // built without a screenshot.
        QVERIFY(!part<QPushButton>(view, "beta.feedback.mark")->isVisible());
        part<QLineEdit>(view, "beta.feedback.title")->setText(u"Crash"_qs);
        part<QPushButton>(view, "beta.feedback.send")->click();
        // The cases that do get the question find this button straight after Send, so its absence
        // at this point means that nothing was asked.
        QVERIFY(!part<QPushButton>(view, "qvn_privacy_submit"));
        QTRY_VERIFY(closed);
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), 1);
        // The path contains the report's id, so it has to match the id in the fake's answer to the
        // report. If that id changes, this path must change too, or the zero says nothing.
        QCOMPARE(under.fake.requestsTo("/v1/testers/me/bug-reports/r-1/attachments").size(), 0);
    }

    // A profile with an empty handle still makes a tester. The line then does without a name, and
    // the button offers feedback instead of a sign-in. The texts are final only once checked() is
    // true, hence the wait.
    void theBlockShowsATesterWithoutAHandle()
    {
        ServiceUnderTest under;
        under.fake.answer("/v1/testers/me/profile", {answered(profileAnswer(true, true, QString()))});
        BetaTestingBlock block(*under.service, [] {});
        block.show();
        QTRY_VERIFY(block.checked());
        QCOMPARE(part<KitLabel>(block, "beta.block.line")->text(),
                 u"You are a beta tester. “Feedback…” goes straight to the Tavrin team."_qs);
        QCOMPARE(part<QPushButton>(block, "beta.block.button")->text(), u"Send Feedback…"_qs);
        QCOMPARE(part<SymbolIcon>(block, "beta.block.symbol")->symbol(), u"ladybug"_qs);
    }

    // The first press changes the button's text and disables it until the attempt is over.
    // QPushButton::click() does nothing on a disabled button, so the second press adds no boot and
    // the count stays at 1.
    void aSecondPressWhileAskingDoesNothing()
    {
        ServiceUnderTest under(false);
        // Makes the attempt fail, so the same run also covers the line shown when the service
        // can't be reached.
        under.declines = true;
        BetaTestingBlock block(*under.service, [] {});
        QPushButton* button = part<QPushButton>(block, "beta.block.button");
        button->click();
        QCOMPARE(button->text(), u"Opening…"_qs);
        QVERIFY(!button->isEnabled());
        button->click();
        QTRY_VERIFY(!block.busy());
        QCOMPARE(under.boots, 1);
        QCOMPARE(part<KitLabel>(block, "beta.block.line")->text(),
                 u"Couldn’t reach the beta-testing service — try again later."_qs);
    }
};

TAVRIN_TEST(BugReportViewTest)
#include "BugReportViewTest.moc"

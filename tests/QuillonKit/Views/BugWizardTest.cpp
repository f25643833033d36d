/*
 * Tests the wizard's steps, checks, texts and submission without a running kit: scripted calls
 * write down each report handed over, and a pause that can be held lets a test look at the outcome
 * before the wizard closes. WizardRig owns the draft and the wizard over it. Tests change the
 * draft directly or operate child widgets found by object name, then check the other side, so the
 * link between the two is covered both ways. Steps count from 0: type, severity, details, steps to
 * reproduce, and the review with Submit at 4.
 */
#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Views/QVNBugReportView.h"
#include "QuillonKit/Views/QVNBugReportWizard.h"
#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"
#include "QuillonKit/Views/Screenshot.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/QuillonKit/Views/BugReportScript.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Stops the whole test program when the name is missing, or belongs to a widget that is not a T,
// so callers may use the result unchecked. Hidden widgets are found too. Where absence is a valid
// result, use has() or findChild.
template <typename T = QWidget>
T* named(QWidget& view, const QString& name)
{
    T* found = view.findChild<T*>(name);
    if (!found)
        qFatal("no %s in the view", qPrintable(name));
    return found;
}

// False both for a widget that does not exist and for one that is hidden. Visibility is judged
// relative to `view`, so the answer does not depend on the window itself being on screen.
bool has(QWidget& view, const QString& name)
{
    QWidget* found = view.findChild<QWidget*>(name);
    return found && found->isVisibleTo(&view);
}

// Reads the text even when the label is hidden; a test that cares must ask has() as well.
QString shownText(QWidget& view, const QString& name)
{
    return named<QLabel>(view, name)->text();
}

QByteArray bluePng()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return *Screenshot::encodePNG(image);
}

// A wizard over its own draft with scripted kit calls and pauses that end at once.
struct WizardRig {
    // Whose handle the wizard shows, the rig's own.
    QVNAccessModel access;

    // With `withCapture` the wizard gets a screenshot action that puts a picture into the draft at
    // once; otherwise that action is left unset.
    explicit WizardRig(bool withCapture = false)
    {
        QVNBugReportWizard::Actions actions;
        actions.calls = scriptedBugCalls(script);
        actions.calls.access = &access;
        // Must come before the pause is replaced below, since assigning the whole pacing
        // afterwards would overwrite it.
        actions.pacing = steppedPacing(clock);
        // Held pauses: the outcome stays on screen until the test lets the wait end.
        actions.pacing.pause = [this](std::chrono::milliseconds length) -> QCoro::Task<> {
            // Noted before the wait, so a test can check the length while the pause is still held.
            clock->pauses.push_back(length.count());
            auto passing = hold.pass();
            co_await passing;
        };
        // Gets one entry for each call, true when the report was queued and false when it was
        // sent.
        actions.thank = [this](bool queued) { thanks << queued; };
        if (withCapture)
            actions.requestScreenshot = [this] { draft.setScreenshotPNG(bluePng()); };
        wizard = std::make_unique<QVNBugReportWizard>(&draft, std::move(actions));
        wizard->resize(460, 640);
        wizard->show();
    }
    void complete()
    {
        // Title and details are the two fields Submit insists on; everything else may stay empty.
        draft.setTitle(u"Save does nothing"_qs);
        draft.setDetails(u"The dialog stays open"_qs);
        draft.setStep(4);
    }
    QPushButton* main()
    {
        // The main button has another name on the review: step 3 gives qvn_bug_next, step 4 gives
        // qvn_bug_submit. It is looked up on each call because the step may have changed since.
        return named<QPushButton>(*wizard, draft.step() >= 4 ? u"qvn_bug_submit"_qs : u"qvn_bug_next"_qs);
    }

    // The scripted calls share this object and read it when they run, so a test may still change
    // the answer after the wizard is built.
    std::shared_ptr<BugReportScript> script = std::make_shared<BugReportScript>();
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    QList<bool> thanks;
    // The hold and the draft are declared before the wizard and so destroyed after it, as the
    // wizard uses both through pointers.
    CallHold hold;
    QVNBugDraft draft;
    std::unique_ptr<QVNBugReportWizard> wizard;
};

} // namespace

// Qt Test needs the type registered before it can be a column that addColumn and QFETCH handle.
Q_DECLARE_METATYPE(QVNBugReportOutcome::Kind)

class BugWizardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void theStepsGoForwardAndBack_data()
    {
        QTest::addColumn<QString>("language");
        // The label counts from 1, so step 2 of the draft reads 3/5.
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << u"en"_qs << u"3/5 · Details"_qs << u"Cancel"_qs;
        QTest::newRow("German") << u"de"_qs << u"3/5 · Details"_qs << u"Abbrechen"_qs;
    }
    void theStepsGoForwardAndBack()
    {
        QFETCH(QString, language);
        // Replaces the English set by init(), and has to come before the rig so that the wizard is
        // built in the row's language.
        QLocale::setDefault(QLocale(language));
        WizardRig rig;
        QSignalSpy closes(rig.wizard.get(), &QVNBugReportWizard::closeRequested);
        // On the first step the back button serves as Cancel.
        QTEST(named<QPushButton>(*rig.wizard, u"qvn_bug_back"_qs)->text(), "cancel");
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-type-"_qs + language));
        named<QPushButton>(*rig.wizard, u"qvn_type_uiIssue"_qs)->click();
        QCOMPARE(rig.draft.type(), BugReportType::uiIssue);
        // Choosing a type does not move on by itself; only the main button does.
        QCOMPARE(rig.draft.step(), 0);
        QVERIFY(named<QPushButton>(*rig.wizard, u"qvn_type_uiIssue"_qs)->isChecked());
        QVERIFY(!named<QPushButton>(*rig.wizard, u"qvn_type_bug"_qs)->isChecked());
        rig.main()->click();
        named<QPushButton>(*rig.wizard, u"qvn_severity_critical"_qs)->click();
        QCOMPARE(rig.draft.severity(), BugSeverity::critical);
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-severity-"_qs + language));
        rig.main()->click();
        // Continue checks nothing: the details may still be empty.
        QCOMPARE(rig.draft.step(), 2);
        QTEST(shownText(*rig.wizard, u"qvn_bug_progress_text"_qs), "progress");
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-details-"_qs + language));
        named<QPushButton>(*rig.wizard, u"qvn_bug_back"_qs)->click();
        QCOMPARE(rig.draft.step(), 1);
        // From step 1, this click leads to step 0 and the next one asks to close. The step stays 0
        // then, and closeRequested has come exactly once.
        named<QPushButton>(*rig.wizard, u"qvn_bug_back"_qs)->click();
        named<QPushButton>(*rig.wizard, u"qvn_bug_back"_qs)->click();
        QCOMPARE(closes.size(), 1);
        QCOMPARE(rig.draft.step(), 0);
    }

    void theProgressBarLightsTheStepsReached()
    {
        WizardRig rig;
        rig.draft.setStep(2);
        // The segment of the current step serves as the reference, so no colour is fixed here: at
        // step 2, segment 0 must match it and segment 3 must not.
        const QColor lit = named(*rig.wizard, u"qvn_bug_progress_2"_qs)->palette().color(QPalette::Window);
        QCOMPARE(named(*rig.wizard, u"qvn_bug_progress_0"_qs)->palette().color(QPalette::Window), lit);
        QVERIFY(named(*rig.wizard, u"qvn_bug_progress_3"_qs)->palette().color(QPalette::Window) != lit);
    }

    void aStepIsTrimmedCutAndCounted_data()
    {
        // `before` is the number of steps already in the draft, and `added` is what the typed text
        // should append to them.
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("addEnabled");
        QTest::newRow("spaces around") << 0 << u"  open settings\t"_qs << QStringList{u"open settings"_qs} << true;
        // Of 250 typed characters the first 200 are kept.
        QTest::newRow("too long") << 0 << QString(250, u'x') << QStringList{QString(200, u'x')} << true;
        QTest::newRow("only spaces") << 0 << u"   "_qs << QStringList{} << false;
        // With 19 steps present, one more makes 20, which is the limit and the only row that
        // reaches it.
        QTest::newRow("the twentieth") << 19 << u"last"_qs << QStringList{u"last"_qs} << true;
    }
    void aStepIsTrimmedCutAndCounted()
    {
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, added);
        WizardRig rig;
        QStringList steps;
        for (int index = 0; index < before; ++index)
            steps << QStringLiteral("step %1").arg(index + 1);
        rig.draft.setSteps(steps);
        rig.draft.setStep(3);
        auto* input = named<QLineEdit>(*rig.wizard, u"qvn_bug_new_step"_qs);
        // Sends real key events, so the add button's state has to follow the typing.
        QTest::keyClicks(input, typed);
        QTEST(named<QPushButton>(*rig.wizard, u"qvn_bug_add_step"_qs)->isEnabled(), "addEnabled");
        // Return adds the step just as the button would; for a text of spaces it must add nothing,
        // although the key bypasses the disabled button.
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(rig.draft.steps().mid(before), added);
        QCOMPARE(shownText(*rig.wizard, u"qvn_bug_step_count"_qs),
                 QStringLiteral("%1/20 steps").arg(before + added.size()));
        // At 20 steps the limit notice takes the place of the input, so exactly one of the two may
        // show.
        const bool full = rig.draft.steps().size() == 20;
        QCOMPARE(has(*rig.wizard, u"qvn_bug_step_limit"_qs), full);
        QCOMPARE(has(*rig.wizard, u"qvn_bug_new_step"_qs), !full);
    }

    void deletingAStepBringsTheInputBackAndRenumbers()
    {
        WizardRig rig;
        QStringList steps;
        for (int index = 0; index < 20; ++index)
            steps << QStringLiteral("step %1").arg(index + 1);
        rig.draft.setSteps(steps);
        rig.draft.setStep(3);
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-steps-full"_qs));
        QVERIFY(!has(*rig.wizard, u"qvn_bug_new_step"_qs));
        // Names count from 0 while the texts count from 1, so this button deletes "step 2" and
        // leaves "step 1" followed by "step 3".
        named<QPushButton>(*rig.wizard, u"qvn_bug_delete_step_1"_qs)->click();
        QCOMPARE(rig.draft.steps().size(), 19);
        QCOMPARE(rig.draft.steps().mid(0, 2), (QStringList{u"step 1"_qs, u"step 3"_qs}));
        QVERIFY(has(*rig.wizard, u"qvn_bug_new_step"_qs));
    }

    void submitWithBlanksShowsTheErrorsOnTheDetails()
    {
        WizardRig rig;
        // Spaces and a line break alone count as an empty title. The details are not set at all,
        // so both errors are due.
        rig.draft.setTitle(u" \n "_qs);
        rig.draft.setStep(4);
        rig.main()->click();
        // A refused Submit leads back to the details, where the missing fields are.
        QCOMPARE(rig.draft.step(), 2);
        QVERIFY(rig.wizard->showsErrors());
        QVERIFY(has(*rig.wizard, u"qvn_bug_title_error"_qs));
        QVERIFY(has(*rig.wizard, u"qvn_bug_description_error"_qs));
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-errors"_qs));
        // Typing a title takes away that error alone; the one for the description stays until it
        // is filled too.
        QTest::keyClicks(named<QLineEdit>(*rig.wizard, u"qvn_bug_title"_qs), u"Broken"_qs);
        QVERIFY(!has(*rig.wizard, u"qvn_bug_title_error"_qs));
        QVERIFY(has(*rig.wizard, u"qvn_bug_description_error"_qs));
        rig.draft.setStep(4);
        QVERIFY(has(*rig.wizard, u"qvn_review_missing"_qs));
        QVERIFY(rig.script->inputs.empty());
    }

    void returnInTheDescriptionBreaksTheLineAndReturnOnTheReviewSends()
    {
        WizardRig rig;
        rig.draft.setStep(2);
        auto* details = named<QPlainTextEdit>(*rig.wizard, u"qvn_bug_description"_qs);
        details->setFocus();
        QTest::keyClicks(details, u"first"_qs);
        QTest::keyClick(details, Qt::Key_Return);
        QTest::keyClicks(details, u"second"_qs);
        // The key must reach the text field as a line break and not trigger the main button, which
        // would move the step on.
        QCOMPARE(rig.draft.details(), u"first\nsecond"_qs);
        QCOMPARE(rig.draft.step(), 2);
        rig.draft.setTitle(u"Title"_qs);
        rig.draft.setStep(4);
        rig.main()->setFocus();
        QTest::keyClick(rig.main(), Qt::Key_Return);
        QCOMPARE(rig.script->inputs.size(), std::size_t(1));
    }

    void thePrivacyCheckComesWithAPictureOrRecording_data()
    {
        QTest::addColumn<bool>("screenshot");
        QTest::addColumn<bool>("recording");
        QTest::newRow("nothing attached") << false << false;
        QTest::newRow("a screenshot") << true << false;
        QTest::newRow("a recording only") << false << true;
    }
    void thePrivacyCheckComesWithAPictureOrRecording()
    {
        QFETCH(bool, screenshot);
        QFETCH(bool, recording);
        WizardRig rig;
        if (screenshot)
            rig.draft.setScreenshotPNG(bluePng());
        if (recording)
            rig.draft.setRecordingMP4(QByteArray(2'500'000, 'm'));
        rig.complete();
        rig.main()->click();
        auto* alert = rig.wizard->findChild<QMessageBox*>(u"qvn_privacy_check"_qs);
        // Either attachment is enough to bring up the question.
        QCOMPARE(alert != nullptr, screenshot || recording);
        // With nothing to ask about, the click has already handed the report over.
        if (!alert) {
            QCOMPARE(rig.script->inputs.size(), std::size_t(1));
            return;
        }
        QVERIFY(saveShot(*alert, u"bug-wizard-privacy"_qs));
        named<QPushButton>(*alert, u"qvn_privacy_review_again"_qs)->click();
        // Going back from the question sends nothing and stays on the review.
        QVERIFY(rig.script->inputs.empty());
        QCOMPARE(rig.draft.step(), 4);
        rig.main()->click();
        // The question comes again on the next Submit: turning back once is not remembered as an
        // answer.
        auto* again = rig.wizard->findChild<QMessageBox*>(u"qvn_privacy_check"_qs);
        QVERIFY(again);
        named<QPushButton>(*again, u"qvn_privacy_submit"_qs)->click();
        QCOMPARE(rig.script->inputs.size(), std::size_t(1));
    }

    void theAttachmentsGoInOrder_data()
    {
        QTest::addColumn<bool>("screenshot");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("log");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all three") << true << true << true
                                   << QStringList{u"screenshot.png"_qs, u"screen_recording.mp4"_qs,
                                                  u"network_log.json"_qs};
        QTest::newRow("no log") << true << true << false
                                << QStringList{u"screenshot.png"_qs, u"screen_recording.mp4"_qs};
        QTest::newRow("nothing") << false << false << false << QStringList{};
    }
    void theAttachmentsGoInOrder()
    {
        QFETCH(bool, screenshot);
        QFETCH(bool, recording);
        QFETCH(bool, log);
        WizardRig rig;
        // The log comes from the scripted kit and not from the draft, so it is set there, before
        // the submit that reads it.
        if (log)
            rig.script->networkLog = QByteArray("[]");
        if (screenshot)
            rig.draft.setScreenshotPNG(bluePng());
        if (recording)
            rig.draft.setRecordingMP4(QByteArray("mp4"));
        rig.complete();
        // Called directly, submit() hands the report over without the privacy question, even with
        // a picture attached; that question belongs to the button's path.
        rig.wizard->submit();
        QCOMPARE(rig.script->attachments.size(), std::size_t(1));
        // The order is fixed as screenshot, recording, log, and whatever is missing leaves no gap.
        QTEST(fileNames(rig.script->attachments[0]), "names");
        if (screenshot) {
            QCOMPARE(rig.script->attachments[0][0].fileType, AttachmentFileType::screenshot);
            QCOMPARE(rig.script->attachments[0][0].data, bluePng());
        }
        // No screen known: the report says so.
        QCOMPARE(rig.script->inputs[0].currentScreen, u"Unknown"_qs);
    }

    void theOutcomeSaysWhatBecameOfTheReport_data()
    {
        QTest::addColumn<QVNBugReportOutcome::Kind>("kind");
        QTest::addColumn<QString>("gate"); // the raw value; empty: none
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QString>("line");
        // In milliseconds: the two refusals, which ask something of the tester, stay for 4400, the
        // other outcomes for 1400.
        QTest::addColumn<qint64>("pause");
        // What the thank action should have received: one entry for a sent or queued report, none
        // for a refused or failed one.
        QTest::addColumn<QList<bool>>("thanks");
        using Kind = QVNBugReportOutcome::Kind;
        QTest::newRow("sent, greeting the tester")
            << Kind::sent << QString() << u"Ada"_qs
            << u"Thanks, Ada — it arrived. You'll hear from us as soon as someone looks at it."_qs << qint64(1400)
            << QList<bool>{false};
        QTest::newRow("kept on this device")
            << Kind::queued << QString() << QString()
            << u"Thanks — saved on this device. It will be sent as soon as you are online again."_qs << qint64(1400)
            << QList<bool>{true};
        QTest::newRow("the phone is not confirmed")
            << Kind::refused << u"phone_required"_qs << QString()
            << u"Please confirm yourself once in the QVN app first — then you can report."_qs << qint64(4400)
            << QList<bool>{};
        QTest::newRow("not approved yet")
            << Kind::refused << u"approval_required"_qs << QString()
            << u"Your account is still waiting for approval. You can report as soon as you're approved."_qs
            << qint64(4400) << QList<bool>{};
        QTest::newRow("given up") << Kind::failed << QString() << QString()
                                  << u"Could not submit bug report. Please try again later."_qs << qint64(1400)
                                  << QList<bool>{};
    }
    void theOutcomeSaysWhatBecameOfTheReport()
    {
        QFETCH(QVNBugReportOutcome::Kind, kind);
        QFETCH(QString, gate);
        QFETCH(QString, handle);
        WizardRig rig;
        // Without a published handle the thanks carry no name, as in the queued row.
        if (!handle.isEmpty())
            rig.access.publish(QVNPhoneStatus::verified, handle, rig.access.generation());
        rig.script->answer = {kind, gateErrors::fromRawValue(gate)};
        rig.complete();
        QSignalSpy closes(rig.wizard.get(), &QVNBugReportWizard::closeRequested);
        // Without this the pause would end at once, and the wizard could close before the outcome
        // is checked.
        rig.hold.closed = true;
        rig.main()->click();
        QTEST(shownText(*rig.wizard, u"qvn_bug_outcome"_qs), "line");
        QVERIFY(has(*rig.wizard, u"qvn_bug_outcome"_qs));
        // Shown, not yet closed: Submit stays off, Back is on again.
        QVERIFY(!rig.main()->isEnabled());
        QVERIFY(named<QPushButton>(*rig.wizard, u"qvn_bug_back"_qs)->isEnabled());
        QCOMPARE(closes.size(), 0);
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-outcome-"_qs + QString::fromLatin1(QTest::currentDataTag())));
        QFETCH(qint64, pause);
        // Exactly one pause, already noted although it is still being held.
        QCOMPARE(rig.clock->pauses, std::vector<qint64>{pause});
        QTEST(rig.thanks, "thanks");
        rig.hold.release();
        QTRY_COMPARE(closes.size(), 1);
        // Holds for each row, refusals and failures included: once the pause is over the draft is
        // cleared and back at the first step.
        QCOMPARE(rig.draft.step(), 0);
        QVERIFY(rig.draft.title().isEmpty());
    }

    void withoutAKitTheWizardStaysOpenAndSaysItFailed()
    {
        WizardRig rig;
        // Unlike a failed answer from the kit, a missing kit starts no pause, so the wizard does
        // not close and the draft keeps its title for another try.
        rig.script->hasKit = false;
        rig.complete();
        QSignalSpy closes(rig.wizard.get(), &QVNBugReportWizard::closeRequested);
        rig.main()->click();
        QCOMPARE(shownText(*rig.wizard, u"qvn_bug_outcome"_qs),
                 u"Could not submit bug report. Please try again later."_qs);
        QVERIFY(!rig.main()->isEnabled());
        QCOMPARE(closes.size(), 0);
        QCOMPARE(rig.draft.title(), u"Save does nothing"_qs);
        QVERIFY(rig.clock->pauses.empty());
        QVERIFY(rig.script->inputs.empty());
    }

    void theReviewShowsTheDraft_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("shown");
        // A known raw value gets its readable label, while an unknown one is shown unchanged and
        // not dropped.
        QTest::newRow("a known frequency") << u"often"_qs << u"Often (>50%)"_qs;
        QTest::newRow("an unknown one as it is") << u"hourly"_qs << u"hourly"_qs;
    }
    void theReviewShowsTheDraft()
    {
        QFETCH(QString, frequency);
        WizardRig rig;
        rig.draft.setFrequency(frequency);
        rig.draft.setSteps({u"open settings"_qs, u"tap save"_qs});
        rig.draft.setRecordingMP4(QByteArray(2'500'000, 'm'));
        rig.draft.setStep(4);
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-review"_qs));
        QTEST(shownText(*rig.wizard, u"qvn_review_value_frequency"_qs), "shown");
        // An empty title is shown as a dash, so the row remains and can still be clicked.
        QCOMPARE(shownText(*rig.wizard, u"qvn_review_value_title"_qs), u"—"_qs);
        QCOMPARE(shownText(*rig.wizard, u"qvn_review_value_steps"_qs), u"1. open settings\n2. tap save"_qs);
        // Megabytes are decimal here: 2,500,000 bytes / 1,000,000 = 2.5.
        QCOMPARE(shownText(*rig.wizard, u"qvn_review_recording"_qs), u"Screen recording will be included (2.5 MB)"_qs);
        // Uses findChild because these rows must not exist at all when their fields are empty;
        // named() would stop the program.
        QVERIFY(!rig.wizard->findChild<QWidget*>(u"qvn_review_expected"_qs));
        QVERIFY(!rig.wizard->findChild<QWidget*>(u"qvn_review_actual"_qs));
        // Clicking a review row jumps to the step that holds its field. Two clicks on the main
        // button then lead from 2 through 3 back to 4.
        named<QPushButton>(*rig.wizard, u"qvn_review_title"_qs)->click();
        QCOMPARE(rig.draft.step(), 2);
        rig.main()->click();
        rig.main()->click();
        QCOMPARE(rig.draft.step(), 4);
    }

    // A value too long for its row is cut with "…", the whole of it in the tool tip; a short one stays.
    void theReviewMarksWhereItCutsAValue()
    {
        WizardRig rig;
        // Twelve times 29 characters less the trailing space makes 347, far more than a row of the
        // 460 pixel wide wizard can show.
        const QString long_ = QStringLiteral("The save button does nothing ").repeated(12).trimmed();
        rig.draft.setTitle(u"Save"_qs);
        rig.draft.setDetails(long_);
        rig.draft.setStep(4);
        // Where the text is cut depends on the label's real width, so the window has to be on
        // screen first; the cut itself may follow a little later, hence the retry below.
        QVERIFY(QTest::qWaitForWindowExposed(rig.wizard.get()));
        auto* description = named<QLabel>(*rig.wizard, u"qvn_review_value_description"_qs);
        QTRY_VERIFY(description->text().endsWith(u'…'));
        // Without the final "…" the text must be an unchanged beginning of the full value.
        QVERIFY(long_.startsWith(description->text().chopped(1)));
        QVERIFY(description->fontMetrics().horizontalAdvance(description->text())
                <= description->contentsRect().width());
        QCOMPARE(description->toolTip(), long_);
        QCOMPARE(shownText(*rig.wizard, u"qvn_review_value_title"_qs), u"Save"_qs);
        QVERIFY(named<QLabel>(*rig.wizard, u"qvn_review_value_title"_qs)->toolTip().isEmpty());
    }

    void theScreenshotCanBeMarkedAndRemoved()
    {
        WizardRig rig(true);
        rig.draft.setStep(2);
        // The rig's action fills the draft within the click, so the thumbnail can be checked right
        // after it.
        named<QPushButton>(*rig.wizard, u"qvn_bug_capture"_qs)->click();
        QVERIFY(has(*rig.wizard, u"qvn_bug_thumbnail"_qs));
        QVERIFY(saveShot(*rig.wizard, u"bug-wizard-attachments"_qs));
        named<QPushButton>(*rig.wizard, u"qvn_bug_mark"_qs)->click();
        auto* editor = rig.wizard->findChild<QVNScreenshotAnnotationEditor*>();
        QVERIFY(editor);
        // Stands in for the tester finishing the marking; the marked bytes replace the captured
        // picture in the draft.
        Q_EMIT editor->done(QByteArray("marked"));
        QCOMPARE(rig.draft.screenshotPNG(), std::optional<QByteArray>("marked"));
        named<QPushButton>(*rig.wizard, u"qvn_bug_remove_screenshot"_qs)->click();
        QVERIFY(!rig.draft.screenshotPNG());
        // The capture stays on offer; the removed picture passes the privacy check unasked.
        QVERIFY(has(*rig.wizard, u"qvn_bug_capture"_qs));
        rig.complete();
        rig.main()->click();
        QVERIFY(!rig.wizard->findChild<QMessageBox*>(u"qvn_privacy_check"_qs));
        // Reading entry 0 requires that one report was handed over, and its empty name list shows
        // that the removed picture did not go with it.
        QCOMPARE(fileNames(rig.script->attachments.at(0)), QStringList{});
    }

    void theStandAloneViewOffersNoCapture()
    {
        QVNBugReportView view;
        view.resize(460, 640);
        view.show();
        view.wizard()->draft()->setStep(2);
        // Absence is the expected result, hence findChild; the review is checked too, so the offer
        // does not turn up on a later step.
        QVERIFY(!view.findChild<QWidget*>(u"qvn_bug_capture"_qs));
        QVERIFY(!view.findChild<QWidget*>(u"qvn_record_screen"_qs));
        view.wizard()->draft()->setStep(4);
        QVERIFY(!view.findChild<QWidget*>(u"qvn_bug_capture"_qs));
    }

    void aVoiceResultFillsTheDetails()
    {
        WizardRig rig;
        // A voice result without fields leaves the wizard where it is.
        rig.wizard->applyVoiceResult(std::nullopt, u"de"_qs);
        QCOMPARE(rig.draft.step(), 0);
        VoiceBugExtractResponse fields;
        fields.title = u"Spoken title"_qs;
        fields.description = u"Spoken words"_qs;
        fields.transcript = u"spoken"_qs;
        fields.frequency = u"always"_qs;
        rig.wizard->applyVoiceResult(fields, u"de"_qs);
        // Goes to the details and not on to the review, so the tester sees the spoken text in the
        // fields before sending it.
        QCOMPARE(rig.draft.step(), 2);
        QCOMPARE(named<QLineEdit>(*rig.wizard, u"qvn_bug_title"_qs)->text(), u"Spoken title"_qs);
        rig.draft.setStep(4);
        QVERIFY(has(*rig.wizard, u"qvn_review_voice_note"_qs));
    }
};

TAVRIN_TEST(BugWizardTest)
#include "BugWizardTest.moc"

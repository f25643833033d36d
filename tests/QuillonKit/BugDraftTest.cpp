/*
 * Follows a QVNBugDraft from its empty state to the BugReportInput it produces. Fields are filled
 * by setters or by apply(), which takes over the result of a voice extraction; isComplete() judges
 * them, input() trims them and leaves out what is empty, and reset() returns to the starting
 * values. The lists and the category guess of QVNBugOptions are checked alongside. Its labels
 * depend on the default QLocale, which the whole process shares, so cleanup() restores it.
 */
#include "QuillonKit/Reports/QVNBugDraft.h"
#include "QuillonKit/Reports/QVNBugOptions.h"
#include "common/EnumText.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;

// These types appear as table columns and must be known to QVariant before the first addColumn()
// that uses them.
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(BugReportType)
Q_DECLARE_METATYPE(BugCategory)

namespace {

// The transcript is framed by blanks and the actual behaviour is empty on purpose: the first shows
// the trimming, the second shows that apply() overwrites a field even with nothing.
VoiceBugExtractResponse extraction(const QString& frequency, const std::optional<QString>& preClassification)
{
    VoiceBugExtractResponse response;
    response.transcript = QStringLiteral("  the save button does nothing \n");
    response.title = QStringLiteral("Save does nothing");
    response.description = QStringLiteral("Pressing save keeps the dialog open");
    response.expectedBehavior = QStringLiteral("The dialog closes");
    response.actualBehavior = QString();
    response.frequency = frequency;
    response.preClassification = preClassification;
    return response;
}

// Keeps the order of the options, so a comparison fixes the order of the list as well as its
// wording.
QStringList labelsOf(const std::vector<QVNBugOptions::Option<BugReportType>>& options)
{
    QStringList labels;
    for (const auto& option : options)
        labels << option.label;
    return labels;
}

} // namespace

class BugDraftTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Also runs when a comparison fails halfway through a test, so a German default locale does
    // not leak into later ones.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // Type, severity and frequency start with valid choices, which leaves only the texts for the
    // reporter to fill in.
    void aNewDraftIsEmptyAndIncomplete()
    {
        QVNBugDraft draft;
        QCOMPARE(draft.step(), 0);
        QCOMPARE(draft.type(), BugReportType::bug);
        QCOMPARE(draft.severity(), BugSeverity::medium);
        QCOMPARE(draft.frequency(), u"sometimes"_qs);
        QVERIFY(draft.title().isEmpty() && draft.details().isEmpty() && draft.steps().isEmpty());
        QVERIFY(!draft.screenshotPNG() && !draft.recordingMP4() && !draft.transcript());
        QVERIFY(!draft.isComplete());
    }

    // Title and description are enough for a complete draft. Both are judged without their outer
    // white space, line breaks included, so "   " counts as missing while "\na\n" counts as "a".
    void completenessIgnoresWhiteSpace_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("complete");
        QTest::newRow("blank title") << u"   "_qs << u"x"_qs << false;
        QTest::newRow("framed by line breaks") << u"\na\n"_qs << u"\nb\n"_qs << true;
        QTest::newRow("blank description") << u"a"_qs << u" \t\n"_qs << false;
    }
    void completenessIgnoresWhiteSpace()
    {
        QFETCH(QString, title);
        QFETCH(QString, details);
        QVNBugDraft draft;
        draft.setTitle(title);
        draft.setDetails(details);
        // QTEST fetches the expected value from the named column itself, which is why `complete`
        // has no QFETCH.
        QTEST(draft.isComplete(), "complete");
    }

    // A known frequency is stored in lower case, and an unknown or empty one becomes "sometimes".
    // Classifications ignore letter case as well: "IDEA" and "Change_Request" both lead to
    // featureRequest, while crash, performance and a missing value all lead to bug.
    void applyFillsTheDraftFromAnExtraction_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<std::optional<QString>>("preClassification");
        QTest::addColumn<QString>("storedFrequency");
        QTest::addColumn<BugReportType>("type");
        QTest::newRow("known, any case") << u"Often"_qs << std::optional<QString>(u"feature_request"_qs) << u"often"_qs
                                         << BugReportType::featureRequest;
        QTest::newRow("unknown frequency") << u"frequently"_qs << std::optional<QString>(u"IDEA"_qs) << u"sometimes"_qs
                                           << BugReportType::featureRequest;
        QTest::newRow("empty frequency") << QString() << std::optional<QString>(u"ui_issue"_qs) << u"sometimes"_qs
                                         << BugReportType::uiIssue;
        QTest::newRow("crash is a bug") << u"once"_qs << std::optional<QString>(u"crash"_qs) << u"once"_qs
                                        << BugReportType::bug;
        QTest::newRow("performance is a bug")
            << u"rarely"_qs << std::optional<QString>(u"performance"_qs) << u"rarely"_qs << BugReportType::bug;
        QTest::newRow("no classification")
            << u"always"_qs << std::optional<QString>() << u"always"_qs << BugReportType::bug;
        QTest::newRow("change request") << u"always"_qs << std::optional<QString>(u"Change_Request"_qs) << u"always"_qs
                                        << BugReportType::featureRequest;
    }
    void applyFillsTheDraftFromAnExtraction()
    {
        QFETCH(QString, frequency);
        QFETCH(std::optional<QString>, preClassification);
        QVNBugDraft draft;
        // Set to something other than bug, so the rows that expect bug prove that apply() assigned
        // it.
        draft.setType(BugReportType::performance);
        draft.setSeverity(BugSeverity::critical);
        // Filled beforehand to show that the empty answer of the extraction replaces it.
        draft.setActual(u"was here before"_qs);
        // Steps, severity and screenshot are not part of what is applied, and the checks below
        // expect them to survive.
        draft.setSteps({u"open settings"_qs});
        draft.setScreenshotPNG(QByteArray("png"));
        // Created after the setters, so it records only the signals that apply() sends.
        QSignalSpy changes(&draft, &QVNBugDraft::changed);
        draft.apply(extraction(frequency, preClassification), u"de"_qs);
        QTEST(draft.frequency(), "storedFrequency");
        QTEST(draft.type(), "type");
        // The draft jumps straight to the last step the tests know, the one whose German title is
        // "Prüfen" in stepTitles()[4].
        QCOMPARE(draft.step(), 4);
        QCOMPARE(draft.title(), u"Save does nothing"_qs);
        QCOMPARE(draft.expected(), u"The dialog closes"_qs);
        QVERIFY(draft.actual().isEmpty());
        QCOMPARE(draft.transcript(), std::optional<QString>(u"the save button does nothing"_qs));
        QCOMPARE(draft.sourceLanguage(), std::optional<QString>(u"de"_qs));
        QCOMPARE(draft.severity(), BugSeverity::critical);
        QCOMPARE(draft.steps(), QStringList{u"open settings"_qs});
        QCOMPARE(draft.screenshotPNG(), std::optional<QByteArray>("png"));
        QVERIFY(!changes.isEmpty());
    }

    // The language found in the response wins over the one passed in, which is only the fallback.
    // A transcript of white space alone is stored as absent, not as an empty text, but the
    // language is kept even then.
    void applyTakesTheLanguageTheServiceHeard_data()
    {
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<std::optional<QString>>("heard");
        QTest::addColumn<std::optional<QString>>("given");
        QTest::addColumn<std::optional<QString>>("transcriptKept");
        QTest::addColumn<std::optional<QString>>("language");
        const std::optional<QString> none;
        QTest::newRow("blank transcript, the given language")
            << u" \n\t"_qs << none << std::optional<QString>(u"en"_qs) << none << std::optional<QString>(u"en"_qs);
        QTest::newRow("the heard language wins")
            << u"hallo"_qs << std::optional<QString>(u"de"_qs) << std::optional<QString>(u"en"_qs)
            << std::optional<QString>(u"hallo"_qs) << std::optional<QString>(u"de"_qs);
        QTest::newRow("neither") << u"x"_qs << none << none << std::optional<QString>(u"x"_qs) << none;
    }
    void applyTakesTheLanguageTheServiceHeard()
    {
        QFETCH(QString, transcript);
        QFETCH(std::optional<QString>, heard);
        QFETCH(std::optional<QString>, given);
        VoiceBugExtractResponse response = extraction(u"often"_qs, std::nullopt);
        response.transcript = transcript;
        response.sourceLanguage = heard;
        QVNBugDraft draft;
        draft.apply(response, given);
        QTEST(draft.transcript(), "transcriptKept");
        QTEST(draft.sourceLanguage(), "language");
    }

    void resetForgetsEverything()
    {
        QVNBugDraft draft;
        // Gives the type, frequency, step and texts values other than their defaults; without it
        // the checks after reset() would pass on an untouched draft.
        draft.apply(extraction(u"often"_qs, u"ui_issue"_qs), u"de"_qs);
        draft.setSteps({u"a"_qs});
        draft.setScreenshotPNG(QByteArray("png"));
        draft.setRecordingMP4(QByteArray("mp4"));
        draft.setRecordingError(u"denied"_qs);
        draft.reset();
        QCOMPARE(draft.step(), 0);
        QCOMPARE(draft.type(), BugReportType::bug);
        QCOMPARE(draft.frequency(), u"sometimes"_qs);
        QVERIFY(draft.title().isEmpty() && draft.expected().isEmpty() && draft.steps().isEmpty());
        QVERIFY(!draft.screenshotPNG() && !draft.recordingMP4() && !draft.recordingError());
        QVERIFY(!draft.transcript() && !draft.sourceLanguage());
    }

    // Steps lose only spaces and tabs, while the other texts lose line breaks too: "\nopen\n"
    // stays as it is, but an expected text of "\n closes \n" becomes "closes". Empty steps are
    // dropped, so three entries with one empty give two. If none remain, the field is absent
    // rather than an empty list.
    void theInputIsTrimmedAndLeavesOutWhatIsEmpty_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<std::optional<QStringList>>("reproduction");
        QTest::addColumn<std::optional<QString>>("expectedBehavior");
        QTest::newRow("steps trimmed of spaces and tabs")
            << QStringList{u"  open settings\t"_qs, QString(), u"tap save"_qs} << u" \n"_qs
            << std::optional<QStringList>(QStringList{u"open settings"_qs, u"tap save"_qs}) << std::optional<QString>();
        QTest::newRow("all blank steps") << QStringList{u" "_qs, u"\t"_qs} << u"\n closes \n"_qs
                                         << std::optional<QStringList>() << std::optional<QString>(u"closes"_qs);
        QTest::newRow("a line break inside a step stays")
            << QStringList{u"\nopen\n"_qs} << QString() << std::optional<QStringList>(QStringList{u"\nopen\n"_qs})
            << std::optional<QString>();
    }
    void theInputIsTrimmedAndLeavesOutWhatIsEmpty()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QVNBugDraft draft;
        draft.setTitle(u"  Login button is cut off \n"_qs);
        draft.setDetails(u"\n it overlaps "_qs);
        draft.setExpected(expected);
        draft.setSteps(steps);
        draft.setSeverity(BugSeverity::high);
        // The screen comes from the caller, not from the draft. The category is not set by hand
        // either: it is worked out from the text, here ui because of "button".
        const BugReportInput input = draft.input(u"Settings"_qs);
        QCOMPARE(input.title, u"Login button is cut off"_qs);
        QCOMPARE(input.description, u"it overlaps"_qs);
        QCOMPARE(input.currentScreen, u"Settings"_qs);
        QCOMPARE(input.severity, BugSeverity::high);
        QCOMPARE(input.category, BugCategory::ui);
        QTEST(input.reproductionSteps, "reproduction");
        QTEST(input.expectedBehavior, "expectedBehavior");
        // The actual behaviour was not filled in, so it is absent from the input, whereas the
        // frequency is sent even when it still has its default.
        QVERIFY(!input.actualBehavior && !input.affectedFeature && !input.appSnapshotExtra);
        QCOMPARE(input.frequency, std::optional<QString>(u"sometimes"_qs));
        // Marks a report written by a person, in contrast to those that automaticReports builds.
        QVERIFY(!input.automatic);
    }

    // The order in which keywords are tried decides, not their place in the text: "Login button is
    // cut off" names login first and is still ui, and "Crash after login" is performance. The
    // plural "Screens" ends up as functional, yet "Authorisation" is recognised from inside the
    // word, so a change to the matching has to keep both cases.
    void theCategoryFollowsTheFirstKeywordFound_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<BugCategory>("category");
        QTest::newRow("button before login") << u"Login button is cut off"_qs << BugCategory::ui;
        QTest::newRow("slow") << u"App is flagged as slow"_qs << BugCategory::performance;
        QTest::newRow("crash before login") << u"Crash after login"_qs << BugCategory::performance;
        QTest::newRow("translation") << u"Wrong translation"_qs << BugCategory::localization;
        QTest::newRow("plural screens") << u"Screens overlap"_qs << BugCategory::functional;
        QTest::newRow("password") << u"Password reset fails"_qs << BugCategory::security;
        QTest::newRow("inside a word") << u"Authorisation gone"_qs << BugCategory::security;
    }
    void theCategoryFollowsTheFirstKeywordFound()
    {
        QFETCH(QString, title);
        // The description is left empty, so the title alone decides the result.
        QTEST(QVNBugOptions::category(title, QString()), "category");
    }

    // The lists have to be built anew on each read: the same calls return German after the default
    // locale changes, which a list cached at first use would not do. The fixed indices also pin
    // the order of the entries, for example 1 for "Often" and 4 for the feature request.
    void theListsFollowTheLanguageOfEachRead()
    {
        QLocale::setDefault(QLocale(QLocale::English));
        QCOMPARE(labelsOf(QVNBugOptions::types()),
                 (QStringList{u"Bug"_qs, u"Crash"_qs, u"UI Issue"_qs, u"Performance"_qs, u"Feature Request"_qs,
                              u"General Feedback"_qs}));
        QCOMPARE(QVNBugOptions::frequencies()[1].label, u"Often (>50%)"_qs);
        QCOMPARE(QVNBugOptions::stepTitles()[3], u"Steps (Optional)"_qs);
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(labelsOf(QVNBugOptions::types())[4], u"Wunsch"_qs);
        QCOMPARE(QVNBugOptions::severities()[0].subtitle, u"Blockiert das Testen, App unbenutzbar"_qs);
        // The German label has a space before the percent sign and the English one does not, so
        // the two cannot share one number format.
        QCOMPARE(QVNBugOptions::frequencies()[1].label, u"Oft (>50 %)"_qs);
        QCOMPARE(QVNBugOptions::stepTitles()[4], u"Prüfen"_qs);
    }
};

TAVRIN_TEST(BugDraftTest)
#include "BugDraftTest.moc"

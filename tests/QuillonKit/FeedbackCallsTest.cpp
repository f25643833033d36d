/*
 * Checks the calls a tester's feedback goes through: feedback text, demand signals, quick drafts,
 * voice extraction and standalone attachments. Each case scripts the service's answers where it
 * needs them, makes the call on the kit, then compares the JSON body sent and the value or
 * exception that comes back. Replies are scripted before the call, since a path without any
 * answers 404.
 */
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Wire/QuickDraftResponse.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubRequest;

namespace {

const QByteArray quickDraftPath = "/v1/testers/me/bug-reports/quick-draft";

// Body of the one request sent to the path. Any other number ends the program through qFatal,
// because QCOMPARE returns without a value on failure and can't be used in a function that returns
// one.
QJsonObject onlyBody(const ServiceKit& kit, const QByteArray& path)
{
    const auto sent = kit.service.requestsTo(path);
    if (sent.size() != 1)
        qFatal("expected one request to %s, found %lld", path.constData(), qlonglong(sent.size()));
    return sentBody(sent.at(0));
}

} // namespace

class FeedbackCallsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void feedbackTextIsTitledByItsFirstLineAndCarriesItsRating_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("rating");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("details");
        // The text is trimmed at both ends, its first line becomes the title, and the rating
        // follows the whole text after a blank line.
        QTest::newRow("two lines, rated") << u"  Slow start\nthen fine  "_qs << std::optional<int>(4)
                                          << u"Slow start"_qs << u"Slow start\nthen fine\n\nRating: 4/5"_qs;
        QTest::newRow("unrated") << u" Nice "_qs << std::optional<int>() << u"Nice"_qs << u"Nice"_qs;
        // The title is cut to 100 of the 150 characters, while the description keeps them all.
        QTest::newRow("long line") << QString(150, u'q') << std::optional<int>() << QString(100, u'q')
                                   << QString(150, u'q');
        // Blank text is not refused: a report with empty title and description is still sent.
        QTest::newRow("blank") << u"   "_qs << std::optional<int>() << QString() << QString();
    }
    void feedbackTextIsTitledByItsFirstLineAndCarriesItsRating()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, rating);
        QFETCH(QString, title);
        QFETCH(QString, details);
        ServiceKit kit;
        kit.startSession();
        kit.kit.onKit([k = kit.kit.kit, text, rating]() -> QCoro::Task<> {
            auto filing = k->reports().submitFeedbackText(text, rating);
            co_await filing;
        });
        const QJsonObject body = onlyBody(kit, reportsPath);
        QCOMPARE(body.value(u"title"_qs).toString(), title);
        QCOMPARE(body.value(u"description"_qs).toString(), details);
        QCOMPARE(body.value(u"type"_qs).toString(), u"generalFeedback"_qs);
        QCOMPARE(body.value(u"severity"_qs).toString(), u"low"_qs);
        QCOMPARE(body.value(u"currentScreen"_qs).toString(), u"unknown"_qs);
        // The flag is left out, not sent as false; reports filed by error tracking carry it as
        // true.
        QVERIFY(!body.contains(u"automatic"_qs));
    }

    void aDemandSignalNeedsASessionAndLeavesABlankCommentOut()
    {
        ServiceKit kit;
        kit.service.answer(demandPath, {answered(R"({"ok":true,"project_id":"proj-1"})")});
        auto signal = [&kit](std::optional<QString> comment, std::optional<QString> session) {
            return kit.kit.onKit([k = kit.kit.kit, comment, session]() -> QCoro::Task<DemandSignalResponse> {
                auto call = k->reports().submitDemandSignal(DemandAnswer::yes, DemandAnswer::maybe, DemandAnswer::no,
                                                            comment, session);
                co_return co_await call;
            });
        };
        // Without a session id the call throws, and the check after it shows that nothing was sent
        // before that.
        QVERIFY_THROWS_EXCEPTION(QuillonKitError, signal(u"x"_qs, std::nullopt));
        QVERIFY(kit.service.requestsTo(demandPath).isEmpty());
        const DemandSignalResponse answer = signal(u"   "_qs, u"s-given"_qs);
        QVERIFY(answer.ok);
        // Comparing the whole object proves the blank comment was left out: a comment key, even an
        // empty one, would make the two differ.
        QCOMPARE(onlyBody(kit, demandPath),
                 (QJsonObject{{u"session_id"_qs, u"s-given"_qs},
                              {u"would_use"_qs, u"yes"_qs},
                              {u"would_pay"_qs, u"maybe"_qs},
                              {u"would_recommend"_qs, u"no"_qs}}));
    }

    void aQuickDraftFillsItsGapsAndLooksBrokenIsAUiIssue_data()
    {
        QTest::addColumn<QVNQuickAction>("action");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<std::optional<QString>>("classification");
        QTest::addColumn<QString>("frequency");
        // The tester's action wins over the service here: it answers "bug", yet the draft says
        // "uiIssue". The missing frequency becomes "sometimes".
        QTest::newRow("looks broken") << QVNQuickAction::looksBroken << QByteArray(R"({"classification":"bug"})")
                                      << std::optional<QString>(u"uiIssue"_qs) << u"sometimes"_qs;
        // An action without a classification of its own leaves it unset when the service gives
        // none, while the frequency is still filled in.
        QTest::newRow("empty answer") << QVNQuickAction::missing << QByteArray("{}") << std::optional<QString>()
                                      << u"sometimes"_qs;
        // What the service does give is kept: "always" is not replaced by the default.
        QTest::newRow("service classified")
            << QVNQuickAction::broken << QByteArray(R"({"classification":"crash","frequency":"always"})")
            << std::optional<QString>(u"crash"_qs) << u"always"_qs;
    }
    void aQuickDraftFillsItsGapsAndLooksBrokenIsAUiIssue()
    {
        QFETCH(QVNQuickAction, action);
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<QString>, classification);
        QFETCH(QString, frequency);
        // Screen views have to be captured for the draft to name a screen, as the name is not
        // passed in the call.
        ServiceKit kit([](QuillonKitConfig& config) { config.captureScreenViews = true; });
        kit.service.answer(quickDraftPath, {answered(answer)});
        const VoiceBugExtractResponse draft = kit.kit.onKit(
            [k = kit.kit.kit, action]() -> QCoro::Task<VoiceBugExtractResponse> {
                // Comes before the draft, which takes "Cart" from it as its screen_name.
                k->reports().trackScreenView(u"Cart"_qs);
                auto call = k->reports().quickDraftBug(action, QByteArray("png"), std::nullopt, std::nullopt);
                co_return co_await call;
            });
        QCOMPARE(draft.preClassification, classification);
        QCOMPARE(draft.frequency, frequency);
        // Fields missing from the answer come back as empty strings, where voice extraction throws
        // on them.
        QCOMPARE(draft.transcript, QString());
        QCOMPARE(draft.title, QString());
        // A language chosen by the kit is sent but not claimed as the tester's.
        QCOMPARE(draft.sourceLanguage, std::nullopt);
        const QJsonObject body = onlyBody(kit, quickDraftPath);
        QCOMPARE(body.value(u"action"_qs).toString(), tavrin::enumToString(action));
        // Base64 of the three bytes "png".
        QCOMPARE(body.value(u"screenshot_base64"_qs).toString(), u"cG5n"_qs);
        QCOMPARE(body.value(u"screen_name"_qs).toString(), u"Cart"_qs);
        // The call names no language, so the kit picks one; the test accepts either and so doesn't
        // depend on which.
        QVERIFY(QStringList({u"de"_qs, u"en"_qs}).contains(body.value(u"language"_qs).toString()));
    }

    void voiceExtractionSendsTheConfiguredProjectAndNeedsEveryField()
    {
        ServiceKit kit;
        const QByteArray path = "/v1/testers/me/bug-reports/voice-extract";
        // Taken in order: the first call gets the complete answer, the second the one that lacks
        // most fields. The two extract calls below rely on that order.
        kit.service.answer(path,
                           {answered(R"({"transcript":"t","title":"a","description":"d","expectedBehavior":"e",
                                         "actualBehavior":"x","frequency":"f","sourceLanguage":"de"})"),
                            answered(R"({"transcript":"t","title":"a"})")});
        auto extract = [&kit] {
            return kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<VoiceBugExtractResponse> {
                auto call = k->reports().voiceExtractBugFields(u"AAAA"_qs, u"audio/m4a"_qs, std::nullopt, std::nullopt,
                                                               u"bug"_qs);
                co_return co_await call;
            });
        };
        QCOMPARE(extract().sourceLanguage, std::optional<QString>(u"de"_qs));
        // A partial answer is an error here, with no gaps filled in.
        QVERIFY_THROWS_EXCEPTION(tavrin::json::DecodeError, extract());
        // Two requests went to this path, so onlyBody would abort; the first stands for both, as
        // their arguments are the same.
        const QJsonObject body = sentBody(kit.service.requestsTo(path).at(0));
        // The project is not among the call's arguments, so it must come from the configuration.
        QCOMPARE(body.value(u"project_id"_qs).toString(), u"proj-1"_qs);
        QCOMPARE(body.value(u"pre_classification"_qs).toString(), u"bug"_qs);
        // A language that was not given is left out of the body.
        QVERIFY(!body.contains(u"source_language"_qs));
    }

    void aStandaloneAttachmentIsRefusedOn401WithoutRenewal()
    {
        ServiceKit kit;
        kit.service.answer("/v1/attachments", {tavrin::test::StubReply{401, "expired", {}, 0}});
        // Counted beforehand, so sign-ins made while the kit was set up don't disturb the
        // comparison at the end.
        const qsizetype signInsBefore = kit.service.requestsTo("/auth/tester/anonymous").size();
        try {
            kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<AttachmentResponse> {
                auto call = k->reports().uploadAttachmentStandalone(
                    AttachmentInput{u"n.txt"_qs, AttachmentFileType::image, std::nullopt, "x"});
                co_return co_await call;
            });
            // Reached only if the upload returns normally. QFAIL records the failure and leaves
            // the test.
            QFAIL("a 401 is thrown");
        } catch (const QuillonKitError& error) {
            QCOMPARE(error.statusCode(), 401);
            QCOMPARE(error.body(), u"expired"_qs);
        }
        // An unchanged count means the 401 went straight to the caller, without a new sign-in in
        // between.
        QCOMPARE(kit.service.requestsTo("/auth/tester/anonymous").size(), signInsBefore);
    }
};

TAVRIN_TEST(FeedbackCallsTest)
#include "FeedbackCallsTest.moc"

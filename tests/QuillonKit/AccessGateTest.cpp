/*
 * Checks the path from server answers to access: failed calls become gate errors, profile answers
 * become a phone status, and QVNAccessModel turns a status into ready or hidden. The first class
 * covers the decoding, with JSON bodies as input, and the records for stored phones and app links.
 * The second covers the model, whose publish takes a status, a handle and the generation the
 * caller read earlier. hide raises that generation, so an answer asked for before it can no longer
 * open access.
 */
#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Access/QVNAppLink.h"
#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/Storage/PersistedPhone.h"
#include "QuillonKit/Wire/AppLinkBody.h"
#include "QuillonKit/Wire/PhoneProfileResponse.h"
#include "common/Json.h"
#include "tests/QuillonKit/HttpFailure.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;

// QtTest keeps column values as QVariant, so these types must be known to the meta type system.
Q_DECLARE_METATYPE(std::optional<QVNGateError>)
Q_DECLARE_METATYPE(QVNPhoneStatus)

class AccessGateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A gate needs three things at once: status 403, a JSON object as body, and an error member
    // that is exactly one of the known texts. Every other combination here gives none, without
    // throwing.
    void gateErrorFromAFailedCall_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<QVNGateError>>("gate");
        const std::optional<QVNGateError> none;
        QTest::newRow("phone") << 403 << R"({"error":"phone_required"})" << std::optional(QVNGateError::phoneRequired);
        QTest::newRow("approval") << 403 << R"({"error":"approval_required"})"
                                  << std::optional(QVNGateError::approvalRequired);
        QTest::newRow("further members") << 403 << R"({"detail":"x","error":"phone_required","n":1})"
                                         << std::optional(QVNGateError::phoneRequired);
        // The body is one that gives a gate with 403; the status alone rules it out.
        QTest::newRow("401") << 401 << R"({"error":"phone_required"})" << none;
        QTest::newRow("409") << 409 << R"({"error":"phone_required"})" << none;
        QTest::newRow("500") << 500 << R"({"error":"approval_required"})" << none;
        QTest::newRow("not json") << 403 << "phone_required" << none;
        QTest::newRow("array") << 403 << R"(["phone_required"])" << none;
        QTest::newRow("no error member") << 403 << R"({"reason":"phone_required"})" << none;
        QTest::newRow("number") << 403 << R"({"error":403})" << none;
        // The text is compared as it stands, neither lower-cased nor trimmed.
        QTest::newRow("capitals") << 403 << R"({"error":"PHONE_REQUIRED"})" << none;
        QTest::newRow("leading space") << 403 << R"({"error":" phone_required"})" << none;
        QTest::newRow("empty") << 403 << "" << none;
    }
    void gateErrorFromAFailedCall()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(std::optional<QVNGateError>, gate);
        QCOMPARE(gateErrors::from(std::make_exception_ptr(test::HttpFailure(status, body))), gate);
    }

    void errorsWithoutAnAnswerCarryNoGate()
    {
        // The message is the same JSON that counts as a body above, but an exception without an
        // HTTP answer is not searched for it.
        QVERIFY(!gateErrors::from(std::make_exception_ptr(std::runtime_error(R"({"error":"phone_required"})"))));
        QVERIFY(!gateErrors::from(std::make_exception_ptr(json::DecodeError("x"))));
        // An empty exception pointer is accepted as well. Rethrowing one is undefined, so from has
        // to test for it first.
        QVERIFY(!gateErrors::from({}));
    }

    void refusalCarriesItsGateWhenThrown()
    {
        try {
            // Caught below as std::runtime_error, so handlers that know nothing of gates still get
            // a readable message.
            throw QVNGateRefusal(QVNGateError::approvalRequired);
        } catch (const std::runtime_error& error) {
            // The cast to a reference throws std::bad_cast if the object were of another type, so
            // a lost gate fails the test.
            QCOMPARE(dynamic_cast<const QVNGateRefusal&>(error).gate(), QVNGateError::approvalRequired);
            QCOMPARE(QString::fromUtf8(error.what()), gateErrors::message(QVNGateError::approvalRequired, false));
        }
        QCOMPARE(gateErrors::rawValue(QVNGateError::phoneRequired), QString("phone_required"));
    }

    // The flag picks German when true and English when false. Just the opening words are compared,
    // which leaves the rest of each text free to change.
    void gateTextsFollowTheLanguage()
    {
        QVERIFY(gateErrors::message(QVNGateError::phoneRequired, false).startsWith("Please confirm yourself once"));
        QVERIFY(gateErrors::message(QVNGateError::phoneRequired, true).startsWith("Bitte bestätige dich"));
        QVERIFY(gateErrors::message(QVNGateError::approvalRequired, true).startsWith("Dein Konto wartet"));
        QVERIFY(gateErrors::message(QVNGateError::approvalRequired, false).startsWith("Your account is still"));
        // Both places must show the same sentence, so a change to one text has to reach the other.
        QCOMPARE(phoneStatuses::awaitingApprovalMessage(true),
                 gateErrors::message(QVNGateError::approvalRequired, true));
    }

    // The phone is looked at first, then the approval: without a verified phone the status is
    // required, even if approved is true. With one, a missing approved counts like false and gives
    // awaitingApproval.
    void profileAnswerGivesTheStatus_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVNPhoneStatus>("status");
        QTest::newRow("both") << R"({"phoneVerified":true,"approved":true})" << QVNPhoneStatus::verified;
        QTest::newRow("no approval member") << R"({"phoneVerified":true})" << QVNPhoneStatus::awaitingApproval;
        QTest::newRow("not approved") << R"({"phoneVerified":true,"approved":false})"
                                      << QVNPhoneStatus::awaitingApproval;
        QTest::newRow("empty") << "{}" << QVNPhoneStatus::required;
        QTest::newRow("approved only") << R"({"phoneVerified":false,"approved":true})" << QVNPhoneStatus::required;
        // Null reads like a missing member and the unknown x is ignored, so this ends like the row
        // above.
        QTest::newRow("nulls and unknown")
            << R"({"phoneVerified":null,"approved":true,"x":[1]})" << QVNPhoneStatus::required;
    }
    void profileAnswerGivesTheStatus()
    {
        QFETCH(QString, body);
        QFETCH(QVNPhoneStatus, status);
        QCOMPARE(PhoneProfileResponse::fromJson(json::parseValue(body.toUtf8())).status(), status);
    }

    // Leniency ends at the type: a member may be missing or null, but a text for a boolean or a
    // number for the handle fails the whole answer.
    void profileAnswerOfAnotherTypeFails()
    {
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 PhoneProfileResponse::fromJson(json::parseValue(R"({"phoneVerified":"yes"})")));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 PhoneProfileResponse::fromJson(json::parseValue(R"({"handle":7})")));
    }

    void persistedPhoneLeavesAbsentMembersOut()
    {
        const PersistedPhone phone{std::nullopt, true};
        // The missing handle is left out and not written as null.
        QCOMPARE(json::compact(phone.toJson()), QByteArray(R"({"approved":true})"));
        QCOMPARE(PersistedPhone::fromJson(phone.toJson()), phone);
        // The other way round, a null in stored data reads as absent.
        const PersistedPhone named = PersistedPhone::fromJson(json::parseValue(R"({"handle":"mia","approved":null})"));
        QCOMPARE(named, (PersistedPhone{QString("mia"), std::nullopt}));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError,
                                 PersistedPhone::fromJson(json::parseValue(R"({"approved":"true"})")));
        // The key joins both arguments after "phone." with dots, so each pair has an entry of its
        // own. Changing this form would leave phones stored under the old key unfound.
        QCOMPARE(PersistedPhone::storageKey("p-1", "CODE"), QString("phone.p-1.CODE"));
    }

    void appLinkNeedsAllFourMembers_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("decodes");
        // The expiry is "soon" here: it is kept as plain text and never read as a date.
        const QString good =
            R"({"code":"A1","url":"https://qvn.example/l/A1","appUrl":"qvn://link/A1","expiresAt":"soon"})";
        QTest::newRow("complete") << good << true;
        QTest::newRow("no expiresAt") << R"({"code":"A1","url":"https://q/l","appUrl":"qvn://l"})" << false;
        QTest::newRow("url not a string") << R"({"code":"A1","url":5,"appUrl":"qvn://l","expiresAt":"x"})" << false;
        QTest::newRow("url null") << R"({"code":"A1","url":null,"appUrl":"qvn://l","expiresAt":"x"})" << false;
        // The url has to parse as well as be a string, so a text with spaces and no scheme is
        // refused.
        QTest::newRow("url no url") << R"({"code":"A1","url":"not a url","appUrl":"qvn://l","expiresAt":"x"})" << false;
    }
    void appLinkNeedsAllFourMembers()
    {
        QFETCH(QString, body);
        QFETCH(bool, decodes);
        // Stays true unless decoding throws. The comparisons in the try block are reached by the
        // "complete" row, whose values they expect.
        bool decoded = true;
        try {
            const QVNAppLink link = QVNAppLink::fromJson(json::parseValue(body.toUtf8()));
            QCOMPARE(link.expiresAt, QString("soon"));
            QCOMPARE(link.appUrl, QUrl("qvn://link/A1"));
        } catch (const json::DecodeError&) {
            decoded = false;
        }
        QCOMPARE(decoded, decodes);
    }

    void appLinkBodyWritesBothMembers()
    {
        // Just the project id is passed in; the platform member is added by toJson. QJsonObject
        // keeps its keys sorted, so the bytes can be compared directly.
        QCOMPARE(json::compact(AppLinkBody{"proj"}.toJson()), QByteArray(R"({"platform":"ios","projectId":"proj"})"));
    }
};

// Each case starts from a model of its own.
class AccessModelTest : public QObject {
    Q_OBJECT
    QVNAccessModel& model() { return *m_model; }
    // QtTest calls init before and cleanup after each test function and each data row, so a
    // reference from model() must not outlive the test that took it.
    std::unique_ptr<QVNAccessModel> m_model;

private Q_SLOTS:
    void init() { m_model = std::make_unique<QVNAccessModel>(); }
    void cleanup() { m_model.reset(); }

    void verifiedWithATrimmedHandleIsReady()
    {
        QStringList heard;
        QObject::connect(&model(), &QVNAccessModel::handleChanged, this, [&] { heard << "handle"; });
        QObject::connect(&model(), &QVNAccessModel::accessChanged, this, [&] { heard << "access"; });
        // Spaces, tabs and line breaks around the handle are cut off, leaving "mia".
        QCOMPARE(model().publish(QVNPhoneStatus::verified, QString(" \n mia\t\n"), model().generation()),
                 QVNAccess::ready);
        QCOMPARE(model().handle(), std::optional<QString>("mia"));
        // The handle is announced before the access, so a listener to accessChanged can already
        // read the new handle.
        QCOMPARE(heard, QStringList({"handle", "access"}));
        // The lambdas refer to the local list, while the model lives on until cleanup, so they are
        // cut off before the list goes.
        QObject::disconnect(&model(), nullptr, this, nullptr);
    }

    // A handle of white space becomes none, but that doesn't lower the access: the status alone
    // decides on ready.
    void handleOfSpacesOrNoneIsAbsent()
    {
        QCOMPARE(model().publish(QVNPhoneStatus::verified, QString("  \n"), model().generation()), QVNAccess::ready);
        QVERIFY(!model().handle());
        QCOMPARE(model().publish(QVNPhoneStatus::verified, std::nullopt, model().generation()), QVNAccess::ready);
        QVERIFY(!model().handle());
    }

    void otherStatusesHide_data()
    {
        QTest::addColumn<QVNPhoneStatus>("status");
        QTest::newRow("awaiting approval") << QVNPhoneStatus::awaitingApproval;
        QTest::newRow("required") << QVNPhoneStatus::required;
        QTest::newRow("unknown") << QVNPhoneStatus::unknown;
    }
    void otherStatusesHide()
    {
        QFETCH(QVNPhoneStatus, status);
        // Gives the model a handle to lose. Otherwise the empty handle at the end would prove
        // nothing, as the model starts without one.
        model().publish(QVNPhoneStatus::verified, QString("mia"), model().generation());
        QCOMPARE(model().publish(status, QString("mia"), model().generation()), QVNAccess::hidden);
        // The handle is dropped even though the second call passed "mia" again.
        QVERIFY(!model().handle());
    }

    void refreshOvertakenByHideChangesNothing()
    {
        // Stands for a refresh that starts now and answers after hide. Its generation is then one
        // behind, so publish changes nothing and returns the access as it is.
        const qint64 before = model().generation();
        model().hide();
        QCOMPARE(model().generation(), before + 1);
        QCOMPARE(model().publish(QVNPhoneStatus::verified, QString("mia"), before), QVNAccess::hidden);
        QVERIFY(!model().handle());
        model().publish(QVNPhoneStatus::verified, QString("new"), model().generation());
        const qint64 current = model().generation();
        model().hide();
        // Also holds for a late answer that would not have opened access, after the model has been
        // ready once.
        QCOMPARE(model().publish(QVNPhoneStatus::required, std::nullopt, current), QVNAccess::hidden);
        QCOMPARE(model().access(), QVNAccess::hidden);
    }

    // publish leaves the generation alone, so one number serves all three calls and the last one
    // decides. Two refreshes started between the same hides are therefore not told apart:
    // whichever answers last wins.
    void laterPublishWinsBetweenHides()
    {
        const qint64 generation = model().generation();
        model().publish(QVNPhoneStatus::required, std::nullopt, generation);
        QCOMPARE(model().publish(QVNPhoneStatus::verified, QString("mia"), generation), QVNAccess::ready);
        QCOMPARE(model().publish(QVNPhoneStatus::unknown, std::nullopt, generation), QVNAccess::hidden);
    }
};

// Both classes are registered separately, and the moc include below serves both, as their Q_OBJECT
// code has to be compiled within this source.
TAVRIN_TEST(AccessGateTest)
TAVRIN_TEST(AccessModelTest)
#include "AccessGateTest.moc"

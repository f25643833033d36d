/*
 * Checks the JSON records of bug reporting without a service: what the encoders write for reports
 * and attachments, and which answers the decoders take. Small helpers build a context and an
 * input, and body() joins them with fixed ids, so that a test changes only the field it is about.
 * Encoding leaves out optionals that are not set and throws for numbers JSON cannot hold. Decoding
 * insists on the required keys and lets the others be absent or null.
 */
#include "QuillonKit/Reports/ReportEncodingError.h"
#include "QuillonKit/Wire/AttachmentBody.h"
#include "QuillonKit/Wire/AttachmentResponse.h"
#include "QuillonKit/Wire/BugReportBody.h"
#include "QuillonKit/Wire/BugReportResponse.h"
#include "QuillonKit/Wire/MyBugItem.h"
#include "tests/QuillonKit/RecordDecodes.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include "common/Json.h"

#include <QtTest>

#include <limits>

using namespace tavrin::quillon;

namespace {

// Supplies the fallback screen "Settings" and one entry in each snapshot, enough to see where a
// value in the body came from.
QVNReportContext context(const QString& screen = QStringLiteral("Settings"))
{
    QVNReportContext out;
    out.currentScreen = screen;
    out.deviceSnapshot.insert(QStringLiteral("platform"), QStringLiteral("linux"));
    out.appSnapshot.insert_or_assign(QStringLiteral("version"), AnyCodable(QStringLiteral("1.2.3")));
    return out;
}

// With the default empty screen the body falls back to the context's screen. The optional texts
// stay unset, which the test for absent keys counts on.
BugReportInput input(const QString& screen = QString())
{
    BugReportInput out;
    out.title = QStringLiteral("Save fails");
    out.description = QStringLiteral("Nothing happens");
    out.currentScreen = screen;
    out.type = BugReportType::uiIssue;
    out.severity = BugSeverity::high;
    out.category = BugCategory::localization;
    return out;
}

QJsonObject body(const BugReportInput& in, const QVNReportContext& ctx = context())
{
    return BugReportBody::encode(QStringLiteral("s-1"), QStringLiteral("proj-1"), in, ctx);
}

} // namespace

class BugReportRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The typed name is trimmed first and then judged: if it is empty or equals "unknown" in
    // whatever case, the context's screen goes out instead. " UNKNOWN\t" therefore gives
    // "Settings".
    void theReportNamesTheTypedScreenUnlessItSaysNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("name with blanks") << u"  Checkout \n"_qs << u"Checkout"_qs;
        QTest::newRow("UNKNOWN in capitals") << u" UNKNOWN\t"_qs << u"Settings"_qs;
        QTest::newRow("unknown mixed") << u"UnKnown"_qs << u"Settings"_qs;
        QTest::newRow("empty") << QString() << u"Settings"_qs;
        QTest::newRow("blank") << u" \n "_qs << u"Settings"_qs;
        // The whole name has to match; a name that merely begins with the word is kept.
        QTest::newRow("unknown inside a name") << u"unknown-page"_qs << u"unknown-page"_qs;
    }
    void theReportNamesTheTypedScreenUnlessItSaysNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(body(input(typed)).value(u"currentScreen"_qs).toString(), sent);
    }

    void theBodyCarriesTheInputTheContextAndOnlyPresentOptionals()
    {
        BugReportInput in = input();
        // A null QString is still a value that was given, so its key is written with an empty
        // string instead of being left out.
        in.expectedBehavior = QString();
        in.reproductionSteps = QStringList{u"open"_qs, u"save"_qs};
        // "version" is also in the context as the text "1.2.3", so this entry tests the clash,
        // while "theme" tests plain adding.
        in.appSnapshotExtra = std::map<QString, AnyCodable>{{u"version"_qs, AnyCodable(qint64(7))},
                                                            {u"theme"_qs, AnyCodable(u"dark"_qs)}};
        const QJsonObject sent = body(in);
        QCOMPARE(sent.value(u"sessionId"_qs).toString(), u"s-1"_qs);
        QCOMPARE(sent.value(u"projectId"_qs).toString(), u"proj-1"_qs);
        QCOMPARE(sent.value(u"type"_qs).toString(), u"uiIssue"_qs);
        QCOMPARE(sent.value(u"severity"_qs).toString(), u"high"_qs);
        QCOMPARE(sent.value(u"category"_qs).toString(), u"localization"_qs);
        QCOMPARE(sent.value(u"deviceSnapshot"_qs).toObject(), (QJsonObject{{u"platform"_qs, u"linux"_qs}}));
        // The extra value wins over the context's under the same key.
        QCOMPARE(sent.value(u"appSnapshot"_qs).toObject(),
                 (QJsonObject{{u"version"_qs, 7}, {u"theme"_qs, u"dark"_qs}}));
        QCOMPARE(sent.value(u"reproductionSteps"_qs).toArray(), (QJsonArray{u"open"_qs, u"save"_qs}));
        // The type is checked first, because toString() on a missing key gives an empty string too
        // and the comparison after it would pass.
        QVERIFY(sent.value(u"expectedBehavior"_qs).isString());
        QCOMPARE(sent.value(u"expectedBehavior"_qs).toString(), QString());
        // Absent means the key itself is missing, not null or empty. "automatic" is among them: it
        // is written only when set.
        for (const char* absent : {"breadcrumbs", "actualBehavior", "affectedFeature", "frequency", "transcript",
                                   "sourceLanguage", "automatic"})
            QVERIFY2(!sent.contains(QString::fromLatin1(absent)), absent);
    }

    void breadcrumbsAndTheAutomaticMarkAreWrittenWhenThereAreAny()
    {
        QVNReportContext ctx = context();
        // The first breadcrumb has a screen and the second has none, to show that the key is
        // dropped for one entry alone.
        ctx.breadcrumbs = {
            ReportBreadcrumb{u"navigation"_qs, u"2026-03-02T09:00:00.000Z"_qs, u"Screen: A"_qs, u"A"_qs},
            ReportBreadcrumb{u"user_action"_qs, u"2026-03-02T09:00:01.000Z"_qs, u"Tap"_qs, std::nullopt}};
        BugReportInput in = input();
        in.automatic = true;
        const QJsonObject sent = body(in, ctx);
        // Compared as a JSON value, so that only a real boolean true passes.
        QCOMPARE(sent.value(u"automatic"_qs), QJsonValue(true));
        const QJsonArray crumbs = sent.value(u"breadcrumbs"_qs).toArray();
        QCOMPARE(crumbs.size(), 2);
        QCOMPARE(crumbs.at(0).toObject(),
                 (QJsonObject{{u"type"_qs, u"navigation"_qs},
                              {u"timestamp"_qs, u"2026-03-02T09:00:00.000Z"_qs},
                              {u"message"_qs, u"Screen: A"_qs},
                              {u"screen"_qs, u"A"_qs}}));
        QVERIFY(!crumbs.at(1).toObject().contains(u"screen"_qs));
    }

    // JSON has no form for NaN or infinity, and Qt would write null in their place. The encoder
    // throws instead, so the report is not sent with a value silently lost.
    void aReportWithANumberJsonCannotHoldIsRefused_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }
    void aReportWithANumberJsonCannotHoldIsRefused()
    {
        QFETCH(double, number);
        BugReportInput in = input();
        // The number sits inside an array, inside an object, inside the extra entry, so the check
        // must go down through both kinds of container to find it.
        in.appSnapshotExtra = std::map<QString, AnyCodable>{
            {u"memory"_qs,
             AnyCodable(AnyCodable::Object{{u"load"_qs, AnyCodable(AnyCodable::Array{AnyCodable(number)})}})}};
        QVERIFY_THROWS_EXCEPTION(ReportEncodingError, body(in));
    }

    void anAttachmentTravelsAsBase64WithItsSize_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("base64");
        QTest::newRow("empty") << QByteArray() << QString();
        // Six bytes make eight characters without padding, while the two bytes of "ab" in the next
        // row need one "=". The lengths are given in full for binary data instead of relying on a
        // terminating zero.
        QTest::newRow("png head") << QByteArray("\x89PNG\r\n", 6) << u"iVBORw0K"_qs;
        QTest::newRow("padded") << QByteArray("ab") << u"YWI="_qs;
    }
    void anAttachmentTravelsAsBase64WithItsSize()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, base64);
        const QJsonObject sent = AttachmentBody::encode(
            AttachmentInput{u"v.m4a"_qs, AttachmentFileType::voiceNote, std::nullopt, data});
        // Comparing JSON values keeps the empty row honest: a missing key is undefined and does
        // not equal an empty string.
        QCOMPARE(sent.value(u"fileData"_qs), QJsonValue(base64));
        // The size is that of the raw data: 6 for the PNG head, not the 8 characters of its base64
        // text.
        QCOMPARE(sent.value(u"fileSize"_qs).toInteger(), qint64(data.size()));
        QCOMPARE(sent.value(u"fileType"_qs).toString(), u"voice_note"_qs);
        QVERIFY(!sent.contains(u"mimeType"_qs));
    }

    void answersDecodeWithTheirRequiredKeysOnly_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // A file type the enum may not know must not cost the whole answer, so it still decodes.
        QTest::newRow("attachment, service file type")
            << u"attachment"_qs << QByteArray(R"({"id":"a","fileName":"f","fileType":"hologram","fileSize":3})")
            << true;
        QTest::newRow("attachment without size")
            << u"attachment"_qs << QByteArray(R"({"id":"a","fileName":"f","fileType":"image"})") << false;
        // A number sent as text is not converted: "3" fails where 3 passes.
        QTest::newRow("attachment size as text")
            << u"attachment"_qs << QByteArray(R"({"id":"a","fileName":"f","fileType":"image","fileSize":"3"})")
            << false;
        QTest::newRow("report without deduplicated")
            << u"report"_qs << QByteArray(R"({"id":"r","status":"new"})") << true;
        QTest::newRow("report without status") << u"report"_qs << QByteArray(R"({"id":"r"})") << false;
        // null under an optional key counts as absent, not as a wrong type.
        QTest::newRow("my bug, nulls for optionals")
            << u"mine"_qs << QByteArray(R"({"id":"b","title":"t","status":"open","createdAt":"x","severity":null})")
            << true;
        QTest::newRow("my bug without createdAt")
            << u"mine"_qs << QByteArray(R"({"id":"b","title":"t","status":"open"})") << false;
    }
    void answersDecodeWithTheirRequiredKeysOnly()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        // "mine" is the fall-through case, so a further kind of record needs a branch of its own
        // before it.
        const bool result = record == u"attachment" ? kittest::decodes<AttachmentResponse>(json)
            : record == u"report"                   ? kittest::decodes<BugReportResponse>(json)
                                                    : kittest::decodes<MyBugItem>(json);
        QCOMPARE(result, decodes);
    }

    // The answer keeps the file type as plain text, so a value like "hologram" reaches the caller
    // unchanged. An absent mimeType becomes nullopt rather than an empty string.
    void theServicesFileTypeIsKeptAsItCame()
    {
        const auto answer = AttachmentResponse::fromJson(
            QJsonDocument::fromJson(R"({"id":"a","fileName":"f","fileType":"hologram","fileSize":3,"bugReportId":"r"})")
                .object());
        QCOMPARE(answer.fileType, u"hologram"_qs);
        QCOMPARE(answer.fileSize, 3);
        QCOMPARE(answer.bugReportId, std::optional<QString>(u"r"_qs));
        QCOMPARE(answer.mimeType, std::nullopt);
    }
};

TAVRIN_TEST(BugReportRecordsTest)
#include "BugReportRecordsTest.moc"

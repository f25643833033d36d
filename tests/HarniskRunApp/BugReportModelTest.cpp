#include "HarniskRunApp/Bridge/DebugEvent.h"
#include "HarniskRunApp/Bridge/DebugJSON.h"
#include "HarniskRunApp/BugReportModelFactory.h"
#include "HarniskRunApp/BugReportRuntimeStatus.h"
#include "HarniskRunApp/ShortHash.h"
#include "tests/support/TestRegistry.h"

#include "common/Dates.h"
#include "common/Json.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

using Text = std::optional<QString>;

ErrorEntry sampleEntry(std::optional<QString> diagnostics = std::nullopt)
{
    const QDateTime first(QDate(2026, 1, 31), QTime(9, 5), QTimeZone::utc());
    return ErrorEntry{QUuid::createUuid(),
                      QStringLiteral("1a47e90b"),
                      QStringLiteral("disk full"),
                      QStringLiteral("WriteError"),
                      QStringLiteral("/usr/lib/libfoo.so(+0x1)\nf2"),
                      ErrorSource::task,
                      std::move(diagnostics),
                      first,
                      first.addSecs(3),
                      4};
}

} // namespace

class BugReportModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void applicationBlock_data()
    {
        QTest::addColumn<Text>("identifier");
        QTest::addColumn<Text>("displayName");
        QTest::addColumn<Text>("name");
        QTest::addColumn<Text>("version");
        QTest::addColumn<Text>("environment");
        QTest::addColumn<QStringList>("expected"); // identifier, name, version, build, environment
        const Text none;
        QTest::newRow("nothing known") << none << none << none << none << none
                                       << QStringList{"unknown.bundle", "UnknownApp", "0", "0", "release"};
        QTest::newRow("all known") << Text("org.tavrin.Tavrin") << Text("Tavrin") << Text("tavrin") << Text("1.2")
                                   << Text("staging")
                                   << QStringList{"org.tavrin.Tavrin", "Tavrin", "1.2", "0", "staging"};
        QTest::newRow("name without display name") << none << none << Text("tavrin") << none << none
                                                   << QStringList{"unknown.bundle", "tavrin", "0", "0", "release"};
        QTest::newRow("empty display name wins") << none << Text("") << Text("tavrin") << none << none
                                                 << QStringList{"unknown.bundle", "", "0", "0", "release"};
        QTest::newRow("blank override") << none << none << none << none << Text(" \n\t ")
                                        << QStringList{"unknown.bundle", "UnknownApp", "0", "0", "release"};
        QTest::newRow("override kept untrimmed") << none << none << none << none << Text("  beta ")
                                                 << QStringList{"unknown.bundle", "UnknownApp", "0", "0", "  beta "};
    }
    void applicationBlock()
    {
        QFETCH(Text, identifier);
        QFETCH(Text, displayName);
        QFETCH(Text, name);
        QFETCH(Text, version);
        QFETCH(Text, environment);
        QFETCH(QStringList, expected);
        const BugReportApp app = BugReportApp::from(identifier, displayName, name, version, std::nullopt, environment);
        QCOMPARE((QStringList{app.bundleIdentifier, app.appName, app.version, app.build, app.environment}), expected);
    }

    void reportFromAnEntry()
    {
        const ErrorEntry entry = sampleEntry(QStringLiteral("while saving"));
        const BugReport report = BugReportModelFactory::build(entry, std::nullopt);
        const BugReport again = BugReportModelFactory::build(entry, std::nullopt);
        QVERIFY(report.id != again.id);
        QCOMPARE(report.error,
                 (BugReportError{entry.hash, entry.error, entry.errorType, entry.source, entry.stackTrace,
                                 entry.diagnostics, 4, entry.firstSeen, entry.lastSeen, false}));
        QCOMPARE(report.runtime.platform, QStringLiteral("Linux"));
        QVERIFY(!report.runtime.osVersion.isEmpty());
        QVERIFY(!report.runtime.deviceModel.isEmpty());
        QCOMPARE(report.app.environment, QStringLiteral("release"));
        QVERIFY(qAbs(report.capturedAt.secsTo(QDateTime::currentDateTimeUtc())) < 5);
    }

    void recoveredCrashHashesHeaderAndStackStart_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<bool>("sameAsReference");
        const QString stack400 = QString(400, QLatin1Char('s'));
        QTest::newRow("the same") << "[t] [Signal] SIGSEGV" << stack400 << true;
        QTest::newRow("differs after 400") << "[t] [Signal] SIGSEGV" << stack400 + "different tail" << true;
        QTest::newRow("header differs") << "[t] [Signal] SIGSEGX" << stack400 << false;
        QTest::newRow("differs within 400") << "[t] [Signal] SIGSEGV"
                                            << "x" + stack400.mid(1) << false;
    }
    void recoveredCrashHashesHeaderAndStackStart()
    {
        QFETCH(QString, header);
        QFETCH(QString, stack);
        QFETCH(bool, sameAsReference);
        const QString reference = shortStableHash(QStringLiteral("[t] [Signal] SIGSEGV\n")
                                                  + QString(400, QLatin1Char('s')));
        const BugReport report = BugReportModelFactory::recoveredCrash(header, stack, QStringLiteral("ci"));
        QCOMPARE(report.error.hash == reference, sameAsReference);
        QCOMPARE(report.error.stackTrace, stack);
        QCOMPARE(report.error.message, header);
        QCOMPARE(report.error.type, QStringLiteral("RecoveredCrash"));
        QCOMPARE(report.error.source, ErrorSource::signal);
        QCOMPARE(report.error.diagnostics, Text(QStringLiteral("Recovered from previous session crash file")));
        QCOMPARE(report.error.count, qint64(1));
        QVERIFY(report.error.recoveredFromPreviousSession);
        QCOMPARE(report.app.environment, QStringLiteral("ci"));
    }

    void emptyStackHashesTheHeaderAndALineFeed()
    {
        QCOMPARE(BugReportModelFactory::recoveredCrash(QStringLiteral("h"), QString(), std::nullopt).error.hash,
                 shortStableHash(QStringLiteral("h\n")));
    }

    void absentDiagnosticsAreLeftOutAndCountIsRequired()
    {
        const BugReport report = BugReportModelFactory::build(sampleEntry(), std::nullopt);
        QJsonObject json = report.toJson();
        QJsonObject error = json.value(QStringLiteral("error")).toObject();
        QVERIFY(!error.contains(QStringLiteral("diagnostics")));
        QCOMPARE(BugReport::fromJson(json).toJson(), json);
        error.remove(QStringLiteral("count"));
        json.insert(QStringLiteral("error"), error);
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, BugReport::fromJson(json));
    }

    void wireFormSortsKeysAndEscapesSlashes()
    {
        const BugReport report = BugReportModelFactory::build(sampleEntry(), std::nullopt);
        const std::optional<QByteArray> encoded = DebugJSON::encode(report.toJson());
        QVERIFY(encoded);
        const QByteArray& wire = *encoded;
        QVERIFY(wire.startsWith("{\"app\":{\"appName\":"));
        const QByteArray capturedAt = "\"capturedAt\":\"" + dates::toIso8601(report.capturedAt).toUtf8() + '"';
        QVERIFY(wire.contains(capturedAt));
        QVERIFY(wire.indexOf("\"app\"") < wire.indexOf("\"capturedAt\"")
                && wire.indexOf("\"capturedAt\"") < wire.indexOf("\"error\"")
                && wire.indexOf("\"error\"") < wire.indexOf("\"id\"")
                && wire.indexOf("\"id\"") < wire.indexOf("\"runtime\""));
        QVERIFY(wire.contains("\\/usr\\/lib\\/libfoo.so"));
        QVERIFY(!wire.contains('\n') && !wire.contains("\": ") && !wire.contains(", "));
        QCOMPARE(BugReport::fromJson(json::parseValue(wire)).toJson(), report.toJson());
    }

    void statusWithoutLastsHasFiveKeys()
    {
        const BugReportRuntimeStatus status{true, false, true, 2, 3, std::nullopt, std::nullopt, std::nullopt};
        QCOMPARE(status.toJson().keys(),
                 (QStringList{"enabled", "endpointConfigured", "pendingCount", "recentCount", "telegramConfigured"}));
        QCOMPARE(BugReportRuntimeStatus::fromJson(status.toJson()), status);
    }

    void debugEventForm_data()
    {
        QTest::addColumn<Text>("diagnostics");
        QTest::addColumn<QByteArray>("keys");
        QTest::newRow("without diagnostics")
            << Text() << QByteArray("count,error,errorType,firstSeen,hash,id,lastSeen,source,stackTrace");
        QTest::newRow("with diagnostics")
            << Text(QStringLiteral("d"))
            << QByteArray("count,diagnostics,error,errorType,firstSeen,hash,id,lastSeen,source,stackTrace");
    }
    void debugEventForm()
    {
        QFETCH(Text, diagnostics);
        QFETCH(QByteArray, keys);
        const ErrorEntry entry = sampleEntry(diagnostics);
        const std::optional<QByteArray> encoded = DebugJSON::encode(
            DebugEvent{QStringLiteral("error_added"), entry.toJson()}.toJson());
        QVERIFY(encoded);
        const QByteArray& wire = *encoded;
        QVERIFY(wire.startsWith("{\"entry\":{\"count\":4,"));
        QVERIFY(wire.endsWith("},\"event\":\"error_added\"}"));
        QVERIFY(wire.contains("\"stackTrace\":\"\\/usr\\/lib\\/libfoo.so(+0x1)\\nf2\""));
        QVERIFY(wire.contains("\"firstSeen\":\"2026-01-31T09:05:00Z\""));
        const QJsonObject inner = json::parseObject(wire).value(QStringLiteral("entry")).toObject();
        QCOMPARE(inner.keys().join(u',').toUtf8(), keys);
        // Keys appear in the text in sorted order.
        qsizetype at = 0;
        for (const QByteArray& key : keys.split(',')) {
            const qsizetype found = wire.indexOf(QByteArray('"' + key + "\":"), at);
            QVERIFY2(found > at, key.constData());
            at = found;
        }
        const ErrorEntry back = ErrorEntry::fromJson(DebugEvent::fromJson(json::parseValue(wire)).entry);
        QCOMPARE(back.id, entry.id);
        QCOMPARE(back.stackTrace, entry.stackTrace);
        QJsonObject withoutEntry = json::parseObject(wire);
        withoutEntry.remove(QStringLiteral("entry"));
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, DebugEvent::fromJson(withoutEntry));
    }
};

TAVRIN_TEST(BugReportModelTest)

#include "BugReportModelTest.moc"

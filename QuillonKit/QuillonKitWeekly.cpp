// The weekly part: the raw counters, the due check and the submission builder.

#include "QuillonKit/QuillonKitWeekly.h"

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/KitShared.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/QuillonKitSession.h"

#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/Storage/DeviceId.h"
#include "QuillonKit/Weekly/PendingWeek.h"
#include "QuillonKit/Weekly/WeeklySubmission.h"
#include "QuillonKit/Wire/IntegrityHelper.h"
#include "QuillonKit/Wire/KitPath.h"

#include "common/Json.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QTimeZone>
#include <QUuid>

namespace tavrin::quillon {

namespace {

constexpr qint64 weekSeconds = 604'800;
const QString lastSubmissionKey = QStringLiteral("last_submission_at");

std::optional<QDateTime> parseStoredTime(const QString& text)
{
    if (const auto exact = integrity::parseMillis(text))
        return exact;
    const QDateTime seconds = QDateTime::fromString(text, Qt::ISODate);
    if (seconds.isValid() && text.endsWith(QLatin1Char('Z')) && !text.contains(QLatin1Char('.')))
        return seconds;
    return std::nullopt;
}

QJsonObject deviceMetadata(const QDateTime& at)
{
    return {{QStringLiteral("os"), QSysInfo::productType()},
            {QStringLiteral("osVersion"), QSysInfo::productVersion()},
            {QStringLiteral("deviceModel"), QSysInfo::currentCpuArchitecture()},
            {QStringLiteral("appVersion"), QCoreApplication::applicationVersion()},
            {QStringLiteral("sdkVersion"), QString::fromUtf16(QuillonKit::sdkVersion)},
            {QStringLiteral("timezoneOffset"), QTimeZone::systemTimeZone().offsetFromUtc(at) / 60}};
}

// The application's identity as its snapshot names it; the configured bundle id first.
QMap<QString, QString> appMetadata(const Snapshot& app, const std::optional<QString>& bundleIdOverride)
{
    const auto named = [&app](const char* key) {
        const QString value = app.value(QLatin1String(key));
        return value.isEmpty() ? QStringLiteral("unknown") : value;
    };
    return {{QStringLiteral("bundleId"), bundleIdOverride.value_or(named("bundleId"))},
            {QStringLiteral("version"), named("version")},
            {QStringLiteral("buildNumber"), named("buildNumber")}};
}

} // namespace

const RawMetrics& QuillonKitWeekly::rawMetrics() const
{
    return m_metrics;
}

void QuillonKitWeekly::loadRawMetrics()
{
    const KitShared::StoredRead stored = m_shared.readStored(RawMetrics::storageKey());
    try {
        m_metrics = stored.value ? RawMetrics::fromJson(*stored.value) : RawMetrics{};
    } catch (const json::DecodeError& error) {
        qCWarning(lcKitClient) << "the stored counters start again:" << error.what();
        m_metrics = RawMetrics{};
    }
}

void QuillonKitWeekly::storeRawMetrics()
{
    m_shared.writeStored(RawMetrics::storageKey(), m_metrics.toJson());
}

QuillonKitWeekly::WeekState QuillonKitWeekly::settlePendingWeek()
{
    const KitShared::StoredRead stored = m_shared.readStored(PendingWeek::storageKey());
    if (!stored.value)
        return WeekState::none;
    PendingWeek week;
    try {
        week = PendingWeek::fromJson(*stored.value);
    } catch (const json::DecodeError& error) {
        qCWarning(lcKitClient) << "an unreadable pending week is dropped:" << error.what();
        m_shared.removeStored(PendingWeek::storageKey());
        return WeekState::none;
    }
    const std::optional<OutboxItemStatus> status = m_shared.outbox().status(week.localId);
    if (status == OutboxItemStatus::pending || status == OutboxItemStatus::uploading)
        return WeekState::inFlight;
    if (!status) {
        // Delivered: the week is submitted, and only what it carried leaves the counters.
        m_metrics = withoutDelivered(m_metrics, week.sent);
        storeRawMetrics();
        m_shared.writeStored(lastSubmissionKey, week.createdAt);
    } else {
        qCWarning(lcKitClient) << "the weekly submission" << week.localId << "was given up; its counters stay";
    }
    m_shared.removeStored(PendingWeek::storageKey());
    return WeekState::settled;
}

QCoro::Task<> QuillonKitWeekly::flushDuePeriodSubmission()
{
    if (!m_shared.config().syncSessions || !m_session.tester() || m_weekBuilding)
        co_return;
    if (settlePendingWeek() == WeekState::inFlight)
        co_return;
    const KitShared::StoredRead stored = m_shared.readStored(lastSubmissionKey);
    if (!stored.value && !stored.unreadable) {
        // A tester's first week starts at the first check, at the sign-in: what was counted
        // before it is no week of this tester's and is set aside, as after a delivered week.
        m_metrics = withoutDelivered(m_metrics, m_metrics);
        storeRawMetrics();
        m_shared.writeStored(lastSubmissionKey, integrity::formatMillis(m_shared.now()));
        co_return;
    }
    if (stored.value && stored.value->isString()) {
        const std::optional<QDateTime> last = parseStoredTime(stored.value->toString());
        if (last && last->secsTo(m_shared.now()) < weekSeconds)
            co_return;
    }
    auto building = createSubmissionAsync(std::nullopt, std::nullopt);
    co_await building;
}

QCoro::Task<std::optional<QString>> QuillonKitWeekly::createSubmissionAsync(std::optional<QDateTime> periodStart,
                                                                            std::optional<QDateTime> periodEnd)
{
    if (!m_shared.config().syncSessions || !m_session.tester() || m_weekBuilding)
        co_return std::nullopt;
    m_weekBuilding = true;
    // Asked first: the counters are read after the last wait, as they are queued.
    Snapshot app;
    if (m_shared.parts().snapshots) {
        auto asking = m_shared.parts().snapshots->appSnapshot();
        app = co_await asking;
    }
    if (!m_session.tester()) {
        m_weekBuilding = false;
        co_return std::nullopt;
    }
    const RawMetrics sent = m_metrics;
    WeeklySubmission submission;
    submission.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    submission.projectId = m_shared.config().projectId;
    submission.testerId = m_session.tester()->id;
    submission.deviceId = deviceid::resolve(*m_shared.parts().storage, m_shared.now());
    submission.periodEnd = periodEnd.value_or(m_shared.now());
    submission.periodStart = periodStart.value_or(submission.periodEnd.addSecs(-weekSeconds));
    submission.createdAt = m_shared.now();
    submission.deviceMetadata = deviceMetadata(submission.createdAt);
    submission.appMetadata = appMetadata(app, m_shared.config().bundleIdOverride);
    const QString localId = m_shared.outbox().enqueue(QStringLiteral("submission"),
                                                      json::compact(submission.payload(sent)), {});
    m_shared.writeStored(PendingWeek::storageKey(),
                         PendingWeek{localId, integrity::formatMillis(submission.createdAt), sent}.toJson());
    std::exception_ptr failure;
    try {
        auto flushing = m_flushOutbox();
        co_await flushing;
    } catch (...) {
        failure = std::current_exception();
    }
    settlePendingWeek();
    m_weekBuilding = false;
    if (failure)
        qCWarning(lcKitClient) << "the weekly submission waits for the next drain";
    co_return localId;
}

} // namespace tavrin::quillon

namespace tavrin::quillon {

std::optional<OutboxItemStatus> QuillonKitWeekly::getSubmissionStatus(const QString& localId)
{
    return m_shared.outbox().status(localId);
}

QCoro::Task<SubmissionResponse> QuillonKitWeekly::submitSummary(WeeklySummaryRequest summary)
{
    auto call = m_calls.postJSON(QStringLiteral("/v1/submissions"), summary.toJson());
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<SubmissionResponse>(answer);
}

QCoro::Task<std::vector<WeeklySummaryResponse>> QuillonKitWeekly::getSubmissions(std::optional<QString> status,
                                                                                 int limit, int offset)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("limit"), QString::number(limit)},
                                         {QStringLiteral("offset"), QString::number(offset)}};
    if (status)
        query.append({QStringLiteral("status"), *status});
    KitRequest request = kitRequests::getRequest(
        m_shared.config(), kitPath::withQuery(QStringLiteral("/v1/submissions"), query), m_calls.token());
    auto sent = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
    const QByteArray answer = co_await sent;
    co_return json::decode<std::vector<WeeklySummaryResponse>>(kitRequests::answerJson(answer),
                                                               QStringLiteral("submissions"));
}

} // namespace tavrin::quillon

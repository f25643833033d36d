// The kit actor's account of what the tester did and its direct bug report calls; the rest of
// the actor is in QuillonKit.cpp.

#include "QuillonKit/QuillonKit.h"

#include "QuillonKit/AttachmentBody.h"
#include "QuillonKit/BugReportBody.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitPath.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/QuillonKitError.h"

#include <QUuid>

namespace tavrin::quillon {

namespace {

constexpr int reportBreadcrumbs = 20;
constexpr int reportPathLength = 30;

template <typename Entry>
QJsonArray entriesJson(const std::vector<Entry>& entries)
{
    QJsonArray out;
    for (const Entry& entry : entries)
        out.append(entry.toJson());
    return out;
}

template <typename Entry>
std::vector<Entry> entriesOf(const std::vector<ReportTrail::Waiting<Entry>>& waiting)
{
    std::vector<Entry> out;
    out.reserve(waiting.size());
    for (const auto& item : waiting)
        out.push_back(item.entry);
    return out;
}

// A plain session upload: the token held now, no re-authentication, the answer body unread.
QCoro::Task<> sendPlain(QVNHTTPTransport& transport, KitRequest request)
{
    auto sent = kitRequests::exchange(transport, std::move(request));
    co_await sent;
}

} // namespace

void QuillonKit::trackScreenView(const QString& name)
{
    m_trail.trackScreenView(name, m_config.captureScreenViews, kitTime::millisText(now()));
}

void QuillonKit::trackTap(const std::optional<QString>& screen)
{
    m_trail.trackTap(screen, m_config.captureTapEvents, kitTime::millisText(now()));
}

void QuillonKit::completeTask(const QString& taskId)
{
    m_trail.completeTask(taskId, kitTime::millisText(now()));
}

QCoro::Task<> QuillonKit::flushSessionBreadcrumbs(QString serverSessionId, std::vector<BreadcrumbEntry> breadcrumbs)
{
    const QString path =
        QStringLiteral("/v1/testers/sessions/") + kitPath::segment(serverSessionId) + QStringLiteral("/breadcrumbs");
    KitRequest request = kitRequests::jsonRequest(
        m_config, path, "POST", QJsonObject{{QStringLiteral("breadcrumbs"), entriesJson(breadcrumbs)}}, m_accessToken);
    auto sent = sendPlain(*m_parts.transport, std::move(request));
    co_await sent;
}

QCoro::Task<> QuillonKit::flushSessionEvents(QString serverSessionId, std::vector<SessionEventEntry> events)
{
    const QString path = QStringLiteral("/v1/testers/sessions/") + kitPath::segment(serverSessionId) + QStringLiteral("/events");
    KitRequest request = kitRequests::jsonRequest(m_config, path, "POST",
                                                  QJsonObject{{QStringLiteral("events"), entriesJson(events)}}, m_accessToken);
    auto sent = sendPlain(*m_parts.transport, std::move(request));
    co_await sent;
}

QCoro::Task<> QuillonKit::flushBuffers()
{
    if (!m_config.syncSessions || !m_currentSession)
        co_return;
    const QString sessionId = m_currentSession->id;
    const auto breadcrumbs = m_trail.waitingBreadcrumbs();
    const auto events = m_trail.waitingEvents();
    // Entries recorded while an upload is on its way stay for the next flush.
    if (!breadcrumbs.empty()) {
        try {
            auto upload = flushSessionBreadcrumbs(sessionId, entriesOf(breadcrumbs));
            co_await upload;
            m_trail.breadcrumbsSent(breadcrumbs.back().ordinal);
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "breadcrumbs kept for the next flush:" << error.what();
        }
    }
    if (!events.empty()) {
        try {
            auto upload = flushSessionEvents(sessionId, entriesOf(events));
            co_await upload;
            m_trail.eventsSent(events.back().ordinal);
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "events kept for the next flush:" << error.what();
        }
    }
}

QCoro::Task<QVNReportContext> QuillonKit::reportContext(int breadcrumbLimit)
{
    QVNReportContext context;
    if (m_parts.snapshots) {
        auto device = m_parts.snapshots->deviceSnapshot();
        context.deviceSnapshot = co_await device;
        auto app = m_parts.snapshots->appSnapshot();
        const Snapshot appFacts = co_await app;
        for (auto it = appFacts.cbegin(); it != appFacts.cend(); ++it)
            context.appSnapshot.insert_or_assign(it.key(), AnyCodable(it.value()));
    }
    // Read after the awaits: screens may have been tracked meanwhile.
    const std::optional<QString> screen = m_trail.currentScreenName();
    if (screen)
        context.appSnapshot.insert_or_assign(QStringLiteral("currentRoute"), AnyCodable(*screen));
    const QStringList path = m_trail.navigationPath(reportPathLength);
    if (!path.isEmpty()) {
        AnyCodable::Array names;
        for (const QString& name : path)
            names.emplace_back(name);
        context.appSnapshot.insert_or_assign(QStringLiteral("navigationPath"), AnyCodable(std::move(names)));
    }
    context.currentScreen = screen && !screen->isEmpty() ? *screen : QStringLiteral("unknown");
    context.breadcrumbs = m_trail.lastCrumbs(breadcrumbLimit);
    co_return context;
}

QCoro::Task<BugReportResponse> QuillonKit::submitBugReport(BugReportInput input)
{
    if (!m_currentSession)
        throw QuillonKitError::missingActiveSession();
    auto gathering = reportContext(reportBreadcrumbs);
    const QVNReportContext context = co_await gathering;
    if (!m_currentSession)
        throw QuillonKitError::missingActiveSession();
    const QJsonObject body = BugReportBody::encode(m_currentSession->id, m_config.projectId, input, context);
    const QByteArray key = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toLatin1();
    auto call = authedJSON(QStringLiteral("/v1/testers/me/bug-reports"), "POST", body, {{"X-Idempotency-Key", key}});
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<BugReportResponse>(answer);
}

QCoro::Task<AttachmentResponse> QuillonKit::uploadAttachment(QString bugReportId, AttachmentInput attachment)
{
    // The id comes from an answer: encoded, it names one path segment and nothing more.
    const QString path =
        QStringLiteral("/v1/testers/me/bug-reports/") + kitPath::segment(bugReportId) + QStringLiteral("/attachments");
    KitRequest request = kitRequests::jsonRequest(m_config, path, "POST", AttachmentBody::encode(attachment), m_accessToken);
    auto sent = kitRequests::exchange(*m_parts.transport, std::move(request));
    const QByteArray answer = co_await sent;
    co_return kitRequests::decodeAnswer<AttachmentResponse>(answer);
}

QCoro::Task<BugReportResponse> QuillonKit::submitBugReportWithScreenshot(BugReportInput input, QByteArray screenshotPNG,
                                                                         QString fileName, bool* screenshotLost)
{
    auto submitting = submitBugReport(std::move(input));
    const BugReportResponse report = co_await submitting;
    bool lost = false;
    try {
        auto uploading = uploadAttachment(
            report.id, AttachmentInput{fileName, AttachmentFileType::screenshot, QStringLiteral("image/png"), screenshotPNG});
        co_await uploading;
    } catch (const std::exception& error) {
        lost = true;
        qCWarning(lcKitClient) << "report" << report.id << "arrived without its screenshot:" << error.what();
    }
    if (screenshotLost)
        *screenshotLost = lost;
    co_return report;
}

QCoro::Task<std::vector<MyBugItem>> QuillonKit::getMyBugReports(int limit, std::optional<QString> status)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("limit"), QString::number(limit)}};
    if (status)
        query.append({QStringLiteral("status"), *status});
    KitRequest request = kitRequests::getRequest(
        m_config, kitPath::withQuery(QStringLiteral("/v1/testers/me/bug-reports"), query), m_accessToken);
    auto sent = kitRequests::exchange(*m_parts.transport, std::move(request));
    const QByteArray answer = co_await sent;
    co_return json::decode<std::vector<MyBugItem>>(kitRequests::answerJson(answer), QStringLiteral("bug reports"));
}

} // namespace tavrin::quillon

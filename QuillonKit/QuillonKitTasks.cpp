// The tasks part: guided work (task presets and assignments, the tester's checklist, the
// retests of fixed bugs), the project's knowledge base and the live link's opening and notes. None of these keeps
// state; only a re-authentication renews the token.

#include "QuillonKit/QuillonKitTasks.h"

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/QuillonKitSession.h"

#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Wire/ChecklistRunBody.h"
#include "QuillonKit/Wire/EmptyBody.h"
#include "QuillonKit/Wire/KitPath.h"
#include "QuillonKit/Wire/LiveLinkResponse.h"
#include "QuillonKit/Wire/RetestVerdictBody.h"
#include "QuillonKit/Wire/ServiceAddress.h"

namespace tavrin::quillon {

namespace {

const QString assignmentsPath = QStringLiteral("/v1/testers/tasks");
const QString retestsPath = QStringLiteral("/v1/testers/me/retests");

// The status of an HTTP refusal, 0 for every other failure.
qint64 refusedStatus(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const QuillonKitError& error) {
        return error.kind() == QuillonKitError::Kind::httpStatus ? error.statusCode() : 0;
    } catch (...) {
        return 0;
    }
}

template <typename T>
T member(const QByteArray& answer, const QString& key)
{
    return json::ObjectReader(kitRequests::answerJson(answer)).required<T>(key);
}

} // namespace

QCoro::Task<std::vector<TaskPreset>> QuillonKitTasks::getTasks(std::optional<QString> projectId)
{
    const QString path = kitPath::withQuery(QStringLiteral("/v1/tasks"),
                                            {{QStringLiteral("projectId"), projectId.value_or(m_config.projectId)}});
    auto call = m_calls.get(path);
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<std::vector<TaskPreset>>(answer);
}

QCoro::Task<AssignedTasks> QuillonKitTasks::getAssignedTasks()
{
    auto call = m_calls.get(assignmentsPath);
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<AssignedTasks>(answer);
}

QCoro::Task<> QuillonKitTasks::startTaskAssignment(QString assignmentId)
{
    auto call = m_calls.send(assignmentsPath + QLatin1Char('/') + kitPath::segment(assignmentId)
                                 + QStringLiteral("/start"),
                             "PUT", EmptyBody().toJson());
    co_await call;
}

QCoro::Task<> QuillonKitTasks::completeTaskAssignment(QString assignmentId)
{
    auto call = m_calls.send(assignmentsPath + QLatin1Char('/') + kitPath::segment(assignmentId)
                                 + QStringLiteral("/complete"),
                             "PUT", EmptyBody().toJson());
    co_await call;
}

QCoro::Task<QByteArray> QuillonKitTasks::withOneRenewal(std::function<QCoro::Task<QByteArray>()> attempt)
{
    std::exception_ptr failure;
    try {
        auto first = attempt();
        co_return co_await first;
    } catch (...) {
        failure = std::current_exception();
    }
    if (refusedStatus(failure) != 401)
        std::rethrow_exception(failure);
    QString firstBody;
    try {
        std::rethrow_exception(failure);
    } catch (const QuillonKitError& error) {
        firstBody = error.body();
    }
    auto renewal = m_session.reauthenticate();
    const bool renewed = co_await renewal;
    if (!renewed)
        throw QuillonKitError::httpStatus(401, firstBody);
    auto again = attempt();
    co_return co_await again;
}

QCoro::Task<std::vector<ChecklistTask>> QuillonKitTasks::getChecklist()
{
    const QString path = kitPath::withQuery(QStringLiteral("/v1/testers/me/checklist"),
                                            {{QStringLiteral("project_id"), m_config.projectId}});
    if (!m_calls.token()) {
        auto ready = m_session.onTokenReady();
        co_await ready;
    }
    std::exception_ptr failure;
    QByteArray answer;
    try {
        auto read = withOneRenewal([this, path] { return m_calls.get(path); });
        answer = co_await read;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // No checklist for this project is no work, not a fault.
        if (refusedStatus(failure) == 404)
            co_return std::vector<ChecklistTask>{};
        std::rethrow_exception(failure);
    }
    co_return member<std::vector<ChecklistTask>>(answer, QStringLiteral("tasks"));
}

QCoro::Task<QString> QuillonKitTasks::submitChecklistRun(QString taskId, std::vector<ChecklistStepResult> stepResults,
                                                         std::optional<QString> summary)
{
    const ChecklistRunBody body{m_config.projectId, std::move(stepResults), std::move(summary)};
    auto call = m_session.authedJSON(QStringLiteral("/v1/testers/me/checklist/") + kitPath::segment(taskId)
                                         + QStringLiteral("/runs"),
                                     "POST", body.toJson());
    const QByteArray answer = co_await call;
    co_return member<QString>(answer, QStringLiteral("status"));
}

QCoro::Task<std::vector<RetestItem>> QuillonKitTasks::getMyRetests(std::optional<QString> status)
{
    QList<QPair<QString, QString>> query;
    if (status)
        query.append({QStringLiteral("status"), *status});
    auto call = m_calls.get(kitPath::withQuery(retestsPath, query));
    const QByteArray answer = co_await call;
    co_return member<std::vector<RetestItem>>(answer, QStringLiteral("retests"));
}

QCoro::Task<> QuillonKitTasks::verifyRetest(QString bugId, std::optional<std::map<qint64, bool>> stepVerdicts)
{
    const RetestVerdictBody body{std::nullopt, std::move(stepVerdicts)};
    auto call = m_calls.send(retestsPath + QLatin1Char('/') + kitPath::segment(bugId) + QStringLiteral("/verify"),
                             "POST", body.toJson());
    co_await call;
}

QCoro::Task<> QuillonKitTasks::reopenRetest(QString bugId, std::optional<QString> reason,
                                            std::optional<std::map<qint64, bool>> stepVerdicts)
{
    const RetestVerdictBody body{std::move(reason), std::move(stepVerdicts)};
    auto call = m_calls.send(retestsPath + QLatin1Char('/') + kitPath::segment(bugId) + QStringLiteral("/reopen"),
                             "POST", body.toJson());
    co_await call;
}

QString QuillonKitTasks::knowledgeBasePath(const std::optional<QString>& projectId) const
{
    return QStringLiteral("/v1/testers/me/projects/") + kitPath::segment(projectId.value_or(m_config.projectId))
        + QStringLiteral("/knowledge-base");
}

QCoro::Task<std::vector<KnowledgeFileSummary>> QuillonKitTasks::listKnowledgeFiles(std::optional<QString> projectId)
{
    auto call = m_calls.get(knowledgeBasePath(projectId));
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<std::vector<KnowledgeFileSummary>>(answer);
}

QCoro::Task<KnowledgeFile> QuillonKitTasks::getKnowledgeFile(QString fileId, std::optional<QString> projectId)
{
    auto call = m_calls.get(knowledgeBasePath(projectId) + QLatin1Char('/') + kitPath::segment(fileId));
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<KnowledgeFile>(answer);
}

QCoro::Task<KnowledgeBaseAnswer> QuillonKitTasks::askKnowledgeBase(QString question, std::optional<QString> projectId)
{
    auto call = m_calls.send(knowledgeBasePath(projectId) + QStringLiteral("/query"), "POST",
                             json::ObjectWriter().set(QStringLiteral("question"), question).object());
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<KnowledgeBaseAnswer>(answer);
}

QCoro::Task<QUrl> QuillonKitTasks::openLiveLink()
{
    auto call = m_session.authedJSON(
        QStringLiteral("/v1/testers/me/live"), "POST",
        json::ObjectWriter().set(QStringLiteral("project_id"), m_config.projectId).object());
    const QByteArray answer = co_await call;
    const QUrl address(kitRequests::decodeAnswer<LiveLinkResponse>(answer).wsUrl, QUrl::StrictMode);
    // The socket carries the tester's screen and the service's commands: never in the clear.
    if (!serviceAddress::isAllowedLiveLink(address))
        throw QuillonKitError::invalidURL();
    co_return address;
}

QCoro::Task<> QuillonKitTasks::sendLiveNote(QString text, QByteArray snapshotJSON,
                                            std::optional<QString> screenshotBase64)
{
    QJsonObject snapshot;
    try {
        snapshot = json::parseValue(snapshotJSON).toObject();
    } catch (const json::DecodeError&) {
        // A snapshot the live link could not capture whole still lets the note through.
    }
    const QJsonObject body = json::ObjectWriter()
                                 .set(QStringLiteral("project_id"), m_config.projectId)
                                 .set(QStringLiteral("text"), text)
                                 .set(QStringLiteral("snapshot"), snapshot)
                                 .set(QStringLiteral("screenshot"), screenshotBase64)
                                 .object();
    if (!m_calls.token()) {
        auto ready = m_session.onTokenReady();
        co_await ready;
    }
    auto call = withOneRenewal(
        [this, body] { return m_calls.send(QStringLiteral("/v1/testers/me/live/notes"), "POST", body); });
    co_await call;
}

} // namespace tavrin::quillon

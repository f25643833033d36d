#pragma once

// Guided work: task presets and assignments, the checklist and retests, the project's knowledge
// base and the live link's calls. A part of the one kit (QuillonKit.h), handed the calls and the session: on the kit's
// thread, like every part. Ids and filters are percent-encoded. Reads and the PUT/POST verdicts use the token held now
// and do not re-authenticate; the checklist waits for a token, renews it once on 401 and reads a 404 as an empty list,
// and its run re-authenticates like every authorised call.

#include "QuillonKit/Checklists/AssignedTasks.h"
#include "QuillonKit/Checklists/ChecklistStepResult.h"
#include "QuillonKit/Checklists/ChecklistTask.h"
#include "QuillonKit/Checklists/RetestItem.h"
#include "QuillonKit/Checklists/TaskPreset.h"
#include "QuillonKit/Wire/KnowledgeBaseAnswer.h"
#include "QuillonKit/Wire/KnowledgeFile.h"
#include "QuillonKit/Wire/KnowledgeFileSummary.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrin::quillon {

class HeldTokenCalls;
class QuillonKitSession;
struct QuillonKitConfig;

class QuillonKitTasks final {
public:
    QuillonKitTasks(const QuillonKitConfig& config, HeldTokenCalls& calls, QuillonKitSession& session)
        : m_config(config), m_calls(calls), m_session(session)
    {
    }
    QuillonKitTasks(const QuillonKitTasks&) = delete;
    QuillonKitTasks& operator=(const QuillonKitTasks&) = delete;

    QCoro::Task<std::vector<TaskPreset>> getTasks(std::optional<QString> projectId);
    QCoro::Task<AssignedTasks> getAssignedTasks();
    QCoro::Task<> startTaskAssignment(QString assignmentId);
    QCoro::Task<> completeTaskAssignment(QString assignmentId);
    QCoro::Task<std::vector<ChecklistTask>> getChecklist();
    QCoro::Task<QString> submitChecklistRun(QString taskId, std::vector<ChecklistStepResult> stepResults,
                                            std::optional<QString> summary);
    QCoro::Task<std::vector<RetestItem>> getMyRetests(std::optional<QString> status);
    QCoro::Task<> verifyRetest(QString bugId, std::optional<std::map<qint64, bool>> stepVerdicts);
    QCoro::Task<> reopenRetest(QString bugId, std::optional<QString> reason,
                               std::optional<std::map<qint64, bool>> stepVerdicts);

    // The project's knowledge base, for the given project or else the configured one.
    QCoro::Task<std::vector<KnowledgeFileSummary>> listKnowledgeFiles(std::optional<QString> projectId);
    QCoro::Task<KnowledgeFile> getKnowledgeFile(QString fileId, std::optional<QString> projectId);
    QCoro::Task<KnowledgeBaseAnswer> askKnowledgeBase(QString question, std::optional<QString> projectId);

    // The live link. Opening asks for the socket's address, which must be wss (plain ws to
    // loopback only); a note posts the tester's text with the captured snapshot ({} when it is not
    // a JSON object) and renews the token once on 401, without the access gate.
    QCoro::Task<QUrl> openLiveLink();
    QCoro::Task<> sendLiveNote(QString text, QByteArray snapshotJSON, std::optional<QString> screenshotBase64);

private:
    QString knowledgeBasePath(const std::optional<QString>& projectId) const;
    // One attempt, and after a 401 and a successful re-authentication one more; a failed
    // re-authentication throws the first 401.
    QCoro::Task<QByteArray> withOneRenewal(std::function<QCoro::Task<QByteArray>()> attempt);

    const QuillonKitConfig& m_config;
    HeldTokenCalls& m_calls;
    QuillonKitSession& m_session;
};

} // namespace tavrin::quillon

// An answer of the tester service to the kit's calls (a posted attachment, the tester's own
// report list, the drafting aids, a demand signal, the weekly submissions, the money overview,
// notifications, points and device registrations, task presets, assignments, retests, the
// checklist, the knowledge base and the live link's address), the stored pending week, and the
// crash texts the kit turns into automatic reports, a report's breadcrumb and a firmware (DMI)
// value of the device snapshot. A reader either decodes or throws its decode error; the
// automatic report of any crash text writes as JSON.

#include "QuillonKit/Checklists/AssignedTasks.h"
#include "QuillonKit/Checklists/ChecklistTask.h"
#include "QuillonKit/Checklists/RetestItem.h"
#include "QuillonKit/Checklists/TaskPreset.h"
#include "QuillonKit/Crash/AutomaticReports.h"
#include "QuillonKit/Money/QVNMoney.h"
#include "QuillonKit/QVNDeviceModel.h"
#include "QuillonKit/Reports/ReportBreadcrumb.h"
#include "QuillonKit/Weekly/PendingWeek.h"
#include "QuillonKit/Wire/AttachmentResponse.h"
#include "QuillonKit/Wire/BugReportBody.h"
#include "QuillonKit/Wire/DemandSignalResponse.h"
#include "QuillonKit/Wire/KnowledgeBaseAnswer.h"
#include "QuillonKit/Wire/KnowledgeFile.h"
#include "QuillonKit/Wire/LiveLinkResponse.h"
#include "QuillonKit/Wire/MyBugItem.h"
#include "QuillonKit/Wire/NotificationsResult.h"
#include "QuillonKit/Wire/QuickDraftResponse.h"
#include "QuillonKit/Wire/RegisterDeviceResponse.h"
#include "QuillonKit/Wire/SubmissionResponse.h"
#include "QuillonKit/Wire/TesterPointsResult.h"
#include "QuillonKit/Wire/WeeklySummaryResponse.h"

#include "common/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

template <typename T>
void read(const QJsonValue& value)
{
    try {
        json::decode<T>(value, {});
    } catch (const json::DecodeError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const qsizetype cut = text.indexOf(QLatin1Char('\t'));
    const QString summary = cut < 0 ? text : text.left(cut);
    const QString details = cut < 0 ? QString() : text.mid(cut + 1);
    automaticReports::isNetworkError(text);
    // A firmware value is one trimmed line, never empty.
    if (const std::optional<QString> dmi = QVNDeviceModel::dmiValue(bytes))
        if (dmi->isEmpty() || dmi->contains(u'\n') || *dmi != dmi->trimmed())
            std::abort();
    const QString signature = automaticReports::crashSignature(summary, details);
    if (!signature.contains(QLatin1Char('|')))
        std::abort();
    const QJsonObject body = BugReportBody::encode(QString(), QString(),
                                                   automaticReports::crashReport(summary, details), QVNReportContext{});
    if (body.value(QStringLiteral("type")).toString() != QStringLiteral("crash"))
        std::abort();
    try {
        const QVNMoney money = QVNMoney::fromAnswer(bytes);
        if (money.testerCount < 0 && money.appCount < 0)
            return 0;
    } catch (const json::DecodeError&) {
    }
    QJsonValue value;
    try {
        value = json::parseValue(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    read<AttachmentResponse>(value);
    try {
        // A breadcrumb read back from what it wrote is the same breadcrumb.
        const ReportBreadcrumb crumb = ReportBreadcrumb::fromJson(value);
        if (ReportBreadcrumb::fromJson(crumb.toJson()) != crumb)
            std::abort();
    } catch (const json::DecodeError&) {
    }
    read<MyBugItem>(value);
    read<std::vector<MyBugItem>>(value);
    read<DemandSignalResponse>(value);
    read<VoiceBugExtractResponse>(value);
    read<QuickDraftResponse>(value);
    read<SubmissionResponse>(value);
    read<NotificationsResult>(value);
    read<TesterPointsResult>(value);
    read<RegisterDeviceResponse>(value);
    read<std::vector<WeeklySummaryResponse>>(value);
    read<std::vector<TaskPreset>>(value);
    read<AssignedTasks>(value);
    read<LiveLinkResponse>(value);
    read<std::vector<KnowledgeFileSummary>>(value);
    read<KnowledgeFile>(value);
    read<KnowledgeBaseAnswer>(value);
    read<std::vector<RetestItem>>(value);
    try {
        // A checklist run read back from what it wrote is the same run.
        for (const ChecklistTask& task : json::decode<std::vector<ChecklistTask>>(value, {}))
            for (const ChecklistStepResult& step : task.mine.value_or(ChecklistRun{}).steps)
                if (ChecklistStepResult::fromJson(step.toJson()) != step)
                    std::abort();
    } catch (const json::DecodeError&) {
    }
    try {
        const PendingWeek week = PendingWeek::fromJson(value);
        // A stored week reads back as it was written.
        if (PendingWeek::fromJson(week.toJson()).sent != week.sent)
            std::abort();
    } catch (const json::DecodeError&) {
    }
    return 0;
}

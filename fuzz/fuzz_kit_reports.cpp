// An answer of the tester service to the kit's calls (a posted attachment, the tester's own
// report list, the drafting aids, a demand signal, the weekly submissions, the money overview,
// notifications, points and device registrations, task presets, assignments, retests, the
// checklist, the knowledge base and the live link's address), the stored pending week, and the
// crash texts the kit turns into automatic reports, a report's breadcrumb and a firmware (DMI)
// value of the device snapshot. A reader either decodes or throws its decode error; the
// automatic report of any crash text writes as JSON.

#include "QuillonKit/AssignedTasks.h"
#include "QuillonKit/AttachmentResponse.h"
#include "QuillonKit/AutomaticReports.h"
#include "QuillonKit/BugReportBody.h"
#include "QuillonKit/ChecklistTask.h"
#include "QuillonKit/DemandSignalResponse.h"
#include "QuillonKit/KnowledgeBaseAnswer.h"
#include "QuillonKit/KnowledgeFile.h"
#include "QuillonKit/LiveLinkResponse.h"
#include "QuillonKit/MyBugItem.h"
#include "QuillonKit/NotificationsResult.h"
#include "QuillonKit/PendingWeek.h"
#include "QuillonKit/QVNDeviceModel.h"
#include "QuillonKit/QVNMoney.h"
#include "QuillonKit/QuickDraftResponse.h"
#include "QuillonKit/RegisterDeviceResponse.h"
#include "QuillonKit/ReportBreadcrumb.h"
#include "QuillonKit/RetestItem.h"
#include "QuillonKit/SubmissionResponse.h"
#include "QuillonKit/TaskPreset.h"
#include "QuillonKit/TesterPointsResult.h"
#include "QuillonKit/WeeklySummaryResponse.h"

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

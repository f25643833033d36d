#pragma once

// Weekly metrics: raw counters, condensed and sealed once a week. A week counts as submitted when
// its row is delivered, and only what it carried is taken off the counters. One builder at a time.
// A part of the one kit (QuillonKit.h), handed what the parts share
// (KitShared.h): on the kit's thread, like every part.

#include "QuillonKit/Outbox/OutboxItemStatus.h"
#include "QuillonKit/Weekly/RawMetrics.h"
#include "QuillonKit/Wire/SubmissionResponse.h"
#include "QuillonKit/Wire/WeeklySummaryRequest.h"
#include "QuillonKit/Wire/WeeklySummaryResponse.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::quillon {

class HeldTokenCalls;
class KitShared;
class QuillonKitSession;

class QuillonKitWeekly final {
public:
    // The counters are shared with the reports, which count into them; `flushOutbox` sends a week
    // once it is queued.
    QuillonKitWeekly(KitShared& shared, HeldTokenCalls& calls, const QuillonKitSession& session, RawMetrics& metrics,
                     std::function<QCoro::Task<>()> flushOutbox)
        : m_shared(shared),
          m_calls(calls),
          m_session(session),
          m_metrics(metrics),
          m_flushOutbox(std::move(flushOutbox))
    {
    }
    QuillonKitWeekly(const QuillonKitWeekly&) = delete;
    QuillonKitWeekly& operator=(const QuillonKitWeekly&) = delete;

    const RawMetrics& rawMetrics() const;
    void loadRawMetrics();
    void storeRawMetrics();
    QCoro::Task<> flushDuePeriodSubmission();
    QCoro::Task<std::optional<QString>> createSubmissionAsync(std::optional<QDateTime> periodStart,
                                                              std::optional<QDateTime> periodEnd);
    std::optional<OutboxItemStatus> getSubmissionStatus(const QString& localId);
    // Direct calls: no outbox, no counters, no re-authentication. The status filter is encoded.
    QCoro::Task<SubmissionResponse> submitSummary(WeeklySummaryRequest summary);
    QCoro::Task<std::vector<WeeklySummaryResponse>> getSubmissions(std::optional<QString> status, int limit,
                                                                   int offset);

private:
    enum class WeekState { none, inFlight, settled };
    WeekState settlePendingWeek();

    KitShared& m_shared;
    HeldTokenCalls& m_calls;
    const QuillonKitSession& m_session;
    RawMetrics& m_metrics;
    std::function<QCoro::Task<>()> m_flushOutbox;
    bool m_weekBuilding = false;
};

} // namespace tavrin::quillon

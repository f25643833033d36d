#pragma once

// Weekly metrics: raw counters, condensed and sealed once a week. A week counts as submitted when
// its row is delivered, and only what it carried is taken off the counters. One builder at a time.
// A part of the one kit (QuillonKit.h): on the kit's thread, like every part.

#include "QuillonKit/Outbox/OutboxItemStatus.h"
#include "QuillonKit/Weekly/RawMetrics.h"
#include "QuillonKit/Wire/SubmissionResponse.h"
#include "QuillonKit/Wire/WeeklySummaryRequest.h"
#include "QuillonKit/Wire/WeeklySummaryResponse.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <optional>
#include <vector>

namespace tavrin::quillon {

class QuillonKit;

class QuillonKitWeekly final {
public:
    explicit QuillonKitWeekly(QuillonKit& kit) : m_kit(kit) {}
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

    QuillonKit& m_kit;
    bool m_weekBuilding = false;
};

} // namespace tavrin::quillon

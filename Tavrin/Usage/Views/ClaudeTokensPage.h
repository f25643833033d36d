#pragma once

// The detail page of Claude Code's token use ("claude:tokens"): per project and per model for
// today, the week, the month or the year, from the store's day-by-day history. The chosen
// period is kept in the defaults. Opening the page counts the transcripts when the store has
// no count yet; the page follows the store's token values and the project rows in place.

#include "Tavrin/Usage/TokenPeriod.h"
#include "Tavrin/Usage/Views/PageClock.h"

#include <QTimeZone>
#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class PeriodPicker;
class UsageStore;
class WibbeltStore;

class ClaudeTokensPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClaudeTokensPage)

public:
    ClaudeTokensPage(WibbeltStore& store, PageClock clock, QTimeZone zone = QTimeZone::systemTimeZone(),
                     QWidget* parent = nullptr);

    void refresh();
    PeriodPicker* picker() const { return m_picker; }

private:
    void choose(ClaudeTokenHistory::Period period);
    QWidget* content(const std::optional<ClaudeTokenHistory::PeriodSummary>& summary, const QDateTime& now);
    QWidget* lists(const ClaudeTokenHistory::PeriodSummary& summary, const QDateTime& now);
    QWidget* waiting();

    WibbeltStore& m_store;
    UsageStore& m_usage;
    PageClock m_clock;
    QTimeZone m_zone;
    ClaudeTokenHistory::Period m_period;
    QVBoxLayout* m_layout;
    QWidget* m_page = nullptr;
    // Kept across redraws, with its focus.
    PeriodPicker* m_picker;
};

} // namespace tavrin

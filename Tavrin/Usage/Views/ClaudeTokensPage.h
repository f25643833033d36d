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

class DetailPage;
class KitLabel;
class PartSlot;
class PeriodPicker;
class UsageStore;
class WibbeltStore;

class ClaudeTokensPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClaudeTokensPage)

public:
    ClaudeTokensPage(WibbeltStore& store, PageClock clock, QTimeZone zone = QTimeZone::systemTimeZone(),
                     QWidget* parent = nullptr);

    // Brings the texts up to date in place; the lists are built again only when what they show
    // changed.
    void refresh();
    PeriodPicker* picker() const { return m_picker; }

private:
    void choose(ClaudeTokenHistory::Period period);
    struct Lists;
    QWidget* content();
    Lists listsOf(const ClaudeTokenHistory::PeriodSummary& summary, const QDateTime& now) const;
    QWidget* lists(const Lists& shown);
    QWidget* waiting();

    WibbeltStore& m_store;
    UsageStore& m_usage;
    PageClock m_clock;
    QTimeZone m_zone;
    ClaudeTokenHistory::Period m_period;
    // Built once, with its focus.
    PeriodPicker* m_picker;
    PartSlot* m_lists;
    KitLabel* m_footnote = nullptr;
    DetailPage* m_page = nullptr;
};

} // namespace tavrin

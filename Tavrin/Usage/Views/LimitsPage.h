#pragma once

// The detail page of an agent's usage limits ("claude:limits", "codex:limits"): how full the
// five-hour window and the week are and when they reset, the pace, the resets, the week's
// forecast and what the application does about it; Claude's page adds the save-and-pause
// section and the status-line set-up that makes Claude Code report its limits. Opening the page
// reads both agents' limits again; the texts follow the store's readings in place.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Usage/Views/PageClock.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class DetailPage;
class PartSlot;
class PauseSection;
class ResetsSection;
class UsageStore;
class WibbeltStore;

class LimitsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LimitsPage)

public:
    // `tool` is "Claude" or "Codex".
    LimitsPage(WibbeltStore& store, QString tool, PageClock clock, QWidget* parent = nullptr);

    // Brings the page's texts up to the clock's time in place; only a part whose texts changed
    // is built again.
    void refresh();
    // What "Read Again" does: Claude's file at once, Codex's logs when due (on Codex's page: at once).
    void readAgain();

private:
    bool isClaude() const;
    // The readings of the page's tool.
    const std::optional<ClaudeUsage::Limits>& limits() const;
    void storeChanged(StoreAspects aspects);
    QWidget* content();
    QWidget* subscription();
    void showSubscription(const QDateTime& now);
    void showPace(const QDateTime& now);
    void showForecast(const QDateTime& now);
    QWidget* notices();
    QWidget* whereFrom();

    WibbeltStore& m_store;
    UsageStore& m_usage;
    QString m_tool;
    PageClock m_clock;
    // Built once: the resets section holds the picker's date.
    ResetsSection* m_resets;
    PauseSection* m_pause = nullptr;
    PartSlot* m_subscriptionRows;
    PartSlot* m_pace;
    PartSlot* m_forecast;
    DetailPage* m_page = nullptr;
};

} // namespace tavrin

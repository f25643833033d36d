#pragma once

// The save-and-pause part of the Claude limits page: which agents' sessions are told to save
// and pause now, a button that tells both, one that withdraws every signal, and the switch for
// the automatic signal on the limit early warning. Holds nothing of its own: the lines follow
// the store's signals, and a minute timer lets a lapsed signal go.

#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Usage/Views/PageClock.h"

#include <QWidget>

class QCheckBox;

namespace tavrin {

class RowListView;
class UsageStore;
class WibbeltStore;

class PauseSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PauseSection)

public:
    PauseSection(WibbeltStore& store, PageClock clock, QWidget* parent = nullptr);

    // Brings the active signals in line with the clock's time; the lines are a model on the
    // kit's list, and the withdraw button stays, so the focus stays where it is.
    void refresh();
    RowListView& activeList() const { return *m_lines; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* forecastSwitch();
    void storeChanged(StoreAspects aspects);
    void sendNow();
    void withdraw();
    void setOnForecast(bool on);

    WibbeltStore& m_store;
    UsageStore& m_usage;
    PageClock m_clock;
    QWidget* m_active;
    RowListView* m_lines;
    QCheckBox* m_onForecast;
    QWidget* m_switchWords = nullptr;
};

} // namespace tavrin

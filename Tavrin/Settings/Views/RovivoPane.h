#pragma once

// The Rovivo Service section: the background service and its three cadenced runs, the load and
// storage watches, the AI budget per run and when each kind of run last happened.

#include <QWidget>

#include <vector>

class QCheckBox;
class QSpinBox;

namespace tavrin {

class KitLabel;
class WibbeltStore;

class RovivoPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RovivoPane)

public:
    explicit RovivoPane(WibbeltStore& store, QWidget* parent = nullptr);

private:
    void refresh();

    WibbeltStore& m_store;
    QCheckBox* m_enabled;
    QCheckBox* m_weekly;
    QCheckBox* m_monthly;
    QCheckBox* m_quarterly;
    QCheckBox* m_loadHints;
    QCheckBox* m_diskWatch;
    QSpinBox* m_budget;
    std::vector<KitLabel*> m_lastRuns; // daily, weekly, monthly, quarterly
};

} // namespace tavrin

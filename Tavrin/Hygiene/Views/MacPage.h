#pragma once

// The load page ("mac:memory", "mac:cpu"): how full the memory or the processors are, the
// process groups that use the most of it, and "Measure Again". The first showing measures when
// nothing is measured yet; each new measurement redraws the page. A group that may be stopped is
// stopped after a question; one whose stop failed says so while it is still listed.

#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/Views/MacRows.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrin {

class LoadStore;
class WibbeltStore;

class MacPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPage)

public:
    struct Readings {
        std::function<MacRows::LoadInputs()> machine; // memory pressure, the service holding back
        std::function<std::optional<double>()> memoryInUse; // the share 0…1, absent when unreadable
    };

    MacPage(WibbeltStore& store, LoadStore& load, bool memory, Readings readings, QWidget* parent = nullptr);

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* content(const MacRows::LoadInputs& machine);
    void ask(const LoadWatch::Group& group);
    void stop(const LoadWatch::Group& group);

    WibbeltStore& m_store;
    LoadStore& m_load;
    bool m_memory;
    Readings m_readings;
    // By group identity: rows are drawn anew with each measurement and keep this across it.
    QSet<QString> m_failed;
    QPointer<QWidget> m_question;
};

} // namespace tavrin

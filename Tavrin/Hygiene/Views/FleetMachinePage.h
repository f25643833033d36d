#pragma once

// One of the other machines (FleetPageLines): right now, its security, and where the values
// come from; "No values for …" while the fleet report does not name it. Redrawn in place as the
// report changes.

#include <QString>
#include <QWidget>

namespace tavrin {

class HygieneStore;

class FleetMachinePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FleetMachinePage)

public:
    FleetMachinePage(HygieneStore& hygiene, QString name, QWidget* parent = nullptr);

    void refresh();

private:
    HygieneStore& m_hygiene;
    QString m_name;
};

} // namespace tavrin

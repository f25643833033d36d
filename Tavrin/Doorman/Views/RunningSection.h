#pragma once

// "Running now": the project's dev servers and Docker containers, each with a stop, and
// "Stop All" once two or more things run. The lines are a model on the kit's list, updated in
// place as what runs changes.

#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/DoormanPageTexts.h"

#include <QSet>
#include <QWidget>

#include <vector>

class QPushButton;

namespace tavrin {

class DoormanStore;
class RowListView;

class RunningSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RunningSection)
public:
    RunningSection(DoormanStore& doorman, QString path, QWidget* parent = nullptr);

    // Reads the slice's running snapshot and what is being stopped; hidden when nothing runs.
    void update();
    const std::vector<DoormanPageTexts::ProcessLine>& lines() const { return m_shown; }
    QPushButton* stopAllButton() const { return m_stopAll; }
    // The lines, keyed "pid-<id>" and "docker", each with its stop.
    RowListView& list() const { return *m_list; }

private:
    void stop(const QString& key);

    DoormanStore& m_doorman;
    QString m_path;
    std::vector<Abraeumer::Server> m_servers;
    std::vector<Abraeumer::Container> m_containers;
    std::vector<DoormanPageTexts::ProcessLine> m_shown;
    QPushButton* m_stopAll;
    RowListView* m_list;
};

} // namespace tavrin

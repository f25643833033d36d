#pragma once

// The confirmation sheet of an archive run: the rows with their origin and GitHub repository,
// what will happen, then the balance of the run. The run itself (moving folders, archiving own
// repositories) belongs to the lifecycle feature and is handed in.

#include "Tavrin/ArchiveRun/ArchiveBalance.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>
#include <vector>

class QPushButton;

namespace tavrin {

class RowListView;

class ArchiveSheet final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchiveSheet)

public:
    using Run = std::function<QCoro::Task<ArchiveBalance>(std::vector<SteeringItem>)>;

    ArchiveSheet(std::vector<SteeringItem> items, Run run, QWidget* parent = nullptr);

    bool running() const { return m_running; }
    QPushButton* archiveButton() const { return m_archive; }
    QStringList texts() const;
    // The projects of the run, each with its origin and repository.
    RowListView& list() const { return *m_list; }

private:
    QCoro::Task<> start();
    void showBalance(const ArchiveBalance& balance);

    std::vector<SteeringItem> m_items;
    Run m_run;
    bool m_running = false;
    QWidget* m_confirm = nullptr;
    RowListView* m_list = nullptr;
    QPushButton* m_archive = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tavrin

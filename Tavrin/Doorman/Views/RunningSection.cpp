/*
 * Shows what runs in one project folder and turns presses into stop requests to the DoormanStore.
 * The constructor builds the list and ends with update(), which copies the store's servers and
 * containers for the path, turns them into lines and refills the list only when the lines differ.
 * A press on a line comes back to stop() as the line's key, which is looked up in the copies from
 * the last update().
 */
#include "Tavrin/Doorman/Views/RunningSection.h"

#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageList.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Doorman/DoormanStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

RunningSection::RunningSection(DoormanStore& doorman, QString path, QWidget* parent)
    : QWidget(parent),
      m_doorman(doorman),
      m_path(std::move(path)),
      m_stopAll(new LinkButton(QStringLiteral("Stop All"), 13)),
      m_list(pageList(QStringLiteral("runningLines")))
{
    auto* header = new QHBoxLayout;
    header->addWidget(new PageHeading(QStringLiteral("Running now")), 1);
    header->addWidget(m_stopAll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addWidget(m_list);
    // The stops outlive the page; they only talk to the slice.
    connect(m_stopAll, &QPushButton::clicked, this, [doorman = &m_doorman, path = m_path] { doorman->stopAll(path); });
    connect(m_list, &RowListView::actionChosen, this, [this](const QString& key, const QString&) { stop(key); });
    update();
}

void RunningSection::update()
{
    const DoormanState& state = m_doorman.state();
    // Without a running snapshot both lists become empty, which leaves nothing to stop.
    m_servers = state.running ? state.running->serversIn(m_path) : std::vector<Abraeumer::Server>();
    m_containers = state.running ? state.running->containersIn(m_path) : std::vector<Abraeumer::Container>();
    std::vector<DoormanPageTexts::ProcessLine> lines = DoormanPageTexts::runningLines(m_servers, m_containers,
                                                                                      state.stopping);
    setVisible(!lines.empty());
    // Counts servers and containers one by one, not lines: one server and one container make 2 and
    // show the button, and so do two containers behind the single "docker" key.
    m_stopAll->setVisible(m_servers.size() + m_containers.size() >= 2);
    // The servers and containers above are already replaced at this point, so stop() works with
    // the newest ones even when the list is left as it is.
    if (lines == m_shown)
        return;
    m_shown = std::move(lines);
    std::vector<ListRow> rows;
    for (const DoormanPageTexts::ProcessLine& line : m_shown)
        rows.push_back(pageRow(line.key, line.text, QString(), line.action));
    m_list->rows().setRows(std::move(rows));
}

// A press while "Stopping…" shows simply starts another stop. A stop tells the section at once,
// which then reads its lists anew: nothing of them is held across the call.
void RunningSection::stop(const QString& key)
{
    if (key == QStringLiteral("docker")) {
        m_doorman.stopContainers(m_containers, true);
        return;
    }
    // Builds each server's key anew to compare it: pid 4321 matches "pid-4321". A server that has
    // left the list since matches nothing, and the press has no effect.
    const auto found = std::find_if(m_servers.cbegin(), m_servers.cend(), [&](const Abraeumer::Server& server) {
        return QStringLiteral("pid-") + QString::number(server.pid) == key;
    });
    if (found != m_servers.cend())
        m_doorman.stopServer(*found, true);
}

} // namespace tavrin

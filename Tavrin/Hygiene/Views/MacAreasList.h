#pragma once

// The machine's own areas in the This Computer list (MacRows): the security rows and the other
// machines with the control room. A row leads to its page; a status row opens its setting, by a
// click on the row or through its action; the control room's action opens it in the program's
// web page.

#include "Tavrin/Hygiene/Views/MacRows.h"
#include "Tavrin/MainWindow/Views/SelectingList.h"

namespace tavrin {

class DoormanStore;
class HygieneStore;
class WibbeltStore;

class MacAreasList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAreasList)

public:
    MacAreasList(WibbeltStore& store, HygieneStore& hygiene, DoormanStore& doorman, QWidget* parent = nullptr);

    static std::vector<ListRow> rowsOf(const HygieneStore& hygiene);
    void refresh();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runAction(const QString& key, const QString& action);
    void openPane(const QString& key);
    // The key of the status row at `at`, unless `at` lies on one of its buttons; empty elsewhere.
    QString paneAt(const QPoint& at) const;

    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
    DoormanStore& m_doorman;
    // The status row a press began on, away from its action; a release there opens its setting.
    QString m_pressedPane;
};

// The This Computer list: the load rows, the list the agents' usage gives, these areas under
// it, and the sections other features add (storage …), in one column that scrolls as a whole.
QWidget* thisMacList(WibbeltStore& store, HygieneStore& hygiene, DoormanStore& doorman, QWidget* loadList,
                     QWidget* usageList, std::vector<QWidget*> sections);

} // namespace tavrin

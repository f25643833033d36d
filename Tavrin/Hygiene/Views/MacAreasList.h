#pragma once

// The rows of one of the machine's own areas in the This Computer list (MacRows): the security
// rows, or the other machines with the control room. A row leads to its page; a status row opens
// its setting, by a click on the row or through its action; the control room's action opens it in
// the program's web page.

#include "Tavrin/Hygiene/MacArea.h"
#include "Tavrin/Hygiene/Views/MacRows.h"
#include "Tavrin/MainWindow/Views/SelectingList.h"

namespace tavrin {

class HygieneStore;
class WibbeltStore;

class MacAreasList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAreasList)

public:
    // `area`: security or machines.
    MacAreasList(WibbeltStore& store, HygieneStore& hygiene, MacArea area, QWidget* parent = nullptr);

    static std::vector<ListRow> rowsOf(const HygieneStore& hygiene, MacArea area);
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
    MacArea m_area;
    // The status row a press began on, away from its action; a release there opens its setting.
    QString m_pressedPane;
};

} // namespace tavrin

#pragma once

// The strip across the top of the project list: the search box, the watch-folder filter, the
// source switch, the GitHub inventory reload, the scan stages, the selection for the deep
// analysis, the legend, the scan's progress and the count. It keeps no data: the page hands
// it the filters and what is visible, and it reads the rest from the store.

#include "Tavrin/Projects/ListFilters.h"

#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tavrin {

class BusyMark;
class WibbeltStore;

class ProjectListToolbar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectListToolbar)

public:
    explicit ProjectListToolbar(WibbeltStore& store, QWidget* parent = nullptr);

    // Shows the filters, the visible local projects and how many GitHub-only rows the table
    // shows; reads the store's scan, selection, inventory and the projects the sidebar counts.
    void show(const ListFilters& filters, const std::vector<QUuid>& visible, qsizetype remoteShown);
    QLineEdit& searchField() const { return *m_search; }
    QString countText() const;
    // The Select button's rule applied to the visible projects.
    void toggleSelection();
    // The button of that text (Scan, Select, Deep Analysis …); null when there is none.
    QToolButton* button(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void searchChanged(const QString& text);
    void folderChanged(const std::optional<QString>& folder);
    void sourceChanged(SourceFilter source);

private:
    void addSearch();
    void addSource();
    void addScanControls();
    void askAI();
    void reloadFromDisk();
    void showLegend();
    QToolButton* toolButton(const QString& symbol, const QString& text, const QString& tip);

    WibbeltStore& m_store;
    std::vector<QUuid> m_visible;
    QLineEdit* m_search = nullptr;
    QComboBox* m_folders = nullptr;
    QButtonGroup* m_sources = nullptr;
    QToolButton* m_inventory = nullptr;
    BusyMark* m_inventoryBusy = nullptr;
    QToolButton* m_scan = nullptr;
    QToolButton* m_select = nullptr;
    QToolButton* m_deep = nullptr;
    QToolButton* m_legend = nullptr;
    BusyMark* m_scanBusy = nullptr;
    QLabel* m_current = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace tavrin

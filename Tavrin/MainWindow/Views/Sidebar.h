#pragma once

// The left column: the search field, four tiles, the folding groups of page rows (with the
// tool rows in "Tools") and the Settings row. The rows, their marks and the tool rows are the
// ones the features registered. It owns no navigation: a click writes the store's list and
// clears the selection, and the highlight follows the store's list. Its own state is which
// groups the user folded, kept in the view state ("sidebar.toggled"). Ctrl+F puts the focus
// into the search field.

#include "Tavrin/MainWindow/SidebarGroups.h"

#include <QWidget>

#include <map>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace tavrin {

class MacLine;
class MainRegistry;
class ShellTexts;
class SidebarGroupHeader;
class SidebarRow;
class SidebarTile;
class WibbeltStore;

class Sidebar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sidebar)
public:
    Sidebar(WibbeltStore& store, const MainRegistry& registry, const ShellTexts& texts, QWidget* parent = nullptr);

    // Reads the badges and the store again; a new search text may switch to the list of all projects.
    void refresh();
    // Reads the store alone, without the badges: the groups (the mail switch), the search text
    // and which list is highlighted.
    void showNavigation();

    QLineEdit& searchField() const { return *m_search; }
    // The visible group titles, in order, and whether each is open.
    std::vector<std::pair<QString, bool>> groups() const;
    SidebarGroupHeader* groupHeader(const QString& title) const;
    // The row of a page (tiles excluded), nullptr when not shown.
    SidebarRow* row(MainList list) const;
    SidebarTile* tile(MainList list) const;
    MacLine& macLine() const { return *m_macLine; }
    // The titles of the rows shown inside a group, tool rows included.
    QStringList rowTitles(const QString& group) const;

    // The stored folding.
    static QString toggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGroups();
    void orderTabs();
    // Folds the groups as the settings say, with the badges of the open ones' rows.
    void showGroups();
    // The badges again, after the texts of `list` were read anew.
    void showBadges(MainList list);
    void selectPage(MainList list);
    void toggleGroup(const QString& title);
    void searchChanged(const QString& text);
    QString foldedSummary(const std::vector<MainList>& pages) const;

    WibbeltStore& m_store;
    const MainRegistry& m_registry;
    const ShellTexts& m_texts;
    QLineEdit* m_search;
    QToolButton* m_clear;
    std::vector<SidebarTile*> m_tiles;
    QWidget* m_groupsHolder;
    QVBoxLayout* m_groupsLayout;
    struct Group {
        SidebarGroup group;
        SidebarGroupHeader* header;
        QWidget* rows;
    };
    std::vector<Group> m_groups;
    std::map<MainList, SidebarRow*> m_rows;
    MacLine* m_macLine = nullptr;
    SidebarRow* m_settingsRow;
    bool m_mailShown = false;
    QString m_lastSearch;
    // The stored folding as last read: a badge that changes does not read the settings file.
    QString m_folding;
};

} // namespace tavrin

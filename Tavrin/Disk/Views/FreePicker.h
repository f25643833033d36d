#pragma once

// The list in which the user decides what to free: developer items, projects with build
// leftovers and disk offers, grouped by how safely they go, each line ticked on its own or a
// group at a time, with what the removal queue knows of it. "Free Up…" asks first and then
// hands the ticked lines to the queue. The ticks live as long as the picker: a page that shows
// another selection makes a new one.

#include "Tavrin/Disk/FreePick.h"

#include <QSet>
#include <QWidget>

class QPushButton;

namespace tavrin {

class DevSpaceStore;
class DesktopOpener;
class FreePickList;
class FreeSummaryBar;
class KitLabel;

class FreePicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreePicker)

public:
    FreePicker(DevSpaceStore& devSpace, DesktopOpener& desktop, bool preselect, QWidget* parent = nullptr);

    // The lines to list; ticks of lines that went stay without effect.
    void setLines(FreePick lines);
    const QSet<QString>& chosen() const { return m_chosen; }
    // How many of the lines that may be ticked now are ticked, and how many there are.
    std::pair<std::size_t, std::size_t> ticks() const;
    // What the ticked lines make, as "Free Up…" hands them on.
    std::vector<FreeWork> works() const;
    // Ticks or unticks one line, when the line may be ticked now.
    void toggle(const QString& key);
    // The group button of the group with that title.
    void pressGroup(const QString& title);
    void clearSelection();
    // Asks, and queues the ticked lines once the user agreed.
    void askToFree();

Q_SIGNALS:
    // The ticks, the lines or what the queue holds of them changed.
    void changed();

private:
    void refresh();
    bool enabled(const FreePick::Line& line) const;

    DevSpaceStore& m_devSpace;
    DesktopOpener& m_desktop;
    FreePick m_lines;
    QSet<QString> m_chosen;
    bool m_preselect;
    bool m_didPreselect = false;
    FreeSummaryBar* m_bar;
    KitLabel* m_summary;
    QPushButton* m_free;
    FreePickList* m_list;
};

} // namespace tavrin

#pragma once

// A project's callouts on its page: how callouts recognise the project (its name, aliases and
// tags) and one line per open callout, problems first, each opening the callout's page. Shows
// nothing for a project without open callouts and without vocabulary. Follows the store in
// place: its lines are a model on the kit's list view.

#include "Tavrin/Callouts/ProjectCallouts.h"

#include <QWidget>

namespace tavrin {

class CalloutStore;
class KitLabel;
class RowListView;
class WibbeltStore;

class ProjectCalloutsSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectCalloutsSection)

public:
    // `titled`: the section draws its own heading (a page's folding block carries it otherwise).
    ProjectCalloutsSection(WibbeltStore& store, QString path, bool titled, QWidget* parent = nullptr);

    // Open callouts or a vocabulary entry: the section has something to show.
    static bool hasContent(const CalloutStore& callouts, const QString& path);

    void refresh();
    // The heading and the recognised line as shown, top to bottom.
    QStringList texts() const;
    // The open callouts, each with "Open".
    RowListView& list() const { return *m_list; }

private:
    void open(const QString& key);

    WibbeltStore& m_store;
    QString m_path;
    KitLabel* m_heading;
    KitLabel* m_recognized;
    RowListView* m_list;
    std::vector<ProjectCallouts::Line> m_lines;
};

} // namespace tavrin

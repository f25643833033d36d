#pragma once

// A project's callouts on its page: how callouts recognise the project (its name, aliases and
// tags) and one line per open callout, problems first, each opening the callout's page. Shows
// nothing for a project without open callouts and without vocabulary. Follows the store.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class CalloutStore;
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
    // The texts drawn, top to bottom, for tests.
    QStringList texts() const;

private:
    WibbeltStore& m_store;
    QString m_path;
    bool m_titled;
    QVBoxLayout* m_layout;
};

} // namespace tavrin

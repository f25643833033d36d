#pragma once

// The page of a work-list line that stands for a repository living only on GitHub
// (GitHubActivityText): someone worked elsewhere; "Open on GitHub" opens the repository. The
// page looks its repository up again whenever the inventory or the steering rows change.

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class WibbeltStore;

class GitHubActivityPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GitHubActivityPage)

public:
    // `route` is the whole route, "gh-" and the slug; the repository's page opens through the
    // store's desktop opener.
    GitHubActivityPage(WibbeltStore& store, QString route, QWidget* parent = nullptr);

    void refresh();

private:
    WibbeltStore& m_store;
    QString m_route;
    QVBoxLayout* m_layout;
};

} // namespace tavrin

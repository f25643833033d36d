#pragma once

// The page of one running Claude Code session ("ses:" routes): where it stands (status, project,
// folder, last tools), what it waits on, and its last request and answer from its transcript's
// peek. It never answers for the session: a question or a permission prompt is answered in the
// session's own window. Opening the page reads the session's transcript again; "Read Again"
// does so on demand. A session that is no longer running shows that it has ended.

#include "Tavrin/Store/StoreAspect.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class WibbeltStore;
struct ClaudeSession;

class SessionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionPage)

public:
    // `id` is the route without "ses:".
    SessionPage(WibbeltStore& store, QString id, QWidget* parent = nullptr);

    void refresh();

private:
    void storeChanged(StoreAspects aspects);
    QWidget* content(const ClaudeSession& session);
    void readAgain(const ClaudeSession& session);

    WibbeltStore& m_store;
    QString m_id;
    QVBoxLayout* m_layout;
};

} // namespace tavrin

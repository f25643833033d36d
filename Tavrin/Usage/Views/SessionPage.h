#pragma once

// The page of one running Claude Code session ("ses:" routes): where it stands (status, project,
// folder, last tools), what it waits on, its last request and answer from its transcript's
// peek, and a section to send it a message word for word. It never answers for the session: a
// question or a permission prompt is answered in the session's own window. Opening the page
// reads the session's transcript again; "Read Again" does so on demand, and while a message to
// the session is on record the page reads the session again every few seconds for a while
// (ReplyWatch). A session that is no longer running shows that it has ended.

#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Usage/ReplyWatch.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tavrin {

class DetailPage;
class SessionPart;
class UsageStore;
class WibbeltStore;
struct ClaudeSession;

class SessionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionPage)

public:
    // The parts other features add for a session (its id): new widgets without parent.
    using Parts = std::function<std::vector<QWidget*>(const QString& id)>;

    // `id` is the route without "ses:"; `watchInterval` spaces the passes that look for a reply.
    SessionPage(WibbeltStore& store, QString id, QWidget* parent = nullptr,
                std::chrono::milliseconds watchInterval = ReplyWatch::defaultInterval, Parts parts = {});

    void refresh();

private:
    void storeChanged(StoreAspects aspects);
    const ClaudeSession* session() const;
    void showEnded();
    // Builds the page's frame once; later calls change its texts in place.
    void showFrame(const ClaudeSession& session);
    void showFacts(const ClaudeSession& session);
    void readAgain(const ClaudeSession& session);
    void watchPass();

    WibbeltStore& m_store;
    UsageStore& m_usage;
    Parts m_parts;
    QString m_id;
    QVBoxLayout* m_layout;
    DetailPage* m_detail = nullptr;
    QVBoxLayout* m_facts = nullptr;
    // The added parts that follow the session; built once with the frame.
    std::vector<SessionPart*> m_followers;
    ReplyWatch m_watch;
};

} // namespace tavrin

#pragma once

// The page of one callout ("find:" routes): its words, the AI's title, description, use and
// answer, its source, time, place, photo, link text and related projects, and the actions on
// it: prepare, answer, change the type, assign (AssignPicker), put off, close, reopen, hand it
// to Claude Code, delete (asked first). It keeps no copy of the callout: every redraw looks it
// up in the store, so every stored change shows at once.

#include "Tavrin/Store/StoreAspect.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tavrin {

class WibbeltStore;
struct Find;

class CalloutPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutPage)

public:
    // The assign picker while it is open.
    QWidget* picker() const { return m_picker; }
    // Starts Claude Code in `path` with `prompt` as its task.
    using AgentStarter = std::function<void(const QString& path, const QString& prompt)>;

    CalloutPage(WibbeltStore& store, QUuid id, QWidget* parent = nullptr);

    void setAgentStarter(AgentStarter starter) { m_startAgent = std::move(starter); }
    void refresh();

private:
    QWidget* content(const Find& find);
    QWidget* actions(const Find& find);
    QWidget* belongsTo(const Find& find);
    void openPicker(QWidget* anchor);
    void askDelete();
    void deleteNow();

    WibbeltStore& m_store;
    QUuid m_id;
    AgentStarter m_startAgent;
    bool m_confirmingDelete = false;
    QPointer<QWidget> m_picker;
    QVBoxLayout* m_layout;
};

} // namespace tavrin

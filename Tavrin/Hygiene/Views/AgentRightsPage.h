#pragma once

// "Agent Permissions": the allow rules the coding agents were given (AgentRightsRows), with a
// fresh check, the removal of rules from a project's personal settings after a question, the
// common rules behind a fold and the undo of recent removals. Updated in place as the scan and
// the removals change; a first visit without a report starts the check.

#include "Tavrin/Hygiene/Views/AgentRightsRows.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

namespace tavrin {

class DetailPage;
class HygieneStore;
class LinkButton;
class RowListView;
class WibbeltStore;

class AgentRightsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgentRightsPage)

public:
    AgentRightsPage(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent = nullptr);

    RowListView& list() const { return *m_list; }
    LinkButton& checkButton() const { return *m_check; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runAction(const QString& key, const QString& action);
    const AgentRights::Source* sourceAt(const QString& path) const;
    void confirm(const AgentRights::Source& source, const std::set<QString>& rules, bool all);

    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
    DetailPage* m_page;
    LinkButton* m_check;
    QWidget* m_intro;
    QWidget* m_closing;
    RowListView* m_list;
    QSet<QString> m_open;
    QPointer<QWidget> m_question;
};

} // namespace tavrin

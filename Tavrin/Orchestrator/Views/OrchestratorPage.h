#pragma once

// The orchestrator's page: the conversation with it (each question, then a working line, its
// answer or its failure in red), the suggestions while the conversation is empty, the question
// field (Enter asks, Shift+Enter starts a new line), "New Conversation" and "Open in the Claude App", and what it may
// do. Built once per route and updated in place from the orchestrator slice and the store's sessions.

#include <QWidget>

class QPushButton;
class QBoxLayout;

namespace tavrin {

class GrowingTextField;
class KitLabel;
class LinkButton;
class OrchestratorStore;
class WibbeltStore;

class OrchestratorPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrchestratorPage)

public:
    OrchestratorPage(WibbeltStore& store, OrchestratorStore& orchestrator, QWidget* parent = nullptr);

    // Sends the question (trimmed) unless it is empty or one runs; clears the field.
    void ask(const QString& question);

private:
    QWidget* conversationSection();
    QWidget* actionsRow();
    QWidget* mayDoSection() const;
    void showConversation();
    void showSessions();
    void updateControls();
    void openInApp();

    WibbeltStore& m_store;
    OrchestratorStore& m_orchestrator;
    QBoxLayout* m_turns = nullptr;
    QWidget* m_suggestions = nullptr;
    GrowingTextField* m_question = nullptr;
    QPushButton* m_ask = nullptr;
    LinkButton* m_newConversation = nullptr;
    KitLabel* m_openFailed = nullptr;
    KitLabel* m_when = nullptr;
};

} // namespace tavrin

#pragma once

// The page on which the user talks with the portfolio assistant: the persona and what it
// knows in the header, the transcript with the chips of the projects each answer names, and a
// one-line input. Every showing rebuilds the assistant's knowledge, which starts a new
// conversation while the transcript stays.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class Mascot;
class RovivoChat;
class RowListView;
class WibbeltStore;

class ChatPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatPage)

public:
    ChatPage(WibbeltStore& store, RovivoChat& chat, QWidget* parent = nullptr);

    // The mascot in the header has an idea while an answer is being worked on, else it waves.
    const Mascot& mascot() const { return *m_mascot; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString persona() const;
    void refreshHeader();
    void refreshTranscript();
    void refreshInput();
    void send();
    void chipChosen(const QString& key, const QString& caption);

    WibbeltStore& m_store;
    RovivoChat& m_chat;
    Mascot* m_mascot = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_knowledge = nullptr;
    QLabel* m_thinking = nullptr;
    QPushButton* m_refresh = nullptr;
    RowListView* m_transcript = nullptr;
    QLineEdit* m_input = nullptr;
    QPushButton* m_send = nullptr;
};

} // namespace tavrin

/*
 * Builds the chat page and keeps it in step with the chat and the store. Input goes one way, from
 * the field or a chip to the chat, the main window or a peer; what the page shows comes back
 * through signals that call three refresh methods for header, transcript and input row. These read
 * the current state anew each time, so they can run in any order and as often as needed. The send
 * button's enabled state doubles as the rule for whether a message may go out.
 */
#include "Tavrin/Chat/Views/ChatPage.h"

#include "Tavrin/Chat/ChatSystemTurn.h"
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/Chat/Views/ChatRows.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/Mascot.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr double answerMascotPoints = 24; // beside each answer; the header's is larger

// Keeps the task in this coroutine's frame until it ends, so that a plain slot can start a turn
// without waiting for it.
QCoro::Task<> detached(QCoro::Task<> task)
{
    co_await std::move(task);
}

} // namespace

ChatPage::ChatPage(WibbeltStore& store, RovivoChat& chat, QWidget* parent)
    : QWidget(parent), m_store(store), m_chat(chat)
{
    setObjectName(QStringLiteral("chatPage"));
    setMinimumSize(640, 420);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_mascot = new Mascot(MascotMood::waving, 36, this);
    header->addWidget(m_mascot, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("chatPersona"));
    QFont headline = m_name->font();
    headline.setBold(true);
    m_name->setFont(headline);
    m_knowledge = new QLabel(this);
    m_knowledge->setObjectName(QStringLiteral("chatKnowledge"));
    titles->addWidget(m_name);
    titles->addWidget(m_knowledge);
    header->addLayout(titles);
    // The stretch pushes the thinking label and the refresh button to the right edge.
    header->addStretch();
    m_thinking = new QLabel(QStringLiteral("thinking…"), this);
    m_thinking->setStyleSheet(QStringLiteral("color: orange;"));
    header->addWidget(m_thinking);
    m_refresh = new QPushButton(QStringLiteral("Refresh Knowledge"), this);
    m_refresh->setObjectName(QStringLiteral("chatRefresh"));
    m_refresh->setToolTip(QStringLiteral("Rebuild portfolio knowledge (after scans or analyses)"));
    header->addWidget(m_refresh);
    layout->addLayout(header);

    m_transcript = new RowListView(this);
    m_transcript->setObjectName(QStringLiteral("chatTranscript"));
    m_transcript->markRowsShowOnly(); // a line only shows
    // The stretch factor gives the transcript the height that the header and the input row leave.
    layout->addWidget(m_transcript, 1);

    // The field sends on Return as Send does: the row goes to the assistant at once.
    auto* inputBox = new QWidget(this);
    liveReachArea::sendsAtOnce(inputBox);
    auto* inputRow = new QHBoxLayout(inputBox);
    inputRow->setContentsMargins(0, 0, 0, 0);
    m_input = new QLineEdit(inputBox);
    m_input->setObjectName(QStringLiteral("chatInput"));
    m_send = new QPushButton(inputBox);
    m_send->setObjectName(QStringLiteral("chatSend"));
    m_send->setText(QStringLiteral("Send"));
    m_send->setToolTip(QStringLiteral("Send (⏎)"));
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(m_send);
    layout->addWidget(inputBox);

    connect(m_refresh, &QPushButton::clicked, this, [this] { m_chat.refreshKnowledge(); });
    connect(m_send, &QPushButton::clicked, this, &ChatPage::send);
    connect(m_input, &QLineEdit::returnPressed, this, &ChatPage::send);
    connect(m_input, &QLineEdit::textChanged, this, &ChatPage::refreshInput);
    connect(m_transcript, &RowListView::actionChosen, this, &ChatPage::chipChosen);
    connect(&m_chat, &RovivoChat::messagesChanged, this, &ChatPage::refreshTranscript);
    // Thinking shows in both places: the header changes its label, mascot and refresh button, and
    // the input row is locked.
    connect(&m_chat, &RovivoChat::thinkingChanged, this, [this] {
        refreshHeader();
        refreshInput();
    });
    connect(&m_chat, &RovivoChat::knowledgeChanged, this, &ChatPage::refreshHeader);
    // Projects matter to the transcript because its chips carry each project's name and gem score;
    // the configuration matters to the header because it holds the persona's name.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects))
            refreshTranscript();
        if (aspects.testFlag(StoreAspect::Config))
            refreshHeader();
    });
    // The signals report only later changes, so the first state is filled in by hand.
    refreshHeader();
    refreshTranscript();
    refreshInput();
}

// Read from the store at each call, so a changed name appears with the next refresh.
QString ChatPage::persona() const
{
    return chatSystemTurn::personaName(m_store.state().config.assistantName);
}

void ChatPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // An answer still being worked on is not lost by this, since the running turn holds its own
    // driver.
    m_chat.refreshKnowledge();
}

void ChatPage::refreshHeader()
{
    m_name->setText(persona());
    m_knowledge->setText(QStringLiteral("Senior Business Engineer · ") + m_chat.knowledgeLine());
    m_thinking->setVisible(m_chat.isThinking());
    m_mascot->setMood(m_chat.isThinking() ? MascotMood::idea : MascotMood::waving);
    m_refresh->setEnabled(!m_chat.isThinking());
    m_input->setPlaceholderText(chatRows::placeholder(persona()));
}

// Rebuilds all rows and scrolls to the end, also when only the projects in the store have changed.
void ChatPage::refreshTranscript()
{
    m_transcript->rows().setRows(
        chatRows::rows(m_chat.messages(), m_store.state().cachedFolders, persona(),
                       RowMark::picture(Mascot::image(MascotMood::waving, answerMascotPoints))));
    m_transcript->scrollToBottom();
}

// Send needs more than blanks, the same test by which the chat ignores a message; text of three
// spaces leaves the button disabled.
void ChatPage::refreshInput()
{
    m_input->setEnabled(!m_chat.isThinking());
    m_send->setEnabled(!m_chat.isThinking() && !m_input->text().trimmed().isEmpty());
}

void ChatPage::send()
{
    // Return in the field arrives here without passing the button, so the button's state is
    // checked for it.
    if (!m_send->isEnabled())
        return;
    // The text is taken before the field is cleared; clearing it also disables Send through
    // textChanged.
    const QString text = m_input->text();
    m_input->clear();
    detached(m_chat.send(text));
}

void ChatPage::chipChosen(const QString& key, const QString& caption)
{
    // The list reports only a row key and a caption, so the project is looked up again. A project
    // that has gone since yields no chip, and the click does nothing.
    const std::optional<chatRows::Chip> chip = chatRows::chipOf(m_chat.messages(), m_store.state().cachedFolders, key,
                                                                caption);
    if (!chip)
        return;
    if (chip->kind == chatRows::Chip::Kind::Open) {
        MainWindow::showProject(chip->project, ProjectTab::Overview);
        return;
    }
    // The peer is optional; while it is not set, the analysis chip has no effect.
    if (m_chat.peers().analyzeAgain)
        m_chat.peers().analyzeAgain(chip->project);
}

} // namespace tavrin

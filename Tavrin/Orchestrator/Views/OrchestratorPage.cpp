/*
 * Shows the orchestrator's conversation, the field and buttons for asking, and the number of
 * running sessions. The page keeps no copy of the conversation: clicks go to OrchestratorStore,
 * and its conversationChanged signal makes showConversation rebuild the turns and updateControls
 * set the buttons. sessionsChanged from the usage store refreshes the count. The section builders
 * create the widgets that these methods use, so they have to run first.
 */
#include "Tavrin/Orchestrator/Views/OrchestratorPage.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/Quotation.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Orchestrator/OrchestratorPageText.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/PlatformText.h"

#include <QBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace tavrin {

namespace {

// Tells the user the same limits that OrchestratorRuns::persona tells the model; a change to what
// the orchestrator may do concerns both texts.
const QString mayDoText = QStringLiteral(
    "It sees every session, its last request and answer, and can read files, the shared brain and Tavrin’s "
    "projects. It cannot send messages, run commands or change files. When it suggests a message, open that "
    "session’s page and send it there — word for word, on your click.");

QBoxLayout* stack(QBoxLayout::Direction direction, QWidget* owner, int spacing)
{
    // Giving the owner to the constructor installs the layout on it, so callers need no setLayout.
    // The margins are zeroed because Qt's style defaults would add up in nested stacks.
    auto* layout = new QBoxLayout(direction, owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* turnView(const OrchestratorTurn& turn)
{
    // Has no parent yet; adding it to the turns layout in showConversation gives it one.
    auto* view = new QWidget;
    QBoxLayout* layout = stack(QBoxLayout::TopToBottom, view, 6);
    auto* question = new KitLabel(turn.question);
    question->points(13, QFont::DemiBold).wrapping();
    question->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(question);
    // An absent answer means the question is still running, so this has to be tested before
    // `failed`, whose branch dereferences the answer.
    if (!turn.answer) {
        auto* working = new QWidget;
        QBoxLayout* row = stack(QBoxLayout::LeftToRight, working, 6);
        auto* spinner = new QProgressBar;
        // An equal minimum and maximum of 0 makes Qt show a moving busy bar instead of a
        // percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(48, 6);
        row->addWidget(spinner);
        row->addWidget(&(new KitLabel(QStringLiteral("reading sessions, logs and the brain …")))
                            ->points(12)
                            .tone(KitLabel::Tone::secondary));
        row->addStretch();
        layout->addWidget(working);
    } else if (turn.failed) {
        auto* failure = new KitLabel(*turn.answer);
        failure->points(13).color(Color::systemRed()).wrapping();
        failure->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(failure);
    } else {
        layout->addWidget(new Quotation(*turn.answer));
    }
    return view;
}

} // namespace

OrchestratorPage::OrchestratorPage(WibbeltStore& store, OrchestratorStore& orchestrator, QWidget* parent)
    : QWidget(parent), m_store(store), m_orchestrator(orchestrator)
{
    auto* content = new QWidget;
    QBoxLayout* layout = stack(QBoxLayout::TopToBottom, content, 22);
    // conversationSection sets m_turns, m_question, m_ask and the other controls that
    // showConversation reaches through below.
    layout->addWidget(conversationSection());
    layout->addWidget(mayDoSection());
    auto* page = new DetailPage(QString(), QStringLiteral("Orchestrator"),
                                QStringLiteral("Reads sessions, the brain and your projects. Sends nothing itself."),
                                content);
    // Found by object name inside the DetailPage; the result is null if no such label exists,
    // which showSessions allows for.
    m_when = page->findChild<KitLabel*>(QStringLiteral("when"));
    stack(QBoxLayout::TopToBottom, this, 0)->addWidget(page);

    connect(&orchestrator, &OrchestratorStore::conversationChanged, this, &OrchestratorPage::showConversation);
    connect(&orchestrator.usage(), &UsageStore::sessionsChanged, this, &OrchestratorPage::showSessions);
    // The signals report later changes only, so the first state is filled in by hand. The store
    // may already hold turns.
    showConversation();
    showSessions();
}

QWidget* OrchestratorPage::conversationSection()
{
    auto* section = new QWidget;
    QBoxLayout* layout = stack(QBoxLayout::TopToBottom, section, 14);
    auto* turns = new QWidget;
    // Kept as a layout of its own, so that clearing the turns leaves the suggestions and the
    // question row alone.
    m_turns = stack(QBoxLayout::TopToBottom, turns, 14);
    layout->addWidget(turns);

    m_suggestions = new QWidget;
    QBoxLayout* suggestions = stack(QBoxLayout::LeftToRight, m_suggestions, 8);
    for (const QString& suggestion : OrchestratorPageText::suggestions()) {
        auto* button = new QPushButton(suggestion);
        // The suggestion is captured by value because the loop's list is gone by the time of the
        // click.
        connect(button, &QPushButton::clicked, this, [this, suggestion] { ask(suggestion); });
        suggestions->addWidget(button);
    }
    suggestions->addStretch();
    layout->addWidget(m_suggestions);

    auto* questionRow = new QWidget;
    QBoxLayout* row = stack(QBoxLayout::LeftToRight, questionRow, 8);
    m_question = new GrowingTextField(QStringLiteral("Ask the Orchestrator"), GrowingTextField::Enter::submits);
    m_question->setObjectName(QStringLiteral("question"));
    m_ask = new QPushButton(QStringLiteral("Ask"));
    connect(m_question, &GrowingTextField::submitted, this, [this] { ask(m_question->text()); });
    // "Ask" depends on the typed text as well as on the busy flag, so each edit checks it again.
    connect(m_question, &QPlainTextEdit::textChanged, this, &OrchestratorPage::updateControls);
    connect(m_ask, &QPushButton::clicked, this, [this] { ask(m_question->text()); });
    row->addWidget(m_question, 1);
    row->addWidget(m_ask, 0, Qt::AlignBottom);
    layout->addWidget(questionRow);
    layout->addWidget(actionsRow());
    return section;
}

QWidget* OrchestratorPage::actionsRow()
{
    auto* actions = new QWidget;
    QBoxLayout* row = stack(QBoxLayout::LeftToRight, actions, 14);
    m_newConversation = new LinkButton(QStringLiteral("New Conversation"), 13);
    connect(m_newConversation, &QPushButton::clicked, this, [this] { m_orchestrator.newConversation(); });
    auto* open = new LinkButton(QStringLiteral("Open in the Claude App"), 13);
    open->setToolTip(QStringLiteral("The same role as a session in the Claude app — for longer work. It asks you "
                                    "before every message it sends."));
    connect(open, &QPushButton::clicked, this, &OrchestratorPage::openInApp);
    m_openFailed = new KitLabel(QStringLiteral("Could not open it — is Claude Code installed?"));
    m_openFailed->points(12).color(Color::systemRed());
    // Appears after a failed attempt to open; see openInApp.
    m_openFailed->hide();
    row->addWidget(m_newConversation);
    row->addWidget(open);
    row->addWidget(m_openFailed);
    row->addStretch();
    return actions;
}

QWidget* OrchestratorPage::mayDoSection() const
{
    auto* section = new QWidget;
    QBoxLayout* layout = stack(QBoxLayout::TopToBottom, section, 8);
    layout->addWidget(new PageHeading(QStringLiteral("What it may do")));
    KitLabel* text = prose(PlatformText::shown(mayDoText));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    return section;
}

void OrchestratorPage::showConversation()
{
    // The whole list is rebuilt on each change, so pointers to turn widgets must not be kept
    // across the signal.
    WidgetSwap::clear(*m_turns);
    for (const OrchestratorTurn& turn : m_orchestrator.orchestratorTurns())
        m_turns->addWidget(turnView(turn));
    // Hiding the empty container also removes the gap the section's layout would leave around it.
    m_turns->parentWidget()->setVisible(!m_orchestrator.orchestratorTurns().empty());
    updateControls();
}

void OrchestratorPage::showSessions()
{
    if (m_when)
        m_when->setText(PlatformText::shown(
            OrchestratorPageText::when(qsizetype(m_orchestrator.usage().state().claudeSessions.size()))));
}

void OrchestratorPage::updateControls()
{
    const bool busy = m_orchestrator.orchestratorBusy();
    const bool empty = m_orchestrator.orchestratorTurns().empty();
    // Visible and enabled are separate for a reason: during the first question the store is busy
    // before its turn is added, and the suggestions then stay in place but cannot be clicked.
    m_suggestions->setVisible(empty);
    m_suggestions->setEnabled(!busy);
    m_ask->setEnabled(OrchestratorPageText::canAsk(m_question->text(), busy));
    m_newConversation->setVisible(!empty);
    m_newConversation->setEnabled(!busy);
}

void OrchestratorPage::ask(const QString& question)
{
    // Trimmed and checked here as in the store, because the field must not be cleared for a
    // question that the store would refuse. "Ask" may be enabled for a lone line break, which
    // leaves nothing to send.
    const QString asked = OrchestratorPageText::asked(question);
    if (asked.isEmpty() || m_orchestrator.orchestratorBusy())
        return;
    // Also runs for a suggestion, so a draft in the field goes too. The change of text triggers
    // updateControls.
    m_question->clear();
    m_question->setFocus(); // "Ask" is disabled while it runs; the next question goes here
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on without its
    // handle, and the outcome arrives through conversationChanged.
    m_orchestrator.askOrchestrator(asked);
}

void OrchestratorPage::openInApp()
{
    QPointer self(this);
    // The page and the store are passed as parameters, not captured: parameters live in the
    // coroutine frame, whereas the lambda object and its captures are gone after this statement,
    // before the wait ends.
    [](QPointer<OrchestratorPage> page, OrchestratorStore& orchestrator) -> QCoro::Task<> {
        const bool opened = co_await orchestrator.open();
        // The page may have been closed during the wait. Success hides the message left by an
        // earlier failure.
        if (page)
            page->m_openFailed->setVisible(!opened);
    }(self, m_orchestrator);
}

} // namespace tavrin

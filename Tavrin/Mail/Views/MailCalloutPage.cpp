/*
 * Turns one mail into a callout through three layers of a stack: a waiting line, the form, and the
 * view shown after sending. The constructor builds all three and starts load(), which fills the
 * form from the joined conversation, or leaves the reading problem on the waiting line. send()
 * stores what the form holds, and on success showSent() moves to the last layer. refresh() derives
 * the send button from m_saving and the text, so it has to run after either of them changes.
 */
#include "Tavrin/Mail/Views/MailCalloutPage.h"

#include "MailKit/MailFadenEintrag.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Mail/Views/MailProjectChoice.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"
#include "common/Uuid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrin {

// Both stores are kept as references and must outlive the page.
MailCalloutPage::MailCalloutPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    auto* content = new QWidget;
    // The order of adding fixes the indexes: 0 waits, 1 is the form, 2 is the sent view. load()
    // and showSent() switch by these numbers, so another layer belongs at the end. The first one
    // added is the one shown at the start.
    m_stack = new QStackedLayout(content);
    m_waiting = prose(QStringLiteral("Reading the mail…"));
    m_stack->addWidget(m_waiting);
    m_stack->addWidget(form());
    auto* sent = new QWidget;
    auto* sentColumn = new QVBoxLayout(sent);
    sentColumn->setContentsMargins(0, 0, 0, 0);
    m_sentText = prose(QString());
    sentColumn->addWidget(m_sentText);
    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    auto* open = new LinkButton(QStringLiteral("Open the Callout"));
    auto* back = new LinkButton(QStringLiteral("Back to the Mail"));
    liveReachArea::shows(open); // the callout's page, inside the window
    liveReachArea::back(back);
    links->addWidget(open);
    links->addWidget(back);
    links->addStretch();
    sentColumn->addLayout(links);
    sentColumn->addStretch();
    m_stack->addWidget(sent);
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_made)
            m_store.setMainSelection(QStringLiteral("find:") + uuids::toText(*m_made));
    });
    connect(back, &QPushButton::clicked, this, [this] { m_store.setMainSelection(mailRoute()); });
    m_page = new DetailPage(QStringLiteral("Nothing has been sent"), QStringLiteral("Send as Callout"),
                            QStringLiteral("A task for a project, with the text you confirm here"), content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // A QCoro task starts at once and runs on when its Task object is dropped. load() may
    // therefore touch the widgets before the constructor returns, so it is started after all of
    // them exist.
    QCoro::Task<> loading = load();
}

// The cut comes after the "From" line is put in front, so that line counts too: if it takes 30
// characters with its two line breaks, 1970 of the mail's own remain. Text that already opens with
// the heading of a joined conversation gets no such line.
QString MailCalloutPage::offeredText(const mail::MailVolltext& joined)
{
    if (!joined.prompt)
        return joined.betreff;
    const QString body = joined.text.startsWith(QStringLiteral("— Mail 1 of"))
        ? joined.text
        : QStringLiteral("From ") + joined.von + QStringLiteral("\n\n") + joined.text;
    return body.left(offeredLength);
}

QWidget* MailCalloutPage::form()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_choice = new MailProjectChoice(m_store, QStringLiteral("No project yet"), QStringLiteral("mailCalloutProject"));
    column->addWidget(mailForm::section(QStringLiteral("Project"), m_choice));
    m_title = new QLineEdit;
    m_title->setPlaceholderText(QStringLiteral("Title"));
    m_title->setObjectName(QStringLiteral("mailCalloutTitle"));
    column->addWidget(mailForm::section(QStringLiteral("Title"), m_title));
    m_said = new QPlainTextEdit;
    m_said->setMinimumHeight(180);
    m_said->setObjectName(QStringLiteral("mailCalloutText"));
    column->addWidget(mailForm::section(QStringLiteral("Text"), m_said));
    column->addWidget(mailForm::caption(QStringLiteral(
        "A session in that project reads this text, marked as third-party mail. It stays on this computer "
        "in Tavrin’s callouts, not in the repo and not in the Merkwarte. Cut what it does not need.")));
    m_formProblem = mailForm::problemLine();
    column->addWidget(m_formProblem);
    const mailForm::Buttons buttons = mailForm::addButtons(*column, QStringLiteral("Send Callout"));
    m_send = buttons.main;
    column->addStretch();
    // Connected once m_send exists, because refresh() writes to it. load() fills the text later
    // and fires this as well.
    connect(m_said, &QPlainTextEdit::textChanged, this, &MailCalloutPage::refresh);
    connect(m_send, &QPushButton::clicked, this, [this] { QCoro::Task<> sending = send(); });
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { m_store.setMainSelection(mailRoute()); });
    connect(m_choice, &MailProjectChoice::chosen, this, &MailCalloutPage::refresh);
    return holder;
}

// Spaces and line breaks alone count as no text, so the button stays off for them. It is also off
// while m_saving is set, which keeps a second click from storing twice. The title has no say here.
void MailCalloutPage::refresh()
{
    m_send->setText(m_saving ? QStringLiteral("Sending…") : QStringLiteral("Send Callout"));
    m_send->setEnabled(!m_saving && !m_said->toPlainText().trimmed().isEmpty());
}

QCoro::Task<> MailCalloutPage::load()
{
    // The page can be destroyed while the read is waiting, but the coroutine's frame lives on. The
    // pointer is checked before a member is touched again.
    QPointer self(this);
    QCoro::Task<std::variant<mail::MailVolltext, QString>> reading = mailForm::joinedConversation(m_mail, m_konto,
                                                                                                  m_uid);
    const std::variant<mail::MailVolltext, QString> read = co_await reading;
    if (!self)
        co_return;
    const auto* joined = std::get_if<mail::MailVolltext>(&read);
    if (!joined) {
        // The variant holds either the conversation or the words of the problem. Here the problem
        // replaces the waiting line, and the stack stays on layer 0 with the form hidden.
        m_waiting->setText(std::get<QString>(read));
        co_return;
    }
    m_title->setText(joined->betreff);
    m_said->setPlainText(offeredText(*joined));
    // A mail that may hold login data lends only its subject, also to the guess.
    m_choice->set(m_mail.aids().projectGuess(joined->betreff, joined->prompt ? joined->text : QString()), true);
    refresh();
    m_stack->setCurrentIndex(1);
}

QCoro::Task<> MailCalloutPage::send()
{
    // Made before refresh(), which reads m_saving for the "Sending…" label; no other line here
    // hands that flag on to be changed.
    PendingOperation pending(*this, m_saving);
    m_formProblem->hide();
    refresh();
    // What the form holds now is sent; edits made meanwhile are not.
    const std::optional<QString> project = m_choice->project();
    QCoro::Task<std::optional<QUuid>> storing = m_mail.aids().toCallout(m_konto, m_uid, m_title->text(),
                                                                        m_said->toPlainText(), project);
    const std::optional<QUuid> id = co_await storing;
    // Asked before any member is used after the wait; on false the coroutine ends without touching
    // the page.
    if (!pending.finish())
        co_return;
    if (id) {
        m_made = id;
        showSent();
    } else {
        m_formProblem->setText(QStringLiteral("The callout could not be saved."));
        m_formProblem->show();
    }
    // Needed on both paths: after a failure the form stays open, and its button has to follow
    // m_saving again for another try.
    refresh();
    Q_EMIT sendEnded();
}

void MailCalloutPage::showSent()
{
    m_page->setWhen(QStringLiteral("Sent"));
    m_sentText->setText(project()
                            ? QStringLiteral("Sent to ") + ProjectNames::of(m_store.state().cachedFolders, *project())
                                + QStringLiteral(". The next Claude Code session there is told.")
                            : QStringLiteral("In your callout inbox, without a project."));
    m_stack->setCurrentIndex(2);
}

// The choice widget holds the project; the page keeps no copy that could drift from it.
const std::optional<QString>& MailCalloutPage::project() const
{
    return m_choice->project();
}

// For konto "work" and uid 42 this is "mail:read:work:42". It has to match
// MailConversationAction::routeOf, which compares the main selection with such a route.
QString MailCalloutPage::mailRoute() const
{
    return QStringLiteral("mail:read:") + m_konto + QLatin1Char(':') + QString::number(m_uid);
}

} // namespace tavrin

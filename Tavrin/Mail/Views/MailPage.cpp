#include "Tavrin/Mail/Views/MailPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Goals/TodoSheetRequest.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailConversationAction.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// The route's own mail, else the newest; none before anything was read.
const mail::MailVolltext* shownMail(const QList<mail::MailFadenEintrag>& entries, qint64 uid)
{
    for (const mail::MailFadenEintrag& entry : entries)
        if (entry.kopf.uid == uid)
            return &entry.mail;
    return entries.isEmpty() ? nullptr : &entries.back().mail;
}

LinkButton* actionButton(const QString& text, const QString& help, QWidget* parent)
{
    auto* button = new LinkButton(text, 13, parent);
    button->setToolTip(help);
    return button;
}

} // namespace

MailPage::MailPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    m_done = actionButton(QStringLiteral("Done"), QString(), content);
    m_done->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    m_delete = actionButton(QStringLiteral("Delete"), QString(), content);
    m_delete->setShortcut(QKeySequence(QStringLiteral("Ctrl+Delete")));
    auto* reply = actionButton(QStringLiteral("Reply"), QString(), content);
    m_draft = actionButton(QStringLiteral("Draft a Reply"),
                           QStringLiteral("Shows the exact text and the provider first. Nothing leaves before you "
                                          "press Send."),
                           content);
    for (QWidget* each : {static_cast<QWidget*>(m_done), static_cast<QWidget*>(m_delete), static_cast<QWidget*>(reply),
                          static_cast<QWidget*>(m_draft)})
        first->addWidget(each);
    first->addStretch(1);
    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    m_verify = actionButton(QStringLiteral("Verify"),
                            QStringLiteral("Checks what this says against your Merkwarte, and the web if you ask. "
                                           "Shows what leaves first."),
                            content);
    m_brain = actionButton(QStringLiteral("Save to Second Brain"),
                           QStringLiteral("One note in your Merkwarte, with the key points you confirm. Not the "
                                          "mail’s text."),
                           content);
    auto* todo = actionButton(QStringLiteral("To-Do"),
                              QStringLiteral("Something to do about this mail, on a date. The to-do holds the "
                                             "subject and the mail’s id."),
                              content);
    auto* callout = actionButton(QStringLiteral("Send as Callout"),
                                 QStringLiteral("A task for a project, with the text you confirm. The next session "
                                                "in that project is told."),
                                 content);
    m_gmail = actionButton(QStringLiteral("Open in Gmail"), QString(), content);
    for (QWidget* each : {static_cast<QWidget*>(m_verify), static_cast<QWidget*>(m_brain), static_cast<QWidget*>(todo),
                          static_cast<QWidget*>(callout), static_cast<QWidget*>(m_gmail)})
        second->addWidget(each);
    second->addStretch(1);
    column->addLayout(first);
    column->addLayout(second);
    m_text = prose(QStringLiteral("Reading the conversation…"), content);
    m_text->setTextFormat(Qt::PlainText); // a mail's text is shown as written, line breaks kept
    column->addWidget(m_text);
    m_title = QStringLiteral("Mail");
    for (const mail::MailKopf& kopf : mail.state().koepfe)
        if (kopf.konto == m_konto && kopf.uid == m_uid)
            m_title = MailListText::title(kopf.betreff);
    m_page = new DetailPage(QString(), m_title, std::nullopt, content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    connect(callout, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("callout"), m_uid); });
    connect(reply, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("reply"), lastUid()); });
    connect(m_draft, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("ai"), lastUid()); });
    connect(m_brain, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("brain"), m_uid); });
    connect(m_verify, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("verify"), m_uid); });
    connect(todo, &QPushButton::clicked, this, &MailPage::newTodo);
    connect(m_gmail, &QPushButton::clicked, this, [this] {
        const auto account = m_mail.account(m_konto);
        const mail::MailVolltext* text = shownMail(m_entries, m_uid);
        if (account && text && text->messageId)
            if (const std::optional<QUrl> link = gmailLink(account->address, *text->messageId))
                m_store.desktop().openAddress(*link);
    });
    connect(m_done, &QPushButton::clicked, this, [this] { QCoro::Task<> acting = act(mail::MailAktion::Erledigt); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { QCoro::Task<> acting = act(mail::MailAktion::Papierkorb); });
    connect(&mail, &MailStore::actionsChanged, this, &MailPage::refreshActions);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refreshActions();
    });
    refreshActions();
    QCoro::Task<> loading = load();
}

qint64 MailPage::lastUid() const
{
    return m_entries.isEmpty() ? m_uid : m_entries.back().kopf.uid;
}

void MailPage::goTo(const QString& kind, qint64 uid)
{
    m_store.setMainSelection(QStringLiteral("mail:") + kind + QLatin1Char(':') + m_konto + QLatin1Char(':')
                             + QString::number(uid));
}

void MailPage::refreshActions()
{
    const auto account = m_mail.account(m_konto);
    const bool actions = account && account->actionsAllowed;
    const bool ai = account && account->aiAllowed;
    const bool several = m_entries.size() >= 2;
    m_done->setVisible(actions);
    m_delete->setVisible(actions);
    m_done->setEnabled(!m_mail.state().acting);
    m_delete->setEnabled(!m_mail.state().acting);
    m_done->setToolTip(several ? QStringLiteral("Marks the whole conversation read and takes it out of the inbox, "
                                                "like Archive in Gmail. Undo stays in the list.")
                               : QStringLiteral("Marks it read and takes it out of the inbox, like Archive in Gmail. "
                                                "Undo stays in the list."));
    m_delete->setToolTip(several ? QStringLiteral("Moves the whole conversation to Gmail’s Trash, after naming its "
                                                  "mails. Google empties the Trash after 30 days; until then Undo "
                                                  "brings them back.")
                                 : QStringLiteral("Moves it to Gmail’s Trash. Google empties the Trash after 30 days; "
                                                  "until then Undo brings it back."));
    m_draft->setVisible(ai);
    // A mail that looks like it holds login data has no prompt and never goes to the AI.
    m_draft->setEnabled(!m_entries.isEmpty() && m_entries.back().mail.prompt.has_value());
    m_verify->setVisible(ai);
    m_verify->setEnabled(std::any_of(m_entries.begin(), m_entries.end(),
                                     [](const mail::MailFadenEintrag& e) { return e.mail.prompt.has_value(); }));
    m_brain->setVisible(actions && m_mail.vaultRoot().has_value());
    const mail::MailVolltext* text = shownMail(m_entries, m_uid);
    m_gmail->setVisible(account && text && text->messageId && gmailLink(account->address, *text->messageId));
}

void MailPage::newTodo()
{
    if (auto* todos = m_store.findSlice<TodoStore>()) {
        TodoSheetRequest request;
        request.todo = todoAbout(
            m_konto, lastUid(), m_entries,
            [this](const QString& subject, const QString& body) { return m_mail.projectGuess(subject, body); },
            dates::now());
        request.isNew = true;
        todos->setTodoSheet(std::move(request));
    }
}

std::optional<QUrl> MailPage::gmailLink(const QString& address, const QString& messageId)
{
    // Every character but letters and digits escaped, so that the search term stays one term.
    const QByteArray term = QUrl::toPercentEncoding(QStringLiteral("rfc822msgid:") + messageId, QByteArray(),
                                                    QByteArrayLiteral("-._~"));
    const QUrl link(QStringLiteral("https://mail.google.com/mail/u/") + address + QStringLiteral("/#search/")
                        + QString::fromLatin1(term),
                    QUrl::StrictMode);
    return link.isValid() && !address.isEmpty() ? std::optional(link) : std::nullopt;
}

Todo MailPage::todoAbout(const QString& konto, qint64 uid, const QList<mail::MailFadenEintrag>& entries,
                         const ProjectGuess& guess, const QDateTime& now)
{
    Todo todo;
    todo.text = QStringLiteral("Reply: ");
    if (!entries.isEmpty()) {
        const mail::MailVolltext& first = entries.front().mail;
        todo.text += first.betreff;
        todo.project = guess(first.betreff, first.prompt ? first.text : QString());
    }
    todo.mail = konto + QLatin1Char(':') + QString::number(entries.isEmpty() ? uid : entries.back().kopf.uid);
    todo.due = QDateTime(now.date().addDays(1), QTime(0, 0), now.timeZone());
    todo.createdAt = now;
    return todo;
}

QString MailPage::conversationText(const QList<mail::MailFadenEintrag>& entries)
{
    QStringList parts;
    for (const mail::MailFadenEintrag& entry : entries)
        parts << entry.mail.von + QStringLiteral(" · ") + entry.mail.datum + QStringLiteral("\n\n") + entry.mail.text;
    return parts.isEmpty() ? QStringLiteral("This conversation holds no text.")
                           : parts.join(QStringLiteral("\n\n———\n\n"));
}

QCoro::Task<> MailPage::load()
{
    QPointer self(this);
    QString shown;
    try {
        QCoro::Task<QList<mail::MailFadenEintrag>> reading = m_mail.readConversation(m_konto, m_uid);
        const QList<mail::MailFadenEintrag> entries = co_await reading;
        if (!self)
            co_return;
        m_entries = entries;
        refreshActions();
        shown = conversationText(entries);
        QStringList texts;
        for (const mail::MailFadenEintrag& entry : entries)
            texts << entry.mail.text;
        QCoro::Task<> checking = m_mail.checkSecretIncidents(
            {{m_konto + QLatin1Char(':') + QString::number(m_uid), texts.join(QLatin1Char('\n'))}});
        if (!entries.isEmpty()) {
            m_title = MailListText::title(entries.front().mail.betreff);
            m_page->setTitle(m_title);
        }
    } catch (const std::exception& error) {
        shown = QString::fromUtf8(error.what());
    }
    if (self)
        m_text->setText(shown);
}

QCoro::Task<> MailPage::act(mail::MailAktion aktion)
{
    const QString title = m_entries.isEmpty() ? QString() : m_entries.front().mail.betreff;
    return MailConversationAction::run(m_store, m_mail, *this, aktion, m_konto, m_uid, title);
}

} // namespace tavrin

/*
 * Shows the text of one mail that would go to the AI and sends it when the button is pressed. The
 * constructor starts load(), which fills m_text or m_problem, and refresh() maps these members and
 * the account's permission to one part in the slot. The button built by review() starts send(),
 * which stores the answer as the pending draft of this mail. Both coroutines can outlive the page,
 * so they touch members after a co_await only once they know it still exists.
 */
#include "Tavrin/Mail/Views/MailAIPage.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"

#include <QVBoxLayout>

namespace tavrin {

MailAIPage::MailAIPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    m_content = mailForm::frame(*this, store, QStringLiteral("Nothing has been sent"), QStringLiteral("Draft a Reply"),
                                QStringLiteral("One AI call, only after you press Send"), [this] { refresh(); })
                    .content;
    // Fills the slot before the mail is there. load() then runs up to its first suspension, and
    // dropping the Task does not stop it.
    refresh();
    QCoro::Task<> loading = load();
}

bool MailAIPage::allowed() const
{
    return mailForm::aiAllowed(m_mail, m_konto);
}

QString MailAIPage::key() const
{
    return m_konto + u':' + QString::number(m_uid);
}

// The order of the cases matters: a missing permission hides everything else, and a problem
// replaces a text already loaded.
void MailAIPage::refresh()
{
    if (!allowed())
        m_content->put(QStringLiteral("off"),
                       [] { return prose(QStringLiteral("AI is off for this account. Settings › Mail.")); });
    else if (m_problem)
        m_content->put(QStringLiteral("problem:") + *m_problem, [this] { return prose(*m_problem); });
    else if (!m_text)
        m_content->put(QStringLiteral("loading"), [] { return prose(QStringLiteral("Reading the mail…")); });
    else if (!m_text->prompt)
        m_content->put(QStringLiteral("login"), [] {
            return prose(QStringLiteral("This mail looks like it holds login data or a reset link. It stays away from "
                                        "the AI. Use Reply and write it yourself."));
        });
    else
        m_content->put(QStringLiteral("review"), [this] { return review(*m_text); });
    // The pointer is null until review() has built the button, and again once that button is
    // deleted.
    if (m_send) {
        m_send->setText(m_sending ? QStringLiteral("Waiting for the AI…") : QStringLiteral("Send to the AI"));
        m_send->setEnabled(!m_sending);
    }
}

QWidget* MailAIPage::review(const mail::MailVolltext& text)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(QStringLiteral("Goes To")));
    column->addWidget(prose(m_mail.aids().mailAIProviderName()));
    column->addSpacing(10);
    column->addWidget(new PageHeading(QStringLiteral("This Exact Text")));
    // This is the same string that the click handler below passes to send().
    column->addWidget(mailForm::exactText(*text.prompt));
    if (!text.anhaenge.isEmpty())
        column->addWidget(mailForm::caption(QStringLiteral("Attachments stay out, not even their names go along.")));
    column->addSpacing(10);
    const mailForm::Buttons buttons = mailForm::addButtons(*column, QStringLiteral("Send to the AI"));
    m_send = buttons.main;
    column->addStretch();
    connect(m_send, &QPushButton::clicked, this, [this] {
        // The m_sending test keeps a second click from starting another call while one is running.
        if (m_text && m_text->prompt && !m_sending)
            QCoro::Task<> sending = send(*m_text->prompt);
    });
    connect(buttons.cancel, &QPushButton::clicked, this,
            [this] { m_store.setMainSelection(QStringLiteral("mail:read:") + key()); });
    return holder;
}

QCoro::Task<> MailAIPage::load()
{
    // Turns null if the page is destroyed while the mail is being read.
    QPointer self(this);
    try {
        QCoro::Task<mail::MailVolltext> reading = m_mail.conversations().readOne(m_konto, m_uid);
        mail::MailVolltext text = co_await reading;
        if (!self)
            co_return;
        m_text = std::move(text);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        m_problem = mailForm::failureText(error, QStringLiteral("Could not read this mail."));
    }
    refresh();
}

// The prompt is taken by value, so the coroutine holds its own copy while it is suspended.
QCoro::Task<> MailAIPage::send(QString prompt)
{
    PendingOperation pending(*this, m_sending);
    refresh();
    // Copied out of the members because the lines after the co_await use them before it is known
    // whether the page still exists. A draft is therefore stored even if the user has left.
    const QString id = key();
    WibbeltStore& store = m_store;
    MailStore& mail = m_mail;
    try {
        QCoro::Task<QString> asking = mail.aids().draftReplyWithAI(m_konto, prompt, m_text->von);
        const QString answer = co_await asking;
        // Stored before the selection changes, so the draft is in place when the reply page opens.
        mail.aids().setPendingDraft(id, answer);
        // Only a user still on this page is taken to the reply; elsewhere the text waits for it.
        if (store.state().mainSelection == QStringLiteral("mail:ai:") + id)
            store.setMainSelection(QStringLiteral("mail:reply:") + id);
        if (!pending.finish())
            co_return;
    } catch (const std::exception& error) {
        if (!pending.finish())
            co_return;
        m_problem = mailForm::failureText(error, QStringLiteral("The AI did not answer."));
    }
    refresh();
    // Reached after success and failure alike, but not when finish() has returned false.
    Q_EMIT sendEnded();
}

} // namespace tavrin

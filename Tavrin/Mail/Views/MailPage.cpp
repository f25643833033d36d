#include "Tavrin/Mail/Views/MailPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

MailPage::MailPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    m_done = new QPushButton(QStringLiteral("Done"), content);
    m_done->setToolTip(QStringLiteral("Mark read and take out of the Inbox (Ctrl+E)"));
    m_done->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    m_delete = new QPushButton(QStringLiteral("Delete"), content);
    m_delete->setToolTip(QStringLiteral("Move to Gmail’s Trash (Ctrl+Delete)"));
    m_delete->setShortcut(QKeySequence(QStringLiteral("Ctrl+Delete")));
    auto* callout = new LinkButton(QStringLiteral("Send as Callout"), 13, content);
    callout->setToolTip(QStringLiteral("A task for one of your projects, with the text you confirm"));
    buttons->addWidget(m_done);
    buttons->addWidget(m_delete);
    buttons->addWidget(callout);
    auto* verify = new LinkButton(QStringLiteral("Verify"), 13, content);
    verify->setToolTip(QStringLiteral("Check what the mail claims against your Merkwarte"));
    buttons->addWidget(verify);
    auto* reply = new LinkButton(QStringLiteral("Reply"), 13, content);
    auto* draft = new LinkButton(QStringLiteral("Draft a Reply"), 13, content);
    draft->setToolTip(QStringLiteral("The AI writes a reply you edit before it goes to Drafts"));
    buttons->addWidget(reply);
    buttons->addWidget(draft);
    auto* note = new LinkButton(QStringLiteral("Save to Second Brain…"), 13, content);
    note->setToolTip(QStringLiteral("Keep what the mail says as a note in your Merkwarte"));
    buttons->addWidget(note);
    buttons->addStretch(1);
    column->addLayout(buttons);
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
    const auto account = mail.account(m_konto);
    const bool actions = account && account->actionsAllowed;
    m_done->setEnabled(actions);
    m_delete->setEnabled(actions);
    connect(callout, &QPushButton::clicked, this, [this] {
        m_store.setMainSelection(QStringLiteral("mail:callout:") + m_konto + QLatin1Char(':') + QString::number(m_uid));
    });
    connect(reply, &QPushButton::clicked, this, [this] {
        m_store.setMainSelection(QStringLiteral("mail:reply:") + m_konto + QLatin1Char(':') + QString::number(m_uid));
    });
    connect(draft, &QPushButton::clicked, this, [this] {
        m_store.setMainSelection(QStringLiteral("mail:ai:") + m_konto + QLatin1Char(':') + QString::number(m_uid));
    });
    connect(note, &QPushButton::clicked, this, [this] {
        m_store.setMainSelection(QStringLiteral("mail:brain:") + m_konto + QLatin1Char(':') + QString::number(m_uid));
    });
    connect(verify, &QPushButton::clicked, this, [this] {
        m_store.setMainSelection(QStringLiteral("mail:verify:") + m_konto + QLatin1Char(':') + QString::number(m_uid));
    });
    connect(m_done, &QPushButton::clicked, this, [this] { QCoro::Task<> acting = act(mail::MailAktion::Erledigt); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { QCoro::Task<> acting = act(mail::MailAktion::Papierkorb); });
    QCoro::Task<> loading = load();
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
        for (const mail::MailFadenEintrag& entry : entries)
            m_heads.append(entry.kopf);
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
    QPointer self(this);
    QList<qint64> uids = MailStore::touched(aktion, m_heads);
    if (aktion == mail::MailAktion::Papierkorb && uids.size() >= 2) {
        // A whole conversation, also what the user sent in it, goes only when confirmed.
        Confirmation::Question question{MailListText::trashQuestion(m_heads), MailListText::trashDetails(m_heads),
                                        QStringLiteral("Move to Trash")};
        question.destructive = true;
        QCoro::Task<Confirmation::Choice> asking = Confirmation::answer(*this, question);
        const Confirmation::Choice choice = co_await asking;
        if (!self || choice != Confirmation::Choice::confirmed)
            co_return;
    }
    if (uids.isEmpty())
        uids = {m_uid};
    const std::optional<QString> next = m_mail.neighbour(m_konto, m_uid);
    WibbeltStore& store = m_store;
    MailStore& mail = m_mail;
    QCoro::Task<bool> acting = mail.act(aktion, m_konto, uids, m_title);
    const bool done = co_await acting;
    if (done)
        store.setMainSelection(next);
    else if (self && mail.state().actionProblem)
        m_text->setText(*mail.state().actionProblem);
}

} // namespace tavrin

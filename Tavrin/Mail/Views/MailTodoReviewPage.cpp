/*
 * Leads the user from reading through review to one successful send. The constructor starts
 * load(), which fills m_rows once; later redraws go through refresh(), which picks the part to
 * show and then calls updateButtons(). A tick skips refresh() and goes straight to
 * updateButtons(). send() takes the rows that MailTodoReview::sendable() lets through and leaves
 * its outcome in m_done or m_problem. Both coroutines can outlive the widget, so they test for
 * that after an await before they touch a member.
 */
#include "Tavrin/Mail/Views/MailTodoReviewPage.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/MailTodoAI.h"
#include "Tavrin/Mail/MailTodoReview.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PendingOperation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

MailTodoReviewPage::MailTodoReviewPage(WibbeltStore& store, MailStore& mail, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail)
{
    const mailForm::Frame frame = mailForm::frame(
        *this, store, QStringLiteral("Nothing has been sent"), QStringLiteral("Look Into These"),
        QStringLiteral("Your repos first, without AI. Then the AI, only with the button."), [this] { refresh(); });
    m_page = frame.page;
    m_content = frame.content;
    connect(&mail, &MailStore::proposalsChanged, this, &MailTodoReviewPage::refresh);
    refresh();
    // Dropping the task does not stop a QCoro coroutine: load() starts at once and runs on by
    // itself. The refresh() before it puts up the reading state first, since load() calls
    // refresh() again when it is through.
    QCoro::Task<> loading = load();
}

// With a.example and b.example switched off, two findings, account work allowed, home not, and
// rows r1 and r2, the key is "a.example,b.example|2|work+|home-|r1|r2". A further setting that
// rowView() reads has to go in here too, or the rows would keep their old look.
QString MailTodoReviewPage::rowsKey() const
{
    // The rows follow the switches and findings; ticking alone changes only the buttons.
    const MailSettings& settings = m_mail.settings();
    QStringList parts{settings.aiOffDomains.join(u','), QString::number(m_mail.state().secretFindings.size())};
    for (const MailSettings::Account& account : settings.accounts)
        parts << account.konto + (account.aiAllowed ? u'+' : u'-');
    for (const MailReviewRow& row : m_rows)
        parts << row.id();
    return parts.join(u'|');
}

void MailTodoReviewPage::refresh()
{
    m_page->setWhen(m_done ? QStringLiteral("Checked") : QStringLiteral("Nothing has been sent"));
    if (!m_read) {
        m_content->put(QStringLiteral("reading"),
                       [] { return mailForm::caption(QStringLiteral("Reading these mails…")); });
        return;
    }
    // This key stays the same from here on, so the buttons stay in place while the rows change
    // inside their own slot. content() creates m_rowsSlot, so this has to run before the test
    // below.
    m_content->put(QStringLiteral("read"), [this] { return content(); });
    if (m_rowsSlot)
        m_rowsSlot->put(rowsKey(), [this] {
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(12);
            for (const MailReviewRow& row : m_rows)
                column->addWidget(rowView(row));
            return holder;
        });
    updateButtons();
}

QWidget* MailTodoReviewPage::content()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new PageHeading(QStringLiteral("Goes To")));
    auto* receiver = new KitLabel(m_mail.aids().mailAIProviderName());
    receiver->points(14).wrapping();
    column->addWidget(receiver);
    column->addWidget(mailForm::caption(
        QStringLiteral("Each ticked mail’s text with links cut and codes hidden, at most %1. No tools. The answer "
                       "stays until you quit Tavrin and is not saved; it never hides a row.")
            .arg(MailTodoAI::maxMails)));
    m_rowsSlot = new PartSlot;
    column->addWidget(m_rowsSlot);
    m_summary = mailForm::caption(QString());
    column->addWidget(m_summary);
    m_problemLine = mailForm::problemLine();
    column->addWidget(m_problemLine);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_send = new QPushButton;
    m_send->setDefault(true);
    auto* back = new LinkButton(QStringLiteral("Back to Mail"));
    liveReachArea::back(back);
    buttons->addWidget(m_send);
    buttons->addWidget(back);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (!m_working && !m_done)
            QCoro::Task<> sending = send();
    });
    connect(back, &QPushButton::clicked, this, [this] { m_store.setMainSelection(std::nullopt); });
    return holder;
}

QWidget* MailTodoReviewPage::rowView(const MailReviewRow& row)
{
    const MailSettings& settings = m_mail.settings();
    const mail::MailKopf& kopf = row.proposal.kopf;
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* first = new QHBoxLayout;
    if (MailTodoReview::canGo(settings, row)) {
        auto* tick = new QCheckBox;
        tick->setObjectName(QStringLiteral("tick:") + row.id());
        // Keeping the unticked ids instead of the ticked ones makes a new row start ticked and
        // preserves the choice when rows are rebuilt. The state is set before toggled is
        // connected, so building a row does not run the handler.
        tick->setChecked(!m_unticked.contains(row.id()));
        first->addWidget(tick);
        connect(tick, &QCheckBox::toggled, this, [this, id = row.id()](bool on) {
            if (on)
                m_unticked.remove(id);
            else
                m_unticked.insert(id);
            updateButtons();
        });
    }
    auto* subject = new KitLabel(kopf.betreff.isEmpty() ? QStringLiteral("(no subject)") : kopf.betreff);
    subject->points(13).maxLines(1);
    first->addWidget(subject, 1);
    column->addLayout(first);
    KitLabel* detail = mailForm::caption(MailTodoReview::detailLine(settings, row));
    detail->wrapping(false);
    column->addWidget(detail);
    const auto finding = m_mail.state().secretFindings.constFind(row.id());
    if (finding != m_mail.state().secretFindings.constEnd()) {
        KitLabel* found = mailForm::caption(QStringLiteral("Checked on this computer: ") + finding->lines.join(u' '));
        found->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(found);
    }
    const QString domain = MailTodoReview::domain(kopf);
    auto* status = new QHBoxLayout;
    // The first case that fits wins. A mail with login data from a switched-off domain shows the
    // red line and no Allow Again button. A mail that could not be read has no row.mail, so it
    // passes this case and still gets the account or domain line.
    if (row.mail && !row.mail->prompt) {
        KitLabel* login = mailForm::caption(QStringLiteral("May hold login data: stays away from the AI."));
        login->color(Color::systemRed());
        status->addWidget(login);
    } else if (!MailTodoReview::aiOn(settings, kopf)) {
        status->addWidget(mailForm::caption(QStringLiteral("AI is off for this account.")));
    } else if (MailTodoReview::domainOff(settings, kopf)) {
        status->addWidget(mailForm::caption(domain + QStringLiteral(" never goes to the AI.")));
        auto* allow = new LinkButton(QStringLiteral("Allow Again"), 11);
        status->addWidget(allow);
        connect(allow, &QPushButton::clicked, this, [this, domain] { m_mail.setMailAIDomain(domain, false); });
    } else if (!domain.isEmpty()) {
        auto* never = new LinkButton(QStringLiteral("Never Send Mail From ") + domain, 11);
        status->addWidget(never);
        connect(never, &QPushButton::clicked, this, [this, domain] { m_mail.setMailAIDomain(domain, true); });
    }
    status->addStretch();
    column->addLayout(status);
    return holder;
}

void MailTodoReviewPage::updateButtons()
{
    // The QPointers turn null once their widgets are deleted, but a replaced part may live a
    // little longer. The ancestor test makes sure the button sits in the part now shown; the
    // summary and the problem line come from the same content() call, so one test covers all
    // three.
    if (!m_send || !m_content->part() || !m_content->part()->isAncestorOf(m_send))
        return;
    const MailSettings& settings = m_mail.settings();
    // send() calls sendable() with the same arguments, so the number on the button matches what
    // goes. With 3 it reads "Send 3 to the AI"; with 0 the button is disabled.
    const std::size_t going = MailTodoReview::sendable(settings, m_rows, m_unticked).size();
    m_summary->setText(MailTodoReview::summary(settings, m_rows, m_unticked));
    m_problemLine->setText(m_problem.value_or(QString()));
    m_problemLine->setVisible(m_problem.has_value());
    m_send->setText(m_working ? QStringLiteral("Waiting for the AI…")
                              : QStringLiteral("Send ") + QString::number(going) + QStringLiteral(" to the AI"));
    m_send->setEnabled(!m_working && !m_done && going > 0);
}

QCoro::Task<> MailTodoReviewPage::load()
{
    QPointer self(this);
    // A copy, so proposals that change in the store during the awaits do not disturb the loop.
    // Those beyond the first maxRead are left out of this page.
    std::vector<mail::MailVorschlag> open = m_mail.openProposals();
    if (open.size() > MailTodoReview::maxRead)
        open.resize(MailTodoReview::maxRead);
    std::vector<MailReviewRow> rows;
    MailStore& mail = m_mail;
    for (const mail::MailVorschlag& proposal : open) {
        MailReviewRow row{proposal, std::nullopt};
        try {
            QCoro::Task<mail::MailVolltext> reading = mail.conversations().readOne(proposal.kopf.konto,
                                                                                   proposal.kopf.uid);
            row.mail = co_await reading;
        } catch (const std::exception&) {
            // The row says it could not be read.
        }
        // Tested after a read and after a failure alike, since the page may have closed during the
        // wait. A row whose read failed is still added, with an empty mail.
        if (!self)
            co_return;
        rows.push_back(std::move(row));
    }
    m_rows = std::move(rows);
    m_read = true;
    refresh();
    // The rows are already on screen while this check runs. Nothing here redraws after it; new
    // findings show at the next refresh(), where their number changes rowsKey().
    std::vector<std::pair<QString, QString>> texts;
    for (const MailReviewRow& row : m_rows)
        if (row.mail)
            texts.emplace_back(row.id(), row.mail->text);
    QCoro::Task<> checking = mail.aids().checkSecretIncidents(std::move(texts));
    co_await checking;
    if (self)
        Q_EMIT stepEnded();
}

QCoro::Task<> MailTodoReviewPage::send()
{
    // Collected before the first await, so ticks changed while the AI works do not alter what is
    // sent. Reading row.mail without a test relies on sendable() returning just rows whose mail
    // was read.
    std::vector<MailTodoItem> items;
    for (const MailReviewRow& row : MailTodoReview::sendable(m_mail.settings(), m_rows, m_unticked))
        items.push_back({row.id(), row.mail->betreff, row.mail->text});
    PendingOperation pending(*this, m_working);
    m_problem.reset();
    updateButtons();
    try {
        QCoro::Task<> running = m_mail.aids().checkMailTodos(std::move(items));
        co_await running;
        if (!pending.finish())
            co_return;
        // Not cleared again, so one page completes at most one run. A failure leaves it false, and
        // the button can be pressed again with the same ticks.
        m_done = true;
    } catch (const std::exception& error) {
        if (!pending.finish())
            co_return;
        m_problem = mailForm::failureText(error, QStringLiteral("The AI did not answer. Nothing was saved."));
    }
    refresh();
    Q_EMIT stepEnded();
}

} // namespace tavrin

/*
 * Checks one conversation in steps that build on each other: load() reads the text, run() checks
 * its claims against the notes, and runWeb() searches for the same claims. Each step leaves its
 * outcome in fields of the page, and refresh() decides from these which part is shown and fills
 * the status lines inside it. handOver() passes the finished check on under the mail's key. The
 * three coroutines can outlive the widget, so each tests for that after its await before it
 * touches a member.
 */
#include "Tavrin/Mail/Views/MailVerifyPage.h"

#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/MailVerify.h"
#include "Tavrin/Mail/MailVerifyText.h"
#include "Tavrin/Mail/Views/MailFormParts.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/PendingOperation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QVBoxLayout* columnOf(QWidget* holder, int spacing)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Text from a mail or the AI has to appear as it stands. Qt labels guess the format by default, so
// a text with tags in it could be drawn as rich text.
KitLabel* selectable(KitLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// There is no default case, so a compiler that warns about incomplete switches points here when a
// verdict is added. Such a verdict would get the secondary colour, like notFound.
QColor verdictColor(MailClaimVerdict verdict, const QPalette& palette)
{
    switch (verdict) {
    case MailClaimVerdict::supported:
        return Color::systemGreen();
    case MailClaimVerdict::contradicted:
        return Color::systemRed();
    case MailClaimVerdict::notFound:
        break;
    }
    return Color::secondary(palette);
}

KitLabel* verdictLabel(MailClaimVerdict verdict, const QPalette& palette)
{
    auto* label = new KitLabel(MailVerifyText::label(verdict));
    label->points(12, QFont::DemiBold).color(verdictColor(verdict, palette));
    return label;
}

KitLabel* quoted(const QString& quote)
{
    auto* label = new KitLabel(u'“' + quote + u'”');
    label->points(12).tone(KitLabel::Tone::secondary).wrapping();
    return selectable(label);
}

} // namespace

MailVerifyPage::MailVerifyPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent)
    : QWidget(parent), m_store(store), m_mail(mail), m_konto(std::move(konto)), m_uid(uid)
{
    const mailForm::Frame frame = mailForm::frame(
        *this, store, QStringLiteral("Nothing has been sent"), QStringLiteral("Verify"),
        QStringLiteral("Against your Merkwarte, and the web if you ask"), [this] { refresh(); });
    m_page = frame.page;
    m_content = frame.content;
    refresh();
    // Starts even when the AI is off for the account, so the text is there if the switch is turned
    // on while the page is open. The coroutine runs on after its task is dropped.
    QCoro::Task<> loading = load();
}

bool MailVerifyPage::allowed() const
{
    return mailForm::aiAllowed(m_mail, m_konto);
}

// Account work and uid 42 give "work:42". The routes to the reading page and the note form end in
// it, and the pending check is stored under it, so these have to change together.
QString MailVerifyPage::key() const
{
    return m_konto + u':' + QString::number(m_uid);
}

void MailVerifyPage::refresh()
{
    m_page->setWhen(m_check ? QStringLiteral("Checked") : QStringLiteral("Nothing has been sent"));
    // The order matters. The switch is asked first, so turning the AI off hides even a finished
    // result; m_check is kept, so the result returns on a refresh after the switch is on again.
    // The prompt may be read only after the case for a missing m_text. A text without a prompt
    // stops there, before the review with its Verify button can be built.
    if (!allowed())
        m_content->put(QStringLiteral("off"),
                       [] { return prose(QStringLiteral("AI is off for this account. Settings › Mail.")); });
    else if (m_problem)
        m_content->put(QStringLiteral("problem"), [this] { return prose(*m_problem); });
    else if (!m_text)
        m_content->put(QStringLiteral("loading"), [] { return prose(QStringLiteral("Reading the mail…")); });
    else if (!m_text->prompt)
        m_content->put(QStringLiteral("login"), [] {
            return prose(
                QStringLiteral("This mail looks like it holds login data or a reset link. It stays away from the AI."));
        });
    else if (m_check)
        m_content->put(QStringLiteral("result"), [this] { return result(*m_check); });
    else
        m_content->put(QStringLiteral("review"), [this] { return review(*m_text); });
    // m_verify may point into a part that was just replaced but is not deleted yet, so it is
    // updated only while it sits in the shown part. m_runLine is built together with it and needs
    // no test of its own.
    if (m_verify && m_content->part() && m_content->part()->isAncestorOf(m_verify)) {
        m_verify->setText(m_working ? QStringLiteral("Checking…") : QStringLiteral("Verify"));
        m_verify->setEnabled(!m_working);
        m_runLine->setText(m_runProblem.value_or(QString()));
        m_runLine->setVisible(m_runProblem.has_value());
    }
    // Comes after the outer part is chosen, because result() creates this slot. The inner key
    // moves from ready to findings once m_web has entries. A search that finds nothing leaves it
    // at ready, so the button stays and can be pressed again.
    if (m_webSlot && m_check && m_content->part() && m_content->part()->isAncestorOf(m_webSlot)) {
        m_webSlot->put(m_web.isEmpty() ? QStringLiteral("ready") : QStringLiteral("findings"),
                       [this] { return webBlock(*m_check); });
        if (m_web.isEmpty() && m_search) {
            m_search->setText(m_searching ? QStringLiteral("Searching…") : QStringLiteral("Search the Web"));
            m_search->setEnabled(!m_searching);
            m_webLine->setText(m_webProblem.value_or(QString()));
            m_webLine->setVisible(m_webProblem.has_value());
        }
    }
}

QWidget* MailVerifyPage::review(const mail::MailVolltext& text)
{
    auto* holder = new QWidget;
    QVBoxLayout* column = columnOf(holder, 10);
    column->addWidget(new PageHeading(QStringLiteral("Goes To")));
    column->addWidget(prose(m_mail.aids().mailAIProviderName()));
    column->addWidget(mailForm::caption(
        m_mail.aids().vaultRoot()
            ? QStringLiteral("First this mail’s text, to find its claims. Then the claims with short passages of "
                             "matching notes from your Merkwarte. Nothing is saved.")
            : QStringLiteral("No Merkwarte on this computer, so the check has nothing to compare with. The web search "
                             "below still works.")));
    column->addWidget(new PageHeading(QStringLiteral("This Exact Text")));
    // This text comes from the same m_text that the button hands to run(), so what the user reads
    // and what is passed on cannot drift apart.
    column->addWidget(mailForm::exactText(text.text));
    m_runLine = mailForm::problemLine();
    column->addWidget(m_runLine);
    const mailForm::Buttons buttons = mailForm::addButtons(*column, QStringLiteral("Verify"));
    m_verify = buttons.main;
    column->addStretch();
    connect(m_verify, &QPushButton::clicked, this, [this] {
        if (m_text && !m_working)
            QCoro::Task<> running = run(*m_text);
    });
    connect(buttons.cancel, &QPushButton::clicked, this,
            [this] { m_store.setMainSelection(QStringLiteral("mail:read:") + key()); });
    return holder;
}

QWidget* MailVerifyPage::result(const MailCheck& check)
{
    auto* holder = new QWidget;
    QVBoxLayout* column = columnOf(holder, 10);
    // Without claims there is nothing to search for, so no web slot is made and refresh() skips
    // the web block. Saving is offered either way.
    if (check.claims.isEmpty()) {
        column->addWidget(prose(QStringLiteral("The AI found nothing in this mail that can be checked.")));
    } else {
        column->addWidget(new PageHeading(QStringLiteral("In Your Merkwarte")));
        for (const MailClaimCheck& each : check.checks)
            column->addWidget(line(each));
        column->addWidget(
            mailForm::caption(QStringLiteral("A hit means your note says it, not that it is true. Tavrin checked "
                                             "that each quote really stands in the note.")));
        const auto provider = m_store.aiProvider();
        if (provider && provider->searchesWeb()) {
            // Left empty here; refresh() fills it as soon as this part is in place.
            m_webSlot = new PartSlot;
            column->addWidget(m_webSlot);
        }
    }
    auto* save = new LinkButton(QStringLiteral("Save to Merkwarte…"), 13);
    column->addWidget(save, 0, Qt::AlignLeft);
    column->addStretch();
    connect(save, &QPushButton::clicked, this, &MailVerifyPage::handOver);
    return holder;
}

QWidget* MailVerifyPage::line(const MailClaimCheck& check)
{
    auto* holder = new QWidget;
    QVBoxLayout* column = columnOf(holder, 2);
    auto* claim = new KitLabel(check.claim);
    claim->points(13).wrapping();
    column->addWidget(selectable(claim));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(verdictLabel(check.verdict, palette()));
    if (check.note) {
        // A link needs both the vault and an address from openUrl(); otherwise the note's name
        // appears as plain text. If the check carries no path, one is made from the name: a note
        // called Plan is addressed as Plan.md.
        const std::optional<QString> root = m_mail.aids().vaultRoot();
        const std::optional<QUrl> url = root
            ? ObsidianVault::openUrl(*root,
                                     {*check.note, check.relPath.value_or(*check.note + QStringLiteral(".md")), {}})
            : std::nullopt;
        if (url) {
            auto* link = new LinkButton(*check.note, 12);
            connect(link, &QPushButton::clicked, this, [this, address = *url] { m_store.desktop().openLink(address); });
            row->addWidget(link);
        } else {
            auto* name = new KitLabel(*check.note);
            name->points(12).tone(KitLabel::Tone::secondary);
            row->addWidget(name);
        }
    }
    row->addStretch();
    column->addLayout(row);
    if (check.quote)
        column->addWidget(quoted(*check.quote));
    if (!check.why.isEmpty())
        column->addWidget(mailForm::caption(check.why));
    return holder;
}

QWidget* MailVerifyPage::webBlock(const MailCheck& check)
{
    auto* holder = new QWidget;
    QVBoxLayout* column = columnOf(holder, 8);
    column->addWidget(new PageHeading(QStringLiteral("On the Web")));
    // Cleared before either form is built. The findings have no button or status line, and the old
    // ones may still be alive for a moment, so the pointers must not go on naming them.
    m_search = nullptr;
    m_webLine = nullptr;
    if (!m_web.isEmpty()) {
        for (const MailWebFinding& each : m_web)
            column->addWidget(finding(each));
        column->addWidget(
            mailForm::caption(QStringLiteral("From the AI’s web search. Tavrin did not open these pages: read the "
                                             "source before you rely on it.")));
        return holder;
    }
    column->addWidget(mailForm::caption(MailVerifyText::webNote(m_mail.aids().mailAIProviderName())));
    // Made from the same claims that the button passes to runWeb(), so the user sees them before
    // pressing.
    for (const QString& text : MailVerifyText::webLines(check.claims)) {
        auto* sent = new KitLabel(text);
        sent->points(12).tone(KitLabel::Tone::secondary).wrapping();
        column->addWidget(selectable(sent));
    }
    m_search = new QPushButton(QStringLiteral("Search the Web"));
    column->addWidget(m_search, 0, Qt::AlignLeft);
    m_webLine = mailForm::caption(QString());
    m_webLine->hide();
    column->addWidget(m_webLine);
    connect(m_search, &QPushButton::clicked, this, [this] {
        if (m_check && !m_searching)
            QCoro::Task<> searching = runWeb(m_check->claims);
    });
    return holder;
}

QWidget* MailVerifyPage::finding(const MailWebFinding& finding)
{
    auto* holder = new QWidget;
    QVBoxLayout* column = columnOf(holder, 2);
    auto* claim = new KitLabel(finding.claim);
    claim->points(13).wrapping();
    column->addWidget(selectable(claim));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(verdictLabel(finding.verdict, palette()));
    // Without an address, or without a label from linkLabel(), the finding stands without a link.
    // The button shows just the label, so the tooltip carries the whole address.
    if (finding.url)
        if (const std::optional<QString> label = MailVerifyText::linkLabel(*finding.url)) {
            auto* link = new LinkButton(*label, 12);
            link->setToolTip(*finding.url);
            connect(link, &QPushButton::clicked, this,
                    [this, address = QUrl(*finding.url)] { m_store.desktop().openAddress(address); });
            row->addWidget(link);
        }
    row->addStretch();
    column->addLayout(row);
    if (finding.quote)
        column->addWidget(quoted(*finding.quote));
    if (!finding.why.isEmpty())
        column->addWidget(mailForm::caption(finding.why));
    return holder;
}

QCoro::Task<> MailVerifyPage::load()
{
    // Turns null if the page is closed while the mails are read; after the await it has to be
    // asked before any member is used.
    QPointer self(this);
    QCoro::Task<std::variant<mail::MailVolltext, QString>> reading = mailForm::joinedConversation(m_mail, m_konto,
                                                                                                  m_uid);
    const std::variant<mail::MailVolltext, QString> read = co_await reading;
    if (!self)
        co_return;
    // The variant holds either the text or a message for the user. m_problem is not cleared
    // anywhere in this file, so a failed read stays for the life of the page. Unlike the two steps
    // below, reading ends without stepEnded.
    if (const auto* joined = std::get_if<mail::MailVolltext>(&read))
        m_text = *joined;
    else
        m_problem = std::get<QString>(read);
    refresh();
}

QCoro::Task<> MailVerifyPage::run(mail::MailVolltext text)
{
    // Has to stand before refresh(), which reads m_working to show "Checking…" and disable the
    // button. No other line in this file changes that flag.
    PendingOperation pending(*this, m_working);
    m_runProblem.reset();
    refresh();
    try {
        QCoro::Task<MailCheck> checking = m_mail.aids().verifyMail(m_konto, std::move(text));
        MailCheck check = co_await checking;
        // Asked in both branches, because a failure can also arrive after the page is gone. False
        // ends the coroutine with no member written and no signal sent.
        if (!pending.finish())
            co_return;
        // This is what moves refresh() from the review to the result. It is not reset, so a page
        // completes at most one check; a failure keeps the review open for another try.
        m_check = std::move(check);
    } catch (const std::exception& error) {
        if (!pending.finish())
            co_return;
        m_runProblem = mailForm::failureText(error, QStringLiteral("The check did not finish. Nothing was saved."));
    }
    refresh();
    Q_EMIT stepEnded();
}

// Follows run() with its own flag and problem, so a failed search shows in the web block and
// leaves the verdicts from the notes as they are. The claims come by value, because the coroutine
// may outlive m_check.
QCoro::Task<> MailVerifyPage::runWeb(QList<MailClaim> claims)
{
    PendingOperation pending(*this, m_searching);
    m_webProblem.reset();
    refresh();
    try {
        QCoro::Task<QList<MailWebFinding>> searching = m_mail.aids().verifyMailOnWeb(m_konto, std::move(claims));
        QList<MailWebFinding> found = co_await searching;
        if (!pending.finish())
            co_return;
        m_web = std::move(found);
    } catch (const std::exception& error) {
        if (!pending.finish())
            co_return;
        m_webProblem = mailForm::failureText(error, QStringLiteral("The search did not finish."));
    }
    refresh();
    Q_EMIT stepEnded();
}

void MailVerifyPage::handOver()
{
    if (!m_check)
        return;
    // Stored before the selection changes, so the check is already in place when the note form
    // opens under the same key, such as mail:brain:work:42. m_web goes along as it is, empty if no
    // search was made.
    m_mail.aids().setPendingCheck(key(),
                                  MailVerify::checkSection(m_check->checks, m_web, MailVerifyText::day(m_store.now())));
    m_store.setMainSelection(QStringLiteral("mail:brain:") + key());
}

} // namespace tavrin

/*
 * Shows one of three stacked pages, chosen by showAccess(): busy, not a tester, or the report
 * form. The first show asks for the access, and a verification or a refused report can change the
 * page later. A report goes from send(), which puts the privacy question first when there is a
 * screenshot, through deliver(), which runs the request, to showResult(), which shows the outcome
 * and may close the window. The buttons of the form follow m_status. The asynchronous steps hold
 * the view through a QPointer, but the service by reference, so the service has to outlive them.
 */
#include "Tavrin/Beta/Views/BugReportView.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Views/QVNPrivacyCheck.h"
#include "Tavrin/Beta/BetaSettings.h"
#include "Tavrin/Beta/BetaTexts.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Beta/Views/VerificationSheet.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

using quillon::QVNAccess;

namespace {

KitLabel* caption(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

QPushButton* button(const QString& text, const QString& name)
{
    auto* made = new QPushButton(text);
    made->setObjectName(name);
    return made;
}

} // namespace

BugReportView::BugReportView(QuillonKitService& service, std::optional<QByteArray> snapshot, Parts parts,
                             QWidget* parent)
    : QWidget(parent), m_service(service), m_snapshot(std::move(snapshot)), m_parts(std::move(parts))
{
    // An empty capture counts as no screenshot. This has to be settled before buildForm(), which
    // makes the screenshot row only when there is a snapshot.
    if (m_snapshot && m_snapshot->isEmpty())
        m_snapshot.reset();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    m_pages = new QStackedLayout;
    outer->addLayout(m_pages);
    // All three pages are built up front, so text typed into the form survives a turn to another
    // page and back.
    m_busyPage = buildBusy();
    m_notTesterPage = buildNotTester();
    m_formPage = buildForm();
    m_pages->addWidget(m_busyPage);
    m_pages->addWidget(m_notTesterPage);
    m_pages->addWidget(m_formPage);
    // No value means not known yet, which shows the busy page until the first answer.
    showAccess(std::nullopt);
    const quillon::QVNAccessModel& access = m_service.context().access();
    // The handle can change after the form was built, for instance when the user verifies from
    // this window.
    connect(&access, &quillon::QVNAccessModel::handleChanged, this,
            [this, &access] { m_intro->setText(betaTexts::formIntro(access.handle())); });
}

QWidget* BugReportView::buildBusy()
{
    auto* page = new QWidget;
    page->setMinimumHeight(120);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(BusyMark::ring(20), 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

QWidget* BugReportView::buildNotTester()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("beta.feedback.notTester"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_notice = new KitLabel;
    m_notice->setObjectName(QStringLiteral("beta.feedback.notice"));
    m_notice->style(TextStyle::caption).color(Color::systemOrange()).wrapping();
    // Stays hidden until there is something to say: becomeTester() uses it when the service cannot
    // be reached, showResult() when a report is refused.
    m_notice->hide();
    layout->addWidget(m_notice);
    auto* lead = new KitLabel(QString::fromUtf16(betaTexts::notTesterLead));
    lead->style(TextStyle::body).wrapping();
    layout->addWidget(lead);
    // A build without a testing service has no way to become a tester: only the issue tracker.
    const bool setUp = BetaSettings::read(m_service.settings()).hasService();
    layout->addWidget(caption(QString::fromUtf16(setUp ? betaTexts::notTesterWay : betaTexts::notSetUp)));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* issues = button(QStringLiteral("Open GitHub Issues"), QStringLiteral("beta.feedback.openIssues"));
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("beta.feedback.cancel"));
    auto* become = button(QString::fromUtf16(betaTexts::becomeTester), QStringLiteral("beta.feedback.becomeTester"));
    become->setDefault(true);
    // Looked up once while the page is built; the button exists either way and is only hidden.
    become->setVisible(setUp);
    row->addWidget(issues);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(become);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(issues, &QPushButton::clicked, this, [this] {
        // The address opener is optional, but onClose is called unchecked here and elsewhere. An
        // empty std::function would throw, so whoever creates the view has to supply it.
        if (m_parts.openAddress)
            m_parts.openAddress(m_parts.issuesAddress);
        m_parts.onClose();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { m_parts.onClose(); });
    connect(become, &QPushButton::clicked, this, [this] { becomeTester(); });
    return page;
}

QWidget* BugReportView::buildForm()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("beta.feedback.form"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    m_intro = caption(betaTexts::formIntro(m_service.context().access().handle()));
    layout->addWidget(m_intro);
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("beta.feedback.title"));
    m_title->setPlaceholderText(QStringLiteral("Short title"));
    layout->addWidget(m_title);
    layout->addWidget(caption(QStringLiteral("What happened? What did you expect?")));
    m_details = new QPlainTextEdit;
    m_details->setObjectName(QStringLiteral("beta.feedback.details"));
    m_details->setMinimumHeight(130);
    layout->addWidget(m_details, 1);
    // Without a snapshot the row, its line and its button stay null. mark() returns early in that
    // case, and removeScreenshot() checks the row.
    if (m_snapshot) {
        m_shotRow = new QWidget;
        auto* row = new QHBoxLayout(m_shotRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_shotLine = caption(QStringLiteral("Screenshot of the current window will be attached"));
        m_shotLine->setObjectName(QStringLiteral("beta.feedback.screenshotLine"));
        // The line wraps beside its buttons rather than lose its end.
        row->addWidget(m_shotLine, 1);
        m_markButton = button(QStringLiteral("Mark the Problem…"), QStringLiteral("beta.feedback.mark"));
        // Without a marker the button is visible but disabled.
        m_markButton->setEnabled(bool(m_parts.marker));
        row->addWidget(m_markButton);
        auto* remove = button(QStringLiteral("Leave Out"), QStringLiteral("beta.feedback.removeShot"));
        row->addWidget(remove);
        layout->addWidget(m_shotRow);
        connect(m_markButton, &QPushButton::clicked, this, [this] { mark(); });
        connect(remove, &QPushButton::clicked, this, [this] { removeScreenshot(); });
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_statusLine = new KitLabel;
    m_statusLine->setObjectName(QStringLiteral("beta.feedback.status"));
    m_statusLine->style(TextStyle::caption).wrapping();
    row->addWidget(m_statusLine, 1);
    m_cancelForm = button(QStringLiteral("Cancel"), QStringLiteral("beta.feedback.cancelForm"));
    m_send = button(QStringLiteral("Send"), QStringLiteral("beta.feedback.send"));
    m_send->setDefault(true);
    row->addWidget(m_cancelForm);
    row->addWidget(m_send);
    layout->addLayout(row);
    connect(m_cancelForm, &QPushButton::clicked, this, [this] { m_parts.onClose(); });
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    connect(m_title, &QLineEdit::textChanged, this, [this] { updateSend(); });
    // Sets the first state: with an empty title Send is disabled. It uses the title and both
    // buttons, so it has to come after they are made.
    updateSend();
    return page;
}

void BugReportView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_checked)
        return;
    // Set before the answer arrives, so showing the view again neither asks twice nor throws the
    // user back to another page.
    m_checked = true;
    // The lambda captures nothing, because a coroutine's captures would vanish with the temporary
    // lambda at the first suspension, while its parameters stay in the frame.
    [](QPointer<BugReportView> self, QuillonKitService& service) -> QCoro::Task<> {
        auto asking = service.access(false);
        const QVNAccess access = co_await asking;
        if (self)
            self->showAccess(access);
    }(this, m_service);
}

// The one place that switches pages, so m_access matches what is shown. Any known access other
// than ready leads to the not-a-tester page.
void BugReportView::showAccess(std::optional<QVNAccess> access)
{
    m_access = access;
    if (!access)
        m_pages->setCurrentWidget(m_busyPage);
    else if (*access == QVNAccess::ready)
        m_pages->setCurrentWidget(m_formPage);
    else
        m_pages->setCurrentWidget(m_notTesterPage);
}

std::optional<QByteArray> BugReportView::screenshot() const
{
    // The unmarked snapshot is kept beside the marked one and serves only while there is no marked
    // one.
    return m_annotated ? m_annotated : m_snapshot;
}

void BugReportView::updateSend()
{
    // A saved report still waits for its result, so it counts as under way and Send stays
    // disabled. Otherwise the same report could be sent twice.
    const bool underWay = m_status.kind == SubmitStatus::Kind::sending || m_status.kind == SubmitStatus::Kind::saved;
    m_send->setText(underWay ? QStringLiteral("Sending…") : QStringLiteral("Send"));
    // A title of blanks only is trimmed to nothing and counts as missing.
    m_send->setEnabled(!m_title->text().trimmed().isEmpty() && !underWay);
    // Saved: closing the window loses nothing, the send goes on.
    m_cancelForm->setText(m_status.kind == SubmitStatus::Kind::saved ? QStringLiteral("Close")
                                                                     : QStringLiteral("Cancel"));
}

// The status is stored first, because updateSend() reads it from the member at the end.
void BugReportView::showStatus(const SubmitStatus& status)
{
    m_status = status;
    m_statusLine->setText(betaTexts::statusLine(status));
    switch (status.kind) {
    case SubmitStatus::Kind::sent:
        m_statusLine->color(Color::systemGreen());
        break;
    case SubmitStatus::Kind::failed:
    case SubmitStatus::Kind::refused:
    case SubmitStatus::Kind::notSent:
    case SubmitStatus::Kind::sentWithoutScreenshot:
        m_statusLine->color(Color::systemOrange());
        break;
    // Covers editing, sending, saved and queued. The colour is set back here because the label may
    // still be orange from an earlier try: after a failure, a new try goes from orange to the
    // secondary tone.
    default:
        m_statusLine->tone(KitLabel::Tone::secondary);
    }
    updateSend();
}

void BugReportView::becomeTester()
{
    [](QPointer<BugReportView> self, QuillonKitService& service) -> QCoro::Task<> {
        auto preparing = service.prepareVerification();
        const bool ready = co_await preparing;
        if (!self)
            co_return;
        // The page stays as it is, with the reason on top, so the user can simply press the button
        // again.
        if (!ready) {
            self->m_notice->setText(QString::fromUtf16(betaTexts::unreachable));
            self->m_notice->show();
            co_return;
        }
        self->m_notice->hide();
        verificationSheet::present(self, service.context(), [self, &service](QVNAccess access) {
            // Remembering the tester does not depend on the view; only the change of page does.
            // When the window was closed during the verification, the result is still kept.
            if (access == QVNAccess::ready)
                service.rememberTester();
            if (self)
                self->showAccess(access);
        });
    }(this, m_service);
}

void BugReportView::mark()
{
    // Starts from the marked screenshot if there is one, so a second round of marking adds to the
    // first.
    const std::optional<QByteArray> base = screenshot();
    if (!base || !m_parts.marker)
        return;
    m_parts.marker(this, *base, [self = QPointer<BugReportView>(this)](QByteArray marked) {
        // Empty means the marking was cancelled, which leaves the earlier screenshot and its line
        // as they were.
        if (!self || marked.isEmpty())
            return;
        self->m_annotated = std::move(marked);
        self->m_shotLine->setText(QStringLiteral("Marked screenshot will be attached"));
    });
}

void BugReportView::removeScreenshot()
{
    // Both have to go: with only the marked one cleared, screenshot() would fall back to the
    // snapshot and still attach it. Nothing brings the row back in this view.
    m_snapshot.reset();
    m_annotated.reset();
    if (m_shotRow)
        m_shotRow->hide();
}

void BugReportView::send()
{
    // The question is about the screenshot, so a report of text alone goes out directly.
    if (!screenshot()) {
        deliver();
        return;
    }
    // Nothing is sent and the status does not change until the question calls back. The view may
    // be gone by then, hence the guard.
    quillon::privacyCheck::ask(this, [self = QPointer<BugReportView>(this)] {
        if (self)
            self->deliver();
    });
}

void BugReportView::deliver()
{
    // Comes before the request starts: it disables Send against a second click, and the saved
    // callback below acts only while the status is sending.
    showStatus({SubmitStatus::Kind::sending, {}});
    const QString screen = m_parts.currentScreen ? m_parts.currentScreen() : QString();
    // Title, description, screen and screenshot are handed over by value, so the request owns its
    // data and goes on when the window is closed and its fields are destroyed.
    [](QPointer<BugReportView> self, QuillonKitService& service, QString title, QString details, QString screen,
       std::optional<QByteArray> shot) -> QCoro::Task<> {
        auto reporting = service.reportBug(std::move(title), std::move(details),
                                           screen.isEmpty() ? QStringLiteral("MenuBar") : screen, std::move(shot),
                                           [self] {
                                               // Moves only from sending to saved. A call that came
                                               // after the result could otherwise cover the final
                                               // status and disable Send again.
                                               if (self && self->m_status.kind == SubmitStatus::Kind::sending)
                                                   self->showStatus({SubmitStatus::Kind::saved, {}});
                                           });
        const ReportResult result = co_await reporting;
        if (self)
            self->showResult(result);
    }(this, m_service, m_title->text(), m_details->toPlainText(), screen, screenshot());
}

// Sent and queued reports end in closing the window. The other outcomes keep it open with the
// typed text, and since none of them counts as under way, Send works again for another try.
void BugReportView::showResult(const ReportResult& result)
{
    switch (result.kind) {
    case ReportResult::Kind::sent:
    case ReportResult::Kind::sentWithoutScreenshot:
    case ReportResult::Kind::queued: {
        // Translates the three good outcomes into the status kinds of the form; what is neither
        // sent nor queued here is sentWithoutScreenshot.
        const SubmitStatus::Kind shown = result.kind == ReportResult::Kind::sent ? SubmitStatus::Kind::sent
            : result.kind == ReportResult::Kind::queued                          ? SubmitStatus::Kind::queued
                                                        : SubmitStatus::Kind::sentWithoutScreenshot;
        showStatus({shown, {}});
        if (m_parts.told)
            m_parts.told(betaTexts::afterClosing(shown));
        // With the default of 1200 the window closes after 1.2 seconds. The view is the timer's
        // context, so closing the window by hand before that cancels the call.
        QTimer::singleShot(m_parts.closeAfterMs, this, [this] { m_parts.onClose(); });
        break;
    }
    case ReportResult::Kind::unavailable:
        showStatus({SubmitStatus::Kind::failed, {}});
        break;
    case ReportResult::Kind::notSent:
        showStatus({SubmitStatus::Kind::notSent, result.message});
        break;
    case ReportResult::Kind::refused:
        showStatus({SubmitStatus::Kind::refused, result.message});
        // The status line sits on the form, which is about to be covered, so the reason is
        // repeated on the page that comes up.
        m_notice->setText(result.message);
        m_notice->show();
        // Turns the page whatever the shared access model says at this moment. The form keeps its
        // text and shows it again once a verification ends in ready.
        showAccess(QVNAccess::hidden);
        break;
    }
}

} // namespace tavrin

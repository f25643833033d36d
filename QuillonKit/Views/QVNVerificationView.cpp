/*
 * Shows one page at a time for the current step of a verification flow. The flow decides what
 * comes next: pages and the OK button report to it, it announces a new step, and showStep() puts
 * up the matching page. The spinner and the notice are built once and reused, while the onboarding
 * and phone pages are created on entering their step and discarded on leaving it. Showing and
 * hiding the view tells the flow when it appears and disappears.
 */
#include "QuillonKit/Views/QVNVerificationView.h"

#include "QuillonKit/Access/PhoneConfirmTexts.h"
#include "QuillonKit/Access/VerificationTexts.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/QVNOnboardingView.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavrin::quillon {

using Step = QVNVerificationFlow::Step;

QVNVerificationView::QVNVerificationView(KitViewCalls calls, ViewPacing pacing, QVNPhoneConfirmSheet::UrlOpener opener,
                                         QWidget* parent)
    : QWidget(parent),
      m_calls(calls),
      m_pacing(std::move(pacing)),
      m_opener(std::move(opener)),
      m_flow(new QVNVerificationFlow(std::move(calls), this))
{
    setObjectName(QStringLiteral("qvn_verification"));
    m_pages = new QVBoxLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_progress = progressView();
    m_notice = noticeView();
    m_pages->addWidget(m_progress);
    m_pages->addWidget(m_notice);
    connect(m_flow, &QVNVerificationFlow::stepChanged, this, &QVNVerificationView::showStep);
    connect(m_flow, &QVNVerificationFlow::closed, this, &QVNVerificationView::closed);
    // Shows the step the flow starts in, for which no change signal has reached this view.
    showStep();
}

QWidget* QVNVerificationView::progressView()
{
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(40, 40, 40, 40);
    auto* spinner = new QProgressBar(view);
    spinner->setObjectName(QStringLiteral("qvn_verification_progress"));
    // An empty range turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    return view;
}

// Builds one page for the waiting, offline and ready steps, which differ only in the text
// showStep() sets. The button connects to the flow, so the flow must exist before this is called.
QWidget* QVNVerificationView::noticeView()
{
    auto* view = new QWidget(this);
    view->setMinimumWidth(320);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    m_noticeText = kitLook::label(kitLook::TextStyle::body, view);
    m_noticeText->setObjectName(QStringLiteral("qvn_verification_notice"));
    m_ok = new QPushButton(verificationTexts::ok(), view);
    m_ok->setObjectName(QStringLiteral("qvn_verification_ok"));
    kitLook::setProminent(m_ok);
    column->addWidget(m_noticeText);
    column->addWidget(m_ok);
    column->addStretch(1);
    connect(m_ok, &QPushButton::clicked, m_flow, &QVNVerificationFlow::acknowledge);
    kitLook::pressOnReturn(view, m_ok);
    return view;
}

// Steps with a page of their own return from their case. The others set the notice text and break
// out to the shared ending, so a new notice step needs no more than a text and a break.
void QVNVerificationView::showStep()
{
    switch (m_flow->step()) {
    case Step::checking:
        replacePage(nullptr);
        showPage(m_progress);
        return;
    case Step::invite: {
        auto* onboarding = new QVNOnboardingView(m_calls, this);
        connect(onboarding, &QVNOnboardingView::finished, m_flow, &QVNVerificationFlow::onboardingFinished);
        replacePage(onboarding);
        return;
    }
    case Step::phone: {
        auto* sheet = new QVNPhoneConfirmSheet(m_calls, m_pacing, m_opener, this);
        connect(sheet, &QVNPhoneConfirmSheet::done, m_flow, &QVNVerificationFlow::phoneDone);
        connect(sheet, &QVNPhoneConfirmSheet::cancelled, m_flow, &QVNVerificationFlow::phoneCancelled);
        replacePage(sheet);
        return;
    }
    case Step::waiting:
        m_noticeText->setText(phoneConfirmTexts::awaitingApproval());
        break;
    case Step::offline:
        m_noticeText->setText(verificationTexts::offline());
        break;
    case Step::ready:
        m_noticeText->setText(verificationTexts::ready());
        break;
    }
    replacePage(nullptr);
    showPage(m_notice);
    // Done after the page has become visible, since a hidden button cannot take the focus right
    // away.
    m_ok->setFocus();
}

// Swaps the embedded page, or just removes it when given null. A null page leaves the choice of
// what to show to the caller, which must follow with showPage().
void QVNVerificationView::replacePage(QWidget* page)
{
    if (m_embedded) {
        m_pages->removeWidget(m_embedded);
        m_embedded->hide();
        // Deletion is deferred because the step change may have been triggered by a signal from
        // this very page, whose code is then still running.
        m_embedded->deleteLater();
    }
    m_embedded = page;
    if (page) {
        m_pages->addWidget(page);
        showPage(page);
    }
}

// Makes the given page the one visible and hides the other two, then refits the window, as the
// pages differ in size. m_embedded must be up to date before this runs; replacePage() sees to
// that.
void QVNVerificationView::showPage(QWidget* page)
{
    for (QWidget* each : {m_progress, m_notice, m_embedded})
        if (each)
            each->setVisible(each == page);
    kitLook::fitWindow(this);
}

void QVNVerificationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They are left out, so the flow hears only of shows made by the application.
    if (!event->spontaneous())
        m_flow->appeared();
}

void QVNVerificationView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Uses the same filter as showEvent(), so minimising the window does not count as leaving the
    // flow.
    if (!event->spontaneous())
        m_flow->disappeared();
}

} // namespace tavrin::quillon

/*
 * Draws the two onboarding steps and leaves every decision to the model. Button clicks and typed
 * text go to the model's slots; the model answers with changed, and refresh then copies its step,
 * code and login state into the widgets. The model's finished signal is passed straight on as the
 * view's own. Both steps are built once and kept, so switching between them only changes which one
 * is visible.
 */
#include "QuillonKit/Views/QVNOnboardingView.h"

#include "QuillonKit/Access/OnboardingTexts.h"
#include "QuillonKit/Views/KitLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

using kitLook::TextStyle;

// The model is a child of the view and is deleted with it. It has to exist before the steps are
// built, because they connect their buttons to it, and both steps must exist before the first
// refresh.
QVNOnboardingView::QVNOnboardingView(KitViewCalls calls, QWidget* parent)
    : QWidget(parent), m_model(new QVNOnboardingModel(std::move(calls), this))
{
    setObjectName(QStringLiteral("qvn_onboarding"));
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    m_welcome = welcomeStep();
    m_invite = inviteStep();
    // One step shows at a time; a hidden step takes no room, so the wrapped texts get their height.
    layout->addWidget(m_welcome);
    layout->addWidget(m_invite);
    layout->addStretch(1);
    connect(m_model, &QVNOnboardingModel::changed, this, &QVNOnboardingView::refresh);
    connect(m_model, &QVNOnboardingModel::finished, this, &QVNOnboardingView::finished);
    refresh();
}

// Its texts are set once here, as refresh only shows or hides this step as a whole.
QWidget* QVNOnboardingView::welcomeStep()
{
    auto* step = new QWidget(this);
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* title = kitLook::label(TextStyle::title, step);
    title->setText(onboardingTexts::welcomeTitle());
    QLabel* text = kitLook::label(TextStyle::callout, step);
    text->setText(onboardingTexts::welcomeText());
    column->addWidget(title);
    column->addWidget(text);
    // Each pair joins a mark with its promise, so both lines get the same look from one loop body.
    for (const auto& [mark, promise] : {std::pair{QStringLiteral("✈"), onboardingTexts::firstPromise()},
                                        std::pair{QStringLiteral("€"), onboardingTexts::secondPromise()}}) {
        QLabel* line = kitLook::label(TextStyle::caption, step);
        line->setText(mark + QStringLiteral("  ") + promise);
        kitLook::setSecondary(line);
        column->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* notNow = new QPushButton(onboardingTexts::notNow(), step);
    notNow->setObjectName(QStringLiteral("qvn_onboarding_not_now"));
    auto* invite = new QPushButton(onboardingTexts::haveInviteCode(), step);
    invite->setObjectName(QStringLiteral("qvn_onboarding_invite"));
    kitLook::setProminent(invite);
    invite->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(notNow);
    row->addWidget(invite);
    column->addLayout(row);
    connect(notNow, &QPushButton::clicked, m_model, &QVNOnboardingModel::decline);
    connect(invite, &QPushButton::clicked, m_model, &QVNOnboardingModel::showInvite);
    kitLook::pressOnReturn(step, invite);
    return step;
}

// Also fills m_code, m_failure and m_signIn, which refresh uses without null checks. The sign-in
// button gets no text here because its wording depends on the login state.
QWidget* QVNOnboardingView::inviteStep()
{
    auto* step = new QWidget(this);
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* title = kitLook::label(TextStyle::headline, step);
    title->setText(onboardingTexts::inviteTitle());
    QLabel* hint = kitLook::label(TextStyle::caption, step);
    hint->setText(onboardingTexts::hint());
    kitLook::setSecondary(hint);
    m_code = new QLineEdit(step);
    m_code->setObjectName(QStringLiteral("qvn_onboarding_code"));
    m_code->setPlaceholderText(onboardingTexts::codePlaceholder());
    m_code->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_failure = kitLook::label(TextStyle::caption, step);
    m_failure->setObjectName(QStringLiteral("qvn_onboarding_failure"));
    // The message is fixed; refresh only switches its visibility when a login has failed.
    m_failure->setText(onboardingTexts::failure());
    kitLook::setFailure(m_failure);
    column->addWidget(title);
    column->addWidget(hint);
    column->addWidget(m_code);
    column->addWidget(m_failure);
    auto* row = new QHBoxLayout;
    auto* back = new QPushButton(onboardingTexts::back(), step);
    back->setObjectName(QStringLiteral("qvn_onboarding_back"));
    m_signIn = new QPushButton(step);
    m_signIn->setObjectName(QStringLiteral("qvn_onboarding_sign_in"));
    kitLook::setProminent(m_signIn);
    m_signIn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(m_signIn);
    column->addLayout(row);
    // textEdited fires for the tester's typing but not for setText, so a code written by refresh
    // does not travel back to the model.
    connect(m_code, &QLineEdit::textEdited, m_model, &QVNOnboardingModel::setCode);
    connect(back, &QPushButton::clicked, m_model, &QVNOnboardingModel::back);
    connect(m_signIn, &QPushButton::clicked, m_model, &QVNOnboardingModel::login);
    kitLook::pressOnReturn(step, m_signIn);
    return step;
}

// Brings the widgets in line with the model; called once at the end of construction and then on
// every change.
void QVNOnboardingView::refresh()
{
    const bool invite = m_model->step() == QVNOnboardingModel::Step::invite;
    m_welcome->setVisible(!invite);
    m_invite->setVisible(invite);
    // Writing the text only when it differs matters while typing: setText moves the cursor to the
    // end, so a letter inserted in the middle of the code would throw the cursor out of place.
    if (m_code->text() != m_model->code())
        m_code->setText(m_model->code());
    m_failure->setVisible(m_model->state() == QVNOnboardingModel::LoginState::failed);
    const bool working = m_model->state() == QVNOnboardingModel::LoginState::working;
    m_signIn->setText(working ? onboardingTexts::signingIn() : onboardingTexts::signIn());
    m_signIn->setEnabled(m_model->canSignIn());
    // Skipped during construction, when the view is not on screen yet; afterwards the code field
    // is ready for typing as soon as the invite step shows.
    if (invite && isVisible())
        m_code->setFocus();
    // Comes last because the fitting size depends on which step and message are visible now.
    kitLook::fitWindow(this);
}

} // namespace tavrin::quillon

/*
 * Moves between the welcome and invite steps and runs one sign-in at a time. login() sets the
 * working state before it starts the coroutine, and canSignIn() refuses while that state lasts. A
 * failure lifts the block; after success the state stays working and finished(true) ends the flow.
 */
#include "QuillonKit/Access/QVNOnboardingModel.h"

#include <QPointer>

namespace tavrin::quillon {

namespace {
// An empty code counts as blank, since the loop finds nothing to object to. Other white space,
// such as a line break, does not.
bool blank(const QString& code)
{
    for (const QChar c : code)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}
} // namespace

QVNOnboardingModel::QVNOnboardingModel(KitViewCalls calls, QObject* parent) : QObject(parent), m_calls(std::move(calls))
{
}

bool QVNOnboardingModel::canSignIn() const
{
    return m_state != LoginState::working && !blank(m_code);
}

void QVNOnboardingModel::setCode(const QString& code)
{
    // An unchanged code sends no signal, so a text field that writes back what it was given causes
    // no loop.
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT changed();
}

void QVNOnboardingModel::showInvite()
{
    m_step = Step::invite;
    Q_EMIT changed();
}

void QVNOnboardingModel::back()
{
    m_step = Step::welcome;
    Q_EMIT changed();
}

void QVNOnboardingModel::decline()
{
    Q_EMIT finished(false);
}

void QVNOnboardingModel::login()
{
    if (!canSignIn())
        return;
    setState(LoginState::working);
    signIn(m_code);
}

// Takes the code by value: the coroutine outlives the call, and setCode() may change m_code
// meanwhile.
QCoro::Task<> QVNOnboardingModel::signIn(QString code)
{
    QPointer<QVNOnboardingModel> self(this);
    if (!m_calls.hasKit()) {
        setState(LoginState::failed);
        co_return;
    }
    auto signing = m_calls.loginAnonymous(std::move(code));
    const bool accepted = co_await signing;
    if (!self)
        co_return;
    if (accepted)
        Q_EMIT finished(true);
    else
        setState(LoginState::failed);
}

void QVNOnboardingModel::setState(LoginState state)
{
    m_state = state;
    Q_EMIT changed();
}

} // namespace tavrin::quillon

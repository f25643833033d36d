#pragma once

// The onboarding view's state: a welcome step and an invite-code step that signs the tester in.
// `finished(true)` follows an accepted code, `finished(false)` the tester declining; a refused
// code keeps the invite step open with the failure text. GUI thread only.

#include "QuillonKit/KitViewCalls.h"

#include <QObject>

namespace tavrin::quillon {

class QVNOnboardingModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNOnboardingModel)

public:
    enum class Step { welcome, invite };
    enum class LoginState { idle, working, failed };

    explicit QVNOnboardingModel(KitViewCalls calls, QObject* parent = nullptr);

    Step step() const { return m_step; }
    LoginState state() const { return m_state; }
    const QString& code() const { return m_code; }
    // A code of only spaces and tabs cannot be sent, nor a second one while one is out.
    bool canSignIn() const;

    void setCode(const QString& code);
    void showInvite();
    void back();
    void decline();
    // Sends the code exactly as typed; the kit trims it.
    void login();

Q_SIGNALS:
    void changed();
    void finished(bool signedIn);

private:
    QCoro::Task<> signIn(QString code);
    void setState(LoginState state);

    KitViewCalls m_calls;
    Step m_step = Step::welcome;
    QString m_code;
    LoginState m_state = LoginState::idle;
};

} // namespace tavrin::quillon

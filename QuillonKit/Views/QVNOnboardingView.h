#pragma once

// The tester's first-run view: a welcome step, then the invite code that signs the tester in.
// `finished(true)` after an accepted code, `finished(false)` for "Not now". GUI thread only.

#include "QuillonKit/Access/QVNOnboardingModel.h"
#include "QuillonKit/KitViewCalls.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin::quillon {

class QVNOnboardingView final : public QWidget {
    Q_OBJECT

public:
    explicit QVNOnboardingView(KitViewCalls calls, QWidget* parent = nullptr);

    QVNOnboardingModel& model() { return *m_model; }

Q_SIGNALS:
    void finished(bool signedIn);

private:
    QWidget* welcomeStep();
    QWidget* inviteStep();
    void refresh();

    QVNOnboardingModel* m_model;
    QWidget* m_welcome = nullptr;
    QWidget* m_invite = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_signIn = nullptr;
};

} // namespace tavrin::quillon

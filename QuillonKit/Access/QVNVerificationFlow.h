#pragma once

// The verification view's state: it checks the kit's sign-in, asks for an invite code when
// there is none, sends the tester through the phone confirmation when the service requires it
// and ends on a notice. `closed` hands the access in force to the owner; the flow itself never
// goes away. Nothing is reported as an error: an unreachable service shows as the offline
// notice. GUI thread only.

#include "QuillonKit/KitViewCalls.h"

#include <QObject>

namespace tavrin::quillon {

class QVNVerificationFlow final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNVerificationFlow)

public:
    enum class Step { checking, invite, phone, waiting, offline, ready };

    explicit QVNVerificationFlow(KitViewCalls calls, QObject* parent = nullptr);

    Step step() const { return m_step; }

    // The view appeared: checks run when the flow is at `checking`. A disappearance drops the
    // answers of the checks it started; the next appearance starts them again.
    void appeared();
    void disappeared();

    void onboardingFinished(bool signedIn);
    void phoneDone();
    void phoneCancelled();
    // "OK" under a notice.
    void acknowledge();

Q_SIGNALS:
    void stepChanged();
    void closed(tavrin::quillon::QVNAccess access);

private:
    // A run of checks stays current until it is dropped; 0 is never dropped.
    QCoro::Task<> advance(quint64 run);
    QCoro::Task<> finish(quint64 run);
    bool current(quint64 run) const { return run == 0 || run == m_appearance; }
    void setStep(Step step);
    void close();

    KitViewCalls m_calls;
    Step m_step = Step::checking;
    quint64 m_appearance = 0;
    quint64 m_lastAppearance = 0;
};

} // namespace tavrin::quillon

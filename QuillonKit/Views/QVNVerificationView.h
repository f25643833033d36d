#pragma once

// The kit's one-stop view from not signed in to tester with reporting on: it checks the sign-in,
// shows the onboarding for an invite code, the phone confirmation when the service requires it,
// and ends on a notice. `closed` hands over the access in force when the flow ends; the owner
// decides whether the view goes away. GUI thread only.

#include "QuillonKit/Access/QVNVerificationFlow.h"
#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/Views/QVNPhoneConfirmSheet.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavrin::quillon {

class QVNVerificationView final : public QWidget {
    Q_OBJECT

public:
    explicit QVNVerificationView(KitViewCalls calls, ViewPacing pacing = ViewPacing::system(),
                                 QVNPhoneConfirmSheet::UrlOpener opener = QVNPhoneConfirmSheet::systemOpener(),
                                 QWidget* parent = nullptr);

    QVNVerificationFlow& flow() { return *m_flow; }

Q_SIGNALS:
    void closed(tavrin::quillon::QVNAccess access);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* progressView();
    QWidget* noticeView();
    void showStep();
    void replacePage(QWidget* page);
    void showPage(QWidget* page);

    KitViewCalls m_calls;
    ViewPacing m_pacing;
    QVNPhoneConfirmSheet::UrlOpener m_opener;
    QVNVerificationFlow* m_flow;
    QVBoxLayout* m_pages = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_notice = nullptr;
    QLabel* m_noticeText = nullptr;
    QPushButton* m_ok = nullptr;
    // The onboarding or the phone sheet of the step in force, made new for each visit.
    QWidget* m_embedded = nullptr;
};

} // namespace tavrin::quillon

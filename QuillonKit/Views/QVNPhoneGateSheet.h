#pragma once

// Presents a phone gate over a host widget: the confirmation sheet as a dialog while the gate
// holds an action, and the "not approved yet" alert while the account awaits approval. Closing
// the dialog by any means but a confirmation drops the held action. GUI thread only.

#include "QuillonKit/Access/QVNPhoneGate.h"
#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/Views/QVNPhoneConfirmSheet.h"

#include <QObject>
#include <QPointer>

#include <QDialog>
#include <QMessageBox>

namespace tavrin::quillon {

class QVNPhoneGateSheet final : public QObject {
    Q_OBJECT

public:
    QVNPhoneGateSheet(QVNPhoneGate& gate, QWidget* host, KitViewCalls calls, ViewPacing pacing = ViewPacing::system(),
                      QVNPhoneConfirmSheet::UrlOpener opener = QVNPhoneConfirmSheet::systemOpener());

    QDialog* sheet() const { return m_sheet; }
    QMessageBox* alert() const { return m_alert; }

private:
    void follow();
    void openSheet();
    void openAlert();

    QVNPhoneGate& m_gate;
    QWidget* m_host;
    KitViewCalls m_calls;
    ViewPacing m_pacing;
    QVNPhoneConfirmSheet::UrlOpener m_opener;
    QPointer<QDialog> m_sheet;
    QPointer<QMessageBox> m_alert;
};

} // namespace tavrin::quillon

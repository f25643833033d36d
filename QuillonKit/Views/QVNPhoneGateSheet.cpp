/*
 * Turns a gate's two flags into two dialogs over the host and feeds their outcomes back to the
 * gate. The gate holds the state: a dialog's signal goes to the gate, the gate reports a change,
 * and follow() compares its flags with the dialogs that are open. The dialogs delete themselves on
 * closing, which empties the guarded pointers and lets a later request open a fresh one.
 */
#include "QuillonKit/Views/QVNPhoneGateSheet.h"

#include "QuillonKit/Access/PhoneConfirmTexts.h"

#include <QDialog>
#include <QMessageBox>
#include <QVBoxLayout>

namespace tavrin::quillon {

QVNPhoneGateSheet::QVNPhoneGateSheet(QVNPhoneGate& gate, QWidget* host, KitViewCalls calls, ViewPacing pacing,
                                     QVNPhoneConfirmSheet::UrlOpener opener)
    : QObject(host),
      m_gate(gate),
      m_host(host),
      m_calls(std::move(calls)),
      m_pacing(std::move(pacing)),
      m_opener(std::move(opener))
{
    connect(&gate, &QVNPhoneGate::changed, this, &QVNPhoneGateSheet::follow);
    // The gate may already want a dialog at this point, and no signal would announce that.
    follow();
}

void QVNPhoneGateSheet::follow()
{
    if (m_gate.showSheet() && !m_sheet)
        openSheet();
    // accept() does not emit rejected, so a close that the gate itself asked for is not reported
    // back as a dismissal.
    if (!m_gate.showSheet() && m_sheet)
        m_sheet->accept();
    if (m_gate.showWaiting() && !m_alert)
        openAlert();
}

void QVNPhoneGateSheet::openSheet()
{
    auto* dialog = new QDialog(m_host);
    dialog->setObjectName(QStringLiteral("qvn_phone_gate_sheet"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(phoneConfirmTexts::title());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new QVNPhoneConfirmSheet(m_calls, m_pacing, m_opener, dialog);
    layout->addWidget(sheet);
    connect(sheet, &QVNPhoneConfirmSheet::done, &m_gate, &QVNPhoneGate::done);
    // Nothing here closes the dialog directly; follow() does that once showSheet() has turned
    // false.
    connect(sheet, &QVNPhoneConfirmSheet::cancelled, &m_gate, &QVNPhoneGate::sheetClosed);
    // Escape or the window's own close button: the system dismissed the sheet.
    connect(dialog, &QDialog::rejected, &m_gate, &QVNPhoneGate::sheetClosed);
    // Stored before open(), so that a change arriving while the dialog is being shown finds it and
    // opens no second one.
    m_sheet = dialog;
    dialog->open();
}

void QVNPhoneGateSheet::openAlert()
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, phoneConfirmTexts::gateAlertTitle(),
                                phoneConfirmTexts::awaitingApproval(), QMessageBox::NoButton, m_host);
    box->setObjectName(QStringLiteral("qvn_phone_gate_alert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(phoneConfirmTexts::ok(), QMessageBox::RejectRole);
    connect(box, &QMessageBox::finished, &m_gate, &QVNPhoneGate::alertClosed);
    m_alert = box;
    box->open();
}

} // namespace tavrin::quillon

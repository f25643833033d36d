/*
 * Builds the question shown before a report is sent and ties the caller's callback to its
 * confirming button. The box opens without blocking, so ask() returns at once and the answer
 * arrives later through the event loop.
 */
#include "QuillonKit/Views/QVNPrivacyCheck.h"

#include "QuillonKit/QVNL10n.h"

#include <QMessageBox>
#include <QPushButton>

namespace tavrin::quillon::privacyCheck {

// The returned box deletes itself once closed, so a caller that keeps the pointer needs a guarded
// one. `submit` must hold a callable, since calling an empty std::function throws.
QMessageBox* ask(QWidget* parent, std::function<void()> submit)
{
    auto* alert = new QMessageBox(parent);
    alert->setObjectName(QStringLiteral("qvn_privacy_check"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowTitle(QVNL10n::text(u"Privacy Check", u"Datenschutz-Check"));
    alert->setText(QVNL10n::text(u"Privacy Check", u"Datenschutz-Check"));
    alert->setInformativeText(QVNL10n::text(
        u"Before submitting, please verify that your bug report does not contain: personal information, "
        u"passwords, payment information, private messages or sensitive company or customer data. Use the "
        u"annotation to cover sensitive information.",
        u"Prüfe bitte vor dem Senden, dass dein Bericht nichts davon enthält: persönliche Daten, Passwörter, "
        u"Zahlungsdaten, private Nachrichten oder vertrauliche Firmen- oder Kundendaten. Verdecke Sensibles mit "
        u"der Markierung."));
    QPushButton* again = alert->addButton(QVNL10n::text(u"Review Again", u"Nochmal prüfen"), QMessageBox::RejectRole);
    again->setObjectName(QStringLiteral("qvn_privacy_review_again"));
    QPushButton* send = alert->addButton(QVNL10n::text(u"Looks Good, Submit", u"Passt, senden"),
                                         QMessageBox::AcceptRole);
    send->setObjectName(QStringLiteral("qvn_privacy_submit"));
    alert->setDefaultButton(send);
    // Tied to this button's click and not to the box finishing, because finishing also covers
    // Escape and "Review Again". The callback lives inside the connection and goes away with the
    // box.
    QObject::connect(send, &QPushButton::clicked, alert, [submit = std::move(submit)] { submit(); });
    alert->open();
    return alert;
}

} // namespace tavrin::quillon::privacyCheck

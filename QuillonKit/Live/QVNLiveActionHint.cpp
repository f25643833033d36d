/*
 * Holds one optional text and a single-shot timer that clears it, and builds the English or German
 * wording. A show sets the text and restarts the timer, and the timeout empties the text; both
 * emit textChanged, so a listener reads text() again after each signal.
 */
#include "QuillonKit/Live/QVNLiveActionHint.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon {

QVNLiveActionHint::QVNLiveActionHint(QObject* parent) : QObject(parent)
{
    m_hide.setSingleShot(true);
    m_hide.setTimerType(Qt::PreciseTimer); // a coarse timer may end the hint early
    m_hide.setInterval(showFor);
    connect(&m_hide, &QTimer::timeout, this, &QVNLiveActionHint::clear);
}

void QVNLiveActionHint::show(const QString& text)
{
    m_text = text;
    m_hide.start(); // a running one restarts: an older hint's time never clears this one
    // Emitted after the text is stored, and even when the same text is shown again.
    Q_EMIT textChanged();
}

void QVNLiveActionHint::clear()
{
    m_text.reset();
    Q_EMIT textChanged();
}

QString QVNLiveActionHint::tapText(const QString& label)
{
    return QVNL10n::text(u"Claude taps: ", u"Claude tippt: ") + label;
}

QString QVNLiveActionHint::typeText(const QString& fieldLabel)
{
    return QVNL10n::text(u"Claude types into: ", u"Claude schreibt in: ") + fieldLabel;
}

QString QVNLiveActionHint::scrollText(const QString& direction)
{
    if (!QVNL10n::isGerman())
        return QStringLiteral("Claude scrolls ") + direction;
    // Starts as the given word, so a direction other than the four is shown untranslated: "up"
    // gives "Claude scrollt nach oben", while "sideways" would stay "sideways".
    QString way = direction;
    if (direction == u"up")
        way = QStringLiteral("nach oben");
    else if (direction == u"down")
        way = QStringLiteral("nach unten");
    else if (direction == u"left")
        way = QStringLiteral("nach links");
    else if (direction == u"right")
        way = QStringLiteral("nach rechts");
    return QStringLiteral("Claude scrollt ") + way;
}

QString QVNLiveActionHint::backText()
{
    return QVNL10n::text(u"Claude goes back", u"Claude geht zurück");
}

} // namespace tavrin::quillon

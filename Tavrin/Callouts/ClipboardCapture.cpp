#include "Tavrin/Callouts/ClipboardCapture.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/HandedText.h"

#include <QPointer>

namespace tavrin {

ClipboardCapture::ClipboardCapture(WibbeltStore& store, CalloutActions& callouts, Clock clock)
    : m_store(store), m_callouts(callouts), m_clock(std::move(clock))
{
}

Find ClipboardCapture::newCallout(const QString& text, const QDateTime& now)
{
    Find find;
    find.id = QUuid::createUuid();
    find.capturedAt = now;
    find.source = QStringLiteral("clipboard");
    find.rawValue = text;
    find.kind = Find::detectKind(text);
    return find;
}

QCoro::Task<> ClipboardCapture::capture(QString clipboardText)
{
    // A text past the cap (a log or a file copied whole) is refused before anything reads it.
    if (clipboardText.size() > handedText::maxLength) {
        m_store.reportStatus(lcStore(),
                             QStringLiteral("📋 Clipboard text too long to capture (%1) — nothing stored")
                                 .arg(handedText::tooLong(clipboardText.size())));
        co_return;
    }
    const QString text = clipboardText.trimmed();
    if (text.isEmpty()) {
        m_store.reportStatus(lcStore(), QStringLiteral("📋 Clipboard empty — nothing to capture"));
        co_return;
    }
    if (std::optional<Find> known = m_callouts.sameWords(text)) {
        QCoro::Task<bool> raising = m_callouts.bringBackUp(std::move(*known));
        co_await raising;
    } else {
        QCoro::Task<> capturing = captureNew(newCallout(text, m_clock()));
        co_await capturing;
    }
}

QCoro::Task<> ClipboardCapture::captureNew(Find find)
{
    // Each step checks that this capture still exists: the store replaces it, with the
    // callout actions it uses, when another callout database is installed.
    QPointer self(this);
    QCoro::Task<bool> storing = m_callouts.storeNew(find);
    if (!co_await storing || !self)
        co_return;
    QCoro::Task<> enriching = m_callouts.enrichStored(std::move(find));
    co_await enriching;
}

} // namespace tavrin

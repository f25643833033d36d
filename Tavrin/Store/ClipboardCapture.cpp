/*
 * Turns clipboard text into a callout, or brings a known one back to attention. capture() trims
 * the text and looks for its dedupe key among the cached callouts; a match goes to bringBackUp(),
 * anything else to newCallout() and captureNew(), which stores before it enriches. The writing
 * runs through the callout actions, and since it suspends, both paths check that this object still
 * exists before they use its members again.
 */
#include "Tavrin/Store/ClipboardCapture.h"

#include "Tavrin/Store/CalloutActions.h"
#include "Tavrin/Store/CalloutDedupe.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

#include <algorithm>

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
    const QString text = clipboardText.trimmed();
    if (text.isEmpty()) {
        m_store.setStatusMessage(QStringLiteral("📋 Clipboard empty — nothing to capture"));
        co_return;
    }
    // The same test as the clean-up on load, so that a text is never stored twice.
    const QString wanted = calloutDedupe::key(text);
    const std::vector<Find>& cached = m_store.state().cachedFinds;
    const auto known = std::find_if(cached.begin(), cached.end(),
                                    [&wanted](const Find& find) { return calloutDedupe::key(find) == wanted; });
    // A copy, so that no iterator into the cached list is used after a co_await.
    Find callout = known != cached.end() ? *known : newCallout(text, m_clock());
    if (known != cached.end()) {
        QCoro::Task<> raising = bringBackUp(std::move(callout));
        co_await raising;
    } else {
        QCoro::Task<> capturing = captureNew(std::move(callout));
        co_await capturing;
    }
}

QCoro::Task<> ClipboardCapture::bringBackUp(Find find)
{
    QPointer self(this);
    QCoro::Task<bool> raising = m_callouts.mutate(find.id, [](Find& raised) {
        // A used or archived callout returns to reviewed; other statuses stay, and the review date
        // is cleared in either case.
        if (raised.status == Find::Status::Used || raised.status == Find::Status::Archived)
            raised.status = Find::Status::Reviewed;
        raised.reviewAt.reset();
    });
    // The await comes first, so self is tested after the suspension; m_store must not be touched
    // once this object is gone.
    if (co_await raising && self)
        m_store.setStatusMessage(QStringLiteral("📌 Already captured — brought back up: ")
                                 + CalloutActions::displayTitle(find));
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

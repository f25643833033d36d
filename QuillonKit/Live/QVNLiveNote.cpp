/*
 * Sends a tester's note on the kit's thread and turns the outcome into one notice to show. post()
 * reports trouble by throwing, and send() catches it, so a caller gets text for a std::exception
 * as well as for success.
 */
#include "QuillonKit/Live/QVNLiveNote.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/QuillonKitError.h"

namespace tavrin::quillon {

namespace {

QCoro::Task<> post(std::shared_ptr<QuillonKit> kit, QString text, QVNLiveNoteDraft draft)
{
    if (!kit)
        throw QuillonKitError::missingActiveSession();
    // The lambda holds its own copies of the kit, the text and the draft, because it runs on
    // another thread.
    auto sending = onKitThread([kit, text, draft]() -> QCoro::Task<> {
        auto note = kit->tasks().sendLiveNote(text, draft.snapshotJSON, draft.screenshotBase64);
        co_await note;
    });
    co_await sending;
}

} // namespace

QString QVNLiveNote::captureFailedText()
{
    return QVNL10n::text(u"Could not capture the screen", u"Bildschirm konnte nicht erfasst werden");
}

QCoro::Task<QString> QVNLiveNote::send(std::shared_ptr<QuillonKit> kit, QString text, QVNLiveNoteDraft draft)
{
    QString failure;
    try {
        auto posting = post(std::move(kit), std::move(text), std::move(draft));
        co_await posting;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isEmpty())
        co_return QVNL10n::text(u"Sent to Claude.", u"An Claude gesendet.");
    // The log line stays in English, while the notice goes through QVNL10n.
    qvnlog::append(QStringLiteral("warning"), QStringLiteral("Send to Claude failed: ") + failure);
    co_return QVNL10n::text(u"Could not send: ", u"Senden fehlgeschlagen: ") + failure;
}

} // namespace tavrin::quillon

/*
 * Splits a snapshot into JSON text and a separate screenshot, and gives each draft a new id.
 */
#include "QuillonKit/Live/QVNLiveNoteDraft.h"

#include "QuillonKit/Live/QVNLiveFrame.h"

namespace tavrin::quillon {

std::optional<QVNLiveNoteDraft> QVNLiveNoteDraft::fromSnapshot(QJsonObject snapshot)
{
    QVNLiveNoteDraft draft;
    // Taking the member out, not just reading it, keeps the image out of the JSON encoded below.
    const QJsonValue screenshot = snapshot.take(QStringLiteral("screenshot"));
    if (screenshot.isString())
        draft.screenshotBase64 = screenshot.toString();
    const QString text = QVNLiveFrame::encode(snapshot);
    if (text.isEmpty())
        return std::nullopt;
    draft.id = QUuid::createUuid();
    draft.snapshotJSON = text.toUtf8();
    return draft;
}

} // namespace tavrin::quillon

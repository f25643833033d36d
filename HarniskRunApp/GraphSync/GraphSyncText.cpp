#include "HarniskRunApp/GraphSync/GraphSyncText.h"

namespace tavrin::runapp::graphsync {

QByteArray orderKey(const QString& text)
{
    // Text below U+0300 has no combining marks and is its own NFC form.
    bool plain = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x300) {
            plain = false;
            break;
        }
    return plain ? text.toUtf8() : text.normalized(QString::NormalizationForm_C).toUtf8();
}

} // namespace tavrin::runapp::graphsync

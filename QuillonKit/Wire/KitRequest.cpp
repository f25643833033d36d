/*
 * Keeps request headers as an ordered list with names matched in any letter case.
 */
#include "QuillonKit/Wire/KitRequest.h"

namespace tavrin::quillon {

void KitRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            // Replaces in place, so the position stays but the new spelling of the name wins.
            header = {name, value};
            return;
        }
    }
    headers.append({name, value});
}

QByteArray KitRequest::header(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    // A missing header and one with an empty value look alike to the caller.
    return {};
}

} // namespace tavrin::quillon

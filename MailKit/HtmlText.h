#pragma once

// Readable plain text from an HTML mail body: style and script elements removed, links to web
// addresses written out, line-ending tags turned into line breaks, every other tag removed, the
// common entities decoded and each line trimmed. Every step is one linear pass, also over
// hostile input such as thousands of tags that are opened and never closed.

#include <QString>

namespace tavrin::mail {

QString htmlOhneTags(const QString& html);

} // namespace tavrin::mail

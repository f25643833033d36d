#pragma once

// The language of the kit's texts: German when the application's locale is German, else
// English. Asked each time a text is made, so a changed locale shows in the next view built.

#include <QString>

namespace tavrin::quillon {

struct QVNL10n {
    static bool isGerman();
    // The text in the language of the moment.
    static QString text(const char16_t* english, const char16_t* german);
};

} // namespace tavrin::quillon

#pragma once

// The language of the kit's texts and its money format. German or English: the language a host
// pinned, else the first of the application's languages (the locale the host set with
// QLocale::setDefault), else the first of the system's, else English. Asked each time a text is
// made, so a changed choice shows in the next text built.

#include "QuillonKit/QVNLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::quillon {

struct QVNL10n {
    // Set by the tester overlay each time one is built (absent unpins); memory only. Written on
    // the GUI thread.
    static std::optional<QVNLanguage>& pinned();

    static bool isGerman();
    // The rule itself: the first language of the first non-empty list decides, by its prefix.
    static bool isGermanFor(const std::optional<QVNLanguage>& pin, const QStringList& applicationLanguages,
                            const QStringList& systemLanguages);
    // The text in the language of the moment.
    static QString text(const char16_t* english, const char16_t* german);

    // An amount in major units of an ISO 4217 currency, in the currency format of de_DE or en_US
    // (1.234,50 € / €1,234.50). A currency no locale knows reads "12.50 XYZ".
    static QString money(double amount, const QString& currency);
    static QString moneyIn(bool german, double amount, const QString& currency);
};

} // namespace tavrin::quillon

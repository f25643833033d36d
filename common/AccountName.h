#pragma once

// What the system calls the person at the computer when nobody named them: the full name of
// the account the program runs under.

#include <QString>

namespace tavrin::accountName {

// The full name of the account's entry (the first field of its comment), else its login
// name, else $USER; empty when none of these is known.
QString fullName();
// The comment field of an account entry reduced to the full name: the text before the first
// comma, trimmed ("Ada Lovelace,,," → "Ada Lovelace"). Pure.
QString fromComment(const QString& comment);

} // namespace tavrin::accountName

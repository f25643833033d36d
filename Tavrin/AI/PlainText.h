#pragma once

// Small text helpers shared by the readers of project files and model answers.

#include <QString>

#include <optional>

namespace tavrin::plaintext {

// The text without blanks and tabs at either end; line breaks stay.
QString trimBlanksAndTabs(const QString& text);

} // namespace tavrin::plaintext

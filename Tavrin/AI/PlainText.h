#pragma once

// Small text helpers shared by the readers of project files and model answers.

#include <QString>

#include <optional>

namespace tavrin::plaintext {

// The whole file as UTF-8 text; absent when it is missing, unreadable or not valid UTF-8.
std::optional<QString> readUtf8File(const QString& path);

// The text without blanks and tabs at either end; line breaks stay.
QString trimBlanksAndTabs(const QString& text);

} // namespace tavrin::plaintext

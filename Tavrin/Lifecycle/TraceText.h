#pragma once

// Small text helpers the cloud and Docker trace scans share: a project file read as bytes or
// UTF-8 text, the non-empty lines of a text, and a name in typographic quotes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::TraceText {

// The file `relative` under `root`; absent when missing or unreadable.
std::optional<QByteArray> fileBytes(const QString& root, const QString& relative);
// The same as UTF-8 text; absent also when it is not valid UTF-8.
std::optional<QString> fileText(const QString& root, const QString& relative);
// The text split at every kind of line break, empty pieces dropped, the rest untrimmed.
QStringList nonEmptyLines(const QString& text);
// “NAME”
QString quoted(const QString& name);

} // namespace tavrin::TraceText

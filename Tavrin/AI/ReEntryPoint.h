#pragma once

// The hand-over notes of a project: the few lines left in STATE.md under a "## Handover"
// (or German "## Übergabe") heading for whoever picks the project up next.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace tavrin::ReEntryPoint {

// The first four hand-over lines of <project>/STATE.md; empty when the file is missing,
// unreadable or not UTF-8.
QStringList handover(const QString& projectPath);
// The same, read on the I/O pool: what a page awaits, since a view never reads a file.
QCoro::Task<QStringList> loadHandover(QString projectPath);

// The hand-over lines of a STATE.md text, at most `limit`: a text after an em dash in the
// heading counts as the first line; Markdown emphasis, code quotes and links are reduced to text.
QStringList handover(const QString& stateText, int limit);

} // namespace tavrin::ReEntryPoint

#pragma once

// Files new callouts into the vault's inbox, once each: which callouts are due, what their
// note says, and a file name that never replaces an existing note. Blocking; the store runs
// it on a worker.

#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/VaultExportRecord.h"
#include "Tavrin/Callouts/VaultIndex.h"
#include "Tavrin/Callouts/VaultZurufNote.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::VaultExport {

// An untitled callout waits this long for its title before it is filed under its raw text.
inline constexpr std::chrono::seconds titleWait{600};
inline constexpr qsizetype fileNameLimit = 80; // grapheme clusters of the title
inline constexpr qsizetype fileNameBytes = 255; // of the whole name, label and number included

// Where callouts come from on the phone side: "iphone", "watch", "share", "siri".
const QSet<QString>& phoneSources();

// The record at `path`; a fresh one that starts `now` when it is missing or does not decode.
VaultExportRecord readRecord(const QString& path, const QDateTime& now);
// The callouts of `finds`, in order, that are due for filing.
std::vector<Find> candidates(const std::vector<Find>& finds, const VaultExportRecord& record,
                             const QSet<QString>& filedIds, const QDateTime& now);

// The note of one callout; `page` is its read link, if any.
VaultWriter::ZurufNote noteContent(const Find& find, const ObsidianVault::Index& index, std::optional<LinkText> page);

// The title made fit for a file name: no path, link or tag characters, at most 80 characters,
// "Callout" when nothing is left.
QString cleanFileBase(const QString& base);
// "Idee - Title.md", or "Idee - Title (2).md" and upwards while that name is taken in `folder`;
// the title is cut at whole characters where the name would pass 255 bytes.
QString freeFileName(const QString& folder, const QString& label, const QString& base);

struct Run {
    QString recordPath;
    ObsidianVault::Index index;
    std::vector<Find> finds;
    QDateTime now;
    // The name the notes give the one who captured the callouts.
    QString user;
    // The read link of a callout that is not plain text; absent when there is none.
    std::function<std::optional<LinkText>(const Find&)> page;
};

// Files the due callouts and records them; the number filed. A note that cannot be written is
// logged and stays due.
int exportZurufe(const Run& run, std::stop_token stop = {});

} // namespace tavrin::VaultExport

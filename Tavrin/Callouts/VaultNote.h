#pragma once

// One note of the notes vault as the index keeps it: no text, only what the project page, the
// write-back and the mail check ask of it.

#include <QString>

#include <optional>

namespace tavrin::ObsidianVault {

struct Note {
    // The file name without its extension.
    QString title;
    // The path inside the vault, "/"-separated, ending in ".md"; identifies the note.
    QString relPath;
    // The front-matter key "art", verbatim.
    std::optional<QString> art;

    bool operator==(const Note&) const = default;
};

} // namespace tavrin::ObsidianVault

#pragma once

// A save-and-pause note for every running session of one coding agent: its usage limit is about
// to run out, so each session should bring its work to a safe end and hand over to the other
// agent. The application only writes one small JSON file per agent into the support folder; a
// hook on the agents' side reads it, hands the note once to each session and records each
// delivery in "pause-seen" under the signal's id. The file is replaced atomically, so the hook
// never reads half a signal.

#include "common/EnumText.h"
#include "common/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace tavrin {

struct PauseSignal {
    enum class Tool { claude, codex };

    static constexpr Tool allTools[] = {Tool::claude, Tool::codex};
    // How long the hook hands the note on.
    static constexpr qint64 lifetimeSeconds = 7200;

    QString id; // upper-case hyphenated UUID
    QDateTime at;
    QDateTime until;
    QString text;

    bool operator==(const PauseSignal&) const = default;

    // "Claude Code" or "Codex".
    static QString displayName(Tool tool);
    // The agent's signal file: "pause.json" and "pause-codex.json" in the release build,
    // "pause-<tool>-<bundle identifier>.json" in any other (also "unbundled").
    static QString filePath(Tool tool);
    // The hook's delivery markers, beside the signal files.
    static QString seenFolder();

    // A new signal from `now` for two hours, telling the sessions, on `userName`'s behalf, the
    // limit is reached in about `minutes` (rounded to fives, at least 5; "soon" without) and,
    // with `resetsAt`, when the agent is free again.
    static PauseSignal make(Tool tool, std::optional<double> minutes, std::optional<QDateTime> resetsAt,
                            const QDateTime& now, const QString& userName);

    // Compact JSON: "id", "at", "until" (seconds since 1970 with fraction) and "text".
    QByteArray encode() const;
    // Absent unless the bytes are one such object.
    static std::optional<PauseSignal> decode(const QByteArray& bytes);

    // Replaces the file at `path` atomically, creating its folder.
    Result<void> write(const QString& path) const;
    // Removes the file; a missing one is fine and errors are not reported.
    static void clear(const QString& path);
    // Removes every entry of the marker folder not named in `keeping`, files and folders alike;
    // only in the release build, whose hook writes them. Errors are passed over.
    static void clearSeen(const QSet<QString>& keeping);
};

} // namespace tavrin

template <>
struct tavrin::EnumText<tavrin::PauseSignal::Tool> {
    static constexpr std::pair<PauseSignal::Tool, const char*> values[] = {{PauseSignal::Tool::claude, "claude"},
                                                                           {PauseSignal::Tool::codex, "codex"}};
};

#pragma once

// The store's watch of the coding agents' usage limits, and the parts of it other features
// reach: the save-and-pause signals, the notices, the free resets and the pace.
// A refresh reads Claude Code's limits
// file and (at most every five minutes unless forced) Codex's session logs on the I/O pool, puts
// both into claudeLimits and codexLimits, then runs one pipeline per tool, Claude first, then
// Codex: each stage sees that tool's fresh readings. The watch's own stages come first (the
// early-reset and saved-reset check, then the sample trail); features append theirs after them
// (warnings, outlook, alerts). Readings that are missing skip the tool's pipeline.
//
// Two refreshes may overlap; their stages then interleave at the awaits. Runs on the GUI thread.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Usage/FreeResets.h"
#include "Tavrin/Usage/LimitNotices.h"
#include "Tavrin/Usage/LimitResetCheck.h"
#include "Tavrin/Usage/LimitTrail.h"
#include "Tavrin/Usage/Pace.h"
#include "Tavrin/Usage/SaveAndPause.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrin {

class UsageStore;

class LimitWatch final {
public:
    // The tool names the pipeline hands its stages, and that keys and texts carry.
    static inline const QString claude = QStringLiteral("Claude");
    static inline const QString codex = QStringLiteral("Codex");
    // Codex's logs are read at most this often unless a refresh is forced.
    static constexpr qint64 codexReadSpacingSeconds = 300;

    // One stage of a tool's pipeline: its fresh readings, its name ("Claude" or "Codex") and the
    // time of the refresh.
    using Stage = std::function<QCoro::Task<>(ClaudeUsage::Limits limits, QString tool, QDateTime now)>;
    // Where the readings come from; tests give their own.
    struct Sources {
        std::function<std::optional<ClaudeUsage::Limits>(const QDateTime& now)> claude;
        std::function<std::optional<ClaudeUsage::Limits>(const QDateTime& now)> codex;
    };

    // Reads the limits file and ~/.codex/sessions.
    static Sources defaultSources();

    // `usage` must outlive the watch.
    explicit LimitWatch(UsageStore& usage, Sources sources = defaultSources());

    // Appends a stage to every tool's pipeline, run after those added before it.
    void addStage(const QString& name, Stage stage);
    // The names of the stages in the order they run.
    QStringList stageNames() const;

    QCoro::Task<> refresh(QDateTime now, bool force);

    // The recent samples of each window (ClaudeUsage::sampleKey); empty after launch.
    const ClaudeUsage::SampleTrails& samples() const { return m_samples; }
    // The trail of one reading of a tool; empty when it has none.
    std::vector<ClaudeUsage::Sample> trail(const ClaudeUsage::Reading& reading, const QString& tool) const;
    // When the last Codex read started.
    std::optional<QDateTime> codexReadAt() const { return m_codexReadAt; }

    // The pace of a tool's limits: the given ones, else the store's of that tool ("Codex" or
    // any other name for Claude), with the five-hour forecast of the sample trail.
    std::optional<ClaudeUsage::PaceReading> pace(const QString& tool, const std::optional<ClaudeUsage::Limits>& limits,
                                                 const QDateTime& now) const;
    // Whether the AI work that runs on the Claude subscription should hold back: maintenance on,
    // Claude as the provider without the subscription fallback, and a window at 90 % or more.
    bool claudeLimitTight() const;

    SaveAndPause& pause() { return m_pause; }
    LimitNotices& notices() { return m_notices; }
    FreeResets& freeResets() { return m_freeResets; }
    const FreeResets& freeResets() const { return m_freeResets; }

private:
    Q_DISABLE_COPY_MOVE(LimitWatch)

    struct NamedStage {
        QString name;
        Stage stage;
    };

    QCoro::Task<> runPipeline(std::optional<ClaudeUsage::Limits> limits, QString tool, QDateTime now);
    bool codexDue(const QDateTime& now, bool force) const;

    UsageStore& m_usage;
    Sources m_sources;
    SaveAndPause m_pause;
    LimitNotices m_notices;
    FreeResets m_freeResets;
    LimitResetCheck m_resetCheck;
    std::vector<NamedStage> m_stages;
    ClaudeUsage::SampleTrails m_samples;
    std::optional<QDateTime> m_codexReadAt;
};

} // namespace tavrin

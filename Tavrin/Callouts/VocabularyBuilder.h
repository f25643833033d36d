#pragma once

// The run that has the AI write the project vocabulary: 25 projects per call, three calls at
// a time, each group's answers saved before the next group starts, so that a cancel or a
// tight Claude limit keeps what is done. One run at a time, whoever starts it. GUI thread.

#include "Tavrin/Callouts/VocabProgress.h"
#include "Tavrin/Store/FolderCache.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin {

class CalloutStore;

class VocabularyBuilder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VocabularyBuilder)

public:
    explicit VocabularyBuilder(CalloutStore& callouts);
    ~VocabularyBuilder() override;

    const std::optional<VocabProgress>& vocabProgress() const { return m_progress; }
    bool vocabBuilding() const { return m_building; }
    bool vocabTaskRunning() const { return m_taskRunning; }
    qsizetype projectsWithVocabulary() const;
    qsizetype projectsWithoutVocabulary() const;

    // One run: `only` the given projects (whatever `force` says), else all with `force`, else
    // those without vocabulary; at most `maxBatches` calls of 25 projects.
    QCoro::Task<> buildProjectVocabulary(bool force, std::optional<QSet<QString>> only, qsizetype maxBatches);
    // The run of the background maintenance's tick: the projects still without vocabulary, at
    // most maintenanceBatches calls. Stopped by a cancel like every run.
    QCoro::Task<> buildForMaintenance();
    // The user's starts: one task at a time, which runs on by itself.
    void startVocabulary();
    void rebuildAllVocabulary();
    void rebuildVocabulary(const QString& projectPath);
    // Stops at the next group; the answers of the group under way are still saved.
    void cancelVocabulary();
    // Drops the vocabulary of projects no longer known.
    void pruneVocabulary();

Q_SIGNALS:
    // Progress or the running state changed.
    void changed();

private:
    void startTask(bool force, std::optional<QSet<QString>> only);
    QCoro::Task<> runTask(bool force, std::optional<QSet<QString>> only);
    QCoro::Task<> runGroup(std::vector<std::vector<FolderCache>> group, qsizetype firstIndex, QString model);
    bool stopAsked() const;
    // The closing status line: done, or waiting for the Claude limit; nothing after a cancel.
    void announceEnd();
    void finish();

    CalloutStore& m_callouts;
    std::optional<VocabProgress> m_progress;
    bool m_building = false;
    bool m_cancelRequested = false;
    bool m_taskRunning = false;
    std::stop_source m_stop;
};

} // namespace tavrin

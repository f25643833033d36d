#pragma once

// The store's side of the taste calibration: which projects may be shown in a pair, how each
// is described and scored, and recording the user's answers. Projects are keyed by their
// folder path, as in taste.json. The store keeps the calibration it last loaded or recorded
// (`taste`); every answer writes the whole file again with the anchors of all answers so far,
// which the evaluation prompts read for each new rating.
//
// Answers are taken in the order given: the calibration in memory changes at once, and one
// save at a time writes its latest state, so a quick run of answers never loses one. A save
// that fails shows on the status line.

#include "Tavrin/Analyses/TasteCalibration.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;
struct FolderCache;

struct CalibrationState {
    std::optional<TasteCalibration> taste; // absent until loaded or recorded
};

class CalibrationStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalibrationStore)

public:
    // Answers needed before the anchors are written.
    static constexpr int minComparisons = 15;

    explicit CalibrationStore(WibbeltStore& store, QObject* parent = nullptr);
    ~CalibrationStore() override;

    const CalibrationState& state() const { return m_state; }
    const std::optional<TasteCalibration>& taste() const { return m_state.taste; }

    // Over the store's cached projects, in cache order.
    QStringList calibrationCandidates() const;
    QHash<QString, TasteCalibration::About> calibrationAbout() const;
    QHash<QString, int> calibrationScores() const;
    // The same over given rows: not retired, and with the owner's intent or a vision.
    static QStringList candidatesOf(const std::vector<FolderCache>& rows);
    // Display name, and the intent, else the vision, else the AI's note; the first row of a path wins.
    static QHash<QString, TasteCalibration::About> aboutOf(const std::vector<FolderCache>& rows);
    // The demand score, else the score's impact, else the report's; a later row of a path wins.
    static QHash<QString, int> scoresOf(const std::vector<FolderCache>& rows);

    // Reads taste.json when no calibration is loaded yet (a missing or broken file gives an
    // empty one); a second caller during the read waits for the same one.
    QCoro::Task<> loadTaste();
    // Appends the answer (now), renders the anchors afresh and saves the file.
    QCoro::Task<> recordComparison(QString a, QString b, QString winner);
    // Writes an empty calibration: no answers, no anchors.
    QCoro::Task<> deleteAllComparisons();

    // A load or a save is under way.
    bool busy() const { return m_loading || m_saving; }

Q_SIGNALS:
    // The calibration in memory (taste()) changed.
    void tasteChanged();
    // The read of loadTaste() has ended.
    void tasteLoaded();

private:
    // Adds the answers waiting for a loaded calibration, then saves.
    QCoro::Task<> takePendingAnswers();
    void setTaste(TasteCalibration taste);
    // Writes the calibration as it stands; a save under way writes again when it ends.
    QCoro::Task<> saveTaste();

    WibbeltStore& m_store;
    CalibrationState m_state;
    std::vector<TasteCalibration::Comparison> m_pending;
    bool m_loading = false;
    bool m_saving = false;
    bool m_saveAgain = false;
};

} // namespace tavrin

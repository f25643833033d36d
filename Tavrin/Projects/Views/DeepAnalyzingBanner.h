#pragma once

// Shown while a project's deep analysis runs: a spinner, "Deep analysis running…" and the
// agent's latest progress line for the project (at most two lines), or a fixed explanation
// while it has reported none.

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <optional>

namespace tavrin {

class AnalysisReading;
class KitLabel;

class DeepAnalyzingBanner final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeepAnalyzingBanner)
public:
    explicit DeepAnalyzingBanner(std::optional<QUuid> projectId = std::nullopt, QWidget* parent = nullptr);

    void setProjectId(std::optional<QUuid> projectId);
    // The progress lines of every running deep analysis, by project.
    void setProgress(const QHash<QUuid, QString>& progress);
    // Follows the analyses' progress lines from now on.
    void follow(const AnalysisReading& analyses);

    QString liveLine() const;

private:
    void showLine();

    std::optional<QUuid> m_projectId;
    QHash<QUuid, QString> m_progress;
    KitLabel* m_line;
};

} // namespace tavrin

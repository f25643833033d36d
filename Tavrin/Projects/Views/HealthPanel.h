#pragma once

// The report's health card: "Health score", the overall score out of 100 and one bar per part
// of its breakdown.

#include "Tavrin/Records/Report/ReEntryReport.h"

#include <QWidget>

namespace tavrin {

class KitLabel;

class HealthPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HealthPanel)
public:
    explicit HealthPanel(const ReEntryReport& report, QWidget* parent = nullptr);

    QString scoreText() const;

private:
    KitLabel* m_score;
};

} // namespace tavrin

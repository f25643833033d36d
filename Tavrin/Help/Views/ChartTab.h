#pragma once

// The chart: how many features the user has discovered, the rank when ranks are shown, and
// every feature as a chip under its area; a picked chip shows that feature's row.

#include "PelorKit/PelorLibrary.h"
#include "Tavrin/Help/Views/FeatureRow.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavrin {

class PelorProgress;

class ChartTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartTab)

public:
    ChartTab(const PelorLibrary& library, PelorProgress& progress, FeatureRow::Navigate navigate,
             QWidget* parent = nullptr);

    const std::optional<QString>& picked() const { return m_picked; }

private:
    void refresh();
    QWidget* header();
    QWidget* area(const PelorRegister::Area& area, const std::vector<PelorRegister::Feature>& features);
    void pick(const QString& feature);

    const PelorLibrary& m_library;
    PelorProgress& m_progress;
    FeatureRow::Navigate m_navigate;
    std::optional<QString> m_picked;
    QVBoxLayout* m_parts;
};

} // namespace tavrin

#pragma once

// The line above the report while a full analysis runs ("Re-analyzing everything · Potential")
// and for three minutes after it finished. A running analysis wins over a finished one. Pure.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct AnalysisBanner {
    // How long the confirmation of a finished analysis stays.
    static constexpr qint64 confirmSeconds = 180;

    bool running = false; // a spinner and "takes a few minutes"; otherwise a green check
    QString text;

    static std::optional<AnalysisBanner> of(const std::optional<QString>& step, const std::optional<QDateTime>& doneAt,
                                            const QDateTime& now);
    bool operator==(const AnalysisBanner&) const = default;
};

} // namespace tavrin

#pragma once

// A project's steering verdict as a small coloured square with the verdict's symbol; without a
// verdict, the same square as a dashed outline. Its side is plain points, not scaled.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace tavrin {

class VerdictGlyph final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VerdictGlyph)
public:
    explicit VerdictGlyph(std::optional<PortfolioDecision::Verdict> verdict, double side, QWidget* parent = nullptr);

    std::optional<PortfolioDecision::Verdict> verdict() const { return m_verdict; }
    void setVerdict(std::optional<PortfolioDecision::Verdict> verdict);

    QSize sizeHint() const override;

    // The glyph drawn into `square`, for painters that draw it without a widget (list rows).
    static void paint(QPainter& painter, const QRectF& square, std::optional<PortfolioDecision::Verdict> verdict,
                      const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<PortfolioDecision::Verdict> m_verdict;
    double m_side;
};

} // namespace tavrin

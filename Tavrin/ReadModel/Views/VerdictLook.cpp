/*
 * Maps each verdict to a system colour and a symbol name, and builds the row mark from those same
 * two functions, so the mark follows any change to them.
 */
#include "Tavrin/ReadModel/Views/VerdictLook.h"

#include "Tavrin/DesignKit/Color.h"

namespace tavrin::VerdictLook {

QColor color(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Weiter:
        return Color::systemGreen();
    case Verdict::Park:
        return Color::systemOrange();
    case Verdict::Stopp:
        return Color::systemRed();
    case Verdict::Merge:
        break;
    }
    // Merge leaves the switch and lands here, as would a value outside the enum, so every path
    // returns a colour.
    return Color::systemPurple();
}

QString symbol(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Weiter:
        return QStringLiteral("play.fill");
    case Verdict::Park:
        return QStringLiteral("pause.fill");
    case Verdict::Stopp:
        return QStringLiteral("stop.fill");
    case Verdict::Merge:
        break;
    }
    return QStringLiteral("arrow.triangle.merge");
}

QString label(Verdict verdict)
{
    return PortfolioDecision::label(verdict);
}

RowMark mark(std::optional<Verdict> verdict)
{
    return verdict ? RowMark::badge(symbol(*verdict), color(*verdict)) : RowMark::outline();
}

} // namespace tavrin::VerdictLook

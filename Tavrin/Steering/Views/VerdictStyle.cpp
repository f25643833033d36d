/*
 * Gives each verdict a fixed colour and a one-character glyph. The switches have no default, and
 * Merge breaks out to the return at the end, so every path yields a value while a compiler can
 * still warn about a verdict that has no case.
 */
#include "Tavrin/Steering/Views/VerdictStyle.h"

namespace tavrin::VerdictStyle {

QColor color(PortfolioDecision::Verdict verdict)
{
    switch (verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return QColor(0x34, 0xC7, 0x59);
    case PortfolioDecision::Verdict::Park:
        return QColor(0xFF, 0x95, 0x00);
    case PortfolioDecision::Verdict::Stopp:
        return QColor(0xFF, 0x3B, 0x30);
    case PortfolioDecision::Verdict::Merge:
        break;
    }
    return QColor(0xAF, 0x52, 0xDE);
}

QString glyph(PortfolioDecision::Verdict verdict)
{
    switch (verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return QStringLiteral("▶");
    case PortfolioDecision::Verdict::Park:
        return QStringLiteral("‖");
    case PortfolioDecision::Verdict::Stopp:
        return QStringLiteral("■");
    case PortfolioDecision::Verdict::Merge:
        break;
    }
    return QStringLiteral("⤲");
}

QString undecidedGlyph()
{
    return QStringLiteral("○");
}

} // namespace tavrin::VerdictStyle

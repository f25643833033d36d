#pragma once

// The mark at a row's left: a verdict's glyph, a status dot of some colour, or the dashed glyph
// of a row still undecided.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QColor>

#include <variant>

namespace tavrin {

class RowMark final {
public:
    struct Undecided {
        bool operator==(const Undecided&) const = default;
    };

    static RowMark verdict(PortfolioDecision::Verdict verdict) { return RowMark(verdict); }
    static RowMark status(const QColor& color) { return RowMark(color); }
    static RowMark undecided() { return RowMark(Undecided{}); }

    const PortfolioDecision::Verdict* verdictValue() const { return std::get_if<PortfolioDecision::Verdict>(&m_value); }
    const QColor* statusColor() const { return std::get_if<QColor>(&m_value); }
    bool isUndecided() const { return std::holds_alternative<Undecided>(m_value); }

    bool operator==(const RowMark& other) const { return m_value == other.m_value; }

private:
    using Value = std::variant<PortfolioDecision::Verdict, QColor, Undecided>;
    explicit RowMark(Value value) : m_value(std::move(value)) {}

    Value m_value;
};

} // namespace tavrin

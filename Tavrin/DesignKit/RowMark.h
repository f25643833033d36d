#pragma once

// The mark at a row's left: a verdict's glyph, a status dot of some colour, the dashed glyph of
// a row still undecided, or a symbol of the icon table in the quiet text colour (a flag). A
// symbol stands for the whole line and is centred beside its texts; the others belong to the
// title's line. The mark is decoration: assistive technology hears the row's texts.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QColor>
#include <QString>

#include <variant>

namespace tavrin {

class RowMark final {
public:
    struct Undecided {
        bool operator==(const Undecided&) const = default;
    };
    struct Symbol {
        QString name;
        bool operator==(const Symbol&) const = default;
    };

    static RowMark verdict(PortfolioDecision::Verdict verdict) { return RowMark(verdict); }
    static RowMark status(const QColor& color) { return RowMark(color); }
    static RowMark undecided() { return RowMark(Undecided{}); }
    static RowMark symbol(QString name) { return RowMark(Symbol{std::move(name)}); }

    const PortfolioDecision::Verdict* verdictValue() const { return std::get_if<PortfolioDecision::Verdict>(&m_value); }
    const QColor* statusColor() const { return std::get_if<QColor>(&m_value); }
    bool isUndecided() const { return std::holds_alternative<Undecided>(m_value); }
    // The symbol's name; null for the other marks.
    const QString* symbolName() const
    {
        const auto* symbol = std::get_if<Symbol>(&m_value);
        return symbol ? &symbol->name : nullptr;
    }

    bool operator==(const RowMark& other) const { return m_value == other.m_value; }

private:
    using Value = std::variant<PortfolioDecision::Verdict, QColor, Undecided, Symbol>;
    explicit RowMark(Value value) : m_value(std::move(value)) {}

    Value m_value;
};

} // namespace tavrin

#pragma once

// The mark at a row's left: a badge (a rounded square of a colour with a symbol on it), its
// dashed outline where the row has nothing to show there yet, a status dot of some colour, or a
// symbol of the icon table in the quiet text colour (a flag), a picture, which takes the
// place its own size asks (the speaker beside a message), or the turning ring of work under way
// (the list turns it while it shows). A symbol stands for the whole line and
// is centred beside its texts; the others belong to the title's line. Any of them may be drawn
// faded, standing back where it cannot be used (a box that can never be ticked). The mark is
// decoration: assistive technology hears the row's texts.

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <variant>

namespace tavrin {

class RowMark final {
public:
    struct Badge {
        QString symbol;
        QColor color;
        bool operator==(const Badge&) const = default;
    };
    struct Outline {
        bool operator==(const Outline&) const = default;
    };
    struct Symbol {
        QString name;
        bool operator==(const Symbol&) const = default;
    };

    struct Busy {
        bool operator==(const Busy&) const = default;
    };

    struct Picture {
        QImage image; // its device pixel ratio gives its size in points
        bool operator==(const Picture&) const = default;
    };

    static RowMark badge(QString symbol, const QColor& color) { return RowMark(Badge{std::move(symbol), color}); }
    static RowMark outline() { return RowMark(Outline{}); }
    static RowMark status(const QColor& color) { return RowMark(color); }
    static RowMark symbol(QString name) { return RowMark(Symbol{std::move(name)}); }
    static RowMark picture(QImage image) { return RowMark(Picture{std::move(image)}); }
    static RowMark busy() { return RowMark(Busy{}); }

    const Badge* badgeValue() const { return std::get_if<Badge>(&m_value); }
    bool isOutline() const { return std::holds_alternative<Outline>(m_value); }
    bool isBusy() const { return std::holds_alternative<Busy>(m_value); }
    const QColor* statusColor() const { return std::get_if<QColor>(&m_value); }
    // The symbol's name; null for the other marks.
    const QString* symbolName() const
    {
        const auto* symbol = std::get_if<Symbol>(&m_value);
        return symbol ? &symbol->name : nullptr;
    }

    const QImage* pictureValue() const
    {
        const auto* picture = std::get_if<Picture>(&m_value);
        return picture ? &picture->image : nullptr;
    }

    // The same mark drawn at `opacity`, from 0 (unseen) to 1 (as it is).
    RowMark faded(double opacity) const
    {
        RowMark copy = *this;
        copy.m_opacity = std::clamp(opacity, 0.0, 1.0);
        return copy;
    }
    double opacity() const { return m_opacity; }

    bool operator==(const RowMark& other) const { return m_value == other.m_value && m_opacity == other.m_opacity; }

private:
    using Value = std::variant<Badge, Outline, QColor, Symbol, Picture, Busy>;
    explicit RowMark(Value value) : m_value(std::move(value)) {}

    Value m_value;
    double m_opacity = 1;
};

} // namespace tavrin

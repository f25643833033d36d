#pragma once

// How far the sender's text or picture is: under way, failed, nothing to be made (each with
// its status line) or done.

#include <QString>

namespace tavrin {

struct MirevoStep {
    enum class Kind { working, failed, none, ready };

    Kind kind = Kind::ready;
    QString line;

    static MirevoStep working(QString line) { return {Kind::working, std::move(line)}; }
    static MirevoStep failed(QString line) { return {Kind::failed, std::move(line)}; }
    static MirevoStep none(QString line) { return {Kind::none, std::move(line)}; }
    static MirevoStep ready() { return {}; }

    bool is(Kind other) const { return kind == other; }
    // "ready", or the kind followed by its line in parentheses and double quotes.
    QString described() const;

    bool operator==(const MirevoStep&) const = default;
};

} // namespace tavrin

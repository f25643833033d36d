#pragma once

// One block of a README as the report's README panel shows it: a heading of three levels, a
// bullet item, a code block or a paragraph. Bullet and paragraph texts are still Markdown
// (their inline styling is the renderer's); headings and code are shown verbatim.

#include <QString>

namespace tavrin {

struct ReadmeBlock {
    enum class Kind { heading1, heading2, heading3, bullet, paragraph, code };

    Kind kind = Kind::paragraph;
    QString text;

    bool operator==(const ReadmeBlock&) const = default;
};

} // namespace tavrin

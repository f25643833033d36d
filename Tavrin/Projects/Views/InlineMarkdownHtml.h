#pragma once

// One line of Markdown as the rich text a label shows: Qt's Markdown support reads its inline
// styling (strong, emphasis, code, strike-through, links); images become their alternative
// text, since drawing one reads the file it names (a README naming /dev/zero or a named pipe
// would hold the window); raw HTML stays text. The text takes the label's own font.

#include <QString>

namespace tavrin {

QString inlineMarkdownHtml(const QString& markdown);

} // namespace tavrin

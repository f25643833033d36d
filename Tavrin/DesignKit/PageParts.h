#pragma once

// Small pieces of a detail page that several pages share: a section stack and a caption.

class QString;
class QVBoxLayout;

namespace tavrin {

class KitLabel;

namespace PageParts {

// A leading-aligned stack of the page, added to `page`, with its own spacing.
QVBoxLayout* section(QVBoxLayout* page, int spacing);
// The small grey label over a quotation ("Last request", "Reply 2 minutes ago").
KitLabel* caption(const QString& text);

} // namespace PageParts

} // namespace tavrin

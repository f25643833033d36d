#pragma once

// Small pieces the session page and its send section share.

class QString;
class QVBoxLayout;

namespace tavrin {

class KitLabel;

namespace SessionPageParts {

// A leading-aligned stack of the page, added to `page`, with its own spacing.
QVBoxLayout* section(QVBoxLayout* page, int spacing);
// The small grey label over a quotation ("Last request", "Reply 2 minutes ago").
KitLabel* caption(const QString& text);

} // namespace SessionPageParts

} // namespace tavrin

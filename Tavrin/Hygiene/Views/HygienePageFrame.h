#pragma once

// The frame the permission pages share: a row of buttons (the page's own at the left, its
// check at the right), the page's parts in a column below it, and the detail page's header
// over all of it, filling the page.

#include <QString>

class QVBoxLayout;
class QWidget;

namespace tavrin {

class DetailPage;
class LinkButton;

struct HygienePageFrame {
    DetailPage* page;
    QVBoxLayout* column; // the parts go here, under the buttons
};

HygienePageFrame hygienePageFrame(QWidget& owner, const QString& title, LinkButton* check, QWidget* leading = nullptr);
// "Check" before the first report, "Check Again" after it; not while a check runs.
void showCheck(LinkButton& check, bool hasReport, bool scanning);

} // namespace tavrin

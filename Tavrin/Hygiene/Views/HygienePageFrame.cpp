/*
 * Assembles the shared page scaffold on a widget the caller passes in, and sets the check button's
 * caption and enabled state from the scan's state.
 */
#include "Tavrin/Hygiene/Views/HygienePageFrame.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/LinkButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

HygienePageFrame hygienePageFrame(QWidget& owner, const QString& title, LinkButton* check, QWidget* leading)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* buttons = new QHBoxLayout;
    if (leading)
        buttons->addWidget(leading);
    // Added even without a leading widget, so the check button stays at the right edge.
    buttons->addStretch();
    buttons->addWidget(check);
    column->addLayout(buttons);
    auto* page = new DetailPage(QString(), title, std::nullopt, content);
    // The owner must not have a layout yet, as Qt refuses to install a second one.
    auto* layout = new QVBoxLayout(&owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return {page, column};
}

void showCheck(LinkButton& check, bool hasReport, bool scanning)
{
    check.setText(hasReport ? QStringLiteral("Check Again") : QStringLiteral("Check"));
    check.setEnabled(!scanning);
}

} // namespace tavrin

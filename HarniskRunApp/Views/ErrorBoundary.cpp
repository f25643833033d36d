/*
 * Stacks an error overlay on top of the wrapped content, attaching it as soon as a kit is
 * available.
 */
#include "HarniskRunApp/Views/ErrorBoundary.h"

#include "HarniskRunApp/HarniskRunApp.h"
#include "HarniskRunApp/Views/ErrorOverlay.h"

#include <QVBoxLayout>

namespace tavrin::runapp {

ErrorBoundary::ErrorBoundary(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the content a child of the boundary, which then deletes it.
    layout->addWidget(content);
    attachOverlay();
}

void ErrorBoundary::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the overlay, so its size is kept in step by hand.
    if (m_overlay)
        m_overlay->setGeometry(rect());
}

void ErrorBoundary::showEvent(QShowEvent* event)
{
    attachOverlay();
    QWidget::showEvent(event);
}

// Called at construction and at each show; once an overlay exists, further calls do nothing, so
// there is never a second one.
void ErrorBoundary::attachOverlay()
{
    HarniskRunApp* kit = HarniskRunApp::shared();
    if (m_overlay || !kit)
        return;
    // Outside the layout, over the content.
    m_overlay = new ErrorOverlay(kit->observer(), this);
    m_overlay->setGeometry(rect());
}

ErrorBoundary* harniskErrorBoundary(QWidget* content, QWidget* parent)
{
    return new ErrorBoundary(content, parent);
}

} // namespace tavrin::runapp

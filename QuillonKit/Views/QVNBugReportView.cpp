/*
 * Wraps a single wizard and its draft in a plain widget.
 */
#include "QuillonKit/Views/QVNBugReportView.h"

#include <QVBoxLayout>

namespace tavrin::quillon {

QVNBugReportView::QVNBugReportView(QVNBugReportWizard::Actions actions, QWidget* parent) : QWidget(parent)
{
    // The wizard offers a capture button only where its handler is set, so clearing both removes
    // the buttons even if the caller filled them in.
    actions.requestScreenshot = {};
    actions.requestRecording = {};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_wizard = new QVNBugReportWizard(new QVNBugDraft(this), std::move(actions), this);
    layout->addWidget(m_wizard);
    connect(m_wizard, &QVNBugReportWizard::closeRequested, this, &QVNBugReportView::closeRequested);
}

} // namespace tavrin::quillon

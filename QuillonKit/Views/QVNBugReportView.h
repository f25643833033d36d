#pragma once

// The bug report wizard on its own, over a draft of its own and without capture actions: what a
// host shows when it has no presenter. `closeRequested` passes the wizard's wish on.

#include "QuillonKit/Views/QVNBugReportWizard.h"

#include <QWidget>

namespace tavrin::quillon {

class QVNBugReportView final : public QWidget {
    Q_OBJECT

public:
    explicit QVNBugReportView(QVNBugReportWizard::Actions actions = {}, QWidget* parent = nullptr);
    QVNBugReportWizard* wizard() const { return m_wizard; }

Q_SIGNALS:
    void closeRequested();

private:
    QVNBugReportWizard* m_wizard = nullptr;
};

} // namespace tavrin::quillon

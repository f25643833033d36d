#pragma once

// "Reporting as <handle>" in the report forms, so the tester sees under which name reports go
// out. Empty while no verified handle is known; follows the access model.

#include "QuillonKit/Access/QVNAccessModel.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tavrin::quillon {

class QVNReportingAsLine final : public QWidget {
    Q_OBJECT
public:
    explicit QVNReportingAsLine(QVNAccessModel& access, QWidget* parent = nullptr);

    QString lineText() const;

private:
    void follow();

    QPointer<QVNAccessModel> m_access;
    QWidget* m_glyph;
    QLabel* m_text;
};

} // namespace tavrin::quillon

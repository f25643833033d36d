/*
 * Shows the access model's current handle as a small line with a glyph, filled once at
 * construction and again on each handleChanged.
 */
#include "QuillonKit/Views/Overlay/QVNReportingAsLine.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/OverlayGlyphLabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrin::quillon {

QVNReportingAsLine::QVNReportingAsLine(QVNAccessModel& access, QWidget* parent)
    : QWidget(parent), m_access(&access), m_glyph(nullptr), m_text(kitLook::label(kitLook::TextStyle::caption, this))
{
    setObjectName(QStringLiteral("qvn_reporting_as"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    kitLook::setSecondary(m_text);
    // The glyph takes the label's text colour as it stands here, so setSecondary() has to come
    // first.
    m_glyph = new OverlayGlyphLabel(OverlayGlyph::person, m_text->palette().color(QPalette::WindowText), 12, this);
    row->addWidget(m_glyph);
    row->addWidget(m_text, 1);
    connect(&access, &QVNAccessModel::handleChanged, this, &QVNReportingAsLine::follow);
    // The signal tells only of later changes; a handle already known is picked up here.
    follow();
}

QString QVNReportingAsLine::lineText() const
{
    return m_text->text();
}

void QVNReportingAsLine::follow()
{
    // m_access turns null when the model is destroyed, so the pointer is passed to a static
    // function and not dereferenced here.
    const std::optional<QString> handle = QVNAccessModel::handleOf(m_access);
    m_text->setText(handle ? QVNL10n::text(u"Reporting as ", u"Du meldest als ") + *handle : QString());
    // Without a handle the line is empty; its children hide, never the line itself.
    m_glyph->setVisible(handle.has_value());
    m_text->setVisible(handle.has_value());
}

} // namespace tavrin::quillon

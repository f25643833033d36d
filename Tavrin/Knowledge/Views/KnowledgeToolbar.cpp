/*
 * Builds the row of search field, scan status and scan menu, and switches the status between a
 * running scan and the capability count. The clear button is handled here, while a scan is merely
 * requested: the menu emits a signal, and the row changes when the owner calls showScan. The text
 * of the search field is read by the owner through query().
 */
#include "Tavrin/Knowledge/Views/KnowledgeToolbar.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace tavrin {

namespace {

// Colour and pixel ratio are read once, at the call, and are fixed in the pixmap from then on.
QIcon symbol(const QString& name, const QColor& color, const QWidget* widget)
{
    return QIcon(Icons::pixmap(name, 16, color, widget->devicePixelRatioF()));
}

} // namespace

KnowledgeToolbar::KnowledgeToolbar(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);

    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("knowledgeSearch"));
    m_query->setPlaceholderText(QStringLiteral("Fastlane, Logging, Expo, CI…"));
    m_query->setMinimumWidth(280); // the whole placeholder, at least the 220 it needs
    m_query->addAction(symbol(QStringLiteral("magnifyingglass"), Color::secondary(palette()), this),
                       QLineEdit::LeadingPosition);
    m_clear = m_query->addAction(symbol(QStringLiteral("xmark.circle.fill"), Color::secondary(palette()), this),
                                 QLineEdit::TrailingPosition);
    m_clear->setText(QStringLiteral("Clear search"));
    m_clear->setToolTip(QStringLiteral("Clear Search"));
    // The field starts empty and textChanged fires only on a change, so the button has to be
    // hidden by hand here.
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, m_query, &QLineEdit::clear);
    // textChanged also fires for text set from code and for clear() itself, so the button goes
    // away after its own click.
    connect(m_query, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    row->addWidget(m_query);
    row->addStretch(1);

    m_busy = BusyMark::ring(12, this);
    m_status = new KitLabel(QString(), this);
    m_status->setObjectName(QStringLiteral("knowledgeScanStatus"));
    m_status->style(TextStyle::caption).maxLines(1);
    row->addWidget(m_busy);
    row->addWidget(m_status);

    m_scan = new QToolButton(this);
    m_scan->setObjectName(QStringLiteral("knowledgeScanMenu"));
    m_scan->setText(QStringLiteral("Scan Knowledge"));
    m_scan->setIcon(symbol(QStringLiteral("brain.head.profile"), palette().color(QPalette::ButtonText), this));
    m_scan->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_scan->setAutoRaise(true);
    // A click opens the menu at once; the button has no action of its own, so a scan starts only
    // from one of the two entries.
    m_scan->setPopupMode(QToolButton::InstantPopup);
    m_scan->setToolTip(QStringLiteral("Scans the changed projects (Fastlane/CI/Expo/Logging) and rebuilds the "
                                      "knowledge index — or forces everything"));
    // QToolButton::setMenu does not take ownership, so the button is made the parent to have the
    // menu deleted with it.
    auto* menu = new QMenu(m_scan);
    menu->addAction(QStringLiteral("Scan Changed"), this, [this] { Q_EMIT scanRequested(false); });
    menu->addAction(QStringLiteral("Rescan Everything (Force)"), this, [this] { Q_EMIT scanRequested(true); });
    m_scan->setMenu(menu);
    row->addWidget(m_scan);
}

// The constructor leaves the status text empty, so the owner calls this once at the start and
// again at each change. Both branches set colour and text, so nothing of the former state stays
// behind.
void KnowledgeToolbar::showScan(bool scanning, const std::optional<QString>& project, qint64 capabilities)
{
    m_busy->setVisible(scanning);
    m_scan->setEnabled(!scanning);
    if (scanning) {
        m_status->color(Color::systemOrange());
        m_status->setText(project.value_or(QStringLiteral("scanning…")));
    } else {
        m_status->tone(KitLabel::Tone::secondary);
        m_status->setText(QString::number(capabilities) + QStringLiteral(" capabilities"));
    }
}

} // namespace tavrin

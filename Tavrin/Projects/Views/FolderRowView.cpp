#include "Tavrin/Projects/Views/FolderRowView.h"

#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/MiddleCutLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

FolderRowView::FolderRowView(const watchedFolders::FolderRow& row, const QColor& accent, QWidget* parent)
    : QWidget(parent),
      m_accent(accent),
      m_symbol(new SymbolIcon(row.symbol, 20)),
      m_name(new KitLabel),
      m_path(new MiddleCutLabel(row.path, TextStyle::caption)),
      m_count(new KitLabel),
      m_advisor(new QCheckBox(QStringLiteral("Advisor may send this folder’s rules and paths to the AI"))),
      m_switch(new QCheckBox),
      m_remove(new ActionIcon(QStringLiteral("minus"), QStringLiteral("Remove from Watched Folders"), false))
{
    m_name->style(TextStyle::body, QFont::Medium).wrapping(); // a long folder name takes a second line
    Color::setTextColor(m_path, Color::secondary(m_path->palette()));
    m_count->style(TextStyle::caption2).tone(KitLabel::Tone::secondary);
    liveReachArea::consent(m_advisor); // sends the folder's rules and paths to an AI
    m_advisor->setToolTip(
        QStringLiteral("Off for client folders: Tavrin still shows the cleanup package, the advisor stays out."));

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_name);
    texts->addWidget(m_path);
    texts->addWidget(m_count);
    texts->addLayout(paneParts::wrappingSwitch(m_advisor, TextStyle::caption2, true));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(10);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addWidget(m_switch, 0, Qt::AlignVCenter);
    // In sight, not only under the right mouse button or the Delete key.
    layout->addWidget(m_remove, 0, Qt::AlignVCenter);

    // The store flips the stored flag; the switch's own new state is not what counts.
    connect(m_switch, &QCheckBox::toggled, this, [this] { Q_EMIT switchFlipped(m_row.id); });
    connect(m_advisor, &QCheckBox::toggled, this, [this](bool allowed) { Q_EMIT advisorChanged(m_row.id, allowed); });
    connect(m_remove, &ActionIcon::clicked, this, [this] { Q_EMIT removeRequested(m_row.id); });
    display(row);
}

void FolderRowView::display(const watchedFolders::FolderRow& row)
{
    m_row = row;
    m_symbol->setSymbol(row.symbol);
    if (row.enabled)
        m_symbol->setColor(m_accent);
    else
        m_symbol->setTone(KitLabel::Tone::secondary);
    m_name->setText(row.name);
    m_path->setText(row.path);
    m_count->setText(row.countLine.value_or(QString()));
    m_count->setVisible(row.countLine.has_value());
    paneParts::show(*m_advisor, row.advisorAllowed);
    paneParts::show(*m_switch, row.enabled);
    m_switch->setAccessibleName(QStringLiteral("Watch ") + row.name);
    m_remove->setAccessibleName(QStringLiteral("Remove ") + row.name + QStringLiteral(" from Watched Folders"));
}

} // namespace tavrin

/*
 * Fills a fixed-width scroll panel with one node of the graph. inspect builds a fresh content
 * widget each time, has addTitle and addLinks append to its column and hands it to the scroll
 * area, so no widget is updated in place. The panel keeps neither the graph nor the node; its
 * buttons carry copies of ids and report clicks through nodeSelected and openProject, leaving the
 * change of selection to whoever listens.
 */
#include "Tavrin/Brain/Views/BrainInspector.h"

#include "Tavrin/Brain/Views/BrainStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QPixmap dot(const QColor& color, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels, so this fill has to come before the drawing; without it
    // the corners round the disc would show noise.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, size, size));
    return pixmap;
}

QLabel* secondary(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setWordWrap(true);
    return label;
}

} // namespace

BrainInspector::BrainInspector(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("brainInspector"));
    setFixedWidth(panelWidth);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The bar stays even when nothing scrolls, so the width left for wrapped text is the same for
    // short and long content.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// count is used only where the inspected node is itself the theme or technology: a theme with 3
// links of that kind reads "3 projects in this theme", while a project's themes are headed
// "Themes". There is no default case, so the compiler can warn when an edge kind is added without
// a heading.
QString BrainInspector::heading(BrainGraph::EdgeKind kind, BrainGraph::NodeKind inspected, qsizetype count)
{
    switch (kind) {
    case BrainGraph::EdgeKind::Thema:
        return inspected == BrainGraph::NodeKind::Thema
            ? QString::number(count) + QStringLiteral(" projects in this theme")
            : QStringLiteral("Themes");
    case BrainGraph::EdgeKind::Resonanz:
        return QStringLiteral("Overlaps with");
    case BrainGraph::EdgeKind::Merge:
        return QStringLiteral("Merge with");
    case BrainGraph::EdgeKind::Technik:
        return inspected == BrainGraph::NodeKind::Technik
            ? QString::number(count) + QStringLiteral(" projects use this")
            : QStringLiteral("Technology");
    case BrainGraph::EdgeKind::Idee:
        return inspected == BrainGraph::NodeKind::Idee ? QStringLiteral("Fits") : QStringLiteral("Related ideas");
    }
    return {};
}

void BrainInspector::inspect(const BrainGraph& graph, const BrainGraph::Node& node)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    addTitle(column, node);
    addLinks(column, graph, node);
    column->addStretch();
    // The layout has to be installed before this call, since a widget given its layout only
    // afterwards would stay invisible. The scroll area also takes ownership of content, which had
    // no parent until now.
    setWidget(content); // the former content goes
}

void BrainInspector::addTitle(QVBoxLayout* column, const BrainGraph::Node& node)
{
    // Works because inspect created the column on its content widget; labels and buttons parented
    // here go away with it.
    QWidget* content = column->parentWidget();
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* marker = new QLabel(content);
    marker->setPixmap(dot(BrainStyle::color(node), 10));
    auto* title = new QLabel(node.title, content);
    title->setObjectName(QStringLiteral("brainInspectorTitle"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    title->setWordWrap(true);
    titleRow->addWidget(marker);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    QLabel* status = secondary(
        BrainStyle::status(node) + (node.subtitle ? QStringLiteral(" · ") + *node.subtitle : QString()), content);
    status->setObjectName(QStringLiteral("brainInspectorStatus"));
    column->addWidget(status);
    if (node.projectId) {
        auto* open = new QPushButton(QStringLiteral("Open Project"), content);
        open->setObjectName(QStringLiteral("brainOpenProject"));
        // The id is copied into the handler, since node belongs to the graph and may be gone when
        // the button is pressed.
        connect(open, &QPushButton::clicked, this, [this, id = *node.projectId] { Q_EMIT openProject(id); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
}

void BrainInspector::addLinks(QVBoxLayout* column, const BrainGraph& graph, const BrainGraph::Node& node)
{
    QWidget* content = column->parentWidget();
    const auto links = graph.neighbours(node.id);
    if (links.empty()) {
        column->addWidget(secondary(QStringLiteral("No links."), content));
        return;
    }
    // This list sets the order of the sections and is the complete set shown: a kind left out of
    // it would have its links silently dropped.
    for (const BrainGraph::EdgeKind kind :
         {BrainGraph::EdgeKind::Thema, BrainGraph::EdgeKind::Resonanz, BrainGraph::EdgeKind::Merge,
          BrainGraph::EdgeKind::Technik, BrainGraph::EdgeKind::Idee}) {
        std::vector<BrainGraph::Node> group;
        for (const auto& [linked, edge] : links) {
            if (edge.kind == kind)
                group.push_back(linked);
        }
        if (group.empty())
            continue;
        auto* section = new QVBoxLayout;
        section->setSpacing(6);
        QLabel* title = secondary(heading(kind, node.kind, qsizetype(group.size())), content);
        title->setObjectName(QStringLiteral("brainInspectorHeading"));
        section->addWidget(title);
        for (const BrainGraph::Node& linked : group) {
            auto* link = new QToolButton(content);
            link->setObjectName(QStringLiteral("brainInspectorLink"));
            link->setAutoRaise(true);
            link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            link->setIcon(QIcon(dot(BrainStyle::color(linked), 7)));
            link->setText(linked.title);
            // All link buttons share one object name; the property tells them apart.
            link->setProperty("nodeId", linked.id);
            connect(link, &QToolButton::clicked, this, [this, id = linked.id] { Q_EMIT nodeSelected(id); });
            section->addWidget(link, 0, Qt::AlignLeft);
        }
        column->addLayout(section);
    }
}

} // namespace tavrin

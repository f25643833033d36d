/*
 * Builds the widgets for a list of sections and gives the pages that show them a key for their
 * content. A page calls key() and build() with the same sections; inside, section() turns each one
 * into a block of headings, rows, cards, lines and buttons. A section's buttons and links hand
 * their string key to the page's `perform`, which may pass it to follow() to open a project or a
 * list page or to undo a change. fold() and ask() also serve the advice widgets.
 */
#include "Tavrin/Cloudflare/Views/CloudflareSections.h"

#include "Tavrin/Cloudflare/CloudflareAdviceText.h"
#include "Tavrin/Cloudflare/CloudflareLinksText.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareAdviceCard.h"
#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin::CloudflareSections {

namespace {

QString contractKey(const std::optional<Cloudflare::FindingContract>& contract)
{
    return contract ? contract->mattersIf + contract->checked + contract->nextStep + contract->doneWhen : QString();
}

// Joins the card's texts and states into one string, so that an update to the card shows up in the
// key. The two flags become digits: enabled and not running adds "10". A field newly shown on the
// card has to be added here too, or its change would go unnoticed.
QString cardKey(const CloudflareCard& card)
{
    return card.id + u'\x1f' + card.weightLabel + card.title + card.what + card.why + card.risk + card.undo
        + card.button.value_or(QString()) + (card.enabled ? u'1' : u'0') + (card.running ? u'1' : u'0')
        + card.result.value_or(QString()) + card.hint.value_or(QString());
}

// The finding's title with a warning sign, 14 pt semibold, red or orange.
QWidget* alertHeading(const CloudflareZoneSection& section)
{
    const QColor colour = section.alert == CloudflareZoneSection::Alert::warning ? Color::systemOrange()
                                                                                 : Color::systemRed();
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(6);
    auto* sign = new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), 14);
    sign->setColor(colour);
    row->addWidget(sign);
    auto* title = new KitLabel(section.heading);
    title->points(14, QFont::DemiBold).color(colour).wrapping();
    row->addWidget(title, 1);
    return heading;
}

QWidget* button(const CloudflareButton& button, const std::function<void(const QString&)>& perform)
{
    auto* push = new QPushButton(button.caption);
    push->setEnabled(button.enabled);
    push->setToolTip(button.tooltip);
    QObject::connect(push, &QPushButton::clicked, push, [perform, key = button.key] { perform(key); });
    return push;
}

QWidget* section(const CloudflareZoneSection& section, const std::function<void(const QString&)>& perform)
{
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const QString linkKey = section.linkKey;
    // An alert replaces the plain heading, and with it the heading's link. A section with neither
    // an alert nor a heading text starts directly with its content.
    if (section.alert != CloudflareZoneSection::Alert::none)
        stack->addWidget(alertHeading(section));
    else if (!section.heading.isEmpty())
        stack->addWidget(new PageHeading(section.heading, section.link, [perform, linkKey] { perform(linkKey); }));
    if (section.prose)
        stack->addWidget(prose(*section.prose));
    if (!section.rows.empty())
        stack->addWidget(rows(section.rows, 14));
    for (const CloudflareCard& card : section.cards) {
        stack->addSpacing(10);
        stack->addWidget(new CloudflareAdviceCard(card, perform));
    }
    for (const CloudflareZoneLine& line : section.lines) {
        const QString lineKey = line.actionKey;
        stack->addWidget(new PageLine({.text = line.text,
                                       .note = line.note,
                                       .monospaced = line.monospaced,
                                       .action = line.action,
                                       .perform = [perform, lineKey] { perform(lineKey); },
                                       .wrapNote = line.note.has_value()}));
    }
    if (section.linkButton) {
        auto* link = new LinkButton(section.linkButton->caption, 13);
        link->setToolTip(section.linkButton->tooltip);
        QObject::connect(link, &LinkButton::clicked, link, [perform, key = section.linkButton->key] { perform(key); });
        stack->addWidget(link, 0, Qt::AlignLeft);
    }
    if (section.details)
        stack->addWidget(details(*section.details));
    // With button, busy and `after` all set, this row reads button, ring, text. Without a button
    // the ring stands alone and `after` follows below as prose.
    auto* tail = new QHBoxLayout;
    tail->setSpacing(12);
    if (section.button)
        tail->addWidget(button(*section.button, perform));
    if (section.busy)
        tail->addWidget(BusyMark::ring(14));
    // Beside a button it is the button's progress; else the section's last paragraph.
    if (section.after && section.button)
        tail->addWidget(&(new KitLabel(*section.after))->points(12).tone(KitLabel::Tone::secondary));
    tail->addStretch(1);
    stack->addLayout(tail);
    if (section.after && !section.button)
        stack->addWidget(prose(*section.after));
    return block;
}

} // namespace

// Sections are added in order, so swapping two different ones changes the key. An empty list gives
// an empty key.
QString key(const std::vector<CloudflareZoneSection>& sections)
{
    QString key;
    for (const CloudflareZoneSection& section : sections) {
        key += section.heading + u'\x1f' + QString::number(int(section.alert)) + section.link.value_or(QString())
            + u'\x1f' + section.prose.value_or(QString()) + (section.busy ? u'1' : u'0')
            + section.after.value_or(QString()) + contractKey(section.details) + u'\x1e';
        // The control characters mark where a field or an item ends. Label "ab" with value "c" and
        // label "a" with value "bc" would otherwise both add "abc".
        for (const CloudflareRow& row : section.rows)
            key += row.label + u'\x1f' + row.value + u'\x1d';
        for (const CloudflareCard& card : section.cards)
            key += cardKey(card) + u'\x1d';
        for (const CloudflareZoneLine& line : section.lines)
            key += line.text + u'\x1f' + line.note.value_or(QString()) + u'\x1f' + line.action.value_or(QString())
                + u'\x1f' + line.actionKey + u'\x1d';
        for (const std::optional<CloudflareButton>& each : {section.linkButton, section.button})
            if (each)
                key += each->caption + each->key + (each->enabled ? u'1' : u'0') + each->tooltip + u'\x1d';
    }
    return key;
}

// `perform` must hold a function, since calling an empty std::function throws; a page without
// actions passes one that does nothing. Without a dashboard address the closing link is left out.
// The column is returned without a parent, so the caller takes it over.
QWidget* build(WibbeltStore& store, const std::vector<CloudflareZoneSection>& sections,
               const std::function<void(const QString&)>& perform, const std::optional<QUrl>& dashboard)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    for (const CloudflareZoneSection& each : sections)
        layout->addWidget(section(each, perform));
    if (dashboard) {
        auto* open = new LinkButton(QStringLiteral("Open in Cloudflare"), 13);
        // The store is captured by pointer and must outlive the link; the address is copied
        // because `dashboard` is only a reference.
        WibbeltStore* reached = &store;
        const QUrl url = *dashboard;
        QObject::connect(open, &LinkButton::clicked, open, [reached, url] { reached->desktop().openAddress(url); });
        layout->addWidget(open, 0, Qt::AlignLeft);
    }
    return column;
}

// Returns true when the key has one of the three known prefixes; false leaves the key to the
// caller. True doesn't mean that something happened: an undo key whose change is no longer listed
// is taken and does nothing.
bool follow(CloudflareStore& cloudflare, const QString& key)
{
    if (key.startsWith(CloudflareLinksText::openPrefix)) {
        // The rest of the key is the project's id; text that is no UUID becomes the null QUuid.
        MainWindow::showProject(QUuid::fromString(key.mid(CloudflareLinksText::openPrefix.size())),
                                ProjectTab::Overview);
        return true;
    }
    if (key.startsWith(CloudflareLinksText::viewPrefix)) {
        MainWindow::show(MainList::Cloudflare, key.mid(CloudflareLinksText::viewPrefix.size()));
        return true;
    }
    if (!key.startsWith(CloudflareAdviceText::undoPrefix))
        return false;
    const QString id = key.mid(CloudflareAdviceText::undoPrefix.size());
    for (const CloudflareChange& change : cloudflare.changes()) {
        if (change.id == id) {
            cloudflare.undo(change);
            // Stops at the first match, so the loop doesn't go on over a list that undo() may have
            // altered.
            break;
        }
    }
    return true;
}

// Each entry fills one grid row. Column 1 takes the spare width, so values wrap there and the
// labels stay in line. `points` sizes the value alone; the label is fixed at 12.
QWidget* rows(const std::vector<CloudflareRow>& rows, double points)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    layout->setColumnMinimumWidth(0, 86);
    layout->setColumnStretch(1, 1);
    int at = 0;
    for (const CloudflareRow& row : rows) {
        auto* label = new KitLabel(row.label);
        label->points(12, QFont::DemiBold).tone(KitLabel::Tone::secondary);
        // The column is 86 wide unless a label needs more.
        label->setMinimumWidth(86);
        auto* value = new KitLabel(row.value);
        value->points(points).wrapping();
        layout->addWidget(label, at, 0, Qt::AlignTop | Qt::AlignLeft);
        layout->addWidget(value, at, 1, Qt::AlignTop);
        ++at;
    }
    return grid;
}

QWidget* details(const Cloudflare::FindingContract& contract)
{
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 4, 0, 0);
    lines->setSpacing(6);
    const std::pair<QString, QString> items[] = {{QStringLiteral("Matters if"), contract.mattersIf},
                                                 {QStringLiteral("Checked"), contract.checked},
                                                 {QStringLiteral("Next safe step"), contract.nextStep},
                                                 {QStringLiteral("Done when"), contract.doneWhen}};
    for (const auto& [label, value] : items) {
        // Rich text is needed for the bold label, so label and value are escaped: an unescaped "<"
        // could be read as the start of a tag. Passing both to one arg() call keeps a "%1" or "%2"
        // inside the texts from being replaced.
        auto* line = new KitLabel(QStringLiteral("<b>%1:</b> %2").arg(label.toHtmlEscaped(), value.toHtmlEscaped()));
        line->setTextFormat(Qt::RichText);
        // A screen reader gets the plain text, without tags or escapes.
        line->setAccessibleName(label + QStringLiteral(": ") + value);
        line->points(12).tone(KitLabel::Tone::secondary).wrapping();
        lines->addWidget(line);
    }
    QWidget* folded = fold(QStringLiteral("What this rests on"), content);
    folded->setContentsMargins(0, 4, 0, 0);
    return folded;
}

QWidget* fold(const QString& title, QWidget* content)
{
    auto* fold = new QWidget;
    auto* stack = new QVBoxLayout(fold);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("cloudflareFold"));
    toggle->setText(title);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    stack->addWidget(toggle, 0, Qt::AlignLeft);
    // Hidden explicitly before it joins the layout, so it stays hidden when the fold is shown.
    // That matches the unchecked toggle and its right arrow.
    content->hide();
    stack->addWidget(content);
    // With `content` as context the connection ends when the content is destroyed, so the lambda
    // can't reach a dead widget.
    QObject::connect(toggle, &QToolButton::toggled, content, [toggle, content](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        content->setVisible(open);
    });
    return fold;
}

// Cancel is the default answer, so agreeing takes a deliberate choice. `confirmed` is passed on
// without a check that its owner still lives; a callback that uses a widget has to guard it
// itself, as the advice group page does with a QPointer.
void ask(QWidget& parent, const CloudflareAdviceText::Question& question, std::function<void()> confirmed)
{
    Confirmation::askThen(parent,
                          {.title = question.title,
                           .message = question.message,
                           .confirm = question.confirm,
                           .cancelByDefault = true,
                           .icon = QMessageBox::Question},
                          std::move(confirmed));
}

} // namespace tavrin::CloudflareSections

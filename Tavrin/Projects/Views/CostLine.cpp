/*
 * Keeps one amount field in step with the cost book. Typing leads through editingFinished to
 * commit(), which parses the text and calls book(); Free calls book() directly with 0. Changes of
 * the book come back through bookChanged to showBooked(). The line edit's modified flag and
 * m_unsaved both protect typed text from being overwritten there, so the order in which they are
 * cleared matters.
 */
#include "Tavrin/Projects/Views/CostLine.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Projects/CostLineTexts.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/UnsavedField.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tavrin {

namespace {

void retainPlace(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

CostLine::CostLine(CostRadarStore& costs, QString path, CostItem item, QWidget* parent)
    : QWidget(parent), m_costs(costs), m_path(std::move(path)), m_item(std::move(item))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label = new KitLabel(CostLineTexts::label(m_item));
    m_label->points(13).tone(KitLabel::Tone::primary, 0.85);
    m_label->setToolTip(m_label->text());
    m_label->setMinimumWidth(60);
    // The label's own width is ignored: it takes what the fixed-width field and the other widgets
    // leave, down to 60.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A narrow page wraps the label onto a second line rather than cutting it.
    m_label->wrapping().maxLines(2);
    row->addWidget(m_label, 1);

    m_field = new QLineEdit;
    m_field->setFixedWidth(64);
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setPlaceholderText(CostLineTexts::placeholder(m_item));
    m_field->setAccessibleName(QStringLiteral("Monthly cost of ") + CostLineTexts::label(m_item));
    connect(m_field, &QLineEdit::editingFinished, this, &CostLine::commit);
    // textEdited comes only from the user's typing, not from setText(), so showBooked() does not
    // touch the not-saved mark.
    connect(m_field, &QLineEdit::textEdited, this, [this] { setUnsaved(false); });
    row->addWidget(m_field);

    auto* unit = new KitLabel(QStringLiteral("€/month"));
    unit->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    row->addWidget(unit);

    // The buttons keep their place while hidden, so the fields of a section line up.
    m_free = new LinkButton(QStringLiteral("Free"), 11);
    retainPlace(m_free);
    m_free->setToolTip(QStringLiteral("Costs nothing: book €0 a month"));
    connect(m_free, &QPushButton::clicked, this, [this] { book(0.0); });
    row->addWidget(m_free);

    m_page = new LinkButton(QStringLiteral("Open Page"), 11);
    retainPlace(m_page);
    const std::optional<QUrl> page = CostLineTexts::pageUrl(m_item);
    m_page->setVisible(page.has_value());
    if (page) {
        m_page->setToolTip(page->toString());
        connect(m_page, &QPushButton::clicked, this,
                [this, url = *page] { m_costs.store().desktop().openAddress(url); });
    }
    row->addWidget(m_page);

    connect(&m_costs, &CostRadarStore::bookChanged, this, &CostLine::showBooked);
    showBooked();
}

void CostLine::commit()
{
    // editingFinished also fires on leaving an untouched field, and again on leaving after Return;
    // the flag lets only a real edit through.
    if (!m_field->isModified())
        return;
    // Cleared first, since showBooked() leaves a modified field alone and would keep the
    // unreadable text.
    m_field->setModified(false);
    const auto typed = CostLineTexts::parse(m_field->text());
    if (!typed) {
        // Not a number: nothing is booked and the field shows the book again.
        showBooked();
        return;
    }
    book(typed->amount);
}

void CostLine::book(std::optional<double> amount)
{
    // On failure the mark stops showBooked() from putting the old amount back over the typed one.
    // On success the mark has to go before showBooked() for the same reason, or the field would
    // not take the booked amount.
    if (!m_costs.setCost(amount, m_path, m_item.id)) {
        setUnsaved(true);
        return;
    }
    setUnsaved(false);
    showBooked();
}

void CostLine::showBooked()
{
    const std::optional<double> booked = m_costs.costBook().amount(m_path, m_item.id);
    // Set before the check below, so that the button follows the book even while the user is
    // typing.
    m_free->setVisible(CostLineTexts::offersFree(booked));
    if (m_unsaved || m_field->isModified())
        return;
    m_field->setText(CostLineTexts::amountText(booked));
}

void CostLine::setUnsaved(bool unsaved)
{
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    UnsavedField::mark(*m_field, unsaved, QStringLiteral("Not saved — the cost book could not be written"));
}

} // namespace tavrin

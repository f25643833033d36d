#pragma once

// What a cost line shows of one item and its booked amount, and how it reads what was typed:
// amounts in en_US notation with up to two decimals ("1,234", "12.5").

#include "Tavrin/Projects/CostItem.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::CostLineTexts {

// "Supabase: Project abc".
QString label(const CostItem& item);
// "≈ €1" for a domain (its estimate), "?" for a service.
QString placeholder(const CostItem& item);
// The booked amount as the field shows it; empty without one.
QString amountText(std::optional<double> amount);

// What a committed field means: an amount, or none (clears the booking).
struct TypedAmount {
    std::optional<double> amount;
};
// Absent when the text is no number: nothing is committed then.
std::optional<TypedAmount> parse(const QString& text);
// "Free" books zero; it stands unless zero is booked.
bool offersFree(std::optional<double> amount);
// The provider's page when the item has a link that is an address.
std::optional<QUrl> pageUrl(const CostItem& item);

} // namespace tavrin::CostLineTexts

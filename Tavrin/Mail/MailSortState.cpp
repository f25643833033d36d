/*
 * Derives the row lists from the stored plan on each call, so they follow any change to plan or
 * unticked. A row moves when it has an art and stays when it has none; every row is in exactly one
 * list.
 */
#include "Tavrin/Mail/MailSortState.h"

namespace tavrin {

std::vector<mail::MailPlanZeile> MailSortState::moves() const
{
    std::vector<mail::MailPlanZeile> rows;
    std::copy_if(plan.begin(), plan.end(), std::back_inserter(rows),
                 [](const mail::MailPlanZeile& row) { return row.art.has_value(); });
    return rows;
}

std::vector<mail::MailPlanZeile> MailSortState::stays() const
{
    std::vector<mail::MailPlanZeile> rows;
    std::copy_if(plan.begin(), plan.end(), std::back_inserter(rows),
                 [](const mail::MailPlanZeile& row) { return !row.art.has_value(); });
    return rows;
}

std::vector<mail::MailPlanZeile> MailSortState::ticked() const
{
    std::vector<mail::MailPlanZeile> rows = moves();
    // Ids in unticked that belong to no move have no effect, and the plan's order is kept.
    std::erase_if(rows, [this](const mail::MailPlanZeile& row) { return unticked.contains(row.id()); });
    return rows;
}

} // namespace tavrin

/*
 * Builds rows of either kind and derives their texts from whichever one the row holds. The three
 * getters ask project() first and may then dereference repo() unchecked, since the variant always
 * holds one of the two.
 */
#include "Tavrin/Projects/TableRow.h"

#include "common/Uuid.h"

namespace tavrin {

TableRow TableRow::local(PriorityProject project)
{
    return TableRow(std::move(project));
}

TableRow TableRow::remote(GitHubRepo repo)
{
    return TableRow(std::move(repo));
}

QString TableRow::id() const
{
    if (const PriorityProject* p = project())
        return uuids::toText(p->id);
    return QStringLiteral("gh-") + repo()->slug;
}

QString TableRow::controlId() const
{
    if (const PriorityProject* p = project())
        return uuids::toText(p->id);
    return repo()->slug;
}

QString TableRow::name() const
{
    if (const PriorityProject* p = project())
        return p->name;
    return repo()->name;
}

} // namespace tavrin

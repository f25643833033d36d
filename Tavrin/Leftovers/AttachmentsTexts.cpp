#include "Tavrin/Leftovers/AttachmentsTexts.h"

#include "common/Formatters.h"
#include "common/Text.h"

#include <QStringList>

namespace tavrin::AttachmentsTexts {
namespace {

using ProjectAttachments::Group;
using ProjectAttachments::Item;

const QString separator = QStringLiteral(" · ");
constexpr qsizetype listedLines = 12;

QString section(const QString& heading, const QStringList& lines)
{
    QString text = heading + lines.mid(0, listedLines).join(u'\n');
    if (lines.size() > listedLines)
        text += QStringLiteral("\n… and ") + QString::number(lines.size() - listedLines) + QStringLiteral(" more");
    return text;
}

} // namespace

QString adviceHeader(const ProjectAttachments::Package& package, const QHash<QString, CleanupAdvisor::Line>& advice,
                     bool adviceFailed)
{
    if (adviceFailed)
        return QStringLiteral("The adviser gave no usable answer");
    if (advice.isEmpty()) {
        if (!package.hasCleanable())
            return QStringLiteral("Nothing here can be cleaned up by Tavrin · the adviser is not asked");
        if (package.foreign)
            return QStringLiteral("Someone else’s repo · nothing preselected");
        return package.preselected().isEmpty() ? QStringLiteral("Nothing is preselected")
                                               : QStringLiteral("Recommended items are preselected");
    }
    int counts[3] = {0, 0, 0};
    for (const CleanupAdvisor::Line& line : advice)
        ++counts[int(line.advice)];
    return QStringLiteral("Adviser: %1 remove, %2 keep, %3 open").arg(counts[0]).arg(counts[1]).arg(counts[2]);
}

QString footer(const std::vector<Item>& chosen)
{
    qint64 bytes = 0;
    qsizetype restorable = 0;
    for (const Item& item : chosen) {
        bytes += item.bytes;
        restorable += item.group == Group::restorable ? 1 : 0;
    }
    QStringList parts{QString::number(chosen.size()) + QStringLiteral(" selected")};
    if (bytes >= 1)
        parts << formatters::byteCount(bytes);
    if (!chosen.empty())
        parts << QString::number(restorable) + QStringLiteral(" of them restorable");
    return parts.join(separator);
}

QString cleanUpTitle(qsizetype chosen)
{
    return chosen == 0 ? QStringLiteral("Nothing Selected")
                       : QStringLiteral("Clean Up ") + QString::number(chosen) + QStringLiteral("…");
}

QString detail(const Item& item)
{
    QStringList parts{item.why};
    if (item.bytes >= 1)
        parts << formatters::byteCount(item.bytes);
    parts << (item.remote ? QStringLiteral("remote") : QStringLiteral("local"));
    parts.removeAll(QString());
    return parts.join(separator);
}

QString groupTitle(Group group)
{
    switch (group) {
    case Group::restorable:
        return QStringLiteral("Tavrin can bring it back");
    case Group::permanent:
        return QStringLiteral("Not restorable");
    case Group::showOnly:
        break;
    }
    return QStringLiteral("Shown only");
}

QString groupSubtitle(Group group)
{
    switch (group) {
    case Group::restorable:
        return QStringLiteral("the file is backed up, Undo on the Agent Permissions page");
    case Group::permanent:
        return QStringLiteral("comes back only by setting it up again");
    case Group::showOnly:
        break;
    }
    return QStringLiteral("Tavrin changes nothing here");
}

QString adviceWord(CleanupAdvisor::Advice advice)
{
    switch (advice) {
    case CleanupAdvisor::Advice::weg:
        return QStringLiteral("remove");
    case CleanupAdvisor::Advice::behalten:
        return QStringLiteral("keep");
    case CleanupAdvisor::Advice::offen:
        break;
    }
    return QStringLiteral("open");
}

QString usualRules(qsizetype count)
{
    return text::counted(count, QStringLiteral("more common rule"), QStringLiteral("more common rules"));
}

Confirm confirm(const ProjectAttachments::Package& package, const std::vector<Item>& chosen)
{
    QStringList restorable;
    QStringList others;
    for (const Item& item : chosen)
        (item.group == Group::restorable ? restorable : others) << QStringLiteral("• ") + item.title;
    QString detail;
    if (!restorable.isEmpty())
        detail += section(QStringLiteral("Restorable (backup, Undo under Agent Permissions):\n"), restorable)
            + QStringLiteral("\n\n");
    if (!others.isEmpty())
        detail += section(QStringLiteral("Not restorable:\n"), others);
    return {QStringLiteral("“") + package.project + QStringLiteral("”: clean up ") + QString::number(chosen.size())
                + QStringLiteral(" items?"),
            detail};
}

} // namespace tavrin::AttachmentsTexts

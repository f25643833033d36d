#include "Tavrin/Projects/CostBook.h"

#include "common/Locations.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin {

std::optional<CostBook> CostBook::fromJson(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject() || !document.object().value(QStringLiteral("amounts")).isObject())
        return std::nullopt;
    CostBook book;
    const QJsonObject projects = document.object().value(QStringLiteral("amounts")).toObject();
    for (auto project = projects.begin(); project != projects.end(); ++project) {
        if (!project->isObject())
            return std::nullopt;
        CostRadar::Amounts items;
        const QJsonObject entries = project->toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (!entry->isDouble())
                return std::nullopt;
            items.insert(entry.key(), entry->toDouble());
        }
        book.amounts.insert(project.key(), items);
    }
    return book;
}

QByteArray CostBook::toJson() const
{
    QJsonObject projects;
    for (auto project = amounts.begin(); project != amounts.end(); ++project) {
        QJsonObject items;
        for (auto item = project->begin(); item != project->end(); ++item)
            items.insert(item.key(), *item);
        projects.insert(project.key(), items);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("amounts"), projects}}).toJson(QJsonDocument::Compact);
}

QString CostBook::defaultPath()
{
    // Earlier versions wrote the name without its dot.
    return locations::supportFileMovedFrom(QStringLiteral("costs"), QStringLiteral(".json"), QStringLiteral("json"));
}

QString CostBook::stableKey(const QString& key)
{
    const qsizetype dot = key.indexOf(QStringLiteral("·"));
    if (dot < 0)
        return key;
    const QString provider = key.left(dot);
    const QString rest = key.mid(dot + 1);
    static const QStringList prefixes{QStringLiteral("Projekt "), QStringLiteral("Worker/Pages "),
                                      QStringLiteral("Site "), QStringLiteral("App "), QStringLiteral("EAS-Projekt ")};
    for (const QString& prefix : prefixes) {
        if (!rest.startsWith(prefix))
            continue;
        QString trimmed = rest.mid(prefix.size());
        const auto isQuote = [](QChar c) { return c == QChar(0x201E) || c == QChar(0x201C); };
        while (!trimmed.isEmpty() && isQuote(trimmed.front()))
            trimmed.remove(0, 1);
        while (!trimmed.isEmpty() && isQuote(trimmed.back()))
            trimmed.chop(1);
        return provider + QStringLiteral("·") + trimmed;
    }
    return key;
}

void CostBook::set(std::optional<double> amount, const QString& path, const QString& item)
{
    CostRadar::Amounts items = amounts.value(path);
    if (amount)
        items.insert(item, *amount);
    else
        items.remove(item);
    if (items.isEmpty())
        amounts.remove(path);
    else
        amounts.insert(path, items);
}

std::optional<double> CostBook::amount(const QString& path, const QString& item) const
{
    const auto project = amounts.constFind(path);
    if (project == amounts.constEnd())
        return std::nullopt;
    const auto found = project->constFind(item);
    if (found == project->constEnd())
        return std::nullopt;
    return *found;
}

bool CostBook::rekeyOlderDetails()
{
    bool changed = false;
    for (auto project = amounts.begin(); project != amounts.end(); ++project) {
        CostRadar::Amounts fresh;
        for (auto entry = project->begin(); entry != project->end(); ++entry) {
            if (stableKey(entry.key()) == entry.key())
                fresh.insert(entry.key(), *entry);
        }
        for (auto entry = project->begin(); entry != project->end(); ++entry) {
            const QString stable = stableKey(entry.key());
            if (stable == entry.key())
                continue;
            changed = true;
            if (!fresh.contains(stable))
                fresh.insert(stable, *entry);
        }
        *project = fresh;
    }
    return changed;
}

} // namespace tavrin

/*
 * Assembles the JSON of a bug report from the tester's input and the surrounding context. The app
 * facts of both are merged first, then each surviving value is checked for numbers JSON cannot
 * hold and only then converted. The first such number throws, so no partial body is returned. The
 * screen is settled separately, by weighing the typed name against the current one.
 */
#include "QuillonKit/Wire/BugReportBody.h"

#include "QuillonKit/Reports/ReportEncodingError.h"

#include "common/Json.h"

#include <cmath>

namespace tavrin::quillon {

namespace {

// Qt would write a NaN or an infinity as null without a word; such a report is refused instead.
void requireFinite(const AnyCodable& value, const QString& path)
{
    // Descends through objects and arrays, extending the path at each level so the error names the
    // exact spot: the fact "cart" starts as "appSnapshot.cart", its member "items" adds ".items"
    // and the third element adds "[2]". Booleans, integers and texts match no branch and pass.
    std::visit(
        [&path](const auto& inner) {
            using T = std::decay_t<decltype(inner)>;
            if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(inner))
                    throw ReportEncodingError(QStringLiteral("%1: a number JSON cannot hold").arg(path));
            } else if constexpr (std::is_same_v<T, AnyCodable::Object>) {
                for (const auto& [key, member] : inner)
                    requireFinite(member, path + QLatin1Char('.') + key);
            } else if constexpr (std::is_same_v<T, AnyCodable::Array>) {
                for (std::size_t i = 0; i < inner.size(); ++i)
                    requireFinite(inner[i], QStringLiteral("%1[%2]").arg(path).arg(i));
            }
        },
        value.value());
}

QJsonObject appSnapshot(const QVNReportContext& context, const BugReportInput& input)
{
    // Works on a copy, so the context keeps its own facts for later reports. On an equal key the
    // input's value replaces the context's.
    std::map<QString, AnyCodable> merged = context.appSnapshot;
    if (input.appSnapshotExtra)
        for (const auto& [key, value] : *input.appSnapshotExtra)
            merged.insert_or_assign(key, value);
    QJsonObject out;
    for (const auto& [key, value] : merged) {
        // Must come before toJson, which would quietly turn the bad number into null. Checking
        // after the merge also means that a context value replaced by the input cannot cause a
        // refusal.
        requireFinite(value, QStringLiteral("appSnapshot.") + key);
        out.insert(key, value.toJson());
    }
    return out;
}

QJsonObject deviceSnapshot(const QMap<QString, QString>& snapshot)
{
    QJsonObject out;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace

QJsonObject BugReportBody::encode(const QString& sessionId, const QString& projectId, const BugReportInput& input,
                                  const QVNReportContext& context)
{
    json::ObjectWriter writer;
    writer.set(QStringLiteral("sessionId"), sessionId)
        .set(QStringLiteral("projectId"), projectId)
        .set(QStringLiteral("type"), input.type)
        .set(QStringLiteral("severity"), input.severity)
        .set(QStringLiteral("category"), input.category)
        .set(QStringLiteral("title"), input.title)
        .set(QStringLiteral("description"), input.description)
        .set(QStringLiteral("currentScreen"), reportScreen(input.currentScreen, context.currentScreen))
        .set(QStringLiteral("deviceSnapshot"), deviceSnapshot(context.deviceSnapshot))
        .set(QStringLiteral("appSnapshot"), appSnapshot(context, input));
    if (!context.breadcrumbs.empty())
        writer.set(QStringLiteral("breadcrumbs"), context.breadcrumbs);
    // Keeps "no list given" apart from "an empty list given": the first leaves the optional empty,
    // the second holds an empty array.
    std::optional<QJsonArray> steps;
    if (input.reproductionSteps)
        steps = QJsonArray::fromStringList(*input.reproductionSteps);
    writer.set(QStringLiteral("reproductionSteps"), steps)
        .set(QStringLiteral("expectedBehavior"), input.expectedBehavior)
        .set(QStringLiteral("actualBehavior"), input.actualBehavior)
        .set(QStringLiteral("affectedFeature"), input.affectedFeature)
        .set(QStringLiteral("frequency"), input.frequency)
        .set(QStringLiteral("transcript"), input.transcript)
        .set(QStringLiteral("sourceLanguage"), input.sourceLanguage);
    if (input.automatic)
        writer.set(QStringLiteral("automatic"), true);
    return writer.object();
}

QString reportScreen(const QString& typed, const QString& current)
{
    // " Home " gives "Home", while " Unknown " and a blank text both give the current screen,
    // which is returned just as it came, without trimming.
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
        return current;
    return trimmed;
}

} // namespace tavrin::quillon

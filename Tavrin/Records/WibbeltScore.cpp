/*
 * Reads and writes the score through one table of key and member pairs, so a value read under a
 * key is written back under the same one.
 */
#include "Tavrin/Records/WibbeltScore.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The keys are part of the stored record: renaming one here would leave values saved under the old
// name unread.
constexpr auto wibbeltScoreFields = json::fields<WibbeltScore>(
    json::field(u"overall_gem_score", &WibbeltScore::overallGemScore), json::field(u"recency", &WibbeltScore::recency),
    json::field(u"progress", &WibbeltScore::progress), json::field(u"impact", &WibbeltScore::impact),
    json::field(u"effort_to_complete", &WibbeltScore::effortToComplete), json::field(u"ai_note", &WibbeltScore::aiNote),
    json::field(u"ai_suggestion", &WibbeltScore::aiSuggestion));

} // namespace

WibbeltScore WibbeltScore::fromJson(const QJsonValue& value)
{
    return wibbeltScoreFields.read(value);
}

QJsonObject WibbeltScore::toJson() const
{
    return wibbeltScoreFields.write(*this);
}

} // namespace tavrin

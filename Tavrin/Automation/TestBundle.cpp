/*
 * Recognises the test bundle by the end of its identifier and words the refusal; a program without
 * an identifier is not the test bundle.
 */
#include "Tavrin/Automation/TestBundle.h"

#include "common/Locations.h"

namespace tavrin::TestBundle {

bool isTestBundle()
{
    const std::optional<QString> identifier = locations::bundleIdentifier();
    return identifier && identifier->endsWith(suffix);
}

QString refusal(const QString& action)
{
    return action + QStringLiteral(" runs only in the rovivotest bundle");
}

} // namespace tavrin::TestBundle

/*
 * Starts or cancels the building of the vocabulary for automation. Cancelling is looked at first,
 * so it wins when "cancel" and "force" are both set. A start answers at once, without waiting for
 * the build.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

ActionResult WibbeltActionProvider::vocabBuild(const Parameters& parameters)
{
    VocabularyBuilder& vocabulary = m_store.slice<CalloutStore>().vocabulary();
    if (ActionParameters::flagOne(ActionParameters::text(parameters, u"cancel"_qs))) {
        vocabulary.cancelVocabulary();
        return ActionResult::ok(u"cancelled"_qs);
    }
    // A forced build passes the largest possible number as its last argument; otherwise
    // startVocabulary() is left to decide.
    if (ActionParameters::flagOne(ActionParameters::text(parameters, u"force"_qs)))
        vocabulary.buildProjectVocabulary(true, std::nullopt,
                                          std::numeric_limits<qsizetype>::max()); // runs on by itself
    else
        vocabulary.startVocabulary();
    return ActionResult::ok(u"vocabulary build started"_qs);
}

} // namespace tavrin

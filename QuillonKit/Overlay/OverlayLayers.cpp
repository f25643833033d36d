/*
 * Works out each layer's visibility afresh from the stored state and the current access, so a
 * change of either shows at the next question.
 */
#include "QuillonKit/Overlay/OverlayLayers.h"

#include "QuillonKit/Access/QVNAccessModel.h"

namespace tavrin::quillon {

bool OverlayLayers::ready() const
{
    return m_access.access() == QVNAccess::ready;
}

bool OverlayLayers::showsMenu() const
{
    return !m_hidesChrome && ready() && m_expanded;
}

bool OverlayLayers::showsButton() const
{
    return !m_hidesChrome && ready();
}

bool OverlayLayers::showsChecklist() const
{
    return showsButton() && m_showChecklist && !m_expanded;
}

// Stays up while the menu is open, unlike the checklist and the banner.
bool OverlayLayers::showsNotice() const
{
    return showsButton() && m_notice.has_value();
}

bool OverlayLayers::showsBanner() const
{
    return showsButton() && m_banner.has_value() && !m_expanded;
}

// The one layer that does not depend on access; only hidden chrome suppresses it.
bool OverlayLayers::showsHint() const
{
    return !m_hidesChrome && m_actionHint.has_value();
}

} // namespace tavrin::quillon

/*
 * Gives the whole process one shared thread for the kit.
 */
#include "QuillonKit/KitThread.h"

namespace tavrin::quillon {

CoroutineThread& kitThread()
{
    // Created by the first call; concurrent first calls still make only one.
    static CoroutineThread thread(QStringLiteral("quillonkit"));
    return thread;
}

} // namespace tavrin::quillon

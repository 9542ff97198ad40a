/*
 * Decodes packed message box styles into button lists, default positions and fallback answers.
 * buttonsOf() is the shared table that the other style functions consult.
 */
#include "platform/MsgBoxStyle.h"

namespace Vb {

QList<int> buttonsOf(int style)
{
    switch (buttonSet(style)) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
    }
}

int defaultButtonIndex(int style)
{
    // YesNo | DefaultButton2 is 260: masked to 256 and shifted, it gives 1, the No button.
    // DefaultButton3 gives 2, past the end of two buttons, so 0 is returned.
    const int index = (style & DefaultButtonMask) >> 8;
    return index < buttonsOf(style).size() ? index : 0;
}

int escapeResult(int style)
{
    const QList<int> buttons = buttonsOf(style);
    if (buttons.contains(Cancel))
        return Cancel;
    if (buttons.contains(No))
        return No;
    // Of the sets buttonsOf() returns, just Abort/Retry/Ignore gets past this test.
    if (buttons == QList<int>{OK})
        return OK;
    return 0;
}

int safeAnswer(int style)
{
    const QList<int> buttons = buttonsOf(style);
    for (int answer : {int(Cancel), int(No), int(Abort)})
        if (buttons.contains(answer))
            return answer;
    return OK;
}

const char* resultName(int result)
{
    switch (result) {
    case OK: return "OK";
    case Cancel: return "Cancel";
    case Abort: return "Abort";
    case Retry: return "Retry";
    case Ignore: return "Ignore";
    case Yes: return "Yes";
    case No: return "No";
    default: return "(none)";
    }
}

} // namespace Vb

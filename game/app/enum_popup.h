#pragma once

// The two dialogs.
enum class EnumPopUp {
    PopUpYesNo = 0,  // a question with Yes and No
    PopUpOk = 1,     // a message with one button
};

// The enumerator's name, which is also the name the dialog's template bears.
inline const char* EnumPopUpName(EnumPopUp kind) {
    switch (kind) {
        case EnumPopUp::PopUpYesNo: return "PopUpYesNo";
        case EnumPopUp::PopUpOk: return "PopUpOk";
    }
    return "PopUpOk";
}

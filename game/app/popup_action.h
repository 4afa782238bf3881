#pragma once
#include <functional>

// Runs a dialog button's action and tells whether the dialog may be closed afterwards: not
// when the action showed another dialog, which has taken the screen (and possibly this very
// dialog's instance) and must stay up. The action is copied first, because showing a dialog
// of the same kind sets new actions on the instance while this one is still running.
bool RunPopUpAction(const std::function<void()>& action);

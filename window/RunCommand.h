#pragma once
// One way to run a command whose errors end it: what it throws is shown in the application's
// standard error box and goes no further, so the keyboard loop carries on.

#include <functional>

// Runs command; false when it threw (the error has been shown). beforeError, when given, runs
// between the failure and the box, to put the window back as the user should see it while
// reading the error.
bool RunCommand(const std::function<void()>& command,
                const std::function<void()>& beforeError = nullptr);

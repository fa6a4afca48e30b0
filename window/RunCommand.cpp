/*
 * Turns a std::exception from the command into an error box and a false result; other thrown types
 * pass through.
 */
#include "window/RunCommand.h"

#include "platform/Application.h"

#include <exception>

bool RunCommand(const std::function<void()>& command, const std::function<void()>& beforeError) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        if (beforeError) beforeError();
        platform::ShowException(e);
        return false;
    }
}

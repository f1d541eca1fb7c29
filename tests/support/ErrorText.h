#pragma once
// The message of the game's Exception that an action raises, so tests can compare the fixed
// texts verbatim. Anything else escaping the action is reported as a failure text.
#include "engine/Exception.h"

#include <exception>
#include <string>
#include <typeinfo>

namespace testing_support {

template <class Action> std::string ErrorText(Action&& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("not the game's Exception: ") + typeid(error).name() + " " +
               error.what();
    }
    return "no error";
}

} // namespace testing_support

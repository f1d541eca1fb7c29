#pragma once
// What a thread of the client found, read by the game's thread as often as it likes: nothing
// yet, the value, or why none came.
#include <mutex>
#include <optional>
#include <utility>

namespace online {

template <class Value, class Failure> class SharedAnswer {
  public:
    enum class State { Waiting, Arrived, Failed };

    State state() const {
        std::lock_guard lock(FLock);
        return FState;
    }
    Value value() const {
        std::lock_guard lock(FLock);
        return FValue;
    }
    Failure failure() const {
        std::lock_guard lock(FLock);
        return FFailure;
    }
    void finish(std::optional<Value> value, Failure failure) {
        std::lock_guard lock(FLock);
        FState = value ? State::Arrived : State::Failed;
        if (value) FValue = std::move(*value);
        FFailure = std::move(failure);
    }

  private:
    mutable std::mutex FLock;
    State FState = State::Waiting;
    Value FValue{};
    Failure FFailure{};
};

// The same State in the game's words: `Target` is an enumeration with Waiting, Arrived, Failed.
template <class Target, class Value, class Failure>
Target StateOf(const SharedAnswer<Value, Failure>& answer) {
    switch (answer.state()) {
    case SharedAnswer<Value, Failure>::State::Waiting: return Target::Waiting;
    case SharedAnswer<Value, Failure>::State::Arrived: return Target::Arrived;
    case SharedAnswer<Value, Failure>::State::Failed: return Target::Failed;
    }
    return Target::Failed;
}

} // namespace online

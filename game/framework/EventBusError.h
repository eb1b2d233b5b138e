// The error the event bus raises on wrong use (a callback of another type under a name, a
// removal from a name nobody listens to, a dispatch with the wrong arguments). It carries the
// bus's fixed message; the engine's callback guard logs it and ends only that callback.
#pragma once

#include <stdexcept>
#include <string>

class EventBusError : public std::runtime_error {
  public:
    explicit EventBusError(const std::string& message);
};

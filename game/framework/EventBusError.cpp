/*
 * Hands the message to std::runtime_error, whose what() returns it.
 */
#include "game/framework/EventBusError.h"

EventBusError::EventBusError(const std::string& message) : std::runtime_error(message) {}

#include "engine/core/Object.h"

namespace eng {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<int>(0)), id_(g_nextId++) {}

// A copy is a new object: its own id and its own life.
Object::Object(const Object&) : life_(std::make_shared<int>(0)), id_(g_nextId++) {}

}  // namespace eng

// Positions in the AI's log lines: "(x.xx, y.yy, z.zz)".
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/Math.h"

inline std::string PositionText(eng::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return buf;
}

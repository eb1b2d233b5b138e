/*
 * Defines the prop names by position: index 0 belongs to bloodBag.
 */
#include "game/data/Constants.h"

const std::vector<std::string> Constants::propName = {"医疗包",   "加速跑鞋", "显性磷粉",
                                                      "闪光相机", "智力药丸", "隐形披风"};

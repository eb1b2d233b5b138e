// The market a build is made for: EN (outside the home market), CN (the home market) and APP
// (the home market's app stores).
#pragma once

enum class gnhw { EN = 0, CN = 1, APP = 2 };

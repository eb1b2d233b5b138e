// The kinds of disguise form a hider can take. The value is also the index of the form among
// the children of the character's form parent, so the scene orders those children by this table.
#pragma once

enum class PropType : int {
    Box = 0,
    Dianziqin = 1,  // electronic keyboard
    Lanqiu = 2,     // basketball
    Chair = 3,
    Lvcao = 4,       // patch of grass
    Luntai = 5,      // tyre
    Lajixiang = 6,   // rubbish bin
    Jita = 7,        // guitar
    Banggongyi = 8,  // office chair
    Hongyizi = 9,    // red chair
    Dengzi = 10,     // stool
    Shuyi = 11,      // whatever school object the scene puts last
};

// The start-up hook: once per run, after "Main" exists and before anything in it starts, it
// creates the persistent game manager from the template "GameManager".
#pragma once

class Lancher {
  public:
    static void Lanch();
};

// A clip behaviour of the intro cut-scene that only leaves traces in the log: one line when the
// cut-scene's graph stops, one when its clip pauses. Nothing of the match depends on it.
#pragma once

class TransferAnim {
  public:
    // The cut-scene's graph stopped.
    void OnGraphStop();
    // The clip of this behaviour paused (also when the cut-scene ends).
    void OnBehaviourPause();
};

// The callback-object form of a rewarded-video request: each outcome gets the index given with
// the request.
#pragma once

class ADCallback {
  public:
    virtual ~ADCallback() = default;
    // The whole video was watched: grant the reward.
    virtual void onVideoComplete(int i) = 0;
    // No video could be shown.
    virtual void onVideoFailed(int i) = 0;
    // The video was closed before its end.
    virtual void onVideoClose(int i) = 0;
    // The video started.
    virtual void onVideoShow(int i) = 0;
};

// The intro cut-scene of a match, four seconds long: a wide shot of the school, then the three
// hunters lined up in the courtyard, the one who hunts this match stepping forward with a swing,
// then a fade to the match. Its "Enemy" animation track is bound to the first hunter (the one
// the AI hunter wears); the TimelineManager casts the human's hunter in it instead.
//
// The camera work is scene set-up: each clip of the "Camera" track places the main camera for
// its shot, and when the cut-scene stops the follow camera takes the character's camera target.
#pragma once

namespace eng {
class Application;
class GameObject;
class Transform;
}  // namespace eng

class FollowCamera;

namespace content::intro {

inline constexpr float kIntroSeconds = 4.0f;

struct Intro {
    eng::GameObject* startScene = nullptr;  // the stage: the three hunter figures, the caption
    eng::GameObject* timeline = nullptr;    // the cut-scene player and its TimelineManager
};

// `fade` is the transition backdrop shown for the last half second.
Intro BuildIntro(eng::Application& app, eng::GameObject* mainCamera, FollowCamera* follow,
                 eng::Transform* cameraTarget, eng::GameObject* fade);

}  // namespace content::intro

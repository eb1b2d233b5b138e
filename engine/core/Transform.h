// Position, rotation and scale of a scene object relative to its parent, and the ordered list
// of its children. Later siblings are drawn on top in the UI; hierarchy order is depth first.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Transform;

// The watched transforms (see Transform::MarkWatched) changed since the list was last taken,
// each once: who watches them visits what hangs on these instead of checking every one.
class TransformChanges {
  public:
    TransformChanges() = default;
    TransformChanges(const TransformChanges&) = delete;
    TransformChanges& operator=(const TransformChanges&) = delete;
    // The transforms changed since the last call, and a fresh list from here on. The answer
    // stays valid until the next call (a transform destroyed meanwhile is not in it).
    const std::vector<const Transform*>& Take();

  private:
    friend class Transform;
    // A transform starts or stops reporting here. Each is listed at most once, so lists with
    // room for all that report never grow in play (when a crowd that stood still moves).
    void Joined();
    void Left() { --reporters_; }
    std::vector<const Transform*> changed_;
    std::vector<const Transform*> taken_;
    size_t reporters_ = 0;
};

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) { Touch(); }
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: a root), at the end of its children. With
    // `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Child by name, or a path "a/b/c" of names; inactive children count.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    // Setting a pose to the very one held (bit for bit) is no change: no new stamp, nothing
    // for a watcher to visit (a character standing still sets its pose every frame).
    void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
    void SetLocalRotation(Quat q) { Assign(localRotation_, q.Normalized()); }
    void SetLocalScale(Vec3 s) { Assign(localScale_, s); }
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    // Turns the forward axis towards a world point.
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    // Euler angles (degrees, Z then X then Y) of a rotation, each in 0..360.
    static Vec3 ToEuler(Quat q);

    // Stamp of the last change of this transform's local pose or parent. A world pose can only
    // have changed since stamp S if this transform or an ancestor has a stamp above S; the
    // physics world uses this to skip colliders that did not move.
    uint64_t changeStamp() const { return changeStamp_; }
    // The newest stamp handed out so far, by any transform.
    static uint64_t latestChangeStamp() { return s_latestStamp; }
    // Marks this transform, for good, as one that a collider's world pose depends on (its own
    // object's or an ancestor's); the newest stamp among such transforms tells the physics world
    // whether any collider may have moved at all, when only others (the camera) changed.
    void MarkWatched() const { watched_ = true; }
    // The same, and from now on each change also puts this transform on `changes` (once until
    // the list is taken); a transform reports to one list at a time, the last one given.
    void MarkWatched(const std::shared_ptr<TransformChanges>& changes) const;
    bool watched() const { return watched_; }
    static uint64_t latestWatchedChangeStamp() { return s_latestWatchedStamp; }

  private:
    friend class GameObject;
    friend class TransformChanges;
    friend class Application;
    void Detach();
    void Touch() {
        changeStamp_ = ++s_latestStamp;
        if (world_.at != 0) ForgetWorld();
        if (watched_) {
            s_latestWatchedStamp = changeStamp_;
            if (changes_ && !queued_) Queue();
        }
    }
    void Assign(Vec3& field, Vec3 value) {
        if (std::memcmp(&field, &value, sizeof(Vec3)) == 0) return;
        field = value;
        Touch();
    }
    void Assign(Quat& field, Quat value) {
        if (std::memcmp(&field, &value, sizeof(Quat)) == 0) return;
        field = value;
        Touch();
    }
    void Queue() const;
    void Unqueue() const;
    // The world pose as last worked out, from the same sums as ever (`at`: the newest stamp
    // then; 0: none kept). A change forgets the kept poses of the transform and all below it,
    // so one kept is good as it stands: a pose is only kept with its parent's kept as well,
    // and a transform whose pose is not kept has none kept below it.
    struct World {
        uint64_t at = 0;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const World& world() const;
    // Forgets the kept world poses of this transform and of those below it.
    void ForgetWorld() const;
    static inline uint64_t s_latestStamp = 0;
    static inline uint64_t s_latestWatchedStamp = 0;
    uint64_t changeStamp_ = 0;
    mutable bool watched_ = false;
    mutable bool queued_ = false;  // on changes_'s list
    // Shared with the watcher, so that a transform outliving it (or it outliving the transform)
    // never points at freed memory.
    mutable std::shared_ptr<TransformChanges> changes_;
    mutable World world_;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
};

}  // namespace eng

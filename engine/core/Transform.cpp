#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// fmod keeps the sign, so -90 gives -90 and then 270. Values that would print as 360.000 at three
// decimals, such as 359.9997, become 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}
}  // namespace

const std::vector<const Transform*>& TransformChanges::Take() {
    for (const Transform* t : changed_) t->queued_ = false;
    taken_.swap(changed_);
    changed_.clear();
    // The last answer's room, for the next (it is no longer valid).
    if (changed_.capacity() < reporters_) changed_.reserve(2 * reporters_);
    return taken_;
}

void TransformChanges::Joined() {
    ++reporters_;
    if (changed_.capacity() < reporters_) changed_.reserve(2 * reporters_);
}

Transform::~Transform() {
    Unqueue();
    if (changes_) changes_->Left();
}

void Transform::MarkWatched(const std::shared_ptr<TransformChanges>& changes) const {
    watched_ = true;
    if (changes_ == changes) return;
    Unqueue();
    if (changes_) changes_->Left();
    changes_ = changes;
    if (changes_) changes_->Joined();
}

void Transform::Queue() const {
    queued_ = true;
    changes_->changed_.push_back(this);
}

void Transform::Unqueue() const {
    if (!queued_) return;
    auto& list = changes_->changed_;
    list.erase(std::find(list.begin(), list.end(), this));
    queued_ = false;
}

Vec3 Transform::ToEuler(Quat q) {
    // Rotation = Ry(yaw) * Rx(pitch) * Rz(roll).
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float pitch, yaw, roll;
    // m12 is minus the sine of the pitch. Within about 0.26 degrees of straight up or down, yaw
    // and roll turn about the same axis, so the whole turn goes to yaw and roll is 0. This also
    // keeps asin's argument within its domain when rounding pushes m12 past 1.
    if (std::fabs(m12) > 0.99999f) {
        pitch = (m12 < 0 ? 90.0f : -90.0f);
        float m20 = 2 * (q.x * q.z - q.w * q.y), m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        yaw = std::atan2(-m20, m00) * kRad2Deg;
        roll = 0;
    } else {
        pitch = std::asin(-m12) * kRad2Deg;
        float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        yaw = std::atan2(m02, m22) * kRad2Deg;
        roll = std::atan2(m10, m11) * kRad2Deg;
    }
    return {Wrap360(pitch), Wrap360(yaw), Wrap360(roll)};
}

// Keeps the local pose, so the world pose may jump; SetParent restores it when asked.
void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    GameObject::StructureChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        ForgetWorld();  // its scale was set after its last change
    }
    owner_->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts positions after removal: moving A to 2 in A, B, C leaves B, C and inserts A
    // at the end. Clamping is what lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first child with a matching name at each level and never backtracks: if the first "a"
// has no "b", "a/b" fails even when a second "a" has one. An empty path gives nullptr, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

Vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
Vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}

const Transform::World& Transform::world() const {
    World& w = world_;
    if (w.at != 0) return w;
    if (parent_) {
        const World& p = parent_->world();
        w.position = p.position + p.rotation * Scale(p.scale, localPosition_);
        w.rotation = (p.rotation * localRotation_).Normalized();
        w.scale = Scale(p.scale, localScale_);
    } else {
        w.position = localPosition_;
        w.rotation = localRotation_;
        w.scale = localScale_;
    }
    w.at = s_latestStamp;
    return w;
}

void Transform::ForgetWorld() const {
    world_.at = 0;
    for (const Transform* c : children_) {
        if (c->world_.at != 0) c->ForgetWorld();
    }
}

Vec3 Transform::position() const {
    return world().position;
}

Quat Transform::rotation() const {
    return world().rotation;
}

Vec3 Transform::lossyScale() const {
    return world().scale;
}

void Transform::SetPosition(Vec3 p) {
    Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    Assign(localRotation_,
           parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
    if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const World& w = world();
    return w.position + w.rotation * Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const World& w = this->world();
    Vec3 s = w.scale;
    Vec3 v = w.rotation.Inverse() * (world - w.position);
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace eng

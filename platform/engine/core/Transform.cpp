/*
 * Keeps local placements and works out world placements only when they are read. A setter changes
 * local values and marks the whole subtree dirty with a fresh version, calling watches on the way;
 * the next world read recomputes the transform from its parent, which refreshes itself first.
 * World setters convert through the parent's world placement into local values and end in the same
 * marking. Because marking goes down and refreshing goes up, a clean transform has clean
 * ancestors, so code that changes a local value or a parent link must mark before anyone reads.
 */
#include "platform/engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/core/SceneObject.h"

namespace engine {
namespace {
// Starts at 1, so that version 0 stays with transforms never marked. The number is shared by all
// transforms, and only its being different each time matters, so relaxed ordering is enough.
std::atomic<uint64_t> gVersionCounter{1};
}

void Transform::MarkDirty() {
    // One number for the whole subtree: each version still changes with every move, and a
    // deep hierarchy pays one atomic step instead of one per transform.
    MarkDirtyAs(gVersionCounter.fetch_add(1, std::memory_order_relaxed));
}

// Goes down the whole subtree even where a transform is already dirty, since versions must change
// and watches must hear of each move.
void Transform::MarkDirtyAs(uint64_t version) {
    dirty_ = true;
    version_ = version;
    // Watches run after this transform is dirty but before its children are, so a callback can
    // read this world placement but would get a child's old one. The link is read after the call:
    // a watch that removed itself here would cut the walk short, because RemoveWatch clears
    // nextWatch_.
    for (TransformWatch* w = watches_; w; w = w->nextWatch_) w->OnTransformMoved();
    for (Transform* child : children_) child->MarkDirtyAs(version);
}

void Transform::SetLocalPoses(std::span<const LocalPose> poses) {
    // Values first, remembering which changed; then each changed transform that has no changed
    // ancestor in the batch marks its subtree once (a skeleton's bones all lie under its hips).
    bool any = false;
    for (const LocalPose& pose : poses) {
        Transform& t = *pose.transform;
        bool changed = false;
        if (pose.rotation) {
            // Normalized before the comparison, as stored rotations are: w = 2 with x, y, z at 0
            // becomes w = 1 and counts as no change on an identity rotation.
            const Quat q = glm::normalize(*pose.rotation);
            changed = q != t.localRotation_;
            t.localRotation_ = q;
        }
        if (pose.position && *pose.position != t.localPosition_) {
            t.localPosition_ = *pose.position;
            changed = true;
        }
        // Keeps a change found by an earlier entry for the same transform, even if this entry
        // changes nothing.
        t.batchChanged_ = t.batchChanged_ || changed;
        any = any || changed;
    }
    // No flag was set in this case, so none needs clearing.
    if (!any) return;
    for (const LocalPose& pose : poses) {
        Transform& t = *pose.transform;
        if (!t.batchChanged_) continue;
        bool underChanged = false;
        // Climbs through ancestors outside the batch too. With hips and foot changed but the knee
        // between them not, the foot still finds the hips and leaves the marking to them.
        for (const Transform* a = t.parent_; a && !underChanged; a = a->parent_) {
            underChanged = a->batchChanged_;
        }
        if (!underChanged) t.MarkDirty();
    }
    // Cleared only after the second pass, which reads the flags of ancestors anywhere in the
    // batch; one left set would suppress marking in a later call.
    for (const LocalPose& pose : poses) pose.transform->batchChanged_ = false;
}

void Transform::AddWatch(TransformWatch& watch) {
    assert(!watch.nextWatch_ && watches_ != &watch && "AddWatch: the watch is on a transform");
    watch.nextWatch_ = watches_;
    watches_ = &watch;
}

void Transform::RemoveWatch(TransformWatch& watch) {
    // Walks the links rather than the watches, so the head and a middle entry are unlinked alike.
    // A watch that is not on this transform is left alone.
    for (TransformWatch** w = &watches_; *w; w = &(*w)->nextWatch_) {
        if (*w != &watch) continue;
        *w = watch.nextWatch_;
        watch.nextWatch_ = nullptr;
        return;
    }
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // This call brings the parent up to date, and its ancestors before it.
        const Mat4& pw = parent_->LocalToWorld();
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        // Multiplied per component, so it can differ from the scale in world_ when a rotated child
        // sits under an unevenly scaled parent.
        worldScale_ = parent_->LossyScale() * localScale_;
        worldPosition_ = Vec3(pw * Vec4(localPosition_, 1.0f));
        world_ = pw;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
        world_ = Mat4(1.0f);
    }
    // Translation times rotation times scale: a point is scaled first, then rotated, then moved.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    world_ = world_ * local;
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocal(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return worldPosition_;
}
Quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::LossyScale() const {
    UpdateWorld();
    return worldScale_;
}
const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return world_;
}
Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

// Undoes the parent's full matrix, which must be invertible. Under an unrotated parent at x = 10
// with scale 2, world x = 14 is stored as local x = 2.
void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

// Sets both values through SetLocal, so the subtree is marked and watches are called once instead
// of twice.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        SetLocal(Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)),
                 glm::inverse(parent_->Rotation()) * q);
    } else {
        SetLocal(p, q);
    }
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

// The new turn is multiplied on the right, which makes it act about the transform's own axes
// rather than its parent's.
void Transform::Rotate(const Vec3& eulerDegrees) {
    SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees));
}

// Goes through world space, so a parent's scale does not stretch the distance moved.
void Transform::Translate(const Vec3& localDelta) {
    SetPosition(Position() + Rotation() * localDelta);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    SetRotation(LookRotation(worldPoint - Position(), up));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Takes one name per round: "Arm/Hand" looks for "Arm" here, then "Hand" under it. An empty path
// gives this transform. Among siblings of the same name the first is taken, with no return to the
// others if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->owner_->Name() == head) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Changes only the links, adding this transform as the last child; marking the world placement
// dirty is left to the caller, as SetParent does.
void Transform::AttachTo(Transform* parent) {
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    SceneObject::StructureChanged();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    assert((!parent || !parent->IsChildOf(*this)) &&
           "SetParent would make a transform its own ancestor");
    if (parent == parent_) return;
    // World placement and activity are read before any link changes, while they still describe the
    // old parent.
    const Vec3 p = Position();
    const Quat q = Rotation();
    const Vec3 s = LossyScale();
    const bool wasActive = owner_->ActiveInHierarchy();
    owner_->MoveUnder(parent);
    AttachTo(parent);
    if (keepWorld) {
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 gives local scale 3. A parent component of 0
        // cannot be divided by, so the world value is taken as the local one.
        localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                           ps.z != 0 ? s.z / ps.z : s.z);
        MarkDirty();
        SetPositionAndRotation(p, q);
    } else {
        MarkDirty();
    }
    // Comes last, when the new parent and placement are both in force, and passes the activity
    // from before the move for comparison.
    owner_->OnHierarchyActivityMaybeChanged(wasActive);
}

void Transform::DetachChildren() {
    // Copy: each SetParent edits children_.
    const std::vector<Transform*> children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace engine

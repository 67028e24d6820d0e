/*
 * Passes a component's requests on, questions about transform, tag and path to the object that
 * owns it, and sequences and delayed calls to the running engine, so both must exist before these
 * calls are made.
 */
#include "platform/engine/core/Component.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {

void Component::Reflect(TypeBuilder<Component>&) {}

Component::~Component() = default;

const TypeInfo& Component::Type() const {
    return TypeOf<Component>();
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

const std::string& Component::Tag() const {
    return object_->Tag();
}

std::string Component::Path() const {
    return object_->Path();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation or after removal only the flag is stored; Engine::Awaken reads it when it
    // creates the component, so disabling early simply means OnActivate does not run then.
    if (created_ && !removed_) Engine::Current().UpdateLiveness(*this);
}

void Component::StartSequence(Sequence sequence) {
    Engine::Current().StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    Engine::Current().StopSequences(*this);
}

void Component::CallLater(std::string_view method, double delay) {
    Engine::Current().CallLater(*this, method, delay);
}

void Component::CancelCalls(std::string_view method) {
    Engine::Current().CancelCalls(*this, method);
}

bool Component::IsCallPending(std::string_view method) const {
    return Engine::Current().IsCallPending(*this, method);
}

}  // namespace engine

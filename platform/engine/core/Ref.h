#pragma once
// Ref<T>: the non-owning reference every cross-object pointer in game and kit code uses.
// Empty when unassigned and empty again once its target is destroyed; `if (ref)` tests it;
// dereferencing an empty Ref throws MissingReference naming the type.

#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/engine/core/Object.h"
#include "platform/engine/core/TypeName.h"

namespace engine {

/// Thrown when game code dereferences a Ref that is empty or whose target is gone.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& typeName)
        : std::runtime_error("missing reference: the " + typeName +
                             " is not assigned or has been destroyed") {}
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    /// The target, or null when empty or destroyed.
    T* Get() const {
        if (!ptr_ || !Object::Resolve(handle_)) return nullptr;
        return ptr_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { *this = Ref(); }

private:
    void Assign(T* target) {
        ptr_ = target;
        handle_ = target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{};
    }
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingReference(TypeName<T>());
        return *p;
    }

    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace engine

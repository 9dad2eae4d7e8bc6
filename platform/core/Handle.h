#pragma once

#include <memory>

namespace bd {

// What a handle watches: alive from construction until end() is called (when the owner
// is destroyed). Copying an owner does not copy its lifetime.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<char> watch() const { return token_; }

  private:
    std::shared_ptr<char> token_;
};

// A reference that outlives what it points at: it reads as empty once the target is
// destroyed. Process-wide state holds these, never raw pointers into a scene.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, const Lifetime& lifetime) : target_(target), alive_(lifetime.watch()) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.target_), alive_(other.alive_) {}

    T* get() const { return alive_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }

  private:
    template <class U>
    friend class Handle;
    T* target_ = nullptr;
    std::weak_ptr<char> alive_;
};

}  // namespace bd

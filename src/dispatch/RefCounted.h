#pragma once

#include <cstddef>

namespace tarvix {

// Intrusive reference count for values the interpreter shares: strings,
// arrays and objects. The engine runs on one thread, so the count is a plain
// integer (no atomic traffic on every copy of a Variant).
class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void addRef() noexcept { ++refs_; }
  void release() {
    if (--refs_ == 0) finalRelease();
  }
  int refCount() const noexcept { return refs_; }

 protected:
  virtual ~RefCounted() = default;
  // Runs when the last reference goes; the default deletes the object.
  // Values that hold references to other values override it with
  // releaseThroughQueue().
  virtual void finalRelease() { delete this; }

  // Hands the object to the release queue, which runs finish() for it now,
  // or later when releases are being deferred (see DeferredReleases) or
  // finishers already nest deeply. Deleting a long chain of arrays or
  // objects therefore runs in a loop, not in recursive destructors.
  void releaseThroughQueue();
  // What the queue does with the object: the default deletes it, with the
  // releases its destructor causes deferred.
  virtual void finish();
  // Deletes the object; values it held are released after it is gone.
  void destroy();

  int refs_ = 0;

 private:
  friend class ReleaseQueue;
};

// While one lives, objects whose last reference goes wait in the release
// queue; they are finished when the outermost one ends. Code that changes a
// container holds one, so that a Class_Terminate run by a released item
// never sees the container half changed.
class DeferredReleases {
 public:
  DeferredReleases() noexcept;
  ~DeferredReleases();
  DeferredReleases(const DeferredReleases&) = delete;
  DeferredReleases& operator=(const DeferredReleases&) = delete;
};

// Owning pointer to a RefCounted object.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) noexcept : p_(p) {
    if (p_) p_->addRef();
  }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
  ~Ref() {
    if (p_) p_->release();
  }
  Ref& operator=(Ref o) noexcept {
    T* old = p_;
    p_ = o.p_;
    o.p_ = old;
    return *this;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
  return Ref<T>(new T(static_cast<Args&&>(args)...));
}

}  // namespace tarvix

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tarvix::script {

// A stack whose elements never move, so references to them stay valid while
// others are pushed and popped. Its blocks stay allocated once made: a call
// chain that goes up and down over the same depth allocates nothing. The top
// element is kept at hand, since the interpreter asks for it on every call.
template <class T>
class StableStack {
 public:
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  T& back() { return *top_; }
  const T& back() const { return *top_; }

  // A new top element. It is not reset: it still holds what the element
  // there held when it was popped (a new one is default-constructed), so the
  // caller sets every member.
  T& push() {
    if (size_ % kBlock != 0) {
      ++top_;
    } else {
      if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
      top_ = blocks_[size_ / kBlock].get();
    }
    ++size_;
    return *top_;
  }
  // Removes the top element without destroying its value: the caller takes
  // out first what must be released, and releases it after the removal, so
  // that what the release runs may push and pop again.
  void pop() {
    --size_;
    if (size_ % kBlock != 0) --top_;
    else top_ = size_ == 0 ? nullptr : &(*this)[size_ - 1];
  }

 private:
  static constexpr std::size_t kBlock = 16;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
  T* top_ = nullptr;
};

}  // namespace tarvix::script

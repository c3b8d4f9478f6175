#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace tarvix::script {

// A stack whose elements never move, so references to them stay valid while
// others are pushed and popped. Its blocks stay allocated once made: a call
// chain that goes up and down over the same depth allocates nothing.
template <class T>
class StableStack {
 public:
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  // A new top element in its default state.
  T& push() {
    if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
    return (*this)[size_++];
  }
  // Removes the top element. Its old value is destroyed after the removal,
  // so what that destruction runs may push and pop again.
  void pop() {
    T old = std::exchange(back(), T());
    --size_;
  }

 private:
  static constexpr std::size_t kBlock = 16;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace tarvix::script

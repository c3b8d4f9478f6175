/*
 * Implements the script array as one flat vector in row-major order, with a lower bound and a
 * count per dimension. Every size comes from elementCount, which checks the product against the
 * memory budget before anything is allocated. redim and clearElements hold DeferredReleases, so
 * elements they drop are finished only after data_ and bounds_ agree again.
 */
#include "dispatch/SafeArray.h"

#include "dispatch/AutomationError.h"
#include "dispatch/MemoryBudget.h"

#include <limits>

namespace tarvix {
namespace {

std::size_t elementCount(const std::vector<SafeArray::Bound>& bounds) {
  // An array without dimensions (Dim a()) holds no elements, even though an empty product would be
  // 1.
  if (bounds.empty()) return 0;
  std::size_t total = 1;
  for (const SafeArray::Bound& b : bounds) {
    if (b.count < 0) raiseError(ErrorNumber::SubscriptOutOfRange);
    total *= static_cast<std::size_t>(b.count);
    // The check follows each multiplication, so the running product is never larger than the
    // budget cap before the next factor is applied; counts 10 and 20 give 200.
    if (total > maxElementsInBudget()) raiseError(ErrorNumber::OutOfMemory);
  }
  return total;
}

}  // namespace

SafeArray::Bound SafeArray::Bound::upTo(std::int32_t upper) {
  // Upper -1 gives count 0, an empty dimension; upTo(5) gives {0, 6}.
  if (upper < -1) raiseError(ErrorNumber::SubscriptOutOfRange);
  // upper + 1 would overflow the int32 count.
  if (upper == std::numeric_limits<std::int32_t>::max()) raiseError(ErrorNumber::OutOfMemory);
  return {0, upper + 1};
}

SafeArray::SafeArray(VarType elementType, std::vector<Bound> bounds)
    : elementType_(elementType), bounds_(std::move(bounds)) {
  // elementCount raises its errors before any element is created.
  data_.assign(elementCount(bounds_), defaultElement());
}

SafeArray::SafeArray(std::vector<Variant> values, VarType elementType)
    : elementType_(elementType),
      bounds_{Bound{0, static_cast<std::int32_t>(values.size())}},
      data_(std::move(values)) {}

SafeArray::SafeArray(const SafeArray& other)
    : RefCounted(), elementType_(other.elementType_), bounds_(other.bounds_), data_(other.data_) {}

Variant SafeArray::defaultElement() const {
  switch (elementType_) {
    case VarType::Variant: return Variant();
    case VarType::Object: return Variant::nothing();
    // A typed array starts with Empty converted to its type, for example 0 for Long and "" for
    // String; Object arrays start with Nothing.
    default: return Variant().convertedTo(elementType_);
  }
}

std::int32_t SafeArray::lbound(int dimension) const {
  // Dimensions are counted from 1 here but stored from 0.
  if (dimension < 1 || dimension > rank()) raiseError(ErrorNumber::SubscriptOutOfRange);
  return bounds_[dimension - 1].lower;
}

std::int32_t SafeArray::ubound(int dimension) const {
  if (dimension < 1 || dimension > rank()) raiseError(ErrorNumber::SubscriptOutOfRange);
  // upper() of an empty dimension is lower - 1, for example -1 for 0 To -1.
  return bounds_[dimension - 1].upper();
}

std::size_t SafeArray::offsetOf(std::span<const std::int32_t> indices) const {
  if (indices.size() != bounds_.size()) raiseError(ErrorNumber::SubscriptOutOfRange);
  std::size_t offset = 0;
  for (std::size_t d = 0; d < indices.size(); ++d) {
    // The difference is taken in 64 bits, so bounds near the int32 limits cannot overflow it.
    const std::int64_t i = static_cast<std::int64_t>(indices[d]) - bounds_[d].lower;
    if (i < 0 || i >= bounds_[d].count) raiseError(ErrorNumber::SubscriptOutOfRange);
    // Row-major order: for bounds (1 To 3, 0 To 4), indices (2, 4) give 1 * 5 + 4 = 9.
    offset = offset * static_cast<std::size_t>(bounds_[d].count) + static_cast<std::size_t>(i);
  }
  return offset;
}

void SafeArray::set(std::span<const std::int32_t> indices, const Variant& value) {
  const std::size_t offset = offsetOf(indices);
  // Variant arrays store the dereferenced value, never a ByRef to a variable. Typed arrays convert
  // first, so a failed conversion leaves the element unchanged.
  data_[offset] = elementType_ == VarType::Variant ? value.deref() : value.convertedTo(elementType_);
}

void SafeArray::redim(std::vector<Bound> bounds, bool preserve) {
  DeferredReleases deferred;
  // An array without dimensions (Dim a()) has nothing to preserve.
  if (!preserve || bounds_.empty()) {
    // The old elements leave with the swapped-out vector after bounds_ is set, and
    // DeferredReleases holds back their finishing until the method returns.
    std::vector<Variant> data(elementCount(bounds), defaultElement());
    data_.swap(data);
    bounds_ = std::move(bounds);
    return;
  }
  if (bounds.size() != bounds_.size()) raiseError(ErrorNumber::SubscriptOutOfRange);
  // Every dimension except the last must keep both its lower bound and its count; the last may
  // change both.
  for (std::size_t d = 0; d + 1 < bounds.size(); ++d)
    if (bounds[d].lower != bounds_[d].lower || bounds[d].count != bounds_[d].count)
      raiseError(ErrorNumber::SubscriptOutOfRange);
  if (bounds.empty()) return;
  const std::size_t total = elementCount(bounds);
  if (bounds.size() == 1) {
    // The elements stay where they are; the vector grows geometrically.
    std::vector<Variant> dropped;
    // Elements past the new end are moved into `dropped` first, so they are released only after
    // the resize and the new bounds are in place.
    if (total < data_.size())
      dropped.assign(std::make_move_iterator(data_.begin() + static_cast<std::ptrdiff_t>(total)),
                     std::make_move_iterator(data_.end()));
    data_.resize(total, defaultElement());
    bounds_ = std::move(bounds);
    return;
  }
  // Only the last dimension changes: copy each run of the old last dimension.
  const std::size_t oldRun = static_cast<std::size_t>(bounds_.back().count);
  const std::size_t newRun = static_cast<std::size_t>(bounds.back().count);
  std::vector<Variant> data(total, defaultElement());
  // runs is the product of the unchanged leading dimensions; newRun 0 means total 0 and no
  // division.
  const std::size_t runs = newRun ? total / newRun : 0;
  const std::size_t keep = std::min(oldRun, newRun);
  for (std::size_t r = 0; r < runs; ++r)
    for (std::size_t i = 0; i < keep; ++i) data[r * newRun + i] = std::move(data_[r * oldRun + i]);
  data_.swap(data);
  bounds_ = std::move(bounds);
}

void SafeArray::clearElements() {
  DeferredReleases deferred;
  // One default value is built once and copied into each element.
  const Variant empty = defaultElement();
  for (Variant& v : data_) v = empty;
}

Variant makeArray(std::vector<Variant> values) { return Variant(new SafeArray(std::move(values))); }

}  // namespace tarvix

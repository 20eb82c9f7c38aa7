#ifndef SIRVELA_PLATFORM_GROW_ARRAY_H_
#define SIRVELA_PLATFORM_GROW_ARRAY_H_

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace sirvela::platform {

// An array of plain values that only grows at its end (or is replaced in a
// range), kept in storage grown with realloc. Once large, such storage is
// moved by the system (its pages remapped) instead of copied into fresh
// memory, so an array that grows to megabytes touches each page once: a run
// log of many thousand lines otherwise paid a page fault for every page of
// every copy on its way up.
template <typename T>
class GrowArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  GrowArray() = default;
  GrowArray(const GrowArray& other) { Append(other.data_, other.size_); }
  GrowArray& operator=(const GrowArray& other) {
    if (this != &other) {
      size_ = 0;
      Append(other.data_, other.size_);
    }
    return *this;
  }
  GrowArray(GrowArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  GrowArray& operator=(GrowArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~GrowArray() { std::free(data_); }

  const T* data() const { return data_; }
  T* data() { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  // Keeps the storage for what comes next.
  void clear() { size_ = 0; }

  void push_back(T value) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = value;
  }
  void Append(const T* values, std::size_t count) {
    Replace(size_, 0, values, count);
  }
  // Puts `count` values in place of the `old_count` from `at`. The values may
  // lie in this array.
  void Replace(std::size_t at, std::size_t old_count, const T* values,
               std::size_t count) {
    const std::less<const T*> before;
    if (count > 0 && size_ > 0 && !before(values, data_) &&
        before(values, data_ + size_)) {
      // Copied first: the moves below would shift or free them.
      std::vector<T> copy(values, values + count);
      Replace(at, old_count, copy.data(), count);
      return;
    }
    if (count > old_count && size_ + (count - old_count) > capacity_)
      Grow(size_ + (count - old_count));
    if (count != old_count && at + old_count < size_)
      std::memmove(data_ + at + count, data_ + at + old_count,
                   (size_ - at - old_count) * sizeof(T));
    if (count > 0) std::memcpy(data_ + at, values, count * sizeof(T));
    size_ = size_ + count - old_count;
  }

 private:
  void Grow(std::size_t least) {
    std::size_t capacity = capacity_ < 64 ? 64 : 2 * capacity_;
    if (capacity < least) capacity = least;
    void* grown = std::realloc(data_, capacity * sizeof(T));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_GROW_ARRAY_H_

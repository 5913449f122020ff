// Growable pointer arrays on the engine heap. They grow by a fixed step chosen
// by the owner (1 for child lists, larger for long lists), never by doubling,
// so memory stays tight on the device. A failed growth answers false and
// leaves the array exactly as it was.
//
// Invariant: data is null exactly when count and capacity are 0.
#pragma once

#include <cstdint>

class Widget;

class PtrArray {
 public:
  explicit PtrArray(int growthStep = 1);
  PtrArray(const PtrArray&) = delete;
  PtrArray& operator=(const PtrArray&) = delete;
  virtual ~PtrArray();

  // Appends at the end; false when the array cannot grow.
  bool Append(void* item);
  // Every later entry moves down one place; nothing outside 0..count-1.
  void RemoveAt(int index);
  // Frees the storage; count and capacity become 0, the step stays.
  void Clear();

  void* Get(int index) const;  // null outside 0..count-1
  void Set(int index, void* item);
  int IndexOf(const void* item) const;  // -1 when absent

  int Count() const { return count; }
  int Capacity() const { return capacity; }
  int GrowthStep() const { return growthStep; }
  // Values below 1 are taken as 1.
  void SetGrowthStep(int step);
  void** Data() const { return data; }

 protected:
  void** data = nullptr;
  int count = 0;
  int capacity = 0;
  int growthStep = 1;
};

// Deletes its elements through their virtual destructors when destroyed.
template <class T>
class OwningPtrArray : public PtrArray {
 public:
  explicit OwningPtrArray(int growthStep = 1) : PtrArray(growthStep) {}
  ~OwningPtrArray() override { DeleteAll(); }

  bool Append(T* item) { return PtrArray::Append(item); }
  T* Get(int index) const { return static_cast<T*>(PtrArray::Get(index)); }

  // Each non-null element is deleted, then the storage freed.
  void DeleteAll() {
    for (int i = 0; i < count; ++i) delete static_cast<T*>(data[i]);
    Clear();
  }
};

// The ordered children of a Widget: same shape and rules, growth step 1.
class WidgetList : public PtrArray {
 public:
  explicit WidgetList(int growthStep = 1) : PtrArray(growthStep) {}

  bool Append(Widget* widget) { return PtrArray::Append(widget); }
  Widget* Get(int index) const { return static_cast<Widget*>(PtrArray::Get(index)); }
};

// Plain 32-bit integers in the same shape.
class IntArray {
 public:
  explicit IntArray(int growthStep = 1);
  IntArray(const IntArray&) = delete;
  IntArray& operator=(const IntArray&) = delete;
  virtual ~IntArray();

  // Appends; false when memory runs out or the array claims a count without storage.
  bool Push(int32_t value);
  void Clear();

  int32_t Get(int index) const;  // 0 outside 0..count-1
  void Set(int index, int32_t value);  // nothing outside 0..count-1

  int Count() const { return count; }
  int Capacity() const { return capacity; }
  int GrowthStep() const { return growthStep; }
  void SetGrowthStep(int step);
  int32_t* Data() const { return data; }

 private:
  int32_t* data = nullptr;
  int count = 0;
  int capacity = 0;
  int growthStep = 1;
};

// A thread's own object of type T, made on first use and destroyed with the
// thread, for what a thread keeps between calls (a page's buffer, a
// result's storage blocks). Other thread-local objects may still give
// things back while the thread's locals are destroyed, after this object is
// gone: get() then answers nullptr, and the caller frees what it would have
// kept. The pointer and flag are trivially destroyed, so they stay readable
// all that time.
#pragma once

namespace lumetra {

template <class T> class ThreadKept {
 public:
  // The thread's object, or nullptr once the thread has begun to end.
  static T* get() {
    if (gone_) return nullptr;
    if (!object_) {
      static_cast<void>(&owner_);  // destroys the object with the thread
      object_ = new T;
    }
    return object_;
  }

 private:
  struct Owner {
    ~Owner() {
      delete object_;
      object_ = nullptr;
      gone_ = true;
    }
  };
  static inline thread_local T* object_ = nullptr;
  static inline thread_local bool gone_ = false;
  static inline thread_local Owner owner_;
};

}  // namespace lumetra

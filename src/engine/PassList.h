// A list that one pass over the scene fills and then walks, kept between passes so that a pass run every frame
// allocates nothing once the list has grown.
#pragma once

#include <vector>

namespace engine {

template <class T>
class PassList {
 public:
  // The list of one pass, empty at its start and emptied again when it ends, however it ends (which releases
  // what the list holds at once). A pass begun while another is under way (a callback running a pass) gets a
  // fresh list of its own.
  class Pass {
   public:
    explicit Pass(PassList& owner) : owner_(owner), list_(owner.depth_++ == 0 ? owner.kept_ : fresh_) {}
    ~Pass() {
      list_.clear();
      --owner_.depth_;
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    std::vector<T>& list() { return list_; }

   private:
    PassList& owner_;
    std::vector<T> fresh_;
    std::vector<T>& list_;
  };

 private:
  std::vector<T> kept_;
  int depth_ = 0;
};

}  // namespace engine

#include "base/AssignObject.h"

#include "base/Exceptions.h"

namespace pixtrel {

namespace {

// The hand-over that is under way on this thread: source -> destination. A base operation
// that finds its own pair here was reached from the other side's base operation, so neither
// class handles the pair and the request ends instead of going back and forth.
struct HandOver {
  const TAssignObject* source = nullptr;
  const TAssignObject* dest = nullptr;
};
thread_local HandOver current_hand_over;

class HandOverScope {
public:
  HandOverScope(const TAssignObject& source, const TAssignObject& dest) : saved_(current_hand_over) {
    current_hand_over = {&source, &dest};
  }
  ~HandOverScope() { current_hand_over = saved_; }
  HandOverScope(const HandOverScope&) = delete;
  HandOverScope& operator=(const HandOverScope&) = delete;

  static bool IsUnderWay(const TAssignObject& source, const TAssignObject& dest) {
    return current_hand_over.source == &source && current_hand_over.dest == &dest;
  }

private:
  HandOver saved_;
};

[[noreturn]] void RaiseCannotAssign(const TAssignObject& source, const TAssignObject& dest) {
  throw Exception(std::string("Cannot assign ") + source.ClassName() + " to " + dest.ClassName());
}

}  // namespace

void TAssignObject::Assign(const TAssignObject& source) {
  if (HandOverScope::IsUnderWay(source, *this)) RaiseCannotAssign(source, *this);
  HandOverScope scope(source, *this);
  source.AssignTo(*this);
}

void TAssignObject::AssignTo(TAssignObject& dest) const {
  if (HandOverScope::IsUnderWay(*this, dest)) RaiseCannotAssign(*this, dest);
  HandOverScope scope(*this, dest);
  dest.Assign(*this);
}

}  // namespace pixtrel

#pragma once
// Root of the program's own value classes: objects that can copy themselves from, or into,
// objects of other classes. A class handles the sources and destinations it knows and hands
// the rest to the inherited operation, which asks the other object once before giving up
// with "Cannot assign X to Y".

namespace pixtrel {

class TAssignObject {
public:
  virtual ~TAssignObject() = default;

  // Copies Source into this object. The base asks Source.AssignTo(*this); when that reaches
  // the base AssignTo again, the request is refused instead of bouncing back.
  virtual void Assign(const TAssignObject& source);
  // Copies this object into Dest. The base asks Dest.Assign(*this), with the same guard.
  virtual void AssignTo(TAssignObject& dest) const;

  // The class name shown in "Cannot assign" messages.
  virtual const char* ClassName() const noexcept { return "TAssignObject"; }

protected:
  TAssignObject() = default;
  TAssignObject(const TAssignObject&) = default;
  TAssignObject& operator=(const TAssignObject&) = default;
};

}  // namespace pixtrel
